// Golden tables of the real conjugation files, written from grammar books, not from any tool:
// the irregular verbs that every learner meets, the auxiliaries, compound tenses with their
// display texts, and typed forms led back to their infinitives.
#include "conjugation_builder_kit.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

using conjugation::OpenConjugator;
using Forms = std::vector<std::string>;

namespace {

struct Row {
    char const* verb;
    int tense;
    std::vector<std::string> persons;  // the first form of persons 37.. in order
};

// The first forms of a verb's persons 37.. in one tense.
Forms firstForms(OpenConjugator& c, char const* verb, int tense, std::size_t n, int firstPerson)
{
    Forms out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(c.form(verb, tense, firstPerson + static_cast<int>(i)));
    return out;
}

void checkRows(OpenConjugator& c, std::vector<Row> const& rows, int firstPerson = 37)
{
    for (Row const& row : rows)
        EXPECT_EQ(firstForms(c, row.verb, row.tense, row.persons.size(), firstPerson), row.persons)
            << row.verb << " " << row.tense;
}

#ifdef SORVO_CONJUGATION_FR
TEST(FrenchData, IrregularVerbsAndAuxiliaries)
{
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "fr"));
    checkRows(c, {
                     {"être", 80, {"suis", "es", "est", "sommes", "êtes", "sont"}},
                     {"être", 83, {"étais", "étais", "était", "étions", "étiez", "étaient"}},
                     {"être", 81, {"serai", "seras", "sera", "serons", "serez", "seront"}},
                     {"être", 86, {"fus", "fus", "fut", "fûmes", "fûtes", "furent"}},
                     {"être", 90, {"sois", "sois", "soit", "soyons", "soyez", "soient"}},
                     {"avoir", 80, {"ai", "as", "a", "avons", "avez", "ont"}},
                     {"avoir", 86, {"eus", "eus", "eut", "eûmes", "eûtes", "eurent"}},
                     {"avoir", 88, {"aurais", "aurais", "aurait", "aurions", "auriez", "auraient"}},
                     {"aller", 80, {"vais", "vas", "va", "allons", "allez", "vont"}},
                     {"aller", 81, {"irai", "iras", "ira", "irons", "irez", "iront"}},
                     {"aller", 90, {"aille", "ailles", "aille", "allions", "alliez", "aillent"}},
                     {"finir", 80, {"finis", "finis", "finit", "finissons", "finissez", "finissent"}},
                     {"finir", 83, {"finissais", "finissais", "finissait", "finissions", "finissiez", "finissaient"}},
                     {"haïr", 80, {"hais", "hais", "hait", "haïssons", "haïssez", "haïssent"}},
                     {"être", 84, {"ai été", "as été", "a été", "avons été", "avez été", "ont été"}},
                     {"aller", 84, {"suis allé", "es allé", "est allé", "sommes allé", "êtes allé", "sont allé"}},
                 });
    EXPECT_EQ(c.forms("aller", 74, 37), (Forms{"allé", "allés", "allée", "allées"}));
    EXPECT_EQ(c.form("être", 74, 37), "été");
    EXPECT_EQ(c.form("finir", 79, 37), "finissant");
    EXPECT_EQ(c.form("aller", 94, 38), "va");
}

TEST(FrenchData, DisplayTexts)
{
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "fr"));
    EXPECT_EQ(c.display("aller", 84, 37), "je\tsuis allé(e)");
    EXPECT_EQ(c.display("aller", 84, 41), "vous\têtes allé(e)(s)");
    EXPECT_EQ(c.display("haïr", 80, 37), "je\thais");
    EXPECT_EQ(c.display("habiter", 80, 37), "j'\thabite");
    EXPECT_EQ(c.display("avoir", 80, 37), "j'\tai");
    EXPECT_EQ(c.display("être", 80, 37), "je\tsuis");
    EXPECT_EQ(c.display("aimer", 84, 37), "j'\tai aimé");
    EXPECT_EQ(c.display("finir", 94, 40), "(nous)\tfinissons");
    EXPECT_EQ(c.display("souvenir", 80, 37), "je\tme souviens");
    EXPECT_EQ(c.display("souvenir", 84, 39), "il/elle\ts'est souvenu(e)");
    qwstring details;
    c->getVerbDetails(c.verb("aller"), details);
    EXPECT_EQ(conjugation::utf8(details), "participe présent: allant\nparticipe passé: allé(e)(s)\nAux: être\n");
}

