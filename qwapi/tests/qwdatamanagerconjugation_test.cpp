// The conjugation questions through the facade: each binds the conjugator to the language's
// file first, so questions in two languages can alternate.
#include "qwdatamanager_testkit.h"

using namespace facade;

namespace {

std::vector<std::string> texts(QWList<qwstring> const& list)
{
    std::vector<std::string> out;
    for (QWList<qwstring>::const_iterator it = list.begin(); !it.isAtEnd(); ++it) out.push_back(utf8(*it));
    return out;
}

class ConjugationFacadeTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        registerConjugation();
    }
};

}  // namespace

TEST_F(ConjugationFacadeTest, VerbTensesPersonsAndForms)
{
    AssertionRecorder recorder;
    QWVerb verb;
    ASSERT_TRUE(mManager->getVerb(kQWFrench, qwstring("parler"), verb));
    EXPECT_FALSE(mManager->getVerb(kQWGerman, qwstring("parler"), verb));  // no German file

    QWVerb parler;
    ASSERT_TRUE(mManager->getVerb(kQWFrench, qwstring("parler"), parler));
    QWList<int> tenses;
    mManager->getTenses(kQWFrench, parler, tenses, false);
    ASSERT_FALSE(tenses.empty());
    EXPECT_FALSE(tenses.find(80).isAtEnd());
    qwstring name;
    mManager->getTenseName(kQWFrench, 80, name);
    EXPECT_EQ(utf8(name), "présent");
    QWList<int> persons;
    mManager->getPersons(kQWFrench, parler, 80, persons);
    EXPECT_EQ(persons.size(), 6u);
    mManager->getPersonName(kQWFrench, 40, name);
    EXPECT_EQ(utf8(name), "nous");
    mManager->getEnglishPersonDescription(kQWFrench, 40, name);
    EXPECT_FALSE(name.empty());

    qwstring form;
    ASSERT_TRUE(mManager->getConjugation(kQWFrench, parler, 80, 40, form));
    EXPECT_EQ(utf8(form), "parlons");
    QWList<qwstring> forms;
    ASSERT_TRUE(mManager->getConjugation(kQWFrench, parler, 80, 37, forms));
    EXPECT_EQ(texts(forms), (std::vector<std::string>{"parle"}));
    qwstring cell;
    mManager->getConjugationDisplayText(kQWFrench, parler, 9, 80, 40, cell);
    EXPECT_EQ(utf8(cell), "nous\tparlons");

    // An English question in between binds the English file; French answers stay right.
    QWVerb praise;
    ASSERT_TRUE(mManager->getVerb(kQWEnglish, qwstring("praise"), praise));
    mManager->getConjugation(kQWFrench, parler, 80, 41, form);
    EXPECT_EQ(utf8(form), "parlez");
    QWList<int> all;
    mManager->getAllTenses(kQWFrench, all, true);
    EXPECT_FALSE(all.empty());
    EXPECT_TRUE(recorder.empty());
}

TEST_F(ConjugationFacadeTest, MatchingVerbsPutTheFormsInfinitivesFirst)
{
    AssertionRecorder recorder;
    QWList<qwstring> out;
    mManager->getMatchingVerbs(kQWFrench, qwstring("par"), out, true, 20, true, true);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"parler", "partager"}));

    // "parle" is a form of parler: it comes first, then a separator, then the prefix list (here
    // emptied by the removal of repeats, so the separator goes too).
    mManager->getMatchingVerbs(kQWFrench, qwstring("parle"), out, true, 20, true, true);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"parler"}));
    mManager->getMatchingVerbs(kQWFrench, qwstring("parle"), out, true, 20, false, true);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"parler", "", "parler"}));

    // An unbounded maximum keeps everything (maximum + 1 would wrap to 0).
    mManager->getMatchingVerbs(kQWFrench, qwstring("parle"), out, true, 0xFFFFFFFFul, false, true);
    EXPECT_EQ(out.size(), 3u);
    // A maximum of 1 keeps two entries, and a trailing separator goes.
    mManager->getMatchingVerbs(kQWFrench, qwstring("parle"), out, true, 1, false, true);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"parler"}));

    QWList<qwstring> untouched;
    untouched.push_back(qwstring("keep"));
    mManager->getMatchingVerbs(kQWGerman, qwstring("par"), untouched, true, 20, true, true);
    EXPECT_EQ(texts(untouched), (std::vector<std::string>{"keep"}));
    EXPECT_TRUE(recorder.empty());
}
