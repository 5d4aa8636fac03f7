// The merged look-up iterator: moving, reading and the merge itself. The regular-expression
// search, the recording paths and the renderer entry points live in files of their own.
#include "qwdmiterator.h"

#include "qwd.h"
#include "qwrenderview.h"

#include <memory>
#include <new>

namespace {

typedef QWListIterator<QWDIterator> NodeIt;
typedef QWListConstIterator<QWDIterator> ConstNodeIt;

bool isSharedProductPair(unsigned long a, unsigned long b)
{
    return (a == 0 && b == 2) || (a == 2 && b == 0);
}

unsigned long listPosition(QWDIterator const& it) { return it.getQWD() ? it.getQWD()->getListPosition() : 0; }

// Whether a should lead rather than b (neither at its end): the smaller term, and of equal terms
// the module earlier in the set, so that merged entries read the same however the walk got there.
bool leads(QWDIterator const& a, QWDIterator const& b)
{
    if (QWDMIterator::mergedLess(a.key(), b.key())) return true;
    if (QWDMIterator::mergedLess(b.key(), a.key())) return false;
    return listPosition(a) < listPosition(b);
}

}  // namespace

bool QWDMIterator::mergedLess(QWTerm const& a, QWTerm const& b)
{
    if (!isSharedProductPair(a.mProduct, b.mProduct)) return a < b;
    // Compare as if both had a's product; only when everything else is equal does the product
    // decide (0 before 2, as stored order would).
    QWTerm same(b);
    same.mProduct = a.mProduct;
    if (a < same) return true;
    if (same < a) return false;
    return a.mProduct < b.mProduct;
}

QWDMIterator::QWDMIterator()
    : mMergePending(false), mUsingRegex(false), mMatchedHeadword(true), mRegexFlags(0), mMatchStart(0), mMatchEnd(0),
      mHasPrefix(false), mTokenizer(nullptr)
{
}

QWDMIterator::QWDMIterator(QWDMIterator const& other)
    : QWTerm(other), mIterators(other.mIterators), mMergePending(other.mMergePending), mUsingRegex(false), mMatchedHeadword(true), mRegexFlags(0),
      mMatchStart(0), mMatchEnd(0), mHasPrefix(false), mTokenizer(nullptr)
{
    copyRegexState(other);
}

QWDMIterator& QWDMIterator::operator=(QWDMIterator const& other)
{
    if (this != &other) {
        QWTerm::operator=(other);
        mIterators = other.mIterators;
        mMergePending = other.mMergePending;
        copyRegexState(other);
    }
    return *this;
}

QWDMIterator::~QWDMIterator() { clearRegexState(); }

void QWDMIterator::clear()
{
    mIterators.clear();
    QWTerm::clear();
    mMergePending = false;
    clearRegexState();
    mTokenizer = nullptr;
}

QWTerm const& QWDMIterator::operator*() const
{
    QW_CHECK(!isAtEnd());
    completeTerm();
    return *this;
}

bool QWDMIterator::isAtEnd() const { return mIterators.empty() || mIterators.begin()->isAtEnd(); }

bool QWDMIterator::isAtBeginning() const
{
    for (NodeIt it = mIterators.begin(); !it.isAtEnd(); ++it)
        if (!it->isAtBeginning()) return false;
    return true;
}

bool QWDMIterator::isAtFirstTermOfHeadword() const
{
    if (mIterators.empty()) return false;
    for (NodeIt it = mIterators.begin(); !it.isAtEnd(); ++it) {
        if (!it->isAtEnd() && it->key().mHeadword.compare(mHeadword, kQWNoLanguage) != 0) return true;
        if (!it->isAtHeadwordStart()) return false;
    }
    return true;
}

bool QWDMIterator::isAtLastTermOfHeadword() const
{
    if (mIterators.empty()) return false;
    NodeIt it = mIterators.begin();
    if (!it->isLastTermOfHeadword()) return false;
    for (++it; !it.isAtEnd(); ++it)
        if (!it->isAtEnd() && it->key().mHeadword.compare(mHeadword, kQWNoLanguage) == 0) return false;
    return true;
}

QWLanguage QWDMIterator::getSearchLanguage() const
{
    if (mIterators.empty()) return kQWNoLanguage;
    return mSearchLanguage;
}

