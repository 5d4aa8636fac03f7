// The converted FreeDict modules through the engine's facade, as the program uses them: exact,
// approximate and stemmed look-ups of everyday words. Runs on the modules that
// scripts/dictionaries.sh wrote into <repo>/dictionaries (scripts/test.sh converts them before the
// tests); without them, or without the FreeDict packages, there is nothing to look up and the
// tests are skipped with the reason.
#include "qwdatamanager.h"
#include "qwdmanager.h"
#include "qwdmiterator.h"
#include "qwstem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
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

// ---- Every result as it was ----
//
// The look-up path may be made faster and the modules laid out anew, but what a look-up finds must
// not change. tests/lookup-golden.txt holds, for 1,000 headwords drawn from each installed FreeDict
// index (a fixed seed), the number of terms an exact look-up shows and a hash of each one's text:
// the term as printed (headword, text, part of speech, features, every definition with its
// features) and its list text. Setting SORVO_WRITE_LOOKUP_GOLDEN to a path writes the file anew.

char const* const kSources = "/usr/share/dictd";
size_t const kGoldenWordsPerIndex = 1000;

// FreeDict's language codes for the engine's languages.
QWLanguage languageOf(std::string const& code)
{
    static std::pair<char const*, QWLanguage> const kCodes[] = {
        {"eng", kQWEnglish}, {"fra", kQWFrench},     {"spa", kQWSpanish},   {"deu", kQWGerman},
        {"ita", kQWItalian}, {"por", kQWPortuguese}, {"nor", kQWNorwegian}, {"lat", kQWLatin},
        {"rus", kQWRussian}, {"nld", kQWDutch},      {"pol", kQWPolish},
    };
    for (auto const& c : kCodes)
        if (code == c.first) return c.second;
    return kQWNoLanguage;
}

uint64_t fnv1a(std::string const& bytes, uint64_t h = 1469598103934665603ull)
{
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The headwords drawn from one index file: dictd's own records and blank keys aside, shuffled with
// a fixed seed, the first kGoldenWordsPerIndex.
std::vector<std::string> drawGoldenWords(std::string const& index)
{
    std::vector<std::string> keys;
    std::ifstream in(index);
    for (std::string line; std::getline(in, line);) {
        std::string const key = line.substr(0, line.find('\t'));
        if (!key.empty() && key.compare(0, 2, "00") != 0 && key[0] != ' ') keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::mt19937 random(38);
    std::shuffle(keys.begin(), keys.end(), random);
    if (keys.size() > kGoldenWordsPerIndex) keys.resize(kGoldenWordsPerIndex);
    return keys;
}

// "word TAB terms TAB hash" of an exact look-up as sorvo-cli shows it: the terms from the landing
// place while their headword or text is the word.
std::string goldenLine(QWDataManager& manager, std::string const& word, QWLanguage from, QWLanguage to)
{
    qwstring key(word.c_str());
    QWDMIterator it;
    manager.find(key, from, to, 0, it);
    key.trim();
    unsigned long terms = 0;
    uint64_t hash = fnv1a("");
    for (; !it.isAtEnd(); ++it, ++terms) {
        if (it->mHeadword.compare(key, true, true, from) != 0 && it->mText.compare(key, true, true, from) != 0) break;
        std::ostringstream printed;
        it->print(printed);
        qwstring listText;
        manager.getQWDManager()->getListBoxText(it, listText, 0);
        listText.setEncoding(kQWSUTF8);
        hash = fnv1a(printed.str(), hash);
        hash = fnv1a(std::string(listText.c_str(), static_cast<size_t>(listText.size())), hash);
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return word + "\t" + std::to_string(terms) + "\t" + digits;
}

TEST_F(RealDictionaries, LookUpsFindWhatTheyAlwaysFound)
{
    std::vector<std::string> indexes;
    std::error_code ec;
    for (fs::directory_iterator it(kSources, ec), end; !ec && it != end; it.increment(ec)) {
        std::string const name = it->path().filename().string();
        if (name.compare(0, 9, "freedict-") == 0 && it->path().extension() == ".index") indexes.push_back(name);
    }
    std::sort(indexes.begin(), indexes.end());

    std::vector<std::string> lines;
    for (std::string const& index : indexes) {
        // freedict-SRC-DST.index
        std::string const pair = index.substr(9, 7);
        QWLanguage const from = languageOf(pair.substr(0, 3));
        QWLanguage const to = languageOf(pair.substr(4, 3));
        if (from == kQWNoLanguage || to == kQWNoLanguage) continue;
        lines.push_back("# " + pair);
        for (std::string const& word : drawGoldenWords(std::string(kSources) + "/" + index))
            lines.push_back(goldenLine(*sManager, word, from, to));
    }

    std::string const golden = std::string(SORVO_SOURCE_DIR) + "/tools/freedict/tests/lookup-golden.txt";
    if (char const* path = std::getenv("SORVO_WRITE_LOOKUP_GOLDEN")) {
        std::ofstream out(path);
        for (std::string const& line : lines) out << line << "\n";
        GTEST_SKIP() << "written to " << path;
    }
    std::ifstream in(golden);
    ASSERT_TRUE(in) << golden;
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    ASSERT_EQ(expected.size(), lines.size()) << "the installed FreeDict dictionaries differ from the golden file's";
    size_t differences = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == expected[i]) continue;
        if (++differences <= 20) ADD_FAILURE() << "expected " << expected[i] << "\n     got " << lines[i];
    }
    EXPECT_EQ(differences, 0u);
}

}  // namespace
