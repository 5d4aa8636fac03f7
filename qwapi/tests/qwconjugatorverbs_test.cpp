// Verb look-up: key comparison and normalisation, verb records, the binary search over the
// verb segment and the prefix listing.
#include "assertion_recorder.h"
#include "conjugation_builder_fixture.h"
#include "qwcompressor.h"
#include "qwconjugator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string text(qwstring const& s)
{
    qwstring copy = s;
    copy.setEncoding(kQWSUTF8);
    return std::string(copy.c_str(), static_cast<std::size_t>(copy.size()));
}

qwstring engine(std::string const& s) { return qwstring(s.c_str()); }

// A byte string from a literal that may hold 0x00 bytes.
template <std::size_t N> std::string bytes(char const (&literal)[N]) { return std::string(literal, N - 1); }

std::vector<std::string> texts(QWList<qwstring> const& list)
{
    std::vector<std::string> out;
    for (QWList<qwstring>::const_iterator it = list.begin(); !it.isAtEnd(); ++it) out.push_back(text(*it));
    return out;
}

// A conjugator open on a file made of the given verbs (each "class infinitive" line of the
// source), all of class 1.
class VerbFile {
public:
    explicit VerbFile(std::vector<std::string> const& infinitives, bool compressed = true)
        : mCompressor(QWCompressor::create()), mConjugator(QWConjugator::create())
    {
        std::string source = "language fr\nclass 1\n";
        for (std::string const& infinitive : infinitives) source += "verb 1 \"" + infinitive + "\"\n";
        mConjugator->setCompressor(mCompressor.get());
        std::string const path = conjugation::writeConjugationFixture("verbs.qwc", source, compressed);
        EXPECT_TRUE(mConjugator->open(engine(path)));
    }
    QWConjugator* operator->() { return mConjugator.get(); }

    // The infinitive of the record at offset.
    std::string infinitiveAt(unsigned long offset)
    {
        QWVerb verb;
        mConjugator->readVerb(offset, verb);
        return text(verb.getInfinitive());
    }

private:
    std::unique_ptr<QWCompressor> mCompressor;
    std::unique_ptr<QWConjugator> mConjugator;
};

// ---- compareVerbKeys ----

struct CompareCase {
    char const* key;
    char const* infinitive;
    bool lower;
    bool baseOnly;
    int expected;
};

TEST(QWConjugatorVerbs, CompareVerbKeys)
{
    CompareCase const cases[] = {
        // Markers and blanks never count.
        {"anfangen", "an·fangen", true, true, 0},
        {"anfangen", "an·fangen", false, false, 0},
        {"an fangen", "an+fangen", false, false, 0},
        {"aufhören", "auf¼hören", true, true, 0},
        // Folding: equal on lower-case base letters, only the identical text exactly.
        {"être", "Être", true, true, 0},
        {"etre", "Être", true, true, 0},
        {"etre", "être", true, true, 0},
        {"être", "être", false, false, 0},
        {"etre", "être", false, false, -1},
        {"être", "Être", false, false, 1},
        {"être", "Être", true, false, 0},
        // Prefixes sort first; ranks decide the rest.
        {"parl", "parler", true, true, -1},
        {"parl", "parler", false, false, -1},
        {"parlerait", "parler", true, true, 1},
        {"parlerait", "parler", false, false, 1},
        {"parler", "parler", false, false, 0},
        {"abaisser", "abattre", true, true, -1},
        {"zut", "abattre", true, true, 1},
        {"", "parler", true, true, -1},
        {"parler", "", true, true, 1},
        {"", "", false, false, 0},
        // Blanks and markers at the end of either text are skipped too.
        {"parler ", "parler", true, true, 0},
        {"parler", "parler ", false, false, 0},
        {"parler", "parler·", false, false, 0},
        {"parler+", "parler", true, true, 0},
        {"  ", "", false, false, 0},
    };
    for (CompareCase const& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.infinitive + (c.lower ? " lower" : "") +
                     (c.baseOnly ? " base" : ""));
        EXPECT_EQ(QWConjugator::compareVerbKeys(engine(c.key), engine(c.infinitive), c.lower, c.baseOnly),
                  c.expected);
    }
}

