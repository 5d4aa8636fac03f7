// Stems and infinitives for a typed form: irregular forms from the stem segment, candidate verbs
// conjugated for the suffix models of the form's endings, the search modes and limits, the
// candidate spellings of the first letters, and the stemming models of getStemsForForm. Then the
// duplicate-free answer (QWConjugatorStemSet), and the work of the stemmed look-ups on files
// crafted to make them slow (one form with thousands of roots; thousands of suffix models with the
// empty suffix), counted through the conjugator's work count instead of timed, with the candidate
// search's answers checked against the plain search, model by model.
#include "assertion_recorder.h"
#include "conjugation_builder_crafted.h"
#include "conjugation_builder_fixture.h"
#include "conjugation_builder_samples.h"
#include "qwconjugatorstemset.h"
#include "qwutilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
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

// ---- The duplicate-free answer ----

QWStem stemOf(std::string const& form, std::string const& root, std::string const& label, int tense)
{
    QWStem stem;
    stem.mType = kQWVerbStemType;
    stem.mForm = qwstring(form.c_str());
    stem.mRoot = qwstring(root.c_str());
    stem.mLabel = qwstring(label.c_str());
    stem.mTense = tense;  // tells apart which of two equal stems was kept
    return stem;
}

std::vector<std::string> rows(QWList<QWStem> const& stems)
{
    std::vector<std::string> out;
    for (QWList<QWStem>::const_iterator s = stems.begin(); !s.isAtEnd(); ++s)
        out.push_back(utf8(s->mForm) + "|" + utf8(s->mRoot) + "|" + utf8(s->mLabel) + "|" + std::to_string(s->mTense));
    return out;
}

TEST(QWConjugatorStemSet, AnswersWhatAddUniqueStemAnswersAcrossTheIndexLimit)
{
    // Texts that collate equal but differ in their bytes ("ß" and "ss", case aside nothing),
    // repeats of whole stems and stems that differ in one of the three texts only, added to an
    // answer that already holds stems (as the second look-up of the stemmer does) and growing
    // past the limit from which the set keeps an index.
    std::vector<std::string> const forms = {"passe", "paße", "Passe", "passé"};
    std::vector<std::string> const roots = {"passer", "paßer", "", "-r"};
    std::vector<std::string> const labels = {"v.", "n.", "V."};
    std::mt19937 pick(11);
    for (std::size_t before : {std::size_t(0), std::size_t(3), std::size_t(QWConjugatorStemSet::kLinearLimit),
                               std::size_t(40)}) {
        for (std::size_t added : {std::size_t(5), std::size_t(QWConjugatorStemSet::kLinearLimit), std::size_t(120)}) {
            QWList<QWStem> expected;
            int tense = 0;
            auto next = [&]() {
                return stemOf(forms[pick() % forms.size()], roots[pick() % roots.size()] + std::to_string(pick() % 3),
                              labels[pick() % labels.size()], ++tense);
            };
            for (std::size_t i = 0; i < before; ++i) QWConjugator::addUniqueStem(next(), expected);
            QWList<QWStem> actual = expected;
            QWConjugatorStemSet set(actual);
            for (std::size_t i = 0; i < added; ++i) {
                QWStem const stem = next();
                unsigned long const sizeBefore = expected.size();
                QWConjugator::addUniqueStem(stem, expected);
                EXPECT_EQ(set.add(stem), expected.size() > sizeBefore);
            }
            EXPECT_EQ(rows(actual), rows(expected)) << before << " before, " << added << " added";
        }
    }
}

TEST(QWConjugatorStemSet, ThousandsOfDistinctStemsCostLogarithmicComparisonsEach)
{
    QWList<QWStem> answer;
    uint64_t comparisons = 0;
    QWConjugatorStemSet set(answer, &comparisons);
    int const n = 4000;
    for (int i = 0; i < n; ++i) EXPECT_TRUE(set.add(stemOf("abbey", "root" + std::to_string(i * 7919 % n), "v.", i)));
    for (int i = 0; i < n; i += 97) EXPECT_FALSE(set.add(stemOf("abbey", "root" + std::to_string(i), "v.", -1)));
    EXPECT_EQ(answer.size(), static_cast<unsigned long>(n));
    // A scan of the answer for every stem would make some eight million.
    EXPECT_LT(comparisons, uint64_t(n) * 30);
}

