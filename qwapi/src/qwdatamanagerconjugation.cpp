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
