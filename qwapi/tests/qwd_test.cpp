#include "qwd.h"

#include "assertion_recorder.h"
#include "listbox_fixture.h"
#include "module_builder_fixture.h"
#include "qwditerator.h"
#include "qwdwriter.h"
#include "qwfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string randomWord(std::mt19937& random)
{
    static char const kLetters[] = "abcdefghijklmnopqrstuvwxyz";
    std::string word;
    int const length = 2 + static_cast<int>(random() % 7);
    for (int i = 0; i < length; ++i) word += kLetters[random() % 26];
    return word;
}

// Random entries in both directions with parts of speech, features and definitions.
ModuleSource randomSource(unsigned seed, unsigned long segments, int nEntries = 60)
{
    std::mt19937 random(seed);
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWGerman;
    source.segments = segments;
    source.indexDensity = 3;
    source.product = 6;
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("noun"), 1 | 0xC0));
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("verb"), 2 | 0x40));
    char const* const parts[] = {"", "noun", "verb"};
    for (int i = 0; i < nEntries; ++i) {
        QWLanguage const language = i % 3 == 0 ? kQWGerman : kQWEnglish;
        std::string text = randomWord(random);
        if (random() % 4 == 0) text += " " + randomWord(random);
        QWTerm entry = makeEntry(language, text.c_str(), parts[random() % 3]);
        if (random() % 3 == 0) entry.addFeature(4 + random() % 252, qwstring(randomWord(random).c_str()));
        for (unsigned d = random() % 3; d > 0; --d) {
            QWDefinition definition = makeDefinition(randomWord(random).c_str(), parts[random() % 3]);
            if (random() % 2) definition.addFeature(4 + random() % 252, qwstring(randomWord(random).c_str()));
            entry.mDefinitions.push_back(definition);
        }
        source.entries.push_back(entry);
    }
    return source;
}

class QWDLayoutTest : public ::testing::TestWithParam<unsigned long> {
protected:
    ModuleFiles mFiles;
};

}  // namespace

TEST_P(QWDLayoutTest, RandomEntriesRoundTripWithEveryField)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        ModuleSource const source = randomSource(seed, GetParam());
        QWList<QWTerm> expected;
        std::string error;
        ASSERT_TRUE(fileModuleEntries(source, *mFiles.tokenizer(), expected, error)) << error;
        qwstring const path = mFiles.build(source, "round.qwd");

        AssertionRecorder recorder;
        QWD module(mFiles.compressor(), mFiles.tokenizer());
        ASSERT_TRUE(module.setFile(path));
        ASSERT_TRUE(module.open(QWFile::kQWReadOnly));
        QWList<QWTerm> read;
        module.getAllTerms(read);
        EXPECT_EQ(describeTerms(read), describeTerms(expected)) << "seed " << seed;
        EXPECT_TRUE(recorder.empty());
    }
}

TEST_P(QWDLayoutTest, ForwardWalkEqualsAllTermsAndStepsBackExactly)
{
    ModuleSource const source = randomSource(7, GetParam());
    qwstring const path = mFiles.build(source, "walk.qwd");
    AssertionRecorder recorder;
    QWD module(mFiles.compressor(), mFiles.tokenizer());
    ASSERT_TRUE(module.setFile(path) && module.open(QWFile::kQWReadOnly));
    QWList<QWTerm> all;
    module.getAllTerms(all);

    QWList<QWTerm> walked;
    for (QWLanguage language : {module.getRedLanguage(), module.getGreenLanguage()}) {
        QWDIterator it;
        module.begin(language, it);
        EXPECT_TRUE(it.isAtBeginning());
        while (!it.isAtEnd()) {
            walked.push_back(*it);
            QWDIterator back(it);
            ++back;
            --back;
            EXPECT_EQ(back.getPosition(), it.getPosition());
            EXPECT_EQ(back.getTermOffset(), it.getTermOffset());
            EXPECT_EQ(describeTerm(*back), describeTerm(*it));
            ++it;
        }
        // From the end, -- reaches the last term, and walking back reaches the beginning.
        QWDIterator last;
        module.end(language, last);
        --last;
        EXPECT_FALSE(last.isAtEnd());
        EXPECT_TRUE(last.isLastTermOfHeadword());
        EXPECT_EQ(describeTerm(*last), describeTerm(*walked.back()));
    }
    EXPECT_EQ(describeTerms(walked), describeTerms(all));
    EXPECT_TRUE(recorder.empty());
}

