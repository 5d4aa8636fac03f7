// The converted FreeDict modules through the engine's facade, as the program uses them: exact,
// approximate and stemmed look-ups of everyday words. Runs on the modules that
// scripts/dictionaries.sh wrote into <repo>/dictionaries (scripts/test.sh converts them before the
// tests); without them, or without the FreeDict packages, there is nothing to look up and the
// tests are skipped with the reason.
#include "qwdatamanager.h"
#include "qwdmiterator.h"
#include "qwstem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string const kModules = std::string(SORVO_SOURCE_DIR) + "/dictionaries";

class RealDictionaries : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::error_code ec;
        if (!fs::exists(kModules + "/freedict-eng-deu.qwd", ec)) return;
        sManager.reset(QWDataManager::create());
        if (!sManager) return;
        for (fs::directory_iterator it(kModules, ec), end; !ec && it != end; it.increment(ec)) {
            std::string const path = it->path().string();
            if (it->path().extension() == ".qwd") {
                EXPECT_EQ(sManager->addDictionaryModule(qwstring(path.c_str())), 0) << path;
            } else if (it->path().extension() == ".qwc") {
                sManager->addStemmingModule(qwstring(path.c_str()));
            }
        }
    }
    static void TearDownTestSuite() { sManager.reset(); }

    void SetUp() override
    {
        if (!sManager) GTEST_SKIP() << "no converted modules in " << kModules << " (run scripts/dictionaries.sh)";
    }

    // The translations of every term filed under the headword the look-up lands on.
    static std::vector<std::string> translations(char const* text, QWLanguage from, QWLanguage to, std::string& headword)
    {
        QWDMIterator it;
        sManager->find(qwstring(text), from, to, 0, it);
        std::vector<std::string> out;
        headword = it.isAtEnd() ? std::string() : it->mHeadword.c_str();
        for (; !it.isAtEnd() && headword == it->mHeadword.c_str(); ++it)
            for (QWList<QWDefinition>::const_iterator d = it->mDefinitions.begin(); !d.isAtEnd(); ++d)
                out.push_back(d->mText.c_str());
        return out;
    }

    static std::unique_ptr<QWDataManager> sManager;
};

std::unique_ptr<QWDataManager> RealDictionaries::sManager;

bool contains(std::vector<std::string> const& list, std::string const& text)
{
    for (std::string const& s : list)
        if (s == text) return true;
    return false;
}

TEST_F(RealDictionaries, ExactLookUpsFindTheEverydayTranslation)
{
    struct Case {
        char const* text;
        QWLanguage from;
        QWLanguage to;
        char const* translation;
    };
    Case const cases[] = {
        {"house", kQWEnglish, kQWGerman, "Haus"},
        {"Haus", kQWGerman, kQWEnglish, "house"},
        {"maison", kQWFrench, kQWEnglish, "house"},
    };
    for (Case const& c : cases) {
        std::string headword;
        std::vector<std::string> const found = translations(c.text, c.from, c.to, headword);
        EXPECT_EQ(headword, c.text);
        EXPECT_TRUE(contains(found, c.translation)) << c.text << " lacks " << c.translation;
    }
}

// The engine's approximate match keeps the first two letters (so "huose" cannot reach "house")
// and lets a letter more or less and two edits through.
TEST_F(RealDictionaries, MisspellingFindsTheWordApproximately)
{
    QWList<qwstring> matches;
    sManager->getApproximateMatches(qwstring("housse"), kQWEnglish, kQWGerman, 0, 0, matches);
    bool found = false;
    for (QWList<qwstring>::const_iterator m = matches.begin(); !m.isAtEnd(); ++m)
        found = found || std::string(m->c_str()) == "house";
    EXPECT_TRUE(found);
}

TEST_F(RealDictionaries, PluralFindsItsNounByStem)
{
    if (!sManager->isConjugationLanguageAvailable(kQWEnglish))
        GTEST_SKIP() << "no English conjugation file in " << kModules;
    QWList<QWPair<QWStem, QWDMIterator>> stems;
    sManager->getStems(stems, qwstring("houses"), kQWEnglish, kQWGerman, 0, 1);
    bool found = false;
    for (QWList<QWPair<QWStem, QWDMIterator>>::const_iterator s = stems.begin(); !s.isAtEnd(); ++s)
        found = found || (!s->mSecond.isAtEnd() && std::string(s->mSecond->mHeadword.c_str()) == "house");
    EXPECT_TRUE(found);
}

}  // namespace
