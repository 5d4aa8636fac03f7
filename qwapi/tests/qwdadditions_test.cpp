#include "qwd.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwditerator.h"
#include "qwfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class QWDAdditionsTest : public ::testing::Test {
protected:
    // A new additions module of the pair, set and open.
    std::unique_ptr<QWD> create(QWLanguage a, QWLanguage b, unsigned long product = 6)
    {
        mPath = mFiles.path("additions.qwd");
        EXPECT_TRUE(QWD::createFile(mPath, a, b, product, mFiles.compressor()));
        std::unique_ptr<QWD> module(new QWD(mFiles.compressor(), mFiles.tokenizer()));
        EXPECT_TRUE(module->setFile(mPath));
        EXPECT_TRUE(module->open(QWFile::kQWReadOnly));
        return module;
    }

    static QWTerm entry(QWLanguage search, QWLanguage translation, char const* headword, char const* text,
                        char const* definition, char const* pos = "", unsigned long posNumber = 1)
    {
        QWTerm t;
        t.mSearchLanguage = search;
        t.mTranslationLanguage = translation;
        t.mProduct = 6;
        t.mHeadword = headword;
        t.mText = text;
        t.mPartOfSpeech = pos;
        t.mPartOfSpeechNumber = posNumber;
        if (definition) {
            QWDefinition d;
            d.mText = definition;
            d.mPartOfSpeech = pos;
            d.mPartOfSpeechNumber = posNumber;
            d.mRank = 100;
            t.mDefinitions.push_back(d);
        }
        return t;
    }

    std::vector<std::string> all(QWD& module)
    {
        QWList<QWTerm> terms;
        module.getAllTerms(terms);
        return describeTerms(terms);
    }

    ModuleFiles mFiles;
    qwstring mPath;
};

void putWord(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

}  // namespace

TEST_F(QWDAdditionsTest, NewModuleIsExactlyThe150BytesOfTheFormat)
{
    qwstring const path = mFiles.path("new.qwd");
    // The languages are given as (4, 2): the smaller, 2, is stored as red.
    ASSERT_TRUE(QWD::createFile(path, kQWGerman, kQWFrench, 6, mFiles.compressor()));
    std::vector<unsigned char> expected;
    for (uint32_t w : {0x05E9F17Eu, 5u, 0u, 0u}) putWord(expected, w);
    struct {
        uint32_t start, size;
    } const entries[] = {{96, 48}, {144, 2}, {146, 0}, {146, 4}, {150, 0}};
    for (auto const& e : entries)
        for (uint32_t w : {e.start, e.size, e.size, 1024u}) putWord(expected, w);
    for (uint32_t w : {0xC0C0FFEEu, 150u, 0x70000006u}) putWord(expected, w);
    for (unsigned char b : {0, 2, 0, 4}) expected.push_back(b);
    for (uint32_t w : {0u, 0u, 0u, 0u, 1u, 100u, 0u, 0u}) putWord(expected, w);
    expected.push_back(1);
    expected.push_back(0);
    putWord(expected, 2 * 67 + 4 * 23);
    EXPECT_EQ(readFileBytes(path), expected);

    QWD module(mFiles.compressor(), mFiles.tokenizer());
    ASSERT_TRUE(module.setFile(path));
    EXPECT_TRUE(module.isModifiable());
    EXPECT_EQ(module.getRedLanguage(), kQWFrench);
    EXPECT_EQ(module.getGreenLanguage(), kQWGerman);
    EXPECT_EQ(module.getProduct(), 6u);
}