QWLanguage QWDMIterator::getTranslationLanguage() const
{
    if (mIterators.empty()) return kQWNoLanguage;
    return mTranslationLanguage;
}

QWD* QWDMIterator::getQWD() { return mIterators.empty() ? nullptr : mIterators.begin()->getQWD(); }

QWD const* QWDMIterator::getQWD() const { return mIterators.empty() ? nullptr : mIterators.begin()->getQWD(); }

unsigned long QWDMIterator::getProduct() const
{
    QWD const* module = getQWD();
    return module ? module->getProduct() : 0;
}

unsigned long QWDMIterator::getPosition() const
{
    unsigned long sum = 0;
    for (ConstNodeIt it = mIterators.cbegin(); !it.isAtEnd(); ++it) sum += it->getPosition();
    return sum;
}

unsigned long QWDMIterator::getMinPosition() const
{
    unsigned long sum = 0;
    for (ConstNodeIt it = mIterators.cbegin(); !it.isAtEnd(); ++it) sum += it->getMinPosition();
    return sum;
}

unsigned long QWDMIterator::getMaxPosition() const
{
    unsigned long sum = 0;
    for (ConstNodeIt it = mIterators.cbegin(); !it.isAtEnd(); ++it) sum += it->getMaxPosition();
    return sum;
}

unsigned long QWDMIterator::getTermOffset() const
{
    unsigned long sum = 0;
    for (ConstNodeIt it = mIterators.cbegin(); !it.isAtEnd(); ++it) sum += it->getTermOffset();
    return sum;
}

namespace {

// The index-th definition as the result list counts them: 0 and 1 both the first.
QWDefinition const* definitionAt(QWList<QWDefinition> const& definitions, long index)
{
    if (index < 0) return nullptr;
    long n = index > 0 ? index - 1 : 0;
    for (QWListConstIterator<QWDefinition> it = definitions.cbegin(); !it.isAtEnd(); ++it, --n)
        if (n == 0) return &*it;
    return nullptr;
}

}  // namespace

bool QWDMIterator::isDefinitionModifiable(long index) const
{
    completeTerm();
    QWDefinition const* definition = definitionAt(mDefinitions, index);
    return definition && definition->mRank == QWD::kDefaultDefinitionRank;
}

unsigned long QWDMIterator::hash(unsigned long modulus) const
{
    if (modulus == 0) return 0;
    return (getTermOffset() ^ getPosition()) % modulus;
}

bool QWDMIterator::operator==(QWDMIterator const& other) const
{
    if (getQWD() != other.getQWD()) return false;
    return getPosition() == other.getPosition() && getTermOffset() == other.getTermOffset();
}

void QWDMIterator::fillRenderView(QWRenderView& view) const
{
    view = QWRenderView();
    completeTerm();
    bool const hasTerm = !mIterators.empty() && !mIterators.begin()->isAtEnd();
    view.mTerm = hasTerm ? static_cast<QWTerm const*>(this) : nullptr;
    view.mProduct = getProduct();
    view.mFirstTermOfHeadword = isAtFirstTermOfHeadword();
    view.mLastTermOfHeadword = isAtLastTermOfHeadword();
    view.mLeaderAtHeadwordStart = !mIterators.empty() && mIterators.begin()->isAtHeadwordStart();
    view.mUsingRegex = mUsingRegex;
    view.mMatchedHeadword = mMatchedHeadword;
    view.mMatchStart = mMatchStart;
    view.mMatchEnd = mMatchEnd;
}

void QWDMIterator::addIterator(QWDIterator const& it)
{
    if (it.getQWD() != nullptr) mIterators.push_back(it);
}

QWDIterator* QWDMIterator::appendIterator()
{
    NodeIt const last = mIterators.back();
    mIterators.push_back(QWDIterator());
    return mIterators.back() != last ? &*mIterators.back() : nullptr;
}

void QWDMIterator::moveToFront(NodeIt it)
{
    if (it.isAtEnd() || it == mIterators.begin()) return;
    QWListNode<QWDIterator>* node = mIterators.removeNode(it);
    // The old leader goes back to its place among the others, which stay in module-set order.
    NodeIt old = mIterators.begin();
    unsigned long const oldPosition = listPosition(*old);
    QWListNode<QWDIterator>* oldNode = mIterators.removeNode(old);
    NodeIt place = mIterators.begin();
    while (!place.isAtEnd() && listPosition(*place) <= oldPosition) ++place;
    mIterators.insertNode(place, oldNode);
    NodeIt front = mIterators.begin();
    mIterators.insertNode(front, node);
}