TEST(QWConjugatorVerbs, CompareVerbKeysIsAntisymmetric)
{
    char const* const words[] = {"parler", "Parler", "parlé", "parl", "être", "Être", "etre", "an·fangen", "anfangen", "zèbre"};
    for (char const* a : words) {
        for (char const* b : words) {
            for (int flags = 0; flags < 4; ++flags) {
                bool const lower = flags & 1;
                bool const base = flags & 2;
                EXPECT_EQ(QWConjugator::compareVerbKeys(engine(a), engine(b), lower, base),
                          -QWConjugator::compareVerbKeys(engine(b), engine(a), lower, base))
                    << a << " " << b << " " << flags;
            }
        }
    }
}

// ---- normalizeVerbKey and removeVerbMarkers ----

struct NormalizeCase {
    char const* input;
    bool lower;
    bool base;
    char const* expected;
};

TEST(QWConjugatorVerbs, NormalizeVerbKey)
{
    NormalizeCase const cases[] = {
        {"l'homme", true, true, "homme"},          // apostrophe at 1 of 7: elided article cut
        {"aujourd'hui", true, true, "aujourd'hui"}, // at 7 of 11: part of the word
        {"s'asseoir", true, true, "asseoir"},
        {"S'Asseoir", false, false, "Asseoir"},
        {"Être", true, true, "etre"},
        {"Être", true, false, "être"},
        {"Être", false, true, "Etre"},
        {"an·fangen", true, true, "anfangen"},
        {"auf¼hören", false, false, "aufhören"},
        {"a+b c", false, false, "abc"},
        {"vor-stellen!", true, true, "vor-stellen"},
        {"'tis", true, true, "tis"},                // apostrophe at 0 of 4
        {"ab'c", true, true, "ab'c"},               // at 2 of 4: 2 is not less than 2
        {"+·¼ !", true, true, ""},
        {"", true, true, ""},
    };
    for (NormalizeCase const& c : cases) {
        SCOPED_TRACE(c.input);
        qwstring s = engine(c.input);
        QWConjugator::normalizeVerbKey(s, c.lower, c.base);
        EXPECT_EQ(text(s), c.expected);
    }
}

TEST(QWConjugatorVerbs, NormalizeVerbKeyKeepsTheEncoding)
{
    qwstring s = engine("L'Homme");
    s.setEncoding(kQWSUCS2);
    QWConjugator::normalizeVerbKey(s, true, true);
    EXPECT_EQ(s.getEncoding(), kQWSUCS2);
    EXPECT_EQ(text(s), "homme");
}

TEST(QWConjugatorVerbs, RemoveVerbMarkers)
{
    struct {
        char const* stored;
        char const* shown;
    } const cases[] = {
        {"an·fangen", "anfangen"}, {"auf¼hören", "auf hören"}, {"mit+machen", "mitmachen"},
        {"parler", "parler"},      {"sich¼an·ziehen", "sich anziehen"}, {"", ""},
    };
    for (auto const& c : cases) {
        qwstring s = engine(c.stored);
        QWConjugator::removeVerbMarkers(s);
        EXPECT_EQ(text(s), c.shown);
    }
}

// ---- Verb records ----

TEST(QWConjugatorVerbs, ReadVerbDecodesClassInfinitiveAndItems)
{
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    QWConjugator conjugator;
    conjugator.setCompressor(compressor.get());
    std::string const path = conjugation::writeConjugationFixture(
        "fr.qwc", "language fr\nclass 3\nverb 3 an·fangen\nproperty 31 x\nform 80 \"fange an\"\nproperty 18 h\n");
    ASSERT_TRUE(conjugator.open(engine(path)));
    AssertionRecorder recorder;
    QWVerb verb;
    conjugator.readVerb(0, verb);
    EXPECT_EQ(verb.getClassID(), 3u);
    EXPECT_EQ(text(verb.getInfinitive()), "an·fangen");
    qwstring value;
    EXPECT_TRUE(verb.getProperty(80, value));
    EXPECT_EQ(text(value), "fange an");
    EXPECT_TRUE(verb.hasProperty(31));
    EXPECT_TRUE(verb.hasProperty(18));
    // Properties come out ordered by key whatever the file's order.
    std::vector<unsigned long> keys;
    for (QWVerb::PropertyList::const_iterator it = verb.getProperties().begin(); !it.isAtEnd(); ++it)
        keys.push_back(it->mFirst);
    EXPECT_EQ(keys, (std::vector<unsigned long>{18, 31, 80}));
    EXPECT_TRUE(recorder.empty());

    conjugator.readVerb(1000, verb);
    EXPECT_EQ(verb.getClassID(), 0u);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "offset < mSegmentedFile.getSegmentSize( kQWCVerbSegment )");
}