// ---- Work on crafted files ----

struct Counted {
    QWConjugatorWork work;
    QWReadCount reads;
    unsigned long stems = 0;
};

template <class LookUp> Counted count(OpenConjugator& c, LookUp lookUp)
{
    Counted counted;
    QWList<QWStem> stems;
    c->setWorkCount(&counted.work);
    c->setReadCount(&counted.reads);
    lookUp(stems);
    c->setWorkCount(nullptr);
    c->setReadCount(nullptr);
    counted.stems = stems.size();
    return counted;
}

std::size_t recordsOf(std::string const& segment) { return static_cast<std::size_t>(std::count(segment.begin(), segment.end(), '\0')); }

TEST(StemmedLookUpWork, OneFormWithThousandsOfRootsCostsComparisonsNearLinearInTheRecords)
{
    for (std::size_t kilobytes : {6, 24, 96}) {
        Segments const segments = craftedSegments(Crafted::kRepeatedStemForm, kilobytes * 1024);
        ASSERT_EQ(segments.size(), std::size_t(kQWCNSegments));
        std::size_t const models = recordsOf(segments[kQWCStemmingModelSegment]);
        std::size_t const stems = recordsOf(segments[kQWCStemSegment]);
        OpenConjugator c;
        ASSERT_TRUE(c.open(writeSegmentsFixture("crafted.qwc", segments)));
        qwstring const form(craftedForm(Crafted::kRepeatedStemForm));

        // Every record is an answer of its own: the models' roots and the stems' infinitives all
        // differ; the verb whose form it is comes after the stem records.
        Counted const lemmas = count(c, [&](QWList<QWStem>& out) { c->getStemsForForm(form, out); });
        Counted const verbs = count(c, [&](QWList<QWStem>& out) { c->getInfinitivesForForm(form, out, 2); });
        EXPECT_EQ(lemmas.stems, models) << kilobytes << " KB";
        EXPECT_EQ(verbs.stems, stems + 1) << kilobytes << " KB";

        // Sorting and indexing n answers takes some n log n comparisons; comparing each answer
        // with every one before it takes n * n / 2, past these bounds at every size here.
        for (auto const& [what, counted, n] : {std::make_tuple("getStemsForForm", lemmas, models),
                                               std::make_tuple("getInfinitivesForForm", verbs, stems)}) {
            double const bound = 4.0 * static_cast<double>(n) * (std::log2(static_cast<double>(n)) + 2);
            EXPECT_LE(static_cast<double>(counted.work.comparisons), bound) << what << ", " << kilobytes << " KB";
        }
    }
}

TEST(StemmedLookUpWork, ThousandsOfEmptySuffixModelsCostAtMostTheCappedConjugations)
{
    for (std::size_t kilobytes : {6, 24, 96}) {
        Segments const segments = craftedSegments(Crafted::kEmptySuffixModels, kilobytes * 1024);
        ASSERT_EQ(segments.size(), std::size_t(kQWCNSegments));
        OpenConjugator c;
        ASSERT_TRUE(c.open(writeSegmentsFixture("crafted.qwc", segments)));
        ASSERT_GT(c->getNSuffixModels(), 1000u);
        AssertionRecorder recorder;  // the models name tenses past French's last, which are reported
        qwstring const form(craftedForm(Crafted::kEmptySuffixModels));
        for (int mode : {0, 1, 2}) {
            Counted const counted = count(c, [&](QWList<QWStem>& out) { c->getInfinitivesForForm(form, out, mode); });
            EXPECT_EQ(counted.stems, 0u);
            // 100 verbs, each conjugated for its non-finite tenses (74 to 79 in French) and for
            // suffix models up to the cap. Every verb against every model would be 100 times
            // the models, over a hundred thousand conjugations.
            EXPECT_LE(counted.work.conjugations, uint64_t(QWConjugator::kMaxModelConjugations + 100 * 6))
                << kilobytes << " KB, mode " << mode;
        }
        // A form the verbs have ends the search after the ninth verb, long before the cap.
        Counted const found = count(c, [&](QWList<QWStem>& out) { c->getInfinitivesForForm(qwstring("abaaaaer"), out, 2); });
        EXPECT_EQ(found.stems, 1u);
    }
}

