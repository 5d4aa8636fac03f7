// The conjugation file: header checks, opening and closing, the class and suffix tables, the
// stemming-model and stem readers, and files that are broken on purpose.
#include "assertion_recorder.h"
#include "conjugation_builder_fixture.h"
#include "qwcompressor.h"
#include "qwconjugator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using conjugation::Segments;

namespace {

std::string const kSmallFrench = R"(
language fr
reserved 4242
person 37 je
person 38 tu
person 39 il
person 40 nous
person 41 vous
person 42 ils
tense 73 infinitif
tense 74 "participe passé"
class 1
  property 16 C
  property 5 regular
  property 16 D
  ending 80 37 e
  ending 80 38 es
  ending 80 39 e
  ending 81 37 "ais,ai"
class 2
  ending 80 37 is
verb 1 parler
  property 34 x
verb 1 aimer
verb 2 finir
  form 80 "finis,finit"
stemming 3 -s 1 n. "" 12
stemming 4 -aux 1 n. -al 13
suffix 1 80 37 e
suffix 1 80 38 es
suffix 2 80 37 is
stem 80 37 suis être
stem 80 40 sommes être
)";

std::string text(qwstring const& s)
{
    qwstring copy = s;
    copy.setEncoding(kQWSUTF8);
    return std::string(copy.c_str(), static_cast<std::size_t>(copy.size()));
}

qwstring engine(std::string const& s) { return qwstring(s.c_str()); }

// A conjugator with no compressor of its own: the segmented file needs one for compressed
// segments, as it gets one from the data manager.
class Conjugator {
public:
    Conjugator() : mCompressor(QWCompressor::create()), mConjugator(QWConjugator::create())
    {
        mConjugator->setCompressor(mCompressor.get());
    }
    QWConjugator* operator->() { return mConjugator.get(); }
    QWConjugator& operator*() { return *mConjugator; }

private:
    std::unique_ptr<QWCompressor> mCompressor;
    std::unique_ptr<QWConjugator> mConjugator;
};

// A byte string from a literal that may hold 0x00 bytes.
template <std::size_t N> std::string bytes(char const (&literal)[N]) { return std::string(literal, N - 1); }

bool hasReport(AssertionRecorder const& recorder, std::string const& expression)
{
    for (AssertionReport const& report : recorder.reports()) {
        if (report.expression == expression) return true;
    }
    return false;
}

TEST(QWConjugatorFile, NewConjugatorIsUnboundWithDefaultHeader)
{
    Conjugator c;
    EXPECT_EQ(c->getHeader().mMagic, 0xDADAu);
    EXPECT_EQ(c->getVersion(), 0x70000000u);
    EXPECT_EQ(c->getHeader().mNVerbClasses, 0u);
    EXPECT_TRUE(c->getPath().empty());
    EXPECT_FALSE(c->isOpen());
    // An empty path is "no file", not the bound one.
    EXPECT_FALSE(c->setFile(qwstring()));
    EXPECT_FALSE(c->load());
}

TEST(QWConjugatorFile, OpenReadsTheHeader)
{
    std::string const path = conjugation::writeConjugationFixture("fr.qwc", kSmallFrench);
    Conjugator c;
    AssertionRecorder recorder;
    ASSERT_TRUE(c->open(engine(path)));
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(c->getLanguage(), kQWFrench);
    EXPECT_EQ(c->getHeader().mReserved, 4242u);
    EXPECT_EQ(c->getHeader().mNVerbClasses, 3u);
    EXPECT_EQ(c->getHeader().mNSuffixModels, 3u);
    EXPECT_EQ(text(c->getPath()), path);
    EXPECT_TRUE(recorder.empty());
}

struct HeaderCase {
    unsigned magic;
    uint32_t version;
    bool accepted;
};

