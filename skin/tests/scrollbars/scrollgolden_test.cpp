// Golden pictures of skinned scroll bars as people see them: a 200 x 150 bordered window with both
// bars, captured from its window DC and compared with a tolerance. A failure writes
// <name>.actual.png and <name>.diff.png beside the golden; goldens change only when
// SORVO_UPDATE_GOLDENS=1 is set (look at them before committing).
#include "scrollbars/ncscrollbar.h"
#include "scrollbars/scrollwindow.h"
#include "skindatamanager.h"
#include "support/skincapture.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

struct GoldenCase {
    char const* name;
    bool skinned;
    DWORD exStyle;
    std::function<void(ScrollTestWindow&)> arrange;
};


GoldenCase const kCases[] = {
    {"normal", true, 0, [](ScrollTestWindow&) {}},
    {"thumb-pressed", true, 0, [](ScrollTestWindow& w) { w.Press(w.VerticalAt(Arrow() + 3), HTVSCROLL); }},
    {"hot-arrow", true, 0,
     [](ScrollTestWindow& w) {
         POINT const p = w.HorizontalAt(Arrow() / 2);
         MovePointerTo(p);
         SendMessageW(w.Get(), WM_NCMOUSEMOVE, HTHSCROLL, MAKELPARAM(p.x, p.y));
     }},
    {"arrows-disabled", true, 0, [](ScrollTestWindow& w) { SkinNcEnableScrollBar(w.Get(), SB_BOTH, ESB_DISABLE_BOTH); }},
    {"left-scroll-bar", true, WS_EX_LEFTSCROLLBAR, [](ScrollTestWindow&) {}},
    {"system-look", false, 0, [](ScrollTestWindow&) {}},
};

class ScrollGolden : public ::testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mSkin.LoadFromFile(SKIN_DEFAULT_SKIN)) << mSkin.ErrorCode();
        SkinNcScrollBarResetTracking();
        MovePointerTo(POINT{0, 0});
        mLive = SkinGdiLiveObjects();
    }
    void TearDown() override
    {
        SkinScrollBarsUseSkin(nullptr);
        SkinNcScrollBarResetTracking();
        EXPECT_EQ(SkinGdiLiveObjects(), mLive);
    }
    SkinDataManager mSkin;
    long mLive = 0;
};

TEST_P(ScrollGolden, MatchesThePicture)
{
    GoldenCase const& c = GetParam();
    SkinScrollBarsUseSkin(c.skinned ? &mSkin : nullptr);
    ScrollTestWindow w(c.exStyle, 200, 150, WS_POPUP | WS_BORDER, true);
    SetValues(w.Get(), SB_HORZ, 0, 99, 30, 20);
    SetValues(w.Get(), SB_VERT, 0, 99, 25, 0);
    ASSERT_EQ(SkinNcScrollBarAttach(w.Get()), 1);
    c.arrange(w);
    SendMessageW(w.Get(), WM_NCPAINT, 1, 0);
    EXPECT_TRUE(SkinMatchesGolden(SkinReadWindow(w.Get()), SKIN_GOLDEN_DIR, c.name, 24, 5));
    w.Release();
}

INSTANTIATE_TEST_SUITE_P(ScrollBars, ScrollGolden, ::testing::ValuesIn(kCases), [](::testing::TestParamInfo<GoldenCase> const& p) {
    std::string name = p.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