TEST(QWConjugatorVerbs, ReadVerbReportsBrokenRecords)
{
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    conjugation::Segments segments = conjugation::fixtureSegments("language fr\nclass 1\n");
    // Class 0 with "x"; then class 1 with an empty infinitive.
    segments[kQWCVerbSegment] = bytes("\x00x\x01\x00\x01\x01\x00");
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    QWConjugator conjugator;
    conjugator.setCompressor(compressor.get());
    ASSERT_TRUE(conjugator.open(engine(path)));
    AssertionRecorder recorder;
    QWVerb verb;
    conjugator.readVerb(0, verb);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "verb.getClassID() != 0");
    EXPECT_EQ(text(verb.getInfinitive()), "x");
    recorder.clear();
    conjugator.readVerb(4, verb);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "s.length() > 0");
    EXPECT_TRUE(verb.getInfinitive().empty());
}

// ---- findVerb ----

TEST(QWConjugatorVerbs, FindVerbInASingleRecord)
{
    VerbFile file({"parler"});
    AssertionRecorder recorder;
    QWVerb verb;
    unsigned long offset = 99;
    EXPECT_TRUE(file->findVerb(engine("parler"), offset, verb));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(text(verb.getInfinitive()), "parler");
    EXPECT_TRUE(file->findVerb(engine("PARLÉR"), offset, verb));

    // Before it: the place is offset 0, and the verb there is the one record.
    EXPECT_FALSE(file->findVerb(engine("aimer"), offset, verb));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(text(verb.getInfinitive()), "parler");
    // After it: the place is the end, and the verb is reset.
    EXPECT_FALSE(file->findVerb(engine("zut"), offset, verb));
    EXPECT_EQ(offset, 9u);  // class, "parler", 0x01, 0x00
    EXPECT_EQ(verb.getClassID(), 0u);
    EXPECT_TRUE(recorder.empty());
}

TEST(QWConjugatorVerbs, FindVerbBeforeTheFirstRecordStopsAtOffsetZero)
{
    VerbFile file({"abaisser", "abattre", "aimer", "finir", "parler", "venir"});
    QWVerb verb;
    unsigned long offset = 99;
    EXPECT_FALSE(file->findVerb(engine("ab"), offset, verb));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(text(verb.getInfinitive()), "abaisser");
    EXPECT_FALSE(file->findVerb(engine("a"), offset, verb));
    EXPECT_EQ(offset, 0u);
}

TEST(QWConjugatorVerbs, FindVerbFindsEveryVerbAndPlacesEveryGap)
{
    // Enough records for several probes, in both storage kinds.
    std::vector<std::string> verbs;
    for (char first = 'b'; first <= 'y'; first += 3) {
        for (char second = 'a'; second <= 'u'; second += 5) verbs.push_back(std::string(1, first) + second + "er");
    }
    for (bool compressed : {true, false}) {
        VerbFile file(verbs, compressed);
        AssertionRecorder recorder;
        for (std::string const& infinitive : verbs) {
            QWVerb verb;
            unsigned long offset;
            ASSERT_TRUE(file->findVerb(engine(infinitive), offset, verb)) << infinitive;
            EXPECT_EQ(text(verb.getInfinitive()), infinitive);
            EXPECT_EQ(file.infinitiveAt(offset), infinitive);
            // A key just before this verb falls into the gap in front of it.
            std::string const before = infinitive.substr(0, 2);
            EXPECT_FALSE(file->findVerb(engine(before), offset, verb));
            EXPECT_EQ(file.infinitiveAt(offset), infinitive);
        }
        EXPECT_TRUE(recorder.empty());
    }
}

