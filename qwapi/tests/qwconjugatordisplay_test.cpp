// Tense and person questions of the conjugation dialog: tense ranges, names from the file (also
// far past its end), the English person descriptions, persons of a third-person-only verb,
// splitting of variant lists, and a file of a language without rules.
#include "assertion_recorder.h"
#include "conjugation_builder_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace conjugation;

namespace {

std::vector<int> ints(QWList<int> const& list)
{
    std::vector<int> out;
    for (QWList<int>::const_iterator it = list.begin(); !it.isAtEnd(); ++it) out.push_back(*it);
    return out;
}

TEST(ConjugatorTenses, RangesByLanguage)
{
    EXPECT_EQ(QWConjugator::getLastTense(kQWEnglish), 87);
    EXPECT_EQ(QWConjugator::getLastTense(kQWFrench), 94);
    EXPECT_EQ(QWConjugator::getLastTense(kQWSpanish), 98);
    EXPECT_EQ(QWConjugator::getLastTense(kQWGerman), 89);
    EXPECT_EQ(QWConjugator::getLastTense(kQWItalian), 95);
    EXPECT_EQ(QWConjugator::getLastTense(kQWPortuguese), 98);
    EXPECT_EQ(QWConjugator::getLastTense(kQWLatin), 73);
    EXPECT_TRUE(QWConjugator::isNonFiniteTense(80, kQWItalian));
    EXPECT_FALSE(QWConjugator::isNonFiniteTense(80, kQWFrench));
    EXPECT_FALSE(QWConjugator::isNonFiniteTense(76, kQWGerman));
    EXPECT_FALSE(QWConjugator::isNonFiniteTense(73, kQWLatin));
    EXPECT_TRUE(QWConjugator::isCompoundTense(84, kQWFrench));
    EXPECT_FALSE(QWConjugator::isCompoundTense(84, kQWItalian));
    EXPECT_TRUE(QWConjugator::isCompoundTense(86, kQWGerman));
    EXPECT_TRUE(QWConjugator::isCompoundTense(97, kQWPortuguese));
    EXPECT_FALSE(QWConjugator::isCompoundTense(84, kQWLatin));

    OpenConjugator c;
    openSample(c, "french.qwc", frenchSource());
    QWList<int> tenses;
    c->getAllTenses(tenses, false);
    EXPECT_EQ(ints(tenses).front(), 80);
    EXPECT_EQ(ints(tenses).back(), 94);
    EXPECT_EQ(tenses.size(), 15u);
    c->getAllTenses(tenses, true);
    EXPECT_EQ(ints(tenses).front(), 73);
    EXPECT_EQ(tenses.size(), 22u);
}

TEST(ConjugatorNames, TenseAndPersonNamesStopAtTheSegmentEnd)
{
    OpenConjugator c;
    openSample(c, "french.qwc", frenchSource());
    qwstring name;
    c->getTenseName(81, name);
    EXPECT_EQ(utf8(name), "futur");
    c->getPersonName(42, name);
    EXPECT_EQ(utf8(name), "ils");

    AssertionRecorder recorder;
    c->getTenseName(1000000000, name);
    EXPECT_TRUE(name.empty());
    c->getTenseName(72, name);
    EXPECT_TRUE(name.empty());
    c->getPersonName(44, name);
    EXPECT_TRUE(name.empty());
    std::vector<std::string> expressions;
    for (AssertionReport const& r : recorder.reports()) expressions.push_back(r.expression);
    EXPECT_EQ(expressions, (std::vector<std::string>{"offset < size", "tense >= kQWCFirstTense",
                                                     "person >= kQWCFirstPerson && person <= kQWCLastPerson"}));
}

TEST(ConjugatorNames, EnglishPersonDescriptions)
{
    OpenConjugator fr;
    openSample(fr, "french.qwc", frenchSource());
    OpenConjugator de;
    openSample(de, "german.qwc", germanSource());
    qwstring text;
    fr->getEnglishPersonDescription(41, text);
    EXPECT_EQ(utf8(text), "2nd person plural");
    de->getEnglishPersonDescription(41, text);
    EXPECT_EQ(utf8(text), "2nd person plural informal");
    de->getEnglishPersonDescription(42, text);
    EXPECT_EQ(utf8(text), "2nd person plural");
    fr->getEnglishPersonDescription(42, text);
    EXPECT_EQ(utf8(text), "3rd person plural");
    fr->getEnglishPersonDescription(99, text);
    EXPECT_EQ(utf8(text), "3rd person plural");  // left as it was

    AssertionRecorder recorder;
    fr->getEnglishPersonDescription(43, text);
    EXPECT_EQ(utf8(text), "3rd person plural");
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "getLanguage() == kQWGerman");
}

