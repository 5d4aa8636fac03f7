// Small conjugation files in each language, in the text form of conjugation_builder_source.h,
// shared by the conjugation tests: a few verbs per pattern, with the tense and person codes the
// real files use.
#include "conjugation_builder_samples.h"

#include "conjugation_builder_derive.h"
#include "conjugation_builder_fixture.h"

#include <gtest/gtest.h>

namespace conjugation {

// "ending <tense> <person> <ending>" lines for persons 37.. in order.
std::string endings(int tense, std::vector<std::string> const& list, int firstPerson)
{
    std::string s;
    for (std::size_t i = 0; i < list.size(); ++i)
        s += "  ending " + std::to_string(tense) + " " + std::to_string(firstPerson + static_cast<int>(i)) + " \"" +
             list[i] + "\"\n";
    return s;
}

// A class with the given infinitive ending, stem-change types and endings.
std::string regularClass(int id, std::string const& ending, std::vector<int> const& types, std::string const& body)
{
    std::string s = "class " + std::to_string(id) + "\n  property 27 " + ending + "\n";
    for (int type : types) s += "  change " + std::to_string(type) + "\n";
    return s + body;
}

std::vector<std::string> erPresentEndings() { return {"e", "es", "e", "ons", "ez", "ent"}; }

// Regular -er endings in présent (80), futur (81), imparfait (83), subjonctif (90) and
// impératif (94), with the compound tenses listed empty as in the real files.
static std::string const kErEndings = R"(
  ending 73 37 er
  ending 74 37 "é,ée,és,ées"
  ending 79 37 ant
)" + endings(80, erPresentEndings()) + R"(
  ending 81 37 erai
  ending 81 38 eras
  ending 81 39 era
  ending 81 40 erons
  ending 81 41 erez
  ending 81 42 eront
  ending 83 37 ais
  ending 83 40 ions
  ending 84 37 ""
  ending 84 38 ""
  ending 84 39 ""
  ending 84 40 ""
  ending 84 41 ""
  ending 84 42 ""
  ending 88 37 erais
  ending 88 40 erions
  ending 90 37 e
  ending 90 40 ions
  ending 94 38 e
  ending 94 40 ons
  ending 94 41 ez
)";

std::string frenchRegularErClass()
{
    return R"(
language fr
person 37 je
person 38 tu
person 39 il
person 40 nous
person 41 vous
person 42 ils
tense 73 infinitif
tense 74 "participe passé"
tense 75 ""
tense 76 ""
tense 77 ""
tense 78 ""
tense 79 "participe présent"
tense 80 présent
class 1
  property 27 er
  ending 73 37 er
  ending 74 37 "é,ée,és,ées"
  ending 79 37 ant
  ending 80 37 e
  ending 80 38 es
  ending 80 39 e
  ending 80 40 ons
  ending 80 41 ez
  ending 80 42 ent
)";
}

std::string frenchSource()
{
    std::string s = R"(
language fr
person 37 je
person 38 tu
person 39 il
person 40 nous
person 41 vous
person 42 ils
tense 73 infinitif
tense 74 "participe passé"
tense 75 ""
tense 76 ""
tense 77 ""
tense 78 ""
tense 79 "participe présent"
tense 80 présent
tense 81 futur
tense 82 "futur antérieur"
tense 83 imparfait
tense 84 "passé composé"
class 1
  ending 80 37 ai
  ending 80 38 as
  ending 80 39 a
  ending 80 40 avons
  ending 80 41 avez
  ending 80 42 ont
  ending 81 37 aurai
class 2
  ending 80 37 suis
  ending 80 38 es
  ending 80 39 est
  ending 80 40 sommes
  ending 80 41 êtes
  ending 80 42 sont
  ending 81 37 serai
class 3
  property 27 er
)" + kErEndings + R"(
class 4
  property 27 ir
  ending 74 37 "i,ie,is,ies"
  ending 79 37 issant
  ending 80 37 is
  ending 80 38 is
  ending 80 39 it
  ending 80 40 issons
  ending 80 41 issez
  ending 80 42 issent
class 5
  property 27 aller
  ending 74 37 "allé,allée,allés,allées"
  ending 79 37 allant
  ending 80 37 vais
  ending 80 38 vas
  ending 80 39 va
  ending 80 40 allons
  ending 80 41 allez
  ending 80 42 vont
  ending 81 37 irai
  ending 81 40 irons
  ending 84 37 ""
class 6
  property 27 ïr
  ending 74 37 "ï,ïe,ïs,ïes"
  ending 80 37 is
  ending 80 38 is
  ending 80 39 it
  ending 80 40 ïssons
class 7
  property 27 ir
  ending 80 37 s
  ending 80 39 ""
class 8
  property 27 aître
  ending 74 37 "aît"
  ending 80 37 ais
)";
    // One class per stem-change type, 11 to 16 for types 1 to 6.
    for (int type = 1; type <= 6; ++type)
        s += "class " + std::to_string(10 + type) + "\n  property 27 er\n  change " + std::to_string(type) + "\n" +
             kErEndings;
    s += R"(
