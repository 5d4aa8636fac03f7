// The engine's container templates: the doubly linked list QWList with its node and iterators,
// the pair QWPair, and the chained hash table QWHashTable.
//
// The engine passes collections across all its interfaces in these types rather than in the
// standard library's. They never throw: a node or chain array that cannot be allocated simply
// adds nothing, and a broken precondition goes to ReportAssertion before the operation takes
// the fallback written next to the check.
//
// Ownership: a list owns its nodes and their elements; a hash table owns its chains. Copies are
// deep. An iterator is a plain (list, node) pair: it stays valid while its node stays in its
// list. Removing a node through removeNode or erase moves the iterator used for the removal;
// any other iterator on that node dangles.
#ifndef QWCONTAINERS_H
#define QWCONTAINERS_H

#include "qwassert.h"

#include <algorithm>
#include <memory>
#include <new>

template <class T> class QWList;
template <class T> class QWListIterator;
template <class T> class QWListConstIterator;

namespace qwcontainers_detail {

// What a checked access yields after reporting that there is no element (an end iterator, the
// top of an empty stack): a default element, reset on every use so that a caller who wrote into
// the last fallback does not see its own value again. The engine is single-threaded.
template <class T> T& fallbackElement()
{
    static T fallback;
    fallback = T();
    return fallback;
}

}  // namespace qwcontainers_detail

// One list node. mData comes first so that a node pointer is also a pointer to its element.
template <class T> struct QWListNode {
    T mData;
    QWListNode* mNext;
    QWListNode* mPrev;

    explicit QWListNode(T const& value) : mData(), mNext(nullptr), mPrev(nullptr) { mData = value; }
};

// A position in a list: the list and the current node, the node null at the end.
template <class T> class QWListIterator {
public:
    QWListIterator() : mList(nullptr), mCurrent(nullptr) {}
    QWListIterator(QWList<T>* list, QWListNode<T>* node) : mList(list), mCurrent(node) {}

    T& operator*() const
    {
        if (!QW_CHECK(mCurrent != 0)) return qwcontainers_detail::fallbackElement<T>();
        return mCurrent->mData;
    }
    T* operator->() const { return &**this; }

    QWListIterator& operator++()
    {
        if (mCurrent) mCurrent = mCurrent->mNext;
        return *this;
    }
    QWListIterator operator++(int)
    {
        QWListIterator before = *this;
        ++*this;
        return before;
    }
    // From the end to the last node; on the first node (or in an empty list) it stays.
    QWListIterator& operator--()
    {
        if (!QW_CHECK(mList != 0)) return *this;
        if (!mCurrent)
            mCurrent = mList->mLastNode;
        else if (mCurrent->mPrev)
            mCurrent = mCurrent->mPrev;
        return *this;
    }
    QWListIterator operator--(int)
    {
        QWListIterator before = *this;
        --*this;
        return before;
    }

    bool isAtEnd() const { return mCurrent == nullptr; }
    bool isAtBeginning() const { return mList == nullptr || mCurrent == mList->mFirstNode; }
    void clear()
    {
        mList = nullptr;
        mCurrent = nullptr;
    }

    bool operator==(QWListIterator const& other) const
    {
        return mList == other.mList && mCurrent == other.mCurrent;
    }
    bool operator!=(QWListIterator const& other) const { return !(*this == other); }

private:
    friend class QWList<T>;
    friend class QWListConstIterator<T>;

    QWList<T>* mList;        // not owned
    QWListNode<T>* mCurrent;  // null at the end
};

