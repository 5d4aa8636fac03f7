#include "qwdmanager.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwd.h"
#include "qwfile.h"
#include "qwtokenizer.h"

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

// With one module the walk tests the stored bytes of the terms and decodes only those it may
// settle on, and a long walk's texts are kept for the next one from the same term; the same terms
// split over two modules take the walk that decodes every term. Both must settle on the same
// term, whatever kind of match decides, the first time and again.
TEST_F(ModuleSetTest, APhraseSettlesOnTheSameTermInOneModuleAsOverTwo)
{
    struct Entry {
        char const* text;
        char const* headword;
        char const* partOfSpeech;
    } const entries[] = {
        {"run", "run", "verb"},
        {"Run", "Run", "noun"},  // a second record that folds alike
        {"Run of luck", "Run", "noun"},
        {"run a risk", "run", "noun"},
        {"run a risk", "run", "verb"},
        {"run down", "run", ""},
        {"run away (from)", "run", ""},
        {"run fast \xEF\xBC\x81", "run", ""},  // U+FF01: bytes left to the decoder
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", ""},  // été
        {"l'\xC3\xA9t\xC3\xA9 indien", "\xC3\xA9t\xC3\xA9", ""},
        {"take a seat", "take", "verb"},
        {"take a seat", "take", "noun"},
    };
    ModuleSource whole = pair(kQWEnglish, kQWFrench, 6);
    ModuleSource halves[2] = {pair(kQWEnglish, kQWFrench, 6), pair(kQWEnglish, kQWFrench, 6)};
    for (ModuleSource* source : {&whole, &halves[0], &halves[1]}) {
        source->partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("noun"), 4 | 0xC0));
        source->partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring("verb"), 2 | 0xC0));
    }
    for (size_t i = 0; i < sizeof entries / sizeof entries[0]; ++i) {
        Entry const& e = entries[i];
        for (ModuleSource* source : {&whole, &halves[i % 2]}) {
            QWTerm entry = makeEntry(kQWEnglish, e.text, e.partOfSpeech);
            entry.mHeadword = e.headword;
            entry.mDefinitions.push_back(makeDefinition(e.text));
            source->entries.push_back(entry);
        }
    }
    // Enough terms under "take" for a walk the module keeps (every text plain).
    for (int i = 0; i < 300; ++i) {
        std::string const text = i == 0 ? std::string("take") : "take item " + std::to_string(1000 + i);
        for (ModuleSource* source : {&whole, &halves[i % 2]}) {
            QWTerm entry = makeEntry(kQWEnglish, text.c_str());
            entry.mHeadword = "take";
            entry.mDefinitions.push_back(makeDefinition(text.c_str()));
            source->entries.push_back(entry);
        }
    }
    build(whole);
    std::unique_ptr<QWDManager> split(QWDManager::create());
    split->setTokenizer(mFiles.tokenizer());
    split->addDictionary(build(halves[0], false));
    split->addDictionary(build(halves[1], false));

    // The part-of-speech number the modules gave "noun" (its terms sort after the verbs).
    unsigned long noun = 0;
    QWDMIterator all;
    for (mSet->begin(kQWEnglish, kQWFrench, 6, all); !all.isAtEnd(); ++all)
        if (std::string(all.mPartOfSpeech.c_str()) == "noun") noun = all.mPartOfSpeechNumber;
    ASSERT_NE(noun, 0u);

    struct Case {
        char const* text;
        bool nounOnly;
        char const* expected;  // text and part of speech of the term settled on
    } const cases[] = {
        {"run a risk", false, "run a risk/verb"},                    // the text itself, first of two
        {"run a risk", true, "run a risk/noun"},                     // the text with its part of speech
        {"RUN A RISK", false, "run a risk/verb"},                    // the text folded
        {"run fast", false, "run fast \xEF\xBC\x81/"},              // in a text the decoder reads
        {"run b", false, "run down/"},                               // the first sorting after it
        {"run zz", false, "run/verb"},                               // none: the headword's first term
        {"l'ete indien", false, "l'\xC3\xA9t\xC3\xA9 indien/"},     // folded, accents too
        {"l'\xC3\xA9t\xC3\xA9 indien", false, "l'\xC3\xA9t\xC3\xA9 indien/"},
        {"take item 1299", false, "take item 1299/"},  // the walk's last term
        {"TAKE ITEM 1150", false, "take item 1150/"},
        {"take item 13", false, "take/"},
        {"take b", false, "take item 1001/"},
        {"take a seat", true, "take a seat/noun"},
        {"take a seat", false, "take a seat/verb"},
    };
    for (int round = 0; round < 2; ++round) {
        for (Case const& c : cases) {
            QWTerm search;
            search.mSearchLanguage = kQWEnglish;
            search.mTranslationLanguage = kQWFrench;
            search.mProduct = 6;
            search.mText = c.text;
            QWTokenList tokens;
            unsigned long count = 0;
            mFiles.tokenizer()->getTokens(tokens, count, kQWEnglish, search.mText);
            ASSERT_FALSE(tokens.empty()) << c.text;
            search.mHeadword = tokens.begin()->mFirst;
            search.mPartOfSpeechNumber = c.nounOnly ? noun : 0;
            std::string found[2];
            QWDManager* const sets[2] = {mSet.get(), split.get()};
            for (int k = 0; k < 2; ++k) {
                QWDMIterator it;
                sets[k]->find(search, 6, it);
                ASSERT_FALSE(it.isAtEnd()) << c.text;
                found[k] = std::string(it.mText.c_str()) + "/" + it.mPartOfSpeech.c_str();
                EXPECT_EQ(it->mDefinitions.size(), 1u) << c.text;  // the term is read whole
            }
            EXPECT_EQ(found[0], c.expected) << c.text << ", round " << round;
            EXPECT_EQ(found[1], c.expected) << c.text << ", round " << round;
        }
    }
}