verb 3 aimer
verb 3 habiter
verb 4 finir
verb 5 aller
  property 34 x
verb 6 haïr
  property 18 x
verb 3 amuser
  property 24 x
  property 34 x
verb 3 passer
  property 35 x
verb 8 naître
  property 34 x
  form 74 "né,née,nés,nées"
verb 7 courir
verb 11 commencer
verb 12 mener
verb 13 céder
verb 14 appeler
verb 15 acheter
verb 16 nettoyer
)";
    return s;
}

// -ar, -er, -ir endings: participle (74), gerund (79), present (80), preterite (85), present
// subjunctive (90), imperative (98), and the present perfect (84) listed empty.
static std::string spanishEndings(char group)
{
    std::string a = std::string(1, group == 'a' ? 'a' : (group == 'e' ? 'e' : 'i'));
    std::string s;
    if (group == 'a') {
        s += endings(74, {"ado"}) + endings(79, {"ando"});
        s += endings(80, {"o", "as", "a", "amos", "áis", "an"});
        s += endings(85, {"é", "aste", "ó", "amos", "asteis", "aron"});
        s += endings(90, {"e", "es", "e", "emos", "éis", "en"});
        s += endings(98, {"a", "e", "emos", "ad", "en"}, 38);
    } else {
        s += endings(74, {"ido"}) + endings(79, {"iendo"});
        if (group == 'e')
            s += endings(80, {"o", "es", "e", "emos", "éis", "en"});
        else
            s += endings(80, {"o", "es", "e", "imos", "ís", "en"});
        s += endings(85, {"í", "iste", "ió", "imos", "isteis", "ieron"});
        s += endings(90, {"a", "as", "a", "amos", "áis", "an"});
        s += endings(98, {"e", "a", "amos", group == 'e' ? "ed" : "id", "an"}, 38);
    }
    return s + endings(84, {"", "", "", "", "", ""});
}

std::string spanishSource()
{
    std::string s = R"(
language es
person 37 yo
person 38 tú
person 39 él
person 40 nosotros
person 41 vosotros
person 42 ellos
class 26
)" + endings(80, {"he", "has", "ha", "hemos", "habéis", "han"});
    s += regularClass(1, "ar", {}, spanishEndings('a'));
    s += regularClass(2, "ar", {1}, spanishEndings('a'));
    s += regularClass(3, "er", {9}, spanishEndings('e'));
    s += regularClass(4, "ir", {7}, spanishEndings('i'));
    s += regularClass(5, "ir", {1, 35}, spanishEndings('i'));
    s += regularClass(6, "ar", {3}, spanishEndings('a'));
    s += regularClass(7, "ar", {4}, spanishEndings('a'));
    s += regularClass(8, "ir", {3, 36}, spanishEndings('i'));
    s += regularClass(9, "ar", {32}, spanishEndings('a'));
    s += regularClass(10, "ar", {25}, spanishEndings('a'));
    s += regularClass(11, "ar", {1, 28}, spanishEndings('a'));
    s += regularClass(12, "er", {29}, spanishEndings('e'));
    s += regularClass(13, "er", {30}, spanishEndings('e'));
    s += regularClass(14, "ar", {27}, spanishEndings('a'));
    s += regularClass(15, "ar", {31, 28}, spanishEndings('a'));
    s += regularClass(16, "ar", {33}, spanishEndings('a'));
    s += regularClass(17, "er", {34}, spanishEndings('e'));
    s += regularClass(20, "ener", {},
                      endings(74, {"enido"}) + endings(79, {"eniendo"}) +
                          endings(80, {"engo", "ienes", "iene", "enemos", "enéis", "ienen"}) +
                          endings(85, {"uve", "uviste", "uvo", "uvimos", "uvisteis", "uvieron"}) +
                          endings(84, {"", "", "", "", "", ""}));
    s += R"(
