// Stems and infinitives for a typed form: irregular forms from the stem segment, candidate verbs
// conjugated for the suffix models of the form's endings, the search modes and limits, the
// candidate spellings of the first letters, and the stemming models of getStemsForForm.
#include "assertion_recorder.h"
#include "conjugation_builder_fixture.h"
#include "conjugation_builder_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace conjugation;
using Roots = std::vector<std::string>;

namespace {

TEST(InfinitivesForForm, FrenchForms)
{
    OpenConjugator c;
    openSample(c, "french.qwc", frenchSource());
    EXPECT_EQ(c.infinitivesOf("finissons"), Roots{"finir"});
    EXPECT_EQ(c.infinitivesOf("allées"), Roots{"aller"});
    EXPECT_EQ(c.infinitivesOf("Aimons"), Roots{"aimer"});
    EXPECT_EQ(c.infinitivesOf("mènerai"), Roots{"mener"});
    // A tense the class lacks does not make the bare stem a form.
    EXPECT_EQ(c.infinitivesOf("aim"), Roots{});
    EXPECT_EQ(c.infinitivesOf(""), Roots{});
}

TEST(InfinitivesForForm, IrregularFormsComeFromTheStemSegmentFirst)
{
    OpenConjugator c;
    openSample(c, "french.qwc", frenchSource());
    QWList<QWStem> stems;
    c->getInfinitivesForForm(qwstring("irai"), stems, 2);
    ASSERT_EQ(stems.size(), 1u);
    QWStem const& stem = *stems.begin();
    EXPECT_EQ(utf8(stem.mRoot), "aller");
    EXPECT_EQ(utf8(stem.mForm), "irai");
    EXPECT_EQ(utf8(stem.mLabel), "v.");
    EXPECT_EQ(stem.mType, kQWVerbStemType);
    EXPECT_EQ(stem.mTense, 81);
    EXPECT_EQ(stem.mPerson, 37);
    EXPECT_EQ(stem.mPartOfSpeech, 6u);
    // "vais" too is out of reach of the first letters "al".
    EXPECT_EQ(c.infinitivesOf("vais"), Roots{"aller"});
    // The derived stem segment holds the irregular forms only.
    QWList<QWStem> direct;
    EXPECT_FALSE(c->getStemsForKey(qwstring("aimons"), direct));
    EXPECT_TRUE(c->getStemsForKey(qwstring("VONT"), direct));
}

TEST(InfinitivesForForm, SpanishAndGermanStemChangesAreFound)
{
    OpenConjugator es;
    openSample(es, "spanish.qwc", spanishSource());
    EXPECT_EQ(es.infinitivesOf("pienso"), Roots{"pensar"});
    EXPECT_EQ(es.infinitivesOf("pidió"), Roots{"pedir"});
    EXPECT_EQ(es.infinitivesOf("conozco"), Roots{"conocer"});
    EXPECT_EQ(es.infinitivesOf("tengo"), Roots{"tener"});

    OpenConjugator de;
    openSample(de, "german.qwc", germanSource());
    EXPECT_EQ(de.infinitivesOf("sprichst"), Roots{"sprechen"});
    EXPECT_EQ(de.infinitivesOf("hält"), Roots{"halten"});
    EXPECT_EQ(de.infinitivesOf("gebierst"), Roots{"gebären"});
}

TEST(InfinitivesForForm, Modes)
{
    OpenConjugator c;
    openSample(c, "spanish.qwc", spanishSource());
    // "pensamos" is the present (80) and the preterite (85) of pensar: two matches of one verb,
    // which mode 2 keeps as one stem (same form, root and label).
    QWList<QWStem> stems;
    c->getInfinitivesForForm(qwstring("pensamos"), stems, 2);
    ASSERT_EQ(stems.size(), 1u);
    EXPECT_TRUE(stems.begin()->mTense == 80 || stems.begin()->mTense == 85);
    QWList<QWStem> first;
    c->getInfinitivesForForm(qwstring("pensamos"), first, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(utf8(first.begin()->mRoot), "pensar");
    QWList<QWStem> stop;
    c->getInfinitivesForForm(qwstring("pensamos"), stop, 0);
    EXPECT_EQ(stop.size(), 1u);
}

TEST(InfinitivesForForm, ModeZeroStopsAtTheFirstVerbThatMatches)
{
    OpenConjugator c;
    openSample(c, "homographs.qwc", R"(
language fr
class 1
  property 27 er
  ending 80 37 e
class 2
  property 27 ir
  ending 80 37 e
verb 1 couver
verb 2 couvrir
verb 1 couvrer
)");
    // "couvre" is a form of couvrer (class 1) and of couvrir (class 2).
    EXPECT_EQ(c.infinitivesOf("couvre", 2).size(), 2u);
    EXPECT_EQ(c.infinitivesOf("couvre", 1).size(), 2u);
    EXPECT_EQ(c.infinitivesOf("couvre", 0).size(), 1u);
}

TEST(CandidateStems, SpellingsOfTheFirstLetters)
{
    struct Case {
        char const* source;
        char const* word;
        std::vector<std::string> candidates;
    } const cases[] = {
        {"language es", "pued", {"pued", "poed", "pod", "pud"}},
        {"language es", "pied", {"pied", "peed", "ped"}},
        {"language es", "uer", {"uer", "or", "ur"}},
        {"language es", "iel", {"iel", "el"}},
        {"language es", "pid", {"pid", "ped"}},
        {"language es", "huel", {"huel", "hoel", "hol", "hul", "ol"}},
        {"language de", "sprich", {"sprich"}},
        {"language de", "lies", {"lies", "lees", "les"}},
        {"language de", "bier", {"bier", "beer", "bar", "ber"}},
        {"language it", "esc", {"esc", "usc"}},
        {"language it", "sie", {"sie", "se"}},
        {"language po", "dur", {"dur", "dor"}},
        {"language fr", "nettoi", {"nettoi"}},
        {"language fr", "ira", {"ira", "yra"}},
        {"language en", "is", {"is"}},
        // Letters past the word's end are never touched.
        {"language es", "hue", {"hue", "hoe", "ho", "hu", "o"}},
        {"language de", "bie", {"bie", "bee", "be"}},
    };
    for (Case const& k : cases) {
        OpenConjugator c;
        openSample(c, "candidates.qwc", k.source);
        QWList<qwstring> out;
        c->getCandidateStems(qwstring(k.word), out);
        std::vector<std::string> expected;
        for (std::string const& s : k.candidates) {
            bool present = false;
            for (std::string const& e : expected) present = present || e == s;
            if (!present) expected.push_back(s);
        }
        EXPECT_EQ(utf8(out), expected) << k.source << " " << k.word;
    }
}

TEST(CandidateStems, CompareByMatchPutsTheLongestSharedBeginningFirst)
{
    QWConjugator::CandidateContext context;
    context.mLower = true;
    context.mBase = true;
    context.mCandidates.push_back(qwstring("pod"));
    context.mCandidates.push_back(qwstring("pued"));
    QWList<qwstring> verbs;
    verbs.push_back(qwstring("pulir"));
    verbs.push_back(qwstring("poder"));
    verbs.push_back(qwstring("pagar"));
    verbs.push_back(qwstring("Poder"));
    verbs.mergeSort(QWConjugator::compareByMatch, &context);
    EXPECT_EQ(utf8(verbs), (std::vector<std::string>{"Poder", "poder", "pulir", "pagar"}));
    EXPECT_EQ(QWConjugator::compareByMatch(qwstring("poder"), qwstring("poder"), &context), 0);

    AssertionRecorder recorder;
    EXPECT_EQ(QWConjugator::compareByMatch(qwstring("a"), qwstring("b"), nullptr), -1);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "context != 0");
}

TEST(StemsForForm, StemmingModelsStripEndings)
{
    OpenConjugator c;
    openSample(c, "stemming.qwc", R"(
language fr
stemming 3 -s 1 n. "" 12
stemming 4 -aux 1 n. -al 13
stemming 5 -x 2 adj. "" 14
stemming 6 yeux 1 n. oeil 15
)");
    struct Case {
        char const* form;
        std::vector<std::string> roots;
    } const cases[] = {
        {"chevaux", {"cheval", "chevau"}},
        {"chats", {"chat"}},
        {"l'oeil", {}},
        {"yeux", {"oeil", "yeu"}},
        {"s", {}},
    };
    for (Case const& k : cases) {
        QWList<QWStem> stems;
        c->getStemsForForm(qwstring(k.form), stems);
        std::vector<std::string> roots;
        for (QWList<QWStem>::const_iterator it = stems.begin(); !it.isAtEnd(); ++it) {
            roots.push_back(utf8(it->mRoot));
            EXPECT_EQ(it->mType, kQWStemmingStemType);
        }
        EXPECT_EQ(roots, k.roots) << k.form;
    }
    QWList<QWStem> stems;
    c->getStemsForForm(qwstring("yeux"), stems);
    ASSERT_EQ(stems.size(), 2u);
    EXPECT_EQ(utf8(stems.begin()->mLabel), "n.");
    EXPECT_EQ(stems.begin()->mFormType, 6);
    EXPECT_EQ(stems.begin()->mGender, 15);
}

TEST(SuffixModels, SearchFindsEveryModelOfAnEndingAndNothingOutsideTheTable)
{
    OpenConjugator c;
    openSample(c, "suffixes.qwc", R"(
language fr
suffix 1 80 37 e
suffix 2 80 37 e
suffix 1 80 38 es
suffix 3 81 40 ons
)");
    QWList<QWSuffixModel> found;
    EXPECT_TRUE(c->getSuffixModels(qwstring("e"), found));
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(c->getSuffixModels(qwstring("sno"), found));
    EXPECT_EQ(found.size(), 1u);
    EXPECT_FALSE(c->getSuffixModels(qwstring("a"), found));
    EXPECT_FALSE(c->getSuffixModels(qwstring("zzz"), found));
    EXPECT_TRUE(found.empty());
}

TEST(SuffixModels, ModelsTheFileDoesNotHoldAreNeverFound)
{
    // The header promises four models, segment 7 holds two: the other two stay as constructed
    // (class 0, empty suffix) and must not answer a search for the empty ending.
    Segments segments = fixtureSegments(R"(
language fr
suffix 1 80 37 e
suffix 1 80 38 es
)");
    putUInt32(segments[kQWCHeaderSegment], 16, 4);
    OpenConjugator c;
    ASSERT_TRUE(c.open(writeSegmentsFixture("short.qwc", segments)));
    AssertionRecorder recorder;
    QWList<QWSuffixModel> found;
    EXPECT_FALSE(c->getSuffixModels(qwstring(), found));
    EXPECT_TRUE(c->getSuffixModels(qwstring("se"), found));
    EXPECT_EQ(found.size(), 1u);
    EXPECT_TRUE(recorder.empty());
}

}  // namespace
