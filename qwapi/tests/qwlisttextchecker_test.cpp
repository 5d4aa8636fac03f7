// Every list text is sound: random terms of every product under every option set give list text
// whose commands are known and complete, whose styles are closed in order, with no feature mark
// left and no assertion reported.
#include "assertion_recorder.h"
#include "qwlisttext.h"
#include "qwrender_testkit.h"
#include "qwtaggedtext_testkit.h"

#include <gtest/gtest.h>

#include <string>

using namespace qwtaggedtext_testkit;
using namespace qwrender_testkit;

namespace {

TEST(QWListTextChecker, TheCheckerFindsWhatItMustFind)
{
    EXPECT_EQ(checkListText(qwstring("\\SBx\\sB \\TE\\F1\\D\\A")), "");
    EXPECT_EQ(checkListText(qwstring("\\SNname\\sNtext\\sn")), "");
    EXPECT_NE(checkListText(qwstring("\\SBx")), "");
    EXPECT_NE(checkListText(qwstring("x\\sk")), "");
    EXPECT_NE(checkListText(qwstring("\\SBx\\sI")), "");
    EXPECT_NE(checkListText(text("\\M^1^x")), "");
    EXPECT_NE(checkListText(qwstring("\\TQ")), "");
    EXPECT_NE(checkListText(qwstring("x\\S")), "");
    EXPECT_NE(checkListText(qwstring("\\qx")), "");
    // The old opening of feature 106 left its closing without a style to close.
    EXPECT_NE(checkListText(qwstring("\\Sy\\SU◇\\sU\\sy x:\\sk")), "");
}

TEST(QWListTextChecker, RandomTermsGiveSoundListText)
{
    QWFeatureCodeTable table;
    ASSERT_TRUE(QWFeatureTables::buildFeatureCodeTable(table));
    unsigned long const products[] = {0, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    RandomTerms random(20261212);
    AssertionRecorder recorder;
    int failures = 0;
    for (int round = 0; round < 400 && failures < 5; ++round) {
        QWTerm const term = random.term(random.below(7));
        QWRenderView view = viewOf(term, products[random.below(12)]);
        view.mFirstTermOfHeadword = random.below(2) == 0;
        view.mLastTermOfHeadword = random.below(2) == 0;
        view.mLeaderAtHeadwordStart = random.below(3) == 0;
        view.mUsingRegex = random.below(3) == 0;
        view.mMatchedHeadword = random.below(2) == 0;
        view.mMatchStart = random.below(8) - 2;
        view.mMatchEnd = random.below(12) - 2;
        for (unsigned long options = 0; options < 32; ++options) {
            qwstring listText;
            QWListText::getListBoxText(view, table, listText, options);
            std::string const problems = checkListText(listText);
            if (!problems.empty()) {
                qwstring marked;
                QWListText::toTaggedText(view, table, marked, options);
                ADD_FAILURE() << "product " << view.mProduct << " options " << options << ": "
                              << problems << "\nmarked: " << visible(marked)
                              << "\nlist:   " << visible(listText);
                ++failures;
                break;
            }
        }
    }
    EXPECT_TRUE(recorder.empty()) << recorder.reports().size() << " reports, the first: "
                                  << recorder.reports()[0].expression;
}

}  // namespace