void QWDMIterator::adjust(bool whole)
{
    if (!mIterators.empty()) {
        NodeIt candidate = mIterators.begin();
        NodeIt it = candidate;
        for (++it; !it.isAtEnd(); ++it) {
            if (it->isAtEnd()) continue;
            if (candidate->isAtEnd() || leads(*it, *candidate)) candidate = it;
        }
        moveToFront(candidate);
    }
    synchronize(whole);
}

void QWDMIterator::synchronize(bool whole)
{
    QW_CHECK(checkIntegrity());
    if (isAtEnd()) {
        QWTerm::clear();
        return;
    }
    // The key only: the fields that order and merge terms are the leader's, and merging keeps
    // them as they are.
    QWTerm const& leader = mIterators.begin()->key();
    mSearchLanguage = leader.mSearchLanguage;
    mTranslationLanguage = leader.mTranslationLanguage;
    mProduct = leader.mProduct;
    mHeadword = leader.mHeadword;
    mText = leader.mText;
    mPartOfSpeech = leader.mPartOfSpeech;
    mPartOfSpeechNumber = leader.mPartOfSpeechNumber;
    mFeatures.clear();
    mDefinitions.clear();
    mMergePending = true;
    if (whole) completeTerm();
}

void QWDMIterator::completeTerm() const
{
    if (!mMergePending) return;
    mMergePending = false;
    if (isAtEnd()) return;
    QWDMIterator& self = const_cast<QWDMIterator&>(*this);
    // synchronize set the key from the leader and emptied the lists.
    NodeIt it = mIterators.begin();
    it->readBodyInto(self);
    // Every other module is visited, also those behind one at its end: an equal term of a later
    // module must be shown (and stepped past) with the leader's.
    for (++it; !it.isAtEnd(); ++it)
        if (!it->isAtEnd() && canBeMergedWith(it->key())) self.merge(**it);
}

bool QWDMIterator::checkIntegrity() const
{
    if (mIterators.empty()) return true;
    NodeIt leader = mIterators.begin();
    NodeIt it = leader;
    for (++it; !it.isAtEnd(); ++it) {
        if (it->isAtEnd()) continue;
        if (leader->isAtEnd() || mergedLess(it->key(), leader->key())) return false;
    }
    return true;
}

QWDMIterator& QWDMIterator::operator++()
{
    advance(true);
    return *this;
}

void QWDMIterator::nextKey() { advance(false); }

void QWDMIterator::advance(bool whole)
{
    if (isAtEnd()) return;
    NodeIt leader = mIterators.begin();
    NodeIt it = leader;
    for (++it; !it.isAtEnd(); ++it)
        if (!it->isAtEnd() && it->key() == leader->key()) ++*it;
    ++*leader;
    adjust(whole);
}

QWDMIterator QWDMIterator::operator++(int)
{
    QWDMIterator old(*this);
    ++*this;
    return old;
}

void QWDMIterator::stepForward()
{
    if (isAtEnd()) return;
    NodeIt leader = mIterators.begin();
    qwstring const headword = leader->key().mHeadword;
    NodeIt it = leader;
    for (++it; !it.isAtEnd(); ++it)
        if (!it->isAtEnd() && it->key().mHeadword == headword) it->nextHeadword();
    leader->nextHeadword();
    adjust();
}

