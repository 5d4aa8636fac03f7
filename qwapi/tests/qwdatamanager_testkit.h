// The facade tests' fixtures: small modules and conjugation files built in the test's temporary
// folder, and a data manager that registered them.
//
// English-French, product 0: house (two definitions), household, house party, house-proud, praise, realize,
// organize, hover, an entry whose texts hold markup characters and stray style commands; French
// side: parler, utiliser, maison. English-French, product 2: house call, hospital. German-
// English: Haus. A product-10 (brand) module with the features its writer treats itself.
// English and French conjugation files that know praise, realize, organize, parler, utiliser.
#ifndef QWDATAMANAGER_TESTKIT_H
#define QWDATAMANAGER_TESTKIT_H

#include "assertion_recorder.h"
#include "conjugation_builder_derive.h"
#include "conjugation_builder_fixture.h"
#include "conjugation_builder_samples.h"
#include "module_builder_fixture.h"
#include "qwdatamanager.h"
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace facade {

// Parts of speech of the fixtures: (name, number | red 0x40 | green 0x80).
inline void declarePartsOfSpeech(ModuleSource& source)
{
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("n.", 2 | 0x40 | 0x80));
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("v.", 6 | 0x40 | 0x80));
    source.partsOfSpeech.push_back(QWPair<qwstring, unsigned long>("adj.", 3 | 0x40 | 0x80));
}

inline void addEntry(ModuleSource& source, QWLanguage language, char const* text, char const* partOfSpeech,
                     std::vector<char const*> const& definitions, char const* headword = "")
{
    QWTerm entry = makeEntry(language, text, partOfSpeech);
    entry.mHeadword = headword;
    for (char const* d : definitions) entry.mDefinitions.push_back(makeDefinition(d));
    source.entries.push_back(entry);
}

// The text with every markup character the writers must escape, and stray style commands.
char const* const kHostileText = "R&D <b> \"quoted\" 'single' \\SB bold { [ ] \\SNx";

inline ModuleSource englishFrench(unsigned long product)
{
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWFrench;
    source.product = product;
    source.definitionRank = 10;  // 100 is the rank of the user's own definitions
    declarePartsOfSpeech(source);
    if (product == 0) {
        addEntry(source, kQWEnglish, "house", "n.", {"maison", "domicile"});
        addEntry(source, kQWEnglish, "household", "n.", {"ménage"});
        addEntry(source, kQWEnglish, "house party", "n.", {"fête"}, "house");
        addEntry(source, kQWEnglish, "house-proud", "adj.", {"fier de sa maison"});
        addEntry(source, kQWEnglish, "praise", "v.", {"louer"});
        addEntry(source, kQWEnglish, "realize", "v.", {"réaliser"});
        addEntry(source, kQWEnglish, "organize", "v.", {"organiser"});
        addEntry(source, kQWEnglish, "hover", "v.", {"planer"});
        addEntry(source, kQWEnglish, "rd", "n.", {kHostileText});
        addEntry(source, kQWFrench, "parler", "v.", {"speak", "talk"});
        addEntry(source, kQWFrench, "utiliser", "v.", {"use"});
        addEntry(source, kQWFrench, "maison", "n.", {"house"});
    } else {
        addEntry(source, kQWEnglish, "house call", "n.", {"visite à domicile"});
        addEntry(source, kQWEnglish, "hospital", "n.", {"hôpital"});
    }
    return source;
}

inline ModuleSource germanEnglish()
{
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWGerman;
    source.product = 0;
    source.definitionRank = 10;
    declarePartsOfSpeech(source);
    addEntry(source, kQWGerman, "Haus", "n.", {"house"});
    addEntry(source, kQWEnglish, "house", "n.", {"Haus"});
    return source;
}

// English conjugation file: regular verbs; their properties say how the English rule spells
// their forms (54: -s, 62: -d, 69: -ing for the final e, 60: -ed, 67: -ing).
char const* const kEnglishConjugation = R"(
language en
class 1
verb 1 praise
  property 54 x
  property 62 x
  property 69 x
verb 1 promise
  property 54 x
  property 62 x
  property 69 x
verb 1 realize
  property 54 x
  property 62 x
  property 69 x
verb 1 organize
  property 54 x
  property 62 x
  property 69 x
verb 1 hover
  property 54 x
  property 60 x
  property 67 x
)";

// French conjugation file: the regular verbs in -er.
inline std::string const kFrenchConjugation =
    conjugation::frenchRegularErClass() + "verb 1 parler\nverb 1 partager\nverb 1 utiliser\n";

// Writes a conjugation file with its suffix models and irregular stems derived, as the tools
// write real ones; the path, or "" after a test failure.
inline std::string writeConjugation(std::string const& name, char const* text)
{
    conjugation::ConjugationSource source;
    std::string error;
    EXPECT_TRUE(conjugation::parseConjugationSource(text, source, error)) << error;
    std::string const path = conjugation::fixturePath(name);
    EXPECT_TRUE(conjugation::writeDerivedConjugationFile(path, source, true, error)) << error;
    return path;
}

class FacadeTest : public ::testing::Test {
protected:
    FacadeTest() : mManager(QWDataManager::create()) {}

    void SetUp() override
    {
        ASSERT_NE(mManager, nullptr);
        mGeneral = mFiles.build(englishFrench(0), "english-french.qwd");
        mClinical = mFiles.build(englishFrench(2), "english-french-clinical.qwd");
        mGerman = mFiles.build(germanEnglish(), "german-english.qwd");
    }

    // Registers the English-French modules (and German-English when asked).
    void registerModules(bool german = false)
    {
        ASSERT_EQ(mManager->addDictionaryModule(mGeneral), 0);
        ASSERT_EQ(mManager->addDictionaryModule(mClinical), 0);
        if (german) {
            ASSERT_EQ(mManager->addDictionaryModule(mGerman), 0);
        }
    }

    void registerConjugation()
    {
        std::string const english = writeConjugation("english.qwc", kEnglishConjugation);
        std::string const french = writeConjugation("french.qwc", kFrenchConjugation.c_str());
        ASSERT_TRUE(mManager->addStemmingModule(qwstring(english.c_str())));
        ASSERT_TRUE(mManager->addStemmingModule(qwstring(french.c_str())));
    }

    ModuleFiles mFiles;
    std::unique_ptr<QWDataManager> mManager;
    qwstring mGeneral, mClinical, mGerman;
};

using ::utf8;

}  // namespace facade

#endif
