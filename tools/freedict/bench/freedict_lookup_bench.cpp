// Exact look-ups in the real English-German modules through the data manager, as the program
// makes them, beside the floor of a std::lower_bound over the same headwords held in memory.
//
// 10,000 headwords are drawn (fixed seed) from Debian's freedict-eng-deu.index; the modules are
// the ones scripts/dictionaries.sh wrote into <repo>/dictionaries. Every word is looked up once
// before timing (warm caches), then each look-up is timed on its own. Reported: p50 and p99 of a
// look-up, look-ups per second, the floor's p50 and the ratio of the two p50s; then the same words
// through `sorvo-cli --batch` as a whole process (words per second, start-up included).
#include "qwdatamanager.h"
#include "qwdmiterator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string const kModules = std::string(SORVO_SOURCE_DIR) + "/dictionaries";
char const* const kIndex = "/usr/share/dictd/freedict-eng-deu.index";
size_t const kWords = 10000;

std::vector<std::string> drawHeadwords()
{
    std::vector<std::string> keys;
    std::ifstream in(kIndex);
    for (std::string line; std::getline(in, line);) {
        std::string const key = line.substr(0, line.find('\t'));
        if (!key.empty() && key.compare(0, 2, "00") != 0 && key[0] != ' ') keys.push_back(key);
    }
    std::mt19937 random(18);
    std::shuffle(keys.begin(), keys.end(), random);
    if (keys.size() > kWords) keys.resize(kWords);
    return keys;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

void BM_ExactFindEnglishGerman(benchmark::State& state)
{
    std::error_code ec;
    std::vector<std::string> const words = drawHeadwords();
    if (words.size() < kWords || !fs::exists(kModules + "/freedict-eng-deu.qwd", ec)) {
        state.SkipWithError("needs the FreeDict packages and scripts/dictionaries.sh");
        return;
    }
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    for (fs::directory_iterator it(kModules, ec), end; !ec && it != end; it.increment(ec)) {
        std::string const name = it->path().filename().string();
        if (name.compare(0, 16, "freedict-eng-deu") == 0) manager->addDictionaryModule(qwstring(it->path().c_str()));
    }
    std::vector<qwstring> texts;
    for (std::string const& w : words) texts.emplace_back(w.c_str());
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end());

    QWDMIterator it;
    size_t found = 0;
    for (qwstring const& t : texts) {  // warm-up
        manager->find(t, kQWEnglish, kQWGerman, 0, it);
        found += it.isAtEnd() ? 0 : 1;
    }
    std::vector<double> times;
    std::vector<double> floorTimes;
    for (auto _ : state) {
        times.clear();
        floorTimes.clear();
        auto const start = std::chrono::steady_clock::now();
        for (qwstring const& t : texts) {
            auto const a = std::chrono::steady_clock::now();
            manager->find(t, kQWEnglish, kQWGerman, 0, it);
            benchmark::DoNotOptimize(it.isAtEnd());
            times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
        }
        double const total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (std::string const& w : words) {
            auto const a = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(std::lower_bound(sorted.begin(), sorted.end(), w));
            floorTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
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
    state.counters["single_words"] = static_cast<double>(single.size());
    double const p50 = percentile(times, 0.50);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = percentile(times, 0.99);
    state.counters["floor_p50_us"] = percentile(floorTimes, 0.50);
    state.counters["ratio_p50"] = p50 / std::max(percentile(floorTimes, 0.50), 1e-3);
    state.counters["found"] = static_cast<double>(found);
}

void BM_SorvoCliBatch(benchmark::State& state)
{
    std::error_code ec;
    std::vector<std::string> const words = drawHeadwords();
    if (words.size() < kWords || !fs::exists(kModules + "/freedict-eng-deu.qwd", ec)) {
        state.SkipWithError("needs the FreeDict packages and scripts/dictionaries.sh");
        return;
    }
    std::string const list = fs::temp_directory_path().string() + "/freedict-bench-words.txt";
    {
        std::ofstream out(list);
        for (std::string const& w : words) out << w << "\n";
    }
    std::string const command = std::string("'") + SORVO_CLI + "' -d '" + kModules +
                                "' --batch lookup -f en -t de -n 1 < '" + list + "' > /dev/null";
    double seconds = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        int const status = std::system(command.c_str());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status == -1) state.SkipWithError("sorvo-cli did not run");
    }
    state.counters["words_per_s"] = static_cast<double>(words.size()) / seconds;
    fs::remove(list, ec);
}

BENCHMARK(BM_SorvoCliBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ExactFindEnglishGerman)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