TEST(FrenchData, TypedFormsLeadToTheirInfinitives)
{
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "fr"));
    EXPECT_EQ(c.infinitivesOf("finissons"), Forms{"finir"});
    EXPECT_EQ(c.infinitivesOf("allées"), Forms{"aller"});
    Forms irai = c.infinitivesOf("irai");
    ASSERT_FALSE(irai.empty());
    EXPECT_EQ(irai.front(), "aller");
    Forms suis = c.infinitivesOf("suis");
    EXPECT_NE(std::find(suis.begin(), suis.end(), "être"), suis.end());
    EXPECT_NE(std::find(suis.begin(), suis.end(), "suivre"), suis.end());
    EXPECT_EQ(c.infinitivesOf("aim"), Forms{});
    Forms peche = c.infinitivesOf("pèche");
    EXPECT_NE(std::find(peche.begin(), peche.end(), "pécher"), peche.end());
    EXPECT_NE(std::find(peche.begin(), peche.end(), "pêcher"), peche.end());
}
#endif

#ifdef SORVO_CONJUGATION_IT
TEST(ItalianData, IrregularVerbsAuxiliariesAndGenderNotes)
{
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "it"));
    checkRows(c, {
                     {"andare", 81, {"vado", "vai", "va", "andiamo", "andate", "vanno"}},
                     {"andare", 86, {"andrò", "andrai", "andrà", "andremo", "andrete", "andranno"}},
                     {"avere", 81, {"ho", "hai", "ha", "abbiamo", "avete", "hanno"}},
                     {"avere", 84, {"ebbi", "avesti", "ebbe", "avemmo", "aveste", "ebbero"}},
                     {"essere", 81, {"sono", "sei", "è", "siamo", "siete", "sono"}},
                     {"essere", 84, {"fui", "fosti", "fu", "fummo", "foste", "furono"}},
                     {"essere", 92, {"fossi", "fossi", "fosse", "fossimo", "foste", "fossero"}},
                     {"andare", 85, {"sono andato (o: -a)", "sei andato (o: -a)", "è andato (o: -a)",
                                     "siamo andati (o: -e)", "siete andati (o: -e)", "sono andati (o: -e)"}},
                     {"parlare", 85, {"ho parlato", "hai parlato", "ha parlato", "abbiamo parlato", "avete parlato",
                                      "hanno parlato"}},
                     {"tenere", 84, {"tenni", "tenesti", "tenne", "tenemmo", "teneste", "tennero"}},
                 });
    EXPECT_EQ(c.form("essere", 95, 42), "siano");
    EXPECT_EQ(c.form("trarre", 89, 37), "trarrei");
    EXPECT_EQ(c.form("annoiare", 81, 38), "annoi");
    EXPECT_EQ(c.display("andare", 95, 38), "(tu)\tva, vai, và");
}
#endif

#ifdef SORVO_CONJUGATION_PT
TEST(PortugueseData, PorAndTheCompoundTenses)
{
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "pt"));
    checkRows(c, {
                     {"pôr", 80, {"ponho", "pões", "põe", "pomos", "pondes", "põem"}},
                     {"pôr", 84, {"pus", "puseste", "pôs", "pusemos", "pusestes", "puseram"}},
                     {"pôr", 85, {"tenho posto", "tens posto", "tem posto", "temos posto", "tendes posto",
                                  "têm posto"}},
                     {"cantar", 80, {"canto", "cantas", "canta", "cantamos", "cantais", "cantam"}},
                     {"dar", 83, {"dava", "davas", "dava", "dávamos", "dáveis", "davam"}},
                 });
    EXPECT_EQ(c.form("pôr", 74, 37), "posto");
    EXPECT_EQ(c.forms("salvar", 74, 37), (Forms{"salvado", "salvo"}));
    EXPECT_EQ(c.infinitivesOf("ponho").front(), "pôr");
}
#endif

