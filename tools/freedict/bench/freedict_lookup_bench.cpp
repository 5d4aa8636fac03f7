// Look-ups in the real FreeDict modules through the data manager, as the program makes them, and
// what the modules cost on disk and in memory. The modules are the ones scripts/dictionaries.sh
// wrote into <repo>/dictionaries (FREEDICT_BENCH_MODULES names another folder); headwords are
// drawn (fixed seed) from Debian's FreeDict indexes. doc/freedict.md gives the figures measured.
//
//   BM_ExactFind/d/c       English to German (d 0) and German to English (d 1) with term caches of
//                          c blocks a module (the default; 256; and 12,288, enough for every block
//                          the 10,000 words reach): 10,000 headwords, each looked up once before
//                          timing (warm caches, and the texts of the long phrase walks kept), then
//                          each look-up timed on its own: p50 and p99, p50 of single words and of
//                          phrases (which walk the terms of their first word), look-ups per
//                          second, the floor (a std::lower_bound over every headword of the
//                          direction held in memory; and over the 10,000 words alone) and the
//                          ratio of the look-up's p50 to the first, and the resident memory the
//                          modules and look-ups added (block caches and kept walks)
//   BM_ApproximateFind     misspellings (one letter dropped) of 1,000 English headwords
//   BM_StemmedFind         plurals ("s" added) of 1,000 English headwords, with the conjugation file
//   BM_SorvoCliBatch       the 10,000 English headwords through `sorvo-cli --batch` as a process
//                          (which keeps 8,192 term blocks a module), with and without its start-up
//   BM_ModuleFiles         module bytes against the FreeDict bytes they come from, the number of
//                          English-German files and the stored size of each segment of theirs, and
//                          the peak resident size of `sorvo-cli modules` with every module registered
#include "qwcompressor.h"
#include "qwd.h"
#include "qwdatamanager.h"
#include "qwdmanager.h"
#include "qwdmiterator.h"
#include "qwfile.h"
#include "qwsegmentedfile.h"
#include "qwstem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// FREEDICT_BENCH_MODULES names another folder of modules (a conversion of one's own to compare).
std::string const kModules = std::getenv("FREEDICT_BENCH_MODULES") ? std::getenv("FREEDICT_BENCH_MODULES")
                                                                  : std::string(SORVO_SOURCE_DIR) + "/dictionaries";
std::string const kSources = "/usr/share/dictd";
size_t const kWords = 10000;

// Every headword of a FreeDict index (dictd's own records left out), in file order.
std::vector<std::string> readHeadwords(std::string const& index)
{
    std::vector<std::string> keys;
    std::ifstream in(kSources + "/" + index);
    for (std::string line; std::getline(in, line);) {
        std::string const key = line.substr(0, line.find('\t'));
        if (!key.empty() && key.compare(0, 2, "00") != 0 && key[0] != ' ') keys.push_back(key);
    }
    return keys;
}

std::vector<std::string> drawHeadwords(std::string const& index, size_t n, unsigned seed)
{
    std::vector<std::string> keys = readHeadwords(index);
    std::mt19937 random(seed);
    std::shuffle(keys.begin(), keys.end(), random);
    if (keys.size() > n) keys.resize(n);
    return keys;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

// This process's resident size in KiB (VmRSS).
double residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmRSS:") == 0) return std::atof(line.c_str() + 6);
    return 0;
}

bool haveModules(benchmark::State& state)
{
    std::error_code ec;
    if (fs::exists(kModules + "/freedict-eng-deu.qwd", ec) && fs::exists(kSources + "/freedict-eng-deu.index", ec))
        return true;
    state.SkipWithError("needs the FreeDict packages and scripts/dictionaries.sh");
    return false;
}

// A data manager with the English-German modules (and the conjugation files).
std::unique_ptr<QWDataManager> englishGerman()
{
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    std::error_code ec;
    for (fs::directory_iterator it(kModules, ec), end; !ec && it != end; it.increment(ec)) {
        std::string const name = it->path().filename().string();
        if (name.compare(0, 16, "freedict-eng-deu") == 0 && it->path().extension() == ".qwd")
            manager->addDictionaryModule(qwstring(it->path().c_str()));
        else if (it->path().extension() == ".qwc")
            manager->addStemmingModule(qwstring(it->path().c_str()));
    }
    return manager;
}

