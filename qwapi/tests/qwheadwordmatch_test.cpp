// Headword matches: stem matches first, then the word list's run, keyed by headword and part of
// speech, bounded by the result limit.
#include "qwdatamanager_testkit.h"

using namespace facade;

namespace {

class HeadwordMatchTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        registerModules();
        registerConjugation();
    }

    std::vector<std::string> matches(char const* text, unsigned long mode, unsigned long limit)
    {
        QWRendererOptions options;
        options.setMatchMode(mode);
        options.setMaxResults(limit);
        QWList<QWHeadwordMatch> out;
        mManager->getMatchingHeadwords(qwstring(text), kQWEnglish, kQWFrench, 0, options, out);
        std::vector<std::string> list;
        for (QWList<QWHeadwordMatch>::const_iterator m = out.begin(); !m.isAtEnd(); ++m)
            list.push_back(utf8(m->mHeadword) + "/" + utf8(m->mPartOfSpeech) + (m->mFromStems ? " stem" : ""));
        return list;
    }
};

}  // namespace

TEST_F(HeadwordMatchTest, ModesAndLimits)
{
    AssertionRecorder recorder;
    struct Case {
        char const* text;
        unsigned long mode;
        unsigned long limit;
        std::vector<std::string> expected;
    } const cases[] = {
        // The run of headwords that begin with the text; "house call" and "house party" share
        // headword and part of speech with "house".
        {"hous", 1, 10, {"house/n.", "house-proud/adj.", "household/n."}},
        {"house", 0, 10, {"house/n. stem"}},
        // Stem matches are not counted against the limit.
        {"house", 1, 1, {"house/n. stem"}},
        {"praised", 1, 1, {"praise/v. stem"}},
        {"praised", 1, 0, {"praise/v. stem"}},
        {"hous", 1, 0, {}},
        {"hous", 1, 0xFFFFFFFFul, {"house/n.", "house-proud/adj.", "household/n."}},
        // Any other mode: the limit's number of terms from the first match on (house, house
        // call, house party, house-proud, household, hover).
        {"hous", 2, 5, {"house/n.", "house-proud/adj.", "household/n."}},
        {"hous", 2, 6, {"house/n.", "house-proud/adj.", "household/n.", "hover/v."}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(matches(c.text, c.mode, c.limit), c.expected) << c.text << " mode " << c.mode << " limit " << c.limit;
    EXPECT_TRUE(recorder.empty());
}

TEST(HeadwordMatch, ClearAssignAndCompare)
{
    QWHeadwordMatch a(qwstring("house"), qwstring("n."), true);
    QWHeadwordMatch b;
    EXPECT_NE(a, b);
    b.assign(a);
    EXPECT_EQ(a, b);
    b.assign(b);
    EXPECT_EQ(a, b);
    b.clear();
    EXPECT_TRUE(b.mHeadword.empty());
    EXPECT_FALSE(b.mFromStems);
    EXPECT_TRUE(b.mPartOfSpeech.empty());
}