#ifdef SORVO_CONJUGATION_ES
TEST(SpanishData, IrregularAndStemChangingVerbs)
{
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "es"));
    checkRows(c, {
                     {"tener", 80, {"tengo", "tienes", "tiene", "tenemos", "tenéis", "tienen"}},
                     {"tener", 85, {"tuve", "tuviste", "tuvo", "tuvimos", "tuvisteis", "tuvieron"}},
                     {"tener", 84, {"he tenido", "has tenido", "ha tenido", "hemos tenido", "habéis tenido",
                                    "han tenido"}},
                     {"pensar", 80, {"pienso", "piensas", "piensa", "pensamos", "pensáis", "piensan"}},
                     {"pedir", 80, {"pido", "pides", "pide", "pedimos", "pedís", "piden"}},
                     {"pedir", 85, {"pedí", "pediste", "pidió", "pedimos", "pedisteis", "pidieron"}},
                     {"conocer", 80, {"conozco", "conoces", "conoce", "conocemos", "conocéis", "conocen"}},
                     {"sentir", 80, {"siento", "sientes", "siente", "sentimos", "sentís", "sienten"}},
                     {"sentir", 90, {"sienta", "sientas", "sienta", "sintamos", "sintáis", "sientan"}},
                     {"ser", 80, {"soy", "eres", "es", "somos", "sois", "son"}},
                     {"ir", 83, {"iba", "ibas", "iba", "íbamos", "ibais", "iban"}},
                     {"hacer", 85, {"hice", "hiciste", "hizo", "hicimos", "hicisteis", "hicieron"}},
                 });
    EXPECT_EQ(c.form("sentir", 79, 37), "sintiendo");
    EXPECT_EQ(c.form("decir", 98, 38), "di");
    EXPECT_EQ(c.display("pensar", 98, 38), "(tú)\tpiensa");
    EXPECT_EQ(c.infinitivesOf("pienso"), Forms{"pensar"});
    EXPECT_EQ(c.infinitivesOf("tuvieron").front(), "tener");
    Forms fue = c.infinitivesOf("fue");
    EXPECT_NE(std::find(fue.begin(), fue.end(), "ser"), fue.end());
    EXPECT_NE(std::find(fue.begin(), fue.end(), "ir"), fue.end());
}
#endif

#ifdef SORVO_CONJUGATION_DE
TEST(GermanData, StrongVerbsSeparablePrefixesAndAuxiliaries)
{
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "de"));
    checkRows(c, {
                     {"sprechen", 76, {"spreche", "sprichst", "spricht", "sprechen", "sprecht", "sprechen", "sprechen"}},
                     {"sprechen", 79, {"sprach", "sprachst", "sprach", "sprachen", "spracht", "sprachen", "sprachen"}},
                     {"sprechen", 80, {"habe gesprochen", "hast gesprochen", "hat gesprochen", "haben gesprochen",
                                       "habt gesprochen", "haben gesprochen", "haben gesprochen"}},
                     {"fahren", 76, {"fahre", "fährst", "fährt", "fahren", "fahrt", "fahren", "fahren"}},
                     {"fahren", 80, {"bin gefahren", "bist gefahren", "ist gefahren", "sind gefahren", "seid gefahren",
                                     "sind gefahren", "sind gefahren"}},
                     {"halten", 76, {"halte", "hältst", "hält", "halten", "haltet", "halten", "halten"}},
                     {"an·fangen", 76, {"fange an", "fängst an", "fängt an", "fangen an", "fangt an", "fangen an",
                                        "fangen an"}},
                     {"an·fangen", 77, {"werde anfangen", "wirst anfangen", "wird anfangen", "werden anfangen",
                                        "werdet anfangen", "werden anfangen", "werden anfangen"}},
                     {"sein", 76, {"bin", "bist", "ist", "sind", "seid", "sind", "sind"}},
                     {"laufen", 76, {"laufe", "läufst", "läuft", "laufen", "lauft", "laufen", "laufen"}},
                 });
    EXPECT_EQ(c.forms("an·fangen", 76, 37), (Forms{"fange an", "anfange"}));
    EXPECT_EQ(c.display("sprechen", 89, 38), "(du)\tsprich");
    EXPECT_EQ(c.display("sprechen", 89, 42), "Sprechen Sie!");
    EXPECT_EQ(c.form("sprechen", 83, 37), "spräche");
    EXPECT_EQ(c.infinitivesOf("sprichst"), Forms{"sprechen"});
    Forms fange = c.infinitivesOf("fängt an");
    EXPECT_NE(std::find(fange.begin(), fange.end(), "anfangen"), fange.end());
    qwstring details;
    c->getVerbDetails(c.verb("fahren"), details);
    EXPECT_EQ(conjugation::utf8(details), "Partizip Präsens: fahrend\nPartizip Perfekt: gefahren\nAux: sein, haben\n");
}
#endif

