// The module set: registration, listing, and setting up merged iterators.
#include "qwdmanager.h"

#include "qwd.h"
#include "qwditerator.h"
#include "qwfile.h"
#include "qwtokenizer.h"
#include "qwutilities.h"

#include <new>

QWModuleType::QWModuleType() : mFirstLanguage(kQWNoLanguage), mSecondLanguage(kQWNoLanguage), mProduct(0), mType(0), mFileSize(0) {}

QWModuleType::QWModuleType(QWLanguage first, QWLanguage second, unsigned long product, unsigned long type,
                           unsigned long fileSize, qwstring const& name)
    : mFirstLanguage(first), mSecondLanguage(second), mProduct(static_cast<uint32_t>(product)),
      mType(static_cast<uint32_t>(type)), mFileSize(static_cast<uint32_t>(fileSize)), mName(name)
{
}

bool QWModuleType::operator==(QWModuleType const& other) const
{
    return mFirstLanguage == other.mFirstLanguage && mSecondLanguage == other.mSecondLanguage &&
           mProduct == other.mProduct;
}

QWDManager::QWDManager() : mTokenizer(nullptr) {}

QWDManager::~QWDManager() = default;

QWDManager* QWDManager::create()
{
    QWDManager* set = new (std::nothrow) QWDManager();
    if (!set) return nullptr;
    if (!set->buildFeatureCodeTable()) {
        delete set;
        return nullptr;
    }
    return set;
}

bool QWDManager::productMatches(unsigned long p, unsigned long requested)
{
    return p == requested || (p == 0 && requested == 2) || (p == 2 && requested == 0);
}

void QWDManager::renumber()
{
    unsigned long position = 1;
    for (QWListIterator<QWD*> it = mQWDList.begin(); !it.isAtEnd(); ++it, ++position)
        if (*it) (*it)->setListPosition(position);
}

void QWDManager::addDictionary(QWD* qwd)
{
    if (!QW_CHECK(qwd != 0)) return;
    QWListIterator<QWD*> it = mQWDList.begin();
    for (; !it.isAtEnd(); ++it) {
        if (*it == qwd) return;
        if (*it && (*it)->getDefinitionRank() > qwd->getDefinitionRank()) break;
    }
    // A module already listed behind the insertion point is not added twice either.
    for (QWListIterator<QWD*> rest = it; !rest.isAtEnd(); ++rest)
        if (*rest == qwd) return;
    mQWDList.insert(it, qwd);
    renumber();
}

QWD* QWDManager::getQWD(unsigned long n)
{
    if (!QW_CHECK(n < mQWDList.size())) return nullptr;
    QWListIterator<QWD*> it = mQWDList.begin();
    for (; n > 0; --n) ++it;
    return *it;
}

QWD* QWDManager::removeQWD(unsigned long n)
{
    if (!QW_CHECK(n < mQWDList.size())) return nullptr;
    QWListIterator<QWD*> it = mQWDList.begin();
    for (; n > 0; --n) ++it;
    QWD* module = *it;
    mQWDList.erase(it);
    if (module) module->setListPosition(0);
    renumber();
    return module;
}

void QWDManager::closeDictionary(QWLanguage language1, QWLanguage language2, unsigned long product)
{
    QWUtilities::sortLanguages(language1, language2);
    for (QWListIterator<QWD*> it = mQWDList.begin(); !it.isAtEnd(); ++it) {
        QWD* module = *it;
        if (module && module->getRedLanguage() == language1 && module->getGreenLanguage() == language2 &&
            productMatches(module->getProduct(), product))
            module->close();
    }
}

void QWDManager::closeAllDictionaries()
{
    for (QWListIterator<QWD*> it = mQWDList.begin(); !it.isAtEnd(); ++it)
        if (*it) (*it)->close();
}

void QWDManager::setUp(SetUp how, QWLanguage search, QWLanguage translation, unsigned long product,
                       QWTerm const* key, QWDMIterator& it)
{
    it.clear();
    QWLanguage red = search;
    QWLanguage green = translation;
    QWUtilities::sortLanguages(red, green);
    for (QWListIterator<QWD*> node = mQWDList.begin(); !node.isAtEnd(); ++node) {
        QWD* module = *node;
        if (!QW_CHECK(module != 0)) continue;
        if (module->getRedLanguage() != red || module->getGreenLanguage() != green ||
            !productMatches(module->getProduct(), product)) {
            module->close();
            continue;
        }
        if (!module->isOpen()) module->open(QWFile::kQWReadOnly);
        QWDIterator scratch;
        switch (how) {
        case kBegin:
        case kRegex: module->begin(search, scratch); break;
        case kEnd: module->end(search, scratch); break;
        case kFindTerm: module->find(*key, scratch); break;
        }
        it.addIterator(scratch);
    }
}

