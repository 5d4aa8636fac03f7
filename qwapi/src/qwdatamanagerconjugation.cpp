// The data manager's conjugation questions: each binds the conjugator to the language's first
// registered conjugation module, then asks it (qwdatamanager.h).
#include "qwdatamanager.h"

#include "qwconjugator.h"

bool QWDataManager::getVerb(QWLanguage language, qwstring const& text, QWVerb& verb)
{
    if (!mConjugator || !openConjugator(language)) return false;
    return mConjugator->getVerb(text, verb);
}

void QWDataManager::getConjugationLanguageList(QWList<QWLanguage>& out) const
{
    out.clear();
    if (!mConjugator) return;
    for (QWList<QWPair<qwstring, QWLanguage>>::const_iterator it = mStemmingModules.begin(); !it.isAtEnd(); ++it)
        out.push_back(it->mSecond);
}

bool QWDataManager::isConjugationLanguageAvailable(QWLanguage language) const
{
    QWList<QWLanguage> languages;
    getConjugationLanguageList(languages);
    return !languages.find(language).isAtEnd();
}

bool QWDataManager::getConjugation(QWLanguage language, QWVerb const& verb, int tense, int person, qwstring& out)
{
    if (!mConjugator || !openConjugator(language)) return false;
    return mConjugator->getConjugation(verb, tense, person, out);
}

bool QWDataManager::getConjugation(QWLanguage language, QWVerb const& verb, int tense, int person,
                                   QWList<qwstring>& out)
{
    if (!mConjugator || !openConjugator(language)) return false;
    return mConjugator->getConjugation(verb, tense, person, out);
}

void QWDataManager::getVerbDetails(QWLanguage language, QWVerb const& verb, qwstring& out)
{
    out.clear();
    if (!mConjugator) return;
    openConjugator(language);
    mConjugator->getVerbDetails(verb, out);
}

void QWDataManager::getTenses(QWLanguage language, QWVerb const& verb, QWList<int>& out, bool all)
{
    out.clear();
    if (!mConjugator) return;
    openConjugator(language);
    mConjugator->getTenses(verb, out, all);
}

void QWDataManager::getAllTenses(QWLanguage language, QWList<int>& out, bool all)
{
    out.clear();
    if (!mConjugator) return;
    openConjugator(language);
    mConjugator->getAllTenses(out, all);
}

void QWDataManager::getTenseName(QWLanguage language, int tense, qwstring& out)
{
    out.clear();
    if (!mConjugator) return;
    openConjugator(language);
    mConjugator->getTenseName(tense, out);
}

void QWDataManager::getPersons(QWLanguage language, QWVerb const& verb, int tense, QWList<int>& out)
{
    out.clear();
    if (!mConjugator) return;
    openConjugator(language);
    mConjugator->getPersons(verb, tense, out);
}

void QWDataManager::getPersonName(QWLanguage language, int person, qwstring& out)
{
    out.clear();
    if (!mConjugator) return;
    openConjugator(language);
    mConjugator->getPersonName(person, out);
}

void QWDataManager::getEnglishPersonDescription(QWLanguage language, int person, qwstring& out)
{
    out.clear();
    if (!mConjugator) return;
    openConjugator(language);
    mConjugator->getEnglishPersonDescription(person, out);
}

void QWDataManager::getConjugationDisplayText(QWLanguage language, QWVerb const& verb, unsigned long separator,
                                              int tense, int person, qwstring& out)
{
    out.clear();
    if (!mConjugator) return;
    openConjugator(language);
    mConjugator->getConjugationDisplayText(verb, separator, tense, person, out);
}

void QWDataManager::getMatchingVerbs(QWLanguage language, qwstring const& text, QWList<qwstring>& out,
                                     bool clearFirst, unsigned long maximum, bool removeRepeats,
                                     bool withInfinitivesOfForm)
{
    if (!mConjugator || !openConjugator(language)) return;
    if (clearFirst) out.clear();
    mConjugator->getVerbsByPrefix(text, out, false, maximum);
    if (!withInfinitivesOfForm) return;

    // The infinitives of which the text is a form come first, in the order the stems came.
    QWList<QWStem> stems;
    mConjugator->getInfinitivesForForm(text, stems, 1);
    QWList<qwstring> front;
    for (QWList<QWStem>::const_iterator stem = stems.begin(); !stem.isAtEnd(); ++stem) {
        qwstring const& infinitive = stem->mRoot;
        if (removeRepeats) {
            QWList<qwstring>::iterator listed = out.find(infinitive);
            if (!listed.isAtEnd()) out.erase(listed);
        }
        front.add(infinitive);
    }
    if (!front.empty()) {
        front.push_back(qwstring());  // the separator between the two groups
        for (QWList<qwstring>::const_iterator it = out.begin(); !it.isAtEnd(); ++it) front.push_back(*it);
        out = front;
    }
    // At most maximum + 1 entries (the separator counts); compared without adding one, which
    // would wrap for an unbounded maximum.
    while (out.size() > maximum && out.size() - maximum > 1) out.pop();
    if (!out.empty() && out.back()->empty()) out.pop();
}