void BM_ExactFind(benchmark::State& state)
{
    if (!haveModules(state)) return;
    bool const german = state.range(0) == 1;
    QWLanguage const from = german ? kQWGerman : kQWEnglish;
    QWLanguage const to = german ? kQWEnglish : kQWGerman;
    char const* const index = german ? "freedict-deu-eng.index" : "freedict-eng-deu.index";
    std::vector<std::string> const words = drawHeadwords(index, kWords, 18);
    // The floor searches what the look-up searches, every headword of the direction, sorted and
    // held in memory; the floor over the 10,000 words alone (a list fifty times smaller, which
    // stays in the processor's cache) is reported beside it.
    std::vector<std::string> dictionary = readHeadwords(index);
    std::sort(dictionary.begin(), dictionary.end());
    // What earlier runs freed goes back to the system first, or the caches would reuse it unseen.
    malloc_trim(0);
    double const residentBefore = residentKiB();
    std::unique_ptr<QWDataManager> manager = englishGerman();
    QWDManager* set = manager->getQWDManager();
    for (unsigned long i = 0; i < set->size(); ++i) set->getQWD(i)->setTermCacheBlocks(static_cast<uint32_t>(state.range(1)));
    std::vector<qwstring> texts;
    for (std::string const& w : words) texts.emplace_back(w.c_str());
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end());

    QWDMIterator it;
    size_t found = 0;
    for (qwstring const& t : texts) {  // warm-up
        manager->find(t, from, to, 0, it);
        found += it.isAtEnd() ? 0 : 1;
    }
    std::vector<double> times;
    std::vector<double> floorTimes;
    std::vector<double> wordsFloorTimes;
    for (auto _ : state) {
        times.clear();
        floorTimes.clear();
        wordsFloorTimes.clear();
        auto const start = std::chrono::steady_clock::now();
        for (qwstring const& t : texts) {
            auto const a = std::chrono::steady_clock::now();
            manager->find(t, from, to, 0, it);
            benchmark::DoNotOptimize(it.isAtEnd());
            times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
        }
        double const total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (std::string const& w : words) {
            auto const a = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(std::lower_bound(dictionary.begin(), dictionary.end(), w));
            floorTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
        }
        for (std::string const& w : words) {
            auto const a = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(std::lower_bound(sorted.begin(), sorted.end(), w));
            wordsFloorTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
        }
        state.counters["lookups_per_s"] = static_cast<double>(texts.size()) / total;
    }
    // Phrases (a blank in the text) walk the terms of their first word to the one that holds the
    // whole phrase; single words stop at their headword.
    std::vector<double> single;
    std::vector<double> phrase;
    for (size_t i = 0; i < times.size(); ++i) (words[i].find(' ') == std::string::npos ? single : phrase).push_back(times[i]);
    state.counters["p50_single_word_us"] = percentile(single, 0.50);
    state.counters["p50_phrase_us"] = percentile(phrase, 0.50);
    double const p50 = percentile(times, 0.50);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = percentile(times, 0.99);
    state.counters["floor_p50_us"] = percentile(floorTimes, 0.50);
    state.counters["ratio_p50"] = p50 / std::max(percentile(floorTimes, 0.50), 1e-3);
    state.counters["floor_10k_words_p50_us"] = percentile(wordsFloorTimes, 0.50);
    state.counters["found"] = static_cast<double>(found);
    state.counters["resident_added_MiB"] = (residentKiB() - residentBefore) / 1024;
}

