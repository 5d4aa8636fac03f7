// German and English conjugation on small files: the German stem-change types (which may rewrite
// the ending), separable prefixes with both word orders, participle declension, the auxiliaries
// looked up as verbs, the imperative's display text; the English spelling rules, irregular pasts,
// "be" and "have" by class, modal verbs and the progressive and perfect tenses.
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

// ---- German ----

class GermanTest : public ::testing::Test {
protected:
    void SetUp() override { openSample(c, "german.qwc", germanSource()); }
    OpenConjugator c;
};

TEST_F(GermanTest, StemChangeTypes)
{
    FormCase const cases[] = {
        {"sprechen", 76, 37, "spreche"}, {"sprechen", 76, 38, "sprichst"}, {"sprechen", 76, 39, "spricht"},
        {"sprechen", 76, 40, "sprechen"}, {"sprechen", 79, 37, "sprach"}, {"sprechen", 79, 40, "sprachen"},
        {"sprechen", 83, 37, "spräche"}, {"sprechen", 82, 38, "sprechest"}, {"sprechen", 89, 38, "sprich"},
        {"sprechen", 89, 41, "sprecht"},
        {"fahren", 76, 38, "fährst"}, {"fahren", 76, 39, "fährt"}, {"fahren", 76, 41, "fahrt"},
        {"halten", 76, 38, "hältst"}, {"halten", 76, 39, "hält"}, {"halten", 76, 41, "haltet"},
        {"halten", 76, 37, "halte"}, {"halten", 79, 41, "hieltet"},
        {"gebären", 76, 38, "gebierst"}, {"gebären", 76, 40, "gebären"},
        {"lesen", 76, 38, "liest"}, {"lesen", 76, 39, "liest"}, {"lesen", 79, 38, "lasest"},
        {"laufen", 76, 38, "läufst"}, {"laufen", 76, 40, "laufen"},
        {"warten", 89, 38, "warte"}, {"sprechen", 89, 42, "sprechen"},
        {"machen", 79, 37, "machte"}, {"machen", 83, 40, "machten"},
    };
    for (FormCase const& k : cases) EXPECT_EQ(c.form(k.verb, k.tense, k.person), k.form) << k.verb << " " << k.tense;
}

TEST_F(GermanTest, CompoundTensesLookTheAuxiliariesUp)
{
    FormCase const cases[] = {
        {"sprechen", 80, 37, "habe gesprochen"}, {"sprechen", 81, 38, "hattest gesprochen"},
        {"sprechen", 77, 39, "wird sprechen"}, {"sprechen", 78, 37, "werde gesprochen haben"},
        {"sprechen", 85, 37, "würde sprechen"}, {"sprechen", 86, 40, "würden gesprochen haben"},
        {"fahren", 80, 37, "bin gefahren"}, {"fahren", 78, 37, "werde gefahren sein"},
        {"an·fangen", 77, 39, "wird anfangen"}, {"kennen¼lernen", 77, 37, "werde kennen lernen"},
    };
    for (FormCase const& k : cases) EXPECT_EQ(c.form(k.verb, k.tense, k.person), k.form) << k.verb << " " << k.tense;
}

TEST_F(GermanTest, SeparablePrefixesParticiplesAndInfinitive)
{
    EXPECT_EQ(c.forms("an·fangen", 76, 37), (Forms{"fange an", "anfange"}));
    EXPECT_EQ(c.forms("an·fangen", 75, 37),
              (Forms{"anfangend", "anfangende", "anfangendes", "anfangender", "anfangenden", "anfangendem"}));
    EXPECT_EQ(c.forms("machen", 74, 37),
              (Forms{"gemacht", "gemachte", "gemachtes", "gemachter", "gemachten", "gemachtem"}));
    EXPECT_EQ(c.forms("an·fangen", 73, 37), Forms{"anfangen"});
    // "¼" shows as a space, also in the infinitive.
    EXPECT_EQ(c.forms("kennen¼lernen", 73, 37), Forms{"kennen lernen"});
}