// The same position with read-only access to the elements.
template <class T> class QWListConstIterator {
public:
    QWListConstIterator() : mList(nullptr), mCurrent(nullptr) {}
    QWListConstIterator(QWList<T> const* list, QWListNode<T> const* node) : mList(list), mCurrent(node) {}
    QWListConstIterator(QWListIterator<T> const& it) : mList(it.mList), mCurrent(it.mCurrent) {}

    T const& operator*() const
    {
        if (!QW_CHECK(mCurrent != 0)) return qwcontainers_detail::fallbackElement<T>();
        return mCurrent->mData;
    }
    T const* operator->() const { return &**this; }

    QWListConstIterator& operator++()
    {
        if (mCurrent) mCurrent = mCurrent->mNext;
        return *this;
    }
    QWListConstIterator operator++(int)
    {
        QWListConstIterator before = *this;
        ++*this;
        return before;
    }
    QWListConstIterator& operator--()
    {
        if (!QW_CHECK(mList != 0)) return *this;
        if (!mCurrent)
            mCurrent = mList->mLastNode;
        else if (mCurrent->mPrev)
            mCurrent = mCurrent->mPrev;
        return *this;
    }
    QWListConstIterator operator--(int)
    {
        QWListConstIterator before = *this;
        --*this;
        return before;
    }

    bool isAtEnd() const { return mCurrent == nullptr; }
    bool isAtBeginning() const { return mList == nullptr || mCurrent == mList->mFirstNode; }
    void clear()
    {
        mList = nullptr;
        mCurrent = nullptr;
    }

    bool operator==(QWListConstIterator const& other) const
    {
        return mList == other.mList && mCurrent == other.mCurrent;
    }
    bool operator!=(QWListConstIterator const& other) const { return !(*this == other); }

private:
    friend class QWList<T>;

    QWList<T> const* mList;
    QWListNode<T> const* mCurrent;
};

