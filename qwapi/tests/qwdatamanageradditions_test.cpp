// The user's own entries through the facade: the additions module's name and folder, entries in
// both directions, parts of speech, deleting, refusal.
#include "qwdatamanager_testkit.h"

#include "qwd.h"

#include <algorithm>
#include <filesystem>
#include <random>

using namespace facade;

namespace {

// A fresh folder whose name mixes letter case, removed with everything in it.
class MixedCaseFolder {
public:
    MixedCaseFolder()
    {
        static std::string const run = std::to_string(std::random_device()());
        static int counter = 0;
        mPath = std::filesystem::u8path(::testing::TempDir()) /
                ("Sorvo-Additions-" + run + "-" + std::to_string(++counter));
        std::filesystem::create_directories(mPath);
    }
    ~MixedCaseFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    std::filesystem::path const& path() const { return mPath; }
    qwstring engine() const { return qwstring(mPath.u8string().c_str()); }
    bool holds(std::string const& name) const { return std::filesystem::exists(mPath / name); }

private:
    std::filesystem::path mPath;
};

std::vector<std::string> definitionTexts(QWTerm const& term)
{
    std::vector<std::string> out;
    for (QWList<QWDefinition>::const_iterator d = term.mDefinitions.begin(); !d.isAtEnd(); ++d)
        out.push_back(utf8(d->mText));
    return out;
}

}  // namespace

TEST_F(FacadeTest, AnEntryOfTheUserIsFoundInBothDirectionsAndCanBeDeleted)
{
    AssertionRecorder recorder;
    registerModules();
    MixedCaseFolder folder;
    ASSERT_TRUE(mManager->addTerm(qwstring("houseboat"), qwstring("n."), 2, qwstring("péniche"), qwstring("n."), 2,
                                  kQWEnglish, kQWFrench, 0, folder.engine()));
    // The file name is lower case; the folder keeps its own spelling.
    EXPECT_TRUE(folder.holds("english-french-additions.qwd"));
    EXPECT_EQ(mManager->getNModules(), 3u);

    QWDMIterator it;
    mManager->find(qwstring("houseboat"), kQWEnglish, kQWFrench, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(utf8(it->mText), "houseboat");
    EXPECT_EQ(definitionTexts(*it), (std::vector<std::string>{"péniche"}));
    EXPECT_TRUE(it.isDefinitionModifiable(0));
    qwstring sense;
    EXPECT_TRUE(it->mDefinitions.begin()->getFeature(74, sense));

    mManager->find(qwstring("péniche"), kQWFrench, kQWEnglish, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(definitionTexts(*it), (std::vector<std::string>{"houseboat"}));

    // A second entry of the pair, asked the other way round and for the add-on product, goes into
    // the same module.
    ASSERT_TRUE(mManager->addTerm(qwstring("bateau"), qwstring("n."), 2, qwstring("boat"), qwstring("n."), 2,
                                  kQWFrench, kQWEnglish, 2, folder.engine()));
    EXPECT_EQ(mManager->getNModules(), 3u);
    mManager->find(qwstring("boat"), kQWEnglish, kQWFrench, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(utf8(it->mText), "boat");

    QWList<QWPair<qwstring, unsigned long>> partsOfSpeech;
    mManager->getAdditionsPartsOfSpeech(partsOfSpeech, kQWEnglish, kQWFrench, 0);
    std::vector<std::string> names;
    for (QWList<QWPair<qwstring, unsigned long>>::const_iterator p = partsOfSpeech.begin(); !p.isAtEnd(); ++p)
        names.push_back(utf8(p->mFirst));
    EXPECT_NE(std::find(names.begin(), names.end(), "n."), names.end());

    mManager->find(qwstring("houseboat"), kQWEnglish, kQWFrench, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_TRUE(it.deleteDefinition(0));
    mManager->find(qwstring("houseboat"), kQWEnglish, kQWFrench, 0, it);
    EXPECT_TRUE(it.isAtEnd() || utf8(it->mText) != "houseboat");

    QWList<QWModuleType> modules;
    mManager->getModuleList(modules);
    EXPECT_EQ(modules.size(), 2u);  // the additions module is not offered for download
    EXPECT_TRUE(recorder.empty());
}

TEST_F(FacadeTest, AnUnwritableFolderRefusesTheEntry)
{
    registerModules();
    qwstring const missing = qwstring((std::filesystem::u8path(::testing::TempDir()) / "no-such-folder-x" / "sub")
                                          .u8string()
                                          .c_str());
    AssertionRecorder recorder;
    EXPECT_FALSE(mManager->addTerm(qwstring("houseboat"), qwstring("n."), 2, qwstring("péniche"), qwstring("n."),
                                   2, kQWEnglish, kQWFrench, 0, missing));
    EXPECT_EQ(mManager->getNModules(), 2u);
    // Nothing to write is no success either.
    MixedCaseFolder folder;
    EXPECT_FALSE(mManager->addTerm(qwstring(""), qwstring("n."), 2, qwstring("péniche"), qwstring("n."), 2,
                                   kQWEnglish, kQWFrench, 0, folder.engine()));
    QWList<QWTerm> none;
    EXPECT_FALSE(mManager->addTerms(none, 0, folder.engine()));
}

TEST_F(FacadeTest, AnExistingAdditionsFileIsKept)
{
    MixedCaseFolder folder;
    {
        std::unique_ptr<QWDataManager> earlier(QWDataManager::create());
        ASSERT_TRUE(earlier->addTerm(qwstring("houseboat"), qwstring(""), 1, qwstring("péniche"), qwstring(""), 1,
                                     kQWEnglish, kQWFrench, 0, folder.engine()));
    }
    // The file is there but not registered: the next entry joins it instead of replacing it.
    registerModules();
    ASSERT_TRUE(mManager->addTerm(qwstring("dinghy"), qwstring(""), 1, qwstring("canot"), qwstring(""), 1,
                                  kQWEnglish, kQWFrench, 0, folder.engine()));
    QWDMIterator it;
    mManager->find(qwstring("houseboat"), kQWEnglish, kQWFrench, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(utf8(it->mText), "houseboat");
    mManager->find(qwstring("dinghy"), kQWEnglish, kQWFrench, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(utf8(it->mText), "dinghy");
}

TEST_F(FacadeTest, AdditionsFilesAreNamedAfterTheProductOrThePair)
{
    struct Case {
        QWLanguage first;
        QWLanguage second;
        unsigned long product;
        char const* text;
        char const* translation;
        char const* file;
    } const cases[] = {
        {kQWFrench, kQWEnglish, 0, "chat", "cat", "english-french-additions.qwd"},
        {kQWEnglish, kQWSynonyms, 0, "big", "large", "english-synonyms-additions.qwd"},
        {kQWGerman, kQWGerman, 0, "Haus", "Gebäude", "german-additions.qwd"},
        {kQWSpanish, kQWEnglish, 8, "casa", "house", "quindel-additions.qwd"},
        {kQWItalian, kQWEnglish, 15, "casa", "house", "zazarevivorurir-additions.qwd"},
    };
    for (Case const& c : cases) {
        MixedCaseFolder folder;
        AssertionRecorder recorder;
        EXPECT_TRUE(mManager->addTerm(qwstring(c.text), qwstring(""), 1, qwstring(c.translation), qwstring(""), 1,
                                      c.first, c.second, c.product, folder.engine()))
            << c.file;
        EXPECT_TRUE(folder.holds(c.file)) << c.file;
        EXPECT_TRUE(recorder.empty()) << c.file;
    }
}
