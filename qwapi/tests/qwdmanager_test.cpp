#include "qwdmanager.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwd.h"
#include "qwfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ModuleSetTest : public ::testing::Test {
protected:
    ModuleSetTest() : mSet(QWDManager::create()) { mSet->setTokenizer(mFiles.tokenizer()); }

    static ModuleSource pair(QWLanguage a, QWLanguage b, unsigned long product, unsigned long rank = 10)
    {
        ModuleSource source;
        source.red = a;
        source.green = b;
        source.product = product;
        source.definitionRank = rank;
        return source;
    }

    static void add(ModuleSource& source, QWLanguage language, char const* text, char const* headword = "",
                    char const* translation = "x")
    {
        QWTerm entry = makeEntry(language, text);
        entry.mHeadword = headword;
        entry.mDefinitions.push_back(makeDefinition(translation));
        source.entries.push_back(entry);
    }

    QWD* build(ModuleSource const& source, bool registered = true)
    {
        qwstring const path = mFiles.build(source, "set.qwd");
        mModules.push_back(std::make_unique<QWD>(mFiles.compressor(), mFiles.tokenizer()));
        EXPECT_TRUE(mModules.back()->setFile(path));
        if (registered) mSet->addDictionary(mModules.back().get());
        return mModules.back().get();
    }

    ModuleFiles mFiles;
    std::vector<std::unique_ptr<QWD>> mModules;
    std::unique_ptr<QWDManager> mSet;
};

}  // namespace

TEST_F(ModuleSetTest, ListsModulesByDefinitionRankInRegistrationOrder)
{
    ModuleSource source = pair(kQWEnglish, kQWFrench, 6);
    add(source, kQWEnglish, "word");
    unsigned long const ranks[] = {20, 10, 20, 100};
    QWD* modules[4];
    for (int i = 0; i < 4; ++i) {
        source.definitionRank = ranks[i];
        modules[i] = build(source);
    }
    mSet->addDictionary(modules[0]);  // already listed: not added twice
    ASSERT_EQ(mSet->size(), 4u);
    QWD* const expected[] = {modules[1], modules[0], modules[2], modules[3]};
    for (unsigned long n = 0; n < 4; ++n) {
        EXPECT_EQ(mSet->getQWD(n), expected[n]) << n;
        EXPECT_EQ(expected[n]->getListPosition(), n + 1);
    }

    AssertionRecorder recorder;
    mSet->addDictionary(nullptr);
    EXPECT_EQ(mSet->getQWD(4), nullptr);
    EXPECT_EQ(mSet->removeQWD(4), nullptr);
    EXPECT_EQ(recorder.reports().size(), 3u);
    EXPECT_EQ(mSet->size(), 4u);

    EXPECT_EQ(mSet->removeQWD(1), modules[0]);
    EXPECT_EQ(mSet->size(), 3u);
    EXPECT_EQ(modules[2]->getListPosition(), 2u);
    EXPECT_EQ(modules[3]->getListPosition(), 3u);
}

