// The tables of a conjugation file that follow from its verbs and classes: the suffix models
// (segment 7), which let a typed form select the (class, tense, person) its ending can stand for,
// and the stems of irregular forms (segment 8), which lead forms whose first letters no longer
// match their infinitive (suis, vais, irai) back to it.
//
// qwcbuild derives both for every real conjugation file; tests derive them for their fixtures.
#ifndef CONJUGATION_BUILDER_DERIVE_H
#define CONJUGATION_BUILDER_DERIVE_H

#include "conjugation_builder.h"

#include <string>

namespace conjugation {

// Adds one suffix model for every ending variant (split as the conjugator splits them) of every
// simple finite tense of every class, once each. Compound tenses are left out: their stored
// endings are empty and would make empty-suffix models that are tried first and never match;
// non-finite tenses are left out because the search conjugates those for every candidate verb.
void deriveSuffixModels(ConjugationSource& source);

// Conjugates every verb of the file at path (written from source) in every simple tense and person
// of its class and adds a stem record for each form that the conjugation search would not lead
// back to its infinitive: its candidate spellings cannot reach the first two letters of the
// infinitive (suis, vais, irai), or the verb lies beyond the search's bound of candidates. The form is stored in its search form (markers, spaces
// and other non-word characters dropped), the infinitive in display form. False with a message
// when the file cannot be opened.
bool deriveIrregularStems(std::string const& path, ConjugationSource& source, std::string& error);

// writeConjugationFile with both derivations: writes the file, derives the stems from it, writes
// it again.
bool writeDerivedConjugationFile(std::string const& path, ConjugationSource& source, bool compressed,
                                 std::string& error);

}  // namespace conjugation

#endif