verb 1 hablar
verb 2 pensar
verb 3 conocer
verb 4 pedir
verb 5 sentir
verb 6 contar
verb 7 jugar
verb 8 dormir
verb 9 enviar
verb 10 buscar
verb 11 empezar
verb 12 vencer
verb 13 coger
verb 14 averiguar
verb 15 avergonzar
verb 16 errar
verb 17 oler
verb 20 tener
verb 20 obtener
)";
    return s;
}

std::string italianSource()
{
    std::string s = R"(
language it
person 37 io
person 38 tu
person 39 lui
person 40 noi
person 41 voi
person 42 loro
tense 73 infinito
tense 74 "participio passato"
tense 75 ""
tense 76 ""
tense 77 ""
tense 78 ""
tense 79 gerundio
tense 80 "participio presente"
class 23
)" + endings(81, {"ho", "hai", "ha", "abbiamo", "avete", "hanno"});
    s += "class 12\n" + endings(81, {"sono", "sei", "è", "siamo", "siete", "sono"});
    std::string const are = endings(74, {"ato,ata,ati,ate"}) + endings(79, {"ando"}) +
                            endings(81, {"o", "i", "a", "iamo", "ate", "ano"}) +
                            endings(91, {"i", "i", "i", "iamo", "iate", "ino"}) +
                            endings(95, {"a", "i", "iamo", "ate", "ino"}, 38) + endings(85, {"", "", "", "", "", ""});
    std::string const ire = endings(74, {"ito,ita,iti,ite"}) + endings(81, {"o", "i", "e", "iamo", "ite", "ono"}) +
                            endings(85, {"", "", "", "", "", ""});
    std::string const ere = endings(74, {"uto,uta,uti,ute"}) + endings(81, {"o", "i", "e", "iamo", "ete", "ono"});
    s += regularClass(1, "are", {}, are);
    s += regularClass(2, "ire", {1}, ire);
    s += regularClass(3, "ere", {2}, ere);
    s += regularClass(4, "are", {3}, are);
    s += R"(
verb 1 parlare
verb 1 andare
  property 32 x
  form 81 "<1p>vado</1p><2p>vai</2p><3p>va</3p><6p>vanno</6p>"
verb 2 uscire
  property 32 x
verb 3 sedere
verb 4 studiare
verb 1 passare
  property 33 x
)";
    return s;
}

std::string portugueseSource()
{
    std::string s = R"(
language po
person 37 eu
person 38 tu
person 39 ele
person 40 nós
person 41 vós
person 42 eles
class 17
)" + endings(80, {"tenho", "tens", "tem", "temos", "tendes", "têm"});
    std::string const ir = endings(74, {"ido"}) + endings(80, {"o", "es", "e", "imos", "is", "em"}) +
                           endings(90, {"a", "as", "a", "amos", "ais", "am"}) + endings(85, {"", "", "", "", "", ""});
    s += regularClass(1, "ir", {2}, ir);
    s += regularClass(2, "ir", {3}, ir);
    s += regularClass(3, "ir", {5}, ir);
    s += regularClass(4, "ir", {6}, ir);
    s += regularClass(5, "ir", {4}, ir);
    s += regularClass(6, "pôr", {},
                      endings(74, {"posto"}) + endings(80, {"ponho", "pões", "põe", "pomos", "pondes", "põem"}) +
                          endings(84, {"pus", "puseste", "pôs", "pusemos", "pusestes", "puseram"}) +
                          endings(85, {"", "", "", "", "", ""}));
    s += R"(
verb 1 servir
verb 2 reagir
verb 3 dormir
verb 4 subir
verb 5 agredir
verb 6 pôr
)";
    return s;
}

// Present (76), past (79), subjunctives (82, 83), imperative (89: du, wir, ihr, Sie), present
// participle (75) and the perfect (80) listed empty.
static std::string germanStrongClass(int id, std::vector<int> const& types)
{
    std::string s = "class " + std::to_string(id) + "\n  property 27 en\n  property 49 en\n  property 52 x\n";
    for (int type : types) s += "  change " + std::to_string(type) + "\n";
    s += endings(75, {"end"});
    s += endings(76, {"e", "st", "t", "en", "t", "en", "en"});
    s += endings(79, {"", "st", "", "en", "t", "en", "en"});
    s += endings(82, {"e", "est", "e", "en", "et", "en", "en"});
    s += endings(83, {"e", "est", "e", "en", "et", "en", "en"});
    s += "  ending 89 38 \"\"\n  ending 89 40 en\n  ending 89 41 t\n  ending 89 42 en\n";
    s += endings(80, {"", "", "", "", "", "", ""});
    return s;
}