TEST(QWConjugatorFile, HeaderAcceptsOnlyMagicDADAAndVersionTop70)
{
    HeaderCase const cases[] = {
        {0xDADA, 0x70000000, true},  {0xDADA, 0x70FFFFFF, true},  {0xDADA, 0x71000000, false},
        {0xDADA, 0x6FFFFFFF, false}, {0xDADB, 0x70000000, false}, {0x0000, 0x70000000, false},
    };
    int n = 0;
    for (HeaderCase const& hc : cases) {
        SCOPED_TRACE(std::to_string(hc.magic) + " " + std::to_string(hc.version));
        Segments segments = conjugation::fixtureSegments(kSmallFrench);
        conjugation::putUInt16(segments[kQWCHeaderSegment], 0, hc.magic);
        conjugation::putUInt32(segments[kQWCHeaderSegment], 8, hc.version);
        std::string const path = conjugation::writeSegmentsFixture("h" + std::to_string(n++) + ".qwc", segments);
        Conjugator c;
        AssertionRecorder recorder;
        EXPECT_EQ(c->setFile(engine(path)), hc.accepted);
        EXPECT_EQ(c->open(engine(path)), hc.accepted);
        EXPECT_EQ(c->getPath().empty(), !hc.accepted);
        if (hc.accepted) {
            EXPECT_EQ(c->getVersion(), hc.version);
        }
        EXPECT_TRUE(recorder.empty());  // a foreign file is refused, not reported
    }
}

TEST(QWConjugatorFile, OpeningTheOpenFileAgainRebuildsNothing)
{
    std::string const path = conjugation::writeConjugationFixture("fr.qwc", kSmallFrench);
    Conjugator c;
    ASSERT_TRUE(c->open(engine(path)));
    QWVerbModel const* model = c->getVerbModel(1);
    QWSuffixModel const* suffixes = c->getSuffixModels();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(c->open(engine(path)));
    EXPECT_TRUE(c->setFile(engine(path)));
    EXPECT_EQ(c->getVerbModel(1), model);
    EXPECT_EQ(c->getSuffixModels(), suffixes);
}

TEST(QWConjugatorFile, RefusedFileStaysRefusedAndIsCheckedAgain)
{
    Segments segments = conjugation::fixtureSegments(kSmallFrench);
    Segments bad = segments;
    conjugation::putUInt16(bad[kQWCHeaderSegment], 0, 0xDADB);
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", bad);
    Conjugator c;
    EXPECT_FALSE(c->setFile(engine(path)));
    EXPECT_FALSE(c->setFile(engine(path)));
    EXPECT_FALSE(c->open(engine(path)));
    EXPECT_TRUE(c->getPath().empty());
    // Not a remembered verdict: the same path with a good file now passes.
    conjugation::writeSegmentsFixture("fr.qwc", segments);
    EXPECT_TRUE(c->open(engine(path)));
}

TEST(QWConjugatorFile, ReopeningAfterCloseChecksTheHeaderAgain)
{
    Segments segments = conjugation::fixtureSegments(kSmallFrench);
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    Conjugator c;
    ASSERT_TRUE(c->open(engine(path)));
    c->close();
    EXPECT_FALSE(c->isOpen());
    EXPECT_EQ(text(c->getPath()), path);  // close keeps path and header
    EXPECT_EQ(c->getLanguage(), kQWFrench);
    {
        AssertionRecorder recorder;
        EXPECT_EQ(c->getVerbModel(1), nullptr);
        EXPECT_TRUE(hasReport(recorder, "mVerbModels != 0"));
    }

    // The module is replaced while closed, by a file of another kind.
    conjugation::putUInt32(segments[kQWCHeaderSegment], 8, 0x71000000);
    conjugation::writeSegmentsFixture("fr.qwc", segments);
    EXPECT_FALSE(c->open(engine(path)));
    EXPECT_FALSE(c->isOpen());
    EXPECT_TRUE(c->getPath().empty());
}

TEST(QWConjugatorFile, SamePathMeansSameCodePoints)
{
    std::string const good = conjugation::writeConjugationFixture("Straße.qwc", kSmallFrench);
    Conjugator c;
    ASSERT_TRUE(c->open(engine(good)));
    // Equal under collation, but another file (which does not exist).
    EXPECT_FALSE(c->setFile(engine(conjugation::fixturePath("Strasse.qwc"))));
    EXPECT_FALSE(c->isOpen());
}

