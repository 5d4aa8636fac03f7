// The result-list tests' dictionaries.
#include "listbox_fixture.h"

#include "conjugation_builder_fixture.h"
#include "qwdmanager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

void declarePartsOfSpeech(ModuleSource& source)
{
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("n.", 2 | 0x40 | 0x80));
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("v.", 6 | 0x40 | 0x80));
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("adj.", 3 | 0x40 | 0x80));
}

void addEntry(ModuleSource& source, QWLanguage language, char const* text, char const* partOfSpeech,
              std::vector<char const*> const& definitions, char const* headword = "")
{
    QWTerm entry = makeEntry(language, text, partOfSpeech);
    entry.mHeadword = headword;
    for (char const* d : definitions) entry.mDefinitions.push_back(makeDefinition(d));
    source.entries.push_back(entry);
}

// An English conjugation file that knows "praise" (praised, praising, praises).
char const* const kEnglishConjugation = R"(
language en
class 1
verb 1 praise
  property 54 x
  property 62 x
  property 69 x
)";

}  // namespace

ListBoxModules::ListBoxModules(int nGenerated) : mManager(QWDataManager::create())
{
    if (!mManager) {
        ADD_FAILURE() << "no data manager";
        return;
    }
    ModuleSource own;
    own.red = kQWEnglish;
    own.green = kQWFrench;
    own.product = 0;
    own.definitionRank = 1;  // a dictionary's, not the user's own (100)
    declarePartsOfSpeech(own);
    addEntry(own, kQWEnglish, "house", "n.", {"maison", "domicile"});
    addEntry(own, kQWEnglish, "house arrest", "n.", {"assignation à résidence"}, "house");
    addEntry(own, kQWEnglish, "-ish", "adj.", {"plutôt"});
    addEntry(own, kQWEnglish, "well-known", "adj.", {"célèbre"});
    addEntry(own, kQWEnglish, "praise", "v.", {"louer"});
    addEntry(own, kQWEnglish, "praised", "adj.", {"loué"});
    addEntry(own, kQWFrench, "maison", "n.", {"house"});
    for (int i = 0; i < nGenerated; ++i) {
        std::string word = "b";
        word += static_cast<char>('a' + i / 26);
        word += static_cast<char>('a' + i % 26);
        mGenerated.push_back(word);
        addEntry(own, kQWEnglish, word.c_str(), "n.", {"mot"});
        if (i % 3 == 2) {
            std::string const second = word + " two";
            addEntry(own, kQWEnglish, second.c_str(), "n.", {"deux mots"}, word.c_str());
        }
    }

    ModuleSource brand;
    brand.red = kQWEnglish;
    brand.green = kQWFrench;
    brand.product = 10;
    brand.definitionRank = 1;
    declarePartsOfSpeech(brand);
    addEntry(brand, kQWEnglish, "run", "v.", {"courir", "diriger"});
    addEntry(brand, kQWEnglish, "run down", "v.", {"dénigrer"}, "run");
    addEntry(brand, kQWEnglish, "walk", "v.", {"marcher"});
    addEntry(brand, kQWEnglish, "zoom", "v.", {"vrombir"});

    qwstring const ownPath = mFiles.build(own, "english-french.qwd");
    qwstring const brandPath = mFiles.build(brand, "english-french-brand.qwd");
    EXPECT_EQ(mManager->addDictionaryModule(ownPath), 0);
    EXPECT_EQ(mManager->addDictionaryModule(brandPath), 0);
    std::string const conjugationPath = conjugation::writeConjugationFixture("english.qwc", kEnglishConjugation);
    EXPECT_TRUE(mManager->addStemmingModule(qwstring(conjugationPath.c_str())));

    static std::string const run = std::to_string(std::random_device()());
    static int counter = 0;
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("sorvo-listbox-" + run + "-" + std::to_string(++counter));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    mAdditionsFolder = qwstring(folder.generic_string().c_str());
    mRegistered = true;
}

ListBoxModules::~ListBoxModules()
{
    mManager.reset();  // closes the additions module before its folder goes
    std::error_code error;
    qwstring folder(mAdditionsFolder);
    folder.setEncoding(kQWSUTF8);
    if (!folder.empty()) std::filesystem::remove_all(std::filesystem::path(folder.c_str()), error);
}

std::unique_ptr<RecordingListBox> makeListBox(QWDataManager* manager, unsigned long product, QWLRectangle const& rect)
{
    std::unique_ptr<RecordingListBox> list(new RecordingListBox(manager, rect));
    list->setCaption(kQWLEmptyListCaption, qwstring("(empty)"));
    list->setCaption(kQWLNoExactMatchCaption, qwstring("No entry for <SEARCHSTRING>."));
    list->setCaption(kQWLSuggestionCaption, qwstring("Did you mean <SEARCHSTRING>?"));
    list->setCaption(kQWLRegexCompleteCaption, qwstring("Search complete."));
    list->setCaption(kQWLRegexRunningCaption, qwstring("Searching..."));
    list->setCaption(kQWLRegexMaxResultsCaption, qwstring("First <NRESULTS> matches."));
    list->setCaption(kQWLRegexCancelledCaption, qwstring("Search cancelled."));
    list->setLanguages(kQWEnglish, kQWFrench, product, false);
    return list;
}

std::vector<std::string> wordListTexts(QWDataManager* manager, unsigned long product, unsigned long flags)
{
    std::vector<std::string> out;
    QWDMIterator it;
    manager->begin(kQWEnglish, kQWFrench, product, it);
    for (; !it.isAtEnd(); ++it) {
        qwstring text;
        manager->getQWDManager()->getListBoxText(it, text, flags);
        out.push_back(listboxUtf8(text));
    }
    return out;
}