// A doubly linked list without an element count.
// Invariant: mFirstNode and mLastNode are both null or both set; mFirstNode has no previous and
// mLastNode no next node.
template <class T> class QWList {
public:
    typedef QWListIterator<T> iterator;
    typedef QWListConstIterator<T> const_iterator;
    // A comparator for mergeSort: negative, 0 or positive, like strcmp.
    typedef int (*Comparator)(T const& a, T const& b, void* context);

    QWList() : mFirstNode(nullptr), mLastNode(nullptr) {}
    QWList(QWList const& other) : mFirstNode(nullptr), mLastNode(nullptr) { appendCopies(other); }
    QWList& operator=(QWList const& other)
    {
        if (this != &other) {
            Destroy();
            appendCopies(other);
        }
        return *this;
    }
    ~QWList() { Destroy(); }

    bool empty() const { return mFirstNode == nullptr; }
    // Walks the list: there is no stored count.
    unsigned long size() const
    {
        unsigned long count = 0;
        for (QWListNode<T> const* node = mFirstNode; node; node = node->mNext) ++count;
        return count;
    }

    iterator begin() { return iterator(this, mFirstNode); }
    iterator end() { return iterator(this, nullptr); }
    const_iterator begin() const { return const_iterator(this, mFirstNode); }
    const_iterator end() const { return const_iterator(this, nullptr); }
    const_iterator cbegin() const { return const_iterator(this, mFirstNode); }
    const_iterator cend() const { return const_iterator(this, nullptr); }
    iterator back() { return iterator(this, mLastNode); }
    const_iterator back() const { return const_iterator(this, mLastNode); }

    void push_back(T const& value)
    {
        if (QWListNode<T>* node = newNode(value)) linkBefore(node, nullptr);
    }
    void push_front(T const& value)
    {
        if (QWListNode<T>* node = newNode(value)) linkBefore(node, mFirstNode);
    }

    // A copy of the value before the iterator's node (at the end when the iterator is); the
    // iterator then stands on the new element.
    void insert(iterator& it, T const& value)
    {
        if (!QW_CHECK(it.mList == this)) return;
        if (QWListNode<T>* node = newNode(value)) insertNode(it, node);
    }

    // Links a node the caller allocated before the iterator's node, or after the last node when
    // the iterator is at the end; the iterator then stands on it and the list owns it.
    void insertNode(iterator& it, QWListNode<T>* node)
    {
        if (!QW_CHECK(node != 0)) return;
        if (!QW_CHECK(it.mList == this)) return;
        linkBefore(node, it.mCurrent);
        it.mCurrent = node;
    }

    // Ordered insertion: keeps an ascending list (operator< of T) free of equal elements.
    void insert(T const& value)
    {
        QWListNode<T>* node = mFirstNode;
        while (node && node->mData < value) node = node->mNext;
        if (node && node->mData == value) return;
        if (QWListNode<T>* created = newNode(value)) linkBefore(created, node);
    }

    // Appends the value unless an equal element (operator== of T) is already in the list.
    void add(T const& value)
    {
        if (find(value).isAtEnd()) push_back(value);
    }

    iterator find(T const& value)
    {
        QWListNode<T>* node = mFirstNode;
        while (node && !(node->mData == value)) node = node->mNext;
        return iterator(this, node);
    }
    const_iterator find(T const& value) const
    {
        QWListNode<T> const* node = mFirstNode;
        while (node && !(node->mData == value)) node = node->mNext;
        return const_iterator(this, node);
    }

    // Unlinks the iterator's node and hands it to the caller, who then owns it. The iterator
    // moves to the following node, or to the preceding one when there is none (the end when the
    // list is now empty). An iterator at the end or of another list unlinks nothing and its
    // node is returned as it stands.
    QWListNode<T>* removeNode(iterator& it)
    {
        QWListNode<T>* node = it.mCurrent;
        if (!QW_CHECK(it.mList == this)) return node;
        if (!node) return nullptr;
        it.mCurrent = node->mNext ? node->mNext : node->mPrev;
        unlink(node);
        return node;
    }
    QWListNode<T>* removeFrontNode()
    {
        iterator first = begin();
        return removeNode(first);
    }

    // Removes and frees the iterator's node; the iterator moves as removeNode says. An iterator
    // of another list frees nothing: its node still belongs to that list.
    void erase(iterator& it)
    {
        if (!QW_CHECK(it.mList == this)) return;
        delete removeNode(it);
    }
    // Removes and frees the nodes from first's node up to, not including, last's node (to the
    // end when last is at the end or not behind first).
    void erase(iterator const& first, iterator const& last)
    {
        if (!QW_CHECK(first.mList == this)) return;
        QWListNode<T>* node = first.mCurrent;
        while (node && node != last.mCurrent) {
            QWListNode<T>* next = node->mNext;
            unlink(node);
            delete node;
            node = next;
        }
    }

    void clear() { Destroy(); }

    // The stack view: push_back, top and pop work on the last element.
    T& top()
    {
        if (!QW_CHECK(!empty())) return qwcontainers_detail::fallbackElement<T>();
        return mLastNode->mData;
    }
    void pop()
    {
        if (QWListNode<T>* node = mLastNode) {
            unlink(node);
            delete node;
        }
    }

    // The list that ordered insertion (insert(value)) of the same elements, in list order, would
    // build: ascending by less, and of elements that are equivalent (neither less than the other)
    // only the first. less must be a strict weak order whose equivalence is operator== of T, as
    // insert assumes. Unlike a run of inserts, which walks the list for every element, this sorts
    // once: nodes are relinked (no element is copied) through one array of node pointers; when
    // that array cannot be allocated it falls back to insertion, node by node.
    template <class Less> void sortUnique(Less less)
    {
        if (mFirstNode == mLastNode) return;
        unsigned long const n = size();
        std::unique_ptr<QWListNode<T>*[]> nodes(new (std::nothrow) QWListNode<T>*[n]);
        if (!nodes) {
            insertionSortUnique(less);
            return;
        }
        for (unsigned long i = 0; i < n; ++i) nodes[i] = removeFrontNode();
        // stable_sort keeps equivalent elements in list order, so the first of them leads its
        // run; it needs no memory it cannot do without.
        std::stable_sort(nodes.get(), nodes.get() + n,
                         [&less](QWListNode<T> const* a, QWListNode<T> const* b) { return less(a->mData, b->mData); });
        for (unsigned long i = 0; i < n; ++i) {
            if (mLastNode && !less(mLastNode->mData, nodes[i]->mData)) {
                delete nodes[i];  // sorted: not less than the last kept means equivalent to it
                continue;
            }
            linkBefore(nodes[i], nullptr);
        }
    }

    // Sorts by relinking nodes (nothing is copied or allocated). Not stable: the split reverses
    // the order of equal elements.
    void mergeSort(Comparator compare, void* context)
    {
        if (mFirstNode == mLastNode) return;
        QWList a, b;
        bool toA = true;
        while (QWListNode<T>* node = mFirstNode) {
            unlink(node);
            (toA ? a : b).linkBefore(node, (toA ? a : b).mFirstNode);
            toA = !toA;
        }
        a.mergeSort(compare, context);
        b.mergeSort(compare, context);
        while (a.mFirstNode && b.mFirstNode) {
            QWList& from = compare(a.mFirstNode->mData, b.mFirstNode->mData, context) > 0 ? b : a;
            QWListNode<T>* node = from.mFirstNode;
            from.unlink(node);
            linkBefore(node, nullptr);
        }
        appendAllFrom(a);
        appendAllFrom(b);
    }

private:
    friend class QWListIterator<T>;
    friend class QWListConstIterator<T>;

    static QWListNode<T>* newNode(T const& value) { return new (std::nothrow) QWListNode<T>(value); }

    // sortUnique without memory: each node goes where insert(value) would put its element.
    template <class Less> void insertionSortUnique(Less& less)
    {
        QWList sorted;
        while (QWListNode<T>* node = removeFrontNode()) {
            QWListNode<T>* at = sorted.mFirstNode;
            while (at && less(at->mData, node->mData)) at = at->mNext;
            if (at && !less(node->mData, at->mData)) {
                delete node;
                continue;
            }
            sorted.linkBefore(node, at);
        }
        appendAllFrom(sorted);
    }

    void appendAllFrom(QWList& other)
    {
        while (QWListNode<T>* node = other.mFirstNode) {
            other.unlink(node);
            linkBefore(node, nullptr);
        }
    }

    void appendCopies(QWList const& other)
    {
        for (QWListNode<T> const* node = other.mFirstNode; node; node = node->mNext) {
            QWListNode<T>* copy = newNode(node->mData);
            if (!copy) return;  // out of memory: keep what was copied
            linkBefore(copy, nullptr);
        }
    }

    // Links a free node in before `before`, or at the end when `before` is null.
    void linkBefore(QWListNode<T>* node, QWListNode<T>* before)
    {
        node->mNext = before;
        node->mPrev = before ? before->mPrev : mLastNode;
        if (node->mPrev)
            node->mPrev->mNext = node;
        else
            mFirstNode = node;
        if (before)
            before->mPrev = node;
        else
            mLastNode = node;
    }

    void unlink(QWListNode<T>* node)
    {
        if (node->mPrev)
            node->mPrev->mNext = node->mNext;
        else
            mFirstNode = node->mNext;
        if (node->mNext)
            node->mNext->mPrev = node->mPrev;
        else
            mLastNode = node->mPrev;
        node->mNext = nullptr;
        node->mPrev = nullptr;
    }

    void Destroy()
    {
        QWListNode<T>* node = mFirstNode;
        while (node) {
            QWListNode<T>* next = node->mNext;
            delete node;
            node = next;
        }
        mFirstNode = nullptr;
        mLastNode = nullptr;
    }

    QWListNode<T>* mFirstNode;  // null when empty
    QWListNode<T>* mLastNode;   // null when empty
};