// Kept walks are found by where they start; a walk kept again replaces the older one, and
// dropping the older one (the oldest go first when the room is used up) leaves the newer found.
TEST_F(ModuleSetTest, AWalkKeptAgainOutlivesTheOneItReplaced)
{
    ModuleSource source = pair(kQWEnglish, kQWFrench, 6);
    add(source, kQWEnglish, "run");
    build(source);
    QWD* const module = mSet->getQWD(0);
    ASSERT_TRUE(module->open(QWFile::kQWReadOnly));
    auto walk = [](unsigned long position) {
        std::unique_ptr<QWDPhraseTexts> texts(new QWDPhraseTexts);
        texts->position = position;
        texts->termOffset = 7;
        texts->texts.assign(QWD::kPhraseTextBytes / 3 + 1, 'x');  // three overfill the room
        return texts;
    };
    std::unique_ptr<QWDPhraseTexts> first = walk(1);
    std::unique_ptr<QWDPhraseTexts> again = walk(1);
    QWDPhraseTexts const* const firstKept = first.get();
    QWDPhraseTexts const* const againKept = again.get();
    module->keepPhraseTexts(std::move(first));
    EXPECT_EQ(module->phraseTexts(1, 7), firstKept);
    EXPECT_EQ(module->phraseTexts(1, 8), nullptr);
    module->keepPhraseTexts(std::move(again));
    EXPECT_EQ(module->phraseTexts(1, 7), againKept);
    module->keepPhraseTexts(walk(2));  // drops the first
    EXPECT_EQ(module->phraseTexts(1, 7), againKept);
    ASSERT_NE(module->phraseTexts(2, 7), nullptr);
    module->keepPhraseTexts(walk(3));  // drops the second
    EXPECT_EQ(module->phraseTexts(1, 7), nullptr);
    ASSERT_NE(module->phraseTexts(3, 7), nullptr);
    module->close();
    EXPECT_EQ(module->phraseTexts(3, 7), nullptr);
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