// ---- The candidate search, model by model ----

// The candidate search as plainly stated: every candidate verb against every suffix model of the
// form, in list order, skipping the models of other classes.
std::vector<std::string> plainSearch(QWConjugator& c, std::string const& typed, int mode)
{
    QWList<QWStem> out;
    auto answer = [&out]() {
        std::vector<std::string> rows;
        for (QWList<QWStem>::const_iterator s = out.begin(); !s.isAtEnd(); ++s)
            rows.push_back(utf8(s->mRoot) + " " + std::to_string(s->mTense) + " " + std::to_string(s->mPerson));
        return rows;
    };
    qwstring f(typed.c_str());
    QWConjugator::normalizeVerbKey(f, true, true);
    if (f.empty()) return answer();
    c.getStemsForKey(f, out);
    if (f.length() == 1) return answer();
    QWConjugator::CandidateContext context;
    context.mLower = true;
    context.mBase = true;
    c.getCandidateStems(f, context.mCandidates);
    QWList<qwstring> verbs;
    for (QWList<qwstring>::const_iterator k = context.mCandidates.begin(); !k.isAtEnd(); ++k)
        c.getVerbsByPrefix(k->substr(0, 2), verbs, false, 0);
    verbs.mergeSort(QWConjugator::compareByMatch, &context);
    QWList<QWSuffixModel> models;
    QWList<QWSuffixModel> found;
    c.getSuffixModels(qwstring(), found);
    for (QWList<QWSuffixModel>::const_iterator m = found.begin(); !m.isAtEnd(); ++m) models.push_back(*m);
    for (int k = 1; k <= f.length(); ++k) {
        qwstring key = f.substr(f.length() - k);
        QWUtilities::reverse(key);
        c.getSuffixModels(key, found);
        for (QWList<QWSuffixModel>::const_iterator m = found.begin(); !m.isAtEnd(); ++m) models.push_back(*m);
    }
    QWStem stem;
    stem.mType = kQWVerbStemType;
    stem.mForm = f;
    stem.mLabel = "v.";
    stem.mPartOfSpeech = 6;
    int tried = 0;
    int matches = 0;
    auto matchesIn = [&](QWVerb const& verb, int tense, int person, qwstring const& v) {
        QWList<qwstring> forms;
        c.getConjugation(verb, tense, person, forms);
        bool matched = false;
        for (QWList<qwstring>::const_iterator g = forms.begin(); !g.isAtEnd(); ++g) {
            if (f.compare(*g, true, true, kQWNoLanguage) != 0) continue;
            matched = true;
            stem.mRoot = v;
            stem.mTense = tense;
            stem.mPerson = person;
            QWConjugator::addUniqueStem(stem, out);
        }
        return matched;
    };
    for (QWList<qwstring>::const_iterator v = verbs.begin(); !v.isAtEnd() && tried < 100; ++v) {
        ++tried;
        QWVerb verb;
        unsigned long offset = 0;
        c.findVerb(*v, offset, verb);
        bool next = false;
        for (int t = 74; QWConjugator::isNonFiniteTense(t, c.getLanguage()) && !next; ++t) {
            if (!matchesIn(verb, t, kQWC1p, *v)) continue;
            ++matches;
            if (mode == 0) return answer();
            if (mode == 1) next = true;
        }
        for (QWList<QWSuffixModel>::const_iterator m = models.begin(); !m.isAtEnd() && !next; ++m) {
            if (matches > 0 && tried > 8) return answer();
            if (m->mClassID != verb.getClassID()) continue;
            if (!matchesIn(verb, m->mTense, m->mPerson, *v)) continue;
            ++matches;
            if (mode == 0) return answer();
            if (mode == 1) next = true;
        }
    }
    return answer();
}