// Two values. Both are value-initialised, so a number member starts at 0.
template <class K, class V> struct QWPair {
    K mFirst;
    V mSecond;

    QWPair() : mFirst(), mSecond() {}
    QWPair(K const& first, V const& second) : mFirst(first), mSecond(second) {}
    QWPair(QWPair const& other) : mFirst(other.mFirst), mSecond(other.mSecond) {}
    QWPair& operator=(QWPair const& other)
    {
        if (this != &other) {
            mFirst = other.mFirst;
            mSecond = other.mSecond;
        }
        return *this;
    }
};

// Pairs order by mFirst, then by mSecond, each with its own type's operators (collation for
// qwstring); they are equal when both members are.
template <class K, class V> bool operator==(QWPair<K, V> const& a, QWPair<K, V> const& b)
{
    return a.mFirst == b.mFirst && a.mSecond == b.mSecond;
}
template <class K, class V> bool operator!=(QWPair<K, V> const& a, QWPair<K, V> const& b)
{
    return !(a == b);
}
template <class K, class V> bool operator<(QWPair<K, V> const& a, QWPair<K, V> const& b)
{
    if (a.mFirst < b.mFirst) return true;
    if (b.mFirst < a.mFirst) return false;
    return a.mSecond < b.mSecond;
}

// A chained hash table. K provides `unsigned long hash(unsigned long modulus) const` and
// operator==; a key's chain is key.hash(mTableSize). A key is held at most once: adding it
// again replaces its value. Keys that are equal but hash apart (collation-equal strings with
// different code points) may both be kept.
// A table without chains (size 0) answers no find and takes no add until a resize.
template <class K, class V> class QWHashTable {
public:
    typedef QWPair<K, V> Pair;
    typedef QWList<Pair> Chain;

    QWHashTable() : mTable(nullptr), mTableSize(0) {}
    // A size of 0, or an array that cannot be allocated, leaves the table without chains.
    explicit QWHashTable(unsigned long size) : mTable(nullptr), mTableSize(0)
    {
        if (size == 0) return;
        mTable = new (std::nothrow) Chain[size];
        if (mTable) mTableSize = size;
    }
    QWHashTable(QWHashTable const& other) : mTable(nullptr), mTableSize(0) { copyFrom(other); }
    QWHashTable& operator=(QWHashTable const& other)
    {
        if (this != &other) {
            release();
            copyFrom(other);
        }
        return *this;
    }
    ~QWHashTable() { release(); }

    unsigned long getTableSize() const { return mTableSize; }

    void add(Pair const& pair)
    {
        Chain* chain = chainOf(pair.mFirst);
        if (!chain) return;
        for (typename Chain::iterator it = chain->begin(); !it.isAtEnd(); ++it) {
            if (it->mFirst == pair.mFirst) {
                it->mSecond = pair.mSecond;
                return;
            }
        }
        chain->push_back(pair);
    }
    void add(K const& key, V const& value) { add(Pair(key, value)); }

    bool find(K const& key) const { return findPair(key) != nullptr; }
    // Copies the value out when the key is found; leaves `value` alone otherwise.
    bool find(K const& key, V& value) const
    {
        Pair const* pair = findPair(key);
        if (!pair) return false;
        value = pair->mSecond;
        return true;
    }

    // Moves every pair into newSize chains. Size 0 or the current size: nothing to do. False,
    // and the table unchanged, when the new chains cannot be allocated.
    bool resize(unsigned long newSize)
    {
        if (newSize == 0 || newSize == mTableSize) return true;
        unsigned long const tableSize = newSize;
        Chain* table = new (std::nothrow) Chain[tableSize];
        if (!table) return false;
        // Relinking the nodes keeps the chain order and needs no allocation, so the move cannot
        // fail half way.
        for (unsigned long i = 0; i < mTableSize; ++i) {
            while (QWListNode<Pair>* node = mTable[i].removeFrontNode()) {
                unsigned long hashValue = node->mData.mFirst.hash(tableSize);
                if (!QW_CHECK(hashValue < tableSize)) {
                    delete node;
                    continue;
                }
                typename Chain::iterator end = table[hashValue].end();
                table[hashValue].insertNode(end, node);
            }
        }
        delete[] mTable;
        mTable = table;
        mTableSize = tableSize;
        return true;
    }

    // Empties every chain but keeps them, so add and find work at once.
    void clear()
    {
        for (unsigned long i = 0; i < mTableSize; ++i) mTable[i].clear();
    }

private:
    Chain* chainOf(K const& key) const
    {
        if (!QW_CHECK(mTableSize != 0)) return nullptr;  // no chains: the modulus would be 0
        unsigned long hashValue = key.hash(mTableSize);
        if (!QW_CHECK(hashValue < mTableSize)) return nullptr;
        return &mTable[hashValue];
    }

    Pair const* findPair(K const& key) const
    {
        Chain const* chain = chainOf(key);
        if (!chain) return nullptr;
        for (typename Chain::const_iterator it = chain->begin(); !it.isAtEnd(); ++it)
            if (it->mFirst == key) return &*it;
        return nullptr;
    }

    void copyFrom(QWHashTable const& other)
    {
        if (other.mTableSize == 0) return;
        mTable = new (std::nothrow) Chain[other.mTableSize];
        if (!mTable) return;
        mTableSize = other.mTableSize;
        for (unsigned long i = 0; i < mTableSize; ++i) mTable[i] = other.mTable[i];
    }

    void release()
    {
        delete[] mTable;
        mTable = nullptr;
        mTableSize = 0;
    }

    Chain* mTable;            // mTableSize chains, null when mTableSize is 0
    unsigned long mTableSize;
};

#endif