#ifdef SORVO_CONJUGATION_EN
TEST(EnglishData, IrregularVerbsSpellingRulesAndModals)
{
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "en"));
    checkRows(c, {
                     {"go", 76, {"go", "go", "goes", "go", "go", "go"}},
                     {"go", 81, {"went", "went", "went", "went", "went", "went"}},
                     {"go", 83, {"have gone", "have gone", "has gone", "have gone", "have gone", "have gone"}},
                     {"be", 76, {"am", "are", "is", "are", "are", "are"}},
                     {"be", 81, {"was", "were", "was", "were", "were", "were"}},
                     {"be", 77, {"am being", "are being", "is being", "are being", "are being", "are being"}},
                 });
    EXPECT_EQ(c.form("stop", 81, 37), "stopped");
    EXPECT_EQ(c.form("stop", 75, 37), "stopping");
    EXPECT_EQ(c.form("try", 76, 39), "tries");
    EXPECT_EQ(c.form("try", 81, 37), "tried");
    EXPECT_EQ(c.form("picnic", 75, 37), "picnicking");
    EXPECT_EQ(c.form("must", 76, 39), "must");
    EXPECT_EQ(c.forms("must", 81, 37), Forms{});
    EXPECT_EQ(c.display("go", 87, 40), "let's\tgo");
    Forms went = c.infinitivesOf("went");
    ASSERT_FALSE(went.empty());
    EXPECT_EQ(went.front(), "go");
    EXPECT_EQ(c.infinitivesOf("stopping"), Forms{"stop"});
}
#endif

// Noun plurals through the stemming models: the singular is among the stems, and every stem
// carries the dictionary modules' noun code (2) and the plural form type (4), which the stemmer
// needs to meet the noun entries.
struct PluralRow {
    char const* code;
    char const* plural;
    char const* singular;
};

std::vector<PluralRow> pluralRows()
{
    std::vector<PluralRow> rows;
#ifdef SORVO_CONJUGATION_EN
    rows.insert(rows.end(), {{"en", "houses", "house"}, {"en", "cats", "cat"}, {"en", "boxes", "box"},
                             {"en", "cities", "city"}, {"en", "knives", "knife"}, {"en", "women", "woman"},
                             {"en", "men", "man"}, {"en", "children", "child"}});
#endif
#ifdef SORVO_CONJUGATION_ES
    rows.insert(rows.end(), {{"es", "casas", "casa"}, {"es", "ciudades", "ciudad"}, {"es", "luces", "luz"},
                             {"es", "canciones", "canción"}, {"es", "exámenes", "examen"}});
#endif
#ifdef SORVO_CONJUGATION_DE
    rows.insert(rows.end(), {{"de", "Frauen", "Frau"}, {"de", "Blumen", "Blume"}, {"de", "Kindern", "Kind"},
                             {"de", "Lehrerinnen", "Lehrerin"}, {"de", "Häuser", "Haus"}, {"de", "Bücher", "Buch"}});
#endif
#ifdef SORVO_CONJUGATION_PT
    rows.insert(rows.end(), {{"pt", "casas", "casa"}, {"pt", "canções", "canção"}, {"pt", "pães", "pão"},
                             {"pt", "animais", "animal"}, {"pt", "papéis", "papel"}, {"pt", "homens", "homem"}});
#endif
#ifdef SORVO_CONJUGATION_FR
    rows.insert(rows.end(), {{"fr", "chevaux", "cheval"}, {"fr", "chats", "chat"}});
#endif
#ifdef SORVO_CONJUGATION_IT
    rows.insert(rows.end(), {{"it", "libri", "libro"}, {"it", "amiche", "amica"}});
#endif
    return rows;
}