TEST(QWConjugatorFile, BindingAnotherFileClosesTheFirst)
{
    std::string const first = conjugation::writeConjugationFixture("a.qwc", kSmallFrench);
    std::string const second = conjugation::writeConjugationFixture("b.qwc", "language de\nclass 1\n");
    Conjugator c;
    ASSERT_TRUE(c->open(engine(first)));
    ASSERT_TRUE(c->open(engine(second)));
    EXPECT_EQ(c->getLanguage(), kQWGerman);
    EXPECT_EQ(c->getHeader().mNVerbClasses, 2u);
    EXPECT_EQ(c->getNSuffixModels(), 0u);
}

TEST(QWConjugatorFile, MissingFileIsRefused)
{
    Conjugator c;
    EXPECT_FALSE(c->open(engine(conjugation::fixturePath("none.qwc"))));
    EXPECT_TRUE(c->getPath().empty());
}

// ---- Files refused for their structure ----

struct BrokenFileCase {
    char const* name;
    void (*breakIt)(Segments&);
    bool bindable;  // setFile still accepts: only load can see the fault
};

TEST(QWConjugatorFile, StructurallyBrokenFilesAreRefusedCleanly)
{
    BrokenFileCase const cases[] = {
        {"eight segments", [](Segments& s) { s.resize(8); }, false},
        {"header of 19 bytes", [](Segments& s) { s[kQWCHeaderSegment].resize(19); }, false},
        {"empty header", [](Segments& s) { s[kQWCHeaderSegment].clear(); }, false},
        {"257 classes", [](Segments& s) { conjugation::putUInt32(s[kQWCHeaderSegment], 12, 257); }, false},
        {"huge class count",
         [](Segments& s) { conjugation::putUInt32(s[kQWCHeaderSegment], 12, 0xFFFFFFFF); }, false},
        {"huge suffix count",
         [](Segments& s) { conjugation::putUInt32(s[kQWCHeaderSegment], 16, 0xFFFFFFFF); }, true},
        {"suffix count past segment 7",
         [](Segments& s) {
             conjugation::putUInt32(s[kQWCHeaderSegment], 16,
                                    static_cast<uint32_t>(s[kQWCSuffixModelSegment].size() + 1));
         },
         true},
    };
    for (BrokenFileCase const& bc : cases) {
        SCOPED_TRACE(bc.name);
        Segments segments = conjugation::fixtureSegments(kSmallFrench);
        bc.breakIt(segments);
        std::string const path = conjugation::writeSegmentsFixture("broken.qwc", segments);
        Conjugator c;
        AssertionRecorder recorder;
        EXPECT_EQ(c->setFile(engine(path)), bc.bindable);
        EXPECT_FALSE(c->load());
        EXPECT_FALSE(c->isOpen());
        EXPECT_TRUE(c->getPath().empty());
        EXPECT_EQ(c->getSuffixModels(), nullptr);
        // Looking up in a refused file finds nothing and reads nothing.
        QWVerb verb;
        EXPECT_FALSE(c->getVerb(engine("parler"), verb));
        EXPECT_EQ(verb.getClassID(), 0u);
        EXPECT_TRUE(recorder.empty());
    }
}

TEST(QWConjugatorFile, ANineSegmentFileOfAnotherKindIsRefused)
{
    // A nine-segment container whose first segment is long enough but holds something else.
    Segments segments(9, std::string(40, 'x'));
    std::string const path = conjugation::writeSegmentsFixture("other.qwd", segments);
    Conjugator c;
    EXPECT_FALSE(c->open(engine(path)));
}

// ---- Class table ----

