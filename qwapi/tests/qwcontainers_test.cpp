#include "assertion_recorder.h"
#include "qwcontainers.h"
#include "qwstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

template <class T> std::vector<T> contents(QWList<T> const& list)
{
    std::vector<T> out;
    for (typename QWList<T>::const_iterator it = list.begin(); !it.isAtEnd(); ++it) out.push_back(*it);
    return out;
}

// The same contents read backwards through the previous links, so that a broken mPrev shows.
template <class T> std::vector<T> contentsBackwards(QWList<T> const& list)
{
    std::vector<T> out;
    if (list.empty()) return out;
    typename QWList<T>::const_iterator it = list.back();
    while (true) {
        out.insert(out.begin(), *it);
        if (it.isAtBeginning()) break;
        --it;
    }
    return out;
}

QWList<int> listOf(std::vector<int> const& values)
{
    QWList<int> list;
    for (int v : values) list.push_back(v);
    return list;
}

void expectList(QWList<int> const& list, std::vector<int> const& expected)
{
    EXPECT_EQ(contents(list), expected);
    EXPECT_EQ(contentsBackwards(list), expected);
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_EQ(list.empty(), expected.empty());
}

bool reportedOnce(AssertionRecorder const& recorder, std::string const& expression)
{
    return recorder.reports().size() == 1 && recorder.reports()[0].expression == expression &&
           recorder.reports()[0].file == "qwcontainers.h";
}

// A key with the interface QWHashTable asks for; the hash is chosen by the test.
struct Key {
    std::string text;
    unsigned long bucket;  // the hash before the modulus

    unsigned long hash(unsigned long modulus) const { return bucket % modulus; }
    bool operator==(Key const& other) const { return text == other.text; }
};

// A key whose hash lands one past the last chain, as a broken key type might.
struct WildKey {
    int id;
    unsigned long hash(unsigned long modulus) const { return modulus; }
    bool operator==(WildKey const& other) const { return id == other.id; }
};

int compareInts(int const& a, int const& b, void* context)
{
    ++*static_cast<int*>(context);
    return a < b ? -1 : a > b ? 1 : 0;
}

int compareStrings(qwstring const& a, qwstring const& b, void*)
{
    return a.compare(b, kQWNoLanguage);
}

struct Tagged {
    int key = 0;
    int tag = 0;
};

int compareTaggedKeys(Tagged const& a, Tagged const& b, void*)
{
    return a.key - b.key;
}

}  // namespace

TEST(QWList, EmptyListHasNoElementsAndItsBeginIsItsEnd)
{
    QWList<int> list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(list.begin() == list.end());
    EXPECT_TRUE(list.end().isAtBeginning());
    EXPECT_TRUE(list.back().isAtEnd());
}

TEST(QWList, PushBackAndFrontLinkBothWays)
{
    QWList<int> list;
    list.push_back(2);
    list.push_front(1);
    list.push_back(3);
    expectList(list, {1, 2, 3});
    EXPECT_EQ(*list.back(), 3);
}

TEST(QWList, RemoveNodeMovesTheIteratorToTheNextOrElseThePreviousNode)
{
    struct Case {
        char const* name;
        std::vector<int> before;
        int index;  // the node removed
        std::vector<int> after;
        bool iteratorAtEnd;
        int iteratorValue;
    };
    Case const cases[] = {
        {"first", {1, 2, 3}, 0, {2, 3}, false, 2},
        {"middle", {1, 2, 3}, 1, {1, 3}, false, 3},
        {"last", {1, 2, 3}, 2, {1, 2}, false, 2},
        {"only", {7}, 0, {}, true, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QWList<int> list = listOf(c.before);
        QWList<int>::iterator it = list.begin();
        for (int i = 0; i < c.index; ++i) ++it;
        QWListNode<int>* node = list.removeNode(it);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mData, c.before[c.index]);
        EXPECT_EQ(node->mNext, nullptr);
        EXPECT_EQ(node->mPrev, nullptr);
        delete node;
        expectList(list, c.after);
        EXPECT_EQ(it.isAtEnd(), c.iteratorAtEnd);
        if (!c.iteratorAtEnd) {
            EXPECT_EQ(*it, c.iteratorValue);
        }
    }
}