TEST(ConjugatorPersons, ThirdPersonOnlyVerbsAndClassPersons)
{
    OpenConjugator c;
    openSample(c, "impersonal.qwc", R"(
language fr
class 1
  property 27 oir
  ending 80 39 eut
  ending 80 42 euvent
verb 1 pleuvoir
  property 29 x
verb 1 mouvoir
)");
    QWList<int> persons;
    c->getPersons(c.verb("pleuvoir"), 80, persons);
    EXPECT_EQ(ints(persons), std::vector<int>{39});
    c->getPersons(c.verb("pleuvoir"), 93, persons);
    EXPECT_EQ(ints(persons), std::vector<int>{39});
    c->getPersons(c.verb("mouvoir"), 80, persons);
    EXPECT_EQ(ints(persons), (std::vector<int>{39, 42}));
    c->getPersons(c.verb("mouvoir"), 81, persons);
    EXPECT_TRUE(persons.empty());
}

TEST(ConjugatorForms, SplitFormsKeepsInnerBlanksAndMarks)
{
    struct Case {
        char const* text;
        std::vector<std::string> items;
    } const cases[] = {
        {" p, q r ,s", {"p", "q r ", "s"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {"<1p>vado</1p>", {"<1p>vado</1p>"}},
        {"allé(e)", {"allé(e)"}},
        {"x;y", {"xy"}},
    };
    for (Case const& k : cases) {
        QWList<qwstring> out;
        QWConjugator::splitForms(qwstring(k.text), out);
        EXPECT_EQ(utf8(out), k.items) << k.text;
    }
}

TEST(ConjugatorForms, LanguageWithoutRulesHasNoForms)
{
    OpenConjugator c;
    openSample(c, "latin.qwc", R"(
language 8
person 37 ego
class 1
  ending 80 37 o
verb 1 amare
)");
    QWList<qwstring> forms;
    EXPECT_FALSE(c->getConjugation(c.verb("amare"), 80, 37, forms));
    qwstring text;
    c->getConjugationDisplayText(c.verb("amare"), 9, 80, 37, text);
    EXPECT_EQ(utf8(text), "ego\t");
    c->getVerbDetails(c.verb("amare"), text);
    EXPECT_TRUE(text.empty());
}

TEST(ConjugatorForms, VerbOfAMissingClassHasNothing)
{
    OpenConjugator c;
    openSample(c, "french.qwc", frenchSource());
    QWVerb verb;
    verb.setClassID(200);
    verb.setInfinitive(qwstring("zapper"));
    AssertionRecorder recorder;
    QWList<int> tenses;
    c->getTenses(verb, tenses, true);
    EXPECT_TRUE(tenses.empty());
    QWList<qwstring> forms;
    EXPECT_FALSE(c->getConjugation(verb, 80, 37, forms));
    EXPECT_FALSE(recorder.empty());
}

TEST(ConjugatorForms, RulesOnLastOrFirstLettersLeaveEmptyTextsAlone)
{
    // A verb the caller builds may have no infinitive; an ending may be empty.
    OpenConjugator en;
    openSample(en, "english.qwc", englishSource());
    QWVerb verb = en.verb("try");
    verb.setInfinitive(qwstring());
    QWList<qwstring> forms;
    en->getConjugation(verb, 76, 39, forms);
    EXPECT_TRUE(forms.empty());
    en->getConjugation(verb, 81, 37, forms);
    EXPECT_TRUE(forms.empty());
    en->getConjugation(verb, 75, 37, forms);
    EXPECT_EQ(utf8(forms), std::vector<std::string>{"ing"});

    OpenConjugator es;
    openSample(es, "empty-ending.qwc", R"(
language es
class 1
  property 27 ar
  change 9
  change 30
  ending 80 37 ""
verb 1 conocar
verb 1 cogar
)");
    EXPECT_EQ(es.forms("conocar", 80, 37), std::vector<std::string>{"conoc"});
    EXPECT_EQ(es.forms("cogar", 80, 37), std::vector<std::string>{"cog"});
}

}  // namespace
