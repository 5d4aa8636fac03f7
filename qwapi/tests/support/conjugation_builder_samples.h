// Small conjugation files in each language for the conjugation tests (text form), and opening
// one with its suffix models and irregular stems derived as qwcbuild derives them.
#ifndef CONJUGATION_BUILDER_SAMPLES_H
#define CONJUGATION_BUILDER_SAMPLES_H

#include "conjugation_builder_kit.h"

#include <string>
#include <vector>

namespace conjugation {

// "ending <tense> <person> <ending>" lines for persons firstPerson.. in order.
std::string endings(int tense, std::vector<std::string> const& list, int firstPerson = 37);
// A class with the given infinitive ending (property 27), stem-change types and endings.
std::string regularClass(int id, std::string const& ending, std::vector<int> const& types, std::string const& body);
// The present-tense endings of the regular verbs in -er, persons 37-42: e, es, e, ons, ez, ent.
std::vector<std::string> erPresentEndings();

std::string frenchSource();      // aimer, finir, aller, haïr, amuser, the six stem-change types
std::string spanishSource();     // one class per stem-change family, tener
std::string italianSource();     // andare with per-person sections, uscire, sedere, studiare
std::string portugueseSource();  // servir, reagir, dormir, subir, agredir, pôr
std::string germanSource();      // haben, sein, werden, sprechen, fahren, halten, an·fangen, ...
std::string englishSource();     // go, be, have, stop, try, picnic, must

// French persons, the tenses up to the present, and class 1: the regular verbs in -er, with no
// verbs yet (callers add "verb 1 <infinitive>" lines).
std::string frenchRegularErClass();

// Writes text as the current test's file name (suffix models and irregular stems derived) and
// opens it; test failures when any step fails.
void openSample(OpenConjugator& c, std::string const& name, std::string const& text);

}  // namespace conjugation

#endif