void BM_ApproximateFind(benchmark::State& state)
{
    if (!haveModules(state)) return;
    std::unique_ptr<QWDataManager> manager = englishGerman();
    std::vector<qwstring> misspelt;
    for (std::string w : drawHeadwords("freedict-eng-deu.index", 1000, 7)) {
        if (w.size() > 3) w.erase(2, 1);  // the engine keeps the first two letters
        misspelt.emplace_back(w.c_str());
    }
    size_t matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (qwstring const& w : misspelt) {
            QWList<qwstring> matches;
            manager->getApproximateMatches(w, kQWEnglish, kQWGerman, 0, 0, matches);
            matched += matches.empty() ? 0 : 1;
        }
    }
    state.counters["lookups_per_s"] =
        benchmark::Counter(static_cast<double>(misspelt.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["matched"] = static_cast<double>(matched);
}

void BM_StemmedFind(benchmark::State& state)
{
    if (!haveModules(state)) return;
    std::unique_ptr<QWDataManager> manager = englishGerman();
    if (!manager->isConjugationLanguageAvailable(kQWEnglish)) {
        state.SkipWithError("no English conjugation file beside the modules");
        return;
    }
    std::vector<qwstring> plurals;
    for (std::string const& w : drawHeadwords("freedict-eng-deu.index", 1000, 9)) plurals.emplace_back((w + "s").c_str());
    size_t stemmed = 0;
    for (auto _ : state) {
        stemmed = 0;
        for (qwstring const& w : plurals) {
            QWList<QWPair<QWStem, QWDMIterator>> stems;
            manager->getStems(stems, w, kQWEnglish, kQWGerman, 0, 1);
            stemmed += stems.empty() ? 0 : 1;
        }
    }
    state.counters["lookups_per_s"] =
        benchmark::Counter(static_cast<double>(plurals.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["stemmed"] = static_cast<double>(stemmed);
}

// Runs sorvo-cli with the arguments, standard input from a file and output to /dev/null; the
// wall time in seconds and the peak resident size in KiB.
bool runCli(std::vector<std::string> const& arguments, std::string const& input, double& seconds, double& peakKiB)
{
    std::vector<char*> argv;
    std::string cli = SORVO_CLI;
    argv.push_back(&cli[0]);
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto const start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int const spawned = posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKiB = static_cast<double>(usage.ru_maxrss);
    return true;
}

void BM_SorvoCliBatch(benchmark::State& state)
{
    if (!haveModules(state)) return;
    std::vector<std::string> const words = drawHeadwords("freedict-eng-deu.index", kWords, 18);
    std::string const list = fs::temp_directory_path().string() + "/freedict-bench-words.txt";
    {
        std::ofstream out(list);
        for (std::string const& w : words) out << w << "\n";
    }
    double seconds = 0;
    double peak = 0;
    double startUp = 0;
    for (auto _ : state) {
        if (!runCli({"-d", kModules, "--batch", "lookup", "-f", "en", "-t", "de"}, list, seconds, peak) ||
            !runCli({"-d", kModules, "--batch", "lookup", "-f", "en", "-t", "de"}, "", startUp, peak))
            state.SkipWithError("sorvo-cli did not run");
    }
    state.counters["words_per_s"] = static_cast<double>(words.size()) / seconds;
    state.counters["words_per_s_without_start_up"] = static_cast<double>(words.size()) / std::max(seconds - startUp, 1e-6);
    state.counters["start_up_ms"] = startUp * 1000;
    std::error_code ec;
    fs::remove(list, ec);
}

uint64_t bytesOf(std::string const& folder, std::string const& prefix, std::vector<std::string> const& suffixes)
{
    uint64_t bytes = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string const name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        for (std::string const& suffix : suffixes)
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                bytes += fs::file_size(it->path(), ec);
    }
    return bytes;
}

void BM_ModuleFiles(benchmark::State& state)
{
    if (!haveModules(state)) return;
    double peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!runCli({"-d", kModules, "modules"}, "", seconds, peak)) state.SkipWithError("sorvo-cli did not run");
    }
    uint64_t const modules = bytesOf(kModules, "freedict-", {".qwd"});
    uint64_t const sources = bytesOf(kSources, "freedict-", {".dict.dz", ".index"});
    state.counters["module_MB"] = static_cast<double>(modules) / 1e6;
    state.counters["source_MB"] = static_cast<double>(sources) / 1e6;
    state.counters["module_per_source"] = static_cast<double>(modules) / std::max<double>(static_cast<double>(sources), 1);
    state.counters["modules_resident_MiB"] = peak / 1024;

    // English-German: its files and, summed over them, what each segment takes in them.
    char const* const kSegmentNames[] = {"header", "pos", "headwords", "check", "terms", "red_index", "green_index"};
    double stored[7] = {};
    double plain[7] = {};
    unsigned files = 0;
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    std::error_code ec;
    for (fs::directory_iterator it(kModules, ec), end; !ec && it != end; it.increment(ec)) {
        std::string const name = it->path().filename().string();
        if (name.compare(0, 16, "freedict-eng-deu") != 0 || it->path().extension() != ".qwd") continue;
        ++files;
        QWSegmentedFile file(compressor.get());
        uint32_t const flags[7] = {1, 1, 2, 1, 2, 1, 1};
        uint32_t const caches[7] = {0, 0, 1, 0, 1, 0, 0};
        if (!file.open(qwstring(it->path().c_str()), QWFile::kQWReadOnly, 7, flags, caches)) continue;
        for (unsigned s = 0; s < file.getNSegments() && s < 7; ++s) {
            stored[s] += static_cast<double>(file.getStoredSize(s));
            plain[s] += static_cast<double>(file.getSegmentSize(s));
        }
        file.close();
    }
    state.counters["eng_deu_files"] = files;
    for (unsigned s = 2; s < 7; s += 2) {
        state.counters[std::string("eng_deu_") + kSegmentNames[s] + "_MB"] = stored[s] / 1e6;
        state.counters[std::string("eng_deu_") + kSegmentNames[s] + "_plain_MB"] = plain[s] / 1e6;
    }
    state.counters["eng_deu_indexes_MB"] = (stored[5] + stored[6]) / 1e6;
}

BENCHMARK(BM_ModuleFiles)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SorvoCliBatch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactFind)
    ->Args({0, QWD::kDefaultTermCacheBlocks})
    ->Args({1, QWD::kDefaultTermCacheBlocks})
    ->Args({0, 256})
    ->Args({1, 256})
    ->Args({0, 12288})  // as many blocks as the six parts of a pair had with 2,048 each
    ->Args({1, 12288})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApproximateFind)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StemmedFind)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