TEST_F(ModuleSetTest, SetUpUsesTheMatchingProductsAndClosesOtherPairs)
{
    ModuleSource zero = pair(kQWEnglish, kQWFrench, 0);
    add(zero, kQWFrench, "maison");
    ModuleSource two = pair(kQWEnglish, kQWFrench, 2);
    add(two, kQWFrench, "chat");
    ModuleSource six = pair(kQWEnglish, kQWFrench, 6);
    add(six, kQWFrench, "chien");
    ModuleSource german = pair(kQWEnglish, kQWGerman, 0);
    add(german, kQWGerman, "Haus");
    QWD* zeroModule = build(zero);
    build(two);
    QWD* sixModule = build(six);
    QWD* germanModule = build(german);
    ASSERT_TRUE(germanModule->open(QWFile::kQWReadOnly));
    ASSERT_TRUE(sixModule->open(QWFile::kQWReadOnly));

    QWDMIterator it;
    mSet->begin(kQWFrench, kQWEnglish, 0, it);
    EXPECT_EQ(it.getIterators().size(), 2u);
    EXPECT_FALSE(germanModule->isOpen());
    EXPECT_FALSE(sixModule->isOpen());
    EXPECT_TRUE(zeroModule->isOpen());
    std::vector<std::string> texts;
    for (; !it.isAtEnd(); ++it) texts.push_back(it.mText.c_str());
    EXPECT_EQ(texts, (std::vector<std::string>{"chat", "maison"}));

    mSet->closeDictionary(kQWFrench, kQWEnglish, 2);
    EXPECT_FALSE(zeroModule->isOpen());

    // Empty text is begin; a pair without modules gives an empty iterator.
    mSet->find(qwstring(""), kQWFrench, kQWEnglish, 2, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(std::string(it.mText.c_str()), "chat");
    mSet->begin(kQWSpanish, kQWEnglish, 0, it);
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_TRUE(it.getIterators().empty());
    mSet->closeAllDictionaries();
    for (auto const& module : mModules) EXPECT_FALSE(module->isOpen());
}

TEST_F(ModuleSetTest, FindRefinesAMultiWordTextToTheEntryThatHoldsIt)
{
    ModuleSource source = pair(kQWEnglish, kQWFrench, 6);
    add(source, kQWEnglish, "run", "run");
    add(source, kQWEnglish, "run down", "run");
    add(source, kQWEnglish, "run away (from)", "run");
    add(source, kQWEnglish, "runway");
    build(source);

    struct Case {
        char const* text;
        char const* expected;
    } const cases[] = {
        {"run away", "run away (from)"},  // the entry whose text contains the search text
        {"Run Away", "run away (from)"},  // candidate A: contains it folded
        {"run b", "run down"},            // candidate B: the first that sorts after the text
        {"run zz", "run"},                // neither: where the headword look-up put it
        {"run", "run"},
        {"runway", "runway"},
    };
    for (Case const& c : cases) {
        QWDMIterator it;
        mSet->find(qwstring(c.text), kQWEnglish, kQWFrench, 6, it);
        ASSERT_FALSE(it.isAtEnd()) << c.text;
        EXPECT_EQ(std::string(it.mText.c_str()), c.expected) << c.text;
    }
}

TEST_F(ModuleSetTest, FindTakesATextWithoutWordCharactersWhole)
{
    ModuleSource source = pair(kQWEnglish, kQWChinese, 6);
    add(source, kQWChinese, "\xE4\xB8\x80", "\xE4\xB8\x80");              // U+4E00
    add(source, kQWChinese, "\xE4\xB8\x81", "\xE4\xB8\x81");              // U+4E01
    add(source, kQWChinese, "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87");  // U+4E2D U+6587
    build(source);
    QWDMIterator it;
    mSet->find(qwstring("\xE4\xB8\xAD\xE6\x96\x87"), kQWChinese, kQWEnglish, 6, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(std::string(it.mHeadword.c_str()), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST_F(ModuleSetTest, FindWithoutTokenizerIsReportedAndEmpty)
{
    ModuleSource source = pair(kQWEnglish, kQWFrench, 6);
    add(source, kQWEnglish, "run");
    build(source);
    mSet->setTokenizer(nullptr);
    AssertionRecorder recorder;
    QWDMIterator it;
    mSet->find(qwstring("run"), kQWEnglish, kQWFrench, 6, it);
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_EQ(recorder.reports().size(), 1u);
}

TEST_F(ModuleSetTest, RendersTheMergedTermThroughTheSetsTables)
{
    ModuleSource source = pair(kQWEnglish, kQWFrench, 6);
    add(source, kQWEnglish, "run", "", "courir");
    build(source);
    QWDMIterator it;
    mSet->find(qwstring("run"), kQWEnglish, kQWFrench, 6, it);
    ASSERT_TRUE(mSet->getFeatureCodeTable().isBound());
    qwstring marked, list;
    mSet->toTaggedText(it, marked, 1);
    mSet->getListBoxText(it, list, 1);
    EXPECT_NE(std::string(marked.c_str()).find("courir"), std::string::npos);
    EXPECT_NE(std::string(list.c_str()).find("courir"), std::string::npos);
    EXPECT_EQ(std::string(list.c_str()).find("\\M"), std::string::npos);  // marks replaced
    qwstring own;
    mSet->toKestrivantaTaggedText(it, own, 1);
    EXPECT_EQ(std::string(own.c_str()), std::string(marked.c_str()));
    // The main-feature flag: feature 19 only for the brand content's low table.
    EXPECT_TRUE(mSet->hasMainFeatureFlag(19, 8));
    EXPECT_FALSE(mSet->hasMainFeatureFlag(19, 6));
    EXPECT_TRUE(mSet->hasMainFeatureFlag(33, 6));

    QWDMIterator end;
    qwstring empty("stale");
    mSet->getListBoxText(end, empty, 1);
    EXPECT_TRUE(empty.empty());
}

TEST(QWModuleType, EqualityComparesLanguagesAndProductOnly)
{
    QWModuleType const a(kQWEnglish, kQWFrench, 6, 0x70000000, 100, qwstring("a.qwd"));
    QWModuleType const b(kQWEnglish, kQWFrench, 6, 0x54000000, 0, qwstring("b.qwd"));
    QWModuleType const c(kQWEnglish, kQWFrench, 2, 0x70000000, 100, qwstring("a.qwd"));
    QWModuleType const d(kQWEnglish, kQWGerman, 6, 0x70000000, 100, qwstring("a.qwd"));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == d);
    QWModuleType copy;
    copy = a;
    EXPECT_EQ(std::string(copy.mName.c_str()), "a.qwd");
    EXPECT_EQ(copy.mFileSize, 100u);
    EXPECT_EQ(copy.mType, 0x70000000u);
}
