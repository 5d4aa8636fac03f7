// The user's own entries through the data manager: the additions module of a language pair and
// product, found or created in the caller's folder, and the entries written into it
// (qwdatamanager.h). The module file itself is written by QWD (qwdadditions.cpp).
#include "qwdatamanager.h"

#include "qwassert.h"
#include "qwd.h"
#include "qwditerator.h"
#include "qwfile.h"
#include "qwtokenizer.h"
#include "qwutilities.h"

#include <new>

namespace {

// The feature every user definition carries (a sense with an empty number).
unsigned long const kUserSenseFeature = 74;

bool hasInnerSpace(qwstring const& s)
{
    qwstring trimmed(s);
    trimmed.trim();
    return !trimmed.find(static_cast<unsigned long>(' ')).isAtEnd();
}

qwstring utf8(qwstring const& s)
{
    qwstring copy(s);
    copy.setEncoding(kQWSUTF8);
    return copy;
}

// The file name's stem: the product's own name, or the languages' English names.
qwstring additionsStem(QWLanguage first, QWLanguage second, unsigned long product)
{
    if (product == 8) return qwstring("quindel");
    if (product == 15) return qwstring("zazarevivorurir");
    qwstring firstName, secondName;
    QWUtilities::languageToEnglishString(first, firstName);
    if (second == kQWSynonyms) return firstName + "-synonyms";
    if (first == second) return firstName;
    QWUtilities::languageToEnglishString(second, secondName);
    return firstName + "-" + secondName;
}

// One direction of a new entry: a term per significant token of text, in ascending order.
void addDirection(QWList<QWTerm>& terms, QWTokenizer const& tokenizer, qwstring const& text,
                  qwstring const& partOfSpeech, unsigned long partOfSpeechNumber, qwstring const& translation,
                  qwstring const& translationPartOfSpeech, unsigned long translationPartOfSpeechNumber,
                  QWLanguage language, QWLanguage translationLanguage, unsigned long product, bool firstTokenOnly)
{
    QWTerm term;
    term.mSearchLanguage = language;
    term.mTranslationLanguage = translationLanguage;
    term.mProduct = product;
    term.mText = text;
    term.mPartOfSpeech = partOfSpeech;
    term.mPartOfSpeechNumber = partOfSpeechNumber;
    QWDefinition definition;
    definition.mText = translation;
    definition.mPartOfSpeech = translationPartOfSpeech;
    definition.mPartOfSpeechNumber = translationPartOfSpeechNumber;
    definition.mRank = QWDefinition::kUserRank;
    definition.addFeature(kUserSenseFeature, qwstring());
    term.mDefinitions.push_back(definition);

    QWTokenList tokens;
    unsigned long count = 0;
    tokenizer.getTokens(tokens, count, language, text);
    for (QWTokenList::const_iterator token = tokens.begin(); !token.isAtEnd(); ++token) {
        // A text of punctuation alone has an empty first token: no headword to file it under.
        if (token->mFirst.empty()) continue;
        QWTerm headwordTerm(term);
        headwordTerm.mHeadword = token->mFirst;
        terms.insert(headwordTerm);
        if (firstTokenOnly) break;
    }
}

}  // namespace

QWD* QWDataManager::getAdditionsQWD(QWLanguage first, QWLanguage second, unsigned long product,
                                    qwstring const& folder)
{
    if (!mQWDManager) return nullptr;
    QWUtilities::sortLanguages(first, second);
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        if (!qwd->isModifiable()) continue;
        QWLanguage a = qwd->getRedLanguage(), b = qwd->getGreenLanguage();
        QWUtilities::sortLanguages(a, b);
        if (a == first && b == second && QWDManager::productMatches(qwd->getProduct(), product)) return qwd;
    }

    // Only the file name is lower-cased: the folder is the caller's, and on a case-sensitive
    // file system another spelling of it would be another folder.
    qwstring fileName = additionsStem(first, second, product) + "-additions.qwd";
    fileName.tolower();
    qwstring const path = utf8(folder) + "/" + utf8(fileName);

    // An existing file of that name (left by an earlier run) is kept: createFile refuses to
    // overwrite it and setFile reads it.
    QWD::createFile(path, first, second, product, mCompressor);
    std::unique_ptr<QWD> qwd(new (std::nothrow) QWD(mCompressor, mTokenizer));
    if (!QW_CHECK(qwd != 0)) return nullptr;
    if (!qwd->setFile(path) || !qwd->isModifiable()) return nullptr;
    QWD* added = qwd.release();
    mQWDManager->addDictionary(added);
    return added;
}

