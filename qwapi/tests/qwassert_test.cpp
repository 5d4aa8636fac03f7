#include "assertion_recorder.h"
#include "qwassert.h"

#include <gtest/gtest.h>

namespace {

int checkedIndex(int index, int size)
{
    if (!QW_CHECK(index >= 0 && index < size)) return -1;
    return index;
}

}  // namespace

TEST(ReportAssertion, CheckReportsTheConditionFileAndLineThenTakesTheFallback)
{
    AssertionRecorder recorder;
    EXPECT_EQ(checkedIndex(2, 3), 2);
    EXPECT_TRUE(recorder.empty());

    EXPECT_EQ(checkedIndex(3, 3), -1);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "index >= 0 && index < size");
    EXPECT_EQ(recorder.reports()[0].file, "qwassert_test.cpp");
    EXPECT_GT(recorder.reports()[0].line, 0);
}

TEST(ReportAssertion, RecorderRestoresThePreviousHandler)
{
    QWAssertionHandler outside = qwSetAssertionHandler(nullptr);
    qwSetAssertionHandler(outside);
    {
        AssertionRecorder outer;
        {
            AssertionRecorder inner;
            ReportAssertion("inner", __FILE__, __LINE__);
            EXPECT_EQ(inner.reports().size(), 1u);
        }
        EXPECT_NE(qwSetAssertionHandler(nullptr), outside);  // still the recorder's
    }
    EXPECT_EQ(qwSetAssertionHandler(outside), outside);
}