TEST(QWConjugatorVerbs, FindVerbPrefersTheExactRecordAmongFoldedEqualOnes)
{
    // Sorted as Être, être, etre (equal folded; capital first, plain before accented... the
    // builder orders them by the exact comparison).
    VerbFile file({"etre", "être", "Être", "faire", "avoir"});
    struct {
        char const* key;
        char const* found;
    } const cases[] = {{"être", "être"}, {"Être", "Être"}, {"etre", "etre"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.key);
        QWVerb verb;
        unsigned long offset;
        ASSERT_TRUE(file->findVerb(engine(c.key), offset, verb));
        EXPECT_EQ(text(verb.getInfinitive()), c.found);
        EXPECT_EQ(file.infinitiveAt(offset), c.found);
    }
    // No exact match: the offset is the first of the run; the verb one of the run.
    QWVerb verb;
    unsigned long offset;
    ASSERT_TRUE(file->findVerb(engine("ETRE"), offset, verb));
    QWVerb first;
    file->readVerb(offset, first);
    EXPECT_EQ(QWConjugator::compareVerbKeys(first.getInfinitive(), engine("etre"), true, true), 0);
    unsigned long before = 0;
    QWVerb previous;
    EXPECT_TRUE(file->findVerb(engine("avoir"), before, previous));
    EXPECT_LT(before, offset);
    EXPECT_EQ(file.infinitiveAt(before + 8), file.infinitiveAt(offset));  // avoir's record is 8 bytes
    EXPECT_EQ(QWConjugator::compareVerbKeys(verb.getInfinitive(), engine("etre"), true, true), 0);
}

TEST(QWConjugatorVerbs, GetVerbIgnoresCaseAndAccents)
{
    VerbFile file({"aimer", "créer", "parler"});
    QWVerb verb;
    EXPECT_TRUE(file->getVerb(engine("CREER"), verb));
    EXPECT_EQ(text(verb.getInfinitive()), "créer");
    EXPECT_EQ(verb.getClassID(), 1u);
    EXPECT_FALSE(file->getVerb(engine("cr"), verb));
}

TEST(QWConjugatorVerbs, AOneByteVerbSegmentHoldsNoVerb)
{
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    conjugation::Segments segments = conjugation::fixtureSegments("language fr\nclass 1\n");
    segments[kQWCVerbSegment] = "\x01";
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    QWConjugator conjugator;
    conjugator.setCompressor(compressor.get());
    ASSERT_TRUE(conjugator.open(engine(path)));
    AssertionRecorder recorder;
    QWVerb verb;
    unsigned long offset = 5;
    EXPECT_FALSE(conjugator.findVerb(engine("parler"), offset, verb));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(verb.getClassID(), 0u);
    EXPECT_TRUE(recorder.empty());
}

TEST(QWConjugatorVerbs, BrokenVerbSegmentsStillEndEverySearch)
{
    std::string const segmentsToTry[] = {
        bytes("\x01parler\x01"),                         // no separator at all
        bytes("\x00\x00\x00\x00"),                        // separators only
        bytes("\x01zut\x01\x00\x00\x01" "abc\x01\x00"),    // unsorted, an empty record
        bytes("\x01m\xC3"),                              // cut inside a character
    };
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    for (std::string const& verbs : segmentsToTry) {
        conjugation::Segments segments = conjugation::fixtureSegments("language fr\nclass 1\n");
        segments[kQWCVerbSegment] = verbs;
        std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
        QWConjugator conjugator;
        conjugator.setCompressor(compressor.get());
        ASSERT_TRUE(conjugator.open(engine(path)));
        AssertionRecorder recorder;  // broken records may be reported; the searches must end
        for (char const* key : {"a", "m", "parler", "zz"}) {
            QWVerb verb;
            unsigned long offset = 0;
            conjugator.findVerb(engine(key), offset, verb);
            EXPECT_LE(offset, verbs.size());
            QWList<qwstring> out;
            conjugator.getVerbsByPrefix(engine(key), out, true, 0);
            EXPECT_LE(out.size(), 3u);
        }
    }
}

