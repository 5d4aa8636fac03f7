// What the conjugation tests share: a conjugator opened on a fixture file, and its answers as
// plain std::string values that GoogleTest can print and compare.
#ifndef CONJUGATION_BUILDER_KIT_H
#define CONJUGATION_BUILDER_KIT_H

#include "qwcompressor.h"
#include "qwconjugator.h"
#include "utf8_text.h"

#include <memory>
#include <string>
#include <vector>

namespace conjugation {

using ::utf8;
std::vector<std::string> utf8(QWList<qwstring> const& list);

// A conjugator with the compressor it needs for compressed segments.
class OpenConjugator {
public:
    OpenConjugator();
    // Opens the file at path (UTF-8); false when the conjugator refuses it.
    bool open(std::string const& path);
    QWConjugator* operator->() { return mConjugator.get(); }
    QWConjugator& operator*() { return *mConjugator; }

    // The stored verb with that infinitive; a test failure when the file lacks it.
    QWVerb verb(std::string const& infinitive);
    // Every form of the verb in tense and person.
    std::vector<std::string> forms(std::string const& infinitive, int tense, int person);
    // The first form, or "" when there is none.
    std::string form(std::string const& infinitive, int tense, int person);
    // One cell of the conjugation table with a tab between pronoun and forms (or separator).
    std::string display(std::string const& infinitive, int tense, int person, unsigned long separator = 9);
    // The roots of getInfinitivesForForm, in order.
    std::vector<std::string> infinitivesOf(std::string const& form, int mode = 2);

private:
    std::unique_ptr<QWCompressor> mCompressor;
    std::unique_ptr<QWConjugator> mConjugator;
};

// One row of a table of expected forms: the verb's form in tense and person.
struct FormCase {
    char const* verb;
    int tense;
    int person;
    char const* form;
};

}  // namespace conjugation

#endif
