#include "qwd.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwditerator.h"
#include "qwdwriter.h"
#include "qwfile.h"

#include <gtest/gtest.h>

#include <random>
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
ModuleSource randomSource(unsigned seed, unsigned long segments)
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
    for (int i = 0; i < 60; ++i) {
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