TEST(QWConjugatorVerbs, LookUpInAClosedConjugatorFindsNothing)
{
    QWConjugator conjugator;
    AssertionRecorder recorder;
    QWVerb verb;
    verb.setClassID(4);
    unsigned long offset = 7;
    EXPECT_FALSE(conjugator.findVerb(engine("parler"), offset, verb));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(verb.getClassID(), 0u);
    QWList<qwstring> out;
    conjugator.getVerbsByPrefix(engine("p"), out, true, 0);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(recorder.empty());
}

// ---- getVerbsByPrefix ----

TEST(QWConjugatorVerbs, GetVerbsByPrefixListsInFileOrderWithDisplayForms)
{
    VerbFile file({"an·fangen", "an¼kommen", "anrufen", "ändern", "arbeiten", "Angst¼haben", "backen"});
    QWList<qwstring> out;
    file->getVerbsByPrefix(engine("An"), out, true, 0);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"ändern", "anfangen", "Angst haben", "an kommen", "anrufen"}));

    file->getVerbsByPrefix(engine("ARB"), out, false, 0);
    EXPECT_EQ(out.size(), 6u);
    EXPECT_EQ(text(*out.back()), "arbeiten");

    file->getVerbsByPrefix(engine("x"), out, true, 0);
    EXPECT_TRUE(out.empty());
}

TEST(QWConjugatorVerbs, GetVerbsByPrefixListsEveryFoldedEqualVerbOnce)
{
    VerbFile file({"Être", "être", "étreindre", "faire"});
    QWList<qwstring> out;
    file->getVerbsByPrefix(engine("etre"), out, true, 0);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"Être", "être", "étreindre"}));
    file->getVerbsByPrefix(engine("être"), out, true, 0);
    EXPECT_EQ(out.size(), 3u);
}

TEST(QWConjugatorVerbs, GetVerbsByPrefixHonoursMaximumAndEmptyPrefix)
{
    VerbFile file({"parler", "partir", "passer", "payer"});
    QWList<qwstring> out;
    file->getVerbsByPrefix(engine("pa"), out, true, 3);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"parler", "partir", "passer"}));
    // The list already holds the maximum: nothing more.
    file->getVerbsByPrefix(engine("pa"), out, false, 3);
    EXPECT_EQ(out.size(), 3u);
    // Entries already in the list count towards the maximum.
    out.clear();
    out.push_back(engine("x"));
    file->getVerbsByPrefix(engine("pa"), out, false, 2);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"x", "parler"}));

    for (char const* prefix : {"", "+·", "!?"}) {
        file->getVerbsByPrefix(engine(prefix), out, true, 0);
        EXPECT_TRUE(out.empty()) << prefix;
    }
    // clear false keeps what was there.
    out.push_back(engine("kept"));
    file->getVerbsByPrefix(engine(""), out, false, 0);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"kept"}));
}

TEST(QWConjugatorVerbs, GetVerbsByPrefixCutsAnElidedPronoun)
{
    VerbFile file({"aimer", "asseoir", "avoir"});
    QWList<qwstring> out;
    file->getVerbsByPrefix(engine("s'ass"), out, true, 0);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"asseoir"}));
}

// ---- The search against a scan of every record ----