TEST(QWList, RemoveNodeAtTheEndOrOfAnotherListUnlinksNothing)
{
    QWList<int> list = listOf({1, 2});
    QWList<int> other = listOf({9});
    AssertionRecorder recorder;

    QWList<int>::iterator end = list.end();
    EXPECT_EQ(list.removeNode(end), nullptr);
    EXPECT_TRUE(recorder.empty());

    QWList<int>::iterator foreign = other.begin();
    // The node comes back as it stands (mData is its first member, so its address is the node's).
    QWListNode<int>* foreignNode = reinterpret_cast<QWListNode<int>*>(&*foreign);
    EXPECT_EQ(list.removeNode(foreign), foreignNode);
    EXPECT_TRUE(reportedOnce(recorder, "it.mList == this"));
    expectList(list, {1, 2});
    expectList(other, {9});
}

TEST(QWList, EraseWithAnIteratorOfAnotherListFreesNothing)
{
    QWList<int> list = listOf({1, 2});
    QWList<int> other = listOf({9});
    AssertionRecorder recorder;
    QWList<int>::iterator foreign = other.begin();
    list.erase(foreign);
    EXPECT_TRUE(reportedOnce(recorder, "it.mList == this"));
    // The node is still linked in the other list and alive (the sanitizer build would catch a
    // use after free here).
    expectList(other, {9});
    expectList(list, {1, 2});
}

TEST(QWList, EraseRangeStopsBeforeTheLastIterator)
{
    QWList<int> list = listOf({1, 2, 3, 4, 5});
    QWList<int>::iterator first = list.begin();
    ++first;
    QWList<int>::iterator last = first;
    ++last;
    ++last;
    list.erase(first, last);
    expectList(list, {1, 4, 5});

    QWList<int>::iterator from = list.begin();
    ++from;
    list.erase(from, list.end());
    expectList(list, {1});
}

TEST(QWList, EraseMovesTheIteratorLikeRemoveNode)
{
    QWList<int> list = listOf({1, 2, 3});
    QWList<int>::iterator it = list.back();
    list.erase(it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(*it, 2);
    expectList(list, {1, 2});
}

TEST(QWList, InsertBeforeTheIteratorAndAtTheEnd)
{
    QWList<int> list = listOf({1, 3});
    QWList<int>::iterator it = list.begin();
    ++it;
    list.insert(it, 2);
    EXPECT_EQ(*it, 2);
    QWList<int>::iterator end = list.end();
    list.insert(end, 4);
    EXPECT_EQ(*end, 4);
    QWList<int>::iterator first = list.begin();
    list.insert(first, 0);
    expectList(list, {0, 1, 2, 3, 4});

    QWList<int> empty;
    QWList<int>::iterator e = empty.end();
    empty.insert(e, 5);
    expectList(empty, {5});
}

TEST(QWList, InsertNodeRefusesANullNodeAndAForeignIterator)
{
    QWList<int> list = listOf({1});
    QWList<int> other;
    QWList<int>::iterator it = list.begin();
    {
        AssertionRecorder recorder;
        list.insertNode(it, nullptr);
        EXPECT_TRUE(reportedOnce(recorder, "node != 0"));
    }
    {
        AssertionRecorder recorder;
        QWList<int>::iterator foreign = other.end();
        list.insert(foreign, 2);  // the new node must not leak either
        EXPECT_TRUE(reportedOnce(recorder, "it.mList == this"));
    }
    expectList(list, {1});
    expectList(other, {});
}

TEST(QWList, OrderedInsertKeepsAscendingUniqueElements)
{
    QWList<int> list;
    for (int v : {3, 1, 2, 3, 0, 5, 2}) list.insert(v);
    expectList(list, {0, 1, 2, 3, 5});
}

TEST(QWList, SortUniqueLeavesWhatOrderedInsertionOfTheSameElementsLeaves)
{
    // Collation-equal texts ("ß" and "ss", "Æ" and "AE") are one element for insert, which keeps
    // the first it met; the exact bytes show which one survived.
    std::vector<std::string> const words = {"straße", "strasse", "Æther", "AEther", "aether", "b", "a", "B",
                                            "strasse", "a", "zz", "z", "Straße", "straße", "", "aether"};
    std::mt19937 shuffle(7);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> order = words;
        std::shuffle(order.begin(), order.end(), shuffle);
        order.resize(static_cast<std::size_t>(round) % order.size() + 1);
        QWList<qwstring> inserted;
        QWList<qwstring> sorted;
        for (std::string const& w : order) {
            inserted.insert(qwstring(w.c_str()));
            sorted.push_back(qwstring(w.c_str()));
        }
        int comparisons = 0;
        sorted.sortUnique([&comparisons](qwstring const& a, qwstring const& b) {
            ++comparisons;
            return a < b;
        });
        std::vector<std::string> expected;
        for (QWList<qwstring>::const_iterator it = inserted.begin(); !it.isAtEnd(); ++it)
            expected.push_back(it->c_str());
        std::vector<std::string> actual;
        for (QWList<qwstring>::const_iterator it = sorted.begin(); !it.isAtEnd(); ++it) actual.push_back(it->c_str());
        EXPECT_EQ(actual, expected) << "round " << round;
        EXPECT_EQ(sorted.size(), expected.size());
        EXPECT_TRUE(contentsBackwards(sorted).size() == expected.size());
    }
}

