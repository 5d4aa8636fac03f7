// The text form of a conjugation file's contents, read into a ConjugationSource
// (conjugation_builder.h). The qwcbuild tool and the tests write their conjugation files in it.
//
// One directive a line; "#" starts a comment line; blank lines are ignored. Fields are separated
// by blanks; a field that holds blanks, or is empty, is written in double quotes ("\"" and "\\"
// inside). Text is UTF-8. Numbers are decimal or 0x hexadecimal.
//
//   language <number | en | fr | es | de | it | po>
//   version <word>              reserved <word>              classes <header class count>
//   person <37..43> <name>      tense <73..> <name>          (names in code order, no gaps)
//   class <id>                  starts a verb class; then, for that class:
//     property <1..72> <value>
//     change <type>                           (a stem-change type: property 16, type + 2 as a character)
//     ending <tense> [<person> <ending>]      (the endings of one tense gather in one item)
//   verb <class id> <infinitive> starts a verb; then, for that verb:
//     property <1..72> <value>
//     form <tense> <forms>                    (the verb's own forms for that tense)
//   stemming <form type> <form> <part of speech> <label> <root> <gender>
//                               form "-ons" for an ending, "ons" for a whole word form
//   suffix <class id> <tense> <person> <ending>
//   stem <tense> <person> <form> <infinitive>
#ifndef CONJUGATION_BUILDER_SOURCE_H
#define CONJUGATION_BUILDER_SOURCE_H

#include "conjugation_builder.h"

#include <string>

namespace conjugation {

// Reads text into source (which starts empty). False with "line N: what" in error on the first
// line that cannot be read.
bool parseConjugationSource(std::string const& text, ConjugationSource& source, std::string& error);

}  // namespace conjugation

#endif