std::string germanSource()
{
    std::string s = R"(
language de
person 37 ich
person 38 du
person 39 er
person 40 wir
person 41 ihr
person 42 Sie
person 43 sie
tense 73 Infinitiv
tense 74 "Partizip Perfekt"
tense 75 "Partizip Präsens"
class 1
  property 27 en
  property 49 en
  property 51 x
)" + endings(76, {"e", "st", "t", "en", "t", "en", "en"}) +
                    endings(79, {"te", "test", "te", "ten", "tet", "ten", "ten"}) +
                    endings(83, {"te", "test", "te", "ten", "tet", "ten", "ten"}) + endings(75, {"end"});
    // The auxiliaries: whole words from an empty stem.
    s += "class 2\n  property 27 haben\n" + endings(76, {"habe", "hast", "hat", "haben", "habt", "haben", "haben"}) +
         endings(79, {"hatte", "hattest", "hatte", "hatten", "hattet", "hatten", "hatten"});
    s += "class 3\n  property 27 sein\n" + endings(76, {"bin", "bist", "ist", "sind", "seid", "sind", "sind"});
    s += "class 4\n  property 27 werden\n" +
         endings(76, {"werde", "wirst", "wird", "werden", "werdet", "werden", "werden"}) +
         endings(83, {"würde", "würdest", "würde", "würden", "würdet", "würden", "würden"});
    s += germanStrongClass(10, {2, 3});     // sprechen
    s += germanStrongClass(11, {5, 3});     // fahren
    s += germanStrongClass(12, {5, 4, 3});  // halten
    s += germanStrongClass(13, {3});        // fangen
    s += germanStrongClass(14, {8});        // gebären
    s += germanStrongClass(15, {1, 4, 3});  // lesen
    s += germanStrongClass(16, {6});        // laufen
    s += germanStrongClass(17, {10});        // warten: the imperative's e
    s += R"(
verb 2 haben
  property 48 ""
  form 74 gehabt
verb 3 sein
  form 74 gewesen
verb 4 werden
  form 74 geworden
verb 1 machen
  property 48 mach
  form 74 gemacht
verb 10 sprechen
  property 48 sprach
  property 50 spräch
  form 74 gesprochen
verb 11 fahren
  property 30 x
  property 48 fuhr
  property 50 führ
  form 74 gefahren
verb 12 halten
  property 48 hielt
  property 50 hielt
  form 74 gehalten
verb 13 an·fangen
  property 46 an
  property 48 fing
  property 50 fing
  form 74 angefangen
verb 14 gebären
  property 48 gebar
  form 74 geboren
verb 15 lesen
  property 48 las
  form 74 gelesen
verb 16 laufen
  property 30 x
  property 48 lief
  form 74 gelaufen
verb 17 warten
  property 48 wart
  form 74 gewartet
verb 1 kennen¼lernen
  property 48 "kennen¼lern"
  form 74 "kennen gelernt"
)";
    return s;
}

std::string englishSource()
{
    return R"(
language en
class 1
class 2
)" + endings(76, {"am", "are", "is", "are", "are", "are"}) +
           endings(81, {"was", "were", "was", "were", "were", "were"}) + "class 3\n" +
           endings(76, {"have", "have", "has", "have", "have", "have"}) + R"(
class 4
verb 1 go
  property 56 x
  property 67 x
  form 74 gone
  form 81 went
verb 2 be
  property 67 x
  form 74 been
verb 3 have
  property 69 x
  form 81 had
verb 1 stop
  property 54 x
  property 61 x
  property 68 x
verb 1 try
  property 55 x
  property 63 x
  property 67 x
verb 1 picnic
  property 54 x
  property 65 x
  property 70 x
verb 4 must
verb 1 work
)";
}


void openSample(OpenConjugator& c, std::string const& name, std::string const& text)
{
    ConjugationSource source;
    std::string error;
    ASSERT_TRUE(parseConjugationSource(text, source, error)) << error;
    std::string const path = fixturePath(name);
    ASSERT_TRUE(writeDerivedConjugationFile(path, source, true, error)) << error;
    ASSERT_TRUE(c.open(path));
}

}  // namespace conjugation