TEST_F(QWDAdditionsTest, CreateNeverReplacesAnExistingFile)
{
    qwstring const path = mFiles.path("existing.qwd");
    writeFileBytes(path, {1, 2, 3});
    EXPECT_FALSE(QWD::createFile(path, kQWEnglish, kQWFrench, 0, mFiles.compressor()));
    EXPECT_EQ(readFileBytes(path), (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(QWDAdditionsTest, AddMergeAndDeleteInBothDirections)
{
    std::unique_ptr<QWD> module = create(kQWEnglish, kQWFrench);
    AssertionRecorder recorder;
    QWList<QWTerm> terms;
    terms.push_back(entry(kQWEnglish, kQWFrench, "house", "house", "maison", "noun", 1));
    terms.push_back(entry(kQWFrench, kQWEnglish, "maison", "maison", "house", "noun", 1));
    ASSERT_TRUE(module->addTerms(terms));
    EXPECT_EQ(all(*module), (std::vector<std::string>{
                                 "1>2 p6 <house> house [noun:1] | maison [noun:1] r100",
                                 "2>1 p6 <maison> maison [noun:1] | house [noun:1] r100"}));
    QWDHeader const& header = module->getHeader();
    EXPECT_EQ(header.mNRedHeadwords, 1u);
    EXPECT_EQ(header.mNGreenHeadwords, 1u);
    EXPECT_EQ(header.mNPartsOfSpeech, 2u);  // the empty one and "noun", once
    std::vector<unsigned char> const bytes = readFileBytes(mPath);
    EXPECT_EQ(header.mFileSize, bytes.size());

    // The same entry again: its new definition joins the stored term.
    ASSERT_TRUE(module->addTerm(entry(kQWEnglish, kQWFrench, "house", "house", "foyer", "noun", 1)));
    EXPECT_EQ(all(*module)[0], "1>2 p6 <house> house [noun:1] | maison [noun:1] r100 | foyer [noun:1] r100");

    // A definition that matches nothing: false, and the file is untouched.
    std::vector<unsigned char> const before = readFileBytes(mPath);
    EXPECT_FALSE(module->deleteTerm(entry(kQWEnglish, kQWFrench, "house", "house", "domicile", "noun", 1)));
    EXPECT_EQ(readFileBytes(mPath), before);

    // Deleting "house - maison" removes that definition and the whole mirror entry.
    ASSERT_TRUE(module->deleteTerm(entry(kQWEnglish, kQWFrench, "house", "house", "maison", "noun", 1)));
    EXPECT_EQ(all(*module), (std::vector<std::string>{"1>2 p6 <house> house [noun:1] | foyer [noun:1] r100"}));
    EXPECT_EQ(module->getHeader().mNGreenHeadwords, 0u);
    EXPECT_TRUE(recorder.empty());
}

TEST_F(QWDAdditionsTest, DeleteNeedsExactlyOneDefinitionAndLeavesBareEntries)
{
    std::unique_ptr<QWD> module = create(kQWEnglish, kQWFrench);
    QWList<QWTerm> terms;
    terms.push_back(entry(kQWEnglish, kQWFrench, "bare", "bare", nullptr));
    terms.push_back(entry(kQWEnglish, kQWFrench, "cat", "cat", "chat"));
    ASSERT_TRUE(module->addTerms(terms));
    QWTerm two = entry(kQWEnglish, kQWFrench, "cat", "cat", "chat");
    two.mDefinitions.push_back(*two.mDefinitions.begin());
    {
        AssertionRecorder recorder;
        EXPECT_FALSE(module->deleteTerm(two));
        EXPECT_FALSE(recorder.empty());
    }
    ASSERT_TRUE(module->deleteTerm(entry(kQWEnglish, kQWFrench, "cat", "cat", "chat")));
    EXPECT_EQ(all(*module), (std::vector<std::string>{"1>2 p6 <bare> bare [:1]"}));
}

TEST_F(QWDAdditionsTest, UserTextIsSanitisedAndBadFeatureCodesAreRefused)
{
    std::unique_ptr<QWD> module = create(kQWEnglish, kQWFrench);
    QWTerm dirty = entry(kQWEnglish, kQWFrench, "a\x01" "b", "a\x01" "b\x03 c\x02", "x\x02y");
    dirty.addFeature(200, qwstring("f\x01"));
    ASSERT_TRUE(module->addTerm(dirty));
    EXPECT_EQ(all(*module), (std::vector<std::string>{"1>2 p6 <ab> ab c [:1] (200:f) | xy [:1] r100"}));

    std::vector<unsigned char> const before = readFileBytes(mPath);
    for (unsigned long code : {3ul, 256ul}) {
        QWTerm bad = entry(kQWEnglish, kQWFrench, "zed", "zed", "z");
        bad.mDefinitions.begin()->addFeature(code, qwstring("x"));
        EXPECT_FALSE(module->addTerm(bad)) << code;
        EXPECT_EQ(readFileBytes(mPath), before);
    }
    EXPECT_EQ(all(*module).size(), 1u);  // still readable
}

TEST_F(QWDAdditionsTest, NewPartsOfSpeechAreRecordedOnceWithTheDefinitionsOwn)
{
    std::unique_ptr<QWD> module = create(kQWEnglish, kQWFrench);
    QWList<QWTerm> terms;
    QWTerm run = entry(kQWEnglish, kQWFrench, "run", "run", "courir", "verb", 2);
    run.mDefinitions.begin()->mPartOfSpeech = "verbe";
    terms.push_back(entry(kQWEnglish, kQWFrench, "cat", "cat", "chat", "noun", 1));
    terms.push_back(entry(kQWEnglish, kQWFrench, "dog", "dog", "chien", "noun", 1));
    terms.push_back(run);
    ASSERT_TRUE(module->addTerms(terms));
    EXPECT_EQ(module->getHeader().mNPartsOfSpeech, 4u);  // "", noun, verb, verbe
    std::vector<std::string> const read = all(*module);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2], "1>2 p6 <run> run [verb:2] | courir [verbe:2] r100");
}

TEST_F(QWDAdditionsTest, NorwegianHeadwordsWithSpecialLettersAreFoundAfterAdding)
{
    std::unique_ptr<QWD> module = create(kQWNorwegian, kQWEnglish);
    char const* const words[] = {"and", "zoo", "\xC3\xA6re", "\xC3\xB8l", "\xC3\xA5r", "bil"};
    QWList<QWTerm> terms;
    for (char const* w : words) terms.push_back(entry(kQWNorwegian, kQWEnglish, w, w, "x"));
    terms.mergeSort([](QWTerm const& a, QWTerm const& b, void*) { return a < b ? -1 : (b < a ? 1 : 0); }, nullptr);
    ASSERT_TRUE(module->addTerms(terms));
    for (char const* w : words) {
        QWDIterator it;
        module->find(qwstring(w), kQWNorwegian, it);
        ASSERT_FALSE(it.isAtEnd()) << w;
        EXPECT_STREQ(it->mHeadword.c_str(), w);
    }
}

TEST_F(QWDAdditionsTest, ReadOnlyModulesAreNeverChanged)
{
    ModuleSource source;
    source.entries.push_back(makeEntry(kQWEnglish, "house"));
    source.entries.back()->mDefinitions.push_back(makeDefinition("maison"));
    qwstring const path = mFiles.build(source, "readonly.qwd");
    std::vector<unsigned char> const before = readFileBytes(path);
    QWD module(mFiles.compressor(), mFiles.tokenizer());
    ASSERT_TRUE(module.setFile(path));
    AssertionRecorder recorder;
    EXPECT_FALSE(module.addTerm(entry(kQWEnglish, kQWFrench, "cat", "cat", "chat")));
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "isModifiable()");
    EXPECT_FALSE(module.deleteTerm(entry(kQWEnglish, kQWFrench, "house", "house", "maison")));
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(QWDAdditionsTest, SynonymsRoundTrip)
{
    std::unique_ptr<QWD> module = create(kQWSynonyms, kQWEnglish);
    EXPECT_EQ(module->getRedLanguage(), kQWEnglish);
    ASSERT_TRUE(module->addTerm(entry(kQWEnglish, kQWSynonyms, "big", "big", "large")));
    EXPECT_EQ(all(*module), (std::vector<std::string>{"1>255 p6 <big> big [:1] | large [:1] r100"}));
    QWDIterator it;
    module->find(qwstring("big"), kQWEnglish, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_STREQ(it->mText.c_str(), "big");
}