bool QWDataManager::addTerm(qwstring const& text, qwstring const& partOfSpeech, unsigned long partOfSpeechNumber,
                            qwstring const& translation, qwstring const& translationPartOfSpeech,
                            unsigned long translationPartOfSpeechNumber, QWLanguage language,
                            QWLanguage translationLanguage, unsigned long product, qwstring const& folder)
{
    if (!mTokenizer || text.empty()) return false;
    bool const brand = QWTerm::isBrandProduct(product);
    bool const textSpaced = brand && hasInnerSpace(text);
    bool const translationSpaced = brand && hasInnerSpace(translation);

    QWList<QWTerm> terms;
    // A brand entry is filed under its first word, and a phrase only beside a phrase.
    if (!(brand && textSpaced && !translationSpaced))
        addDirection(terms, *mTokenizer, text, partOfSpeech, partOfSpeechNumber, translation,
                     translationPartOfSpeech, translationPartOfSpeechNumber, language, translationLanguage,
                     product, brand);
    if (language != translationLanguage && !translation.empty() && !(brand && translationSpaced && !textSpaced))
        addDirection(terms, *mTokenizer, translation, translationPartOfSpeech, translationPartOfSpeechNumber,
                     text, partOfSpeech, partOfSpeechNumber, translationLanguage, language, product, brand);
    return addTerms(terms, product, folder);
}

bool QWDataManager::addTerms(QWList<QWTerm> const& terms, unsigned long product, qwstring const& folder)
{
    if (terms.empty()) return false;
    QWTerm const& first = *terms.begin();
    QWD* qwd = getAdditionsQWD(first.mSearchLanguage, first.mTranslationLanguage, product, folder);
    if (!qwd || !qwd->open(QWFile::kQWReadOnly)) return false;

    if (QWTerm::isBrandProduct(product)) {
        // Brand entries need a bare headword term of their own before their phrases.
        for (QWList<QWTerm>::const_iterator term = terms.begin(); !term.isAtEnd(); ++term) {
            QWDIterator it;
            qwd->find(term->mText, term->mSearchLanguage, it);
            if (!it.isAtEnd() && it->mHeadword == term->mHeadword) continue;
            QWTerm bare;
            bare.mSearchLanguage = term->mSearchLanguage;
            bare.mTranslationLanguage = term->mTranslationLanguage;
            bare.mProduct = term->mProduct;
            bare.mHeadword = term->mHeadword;
            bare.mText = term->mText;
            if (!qwd->addTerm(bare)) return false;
        }
    }
    return qwd->addTerms(terms);
}

void QWDataManager::getAdditionsPartsOfSpeech(QWList<QWPair<qwstring, unsigned long>>& out, QWLanguage language,
                                              QWLanguage otherLanguage, unsigned long product)
{
    out.clear();
    if (!mQWDManager) return;
    QWLanguage first = language, second = otherLanguage;
    QWUtilities::sortLanguages(first, second);
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        if (!qwd->open(QWFile::kQWReadOnly)) continue;
        QWLanguage a = qwd->getRedLanguage(), b = qwd->getGreenLanguage();
        QWUtilities::sortLanguages(a, b);
        if (a != first || b != second || !QWDManager::productMatches(qwd->getProduct(), product)) continue;
        qwd->getPartsOfSpeech(out, language);
    }
}
