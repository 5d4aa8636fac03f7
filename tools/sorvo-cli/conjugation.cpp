// sorvo-cli's conjugation commands (commands.h): a verb's table, and the verb list of the
// conjugation dialog.
#include "commands.h"

#include <iostream>

namespace {

std::string utf8(qwstring const& s)
{
    qwstring copy(s);
    copy.setEncoding(kQWSUTF8);
    return std::string(copy.c_str(), static_cast<std::size_t>(copy.size()));
}

}  // namespace

int Cli::runConjugate()
{
    if (mOptions.language.empty() || mOptions.arguments.size() != 1) return usage("conjugate needs -l lang and a verb");
    QWLanguage language;
    if (!parseLanguage(mOptions.language, language)) return 2;
    QWVerb verb;
    if (!mManager->getVerb(language, qwstring(mOptions.arguments[0].c_str()), verb)) {
        mErr << "sorvo-cli: no such verb: " << mOptions.arguments[0] << "\n";
        return 1;
    }
    qwstring details;
    mManager->getVerbDetails(language, verb, details);
    if (!details.empty()) mOut << utf8(details) << "\n";
    QWList<int> tenses;
    mManager->getTenses(language, verb, tenses, false);
    for (QWList<int>::const_iterator tense = tenses.begin(); !tense.isAtEnd(); ++tense) {
        qwstring name;
        mManager->getTenseName(language, *tense, name);
        mOut << utf8(name) << "\n";
        QWList<int> persons;
        mManager->getPersons(language, verb, *tense, persons);
        for (QWList<int>::const_iterator person = persons.begin(); !person.isAtEnd(); ++person) {
            qwstring cell;
            mManager->getConjugationDisplayText(language, verb, 9, *tense, *person, cell);
            mOut << "  " << utf8(cell) << "\n";
        }
    }
    return 0;
}

int Cli::runVerbs()
{
    if (mOptions.language.empty() || mOptions.arguments.size() > 1) return usage("verbs needs -l lang and at most one text");
    QWLanguage language;
    if (!parseLanguage(mOptions.language, language)) return 2;
    qwstring const text(mOptions.arguments.empty() ? "" : mOptions.arguments[0].c_str());
    QWList<qwstring> verbs;
    // As the conjugation dialog asks: forms' infinitives first, then the infinitives by prefix.
    mManager->getMatchingVerbs(language, text, verbs, true, limit(20), true, true);
    for (QWList<qwstring>::const_iterator v = verbs.begin(); !v.isAtEnd(); ++v) mOut << utf8(*v) << "\n";
    return verbs.empty() ? 1 : 0;
}