TEST_F(GermanTest, ImperativeDisplayText)
{
    EXPECT_EQ(c.display("sprechen", 89, 38), "(du)\tsprich");
    EXPECT_EQ(c.display("sprechen", 89, 41), "(ihr)\tsprecht");
    EXPECT_EQ(c.display("sprechen", 89, 42), "Sprechen Sie!");
    EXPECT_EQ(c.display("sprechen", 89, 40), "Sprechen wir!");
    EXPECT_EQ(c.display("sprechen", 76, 38), "du\tsprichst");

    qwstring details;
    c->getVerbDetails(c.verb("fahren"), details);
    EXPECT_EQ(conjugation::utf8(details), "Partizip Präsens: fahrend\nPartizip Perfekt: gefahren\nAux: sein\n");
}

TEST(GermanConjugation, AnAuxiliaryTheFileLacksIsReportedAndLeftEmpty)
{
    OpenConjugator c;
    openSample(c, "nohaben.qwc", R"(
language de
class 1
  property 27 en
  ending 76 37 e
verb 1 machen
  form 74 gemacht
verb 1 hallen
  form 74 gehallt
)");
    AssertionRecorder recorder;
    // Without the check, "hallen" (where "haben" would stand) would be conjugated.
    EXPECT_EQ(c.form("machen", 80, 37), "gemacht");
    ASSERT_FALSE(recorder.empty());
    EXPECT_EQ(recorder.reports()[0].expression, "findVerb(qwstring(infinitive), offset, auxiliary)");
}

// ---- English ----

TEST(EnglishConjugation, SpellingRulesIrregularsAndAuxiliaries)
{
    OpenConjugator c;
    openSample(c, "english.qwc", englishSource());
    FormCase const cases[] = {
        {"go", 76, 37, "go"}, {"go", 76, 39, "goes"}, {"go", 81, 37, "went"}, {"go", 74, 37, "gone"},
        {"go", 83, 39, "has gone"}, {"go", 83, 37, "have gone"}, {"go", 84, 40, "had gone"},
        {"go", 80, 37, "will have gone"}, {"go", 86, 37, "would have gone"}, {"go", 78, 37, "will go"},
        {"go", 85, 37, "would go"}, {"go", 75, 37, "going"}, {"go", 77, 37, "am going"},
        {"go", 77, 39, "is going"}, {"go", 77, 41, "are going"}, {"go", 79, 37, "will be going"},
        {"go", 82, 39, "was going"}, {"go", 82, 40, "were going"}, {"go", 87, 38, "go"},
        {"be", 76, 37, "am"}, {"be", 76, 39, "is"}, {"be", 81, 38, "were"}, {"be", 81, 39, "was"},
        {"be", 83, 39, "has been"}, {"be", 77, 37, "am being"},
        {"have", 76, 39, "has"}, {"have", 83, 37, "have had"}, {"have", 75, 37, "having"},
        {"stop", 76, 39, "stops"}, {"stop", 81, 37, "stopped"}, {"stop", 75, 37, "stopping"},
        {"try", 76, 39, "tries"}, {"try", 81, 37, "tried"}, {"try", 75, 37, "trying"},
        {"picnic", 81, 37, "picnicked"}, {"picnic", 75, 37, "picnicking"}, {"picnic", 76, 39, "picnics"},
        {"must", 76, 39, "must"}, {"must", 83, 37, "must"},
    };
    for (FormCase const& k : cases) EXPECT_EQ(c.form(k.verb, k.tense, k.person), k.form) << k.verb << " " << k.tense;
    EXPECT_EQ(c.forms("must", 81, 37), Forms{});
    // No -s rule on the verb: no third person at all.
    EXPECT_EQ(c.forms("work", 76, 39), Forms{});
    EXPECT_EQ(c.display("go", 87, 40), "let's\tgo");
    EXPECT_EQ(c.display("go", 87, 38), "(you)\tgo");
}

}  // namespace