QWDMIterator& QWDMIterator::operator--()
{
    if (mIterators.empty()) return *this;
    unsigned long const n = mIterators.size();
    std::unique_ptr<bool[]> wasAtBeginning(new (std::nothrow) bool[n]);
    if (!QW_CHECK(wasAtBeginning != 0)) return *this;

    unsigned long i = 0;
    for (NodeIt it = mIterators.begin(); !it.isAtEnd(); ++it, ++i) wasAtBeginning[i] = it->isAtBeginning();

    NodeIt chosen;
    bool haveChoice = false;
    i = 0;
    for (NodeIt it = mIterators.begin(); !it.isAtEnd(); ++it, ++i) {
        if (wasAtBeginning[i]) continue;
        --*it;
        if (!haveChoice) {
            chosen = it;
            haveChoice = true;
        } else if (!it->isAtEnd() && (chosen->isAtEnd() || mergedLess(chosen->key(), it->key()) ||
                                       (!mergedLess(it->key(), chosen->key()) &&
                                        listPosition(*it) < listPosition(*chosen)))) {
            // The greatest previous term; of equal ones the module earlier in the set leads.
            chosen = it;
        }
    }
    if (!haveChoice) {
        synchronize();
        return *this;
    }
    // Only the modules whose previous term is the greatest one stay moved back.
    i = 0;
    for (NodeIt it = mIterators.begin(); !it.isAtEnd(); ++it, ++i) {
        if (wasAtBeginning[i] || it == chosen || it->isAtEnd() || chosen->isAtEnd()) continue;
        if (it->key() != chosen->key()) ++*it;
    }
    moveToFront(chosen);
    synchronize();
    return *this;
}

QWDMIterator QWDMIterator::operator--(int)
{
    QWDMIterator old(*this);
    --*this;
    return old;
}

void QWDMIterator::stepBack()
{
    while (!isAtBeginning()) {
        if (isAtFirstTermOfHeadword()) return;
        --*this;
    }
}

void QWDMIterator::move(unsigned long numerator, unsigned long denominator)
{
    if (denominator == 0 || mIterators.empty()) return;
    NodeIt widest = mIterators.begin();
    for (NodeIt it = mIterators.begin(); !it.isAtEnd(); ++it) {
        unsigned long const span = it->getMaxPosition() - it->getMinPosition();
        if (span > widest->getMaxPosition() - widest->getMinPosition()) widest = it;
    }
    moveToFront(widest);
    NodeIt leader = mIterators.begin();
    leader->setPosition(numerator, denominator);
    NodeIt it = leader;
    if (leader->isAtEnd()) {
        for (++it; !it.isAtEnd(); ++it) it->moveToEnd();
        --*this;  // a jump to the very end shows the last term
        return;
    }
    QWTerm const key = leader->key();
    for (++it; !it.isAtEnd(); ++it) {
        it->find(key);
        // Positioning by headword lands on the first headword that folds alike, which can sort
        // before the key ("ete" for "été", "Apple" for "apple"). Such a module steps on to the
        // key, so that every module stands at or after the leader and no term of the merged list
        // between them is skipped or shown out of order.
        while (!it->isAtEnd() && mergedLess(it->key(), key)) ++*it;
    }
    // Ties between equal terms: the module earlier in the set leads.
    adjust();
}

bool QWDMIterator::deleteDefinition(long index)
{
    completeTerm();
    QWDefinition const* definition = definitionAt(mDefinitions, index);
    if (!definition || definition->mRank != QWD::kDefaultDefinitionRank) return false;
    for (NodeIt it = mIterators.begin(); !it.isAtEnd(); ++it) {
        QWD* module = it->getQWD();
        if (!module || !module->isModifiable()) continue;
        QWTerm term(*this);
        term.mFeatures.clear();
        term.mDefinitions.clear();
        term.mDefinitions.push_back(*definition);
        return module->deleteTerm(term);
    }
    return false;
}

void QWDMIterator::clearRegexState()
{
    mRegex.reset();
    mUsingRegex = false;
    mMatchedHeadword = true;
    mRegexOptions.clear();
    mRegexFlags = 0;
    mMatchStart = 0;
    mMatchEnd = 0;
    mHasPrefix = false;
    mPattern.clear();
}

void QWDMIterator::copyRegexState(QWDMIterator const& other)
{
    // The tokenizer and the prefix flag stay with this iterator: a new copy has neither.
    mMatchedHeadword = other.mMatchedHeadword;
    mMatchStart = other.mMatchStart;
    mMatchEnd = other.mMatchEnd;
    if (other.mUsingRegex && other.mRegex) {
        mRegex = other.mRegex;
        mUsingRegex = true;
        mRegexOptions = other.mRegexOptions;
        mRegexFlags = other.mRegexFlags;
        mPattern = other.mPattern;
    } else {
        mRegex.reset();
        mUsingRegex = false;
        mRegexOptions.clear();
        mRegexFlags = 0;
        mPattern.clear();
    }
}
