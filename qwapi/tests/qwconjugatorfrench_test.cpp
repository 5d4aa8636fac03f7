// French conjugation and display texts on a small file: stems and endings, the verb's own
// participles, compound tenses with avoir and être, the six stem-change types, elision of "je",
// reflexive pronouns and agreement marks, and tenses a class does not hold.
#include "assertion_recorder.h"
#include "conjugation_builder_fixture.h"
#include "conjugation_builder_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using conjugation::OpenConjugator;
using conjugation::openSample;
using namespace conjugation;
using Forms = std::vector<std::string>;

namespace {

class FrenchTest : public ::testing::Test {
protected:
    void SetUp() override { openSample(c, "french.qwc", frenchSource()); }
    OpenConjugator c;
};

TEST_F(FrenchTest, SimpleTensesAreStemAndEnding)
{
    struct Case {
        char const* verb;
        int tense;
        int person;
        Forms forms;
    } const cases[] = {
        {"aimer", 73, 37, {"aimer"}},
        {"aimer", 80, 37, {"aime"}},
        {"aimer", 80, 40, {"aimons"}},
        {"aimer", 81, 42, {"aimeront"}},
        {"aimer", 74, 37, {"aimé", "aimée", "aimés", "aimées"}},
        {"finir", 80, 40, {"finissons"}},
        {"finir", 79, 37, {"finissant"}},
        {"aller", 80, 37, {"vais"}},
        {"aller", 81, 37, {"irai"}},
        {"haïr", 80, 37, {"hais"}},
        {"haïr", 80, 40, {"haïssons"}},
        // The verb's own participles stand instead of the class's.
        {"naître", 74, 37, {"né", "née", "nés", "nées"}},
        // A stored empty ending gives the bare stem.
        {"courir", 80, 39, {"cour"}},
        {"courir", 80, 37, {"cours"}},
    };
    for (Case const& k : cases) EXPECT_EQ(c.forms(k.verb, k.tense, k.person), k.forms) << k.verb << " " << k.tense;
}

TEST_F(FrenchTest, ATenseOrPersonTheClassLacksHasNoForm)
{
    // Not the bare stem "aim", which would make "aim" a form of aimer.
    EXPECT_EQ(c.forms("aimer", 86, 37), Forms{});
    EXPECT_EQ(c.forms("courir", 80, 40), Forms{});
    EXPECT_EQ(c.forms("courir", 84, 37), Forms{});  // no participle, no compound form
    qwstring form("x");
    EXPECT_FALSE(c->getConjugation(c.verb("aimer"), 86, 37, form));
    EXPECT_TRUE(form.empty());
}

TEST_F(FrenchTest, CompoundTensesTakeTheAuxiliaryOfTheVerb)
{
    EXPECT_EQ(c.forms("aimer", 84, 37), Forms{"ai aimé"});
    EXPECT_EQ(c.forms("aimer", 82, 37), Forms{"aurai aimé"});
    EXPECT_EQ(c.forms("aller", 84, 37), Forms{"suis allé"});
    EXPECT_EQ(c.forms("passer", 84, 42), Forms{"sont passé"});
    EXPECT_EQ(c.forms("naître", 84, 40), Forms{"sommes né"});
    // The auxiliary class lacks the tense: the participle alone follows a blank.
    EXPECT_EQ(c.forms("aimer", 85, 37), Forms{" aimé"});
}

TEST_F(FrenchTest, StemChangeTypes)
{
    struct Case {
        char const* verb;
        int tense;
        int person;
        char const* form;
    } const cases[] = {
        {"commencer", 80, 40, "commençons"}, {"commencer", 83, 37, "commençais"}, {"commencer", 80, 37, "commence"},
        {"commencer", 83, 40, "commencions"},
        {"mener", 80, 37, "mène"},           {"mener", 81, 37, "mènerai"},        {"mener", 88, 37, "mènerais"},
        {"mener", 80, 40, "menons"},          {"mener", 94, 38, "mène"},           {"mener", 94, 40, "menons"},
        {"céder", 80, 42, "cèdent"},          {"céder", 81, 37, "céderai"},        {"céder", 90, 37, "cède"},
        {"appeler", 80, 37, "appelle"},       {"appeler", 81, 40, "appellerons"},  {"appeler", 80, 40, "appelons"},
        {"appeler", 88, 40, "appellerions"},
        {"acheter", 80, 38, "achètes"},       {"acheter", 81, 40, "achèterons"},   {"acheter", 83, 37, "achetais"},
        {"nettoyer", 80, 37, "nettoie"},      {"nettoyer", 81, 37, "nettoierai"},  {"nettoyer", 94, 38, "nettoie"},
        {"nettoyer", 80, 42, "nettoyent"},    {"nettoyer", 80, 40, "nettoyons"},
    };
    for (Case const& k : cases) EXPECT_EQ(c.form(k.verb, k.tense, k.person), k.form) << k.verb << " " << k.tense;
}

TEST_F(FrenchTest, DisplayTextElidesJeBeforeAVowelOrMuteH)
{
    EXPECT_EQ(c.display("aimer", 80, 37), "j'\taime");
    EXPECT_EQ(c.display("aimer", 80, 37, ' '), "j'aime");
    EXPECT_EQ(c.display("habiter", 80, 37), "j'\thabite");
    EXPECT_EQ(c.display("haïr", 80, 37), "je\thais");
    EXPECT_EQ(c.display("aimer", 84, 37), "j'\tai aimé");
    EXPECT_EQ(c.display("aimer", 80, 38), "tu\taimes");
    EXPECT_EQ(c.display("aimer", 94, 38), "(tu)\taime");
    EXPECT_EQ(c.display("aimer", 74, 37), "aimé");
}

TEST_F(FrenchTest, DisplayTextOfEtreVerbsAndReflexives)
{
    EXPECT_EQ(c.display("aller", 84, 37), "je\tsuis allé(e)");
    EXPECT_EQ(c.display("aller", 84, 40), "nous\tsommes allé(e)s");
    EXPECT_EQ(c.display("aller", 84, 41), "vous\têtes allé(e)(s)");
    // A reflexive verb keeps "je": the pronoun between elides instead.
    EXPECT_EQ(c.display("amuser", 80, 37), "je\tm'amuse");
    EXPECT_EQ(c.display("amuser", 80, 40), "nous\tnous amusons");
    EXPECT_EQ(c.display("amuser", 80, 42), "ils\ts'amusent");
    EXPECT_EQ(c.display("amuser", 84, 37), "je\tme suis amusé(e)");
    EXPECT_EQ(c.display("amuser", 84, 38), "tu\tt'es amusé(e)");
    EXPECT_EQ(c.display("amuser", 84, 39), "il\ts'est amusé(e)");
}

TEST_F(FrenchTest, VerbDetails)
{
    qwstring details;
    c->getVerbDetails(c.verb("aller"), details);
    EXPECT_EQ(conjugation::utf8(details), "participe présent: allant\nparticipe passé: allé(e)(s)\nAux: être\n");
    c->getVerbDetails(c.verb("passer"), details);
    EXPECT_EQ(conjugation::utf8(details),
              "participe présent: passant\nparticipe passé: passé(e)(s)\nAux: être, avoir\n");
    c->getVerbDetails(c.verb("finir"), details);
    EXPECT_EQ(conjugation::utf8(details), "participe présent: finissant\nparticipe passé: fini\n");
}

TEST_F(FrenchTest, TensesAndPersonsComeFromTheClass)
{
    QWList<int> tenses;
    c->getTenses(c.verb("aller"), tenses, false);
    std::vector<int> listed;
    for (QWList<int>::const_iterator it = tenses.begin(); !it.isAtEnd(); ++it) listed.push_back(*it);
    EXPECT_EQ(listed, (std::vector<int>{80, 81, 84}));
    c->getTenses(c.verb("aller"), tenses, true);
    listed.clear();
    for (QWList<int>::const_iterator it = tenses.begin(); !it.isAtEnd(); ++it) listed.push_back(*it);
    EXPECT_EQ(listed, (std::vector<int>{74, 79, 80, 81, 84}));

    QWList<int> persons;
    c->getPersons(c.verb("aller"), 81, persons);
    listed.clear();
    for (QWList<int>::const_iterator it = persons.begin(); !it.isAtEnd(); ++it) listed.push_back(*it);
    EXPECT_EQ(listed, (std::vector<int>{37, 40}));
}

TEST_F(FrenchTest, OutOfRangeTenseIsReportedAndGivesNothing)
{
    AssertionRecorder recorder;
    EXPECT_EQ(c.forms("aimer", 95, 37), Forms{});
    ASSERT_FALSE(recorder.empty());
    EXPECT_EQ(recorder.reports()[0].expression, "tense >= kQWCFirstTense && tense <= kQWCFRLastTense");
}

}  // namespace