TEST(StemmingModels, NounPluralsLeadToTheirSingulars)
{
    for (PluralRow const& row : pluralRows()) {
        OpenConjugator c;
        ASSERT_TRUE(openFile(c, row.code)) << row.code;
        QWList<QWStem> stems;
        c->getStemsForForm(qwstring(row.plural), stems);
        Forms roots;
        for (QWList<QWStem>::const_iterator it = stems.begin(); !it.isAtEnd(); ++it) {
            roots.push_back(conjugation::utf8(it->mRoot));
            EXPECT_EQ(it->mPartOfSpeech, 2u) << row.plural << " -> " << roots.back();
            EXPECT_EQ(it->mFormType, 4) << row.plural << " -> " << roots.back();
        }
        EXPECT_NE(std::find(roots.begin(), roots.end(), row.singular), roots.end())
            << row.code << " " << row.plural << ": " << ::testing::PrintToString(roots);
    }
}

// A look-up conjugates a candidate verb once for each tense and person that the suffix models of
// its class name among the models of the typed form's endings (the empty one and every longer
// one), and tries at most 100 verbs. The cap on those conjugations must lie above what that can
// come to in every real file, or it would change answers: the endings of a typed form that meet
// the most models are the prefixes of some model's stored (reversed) suffix.
TEST(SuffixModels, NoRealFileReachesTheCapOnConjugationsOfALookUp)
{
    std::vector<char const*> codes;
#ifdef SORVO_CONJUGATION_EN
    codes.push_back("en");
#endif
#ifdef SORVO_CONJUGATION_FR
    codes.push_back("fr");
#endif
#ifdef SORVO_CONJUGATION_ES
    codes.push_back("es");
#endif
#ifdef SORVO_CONJUGATION_DE
    codes.push_back("de");
#endif
#ifdef SORVO_CONJUGATION_IT
    codes.push_back("it");
#endif
#ifdef SORVO_CONJUGATION_PT
    codes.push_back("pt");
#endif
    for (char const* code : codes) {
        OpenConjugator c;
        ASSERT_TRUE(openFile(c, code)) << code;
        QWSuffixModel const* const table = c->getSuffixModels();
        std::size_t most = 0;
        for (unsigned long i = 0; i < c->getNSuffixModels(); ++i) {
            qwstring const& suffix = table[i].mSuffix;
            std::map<unsigned long, std::set<std::pair<int, int>>> named;  // class -> tense, person
            for (int k = 0; k <= suffix.length(); ++k) {
                QWList<QWSuffixModel> found;
                c->getSuffixModels(suffix.substr(0, k), found);
                for (QWList<QWSuffixModel>::const_iterator m = found.begin(); !m.isAtEnd(); ++m)
                    named[m->mClassID].insert(std::make_pair(m->mTense, m->mPerson));
            }
            for (auto const& entry : named) most = std::max(most, entry.second.size());
        }
        EXPECT_GT(most, 0u) << code;
        EXPECT_LT(100 * most, std::size_t(QWConjugator::kMaxModelConjugations)) << code;
    }
}

}  // namespace