TEST(QWList, SortUniqueSortsOnceInsteadOfWalkingTheListPerElement)
{
    // Ten thousand elements, half of them repeats: a walk of the list per element would make
    // some fifty million comparisons.
    QWList<int> list;
    for (int i = 0; i < 10000; ++i) list.push_back((i * 7919) % 5000);
    long comparisons = 0;
    list.sortUnique([&comparisons](int a, int b) {
        ++comparisons;
        return a < b;
    });
    std::vector<int> expected(5000);
    for (int i = 0; i < 5000; ++i) expected[static_cast<std::size_t>(i)] = i;
    expectList(list, expected);
    EXPECT_LT(comparisons, 10000L * 20);
}

TEST(QWList, OrderedInsertOfPairsUsesTheFirstThenTheSecondMember)
{
    QWList<QWPair<unsigned long, std::string>> list;
    list.insert(QWPair<unsigned long, std::string>(2, "b"));
    list.insert(QWPair<unsigned long, std::string>(1, "z"));
    list.insert(QWPair<unsigned long, std::string>(2, "a"));
    list.insert(QWPair<unsigned long, std::string>(2, "a"));
    ASSERT_EQ(list.size(), 3u);
    QWList<QWPair<unsigned long, std::string>>::iterator it = list.begin();
    EXPECT_EQ(it->mFirst, 1u);
    ++it;
    EXPECT_EQ(it->mSecond, "a");
    ++it;
    EXPECT_EQ(it->mSecond, "b");
}

TEST(QWList, AddAppendsOnlyValuesNotYetPresentAndFindLocatesThem)
{
    QWList<int> list = listOf({1, 2});
    list.add(2);
    list.add(3);
    expectList(list, {1, 2, 3});
    EXPECT_EQ(*list.find(2), 2);
    EXPECT_TRUE(list.find(9).isAtEnd());
}

TEST(QWList, CopiesAreDeep)
{
    QWList<int> original = listOf({1, 2, 3});
    QWList<int> copy(original);
    QWList<int> assigned;
    assigned.push_back(99);
    assigned = original;
    *original.begin() = 10;
    original.pop();
    expectList(copy, {1, 2, 3});
    expectList(assigned, {1, 2, 3});
    assigned = assigned;
    expectList(assigned, {1, 2, 3});
}

TEST(QWList, StepBackFromTheEndAndStayOnTheFirstNode)
{
    QWList<int> list = listOf({1, 2});
    QWList<int>::iterator it = list.end();
    --it;
    EXPECT_EQ(*it, 2);
    --it;
    EXPECT_EQ(*it, 1);
    EXPECT_TRUE(it.isAtBeginning());
    --it;
    EXPECT_EQ(*it, 1);

    QWList<int> empty;
    QWList<int>::iterator e = empty.end();
    --e;
    EXPECT_TRUE(e.isAtEnd());
}

TEST(QWList, AnIteratorWithoutAListReportsAndTakesTheFallback)
{
    AssertionRecorder recorder;
    QWList<int>::iterator none;
    --none;
    EXPECT_TRUE(none.isAtEnd());
    EXPECT_TRUE(none.isAtBeginning());
    EXPECT_TRUE(reportedOnce(recorder, "mList != 0"));
    recorder.clear();

    QWList<int> list;
    QWList<int>::iterator end = list.end();
    EXPECT_EQ(*end, 0);
    EXPECT_TRUE(reportedOnce(recorder, "mCurrent != 0"));
}

