// Caption buttons on real windows, driven by non-client mouse messages with the real cursor
// placed first (the leave timer reads it): the commands each kind posts, hover, press and leave,
// toggling, disabled and shaped buttons, the window icon, and timers outliving nothing.
#include "core/win/corehost.h"

#include "api/vellumkit.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "win/skinsurface.h"
#include "support/testpointer.h"

namespace {

constexpr std::uint32_t kButtonId = 4242;

// A frame "Test" (40 x 30 design, edges 10) with one caption button of a kind at (14, 0, 30, 16),
// its four images of four colours.
std::unique_ptr<SkinDataManager> ButtonSkin(std::uint32_t kind, std::uint32_t toggle = 0)
{
    auto skin = SkinWith(Image(64, 16, [](int x, int) {
        static std::uint32_t const colours[] = {0x00A000, 0xA0A000, 0xA00000, 0x606060};
        return colours[x / 16];
    }));
    auto app = std::make_unique<SkinApplicationObject>();
    app->SetName("Application");
    app->mRegions = 0;
    skin->AddObject(std::move(app));
    auto frame = std::make_unique<SkinFrameWndObject>();
    frame->SetName("Test");
    frame->mRect = SkinRect{0, 0, 40, 30};
    SkinRect const rects[9] = {{0, 0, 10, 20},  {10, 0, 30, 20},  {30, 0, 40, 20},
                               {0, 20, 10, 25}, {10, 20, 30, 25}, {30, 20, 40, 25},
                               {0, 25, 10, 30}, {10, 25, 30, 30}, {30, 25, 40, 30}};
    for (std::size_t i = 0; i < 9; ++i) frame->mPartRects[i] = rects[i];
    auto button = std::make_unique<SkinCaptionButtonObject>();
    button->SetName("Button");
    button->mRect = SkinRect{14, 0, 30, 16};
    button->mValue5 = kButtonId;
    button->mKind = kind;
    button->mValue7 = toggle;
    button->mImage = Ref(SkinRect{0, 0, 16, 16}, 0);
    button->mHover = Ref(SkinRect{16, 0, 32, 16}, 0);
    button->mPressed = Ref(SkinRect{32, 0, 48, 16}, 0);
    button->mDisabled = Ref(SkinRect{48, 0, 64, 16}, 0);
    frame->AddChild(std::move(button));
    skin->AddObject(std::move(frame));
    return skin;
}

void Click(HWND window, POINT pt)
{
    NcMouse(window, WM_NCLBUTTONDOWN, pt);
    NcMouse(window, WM_NCLBUTTONUP, pt);
}

using CaptionButton = CoreTest;

TEST_F(CaptionButton, KindsAndWindowStatesToCommands)
{
    enum State { Normal, Zoomed, Iconic };
    struct {
        std::uint32_t kind;
        State state;
        UINT message;  // posted to the window, or 0 for the system menu
        WPARAM command;
    } const cases[] = {
        {0, Normal, WM_COMMAND, kButtonId},
        {1, Normal, WM_SYSCOMMAND, SC_CLOSE},
        {3, Normal, WM_SYSCOMMAND, SC_MAXIMIZE},
        {3, Zoomed, WM_SYSCOMMAND, SC_RESTORE},
        {4, Normal, WM_SYSCOMMAND, SC_MINIMIZE},
        {4, Iconic, WM_SYSCOMMAND, SC_RESTORE},
        {2, Normal, 0, 0},
        {5, Normal, 0, 0},
    };
    for (auto const& c : cases) {
        UseSkin(ButtonSkin(c.kind));
        HWND const window = Frame(L"Test", kCaptioned, 200, 100);
        if (c.state == Zoomed) ShowWindow(window, SW_MAXIMIZE);
        if (c.state == Iconic) ShowWindow(window, SW_MINIMIZE);
        PumpFor(0);
        SkinCaptionButton* button = ButtonOfKind(window, c.kind);
        ASSERT_NE(button, nullptr);
        HostOf(window)->LayoutForWindow();
        ClearSeen();
        Slots().systemMenus.clear();
        Click(window, Centre(*button));
        PumpFor(30);
        std::string const what = "kind " + std::to_string(c.kind) + ", state " + std::to_string(c.state);
        if (c.message) {
            auto const seen = SeenOf(c.message);
            ASSERT_EQ(seen.size(), 1u) << what;
            EXPECT_EQ(seen[0].wParam, c.command) << what;
            EXPECT_TRUE(seen[0].posted) << what;
            EXPECT_TRUE(Slots().systemMenus.empty()) << what;
        } else {
            EXPECT_EQ(Slots().systemMenus, std::vector<HWND>{window}) << what;
            EXPECT_TRUE(SeenOf(WM_SYSCOMMAND).empty()) << what;
        }
        DestroyWindow(window);
    }
}

TEST_F(CaptionButton, SecondPressWithin500MsCloses)
{
    for (std::uint32_t kind : {2u, 5u}) {
        UseSkin(ButtonSkin(kind));
        HWND const window = Frame(L"Test", kCaptioned, 200, 100);
        SkinCaptionButton* button = ButtonOfKind(window, kind);
        ASSERT_NE(button, nullptr);
        POINT const pt = Centre(*button);
        ClearSeen();
        Slots().systemMenus.clear();
        gTestTicks = 50;  // just after the tick count wrapped: still no double press
        NcMouse(window, WM_NCLBUTTONDOWN, pt);
        gTestTicks += 499;
        NcMouse(window, WM_NCLBUTTONDOWN, pt);
        gTestTicks += 500;
        NcMouse(window, WM_NCLBUTTONDOWN, pt);
        PumpFor(30);
        EXPECT_EQ(Slots().systemMenus.size(), 2u) << "kind " << kind;
        auto const closes = SeenOf(WM_SYSCOMMAND);
        ASSERT_EQ(closes.size(), 1u) << "kind " << kind;
        EXPECT_EQ(closes[0].wParam, static_cast<WPARAM>(SC_CLOSE));
        // A double click on the button closes as well; the right button opens kind 5's menu.
        ClearSeen();
        NcMouse(window, WM_NCLBUTTONDBLCLK, pt);
        NcMouse(window, WM_NCRBUTTONDOWN, pt);
        PumpFor(30);
        EXPECT_EQ(SeenOf(WM_SYSCOMMAND).size(), 1u);
        EXPECT_EQ(Slots().systemMenus.size(), kind == 5 ? 3u : 2u);
        DestroyWindow(window);
    }
}

TEST_F(CaptionButton, HoverPressAndLeave)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 400, 300);
    SkinCaptionButton* close = ButtonOfKind(window, 1);
    ASSERT_NE(close, nullptr);
    HostOf(window)->LayoutForWindow();
    POINT const pt = Centre(*close);
    ClearSeen();

    NcMouse(window, WM_NCMOUSEMOVE, pt);
    EXPECT_EQ(close->Look(), SkinCaptionButton::kHover);
    EXPECT_TRUE(close->LeaveTimerRuns());
    ASSERT_EQ(Slots().shown.size(), 1u);
    EXPECT_EQ(Slots().tipOwner, close);
    auto const moves = SeenOf(kSkinPartMouseMove);  // the real cursor's move and ours
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().wParam, close->PartId());
    EXPECT_EQ(moves.back().lParam, MAKELPARAM(pt.x - close->Rect().left, pt.y - close->Rect().top));

    NcMouse(window, WM_NCLBUTTONDOWN, pt);
    EXPECT_EQ(close->Look(), SkinCaptionButton::kPressed);
    EXPECT_TRUE(close->Pressed());
    EXPECT_EQ(Slots().tipOwner, nullptr) << "a press hides the tip";
    EXPECT_EQ(SeenOf(kSkinPartLButtonDown).size(), 1u);

    // The cursor leaves while the button is held: the timer notices, the button lets go.
    RECT wr;
    GetWindowRect(window, &wr);
    MovePointerTo(POINT{wr.left + 200, wr.top + 150});
    PumpFor(5000, [&] { return !SeenOf(WM_SKINPART_LEAVE).empty(); });  // the timer's 100 ms, and room
    auto const leaves = SeenOf(WM_SKINPART_LEAVE);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].wParam, close->PartId());
    EXPECT_EQ(close->Look(), SkinCaptionButton::kNormal);
    EXPECT_FALSE(close->Pressed());
    EXPECT_FALSE(close->LeaveTimerRuns());
    // Released elsewhere: nothing is posted.
    NcMouse(window, WM_NCLBUTTONUP, POINT{200, 150});
    PumpFor(30);
    EXPECT_TRUE(SeenOf(WM_SYSCOMMAND).empty());
    DestroyWindow(window);
}