TEST(QWConjugatorFile, ClassTableHoldsPropertiesAndTensesInFileOrder)
{
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        std::string const path = conjugation::writeConjugationFixture("fr.qwc", kSmallFrench, compressed);
        Conjugator c;
        AssertionRecorder recorder;
        ASSERT_TRUE(c->open(engine(path)));
        QWVerbModel const* model = c->getVerbModel(1);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getClassID(), 1u);
        EXPECT_EQ(model->getProperties().size(), 3u);

        ASSERT_EQ(model->getTenses().size(), 2u);
        QWTenseInfo const& first = *model->getTenses().begin();
        QWTenseInfo const& second = *model->getTenses().back();
        EXPECT_EQ(first.getTense(), 80u);
        EXPECT_EQ(second.getTense(), 81u);
        ASSERT_EQ(first.getPersons().size(), 3u);
        EXPECT_EQ(first.getPersons().begin()->mFirst, 37u);
        EXPECT_EQ(text(first.getPersons().back()->mSecond), "e");

        qwstring value;
        EXPECT_TRUE(model->getEnding(80, 38, value));
        EXPECT_EQ(text(value), "es");
        EXPECT_TRUE(model->getEnding(81, 37, value));
        EXPECT_EQ(text(value), "ais,ai");
        EXPECT_TRUE(model->getProperty(5, value));
        EXPECT_EQ(text(value), "regular");
        EXPECT_EQ(model->getNumericProperty(0), 'C' - 2);
        EXPECT_EQ(model->getNumericProperty(1), 'D' - 2);

        QWVerbModel const* other = c->getVerbModel(2);
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(other->getProperties().empty());
        EXPECT_TRUE(other->getEnding(80, 37, value));
        EXPECT_EQ(text(value), "is");
        EXPECT_TRUE(recorder.empty());
    }
}

// The class segment written byte by byte: class 1 with tense 80 (persons 37 and 38), then a
// byte 5, which is no person and so the next key (a property), then tense 81 with person 39.
TEST(QWConjugatorFile, ByteOutsidePersonsEndsATenseAndIsTheNextKey)
{
    Segments segments = conjugation::fixtureSegments(kSmallFrench);
    segments[kQWCVerbClassSegment] = bytes("\x01" "\x50" "\x25" "e\x01" "\x26" "es\x01"
                                                 "\x05" "late\x01"
                                                 "\x51" "\x27" "a\x01" "\x00");
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    Conjugator c;
    AssertionRecorder recorder;
    ASSERT_TRUE(c->open(engine(path)));
    QWVerbModel const* model = c->getVerbModel(1);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->getTenses().size(), 2u);
    EXPECT_EQ(model->getTenses().begin()->getPersons().size(), 2u);
    EXPECT_EQ(model->getTenses().back()->getTense(), 81u);
    qwstring value;
    EXPECT_TRUE(model->getProperty(5, value));
    EXPECT_EQ(text(value), "late");
    EXPECT_TRUE(model->getEnding(81, 39, value));
    EXPECT_EQ(text(value), "a");
    EXPECT_FALSE(model->getEnding(81, 37, value));
    EXPECT_TRUE(recorder.empty());
}

TEST(QWConjugatorFile, ClassRecordPastTheTableIsSkipped)
{
    Segments segments = conjugation::fixtureSegments(kSmallFrench);
    // Class 7 in a table of three classes, between two good records; then class 0.
    segments[kQWCVerbClassSegment] = bytes("\x01\x05one\x01\x00"
                                                 "\x07\x05seven\x01\x50\x25x\x01\x00"
                                                 "\x02\x05two\x01\x00"
                                                 "\x00\x05zero\x01\x00");
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    Conjugator c;
    AssertionRecorder recorder;
    ASSERT_TRUE(c->open(engine(path)));
    EXPECT_TRUE(hasReport(recorder, "classID > 0 && classID < mHeader.mNVerbClasses"));
    qwstring value;
    ASSERT_NE(c->getVerbModel(1), nullptr);
    EXPECT_TRUE(c->getVerbModel(1)->getProperty(5, value));
    EXPECT_EQ(text(value), "one");
    ASSERT_NE(c->getVerbModel(2), nullptr);
    EXPECT_TRUE(c->getVerbModel(2)->getProperty(5, value));
    EXPECT_EQ(text(value), "two");

    recorder.clear();
    EXPECT_EQ(c->getVerbModel(7), nullptr);
    EXPECT_EQ(c->getVerbModel(3), nullptr);
    EXPECT_EQ(c->getVerbModel(0), nullptr);
    EXPECT_EQ(recorder.reports().size(), 3u);
}

TEST(QWConjugatorFile, ClassAppearingTwiceAppendsToOneModel)
{
    std::string const path = conjugation::writeConjugationFixture(
        "fr.qwc", "language fr\nclass 1\nending 80 37 e\nclass 1\nproperty 3 x\nending 81 37 ai\n");
    Conjugator c;
    ASSERT_TRUE(c->open(engine(path)));
    QWVerbModel const* model = c->getVerbModel(1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getTenses().size(), 2u);
    EXPECT_TRUE(model->hasProperty(3));
}