TEST_P(QWDLayoutTest, FindLandsOnEveryHeadwordAndOnInsertionPoints)
{
    ModuleSource source = randomSource(11, GetParam());
    // Headwords that fold alike: the search runs on the folded text and steps to the exact one.
    source.entries.push_back(makeEntry(kQWEnglish, "Bank"));
    source.entries.back()->mDefinitions.push_back(makeDefinition("Ufer"));
    source.entries.push_back(makeEntry(kQWEnglish, "bank"));
    source.entries.back()->mDefinitions.push_back(makeDefinition("Bank"));
    qwstring const path = mFiles.build(source, "find.qwd");
    QWList<QWTerm> filed;
    std::string error;
    ASSERT_TRUE(fileModuleEntries(source, *mFiles.tokenizer(), filed, error));

    AssertionRecorder recorder;
    QWD module(mFiles.compressor(), mFiles.tokenizer());
    ASSERT_TRUE(module.setFile(path) && module.open(QWFile::kQWReadOnly));
    for (QWList<QWTerm>::const_iterator t = filed.begin(); !t.isAtEnd(); ++t) {
        QWDIterator it;
        module.find(t->mHeadword, t->mSearchLanguage, it);
        ASSERT_FALSE(it.isAtEnd()) << t->mHeadword.c_str();
        EXPECT_STREQ(it->mHeadword.c_str(), t->mHeadword.c_str());
        EXPECT_TRUE(it.isAtHeadwordStart());
    }

    QWDHeader const& header = module.getHeader();
    qwstring found;
    unsigned long min, max, position;
    // After every red headword: the start of the green side, which is the red range's end.
    EXPECT_FALSE(module.searchHeadword(qwstring("zzzzzzzzzz"), kQWEnglish, found, min, max, position));
    EXPECT_EQ(position, header.mGreenHeadwordStart);
    EXPECT_EQ(max, header.mGreenHeadwordStart);
    EXPECT_TRUE(found.empty());
    // Before every green headword: the first green record.
    EXPECT_FALSE(module.searchHeadword(qwstring("a"), kQWGerman, found, min, max, position));
    EXPECT_EQ(min, header.mGreenHeadwordStart);
    EXPECT_EQ(position, header.mGreenHeadwordStart);
    QWDIterator first;
    module.begin(kQWGerman, first);
    EXPECT_STREQ(found.c_str(), first->mHeadword.c_str());

    // A missing word lands on the first headword after it.
    QWDIterator it;
    module.find(qwstring("bankz"), kQWEnglish, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_GT(it->mHeadword.compare(qwstring("bankz"), kQWNoLanguage), 0);
    --it;
    EXPECT_LT(it->mHeadword.compare(qwstring("bankz"), kQWNoLanguage), 0);
    EXPECT_TRUE(recorder.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, QWDLayoutTest, ::testing::Values(5ul, 7ul),
                         [](::testing::TestParamInfo<unsigned long> const& layout) {
                             return layout.param == 5 ? std::string("FiveSegments") : std::string("SevenSegments");
                         });

namespace {

// Every headword of both languages, every text between two of them and the texts before and
// after all land alike in the two modules, which hold the same headword records.
void expectSameLandings(QWD& plain, QWD& indexed)
{
    for (QWLanguage language : {kQWEnglish, kQWGerman}) {
        std::vector<std::string> probes = {"", "0", "zzzzzzzz"};
        QWDIterator it;
        for (plain.begin(language, it); !it.isAtEnd(); it.nextHeadword()) {
            std::string const headword = it.key().mHeadword.c_str();
            probes.push_back(headword);
            probes.push_back(headword + "a");
            probes.push_back(headword.substr(0, headword.size() - 1));
        }
        for (std::string const& probe : probes) {
            qwstring found[2];
            unsigned long min[2], max[2], position[2];
            bool const exact = plain.searchHeadword(qwstring(probe.c_str()), language, found[0], min[0], max[0], position[0]);
            EXPECT_EQ(indexed.searchHeadword(qwstring(probe.c_str()), language, found[1], min[1], max[1], position[1]), exact)
                << probe;
            EXPECT_STREQ(found[1].c_str(), found[0].c_str()) << probe;
            // Both files hold the same headword records, so positions compare as they stand.
            EXPECT_EQ(position[1], position[0]) << probe;
        }
    }
}

}  // namespace

// The index only narrows the search: with it (seven segments) and without it (five), every
// headword, every text between two of them and the texts before and after all land alike.
TEST(QWD, TheIndexedSearchLandsWhereTheSearchWithoutIndexDoes)
{
    ModuleFiles files;
    qwstring const paths[2] = {files.build(randomSource(23, 5), "plain.qwd"), files.build(randomSource(23, 7), "indexed.qwd")};
    QWD plain(files.compressor(), files.tokenizer());
    QWD indexed(files.compressor(), files.tokenizer());
    ASSERT_TRUE(plain.setFile(paths[0]) && plain.open(QWFile::kQWReadOnly));
    ASSERT_TRUE(indexed.setFile(paths[1]) && indexed.open(QWFile::kQWReadOnly));
    AssertionRecorder recorder;
    expectSameLandings(plain, indexed);
    EXPECT_TRUE(recorder.empty());
}

// The index keys are compared where the index segment's blocks stand: an index of several
// blocks, with keys that begin in one block and end in the next, lands as the search without
// an index does.
TEST(QWD, IndexKeysThatSpanTwoBlocksCompareWhole)
{
    ModuleFiles files;
    ModuleSource source = randomSource(31, 7, 900);
    source.indexDensity = 1;
    qwstring const indexedPath = files.build(source, "indexed.qwd");
    source.segments = 5;
    qwstring const plainPath = files.build(source, "plain.qwd");

    // The keys that cross a block boundary (1 KiB blocks) of either index segment.
    int spanning = 0;
    {
        QWSegmentedFile file(files.compressor());
        ASSERT_TRUE(file.open(indexedPath, QWFile::kQWReadOnly, 7));
        for (unsigned long segment : {kQWDRedIndexSegment, kQWDGreenIndexSegment}) {
            unsigned long const size = file.getSegmentSize(segment);
            for (unsigned long p = 0; p < size;) {
                unsigned long end = p + 4;
                while (end < size && file.getByte(segment, end) != 0) ++end;
                if (end < size && (p + 4) / 1024 != end / 1024) ++spanning;
                p = end + 1;
            }
        }
    }
    ASSERT_GE(spanning, 2);

    QWD plain(files.compressor(), files.tokenizer());
    QWD indexed(files.compressor(), files.tokenizer());
    ASSERT_TRUE(plain.setFile(plainPath) && plain.open(QWFile::kQWReadOnly));
    ASSERT_TRUE(indexed.setFile(indexedPath) && indexed.open(QWFile::kQWReadOnly));
    AssertionRecorder recorder;
    expectSameLandings(plain, indexed);
    EXPECT_TRUE(recorder.empty());
}

// A term read in place gives the text storedTermText reads and ends where skipTerm's search
// ends it; a record that crosses a block (1 KiB blocks here) is left to those two.
TEST(QWD, ATermReadInPlaceAgreesWithTheStoredTextAndTheWalk)
{
    ModuleFiles files;
    QWD module(files.compressor(), files.tokenizer());
    ASSERT_TRUE(module.setFile(files.build(randomSource(31, 7), "inplace.qwd")) && module.open(QWFile::kQWReadOnly));
    AssertionRecorder recorder;
    size_t inPlace = 0;
    size_t crossing = 0;
    for (QWLanguage language : {kQWEnglish, kQWGerman}) {
        QWDIterator walked;
        QWDIterator skipped;
        module.begin(language, walked);
        module.begin(language, skipped);
        while (!walked.isAtEnd()) {
            ASSERT_EQ(skipped.getTermOffset(), walked.getTermOffset());
            ASSERT_EQ(skipped.getPosition(), walked.getPosition());
            char const* text = nullptr;
            size_t length = 0;
            unsigned long end = 0;
            std::string stored;
            bool const plain = module.storedTermText(stored, walked.getTermOffset());
            if (module.termTextInPlace(walked.getTermOffset(), text, length, end)) {
                ++inPlace;
                if (plain) {
                    EXPECT_EQ(std::string(text, length), stored);
                }
                EXPECT_EQ(walked.skipTermEndingAt(end, 3), skipped.skipTerm());
            } else {
                ++crossing;
                EXPECT_EQ(walked.skipTerm(), skipped.skipTerm());
            }
        }
        EXPECT_TRUE(skipped.isAtEnd());
    }
    // The fixture has both kinds of record.
    EXPECT_GT(inPlace, 0u);
    EXPECT_GT(crossing, 0u);
    EXPECT_TRUE(recorder.empty());
}

TEST(QWD, VersionAndCheckValueDecideAcceptance)
{
    ModuleFiles files;
    struct {
        unsigned long version;
        bool modifiable;
        bool override;
        uint32_t check;
        bool accepted;
    } const cases[] = {
        {0x53, false, false, 0, false}, {0x54, false, false, 0, true},          {0x70, false, false, 0, true},
        {0x71, false, false, 0, false}, {0x70, true, false, 0, true},           {0x70, false, true, 113, true},
        {0x70, false, true, 0xFFFEFFFD, true}, {0x70, false, true, 114, false},
    };
    for (auto const& c : cases) {
        ModuleSource source;
        source.red = kQWEnglish;
        source.green = kQWFrench;
        source.formatVersion = c.version;
        source.modifiable = c.modifiable;
        source.overrideCheckValue = c.override;
        source.checkValue = c.check;
        source.entries.push_back(makeEntry(kQWEnglish, "house"));
        qwstring const path = files.build(source, "version.qwd");
        QWD module(files.compressor(), files.tokenizer());
        EXPECT_EQ(module.setFile(path), c.accepted) << std::hex << c.version << " " << c.check;
        if (c.accepted) {
            bool const modifiable = c.modifiable || (c.override && c.check == 113);
            EXPECT_EQ(module.isModifiable(), modifiable);
            EXPECT_FALSE(module.isOpen());
        }
    }
}

TEST(QWD, OpenRefusesHeaderFieldsThatContradictTheSegments)
{
    ModuleFiles files;
    ModuleSource source;
    source.entries.push_back(makeEntry(kQWEnglish, "house"));
    source.entries.push_back(makeEntry(kQWFrench, "maison"));
    qwstring const path = files.build(source, "header.qwd");
    std::vector<unsigned char> const good = readFileBytes(path);
    size_t const header = 16 + 5 * 16;  // segment 0's data in a 5-segment file
    struct {
        size_t field;
        uint32_t value;
    } const cases[] = {{32, 0x7FFFFFFF}, {32, 2}, {24, 0x100000}};
    for (auto const& c : cases) {
        std::vector<unsigned char> bytes = good;
        for (int i = 0; i < 4; ++i) bytes[header + c.field + i] = static_cast<unsigned char>(c.value >> (24 - 8 * i));
        writeFileBytes(path, bytes);
        QWD module(files.compressor(), files.tokenizer());
        ASSERT_TRUE(module.setFile(path));
        EXPECT_FALSE(module.open(QWFile::kQWReadOnly)) << c.field << " = " << c.value;
    }
}

TEST(QWD, PartsOfSpeechOfferedPerLanguage)
{
    ModuleFiles files;
    ModuleSource source;
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("verb"), 2 | 0x40));
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("noun"), 1 | 0xC0));
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("nom"), 1 | 0x80));
    source.entries.push_back(makeEntry(kQWEnglish, "house", "noun"));
    qwstring const path = files.build(source, "pos.qwd");
    QWD module(files.compressor(), files.tokenizer());
    ASSERT_TRUE(module.setFile(path));
    QWPartOfSpeechList english, french;
    module.getPartsOfSpeech(english, kQWEnglish);
    module.getPartsOfSpeech(french, kQWFrench);
    auto describe = [](QWPartOfSpeechList const& list) {
        std::string out;
        for (QWPartOfSpeechList::const_iterator it = list.begin(); !it.isAtEnd(); ++it)
            out += std::string(it->mFirst.c_str()) + ":" + std::to_string(it->mSecond) + " ";
        return out;
    };
    EXPECT_EQ(describe(english), "noun:1 verb:2 ");
    EXPECT_EQ(describe(french), "nom:1 noun:1 ");
}

