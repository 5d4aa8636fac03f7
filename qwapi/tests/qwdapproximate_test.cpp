#include "qwd.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> toVector(QWList<qwstring> const& list)
{
    std::vector<std::string> out;
    for (QWList<qwstring>::const_iterator it = list.begin(); !it.isAtEnd(); ++it) out.push_back(it->c_str());
    return out;
}

class QWDApproximateTest : public ::testing::Test {
protected:
    void build(std::vector<char const*> const& headwords)
    {
        ModuleSource source;
        for (char const* h : headwords) {
            source.entries.push_back(makeEntry(kQWEnglish, h));
            source.entries.back()->mHeadword = h;
        }
        source.entries.push_back(makeEntry(kQWFrench, "maison"));
        qwstring const path = mFiles.build(source, "approximate.qwd");
        ASSERT_TRUE(mModule.setFile(path));
    }

    std::vector<std::string> matches(char const* text, unsigned long prefixLength = 0)
    {
        QWList<qwstring> out;
        out.push_back(qwstring("stale"));
        mModule.getApproximateMatches(qwstring(text), kQWEnglish, prefixLength, out);
        return toVector(out);
    }

    ModuleFiles mFiles;
    QWD mModule{mFiles.compressor(), mFiles.tokenizer()};
};

}  // namespace

TEST_F(QWDApproximateTest, EditDistanceTable)
{
    struct {
        char const* a;
        char const* b;
        unsigned distance;
    } const cases[] = {
        {"house", "mouse", 2},   // a substitution costs a deletion and an insertion
        {"house", "houses", 1},  // one insertion
        {"ab", "ba", 2},
        {"", "abc", 3},
        {"abc", "", 3},
        {"", "", 0},
        {"kitten", "sitting", 5},
        // Only the first 15 characters count.
        {"abcdefghijklmnoVWXYZ", "abcdefghijklmnoPQRST", 0},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmno", 0},
        {"\xC3\xA9t\xC3\xA9", "ete", 4},  // exact code points: callers fold first
    };
    for (auto const& c : cases) {
        EXPECT_EQ(mModule.editDistance(qwstring(c.a), qwstring(c.b)), c.distance) << c.a << " / " << c.b;
    }
}

TEST_F(QWDApproximateTest, RanksFoldedHeadwordsThatShareThePrefix)
{
    build({"hand", "hoax", "horse", "hose", "hotel", "house", "houses", "housing", "H\xC3\xB6us", "abcdef"});
    AssertionRecorder recorder;
    // "HOUS": Höus 0, house 1, hose 2; horse (3) and the longer ones are out.
    EXPECT_EQ(matches("hous"), (std::vector<std::string>{"H\xC3\xB6us", "house", "hose"}));
    EXPECT_EQ(matches("HOUS"), matches("hous"));
    EXPECT_EQ(matches("hous", 3), (std::vector<std::string>{"H\xC3\xB6us", "house"}));
    // Two insertions would be distance 2, but the length differs by 2.
    EXPECT_TRUE(matches("abcd").empty());
    EXPECT_TRUE(matches("zz").empty());
    EXPECT_TRUE(recorder.empty());
}

TEST_F(QWDApproximateTest, TakesTheFirstFiveMetThenRanksThem)
{
    build({"ab", "abc", "abd", "abe", "abf", "abg", "abh"});
    EXPECT_EQ(matches("abc"), (std::vector<std::string>{"abc", "ab", "abd", "abe", "abf"}));
}
