// The list text of generated terms (getListBoxText with options 9), beside the floor measured in
// the same run: appending the same field texts to one qwstring. Own terms have 3 definitions with
// features; Tolvern terms 20 definitions with labels, numbers and phrases. The scaling run gives
// the time per output character from 2 to 200 definitions, which must stay flat.
#include "qwlisttext.h"
#include "../tests/qwrender_testkit.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace qwrender_testkit;

namespace {

QWTerm ownTerm(int definitions, int seed)
{
    std::string const word = "maison" + std::to_string(seed);
    TermBuilder b(word.c_str(), (word + " de campagne").c_str(), "n");
    b.feature(13, "mɛzɔ̃").feature(14, "fam.").feature(15, "lat. mansio");
    for (int i = 0; i < definitions; ++i) {
        b.def(("country house number " + std::to_string(i)).c_str(), "n");
        b.defFeature(23, "in").defFeature(29, "archit.").defFeature(17, "cottage, villa");
    }
    return b.build();
}

QWTerm tolvernTerm(int definitions, int seed)
{
    std::string const word = "run" + std::to_string(seed);
    TermBuilder b(word.c_str(), word.c_str(), "v");
    b.feature(13, "rʌn").feature(43, "informal").feature(86, "to $$ a risk").feature(146, "5");
    for (int i = 0; i < definitions; ++i) {
        b.def(("courir, se précipiter vers " + std::to_string(i)).c_str());
        if (i % 5 == 0) b.defFeature(74, std::to_string(i / 5 + 1).c_str());
        if (i % 5 == 2) b.defFeature(110, "");
        b.defFeature(43, "fig.").defFeature(57, "formal");
        if (i % 4 == 3) b.defFeature(86, "run for it").defFeature(87, "");
    }
    return b.build();
}

std::vector<QWTerm> terms(bool tolvern, int definitions)
{
    std::vector<QWTerm> out;
    for (int i = 0; i < 64; ++i) out.push_back(tolvern ? tolvernTerm(definitions, i) : ownTerm(definitions, i));
    return out;
}

void appendFeatures(qwstring& out, QWFeatureList const& features)
{
    for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it) out += (*it).mFirst;
}

// The floor: every field text of the term appended to one string.
void appendFields(qwstring& out, QWTerm const& term)
{
    out += term.mHeadword;
    out += term.mText;
    out += term.mPartOfSpeech;
    appendFeatures(out, term.mFeatures);
    for (QWList<QWDefinition>::const_iterator it = term.mDefinitions.begin(); !it.isAtEnd(); ++it) {
        out += (*it).mText;
        out += (*it).mPartOfSpeech;
        appendFeatures(out, (*it).mFeatures);
    }
}

void listText(benchmark::State& state, bool tolvern, int definitions)
{
    std::vector<QWTerm> const all = terms(tolvern, definitions);
    QWFeatureCodeTable table;
    QWFeatureTables::buildFeatureCodeTable(table);
    long characters = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        QWRenderView const view = viewOf(all[i++ % all.size()], tolvern ? 11 : 0);
        qwstring out;
        QWListText::getListBoxText(view, table, out, 9);
        characters += out.length();
        benchmark::DoNotOptimize(out.c_str());
    }
    state.counters["chars"] = benchmark::Counter(static_cast<double>(characters),
                                                 benchmark::Counter::kIsRate |
                                                     benchmark::Counter::kInvert);
}

void floor(benchmark::State& state, bool tolvern, int definitions)
{
    std::vector<QWTerm> const all = terms(tolvern, definitions);
    std::size_t i = 0;
    for (auto _ : state) {
        qwstring out;
        appendFields(out, all[i++ % all.size()]);
        benchmark::DoNotOptimize(out.c_str());
    }
}

void BM_OwnListText(benchmark::State& state) { listText(state, false, 3); }
void BM_OwnFloor(benchmark::State& state) { floor(state, false, 3); }
void BM_TolvernListText(benchmark::State& state) { listText(state, true, 20); }
void BM_TolvernFloor(benchmark::State& state) { floor(state, true, 20); }
// "chars" is the time per output character: flat over the definition count means linear.
void BM_TolvernListTextScaling(benchmark::State& state)
{
    listText(state, true, static_cast<int>(state.range(0)));
}

}  // namespace

BENCHMARK(BM_OwnListText);
BENCHMARK(BM_OwnFloor);
BENCHMARK(BM_TolvernListText);
BENCHMARK(BM_TolvernFloor);
BENCHMARK(BM_TolvernListTextScaling)->Arg(2)->Arg(20)->Arg(200)->Arg(400);

BENCHMARK_MAIN();