void QWDManager::begin(QWLanguage search, QWLanguage translation, unsigned long product, QWDMIterator& it)
{
    setUp(kBegin, search, translation, product, nullptr, it);
    it.setUpDone();
}

void QWDManager::end(QWLanguage search, QWLanguage translation, unsigned long product, QWDMIterator& it)
{
    setUp(kEnd, search, translation, product, nullptr, it);
    it.setUpDone();
}

void QWDManager::find(qwstring const& text, QWLanguage search, QWLanguage translation, unsigned long product,
                      QWDMIterator& it)
{
    if (text.empty()) {
        begin(search, translation, product, it);
        return;
    }
    if (!QW_CHECK(mTokenizer != 0) || mQWDList.empty()) {
        it.clear();
        return;
    }
    QWTerm term;
    term.mSearchLanguage = search;
    term.mTranslationLanguage = translation;
    term.mProduct = product;
    term.mText = text;
    term.mHeadword = text;
    if (!QWTerm::isBrandProduct(product)) {
        QWTokenList tokens;
        unsigned long count = 0;
        mTokenizer->getTokens(tokens, count, search, text);
        // A text without word characters (Chinese ideographs are none) has no token: it is its
        // own headword, as the module's own find takes it.
        if (!tokens.empty() && !tokens.begin()->mFirst.empty()) term.mHeadword = tokens.begin()->mFirst;
    }
    find(term, product, it);
}

namespace {

unsigned long baseOfUpper(unsigned long c) { return qw_base(qw_toupper(c)); }

// toupper, then tobase, in one pass.
qwstring folded(qwstring const& text)
{
    qwstring result(text);
    result.mapCharacters(baseOfUpper);
    return result;
}

// The character index at which the headword starts in the text (0 when it does not occur).
int headwordIndex(qwstring const& text, qwstring const& headword)
{
    qwstring_iterator at = text.find(headword);
    return at.isAtEnd() ? 0 : at.getCharIndex();
}

}  // namespace

void QWDManager::find(QWTerm const& searchTerm, unsigned long product, QWDMIterator& it)
{
    QW_CHECK(searchTerm.mText.empty() || !searchTerm.mText.find(searchTerm.mHeadword).isAtEnd());
    setUp(kFindTerm, searchTerm.mSearchLanguage, searchTerm.mTranslationLanguage, product, &searchTerm, it);
    it.setUpDone();
    if (searchTerm.mText.find(static_cast<unsigned long>(' ')).isAtEnd()) return;

    // A multi-word text: walk the terms of the headword for the entry that holds the text.
    qwstring const foldedText = folded(searchTerm.mText);
    qwstring const searchTail = foldedText.substr(headwordIndex(searchTerm.mText, searchTerm.mHeadword));
    QWDMIterator walk(it);
    QWDMIterator candidateA;
    QWDMIterator candidateB;
    bool haveA = false;
    bool haveB = false;
    // The headword, text and part of speech are all the walk compares: it steps over the merged
    // terms' keys, and only the term it settles on is built whole.
    for (; !walk.isAtEnd(); walk.nextKey()) {
        QWTerm const& term = walk;
        if (term.mHeadword.compare(searchTerm.mHeadword, true, true, kQWNoLanguage) != 0) break;
        if (!term.mText.find(searchTerm.mText).isAtEnd() &&
            (searchTerm.mPartOfSpeechNumber == 0 || searchTerm.mPartOfSpeechNumber == term.mPartOfSpeechNumber)) {
            it = walk;
            it.completeTerm();
            return;
        }
        if (haveA && haveB) continue;  // only an exact text can still change the answer
        qwstring const termFolded = folded(term.mText);
        if (!haveA && !termFolded.find(foldedText).isAtEnd()) {
            candidateA = walk;
            haveA = true;
        }
        if (!haveB && searchTail < termFolded.substr(headwordIndex(term.mText, term.mHeadword))) {
            candidateB = walk;
            haveB = true;
        }
    }
    if (haveA)
        it = candidateA;
    else if (haveB)
        it = candidateB;
    it.completeTerm();
}