TEST(QWList, StackTopAndPop)
{
    QWList<int> stack;
    stack.pop();  // empty: nothing happens
    stack.push_back(1);
    stack.push_back(2);
    EXPECT_EQ(stack.top(), 2);
    stack.pop();
    EXPECT_EQ(stack.top(), 1);
    stack.pop();
    EXPECT_TRUE(stack.empty());

    AssertionRecorder recorder;
    int& fallback = stack.top();
    EXPECT_EQ(fallback, 0);
    EXPECT_TRUE(reportedOnce(recorder, "!empty()"));
    fallback = 42;  // a caller writing into the fallback must not see it again
    recorder.clear();
    EXPECT_EQ(stack.top(), 0);
}

TEST(QWList, MergeSortOfAThousandElementsIsSortedAndAPermutationOfItsInput)
{
    std::mt19937 random(12345);
    std::vector<int> input(1000);
    for (int& v : input) v = static_cast<int>(random() % 300);  // with many equal values
    QWList<int> list;
    for (int v : input) list.push_back(v);

    int calls = 0;
    list.mergeSort(compareInts, &calls);

    std::vector<int> sorted = input;
    std::sort(sorted.begin(), sorted.end());
    expectList(list, sorted);
    EXPECT_GT(calls, 0);  // the context reaches the comparator
}