// The searches probe a few records and find the first of a run of equal ones by a second binary
// search; a scan of every record, decoded whole, must come to the same answers: for findVerb the
// same result, the same offset (the exact match, else the first of the run) and a verb of the
// run; for getVerbsByPrefix the same list in the same order.
TEST(QWConjugatorVerbs, SearchesAgreeWithAScanOfEveryRecord)
{
    std::vector<std::string> const infinitives = {
        "abattre", "abîmer",  "aboyer",  "accueillir", "aimer",    "aller",     "an·fangen", "an+kommen",
        "Être",    "être",    "ETRE",    "étreindre",  "faire",    "finir",     "haïr",      "pa¼rler",
        "parler",  "Parler",  "partir",  "passer",     "s'asseoir", "se taire", "zézayer",   "zut"};
    std::string source = "language fr\nclass 1\n";
    for (std::string const& infinitive : infinitives) source += "verb 1 \"" + infinitive + "\"\n";
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    conjugation::Segments const segments = conjugation::fixtureSegments(source);
    std::string const path = conjugation::writeSegmentsFixture("scan.qwc", segments);
    QWConjugator conjugator;
    conjugator.setCompressor(compressor.get());
    ASSERT_TRUE(conjugator.open(engine(path)));

    // Every record, in file order, decoded whole.
    std::string const& bytes = segments[kQWCVerbSegment];
    std::vector<unsigned long> starts;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 0 || bytes[i - 1] == '\0') starts.push_back(static_cast<unsigned long>(i));
    }
    std::vector<qwstring> stored;
    for (unsigned long start : starts) {
        QWVerb verb;
        conjugator.readVerb(start, verb);
        stored.push_back(verb.getInfinitive());
    }
    ASSERT_EQ(stored.size(), infinitives.size());

    for (char const* typed : {"a", "abimer", "aller", "anfangen", "ankommen", "etre", "Être", "ÊTRE", "être", "faire",
                             "fairez", "parler", "PARLER", "pa rler", "partir", "s'asseoir", "zzz", "", "+"}) {
        qwstring const key = engine(typed);
        // The scan: the first record the key does not sort after, and the run equal to the key.
        std::size_t first = 0;
        while (first < stored.size() && QWConjugator::compareVerbKeys(key, stored[first], true, true) > 0) ++first;
        std::size_t end = first;
        while (end < stored.size() && QWConjugator::compareVerbKeys(key, stored[end], true, true) == 0) ++end;
        std::size_t exact = first;
        while (exact < end && QWConjugator::compareVerbKeys(key, stored[exact], false, false) != 0) ++exact;

        QWVerb verb;
        unsigned long offset = 0;
        bool const found = conjugator.findVerb(key, offset, verb);
        EXPECT_EQ(found, end > first) << typed;
        unsigned long const size = static_cast<unsigned long>(bytes.size());
        if (end > first) {
            EXPECT_EQ(offset, starts[exact < end ? exact : first]) << typed;
            bool inRun = false;
            for (std::size_t r = first; r < end; ++r) inRun = inRun || text(stored[r]) == text(verb.getInfinitive());
            EXPECT_TRUE(inRun) << typed << " gave " << text(verb.getInfinitive());
            if (exact < end) {
                EXPECT_EQ(text(verb.getInfinitive()), text(stored[exact])) << typed;
            }
        } else {
            EXPECT_EQ(offset, first < starts.size() ? starts[first] : size) << typed;
            EXPECT_EQ(text(verb.getInfinitive()), first < stored.size() ? text(stored[first]) : "") << typed;
        }

        qwstring k = key;
        QWConjugator::normalizeVerbKey(k, true, true);
        // The listing starts where the key in its search form would stand.
        std::vector<std::string> expected;
        if (!k.empty()) {
            std::size_t from = 0;
            while (from < stored.size() && QWConjugator::compareVerbKeys(k, stored[from], true, true) > 0) ++from;
            for (std::size_t r = from; r < stored.size(); ++r) {
                qwstring n = stored[r];
                QWConjugator::normalizeVerbKey(n, true, true);
                if (!(n.length() >= k.length() && n.substr(0, k.length()) == k)) break;
                qwstring shown = stored[r];
                QWConjugator::removeVerbMarkers(shown);
                expected.push_back(text(shown));
            }
        }
        QWList<qwstring> listed;
        conjugator.getVerbsByPrefix(key, listed, true, 0);
        EXPECT_EQ(texts(listed), expected) << typed;
    }
}

// ---- Damaged verb data ----

// How a segment of sorted records of class 1, whose infinitives all begin with "ab", is damaged.
enum class Damage {
    kNoTerminators,  // every infinitive lacks its 0x01: a text runs on into the records behind it
    kNoSeparators,   // no 0x00 anywhere: the segment is one record
    kEqualRun,       // one infinitive, "abbey", in every record, each without its 0x01
};

