// Spanish, Italian and Portuguese conjugation on small files: each stem-change family with the
// verbs that follow it, the auxiliaries of the compound tenses, Italian per-person sections and
// gender notes.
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

// ---- Spanish ----

TEST(SpanishConjugation, StemChangeFamilies)
{
    OpenConjugator c;
    openSample(c, "spanish.qwc", spanishSource());
    FormCase const cases[] = {
        // Type 1: e -> ie in the stressed persons.
        {"pensar", 80, 37, "pienso"}, {"pensar", 80, 40, "pensamos"}, {"pensar", 90, 42, "piensen"},
        {"pensar", 98, 38, "piensa"}, {"pensar", 98, 41, "pensad"}, {"pensar", 85, 37, "pensé"},
        // Type 9: c -> zc before a and o.
        {"conocer", 80, 37, "conozco"}, {"conocer", 80, 38, "conoces"}, {"conocer", 90, 40, "conozcamos"},
        // Type 7: e -> i.
        {"pedir", 80, 37, "pido"}, {"pedir", 80, 40, "pedimos"}, {"pedir", 85, 39, "pidió"},
        {"pedir", 79, 37, "pidiendo"}, {"pedir", 90, 40, "pidamos"},
        // Types 1 and 35 together: ie where stressed, i elsewhere.
        {"sentir", 80, 37, "siento"}, {"sentir", 80, 40, "sentimos"}, {"sentir", 85, 39, "sintió"},
        {"sentir", 90, 40, "sintamos"}, {"sentir", 79, 37, "sintiendo"}, {"sentir", 85, 37, "sentí"},
        // Types 3, 4, 36.
        {"contar", 80, 39, "cuenta"}, {"jugar", 80, 37, "juego"}, {"dormir", 80, 42, "duermen"},
        {"dormir", 85, 42, "durmieron"}, {"dormir", 80, 41, "dormís"},
        // Type 32: accent on the last vowel.
        {"enviar", 80, 37, "envío"}, {"enviar", 80, 40, "enviamos"},
        // Spelling changes before e and before a/o.
        {"buscar", 85, 37, "busqué"}, {"buscar", 85, 38, "buscaste"}, {"jugar", 80, 40, "jugamos"},
        {"empezar", 85, 37, "empecé"}, {"empezar", 80, 37, "empiezo"}, {"vencer", 80, 37, "venzo"},
        {"vencer", 80, 38, "vences"}, {"coger", 80, 37, "cojo"}, {"coger", 80, 39, "coge"},
        {"averiguar", 85, 37, "averigüé"}, {"averiguar", 85, 39, "averiguó"},
        {"avergonzar", 80, 37, "avergüenzo"}, {"errar", 80, 37, "yerro"}, {"oler", 80, 39, "huele"},
        // A whole irregular class.
        {"tener", 80, 37, "tengo"}, {"tener", 80, 38, "tienes"}, {"tener", 85, 37, "tuve"},
        {"tener", 84, 37, "he tenido"}, {"obtener", 80, 37, "obtengo"}, {"hablar", 84, 40, "hemos hablado"},
    };
    for (FormCase const& k : cases) EXPECT_EQ(c.form(k.verb, k.tense, k.person), k.form) << k.verb << " " << k.tense;

    EXPECT_EQ(c.display("pensar", 98, 38), "(tú)\tpiensa");
    EXPECT_EQ(c.display("pensar", 80, 37), "yo\tpienso");
}

// ---- Italian ----

TEST(ItalianConjugation, SectionsStemChangesAndGenderNotes)
{
    OpenConjugator c;
    openSample(c, "italian.qwc", italianSource());
    FormCase const cases[] = {
        {"parlare", 81, 37, "parlo"}, {"parlare", 85, 37, "ho parlato"},
        // Persons spelled out whole; the others from the class.
        {"andare", 81, 37, "vado"}, {"andare", 81, 42, "vanno"}, {"andare", 81, 40, "andiamo"},
        {"andare", 81, 41, "andate"},
        // Gender notes of essere verbs.
        {"andare", 85, 37, "sono andato (o: -a)"}, {"andare", 85, 40, "siamo andati (o: -e)"},
        {"passare", 85, 37, "sono passato"},
        // Types 1, 2, 3.
        {"uscire", 81, 37, "esco"}, {"uscire", 81, 40, "usciamo"}, {"uscire", 85, 42, "sono usciti (o: -e)"},
        {"sedere", 81, 37, "siedo"}, {"sedere", 81, 40, "sediamo"},
        {"studiare", 81, 38, "studi"}, {"studiare", 91, 40, "studiamo"}, {"studiare", 91, 37, "studi"},
        {"studiare", 81, 37, "studio"},
    };
    for (FormCase const& k : cases) EXPECT_EQ(c.form(k.verb, k.tense, k.person), k.form) << k.verb << " " << k.tense;
    EXPECT_EQ(c.forms("parlare", 74, 37), (Forms{"parlato", "parlata", "parlati", "parlate"}));

    qwstring details;
    c->getVerbDetails(c.verb("andare"), details);
    EXPECT_EQ(conjugation::utf8(details), "participio presente: \nparticipio passato: andato, andata, andati, "
                                         "andate\ngerundio: andando\nAux: essere\n");
}

// ---- Portuguese ----

TEST(PortugueseConjugation, StemChangeFamilies)
{
    OpenConjugator c;
    openSample(c, "portuguese.qwc", portugueseSource());
    FormCase const cases[] = {
        {"servir", 80, 37, "sirvo"}, {"servir", 80, 38, "serves"}, {"servir", 90, 40, "sirvamos"},
        // g -> j only before a and o.
        {"reagir", 80, 37, "reajo"}, {"reagir", 80, 40, "reagimos"}, {"reagir", 80, 38, "reages"},
        {"reagir", 90, 37, "reaja"},
        {"dormir", 80, 37, "durmo"}, {"dormir", 80, 38, "dormes"}, {"subir", 80, 38, "sobes"},
        {"subir", 80, 37, "subo"}, {"agredir", 80, 37, "agrido"}, {"agredir", 80, 40, "agredimos"},
        {"pôr", 80, 37, "ponho"}, {"pôr", 80, 38, "pões"}, {"pôr", 84, 39, "pôs"}, {"pôr", 74, 37, "posto"},
        {"pôr", 85, 37, "tenho posto"},
    };
    for (FormCase const& k : cases) EXPECT_EQ(c.form(k.verb, k.tense, k.person), k.form) << k.verb << " " << k.tense;
}

TEST(RomanceConjugation, InfiniteEndingThatDoesNotEndTheInfinitiveIsReported)
{
    OpenConjugator c;
    openSample(c, "mismatch.qwc", R"(
language es
class 1
  property 27 ar
  ending 80 37 o
class 2
  property 27 comer
  ending 80 37 o
verb 1 comer
verb 2 ir
)");
    AssertionRecorder recorder;
    EXPECT_EQ(c.form("comer", 80, 37), "como");
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression,
              "!qwsIt.isAtEnd() && qwsIt.getCharIndex() == u.length() - t.length()");
    // An ending longer than the infinitive leaves an empty stem.
    EXPECT_EQ(c.form("ir", 80, 37), "o");
}

}  // namespace