TEST_F(CaptionButton, ReleaseOffAPressedButtonOnlyUnpressesIt)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 400, 300);
    SkinCaptionButton* close = ButtonOfKind(window, 1);
    ASSERT_NE(close, nullptr);
    HostOf(window)->LayoutForWindow();
    ClearSeen();
    NcMouse(window, WM_NCLBUTTONDOWN, Centre(*close));
    NcMouse(window, WM_NCLBUTTONUP, POINT{200, 10});  // over the caption text
    PumpFor(30);
    EXPECT_FALSE(close->Pressed());
    EXPECT_EQ(close->Look(), SkinCaptionButton::kNormal);
    EXPECT_TRUE(SeenOf(WM_SYSCOMMAND).empty());
    DestroyWindow(window);
}

TEST_F(CaptionButton, ToggleButtonFlipsOnEachClick)
{
    UseSkin(ButtonSkin(0, 1));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    SkinCaptionButton* button = ButtonOfKind(window, 0);
    ASSERT_NE(button, nullptr);
    ClearSeen();
    Click(window, Centre(*button));
    EXPECT_EQ(button->Look(), SkinCaptionButton::kPressed);
    Click(window, Centre(*button));
    EXPECT_EQ(button->Look(), SkinCaptionButton::kNormal);
    PumpFor(30);
    EXPECT_EQ(SeenOf(WM_COMMAND).size(), 2u);
    DestroyWindow(window);
}

