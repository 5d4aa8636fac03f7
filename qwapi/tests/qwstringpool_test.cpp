// The string pool of renderer labels: slots by id, empty and missing slots, deep copies.
#include "qwstringpool.h"

#include "assertion_recorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string read(QWStringPool const& pool, int id, bool& found)
{
    qwstring out("stale");
    found = pool.getString(id, out);
    out.setEncoding(kQWSUTF8);
    return out.c_str();
}

}  // namespace

TEST(StringPool, SlotsAreSetAndReadByIdWithinTheCount)
{
    QWStringPool pool(kQWFrench, 8);
    EXPECT_EQ(pool.getPoolSize(), 8u);
    EXPECT_EQ(pool.getLanguage(), kQWFrench);
    struct Case {
        int id;
        bool stored;
    } const cases[] = {{-1, false}, {0, true}, {7, true}, {8, false}, {1000, false}};
    AssertionRecorder recorder;
    for (Case const& c : cases) {
        pool.setString(c.id, qwstring("label"));
        bool found = false;
        std::string const text = read(pool, c.id, found);
        EXPECT_EQ(found, c.stored) << c.id;
        EXPECT_EQ(text, c.stored ? "label" : "") << c.id;
    }
    // An empty text keeps the slot but reads as no label.
    pool.setString(0, qwstring(""));
    bool found = true;
    EXPECT_EQ(read(pool, 0, found), "");
    EXPECT_FALSE(found);
    // A slot never set is missing.
    EXPECT_EQ(read(pool, 3, found), "");
    EXPECT_FALSE(found);
    EXPECT_TRUE(recorder.empty());
}

TEST(StringPool, APoolWithoutSlotsReadsEmptyAlsoAsASource)
{
    QWStringPool empty;
    EXPECT_EQ(empty.getPoolSize(), 0u);
    bool found = true;
    EXPECT_EQ(read(empty, 0, found), "");
    EXPECT_FALSE(found);
    empty.setString(0, qwstring("x"));  // no slot 0: ignored
    EXPECT_EQ(read(empty, 0, found), "");

    QWStringPool target(kQWGerman, 4);
    target.setString(2, qwstring("old"));
    target = empty;
    EXPECT_EQ(target.getPoolSize(), 0u);
    EXPECT_EQ(target.getLanguage(), kQWGerman);  // the language is never copied
    EXPECT_EQ(read(target, 2, found), "");

    target.reset(3);
    EXPECT_EQ(target.getPoolSize(), 3u);
    target.reset(0);
    EXPECT_EQ(read(target, 0, found), "");
    EXPECT_FALSE(found);
}

TEST(StringPool, CopiesAreDeepAndSelfAssignmentKeepsTheLabels)
{
    QWStringPool pool(kQWEnglish, 8);
    pool.setString(1, qwstring("Phrases"));
    pool.setString(3, qwstring(""));
    pool.setString(7, qwstring("Examples"));

    QWStringPool& alias = pool;
    pool = alias;
    bool found = false;
    EXPECT_EQ(read(pool, 1, found), "Phrases");
    EXPECT_TRUE(found);

    QWStringPool copy(pool);
    pool.setString(1, qwstring("changed"));
    EXPECT_EQ(read(copy, 1, found), "Phrases");
    EXPECT_EQ(read(copy, 7, found), "Examples");
    EXPECT_EQ(read(copy, 3, found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(copy.getPoolSize(), 8u);

    QWStringPool assigned(kQWSpanish, 2);
    assigned = pool;
    EXPECT_EQ(assigned.getPoolSize(), 8u);
    EXPECT_EQ(assigned.getLanguage(), kQWSpanish);
    EXPECT_EQ(read(assigned, 1, found), "changed");
    pool.clear();
    EXPECT_EQ(pool.getPoolSize(), 0u);
    EXPECT_EQ(pool.getLanguage(), kQWEnglish);
    EXPECT_EQ(read(assigned, 1, found), "changed");
}