TEST(QWList, MergeSortRelinksTheOriginalElementsAndLeavesShortListsAlone)
{
    QWList<Tagged> list;
    for (int i = 0; i < 50; ++i) list.push_back(Tagged{(i * 37) % 11, i});
    list.mergeSort(compareTaggedKeys, nullptr);
    std::vector<int> tags;
    int previous = -1;
    for (QWList<Tagged>::iterator it = list.begin(); !it.isAtEnd(); ++it) {
        EXPECT_LE(previous, it->key);
        previous = it->key;
        tags.push_back(it->tag);
    }
    std::sort(tags.begin(), tags.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(tags[i], i);

    int calls = 0;
    QWList<int> one = listOf({4});
    one.mergeSort(compareInts, &calls);
    QWList<int> none;
    none.mergeSort(compareInts, &calls);
    expectList(one, {4});
    expectList(none, {});
    EXPECT_EQ(calls, 0);
}

TEST(QWPair, DefaultConstructionZeroesNumbers)
{
    // Placement into a dirtied buffer shows an uninitialised member.
    alignas(QWPair<unsigned long, int>) unsigned char storage[sizeof(QWPair<unsigned long, int>)];
    std::fill(storage, storage + sizeof storage, 0xAB);
    QWPair<unsigned long, int>* pair = new (storage) QWPair<unsigned long, int>();
    EXPECT_EQ(pair->mFirst, 0u);
    EXPECT_EQ(pair->mSecond, 0);
    pair->~QWPair();
}

TEST(QWPair, OrderAndEquality)
{
    typedef QWPair<int, int> P;
    EXPECT_TRUE(P(1, 9) < P(2, 0));
    EXPECT_TRUE(P(2, 0) < P(2, 1));
    EXPECT_FALSE(P(2, 1) < P(2, 1));
    EXPECT_TRUE(P(2, 1) == P(2, 1));
    EXPECT_TRUE(P(2, 1) != P(2, 2));
}

TEST(QWHashTable, AddingAKeyAgainOverwritesItsValue)
{
    QWHashTable<Key, unsigned long> table(7);
    table.add(Key{"x", 3}, 1);
    table.add(Key{"x", 3}, 2);
    table.add(Key{"y", 10}, 5);  // same chain as x (10 mod 7 = 3)
    unsigned long value = 0;
    EXPECT_TRUE(table.find(Key{"x", 3}, value));
    EXPECT_EQ(value, 2u);
    EXPECT_TRUE(table.find(Key{"y", 10}, value));
    EXPECT_EQ(value, 5u);

    value = 77;
    EXPECT_FALSE(table.find(Key{"z", 3}, value));
    EXPECT_EQ(value, 77u);
    EXPECT_FALSE(table.find(Key{"z", 3}));
}

TEST(QWHashTable, ResizeKeepsEveryPairFindable)
{
    QWHashTable<Key, unsigned long> table(7);
    for (unsigned long i = 0; i < 100; ++i) table.add(Key{std::to_string(i), i * 31}, i);
    ASSERT_TRUE(table.resize(13));
    EXPECT_EQ(table.getTableSize(), 13u);
    for (unsigned long i = 0; i < 100; ++i) {
        unsigned long value = 1000;
        EXPECT_TRUE(table.find(Key{std::to_string(i), i * 31}, value)) << i;
        EXPECT_EQ(value, i);
    }
    EXPECT_TRUE(table.resize(0));
    EXPECT_EQ(table.getTableSize(), 13u);
}

TEST(QWHashTable, ClearKeepsTheChains)
{
    QWHashTable<Key, unsigned long> table(13);
    table.add(Key{"x", 4}, 1);
    table.clear();
    EXPECT_EQ(table.getTableSize(), 13u);
    EXPECT_FALSE(table.find(Key{"x", 4}));
    table.add(Key{"x", 4}, 3);
    unsigned long value = 0;
    EXPECT_TRUE(table.find(Key{"x", 4}, value));
    EXPECT_EQ(value, 3u);
}

TEST(QWHashTable, ATableWithoutChainsRefusesInsteadOfDividingByZero)
{
    AssertionRecorder recorder;
    QWHashTable<Key, unsigned long> table(0);
    table.add(Key{"x", 4}, 1);
    EXPECT_FALSE(table.find(Key{"x", 4}));
    EXPECT_EQ(recorder.reports().size(), 2u);
    recorder.clear();

    QWHashTable<Key, unsigned long> cleared;
    cleared.clear();  // nothing to clear, no report
    EXPECT_TRUE(recorder.empty());

    ASSERT_TRUE(table.resize(5));
    table.add(Key{"x", 4}, 1);
    EXPECT_TRUE(table.find(Key{"x", 4}));
    EXPECT_TRUE(recorder.empty());
}

TEST(QWHashTable, AHashOutOfRangeIsReportedAndNothingIsStored)
{
    AssertionRecorder recorder;
    QWHashTable<WildKey, int> table(7);
    table.add(WildKey{1}, 1);
    EXPECT_TRUE(reportedOnce(recorder, "hashValue < mTableSize"));
    recorder.clear();
    EXPECT_FALSE(table.find(WildKey{1}));
    EXPECT_TRUE(reportedOnce(recorder, "hashValue < mTableSize"));
}

TEST(QWHashTable, CopiesAreDeep)
{
    QWHashTable<Key, unsigned long> table(5);
    table.add(Key{"a", 1}, 1);
    QWHashTable<Key, unsigned long> copy(table);
    QWHashTable<Key, unsigned long> assigned(3);
    assigned.add(Key{"old", 2}, 9);
    assigned = table;
    table.add(Key{"a", 1}, 2);
    table.clear();

    unsigned long value = 0;
    EXPECT_TRUE(copy.find(Key{"a", 1}, value));
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(assigned.find(Key{"a", 1}, value));
    EXPECT_EQ(value, 1u);
    EXPECT_FALSE(assigned.find(Key{"old", 2}));
    EXPECT_EQ(assigned.getTableSize(), 5u);
}

TEST(QWList, MergeSortOfStringsFollowsTheComparator)
{
    QWList<qwstring> list;
    for (char const* word : {"c", "a", "b"}) list.push_back(qwstring(word));
    list.mergeSort(compareStrings, nullptr);
    std::vector<std::string> words;
    for (QWList<qwstring>::iterator it = list.begin(); !it.isAtEnd(); ++it) words.push_back(it->c_str());
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(QWList, AddOfStringsUsesCollationEquality)
{
    QWList<qwstring> list;
    list.push_back(qwstring("a"));
    list.push_back(qwstring("b"));
    list.add(qwstring("b"));
    EXPECT_EQ(list.size(), 2u);
    list.add(qwstring("c"));
    EXPECT_EQ(list.size(), 3u);
    list.add(qwstring("strasse"));
    list.add(qwstring("stra\xC3\x9F" "e"));  // straße: collation-equal
    EXPECT_EQ(list.size(), 4u);
}

TEST(QWHashTable, StringKeysOverwriteResizeAndClear)
{
    QWHashTable<qwstring, unsigned long> table(7);
    table.add(qwstring("x"), 1);
    table.add(qwstring("x"), 2);
    unsigned long value = 0;
    EXPECT_TRUE(table.find(qwstring("x"), value));
    EXPECT_EQ(value, 2u);
    ASSERT_TRUE(table.resize(13));
    EXPECT_TRUE(table.find(qwstring("x")));
    value = 5;
    EXPECT_FALSE(table.find(qwstring("y"), value));
    EXPECT_EQ(value, 5u);
    table.clear();
    EXPECT_EQ(table.getTableSize(), 13u);
    EXPECT_FALSE(table.find(qwstring("x")));
    table.add(qwstring("x"), 3);
    EXPECT_TRUE(table.find(qwstring("x"), value));
    EXPECT_EQ(value, 3u);
}
