// The data manager end to end: registration results, listings, look-up forwards, copies, clear.
#include "qwdatamanager_testkit.h"

#include "qwd.h"
#include "qwutilities.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace facade;

namespace {

std::vector<std::string> headwordsFrom(QWDMIterator it, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n && !it.isAtEnd(); ++i, ++it) out.push_back(utf8(it->mHeadword));
    return out;
}

std::string describe(QWModuleType const& m)
{
    return std::to_string(m.mFirstLanguage) + "-" + std::to_string(m.mSecondLanguage) + "/" +
           std::to_string(m.mProduct);
}

std::vector<std::string> describeList(QWList<QWModuleType> const& list)
{
    std::vector<std::string> out;
    for (QWList<QWModuleType>::const_iterator it = list.begin(); !it.isAtEnd(); ++it) out.push_back(describe(*it));
    return out;
}

}  // namespace

TEST_F(FacadeTest, RegistrationResultsTellTheKindOfFile)
{
    std::vector<unsigned char> words(16, 0);
    auto put = [&words](int index, uint32_t value) {
        for (int i = 0; i < 4; ++i) words[index * 4 + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
    };
    struct Case {
        char const* name;
        uint32_t magic;
        uint32_t version;
        size_t length;
        int expected;
    } const cases[] = {
        {"ten bytes", 0xC0C0FFEEu, 0x53000000u, 10, 5},
        {"old module format", 0xC0C0FFEEu, 0x53000000u, 16, 4},
        {"old module format 0x50", 0xC0C0FFEEu, 0x50000000u, 16, 4},
        {"module version 0x55", 0xC0C0FFEEu, 0x55000000u, 16, 5},
        {"module version 0x60", 0xC0C0FFEEu, 0x60000000u, 16, 5},
        {"old catalogue", 0x0CC0D1C0u, 0, 16, 3},
        {"anything", 0x12345678u, 0, 16, 5},
    };
    for (Case const& c : cases) {
        std::fill(words.begin(), words.end(), 0);
        put(0, c.magic);
        put(2, c.version);
        qwstring const path = mFiles.path("hostile.qwd");
        writeFileBytes(path, std::vector<unsigned char>(words.begin(), words.begin() + c.length));
        AssertionRecorder recorder;
        EXPECT_EQ(mManager->addDictionaryModule(path), c.expected) << c.name;
    }
    EXPECT_EQ(mManager->addDictionaryModule(mFiles.path("missing.qwd")), 7);

    // A real module cut short is no module of any kind.
    std::vector<unsigned char> bytes = readFileBytes(mGeneral);
    bytes.resize(bytes.size() / 2);
    qwstring const truncated = mFiles.path("truncated.qwd");
    writeFileBytes(truncated, bytes);
    {
        AssertionRecorder recorder;
        EXPECT_EQ(mManager->addDictionaryModule(truncated), 5);
    }
    EXPECT_EQ(mManager->getNModules(), 0u);

    AssertionRecorder recorder;
    EXPECT_EQ(mManager->addDictionaryModule(mGeneral), 0);
    EXPECT_EQ(mManager->getNModules(), 1u);
    EXPECT_TRUE(recorder.empty());
}

TEST_F(FacadeTest, AManagerWithoutComponentsRefusesEverything)
{
    QWDataManager bare;
    EXPECT_EQ(bare.addDictionaryModule(mGeneral), 7);
    EXPECT_FALSE(bare.addStemmingModule(mGeneral));
    QWDMIterator it;
    bare.find(qwstring("house"), kQWEnglish, kQWFrench, 0, it);
    EXPECT_TRUE(it.isAtEnd());
    QWList<QWLanguage> languages;
    bare.getConjugationLanguageList(languages);
    EXPECT_TRUE(languages.empty());
    QWLanguage a = kQWLatin, b = kQWLatin;
    unsigned long type = 99;
    EXPECT_FALSE(bare.getDictionaryModuleInfo(mGeneral, a, b, type));
}

TEST_F(FacadeTest, ListingsJoinTheGeneralDictionaryAndItsAddOn)
{
    AssertionRecorder recorder;
    registerModules(true);

    QWList<QWModuleType> list;
    mManager->getDictionaryList(list);
    EXPECT_EQ(describeList(list), (std::vector<std::string>{"1-2/2", "1-4/0"}));
    EXPECT_EQ(list.begin()->mFileSize, 0u);

    mManager->getProductList(list);
    EXPECT_EQ(describeList(list), (std::vector<std::string>{"1-2/0", "1-2/2", "1-4/0"}));
    EXPECT_EQ(list.begin()->mFileSize, static_cast<uint32_t>(readFileBytes(mGeneral).size()));
    EXPECT_EQ(utf8(list.begin()->mName), utf8(mGeneral));
    EXPECT_EQ(list.begin()->mType, 0x70000000u);

    mManager->getModuleList(list);
    EXPECT_EQ(list.size(), 3u);

    EXPECT_TRUE(mManager->isLanguagePairAvailable(kQWFrench, kQWEnglish));
    EXPECT_TRUE(mManager->isLanguagePairAvailable(kQWEnglish, kQWGerman));
    EXPECT_FALSE(mManager->isLanguagePairAvailable(kQWFrench, kQWGerman));
    EXPECT_TRUE(mManager->isLanguageAvailable(kQWGerman));
    EXPECT_FALSE(mManager->isLanguageAvailable(kQWSpanish));

    QWLanguage first = kQWLatin, second = kQWLatin;
    unsigned long type = 0;
    EXPECT_TRUE(mManager->getDictionaryModuleInfo(mGerman, first, second, type));
    EXPECT_EQ(first, kQWEnglish);
    EXPECT_EQ(second, kQWGerman);
    EXPECT_EQ(type, 0x70000000u);
    EXPECT_TRUE(recorder.empty());

    // A file that is no module answers false and leaves the outputs alone.
    qwstring const junk = mFiles.path("junk.qwd");
    writeFileBytes(junk, std::vector<unsigned char>(40, 7));
    first = second = kQWLatin;
    EXPECT_FALSE(mManager->getDictionaryModuleInfo(junk, first, second, type));
    EXPECT_EQ(first, kQWLatin);
}

TEST_F(FacadeTest, LookUpsWalkTheMergedWordList)
{
    AssertionRecorder recorder;
    registerModules();
    QWDMIterator it;
    mManager->find(qwstring("house"), kQWEnglish, kQWFrench, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(utf8(it->mText), "house");
    // The add-on's phrase is merged into the word list of product 0.
    EXPECT_EQ(headwordsFrom(it, 3), (std::vector<std::string>{"house", "house", "house"}));

    mManager->begin(kQWEnglish, kQWFrench, 2, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(utf8(it->mHeadword), "call");
    mManager->end(kQWEnglish, kQWFrench, 0, it);
    EXPECT_TRUE(it.isAtEnd());
    --it;
    EXPECT_EQ(utf8(it->mHeadword), "realize");

    mManager->find(qwstring("parler"), kQWFrench, kQWEnglish, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(utf8(it->mText), "parler");
    ASSERT_EQ(it->mDefinitions.size(), 2u);

    QWTerm key;
    key.mSearchLanguage = kQWEnglish;
    key.mTranslationLanguage = kQWFrench;
    key.mHeadword = "hover";
    mManager->find(key, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(utf8(it->mText), "hover");
    EXPECT_TRUE(recorder.empty());
}

TEST_F(FacadeTest, ApproximateMatchesNeedTheSharedPrefix)
{
    AssertionRecorder recorder;
    registerModules(true);
    QWList<qwstring> out;
    mManager->getApproximateMatches(qwstring("hosue"), kQWEnglish, kQWFrench, 0, 0, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(utf8(*out.begin()), "house");
    // The default prefix of two letters: a typing slip in the second letter is never found.
    mManager->getApproximateMatches(qwstring("huose"), kQWEnglish, kQWFrench, 0, 0, out);
    EXPECT_TRUE(out.empty());
    // Two modules of the pair offer the same headword: it is listed once.
    mManager->getApproximateMatches(qwstring("hous"), kQWEnglish, kQWGerman, 0, 2, out);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_TRUE(recorder.empty());
}

TEST_F(FacadeTest, CopiesShareTheModulesAndTheLastOneDeletesThem)
{
    registerModules();
    mManager->clearRendererStrings();
    mManager->setRendererString(1, qwstring("Phrases"));
    {
        QWDataManager copy(*mManager);
        EXPECT_EQ(copy.getNModules(), 2u);
        EXPECT_EQ(copy.getQWDManager(), mManager->getQWDManager());
        qwstring label;
        EXPECT_TRUE(copy.getStringPool().getString(1, label));
        QWDataManager assigned;
        assigned = copy;
        assigned = assigned;
        EXPECT_EQ(assigned.getNModules(), 2u);
    }
    // The copies are gone; the original still reads its modules.
    QWDMIterator it;
    mManager->find(qwstring("house"), kQWEnglish, kQWFrench, 0, it);
    ASSERT_FALSE(it.isAtEnd());

    QWDataManager* moved = new QWDataManager(*mManager);
    mManager.reset();
    EXPECT_EQ(moved->getNModules(), 2u);
    moved->find(qwstring("hover"), kQWEnglish, kQWFrench, 0, it);
    EXPECT_FALSE(it.isAtEnd());
    it.clear();
    delete moved;
}

TEST_F(FacadeTest, ClearForgetsEverythingAndRegisteringAgainWorks)
{
    registerModules();
    registerConjugation();
    mManager->clear();
    EXPECT_EQ(mManager->getNModules(), 0u);
    QWList<QWLanguage> languages;
    mManager->getConjugationLanguageList(languages);
    EXPECT_TRUE(languages.empty());
    QWDMIterator it;
    mManager->find(qwstring("house"), kQWEnglish, kQWFrench, 0, it);
    EXPECT_TRUE(it.isAtEnd());

    registerModules();
    mManager->find(qwstring("house"), kQWEnglish, kQWFrench, 0, it);
    EXPECT_FALSE(it.isAtEnd());
}

TEST_F(FacadeTest, ConjugationModulesAreListedPerFile)
{
    AssertionRecorder recorder;
    registerConjugation();
    std::string const english = writeConjugation("english2.qwc", kEnglishConjugation);
    ASSERT_TRUE(mManager->addStemmingModule(qwstring(english.c_str())));
    EXPECT_FALSE(mManager->addStemmingModule(mGeneral));
    EXPECT_FALSE(mManager->addStemmingModule(mFiles.path("missing.qwc")));

    QWList<QWLanguage> languages;
    mManager->getConjugationLanguageList(languages);
    std::vector<int> codes;
    for (QWList<QWLanguage>::const_iterator it = languages.begin(); !it.isAtEnd(); ++it) codes.push_back(*it);
    EXPECT_EQ(codes, (std::vector<int>{kQWEnglish, kQWFrench, kQWEnglish}));
    EXPECT_TRUE(mManager->isConjugationLanguageAvailable(kQWFrench));
    EXPECT_FALSE(mManager->isConjugationLanguageAvailable(kQWGerman));

    QWList<QWModuleType> modules;
    mManager->getConjugationModuleList(modules);
    EXPECT_EQ(describeList(modules), (std::vector<std::string>{"1-1/0", "2-2/0", "1-1/0"}));

    QWLanguage language = kQWLatin;
    unsigned long version = 0;
    EXPECT_TRUE(mManager->getStemmingModuleInfo(qwstring(english.c_str()), language, version));
    EXPECT_EQ(language, kQWEnglish);
    EXPECT_EQ(version >> 24, 0x70u);
    EXPECT_TRUE(recorder.empty());
}

TEST(DataManagerNumbers, RangesAndListsInWords)
{
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    struct Case {
        char const* text;
        unsigned long maximum;
        std::vector<std::string> numbers;
    } const cases[] = {
        {"8-11, 3", 10, {"8", "9", "10", "11", "3"}},
        {"8-11, 3", 3, {"8", "9", "10"}},
        {"11-8", 10, {"11"}},
        {"8-011", 10, {"8", "9", "10", "11"}},
        {"8,,3,", 10, {"8", "3"}},
        {"-5, x, 4-y, 7", 10, {"7"}},
        {"98-101", 10, {"98", "99", "100", "101"}},
        {"5", 0, {}},
    };
    for (Case const& c : cases) {
        QWList<QWPair<qwstring, qwstring>> out;
        manager->getTranslatedNumbers(out, qwstring(c.text), kQWEnglish, c.maximum);
        std::vector<std::string> numbers;
        for (QWList<QWPair<qwstring, qwstring>>::const_iterator it = out.begin(); !it.isAtEnd(); ++it) {
            numbers.push_back(utf8(it->mFirst));
            EXPECT_FALSE(it->mSecond.empty()) << c.text;
        }
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
    QWList<QWPair<qwstring, qwstring>> out;
    manager->getTranslatedNumbers(out, qwstring("3"), kQWEnglish, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(utf8(out.begin()->mSecond), "three");
}

TEST_F(FacadeTest, RegularExpressionsAreDrivenOnePositionAtATime)
{
    AssertionRecorder recorder;
    registerModules();
    QWDMIterator it;
    mManager->initRegex(qwstring("hous*"), kQWEnglish, kQWFrench, 0, QWDMRegexOptions(), it);
    std::vector<std::string> matches;
    for (int steps = 0; !it.isAtEnd() && steps < 1000; ++steps, ++it)
        if (it.isRegexMatch()) matches.push_back(utf8(it->mText));
    EXPECT_NE(std::find(matches.begin(), matches.end(), "household"), matches.end());
    EXPECT_EQ(std::find(matches.begin(), matches.end(), "hover"), matches.end());
    EXPECT_TRUE(recorder.empty());

    // A POSIX pattern that does not compile matches nothing and ends the search at once.
    QWDMRegexOptions posix;
    posix.mUsePosix = true;
    mManager->initRegex(qwstring("hous[e"), kQWEnglish, kQWFrench, 0, posix, it);
    EXPECT_FALSE(it.isRegexMatch());

    QWDataManager bare;
    bare.initRegex(qwstring("hous*"), kQWEnglish, kQWFrench, 0, QWDMRegexOptions(), it);
    EXPECT_TRUE(it.isAtEnd());
}

TEST_F(FacadeTest, ABrokenConjugationFileIsRefused)
{
    std::string const english = writeConjugation("english.qwc", kEnglishConjugation);
    std::vector<unsigned char> bytes = readFileBytes(qwstring(english.c_str()));
    bytes.resize(bytes.size() / 3);
    qwstring const broken = mFiles.path("broken.qwc");
    writeFileBytes(broken, bytes);
    {
        AssertionRecorder recorder;
        EXPECT_FALSE(mManager->addStemmingModule(broken));
    }
    QWList<QWLanguage> languages;
    mManager->getConjugationLanguageList(languages);
    EXPECT_TRUE(languages.empty());
    QWVerb verb;
    EXPECT_FALSE(mManager->getVerb(kQWEnglish, qwstring("praise"), verb));
}