// About size bytes of damaged records.
std::string damagedRecords(std::size_t size, Damage damage)
{
    std::string out;
    for (unsigned n = 0; out.size() < size; ++n) {
        std::string infinitive = "ab";
        if (damage == Damage::kEqualRun) {
            infinitive += "bey";
        } else {
            // Distinct and ascending: n in four base-26 letters.
            for (unsigned d = 17576; d > 0; d /= 26) infinitive += static_cast<char>('a' + n / d % 26);
            infinitive += "er";
        }
        out += '\x01';
        out += infinitive;
        if (damage == Damage::kNoSeparators) {
            out += "\x01\x50";  // the infinitive's end, then a property whose text runs on
        } else {
            out += '\x00';
        }
    }
    return out;
}

struct ReadsOfLookUp {
    char const* what;
    QWReadCount count;
};

// Every look-up that searches the sorted segments, on a file whose verb, stemming-model and stem
// segments all hold the damaged records, with what each read.
std::vector<ReadsOfLookUp> readsOfLookUps(std::size_t size, Damage damage)
{
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    conjugation::Segments segments = conjugation::fixtureSegments("language fr\nclass 1\n");
    std::string const records = damagedRecords(size, damage);
    for (int segment : {kQWCVerbSegment, kQWCStemmingModelSegment, kQWCStemSegment}) segments[segment] = records;
    std::string const path = conjugation::writeSegmentsFixture("damaged.qwc", segments);
    QWConjugator conjugator;
    conjugator.setCompressor(compressor.get());
    EXPECT_TRUE(conjugator.open(engine(path)));
    AssertionRecorder recorder;  // damaged records are reported; the counts are what matters here

    std::vector<ReadsOfLookUp> reads;
    auto measure = [&](char const* what, auto lookUp) {
        ReadsOfLookUp r{what, QWReadCount()};
        conjugator.setReadCount(&r.count);
        lookUp();
        conjugator.setReadCount(nullptr);
        reads.push_back(r);
    };
    QWVerb verb;
    unsigned long offset = 0;
    QWList<qwstring> verbs;
    QWList<QWStem> stems;
    measure("findVerb a", [&] { conjugator.findVerb(engine("a"), offset, verb); });
    measure("findVerb abbey", [&] { conjugator.findVerb(engine("abbey"), offset, verb); });
    measure("findVerb zzz", [&] { conjugator.findVerb(engine("zzz"), offset, verb); });
    measure("getVerbsByPrefix abb, 3", [&] { conjugator.getVerbsByPrefix(engine("abb"), verbs, true, 3); });
    measure("getInfinitivesForForm abbey", [&] { conjugator.getInfinitivesForForm(engine("abbey"), stems, 2); });
    measure("getStemsForForm abbey", [&] { conjugator.getStemsForForm(engine("abbey"), stems); });
    return reads;
}

TEST(QWConjugatorVerbs, DamagedRecordsCostALookUpFewReads)
{
    // A look-up decodes no more of the records its probes compare than the key decides, and the
    // one record it returns (all of a segment without separators); record starts are found by
    // scans of at most a block a span. The stemmed look-ups list the verbs that begin like the
    // form (here up to every record, which is what they ask for) and search again for at most 100
    // of them. Reads that grew with the square of the segment, as when every probe decoded a text
    // that ran on to the segment's end, would pass these bounds many times over.
    for (Damage damage : {Damage::kNoTerminators, Damage::kNoSeparators, Damage::kEqualRun}) {
        for (std::size_t kilobytes : {6, 24, 96}) {
            std::size_t const size = kilobytes * 1024;
            for (ReadsOfLookUp const& r : readsOfLookUps(size, damage)) {
                bool const lists = std::string(r.what).find("Form") != std::string::npos;
                uint64_t const maxBytes = lists ? 2 * size + 100 * 1024 : size + 4096;
                uint64_t const maxSpans = lists ? size / 4 + 100 * 256 : 256;
                EXPECT_LE(r.count.bytes, maxBytes) << r.what << ", " << kilobytes << " KB, damage " << int(damage);
                EXPECT_LE(r.count.spans, maxSpans) << r.what << ", " << kilobytes << " KB, damage " << int(damage);
            }
        }
    }
}

}  // namespace