TEST_F(CaptionButton, DisabledButtonIgnoresTheMouseAndShowsItsDisabledImage)
{
    UseSkin(ButtonSkin(3));
    HWND const window = Frame(L"Test", WS_POPUP | WS_SYSMENU, 200, 100);  // no maximise box
    SkinCaptionButton* button = ButtonOfKind(window, 3);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->State(), 0u);
    POINT const pt = Centre(*button);
    EXPECT_EQ(HostOf(window)->HitTestParts(pt), 0u);
    ClearSeen();
    NcMouse(window, WM_NCMOUSEMOVE, pt);
    Click(window, pt);
    PumpFor(30);
    EXPECT_TRUE(SeenOf(kSkinPartLButtonDown).empty());
    EXPECT_TRUE(SeenOf(WM_SYSCOMMAND).empty());
    EXPECT_FALSE(button->LeaveTimerRuns());
    Surface s(200, 100, 0xFFFFFF);
    button->Paint(s.dc);
    EXPECT_EQ(s.At(pt.x, pt.y), 0x606060u);
    DestroyWindow(window);
}

TEST_F(CaptionButton, PressOnAKeyedCornerMisses)
{
    // The default skin's buttons have keyed corners and the skin builds regions.
    HWND const window = Frame(L"MainFrame", kCaptioned, 400, 300);
    SkinCaptionButton* close = ButtonOfKind(window, 1);
    ASSERT_NE(close, nullptr);
    HostOf(window)->LayoutForWindow();
    POINT const corner{close->Rect().left, close->Rect().top};
    EXPECT_FALSE(close->HitTest(corner));
    EXPECT_TRUE(close->HitTest(Centre(*close)));
    ClearSeen();
    Click(window, corner);
    PumpFor(30);
    EXPECT_TRUE(SeenOf(WM_SYSCOMMAND).empty());
    DestroyWindow(window);
}

TEST_F(CaptionButton, IconButtonDrawsTheWindowsIcon)
{
    UseSkin(ButtonSkin(2));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_APPLICATION)));
    SkinCaptionButton* button = ButtonOfKind(window, 2);
    ASSERT_NE(button, nullptr);
    Surface s(200, 100, 0xFFFFFF);
    button->Paint(s.dc);
    int drawn = 0, image = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 14; x < 30; ++x) {
            std::uint32_t const p = s.At(x, y);
            drawn += p != 0xFFFFFF;
            image += p == 0x00A000;
        }
    EXPECT_GT(drawn, 20) << "the icon is drawn";
    EXPECT_EQ(image, 0) << "not the button's image";
    DestroyWindow(window);
}

TEST_F(CaptionButton, NoLeaveTimerOutlivesItsWindowOrSkin)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 400, 300);
    SkinCaptionButton* close = ButtonOfKind(window, 1);
    ASSERT_NE(close, nullptr);
    HostOf(window)->LayoutForWindow();
    NcMouse(window, WM_NCMOUSEMOVE, Centre(*close));
    ASSERT_TRUE(close->LeaveTimerRuns());
    // A skin loaded meanwhile replaces the parts: the timer and the tip go with the old button,
    // which never tells that the cursor left it (the new skin's button has another id).
    std::uint32_t const oldId = close->PartId();
    MovePointerTo(POINT{0, 0});
    UseSkin(ButtonSkin(1));
    ASSERT_NE(ButtonOfKind(window, 1)->PartId(), oldId);
    EXPECT_EQ(Slots().tipOwner, nullptr);
    ClearSeen();
    PumpFor(300);
    for (auto const& leave : SeenOf(WM_SKINPART_LEAVE)) EXPECT_NE(leave.wParam, oldId);
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);

    SkinCaptionButton* again = ButtonOfKind(window, 1);
    ASSERT_NE(again, nullptr);
    HostOf(window)->LayoutForWindow();
    NcMouse(window, WM_NCMOUSEMOVE, Centre(*again));
    ASSERT_TRUE(again->LeaveTimerRuns());
    DestroyWindow(window);
    MovePointerTo(POINT{0, 0});
    PumpFor(300);
    EXPECT_EQ(CoreHost::Live(), 0);
    EXPECT_EQ(Slots().tipOwner, nullptr);
}

}  // namespace
