// The start-up's module scan beside what it stands on, natively, over the FreeDict modules and
// conjugation files that setup converted into <repo>/dictionaries: a data manager created, its
// platform set, and every module file registered, against opening each of those files, reading
// 64 bytes and closing it. Both run in the same process; the ratio is what to read (goal: at
// most 2x).
#include "qwdatamanager.h"
#include "qwstring.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ModuleFilesFound {
    std::vector<std::string> dictionaries;
    std::vector<std::string> conjugation;
};

ModuleFilesFound const& Modules()
{
    static ModuleFilesFound const found = [] {
        ModuleFilesFound files;
        std::error_code error;
        for (auto const& entry : std::filesystem::directory_iterator(SORVO_DICTIONARIES_DIR, error)) {
            if (!entry.is_regular_file()) continue;
            std::string const extension = entry.path().extension().string();
            if (extension == ".qwd") files.dictionaries.push_back(entry.path().string());
            if (extension == ".qwc") files.conjugation.push_back(entry.path().string());
        }
        std::sort(files.dictionaries.begin(), files.dictionaries.end());
        std::sort(files.conjugation.begin(), files.conjugation.end());
        return files;
    }();
    return found;
}

bool SkipWithoutModules(benchmark::State& state)
{
    if (!Modules().dictionaries.empty()) return false;
    state.SkipWithError("no converted modules in " SORVO_DICTIONARIES_DIR " (run scripts/dictionaries.sh)");
    return true;
}

void BM_Scan(benchmark::State& state)
{
    if (SkipWithoutModules(state)) return;
    for (auto _ : state) {
        QWDataManager* const data = QWDataManager::create();
        data->setPlatform(3);
        int refused = 0;
        for (std::string const& path : Modules().dictionaries) refused += data->addDictionaryModule(qwstring(path.c_str())) != 0;
        for (std::string const& path : Modules().conjugation) refused += !data->addStemmingModule(qwstring(path.c_str()));
        benchmark::DoNotOptimize(refused);
        delete data;
    }
    state.counters["files"] = static_cast<double>(Modules().dictionaries.size() + Modules().conjugation.size());
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

// The scan's fixed part alone: the engine's components made and deleted.
void BM_ScanPart_CreateOnly(benchmark::State& state)
{
    for (auto _ : state) {
        QWDataManager* const data = QWDataManager::create();
        benchmark::DoNotOptimize(data);
        delete data;
    }
}
BENCHMARK(BM_ScanPart_CreateOnly)->Unit(benchmark::kMillisecond);

// The scan's conjugation part alone.
void BM_ScanPart_ConjugationOnly(benchmark::State& state)
{
    if (SkipWithoutModules(state)) return;
    QWDataManager* const data = QWDataManager::create();
    for (auto _ : state) {
        data->clear();
        int refused = 0;
        for (std::string const& path : Modules().conjugation) refused += !data->addStemmingModule(qwstring(path.c_str()));
        benchmark::DoNotOptimize(refused);
    }
    delete data;
}
BENCHMARK(BM_ScanPart_ConjugationOnly)->Unit(benchmark::kMillisecond);

void BM_ScanFloor_OpenRead64Close(benchmark::State& state)
{
    if (SkipWithoutModules(state)) return;
    for (auto _ : state) {
        unsigned sum = 0;
        for (auto const* list : {&Modules().dictionaries, &Modules().conjugation}) {
            for (std::string const& path : *list) {
                std::FILE* const file = std::fopen(path.c_str(), "rb");
                if (!file) continue;
                unsigned char head[64];
                sum += static_cast<unsigned>(std::fread(head, 1, sizeof head, file));
                std::fclose(file);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScanFloor_OpenRead64Close)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
