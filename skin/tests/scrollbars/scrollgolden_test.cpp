// Golden pictures of skinned scroll bars as people see them: a 200 x 150 bordered window with both
// bars, captured from its window DC and compared with a tolerance. A failure writes
// <name>.actual.png and <name>.diff.png into the working folder; goldens change only when
// SORVO_UPDATE_GOLDENS=1 is set (look at them before committing).
#include "htmlpng.h"
#include "scrollbars/ncscrollbar.h"
#include "scrollbars/scrollwindow.h"
#include "skindatamanager.h"
#include "win/skingdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

bool Updating()
{
    char const* flag = std::getenv("SORVO_UPDATE_GOLDENS");
    return flag && std::string(flag) == "1";
}

// The window as it is on screen, from its window DC, through a top-down 32-bit DIB section.
HtmlPicture Capture(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    HtmlPicture picture;
    picture.width = r.right - r.left;
    picture.height = r.bottom - r.top;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = picture.width;
    bi.bmiHeader.biHeight = -picture.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC const source = GetWindowDC(window);
    HDC const mem = CreateCompatibleDC(source);
    HBITMAP const bitmap = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ const old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, picture.width, picture.height, source, 0, 0, SRCCOPY);
    GdiFlush();
    auto const* p = static_cast<std::uint32_t const*>(bits);
    picture.pixels.assign(p, p + static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (auto& px : picture.pixels) px &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(window, source);
    return picture;
}

void ExpectGolden(char const* name, HtmlPicture const& actual)
{
    std::string const path = std::string("Z:") + SKIN_GOLDEN_DIR + "/" + name + ".png";
    if (Updating()) {
        ASSERT_TRUE(htmlWritePng(path, actual)) << path;
        return;
    }
    HtmlPicture golden;
    ASSERT_TRUE(htmlReadPng(path, golden)) << "no golden " << path << " (SORVO_UPDATE_GOLDENS=1 writes it)";
    bool const sameSize = golden.width == actual.width && golden.height == actual.height;
    int differing = 0;
    HtmlPicture diff = actual;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            std::uint32_t const a = actual.at(x, y), g = sameSize ? golden.at(x, y) : 0xFFFFFFFF;
            int worst = 0;
            for (int shift = 0; shift <= 16; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((g >> shift) & 0xFF)));
            bool const bad = worst > 24;
            differing += bad ? 1 : 0;
            diff.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(actual.width) + static_cast<std::size_t>(x)] =
                bad ? 0xFF0000 : (a & 0xFEFEFE) / 2 + 0x7F7F7F;
        }
    int const allowed = actual.width * actual.height / 200;  // 0.5 % of the pixels
    if (!sameSize || differing > allowed) {
        htmlWritePng(std::string(name) + ".actual.png", actual);
        htmlWritePng(std::string(name) + ".diff.png", diff);
    }
    EXPECT_TRUE(sameSize) << "golden " << golden.width << "x" << golden.height << ", drawn " << actual.width << "x" << actual.height;
    EXPECT_LE(differing, allowed) << differing << " pixels differ from " << path;
}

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
         SetCursorPos(p.x, p.y);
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
        SetCursorPos(0, 0);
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
    ExpectGolden(c.name, Capture(w.Get()));
    w.Release();
}

INSTANTIATE_TEST_SUITE_P(ScrollBars, ScrollGolden, ::testing::ValuesIn(kCases), [](::testing::TestParamInfo<GoldenCase> const& p) {
    std::string name = p.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
