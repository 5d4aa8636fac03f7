// Golden pictures of skinned windows as the test host paints them from the default skin: the
// window's pixels read through its window DC, its region recorded in the picture.
#include "core/win/corehost.h"

#include "support/skincapture.h"
#include "support/testpointer.h"

#include <functional>
#include <string>

namespace {

struct GoldenCase {
    char const* name;
    wchar_t const* record;
    DWORD style, exStyle;
    int width, height;
    wchar_t const* title;
    bool active;
    std::function<void(HWND)> act;  // what the mouse does before the picture
};

void Hover(HWND window, std::uint32_t kind)
{
    if (SkinCaptionButton* b = ButtonOfKind(window, kind)) NcMouse(window, WM_NCMOUSEMOVE, Centre(*b));
}

void Press(HWND window, std::uint32_t kind)
{
    if (SkinCaptionButton* b = ButtonOfKind(window, kind)) NcMouse(window, WM_NCLBUTTONDOWN, Centre(*b));
}

GoldenCase const kCases[] = {
    {"mainframe-active", L"MainFrame", kCaptioned, 0, 400, 300, L"Sorvo", true, nullptr},
    {"mainframe-inactive", L"MainFrame", kCaptioned, 0, 400, 300, L"Sorvo", false, nullptr},
    {"mainframe-close-hovered", L"MainFrame", kCaptioned, 0, 400, 300, L"Sorvo", true, [](HWND w) { Hover(w, 1); }},
    {"mainframe-maximize-pressed", L"MainFrame", kCaptioned, 0, 400, 300, L"Sorvo", true, [](HWND w) { Press(w, 3); }},
    {"mainframe-without-boxes", L"MainFrame", WS_POPUP | WS_SYSMENU, 0, 400, 300, L"Sorvo", true, nullptr},
    {"mainframe-right-to-left", L"MainFrame", kCaptioned, WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 400, 300, L"Sorvo (RTL)", true,
     nullptr},
    {"mainframe-60x20", L"MainFrame", kCaptioned, 0, 60, 20, L"Sorvo", true, nullptr},
    {"dialog", L"Dialog", WS_POPUP | WS_SYSMENU, 0, 240, 120, L"Options", true, nullptr},
    {"hotkeydialog", L"HotKeyDialog", WS_POPUP | WS_SYSMENU, 0, 300, 160, L"Hot key", true, nullptr},
};

class CoreGolden : public CoreTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(CoreGolden, MatchesThePicture)
{
    GoldenCase const& c = GetParam();
    HWND const window = Frame(c.record, c.style, c.width, c.height, c.exStyle);
    ASSERT_NE(HostOf(window), nullptr);
    SetWindowTextW(window, c.title);
    MovePointerTo(POINT{0, 0});  // nothing hovered by accident
    PumpFor(20);
    CoreHost& host = *HostOf(window);
    host.LayoutForWindow();
    if (c.act) c.act(window);
    host.SetCaptionActive(c.active);
    host.PaintNonClient();
    HtmlPicture const picture = SkinCaptureWindow(window);
    EXPECT_TRUE(SkinMatchesGolden(picture, std::string(SKIN_GOLDEN_DIR) + "/core", c.name));
    DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Frames, CoreGolden, ::testing::ValuesIn(kCases), [](::testing::TestParamInfo<GoldenCase> const& param) {
    std::string name = param.param.name;
    for (auto& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

}  // namespace
