// Costs of the engine string's hot paths: collation of dictionary words (every look-up and every
// sorted insertion comes down to it), hashing, appending, walking UTF-8 text, searching and
// replacing.
#include "qwstring.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Words over a Latin-1 alphabet with accents, capitals and ligatures, in UTF-8.
std::vector<qwstring> makeWords(std::size_t count)
{
    std::vector<unsigned long> const alphabet = {'a', 'b', 'c', 'd', 'e', 'n', 'r', 's', 't', 'A',
                                                 'E', 0xE9, 0xE6, 0xDF, 0xF8, 0xE5, 0xFC};
    std::mt19937 random(7);
    std::vector<qwstring> words;
    for (std::size_t i = 0; i < count; ++i) {
        qwstring word;
        std::size_t const length = 3 + random() % 10;
        for (std::size_t k = 0; k < length; ++k) word += alphabet[random() % alphabet.size()];
        words.push_back(word);
    }
    return words;
}

void BM_SortWords(benchmark::State& state)
{
    std::vector<qwstring> const words = makeWords(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<qwstring> sorted = words;
        std::sort(sorted.begin(), sorted.end(), [](qwstring const& a, qwstring const& b) {
            return a.compare(b, kQWNoLanguage) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortWords)->Arg(1000)->Arg(10000);

void BM_CompareInsensitive(benchmark::State& state)
{
    std::vector<qwstring> const words = makeWords(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(words[i % 1024].compare(words[(i + 1) % 1024], true, true,
                                                         kQWNorwegian));
        ++i;
    }
}
BENCHMARK(BM_CompareInsensitive);

void BM_Hash(benchmark::State& state)
{
    std::vector<qwstring> const words = makeWords(1024);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(words[i++ % 1024].hash(4099));
}
BENCHMARK(BM_Hash);

void BM_AppendCodePoints(benchmark::State& state)
{
    for (auto _ : state) {
        qwstring s;
        for (int k = 0; k < state.range(0); ++k) s += static_cast<unsigned long>(0x61 + k % 0x300);
        benchmark::DoNotOptimize(s.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendCodePoints)->Arg(64)->Arg(4096);

qwstring makeText(int characters)
{
    qwstring s;
    for (int k = 0; k < characters; ++k) s += static_cast<unsigned long>(k % 7 ? 'a' + k % 26 : 0x20AC);
    return s;
}

void BM_WalkUtf8(benchmark::State& state)
{
    qwstring const text = makeText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        unsigned long sum = 0;
        for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) sum += *it;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkUtf8)->Arg(4096);

void BM_FindAndReplaceAll(benchmark::State& state)
{
    qwstring const text = makeText(4096);
    qwstring const what("xyz");
    qwstring const needle = text.substr(4000, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.find(needle).getByteIndex());
        qwstring copy(text);
        copy.replace(qwstring("\xE2\x82\xAC"), qwstring("EUR"));
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(BM_FindAndReplaceAll);

}  // namespace

BENCHMARK_MAIN();