// Verbs of three classes that share their first letters, most of whose forms are forms of
// several verbs (so that matches come before and after the eighth verb), and suffix models of
// all three classes, repeated, for endings and for the empty suffix.
std::string homographSource()
{
    std::string text =
        "language fr\n" +
        regularClass(1, "er", {},
                     endings(74, {"er"}) + endings(80, erPresentEndings()) +
                         endings(81, {"ai", "as", "a", "âmes", "âtes", "èrent"})) +
        regularClass(2, "ir", {},
                     endings(74, {"ir"}) + endings(80, {"is", "is", "it", "issons", "issez", "issent"}) +
                         endings(81, {"is", "is", "it", "îmes", "îtes", "irent"})) +
        regularClass(3, "re", {},
                     endings(74, {"re"}) + endings(80, {"s", "s", "", "ons", "ez", "ent"}) +
                         endings(81, {"is", "is", "it", "îmes", "îtes", "irent"}));
    // The verbs of "cou" sort behind twenty verbs of "coub" that share as much with its forms.
    char const* const stems[] = {"couba", "coubb", "coubc", "coubd", "coube", "coubf", "coubg", "coubh",
                                 "coubi", "coubj", "cou",   "cour",  "couv",  "coul",  "coup"};
    int n = 0;
    for (char const* s : stems) {
        for (char const* ending : {"er", "ir", "re"}) {
            if (++n % 4 == 0) continue;
            text += std::string("verb ") + (ending[0] == 'e' ? "1 " : ending[0] == 'i' ? "2 " : "3 ") + s + ending +
                    "\n";
        }
    }
    for (int repeat = 0; repeat < 2; ++repeat) {
        text += "suffix 1 80 37 e\nsuffix 3 80 40 ons\nsuffix 1 80 40 ons\nsuffix 2 80 39 it\nsuffix 3 81 39 it\n";
        text += "suffix 2 81 39 it\nsuffix 1 81 39 a\nsuffix 3 80 39 \"\"\nsuffix 2 80 37 is\nsuffix 3 81 37 is\n";
        text += "suffix 1 80 42 ent\nsuffix 3 80 42 ent\nsuffix 2 80 42 issent\nsuffix 1 80 38 es\n";
    }
    return text;
}

TEST(InfinitivesForForm, AnswersEqualThePlainSearchModelByModel)
{
    OpenConjugator c;
    openSample(c, "homographs.qwc", homographSource());
    // Also the real sample files, whose derived suffix tables mix the classes of every ending.
    OpenConjugator fr;
    openSample(fr, "french.qwc", frenchSource());
    OpenConjugator es;
    openSample(es, "spanish.qwc", spanishSource());
    struct Case {
        OpenConjugator* conjugator;
        char const* form;
    };
    Case const cases[] = {
        {&c, "coua"},      {&c, "coue"},     {&c, "cou"},     {&c, "cous"},    {&c, "couit"},
        {&c, "couons"},    {&c, "couent"},   {&c, "courent"}, {&c, "coubas"},  {&c, "couvissent"},
        {&c, "coubait"},   {&c, "couzzz"},   {&c, "COULONS"}, {&c, "c"},       {&fr, "finissons"},
        {&fr, "aimons"},   {&fr, "allées"},
        {&fr, "irai"},     {&es, "pienso"},  {&es, "pensamos"}, {&es, "tengo"},
    };
    for (Case const& k : cases) {
        for (int mode : {0, 1, 2}) {
            QWList<QWStem> stems;
            (*k.conjugator)->getInfinitivesForForm(qwstring(k.form), stems, mode);
            std::vector<std::string> rows;
            for (QWList<QWStem>::const_iterator s = stems.begin(); !s.isAtEnd(); ++s)
                rows.push_back(utf8(s->mRoot) + " " + std::to_string(s->mTense) + " " + std::to_string(s->mPerson));
            EXPECT_EQ(rows, plainSearch(**k.conjugator, k.form, mode)) << k.form << ", mode " << mode;
        }
    }
}

}  // namespace