TEST(QWD, SynonymsModuleListsOnlyItsRedSide)
{
    ModuleFiles files;
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWSynonyms;
    source.entries.push_back(makeEntry(kQWEnglish, "big"));
    source.entries.back()->mDefinitions.push_back(makeDefinition("large"));
    source.entries.push_back(makeEntry(kQWSynonyms, "large"));
    qwstring const path = files.build(source, "syn.qwd");
    QWD module(files.compressor(), files.tokenizer());
    ASSERT_TRUE(module.setFile(path));
    QWList<QWTerm> all;
    module.getAllTerms(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_STREQ(all.begin()->mText.c_str(), "big");
}

TEST(QWD, HeadwordIsRestoredInTermTextsAndMultiWordEntriesAreFiledUnderEachToken)
{
    ModuleFiles files;
    ModuleSource source;
    source.entries.push_back(makeEntry(kQWEnglish, "to take the bus"));
    source.entries.back()->mDefinitions.push_back(makeDefinition("prendre le bus"));
    qwstring const path = files.build(source, "tokens.qwd");
    QWD module(files.compressor(), files.tokenizer());
    ASSERT_TRUE(module.setFile(path));
    QWList<QWTerm> all;
    module.getAllTerms(all);
    std::vector<std::string> headwords;
    for (QWList<QWTerm>::const_iterator t = all.begin(); !t.isAtEnd(); ++t) {
        headwords.push_back(t->mHeadword.c_str());
        EXPECT_STREQ(t->mText.c_str(), "to take the bus");
    }
    EXPECT_EQ(headwords, (std::vector<std::string>{"bus", "take"}));
}

TEST(QWD, PartOfSpeechByteOutsideTheTableReadsAsEmptyNameNumberEight)
{
    ModuleFiles files;
    QWTerm term = makeEntry(kQWEnglish, "house", "bogus");
    term.mTranslationLanguage = kQWFrench;
    term.mHeadword = "house";
    term.mDefinitions.push_back(makeDefinition("maison", "bogus"));
    QWList<QWTerm> terms;
    terms.push_back(term);
    QWPartOfSpeechList parts;
    parts.push_back(QWPair<qwstring, unsigned long>(qwstring(), 1));
    // The index points past the one record: the byte written is 200 + 4.
    QWHashTable<qwstring, unsigned long> index(QWD::kPartOfSpeechTableSize);
    index.add(qwstring("bogus"), 200);
    QWDWriteOptions options;
    options.mRedLanguage = kQWEnglish;
    options.mGreenLanguage = kQWFrench;
    options.mCheckValue = QWD::readOnlyCheckValue(1, 2);
    qwstring const path = files.path("badpos.qwd");
    ASSERT_TRUE(qwdWriteModule(path, files.compressor(), options, terms, parts, index));

    QWD module(files.compressor(), files.tokenizer());
    ASSERT_TRUE(module.setFile(path));
    AssertionRecorder recorder;
    QWList<QWTerm> all;
    module.getAllTerms(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(describeTerm(*all.begin()), "1>2 p0 <house> house [:8] | maison [:8] r100");
    EXPECT_EQ(recorder.reports().size(), 2u);
}

namespace {

// A module whose headword and term segments hold exactly the bytes given, every headword red;
// with a red index (then 7 segments, the green index empty) or without one (5 segments).
qwstring writeRawModule(ModuleFiles& files, std::vector<unsigned char> const& headwords,
                        std::vector<unsigned char> const& terms,
                        std::vector<unsigned char> const* redIndex = nullptr)
{
    qwstring const path = files.path("raw.qwd");
    QWSegmentedFile file(files.compressor());
    EXPECT_TRUE(file.open(path, QWFile::kQWWriteOnly, redIndex ? 7 : 5));
    unsigned long offset = 0;
    for (uint32_t w : {QWD::kMagic, 0u, 0x70000006u}) file.putInt32(kQWDHeaderSegment, offset, w);
    file.putInt16(kQWDHeaderSegment, offset, 1);
    file.putInt16(kQWDHeaderSegment, offset, 2);
    for (uint32_t w : {1u, 0u, static_cast<uint32_t>(headwords.size()), 0u, 1u, 100u, 0u, 0u})
        file.putInt32(kQWDHeaderSegment, offset, w);
    offset = 0;
    file.putByte(kQWDPartOfSpeechSegment, offset, 1);
    file.putByte(kQWDPartOfSpeechSegment, offset, 0);
    offset = 0;
    for (unsigned char b : headwords) file.putByte(kQWDHeadwordSegment, offset, b);
    offset = 0;
    file.putInt32(kQWDCheckSegment, offset, QWD::readOnlyCheckValue(1, 2));
    offset = 0;
    for (unsigned char b : terms) file.putByte(kQWDTermSegment, offset, b);
    offset = 0;
    if (redIndex)
        for (unsigned char b : *redIndex) file.putByte(kQWDRedIndexSegment, offset, b);
    EXPECT_TRUE(file.writeFile());
    EXPECT_TRUE(file.close());
    return path;
}

}  // namespace

TEST(QWD, WalksOverACorruptTermSegmentStopAtItsEnd)
{
    ModuleFiles files;
    // Headwords "a" and "b" both pointing at term offset 0; the term segment lacks every 3 and 0.
    std::vector<unsigned char> const headwords = {1, 1, 1, 1, 'a', 0, 1, 1, 1, 1, 'b', 0};
    struct {
        char const* name;
        std::vector<unsigned char> terms;
    } const cases[] = {
        {"no record end", {4, 'x', 1, 2, 4, 'y', 1}},
        {"unterminated text", {4, 'x', 'y'}},
        {"features without end", {4, 'x', 1, 9, 'f'}},
        {"empty", {}},
        {"part of speech only", {4}},
    };
    for (auto const& c : cases) {
        qwstring const path = writeRawModule(files, headwords, c.terms);
        QWD module(files.compressor(), files.tokenizer());
        ASSERT_TRUE(module.setFile(path)) << c.name;
        ASSERT_TRUE(module.open(QWFile::kQWReadOnly)) << c.name;
        AssertionRecorder recorder;  // reports are expected; what matters is that every walk ends
        QWDIterator it;
        module.begin(kQWEnglish, it);
        int steps = 0;
        for (; !it.isAtEnd() && steps < 100; ++steps) {
            it.isLastTermOfHeadword();
            ++it;
        }
        EXPECT_LT(steps, 100) << c.name;
        for (steps = 0; !it.isAtBeginning() && steps < 100; ++steps) --it;
        EXPECT_LT(steps, 100) << c.name;
        QWList<QWTerm> all;
        module.getAllTerms(all);
        EXPECT_LE(all.size(), 2u) << c.name;
    }
}

namespace {

// Every term of the headword record the iterator stands on, each with every field; the walk is
// bounded, so a look-up that ran away would show as a failure, not a hang.
std::vector<std::string> termsOfRecord(QWDIterator& it)
{
    std::vector<std::string> terms;
    unsigned long const position = it.getPosition();
    for (int steps = 0; steps < 1000 && !it.isAtEnd() && it.getPosition() == position; ++steps, ++it)
        terms.push_back(describeTerm(*it));
    return terms;
}

}  // namespace

// A module whose term blocks cannot be inflated costs each look-up at most one failed inflation
// per damaged block, however often the look-ups and walks come back to them, and the headwords
// whose terms lie in sound blocks read exactly as in the sound module.
TEST(QWD, DamagedTermBlocksAreInflatedOnceAndTheSoundOnesStillRead)
{
    ModuleFiles files;
    ModuleSource const source = randomSource(5, 7, 900);
    qwstring const soundPath = files.build(source, "sound.qwd");
    std::vector<unsigned char> const soundBytes = readFileBytes(soundPath);
    StoredBlocks const blocks = storedBlocks(soundBytes, kQWDTermSegment);
    size_t const nBlocks = blocks.starts.size();
    ASSERT_GE(nBlocks, 8u);

    // Every headword record of both languages with its terms, and the term blocks they lie in:
    // a record's terms run from its first term to the next record's first term.
    QWD sound(files.compressor(), files.tokenizer());
    ASSERT_TRUE(sound.setFile(soundPath) && sound.open(QWFile::kQWReadOnly));
    struct Record {
        QWTerm key;
        unsigned long termStart;
        std::vector<std::string> terms;
    };
    std::vector<Record> records;
    for (QWLanguage language : {sound.getRedLanguage(), sound.getGreenLanguage()}) {
        QWDIterator it;
        for (sound.begin(language, it); !it.isAtEnd();) {
            Record record{it.key(), it.getMinTermOffset(), {}};
            record.terms = termsOfRecord(it);
            records.push_back(record);
        }
    }
    std::vector<unsigned long> starts;
    for (Record const& record : records) starts.push_back(record.termStart);
    std::sort(starts.begin(), starts.end());
    QWDIterator end;
    sound.end(sound.getRedLanguage(), end);
    unsigned long const termSize = end.getTermOffset();

    struct {
        char const* name;
        std::vector<size_t> damaged;
    } cases[] = {{"one", {nBlocks / 2}}, {"two", {0, nBlocks - 1}}, {"all", {}}};
    for (size_t b = 0; b < nBlocks; ++b) cases[2].damaged.push_back(b);

    for (auto const& c : cases) {
        std::vector<unsigned char> bytes = soundBytes;
        for (size_t b : c.damaged) bytes[blocks.starts[b] + blocks.lengths[b] / 2] ^= 0x55;
        qwstring const path = files.path(std::string("damaged-") + c.name + ".qwd");
        writeFileBytes(path, bytes);

        AssertionRecorder recorder;  // the first failure of each block is reported
        QWD module(files.compressor(), files.tokenizer());
        ASSERT_TRUE(module.setFile(path) && module.open(QWFile::kQWReadOnly)) << c.name;
        uint64_t const failedBefore = files.compressor()->getFailedInflations();
        size_t nSound = 0;
        for (int round = 0; round < 2; ++round) {
            for (Record const& record : records) {
                QWDIterator it;
                module.find(record.key, it);
                auto const later = std::upper_bound(starts.begin(), starts.end(), record.termStart);
                unsigned long const termEnd = later == starts.end() ? termSize : *later;
                size_t const first = record.termStart / blocks.blockSize;
                size_t const last = (termEnd - 1) / blocks.blockSize;
                bool touchesDamage = false;
                for (size_t b : c.damaged) touchesDamage = touchesDamage || (b >= first && b <= last);
                std::vector<std::string> const terms = termsOfRecord(it);
                if (touchesDamage) continue;
                ++nSound;
                EXPECT_EQ(terms, record.terms) << c.name << ": " << record.key.mHeadword.c_str();
            }
            // Whole walks, forwards and backwards, over the damage.
            for (QWLanguage language : {module.getRedLanguage(), module.getGreenLanguage()}) {
                QWDIterator it;
                module.begin(language, it);
                for (int steps = 0; steps < 10000 && !it.isAtEnd(); ++steps) {
                    it.isLastTermOfHeadword();
                    ++it;
                }
                EXPECT_TRUE(it.isAtEnd()) << c.name;
                for (int steps = 0; steps < 10000 && !it.isAtBeginning(); ++steps) --it;
                EXPECT_TRUE(it.isAtBeginning()) << c.name;
            }
            EXPECT_LE(files.compressor()->getFailedInflations() - failedBefore, c.damaged.size()) << c.name;
        }
        EXPECT_EQ(nSound == 0, c.damaged.size() == nBlocks) << c.name;  // the sound blocks were compared
        // Every damaged block was met, and failed once.
        EXPECT_EQ(files.compressor()->getFailedInflations() - failedBefore, c.damaged.size()) << c.name;

        // Reopened, the module tries its blocks again.
        module.close();
        ASSERT_TRUE(module.open(QWFile::kQWReadOnly));
        for (QWLanguage language : {module.getRedLanguage(), module.getGreenLanguage()}) {
            QWDIterator it;
            module.begin(language, it);
            for (int steps = 0; steps < 10000 && !it.isAtEnd(); ++steps) ++it;
        }
        EXPECT_GT(files.compressor()->getFailedInflations() - failedBefore, c.damaged.size()) << c.name;
    }
}

// The index's key, not the headword of the record it points at, decides whether find looks
// further for the exact headword: a key that is the searched headword keeps the record, also
// where that record's own headword only folds alike.
TEST(QWD, AnIndexKeyEqualToTheHeadwordKeepsTheRecordItPointsAt)
{
    ModuleFiles files;
    // "ab" (terms at 0) and "AB" (terms at 8); the one index key "AB" points at "ab".
    std::vector<unsigned char> const headwords = {1, 1, 1, 1, 'a', 'b', 0, 1, 1, 1, 9, 'A', 'B', 0};
    std::vector<unsigned char> const terms = {4, 'o', 'n', 'e', 1, 2, 3, 0, 4, 't', 'w', 'o', 1, 2, 3, 0};
    std::vector<unsigned char> const index = {1, 1, 1, 1, 'A', 'B', 0};
    QWD module(files.compressor(), files.tokenizer());
    ASSERT_TRUE(module.setFile(writeRawModule(files, headwords, terms, &index)));
    ASSERT_TRUE(module.open(QWFile::kQWReadOnly));
    AssertionRecorder recorder;
    qwstring found;
    unsigned long min = 0, max = 0, position = 0;
    EXPECT_TRUE(module.searchHeadword(qwstring("AB"), kQWEnglish, found, min, max, position));
    EXPECT_EQ(position, 0ul);
    EXPECT_STREQ(found.c_str(), "AB") << "an exact index hit gives the key";
    QWDIterator it;
    module.find(qwstring("AB"), kQWEnglish, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(it.getPosition(), 0ul);
    EXPECT_STREQ(it->mHeadword.c_str(), "ab");
    EXPECT_STREQ(it->mText.c_str(), "one");
    EXPECT_TRUE(recorder.empty());
}

// A corrupt index is searched safely: whatever its records, every search and find lands inside
// the language's range and reads nothing outside the segments.
TEST(QWD, ACorruptIndexKeepsEverySearchInsideTheRange)
{
    ModuleFiles files;
    std::vector<unsigned char> const headwords = {1, 1, 1, 1, 'a', 'b', 0, 1, 1, 1, 9, 'c', 'd', 0, 1, 1, 1, 17, 'e', 'f', 0};
    std::vector<unsigned char> const terms = {4, 'o', 'n', 'e', 1, 2, 3, 0, 4, 't', 'w', 'o', 1, 2, 3, 0,
                                              4, 's', 'i', 'x', 1, 2, 3, 0};
    struct {
        char const* name;
        std::vector<unsigned char> index;
    } const cases[] = {
        {"empty", {}},
        {"one zero", {0}},
        {"three bytes", {1, 1, 1}},
        {"offset only", {1, 1, 1, 8}},
        {"no closing zero", {1, 1, 1, 8, 'c', 'd'}},
        {"records cut short", {0, 0, 0, 1, 1, 1, 8, 'c', 'd', 0}},
        {"zeros", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"offset past the range", {255, 255, 255, 255, 'c', 'd', 0}},
        {"offset inside a record", {1, 1, 1, 3, 'c', 'd', 0}},
        {"unsorted", {1, 1, 1, 15, 'e', 'f', 0, 1, 1, 1, 1, 'a', 'b', 0}},
        {"key of bytes 1 to 3", {1, 1, 1, 8, 1, 2, 3, 0}},
        {"broken characters", {1, 1, 1, 8, 0xC3, 0, 1, 1, 1, 15, 0xFF, 0xFE, 0}},
    };
    auto inEncoding = [](char const* ascii, int encoding) {
        qwstring text(encoding, kQWSBigEndian);
        for (char const* c = ascii; *c; ++c) text += static_cast<unsigned long>(static_cast<unsigned char>(*c));
        return text;
    };
    for (auto const& c : cases) {
        QWD module(files.compressor(), files.tokenizer());
        ASSERT_TRUE(module.setFile(writeRawModule(files, headwords, terms, &c.index))) << c.name;
        ASSERT_TRUE(module.open(QWFile::kQWReadOnly)) << c.name;
        AssertionRecorder recorder;  // reports are expected (zero digits); what matters is safety
        for (char const* probe : {"", "A", "AB", "CD", "EF", "ZZ"}) {
            for (int encoding : {kQWSUTF8, kQWSUCS2, kQWSLatin1}) {
                qwstring found;
                unsigned long min = 0, max = 0, position = 0;
                module.searchHeadword(inEncoding(probe, encoding), kQWEnglish, found, min, max, position);
                EXPECT_EQ(min, 0ul) << c.name << " " << probe;
                EXPECT_EQ(max, headwords.size()) << c.name << " " << probe;
                EXPECT_LE(position, max) << c.name << " " << probe;
                QWDIterator it;
                module.find(inEncoding(probe, encoding), kQWEnglish, it);
                EXPECT_LE(it.getPosition(), max) << c.name << " " << probe;
                if (!it.isAtEnd()) {
                    EXPECT_TRUE(it->mDefinitions.empty()) << c.name << " " << probe;
                }
            }
        }
    }
}

// The in-place reading of a term's text takes only sound records, and for them agrees with
// storedTermText and with skipTerm's search for the record's end; odd bytes 0 to 3 in a record
// leave it to those two.
TEST(QWD, ATermReadInPlaceTakesOnlySoundRecords)
{
    ModuleFiles files;
    std::vector<unsigned char> const headwords = {1, 1, 1, 1, 'a', 0};
    struct {
        char const* name;
        std::vector<unsigned char> terms;
        bool inPlace;
    } const cases[] = {
        {"sound", {4, 'x', 'y', 1, 2, 3, 0}, true},
        {"empty text", {4, 1, 2, 3, 0}, true},
        {"part of speech 1", {1, 'x', 1, 2, 3, 0}, true},
        {"part of speech 2", {2, 'x', 1, 2, 3, 0}, true},
        {"part of speech 3", {3, 'x', 1, 2, 3, 0}, false},
        {"part of speech 0", {0, 'x', 1, 2, 3, 0}, false},
        {"a 3 in the text", {4, 'x', 3, 'y', 1, 2, 3, 0}, false},
        {"a 0 before the 3", {4, 'x', 1, 0, 2, 3, 0}, false},
        {"no 3", {4, 'x', 1, 2}, false},
        {"no 1", {4, 'x', 'y'}, false},
        {"part of speech only", {4}, false},
    };
    for (auto const& c : cases) {
        QWD module(files.compressor(), files.tokenizer());
        ASSERT_TRUE(module.setFile(writeRawModule(files, headwords, c.terms))) << c.name;
        ASSERT_TRUE(module.open(QWFile::kQWReadOnly)) << c.name;
        AssertionRecorder recorder;
        char const* text = nullptr;
        size_t length = 0;
        unsigned long end = 0;
        ASSERT_EQ(module.termTextInPlace(0, text, length, end), c.inPlace) << c.name;
        if (!c.inPlace) continue;
        std::string stored;
        ASSERT_TRUE(module.storedTermText(stored, 0)) << c.name;
        EXPECT_EQ(std::string(text, length), stored) << c.name;
        QWDIterator walked;
        QWDIterator skipped;
        module.begin(kQWEnglish, walked);
        module.begin(kQWEnglish, skipped);
        EXPECT_EQ(walked.skipTermEndingAt(end, 3), skipped.skipTerm()) << c.name;
        EXPECT_EQ(walked.getTermOffset(), skipped.getTermOffset()) << c.name;
        EXPECT_EQ(walked.getPosition(), skipped.getPosition()) << c.name;
    }
}

// Whether a term is its headword's last: its first 3 from the term on (over any 0 before it, in a
// corrupt record), then a 0; also when the 3 lies blocks further on.
TEST(QWD, LastTermOfHeadwordLooksForTheTermsThreeAndTheZeroBehindIt)
{
    ModuleFiles files;
    std::vector<unsigned char> const headwords = {1, 1, 1, 1, 'a', 0};
    std::vector<unsigned char> longText = {4};
    longText.insert(longText.end(), 3000, 'x');  // the 1 KiB blocks of an uncompressed segment
    longText.insert(longText.end(), {1, 2, 3, 0});
    struct {
        char const* name;
        std::vector<unsigned char> terms;
        bool last;
    } const cases[] = {
        {"last", {4, 'x', 1, 2, 3, 0}, true},
        {"another follows", {4, 'x', 1, 2, 3, 4, 'y', 1, 2, 3, 0}, false},
        {"a 0 before the 3", {4, 'x', 1, 0, 2, 3, 0}, true},
        {"the 3 ends the segment", {4, 'x', 1, 2, 3}, false},
        {"no 3", {4, 'x', 1, 2, 0, 0}, false},
        {"a long text", longText, true},
    };
    for (auto const& c : cases) {
        QWD module(files.compressor(), files.tokenizer());
        ASSERT_TRUE(module.setFile(writeRawModule(files, headwords, c.terms))) << c.name;
        ASSERT_TRUE(module.open(QWFile::kQWReadOnly)) << c.name;
        AssertionRecorder recorder;  // a corrupt record may be reported
        QWDIterator it;
        module.begin(kQWEnglish, it);
        ASSERT_FALSE(it.isAtEnd()) << c.name;
        EXPECT_EQ(it.isLastTermOfHeadword(), c.last) << c.name;
    }
}

TEST(QWD, IteratorRangesAndFractions)
{
    ModuleFiles files;
    ModuleSource source;
    for (int i = 0; i < 100; ++i) {
        std::string word = "w" + std::to_string(1000 + i);
        source.entries.push_back(makeEntry(kQWEnglish, word.c_str()));
        source.entries.back()->mHeadword = word.c_str();
    }
    source.entries.push_back(makeEntry(kQWFrench, "maison"));
    qwstring const path = files.build(source, "range.qwd");
    QWD module(files.compressor(), files.tokenizer());
    ASSERT_TRUE(module.setFile(path) && module.open(QWFile::kQWReadOnly));
    AssertionRecorder recorder;

    QWDIterator it;
    module.begin(kQWEnglish, it);
    unsigned long const min = it.getMinPosition();
    unsigned long const max = it.getMaxPosition();
    // Every record is 4 + 5 + 1 bytes: the middle lands on the record holding byte (max - min) / 2.
    it.setPosition(1, 2);
    EXPECT_EQ(it.getPosition(), min + (max - min) / 2 / 10 * 10);
    EXPECT_STREQ(it->mHeadword.c_str(), "w1050");
    it.setPosition(0, 2);
    EXPECT_TRUE(it.isAtBeginning());
    it.setPosition(2, 2);
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_TRUE(recorder.empty());

    // A range of records 10 to 19, positioned on the closing 0 of record 12: record 13.
    it.setRange(min + 100, min + 200, min + 129, kQWEnglish);
    EXPECT_EQ(it.getPosition(), min + 130);
    EXPECT_STREQ(it->mHeadword.c_str(), "w1013");
    int n = 0;
    for (; !it.isAtEnd(); ++it) ++n;
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(recorder.empty());

    // A red range reaching into the green side is refused and changes nothing.
    QWDIterator before(it);
    it.setRange(min, max + 10, min, kQWEnglish);
    EXPECT_FALSE(recorder.empty());
    EXPECT_EQ(it.getMinPosition(), before.getMinPosition());
    EXPECT_EQ(it.getMaxPosition(), before.getMaxPosition());

    // A closed module: begin reports and clears; moves reopen the file on demand.
    QWDIterator positioned;
    module.begin(kQWEnglish, positioned);
    module.close();
    recorder.clear();
    QWDIterator cleared;
    module.begin(kQWEnglish, cleared);
    EXPECT_EQ(cleared.getQWD(), nullptr);
    EXPECT_EQ(recorder.reports().size(), 1u);
    ++positioned;
    EXPECT_TRUE(module.isOpen());
    EXPECT_STREQ(positioned->mHeadword.c_str(), "w1001");
}

TEST(QWD, ModuleSourceTextBuildsWhatItSays)
{
    std::istringstream in(
        "# a small module\n"
        "module | red=french | green=en | product=10 | segments=7 | index=1 | rank=50\n"
        "pos | noun | 1 | red | green\n"
        "entry | en | the old house | noun\n"
        "feature | 142 | a\n"
        "def | la vieille maison | noun\n"
        "def-feature | 9 | f\n"
        "entry | fr | maison | noun\n"
        "headword | maison\n"
        "def | house | noun\n");
    ModuleSource source;
    std::string error;
    ASSERT_TRUE(parseModuleSource(in, source, error)) << error;
    ModuleFiles files;
    qwstring const path = files.build(source, "text.qwd");
    QWD module(files.compressor(), files.tokenizer());
    ASSERT_TRUE(module.setFile(path));
    EXPECT_EQ(module.getRedLanguage(), kQWEnglish);  // the smaller language is red
    EXPECT_EQ(module.getProduct(), 10u);
    EXPECT_FALSE(module.isModifiable());
    QWList<QWTerm> all;
    module.getAllTerms(all);
    EXPECT_EQ(describeTerms(all),
              (std::vector<std::string>{
                  "1>2 p10 <house> the old house [noun:1] (142:a) | la vieille maison [noun:1] r50 (9:f)",
                  "1>2 p10 <old> the old house [noun:1] (142:a) | la vieille maison [noun:1] r50 (9:f)",
                  "2>1 p10 <maison> maison [noun:1] | house [noun:1] r50"}));

    struct {
        char const* text;
        char const* message;
    } const errors[] = {
        {"entry | en | x\n", "line 1: the module line must come first"},
        {"module | red=xx\n", "line 1: unknown language 'xx'"},
        {"module\nfeature | 5 | x\n", "line 2: 'feature' before any entry"},
        {"module\nentry | en | x\nfeature | 3 | x\n", "line 3: feature needs a code 4-255 and a text"},
        {"module\npos | noun | 64\n", "line 2: pos needs a name and a number 0-63"},
    };
    for (auto const& e : errors) {
        std::istringstream bad(e.text);
        EXPECT_FALSE(parseModuleSource(bad, source, error));
        EXPECT_EQ(error, e.message);
    }
    std::istringstream undeclared("module\nentry | en | cat | noun\n");
    ASSERT_TRUE(parseModuleSource(undeclared, source, error));
    EXPECT_FALSE(buildModule(source, files.path("x.qwd"), files.compressor(), error));
    EXPECT_EQ(error, "entry 'cat': undeclared part of speech 'noun'");
}

// A module whose every block of one segment is damaged, looked up as the program looks words up:
// each damaged block is reported once, when a look-up first meets it, and what is read through
// it (terms, headwords) is empty without a report of its own, so a second round of the same
// look-ups reports nothing.
TEST(QWD, LookUpsThroughDamagedBlocksReportEachBlockOnce)
{
    ModuleFiles files;
    ModuleSource const source = randomSource(5, 7, 900);
    qwstring const soundPath = files.build(source, "sound.qwd");
    std::vector<unsigned char> const soundBytes = readFileBytes(soundPath);

    // Ten words of the red side, every 50th, searched by stems and by browsing in turn.
    std::vector<std::string> words;
    int i = 0;
    for (QWList<QWTerm>::const_iterator it = source.entries.begin(); !it.isAtEnd() && words.size() < 10; ++it) {
        if (it->mSearchLanguage == source.red && i++ % 50 == 0) words.push_back(it->mText.c_str());
    }
    ASSERT_EQ(words.size(), 10u);

    for (uint32_t segment : {kQWDTermSegment, kQWDHeadwordSegment}) {
        StoredBlocks const blocks = storedBlocks(soundBytes, segment);
        ASSERT_GE(blocks.starts.size(), 1u);
        std::vector<unsigned char> bytes = soundBytes;
        damageBlocks(bytes, segment);
        qwstring const path = files.path("damaged-" + std::to_string(segment) + ".qwd");
        writeFileBytes(path, bytes);

        std::unique_ptr<QWDataManager> manager(QWDataManager::create());
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->addDictionaryModule(path), 0);
        std::unique_ptr<RecordingListBox> box = makeListBox(manager.get(), source.product);
        box->setLanguages(source.red, source.green, source.product, false);
        auto lookUpAll = [&] {
            for (size_t w = 0; w < words.size(); ++w) {
                box->setSearchType(w % 2 ? kQWBrowsingSearch : kQWStemmedSearch);
                box->find(qwstring(words[w].c_str()), source.red);
            }
        };

        AssertionRecorder recorder;
        lookUpAll();
        EXPECT_GT(recorder.reports().size(), 0u) << "segment " << segment << ": the look-ups met damaged blocks";
        EXPECT_LE(recorder.reports().size(), blocks.starts.size()) << "segment " << segment;
        std::vector<std::string> others;
        for (auto const& report : recorder.reports()) {
            if (report.file.find("qwsegment") == std::string::npos) others.push_back(report.expression + " in " + report.file);
        }
        EXPECT_TRUE(others.empty()) << "segment " << segment << ": " << others.size()
                                    << " reports beside the blocks' own, the first: " << others.front();
        recorder.clear();
        lookUpAll();
        EXPECT_TRUE(recorder.empty()) << "segment " << segment << ": " << recorder.reports().size()
                                      << " reports, the first: "
                                      << (recorder.empty() ? "" : recorder.reports()[0].expression);
    }
}
