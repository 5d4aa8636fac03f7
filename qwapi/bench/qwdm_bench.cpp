// The merged look-up over generated modules of 200,000, 50,000 and 5,000 headwords (the smaller
// two hold subsets of the first, so their entries merge), each beside its in-memory floor
// measured in the same run:
//
// - Advanced Search set-up (compiling the expression and positioning every module) for a pattern
//   without a literal prefix ("*ing") and one narrowed to a prefix;
// - Advanced Search per position (isRegexMatch and ++, one slice of the result list) for the
//   same two patterns, against Boost's regex_search with the same expression over the same
//   subjects already in memory (for the narrowed one the prefix's words, found by lower_bound);
// - merged exact find across the three modules, warm, against one std::lower_bound per module.
#include "module_builder.h"
#include "qwcompressor.h"
#include "qwd.h"
#include "qwdmanager.h"
#include "qwregex.h"
#include "qwtokenizer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

size_t const kHeadwords = 200000;
size_t const kModuleSizes[] = {kHeadwords, 50000, 5000};
size_t const kSample = 1024;
char const* const kPatterns[] = {"*ing", "st*"};  // unnarrowed, narrowed to ST..su

struct Corpus {
    std::unique_ptr<QWCompressor> compressor{QWCompressor::create()};
    std::unique_ptr<QWTokenizer> tokenizer{QWTokenizer::create()};
    std::vector<std::vector<qwstring>> words;  // per module, sorted by compare(…, 0) as stored
    std::vector<qwstring> lookups;             // headwords of the largest module, random order
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<QWD>> modules;
    std::unique_ptr<QWDManager> set{QWDManager::create()};

    Corpus()
    {
        std::mt19937 random(42);
        std::set<std::string> unique;
        static char const kLetters[] = "abcdefghijklmnopqrstuvwxyz";
        while (unique.size() < kHeadwords) {
            std::string w;
            size_t const length = 4 + random() % 9;
            for (size_t i = 0; i < length; ++i) w += kLetters[random() % 26];
            if (random() % 16 == 0) w += "ing";  // so that "*ing" finds something
            unique.insert(w);
        }
        std::vector<std::string> const all(unique.begin(), unique.end());
        std::string const dir = std::filesystem::temp_directory_path().string();
        set->setTokenizer(tokenizer.get());
        for (size_t m = 0; m < 3; ++m) {
            ModuleSource source;
            source.red = kQWEnglish;
            source.green = kQWFrench;
            source.definitionRank = 10 + m;
            source.segments = 7;
            source.indexDensity = 16;
            std::vector<qwstring> moduleWords;
            size_t const stride = kHeadwords / kModuleSizes[m];
            for (size_t i = 0; i < all.size(); i += stride) {
                QWTerm entry;
                entry.mSearchLanguage = kQWEnglish;
                entry.mHeadword = entry.mText = all[i].c_str();
                QWDefinition definition;
                definition.mText = ("fr-" + all[i]).c_str();
                entry.mDefinitions.push_back(definition);
                source.entries.push_back(entry);
                moduleWords.push_back(qwstring(all[i].c_str()));
            }
            std::sort(moduleWords.begin(), moduleWords.end(),
                      [](qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) < 0; });
            words.push_back(moduleWords);
            paths.push_back(dir + "/qwdm_bench_" + std::to_string(m) + ".qwd");
            std::string error;
            if (!buildModule(source, qwstring(paths.back().c_str()), compressor.get(), error))
                std::fprintf(stderr, "qwdm_bench: %s\n", error.c_str());
            modules.push_back(std::make_unique<QWD>(compressor.get(), tokenizer.get()));
            modules.back()->setFile(qwstring(paths.back().c_str()));
        }
        for (size_t i = 0; i < kSample; ++i) lookups.push_back(words[0][random() % words[0].size()]);
    }

    ~Corpus()
    {
        set.reset();
        modules.clear();
        for (std::string const& p : paths) std::remove(p.c_str());
    }

    // The module set holds the largest module only (argument 1) or all three (argument 3).
    QWDManager& moduleSet(size_t count)
    {
        while (set->size() > 0) set->removeQWD(0);
        for (size_t m = 0; m < count; ++m) set->addDictionary(modules[m].get());
        return *set;
    }
};