// ---- Suffix table ----

TEST(QWConjugatorFile, SuffixTableIsSortedBySuffixAndComplete)
{
    std::string const path = conjugation::writeConjugationFixture("fr.qwc", kSmallFrench);
    Conjugator c;
    ASSERT_TRUE(c->open(engine(path)));
    ASSERT_EQ(c->getNSuffixModels(), 3u);
    QWSuffixModel const* models = c->getSuffixModels();
    // Stored reversed: "e", "se", "si".
    EXPECT_EQ(text(models[0].mSuffix), "e");
    EXPECT_EQ(text(models[1].mSuffix), "se");
    EXPECT_EQ(text(models[2].mSuffix), "si");
    EXPECT_EQ(models[1].mClassID, 1u);
    EXPECT_EQ(models[1].mTense, 80);
    EXPECT_EQ(models[1].mPerson, 38);
    EXPECT_EQ(models[2].mClassID, 2u);
}

TEST(QWConjugatorFile, SuffixCountBeyondTheRecordsLeavesDefaults)
{
    Segments segments = conjugation::fixtureSegments(kSmallFrench);
    // Three records stored, five counted: still no larger than the segment.
    conjugation::putUInt32(segments[kQWCHeaderSegment], 16, 5);
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    Conjugator c;
    AssertionRecorder recorder;
    ASSERT_TRUE(c->open(engine(path)));
    ASSERT_EQ(c->getNSuffixModels(), 5u);
    QWSuffixModel const& missing = c->getSuffixModels()[4];
    EXPECT_EQ(missing.mClassID, 0u);
    EXPECT_EQ(missing.mTense, 72);
    EXPECT_EQ(missing.mPerson, 37);
    EXPECT_TRUE(missing.mSuffix.empty());
    EXPECT_TRUE(recorder.empty());
}

TEST(QWConjugatorFile, OutOfRangeSuffixFieldsAreReportedAndKept)
{
    Segments segments = conjugation::fixtureSegments("language fr\nsuffix 1 80 37 e\n");
    segments[kQWCSuffixModelSegment] = bytes("\x00\x20\x30" "e\x00");
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    Conjugator c;
    AssertionRecorder recorder;
    ASSERT_TRUE(c->open(engine(path)));
    EXPECT_EQ(recorder.reports().size(), 3u);
    EXPECT_EQ(c->getSuffixModels()[0].mTense, 0x20);
    EXPECT_EQ(c->getSuffixModels()[0].mPerson, 0x30);
}

// ---- Stemming models and stems ----

TEST(QWConjugatorFile, ReadsStemmingModelRecords)
{
    std::string const path = conjugation::writeConjugationFixture("fr.qwc", kSmallFrench);
    Conjugator c;
    AssertionRecorder recorder;
    ASSERT_TRUE(c->open(engine(path)));
    // Sorted by stored form: "s-" after "xua-".
    QWStemmingModel model;
    c->readStemmingModel(0, model);
    EXPECT_EQ(text(model.mForm), "s-");
    EXPECT_EQ(model.mFormType, 3);
    EXPECT_EQ(model.mPartOfSpeech, 1u);
    EXPECT_EQ(text(model.mLabel), "n.");
    EXPECT_TRUE(model.mRoot.empty());
    EXPECT_EQ(model.mGender, 12);

    // The second record starts after gender, 0x01 and the 0x00 separator: form type, "s-" 0x01,
    // 0x02, part of speech, "n." 0x01, 0x01, "" 0x01, gender, 0x01, 0x00.
    unsigned long const second = 1 + 3 + 1 + 1 + 3 + 1 + 1 + 1 + 1 + 1;
    c->readStemmingModel(second, model);
    EXPECT_EQ(text(model.mForm), "xua-");
    EXPECT_EQ(model.mFormType, 4);
    EXPECT_EQ(text(model.mRoot), "-al");
    EXPECT_EQ(model.mGender, 13);
    EXPECT_TRUE(recorder.empty());
}

