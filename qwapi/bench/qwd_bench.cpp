// Dictionary module look-ups on a generated module of 200,000 headwords, in the 7-segment layout
// with index segments and in the 5-segment layout, each beside its in-memory floor measured in the
// same run: exact find (cold block cache and warm) against std::lower_bound over the same words,
// a full forward walk against a walk over the words in memory, and approximate matching against
// brute-force edit distance over all headwords.
#include "module_builder.h"
#include "qwcompressor.h"
#include "qwd.h"
#include "qwditerator.h"
#include "qwfile.h"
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
size_t const kSample = 1024;

struct Corpus {
    std::unique_ptr<QWCompressor> compressor{QWCompressor::create()};
    std::unique_ptr<QWTokenizer> tokenizer{QWTokenizer::create()};
    std::vector<qwstring> words;       // sorted by compare(…, 0), as in the module
    std::vector<qwstring> folded;      // the same, folded as approximate matching folds them
    std::vector<qwstring> lookups;     // existing headwords in random order
    std::vector<qwstring> misspelt;    // each a headword with one letter changed
    std::string paths[2];              // 5 and 7 segments

    Corpus()
    {
        std::mt19937 random(42);
        std::set<std::string> unique;
        static char const kLetters[] = "abcdefghijklmnopqrstuvwxyz";
        while (unique.size() < kHeadwords) {
            std::string w;
            size_t const length = 4 + random() % 9;
            for (size_t i = 0; i < length; ++i) w += kLetters[random() % 26];
            unique.insert(w);
        }
        ModuleSource source;
        source.red = kQWEnglish;
        source.green = kQWFrench;
        source.indexDensity = 16;
        for (std::string const& w : unique) {
            words.push_back(qwstring(w.c_str()));
            QWTerm entry;
            entry.mSearchLanguage = kQWEnglish;
            entry.mHeadword = w.c_str();
            entry.mText = w.c_str();
            QWDefinition definition;
            definition.mText = ("fr-" + w).c_str();
            entry.mDefinitions.push_back(definition);
            source.entries.push_back(entry);
        }
        std::sort(words.begin(), words.end(),
                  [](qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) < 0; });
        for (qwstring const& w : words) {
            qwstring f(w);
            f.tobase();
            f.toupper();
            folded.push_back(f);
        }
        for (size_t i = 0; i < kSample; ++i) {
            qwstring const& w = words[random() % words.size()];
            lookups.push_back(w);
            std::string m = w.c_str();
            m[1 + random() % (m.size() - 1)] = kLetters[random() % 26];
            misspelt.push_back(qwstring(m.c_str()));
        }
        std::string const dir = std::filesystem::temp_directory_path().string();
        for (int layout = 0; layout < 2; ++layout) {
            source.segments = layout == 0 ? 5 : 7;
            paths[layout] = dir + "/qwd_bench_" + std::to_string(source.segments) + ".qwd";
            std::string error;
            if (!buildModule(source, qwstring(paths[layout].c_str()), compressor.get(), error))
                std::fprintf(stderr, "qwd_bench: %s\n", error.c_str());
        }
    }
    ~Corpus()
    {
        for (std::string const& p : paths) std::remove(p.c_str());
    }
};

Corpus& corpus()
{
    static Corpus c;
    return c;
}

std::unique_ptr<QWD> openModule(int layout)
{
    Corpus& c = corpus();
    std::unique_ptr<QWD> module(new QWD(c.compressor.get(), c.tokenizer.get()));
    module->setFile(qwstring(c.paths[layout].c_str()));
    module->open(QWFile::kQWReadOnly);
    return module;
}

// Warm: the same two words again and again, so every block they need stays in the caches.
// Random: a new word each time, so nearly every find inflates a headword and a term block.
size_t wordsOf(benchmark::State const& state) { return state.range(1) == 0 ? 2 : kSample; }

void BM_Find(benchmark::State& state)
{
    std::unique_ptr<QWD> module = openModule(static_cast<int>(state.range(0)));
    Corpus& c = corpus();
    size_t const n = wordsOf(state);
    size_t i = 0;
    QWDIterator it;
    for (auto _ : state) {
        module->find(c.lookups[i++ % n], kQWEnglish, it);
        benchmark::DoNotOptimize(it.getPosition());
    }
}

void BM_FindCold(benchmark::State& state)
{
    std::unique_ptr<QWD> module = openModule(static_cast<int>(state.range(0)));
    Corpus& c = corpus();
    size_t i = 0;
    QWDIterator it;
    for (auto _ : state) {
        module->close();  // the next find opens the file with empty block caches
        module->find(c.lookups[i++ % kSample], kQWEnglish, it);
        benchmark::DoNotOptimize(it.getPosition());
    }
}

void BM_FindFloorInMemory(benchmark::State& state)
{
    Corpus& c = corpus();
    size_t const n = state.range(0) == 0 ? 2 : kSample;
    size_t i = 0;
    for (auto _ : state) {
        qwstring const& key = c.lookups[i++ % n];
        auto found = std::lower_bound(c.words.begin(), c.words.end(), key, [](qwstring const& a, qwstring const& b) {
            return a.compare(b, kQWNoLanguage) < 0;
        });
        benchmark::DoNotOptimize(found);
    }
}

void BM_ForwardWalk(benchmark::State& state)
{
    std::unique_ptr<QWD> module = openModule(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QWDIterator it;
        module->begin(kQWEnglish, it);
        size_t n = 0;
        for (; !it.isAtEnd(); ++it) n += static_cast<size_t>(it->mText.size());
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kHeadwords));
}

void BM_ForwardWalkFloorInMemory(benchmark::State& state)
{
    Corpus& c = corpus();
    for (auto _ : state) {
        size_t n = 0;
        for (qwstring const& w : c.words) {
            qwstring copy(w);  // a walk hands out each term by value
            n += static_cast<size_t>(copy.size());
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kHeadwords));
}

void BM_Approximate(benchmark::State& state)
{
    std::unique_ptr<QWD> module = openModule(static_cast<int>(state.range(0)));
    Corpus& c = corpus();
    size_t i = 0;
    QWList<qwstring> out;
    for (auto _ : state) {
        module->getApproximateMatches(c.misspelt[i++ % kSample], kQWEnglish, 0, out);
        benchmark::DoNotOptimize(out.empty());
    }
}

void BM_ApproximateFloorBruteForce(benchmark::State& state)
{
    std::unique_ptr<QWD> module = openModule(0);  // only for its distance matrix
    Corpus& c = corpus();
    size_t i = 0;
    for (auto _ : state) {
        qwstring key(c.misspelt[i++ % kSample]);
        key.tobase();
        key.toupper();
        unsigned long hits = 0;
        for (qwstring const& f : c.folded)
            if (module->editDistance(f, key) <= 2) ++hits;
        benchmark::DoNotOptimize(hits);
    }
}

}  // namespace

// First argument 0: the 5-segment layout; 1: the 7-segment layout with index segments. BM_Find's
// second argument: 0 warm (two words), 1 random words; the floor's argument likewise.
BENCHMARK(BM_Find)->ArgNames({"layout7", "random"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});
BENCHMARK(BM_FindCold)->Arg(0)->Arg(1);
BENCHMARK(BM_FindFloorInMemory)->ArgName("random")->Arg(0)->Arg(1);
BENCHMARK(BM_ForwardWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForwardWalkFloorInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Approximate)->Arg(0)->Arg(1);
BENCHMARK(BM_ApproximateFloorBruteForce)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