Corpus& corpus()
{
    static Corpus c;
    return c;
}

void initSearch(QWDManager& set, char const* pattern, QWDMIterator& it)
{
    set.initRegex(qwstring(pattern), kQWEnglish, kQWFrench, 6, QWDMRegexOptions(), it);
}

void BM_RegexSetUp(benchmark::State& state)
{
    QWDManager& set = corpus().moduleSet(1);
    char const* const pattern = kPatterns[state.range(0)];
    QWDMIterator it;
    for (auto _ : state) {
        initSearch(set, pattern, it);
        benchmark::DoNotOptimize(it.usingRegex());
    }
}

void BM_RegexPerPosition(benchmark::State& state)
{
    QWDManager& set = corpus().moduleSet(1);
    char const* const pattern = kPatterns[state.range(0)];
    QWDMIterator it;
    initSearch(set, pattern, it);
    size_t matches = 0;
    for (auto _ : state) {
        if (it.isAtEnd()) {
            state.PauseTiming();
            initSearch(set, pattern, it);
            state.ResumeTiming();
        }
        if (it.isRegexMatch()) ++matches;
        ++it;
    }
    state.counters["matches"] = static_cast<double>(matches);
}

// The same expression over the same subjects, already folded and decoded in memory.
void BM_RegexPerPositionFloorInMemory(benchmark::State& state)
{
    Corpus& c = corpus();
    QWDMIterator it;
    initSearch(c.moduleSet(1), kPatterns[state.range(0)], it);
    QWRegex regex;
    regex.compile(it.getPattern(), it.getRegexFlags());
    std::vector<qwstring> const& words = c.words[0];
    auto less = [](qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) < 0; };
    auto first = words.begin();
    auto last = words.end();
    if (state.range(0) == 1) {
        first = std::lower_bound(words.begin(), words.end(), qwstring("ST"), less);
        last = std::lower_bound(words.begin(), words.end(), qwstring("SU"), less);
    }
    std::vector<std::u32string> subjects;
    for (auto w = first; w != last; ++w) {
        qwstring folded(*w);
        folded.tobase();
        folded.tolower();
        std::u32string s;
        for (qwstring_iterator ch = folded.begin(); !ch.isAtEnd(); ++ch) s += static_cast<char32_t>(*ch);
        subjects.push_back(s);
    }
    size_t i = 0;
    size_t matches = 0;
    for (auto _ : state) {
        std::u32string const& s = subjects[i++ % subjects.size()];
        int start = 0, end = 0;
        if (regex.search(s.data(), s.data() + s.size(), start, end)) ++matches;
    }
    state.counters["matches"] = static_cast<double>(matches);
}

// Warm: the same two words again and again, so every block they need stays in the caches.
void BM_MergedFind(benchmark::State& state)
{
    Corpus& c = corpus();
    QWDManager& set = c.moduleSet(3);
    QWDMIterator it;
    size_t i = 0;
    for (auto _ : state) {
        set.find(c.lookups[i++ % 2], kQWEnglish, kQWFrench, 6, it);
        benchmark::DoNotOptimize(it.getPosition());
    }
}

void BM_MergedFindFloorInMemory(benchmark::State& state)
{
    Corpus& c = corpus();
    auto less = [](qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) < 0; };
    size_t i = 0;
    for (auto _ : state) {
        qwstring const& key = c.lookups[i++ % 2];
        for (std::vector<qwstring> const& words : c.words)
            benchmark::DoNotOptimize(std::lower_bound(words.begin(), words.end(), key, less));
    }
}

}  // namespace

// Argument 0: "*ing" (every position tested); 1: "st*" (narrowed to the words from ST to su).
BENCHMARK(BM_RegexSetUp)->ArgName("narrowed")->Arg(0)->Arg(1);
BENCHMARK(BM_RegexPerPosition)->ArgName("narrowed")->Arg(0)->Arg(1);
BENCHMARK(BM_RegexPerPositionFloorInMemory)->ArgName("narrowed")->Arg(0)->Arg(1);
BENCHMARK(BM_MergedFind);
BENCHMARK(BM_MergedFindFloorInMemory);

BENCHMARK_MAIN();