TEST(QWConjugatorFile, ReadsStemRecordsAndClearsPastTheEnd)
{
    std::string const path = conjugation::writeConjugationFixture("fr.qwc", kSmallFrench);
    Conjugator c;
    ASSERT_TRUE(c->open(engine(path)));
    QWStem stem;
    stem.mLabel = engine("v.");
    stem.mPartOfSpeech = 6;
    c->readStem(0, stem);
    EXPECT_EQ(stem.mType, kQWVerbStemType);
    EXPECT_EQ(stem.mTense, 80);
    EXPECT_EQ(stem.mPerson, 40);  // "sommes" sorts before "suis"
    EXPECT_EQ(text(stem.mForm), "sommes");
    EXPECT_EQ(text(stem.mRoot), "être");
    EXPECT_EQ(text(stem.mLabel), "v.");  // left as the caller set it
    EXPECT_EQ(stem.mPartOfSpeech, 6u);

    stem.mType = 9;
    c->readStem(100000, stem);
    EXPECT_EQ(stem.mType, 9);  // clear leaves the type alone
    EXPECT_TRUE(stem.mForm.empty());
    EXPECT_TRUE(stem.mLabel.empty());
    EXPECT_EQ(stem.mTense, 72);
}

TEST(QWConjugatorFile, StemmingModelWithBrokenMarkersIsReportedAndRead)
{
    Segments segments = conjugation::fixtureSegments("language fr\n");
    // Form type 2 (too small), "s-", 0x07 in place of 0x02, pos 1, "n.", 0x07 in place of
    // 0x01, root "", gender 20, then 0x05 in place of 0x01.
    segments[kQWCStemmingModelSegment] = bytes("\x02s-\x01\x07\x01n.\x01\x07\x01\x14\x05\x00");
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    Conjugator c;
    ASSERT_TRUE(c->open(engine(path)));
    AssertionRecorder recorder;
    QWStemmingModel model;
    c->readStemmingModel(0, model);
    EXPECT_TRUE(hasReport(recorder, "model.mFormType >= kQWCStemmingFirstForm && model.mFormType <= kQWCStemmingLastForm"));
    EXPECT_TRUE(hasReport(recorder, "type == kQWCStemmingPartOfSpeech"));
    EXPECT_TRUE(hasReport(recorder, "type == kQWCStemmingRoot"));
    EXPECT_TRUE(hasReport(recorder, "model.mGender >= kQWCStemmingFirstGender && model.mGender <= kQWCStemmingLastGender"));
    EXPECT_EQ(recorder.reports().size(), 5u);
    EXPECT_EQ(text(model.mForm), "s-");
    EXPECT_EQ(text(model.mLabel), "n.");
    EXPECT_EQ(model.mGender, 20);
}

// ---- Truncated and hostile data inside an accepted file ----

TEST(QWConjugatorFile, TruncatedSegmentsLoadWhatTheyHold)
{
    Segments segments = conjugation::fixtureSegments(kSmallFrench);
    for (int segment : {kQWCVerbClassSegment, kQWCVerbSegment, kQWCStemmingModelSegment,
                        kQWCSuffixModelSegment, kQWCStemSegment}) {
        std::string& bytes = segments[static_cast<std::size_t>(segment)];
        bytes.resize(bytes.size() / 2);
    }
    // Keep the suffix count within the halved segment so that the file is still accepted.
    conjugation::putUInt32(segments[kQWCHeaderSegment], 16, 1);
    std::string const path = conjugation::writeSegmentsFixture("fr.qwc", segments);
    Conjugator c;
    AssertionRecorder recorder;
    ASSERT_TRUE(c->open(engine(path)));
    QWVerb verb;
    c->getVerb(engine("parler"), verb);
    QWList<qwstring> verbs;
    c->getVerbsByPrefix(engine("a"), verbs, true, 0);
    QWStemmingModel model;
    c->readStemmingModel(0, model);
    QWStem stem;
    c->readStem(0, stem);
    ASSERT_NE(c->getVerbModel(1), nullptr);
    EXPECT_EQ(c->getVerbModel(1)->getClassID(), 1u);
}

}  // namespace
