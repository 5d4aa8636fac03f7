// The stemmed search through the facade: headwords, the "z" spelling of British endings, the
// conjugator's infinitives, one result per entry, and the order of results.
#include "qwdatamanager_testkit.h"

#include "qwstemmer.h"

using namespace facade;

namespace {

class StemTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        registerModules();
        registerConjugation();
    }

    // "text (part of speech)" of every result's entry, in order.
    std::vector<std::string> stems(char const* text, QWLanguage search, QWLanguage translation)
    {
        QWStemResultList results;
        mManager->getStems(results, qwstring(text), search, translation, 0, 1);
        std::vector<std::string> out;
        for (QWStemResultList::const_iterator r = results.begin(); !r.isAtEnd(); ++r)
            out.push_back(utf8(r->mSecond->mText) + " (" + utf8(r->mSecond->mPartOfSpeech) + ")");
        return out;
    }
};

}  // namespace

TEST_F(StemTest, FormsLeadToTheirDictionaryEntries)
{
    AssertionRecorder recorder;
    struct Case {
        char const* text;
        QWLanguage search;
        std::vector<std::string> entries;
    } const cases[] = {
        {"house", kQWEnglish, {"house (n.)"}},
        {"praised", kQWEnglish, {"praise (v.)"}},      // "praized" finds nothing: read as typed
        {"realise", kQWEnglish, {"realize (v.)"}},     // the "z" spelling is the headword
        {"organising", kQWEnglish, {"organize (v.)"}}, // "organizing", a form of organize
        {"utilise", kQWFrench, {"utiliser (v.)"}},    // a French form, not a British spelling
        {"parle", kQWFrench, {"parler (v.)"}},
        {"praise", kQWEnglish, {"praise (v.)"}},      // reached directly and as a form: once
        {"xyzzy", kQWEnglish, {}},
        {"", kQWEnglish, {}},
    };
    for (Case const& c : cases) {
        QWLanguage const translation = c.search == kQWEnglish ? kQWFrench : kQWEnglish;
        EXPECT_EQ(stems(c.text, c.search, translation), c.entries) << c.text;
    }
    EXPECT_TRUE(recorder.empty());
}

TEST_F(StemTest, StemsSayWhatWasMatched)
{
    QWStemResultList results;
    mManager->getStems(results, qwstring("praise"), kQWEnglish, kQWFrench, 0, 1);
    ASSERT_EQ(results.size(), 1u);
    QWStem const& stem = results.begin()->mFirst;
    EXPECT_EQ(stem.mType, kQWVerbStemType);  // part-of-speech number 6
    EXPECT_EQ(stem.mTense, kQWCFirstTense);
    EXPECT_EQ(utf8(stem.mForm), "PRAISE");
    EXPECT_EQ(utf8(stem.mRoot), "praise");
    EXPECT_EQ(utf8(stem.mLabel), "v.");

    mManager->getStems(results, qwstring("household"), kQWEnglish, kQWFrench, 0, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.begin()->mFirst.mType, 2);
    EXPECT_EQ(results.begin()->mFirst.mTense, kQWCFirstTense - 1);
}

TEST_F(StemTest, WithoutModulesOrCollaboratorsThereAreNoStems)
{
    mManager->clear();
    QWStemResultList results;
    mManager->getStems(results, qwstring("house"), kQWEnglish, kQWFrench, 0, 1);
    EXPECT_TRUE(results.empty());

    QWStemmer* stemmer = QWStemmer::create();
    AssertionRecorder recorder;
    stemmer->getStems(results, qwstring("house"), kQWEnglish, kQWFrench, 0, 1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(recorder.reports().size(), 3u);
    delete stemmer;
}

TEST_F(StemTest, EntriesThatBeginTheTextGoFirst)
{
    // Results for the text "house party" as entries "party", "house", "party" again, "cat".
    auto entry = [this](char const* text) {
        QWStemResult result;
        mManager->find(qwstring(text), kQWEnglish, kQWFrench, 0, result.mSecond);
        return result;
    };
    qwstring const text("household items");
    QWStemResultList results;
    QWStemmer::addStem(results, text, entry("praise"));     // foreign to the text: at the end
    QWStemmer::addStem(results, text, entry("house"));      // begins the text: before "praise"
    QWStemmer::addStem(results, text, entry("household"));  // begins the text: before "praise"
    QWStemmer::addStem(results, text, entry("house"));      // listed already
    QWStemmer::addStem(results, text, entry("hover"));      // at the end
    std::vector<std::string> order;
    for (QWStemResultList::const_iterator r = results.begin(); !r.isAtEnd(); ++r)
        order.push_back(utf8(r->mSecond->mText));
    EXPECT_EQ(order, (std::vector<std::string>{"house", "household", "praise", "hover"}));

    QWList<QWDMIterator> iterators;
    QWStemmer::getStemIterators(results, iterators);
    EXPECT_EQ(iterators.size(), 4u);
    results.push_back(entry("house"));
    QWStemmer::getStemIterators(results, iterators);
    EXPECT_EQ(iterators.size(), 4u);  // one per headword position
}
