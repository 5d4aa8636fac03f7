// The skinned window core on real windows: parts from the record, caption-button states from
// the window style, the window region, the iconic paint, the default message handling, the
// toolkit-class procedure and the tip-text request.
#include "core/win/corehost.h"

#include "api/vellumkit.h"
#include "core/skinslots.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "win/skinsurface.h"

#include <cstring>

namespace {

CoreHost& Host(HWND window)
{
    CoreHost* host = HostOf(window);
    if (!host) throw std::runtime_error("window not attached");
    return *host;
}

SkinCaptionButton* ButtonOf(CoreHost& host, std::uint32_t kind)
{
    for (auto const& part : host.Parts())
        if (part->IsCaptionButton() && static_cast<SkinCaptionButton&>(*part).Kind() == kind)
            return static_cast<SkinCaptionButton*>(part.get());
    return nullptr;
}

// ---- skins built in memory

// A frame record "Test" over a 40 x 30 design: corners 10 x 10, edges 10 wide, every part drawn
// from the image "pic".
std::unique_ptr<SkinFrameWndObject> TestFrame()
{
    auto frame = std::make_unique<SkinFrameWndObject>();
    frame->SetName("Test");
    frame->mRect = SkinRect{0, 0, 40, 30};
    SkinRect const rects[9] = {{0, 0, 10, 10},  {10, 0, 30, 10},  {30, 0, 40, 10},
                               {0, 10, 10, 20}, {10, 10, 30, 20}, {30, 10, 40, 20},
                               {0, 20, 10, 30}, {10, 20, 30, 30}, {30, 20, 40, 30}};
    for (std::size_t i = 0; i < 9; ++i) {
        frame->mPartRects[i] = rects[i];
        frame->mParts[i] = Ref(rects[i], 2);
    }
    return frame;
}

std::unique_ptr<SkinApplicationObject> App(std::uint32_t regions)
{
    auto app = std::make_unique<SkinApplicationObject>();
    app->SetName("Application");
    app->mValue = 0xFF00FF;
    app->mRegions = regions;
    return app;
}

// A 40 x 30 picture: magenta (the key) in a 3 x 3 square at each corner, grey elsewhere.
DibImage FramePicture()
{
    return Image(40, 30, [](int x, int y) {
        bool const cornerX = x < 3 || x >= 37, cornerY = y < 3 || y >= 27;
        return cornerX && cornerY ? 0xFF00FFu : 0x808080u;
    });
}

bool InRegion(HWND window, int x, int y)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    bool const got = GetWindowRgn(window, region) != ERROR;
    bool const inside = got && PtInRegion(region, x, y);
    DeleteObject(region);
    return inside;
}

bool HasRegion(HWND window)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    bool const got = GetWindowRgn(window, region) != ERROR;
    DeleteObject(region);
    return got;
}

using CoreWindow = CoreTest;

TEST_F(CoreWindow, PartsAreBuiltFromTheRecordInNameOrder)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 400, 300);
    CoreHost& host = Host(window);
    ASSERT_EQ(host.Parts().size(), 4u);
    // "Caption", "CloseButton", "MaximizeButton", "MinimizeButton".
    EXPECT_TRUE(host.Parts()[0]->IsCaptionText());
    EXPECT_EQ(static_cast<SkinCaptionButton&>(*host.Parts()[1]).Kind(), 1u);
    EXPECT_EQ(static_cast<SkinCaptionButton&>(*host.Parts()[2]).Kind(), 3u);
    EXPECT_EQ(static_cast<SkinCaptionButton&>(*host.Parts()[3]).Kind(), 4u);
    // The kind-1 caption text draws the title, so the core does not.
    EXPECT_FALSE(host.CaptionTextShown());
    EXPECT_TRUE(host.BuildsRegions());
    EXPECT_EQ(host.ColorKey(), 0xFF00FFu);
    // Laid out for 400 x 300: the close button anchored to the right edge.
    host.LayoutForSize(400, 300);
    EXPECT_EQ(host.Parts()[1]->Rect().left, 400 - 22);
    EXPECT_EQ(host.Parts()[1]->Rect().right, 400 - 4);
    EXPECT_EQ(host.PartRect(kSkinPartBottomRight).left, 392);
    EXPECT_EQ(host.MinimumSize(), (SkinSize{26, 31}));
    DestroyWindow(window);
}

TEST_F(CoreWindow, CaptionButtonStatesFollowTheWindowStyle)
{
    struct {
        DWORD style;
        std::uint32_t close, maximize, minimize;
    } const cases[] = {
        {kCaptioned, 1, 1, 1},
        {WS_POPUP | WS_SYSMENU, 1, 0, 0},
        {WS_POPUP | WS_MINIMIZEBOX, 0, 0, 1},  // minimise box without a system menu
        {WS_POPUP | WS_SYSMENU | WS_MAXIMIZEBOX, 1, 1, 0},
        {WS_POPUP, 0, 0, 0},
    };
    for (auto const& c : cases) {
        HWND const window = Frame(L"MainFrame", c.style, 300, 200);
        CoreHost& host = Host(window);
        EXPECT_EQ(ButtonOf(host, 1)->State(), c.close) << std::hex << c.style;
        EXPECT_EQ(ButtonOf(host, 3)->State(), c.maximize) << std::hex << c.style;
        EXPECT_EQ(ButtonOf(host, 4)->State(), c.minimize) << std::hex << c.style;
        DestroyWindow(window);
    }
}

TEST_F(CoreWindow, RegionCutsTheDefaultSkinsKeyedCorners)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 400, 300);
    ASSERT_TRUE(HasRegion(window));
    EXPECT_FALSE(InRegion(window, 0, 0));
    EXPECT_FALSE(InRegion(window, 399, 0));
    EXPECT_TRUE(InRegion(window, 200, 10));
    EXPECT_TRUE(InRegion(window, 200, 150));
    EXPECT_TRUE(InRegion(window, 6, 6));
    DestroyWindow(window);
}

TEST_F(CoreWindow, NoRegionWithoutTheBuildFlagAndNoneAfterDetach)
{
    auto skin = SkinWith(FramePicture());
    skin->AddObject(App(0));
    skin->AddObject(TestFrame());
    UseSkin(std::move(skin));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    EXPECT_FALSE(HasRegion(window));
    EXPECT_EQ(Host(window).BuildWindowRegion(), nullptr);
    DestroyWindow(window);

    auto shaped = SkinWith(FramePicture());
    shaped->AddObject(App(1));
    shaped->AddObject(TestFrame());
    UseSkin(std::move(shaped));
    HWND const second = Frame(L"Test", kCaptioned, 200, 100);
    EXPECT_TRUE(HasRegion(second));
    ASSERT_TRUE(SkinRegistry().Detach(second, false));
    EXPECT_FALSE(HasRegion(second));  // detached: the system's region is taken away, not deleted twice
    DestroyWindow(second);
}

TEST_F(CoreWindow, RegionOfStretchedAndTiledParts)
{
    // Stretched (mode 2): the keyed 3 x 3 corner of a 10 x 10 corner piece scales with the
    // piece; corners keep their size, so the cut stays 3 x 3 there. The top edge (20 x 10 of
    // picture, no key) tiled (mode 1) over the whole top row stays whole.
    auto skin = SkinWith(FramePicture());
    skin->AddObject(App(1));
    auto frame = TestFrame();
    frame->mParts[1].mode = 1;
    skin->AddObject(std::move(frame));
    UseSkin(std::move(skin));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    EXPECT_FALSE(InRegion(window, 2, 2));
    EXPECT_TRUE(InRegion(window, 3, 3));
    EXPECT_FALSE(InRegion(window, 197, 97));
    EXPECT_TRUE(InRegion(window, 100, 2));
    EXPECT_TRUE(InRegion(window, 100, 50));
    DestroyWindow(window);

    // A centre piece with the key in its top-left 3 x 3, tiled: the hole repeats every 20 x 10.
    auto tiled = SkinWith(Image(40, 30, [](int x, int y) { return x >= 10 && x < 13 && y >= 10 && y < 13 ? 0xFF00FFu : 0x808080u; }));
    tiled->AddObject(App(1));
    auto tiledFrame = TestFrame();
    tiledFrame->mParts[4].mode = 1;
    tiled->AddObject(std::move(tiledFrame));
    UseSkin(std::move(tiled));
    HWND const second = Frame(L"Test", kCaptioned, 200, 100);
    EXPECT_FALSE(InRegion(second, 10, 10));
    EXPECT_FALSE(InRegion(second, 30, 20));
    EXPECT_TRUE(InRegion(second, 13, 13));
    EXPECT_FALSE(InRegion(second, 50, 30));
    EXPECT_TRUE(InRegion(second, 40, 15));
    DestroyWindow(second);
}

TEST_F(CoreWindow, CaptionTextsCombineTheirShapeByMode)
{
    // A caption text over the middle of the top row, 20 x 10 at (80, 0) in a 200 x 100 window,
    // with no shape of its own (no image): its rectangle merges by the mode.
    struct {
        std::uint32_t mode;
        bool inText, inFrame;
    } const cases[] = {
        {0, true, false},   // AND: only the text remains
        {1, false, true},   // DIFF: the text is cut out
        {2, true, true},    // OR
        {3, false, true},   // XOR: the text lay inside the frame, so it is cut out
        {4, true, true},    // the text's rectangle replaced by its shape: the rectangle
        {7, true, true},    // unknown: unchanged
    };
    for (auto const& c : cases) {
        auto skin = SkinWith(FramePicture());
        skin->AddObject(App(1));
        auto frame = TestFrame();
        auto text = std::make_unique<SkinCaptionStaticObject>();
        text->SetName("Text");
        text->mRect = SkinRect{80, 0, 100, 10};
        text->mCombineMode = c.mode;
        frame->AddChild(std::move(text));
        skin->AddObject(std::move(frame));
        UseSkin(std::move(skin));
        HWND const window = Frame(L"Test", kCaptioned, 200, 100);
        EXPECT_EQ(InRegion(window, 90, 5), c.inText) << "mode " << c.mode;
        EXPECT_EQ(InRegion(window, 150, 50), c.inFrame) << "mode " << c.mode;
        DestroyWindow(window);
    }
}

// An iconic test skin: iconic images of two colours, or an empty second one.
std::unique_ptr<SkinDataManager> IconicSkin(bool withInactive)
{
    auto skin = SkinWith(Image(40, 30, [](int x, int) { return x < 20 ? 0x0000C0u : 0xC00000u; }));
    skin->AddObject(App(0));
    auto frame = TestFrame();
    frame->mIconicActive.image = Ref(SkinRect{0, 0, 20, 30}, 2);
    if (withInactive) frame->mIconicInactive.image = Ref(SkinRect{20, 0, 40, 30}, 2);
    skin->AddObject(std::move(frame));
    return skin;
}

TEST_F(CoreWindow, IconicPaintByTheCaptionState)
{
    struct {
        bool withInactive, active;
        std::uint32_t expected;
    } const cases[] = {
        {true, true, 0x0000C0},
        {true, false, 0xC00000},
        {false, false, 0x0000C0},  // an empty second image falls back to the active one
    };
    for (auto const& c : cases) {
        UseSkin(IconicSkin(c.withInactive));
        HWND const window = Frame(L"Test", kCaptioned, 160, 40);
        CoreHost& host = Host(window);
        Surface s(160, 40, 0xFFFFFF);
        EXPECT_FALSE(host.PaintIconic(s.dc)) << "not iconic: nothing painted";
        EXPECT_EQ(s.At(50, 20), 0xFFFFFFu);
        ShowWindow(window, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(window));
        host.SetCaptionActive(c.active);
        RECT wr;
        GetWindowRect(window, &wr);
        Surface t(wr.right - wr.left, wr.bottom - wr.top, 0xFFFFFF);
        EXPECT_TRUE(host.PaintIconic(t.dc));
        EXPECT_EQ(t.At(t.width / 2, t.height / 2), c.expected) << "inactive image " << c.withInactive << ", active " << c.active;
        DestroyWindow(window);
    }
}

TEST_F(CoreWindow, CaptionStateComesFromNcActivate)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 300, 200);
    CoreHost& host = Host(window);
    // Straight through the core's handling (the host's own answer stands in for a frame's).
    host.SkinWindowCore::WindowProc(WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(host.CaptionActive());
    host.SkinWindowCore::WindowProc(WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(host.CaptionActive());
    DestroyWindow(window);
}

TEST_F(CoreWindow, HostileRecordsNeitherCrashNorLeak)
{
    auto skin = SkinWith(FramePicture());
    skin->AddObject(App(1));
    auto frame = TestFrame();
    frame->mPartRects[0] = SkinRect{0, 0, 5000, 4000};  // a corner larger than any window
    frame->mPartRects[4] = SkinRect{30, 30, 10, 10};    // inverted
    frame->mParts[1] = Ref(SkinRect{0, 0, 0, 0}, 1);    // zero-size image
    std::strcpy(frame->mParts[2].name, "missing");
    frame->mFont = SkinFontBlock::Make("No Such Face", -12, 400);
    std::uint32_t const values[] = {0, 5, 9, 11, 0xFFFFFFFF};
    int n = 0;
    for (std::uint32_t v : values) {
        auto button = std::make_unique<SkinCaptionButtonObject>();
        button->SetName(("Button" + std::to_string(n)).c_str());
        button->mRect = SkinRect{-100000, 50000, 100000, -50000};
        button->mValue4 = v;
        button->mValue6 = v;
        button->mKind = v;
        button->mImage = Ref(SkinRect{0, 0, 40000, 40000}, v);
        frame->AddChild(std::move(button));
        auto text = std::make_unique<SkinCaptionStaticObject>();
        text->SetName(("Text" + std::to_string(n++)).c_str());
        text->mRect = SkinRect{2000000000, 0, -2000000000, 10};
        text->mValue7 = v;
        text->mCombineMode = v;
        text->mHAlign = v;
        text->mVAlign = v;
        text->mImage = Ref(SkinRect{0, 0, 40, 30}, v);
        std::memset(text->mReserved, 0xFF, sizeof text->mReserved);
        text->mFont = SkinFontBlock::Make("No Such Face", 0x7FFFFFFF, 400);
        frame->AddChild(std::move(text));
    }
    skin->AddObject(std::move(frame));
    UseSkin(std::move(skin));
    for (SIZE size : {SIZE{1, 1}, SIZE{300, 200}, SIZE{60, 20}}) {
        HWND const window = Frame(L"Test", kCaptioned | WS_THICKFRAME, size.cx, size.cy);
        CoreHost& host = Host(window);
        host.PaintNonClient();
        for (POINT pt : {POINT{0, 0}, POINT{5, 5}, POINT{150, 10}, POINT{-5, -5}}) {
            host.HitTestParts(pt);
            for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN})
                host.DispatchPartMouse(message, pt);
        }
        SetWindowPos(window, nullptr, 0, 0, size.cx + 50, size.cy + 50, SWP_NOMOVE | SWP_NOZORDER);
        host.PaintNonClient();
        PumpFor(20);
        DestroyWindow(window);
    }
}

TEST_F(CoreWindow, FramePiecesLeaveTheClientImageToTheBackground)
{
    auto skin = SkinWith(Image(40, 30, [](int, int) { return 0x808080u; }));
    skin->AddObject(App(0));
    skin->AddObject(TestFrame());
    UseSkin(std::move(skin));
    HWND const window = Frame(L"Test", kCaptioned, 200, 100);
    CoreHost& host = Host(window);
    host.LayoutForSize(200, 100);
    Surface frame(200, 100, 0xFFFFFF);
    host.DrawFrameParts(frame.dc);
    EXPECT_EQ(frame.At(100, 50), 0xFFFFFFu);  // piece 4 is the client image's
    EXPECT_EQ(frame.At(5, 50), 0x808080u);
    EXPECT_EQ(frame.At(100, 5), 0x808080u);
    host.DrawBackground(frame.dc);
    EXPECT_EQ(frame.At(100, 50), 0x808080u);

    ShowWindow(window, SW_MINIMIZE);
    host.LayoutForSize(200, 100);
    Surface iconic(200, 100, 0xFFFFFF);
    host.DrawFrameParts(iconic.dc);
    EXPECT_EQ(iconic.At(5, 50), 0xFFFFFFu);  // the side pieces are not drawn while iconic
    EXPECT_EQ(iconic.At(100, 5), 0x808080u);
    DestroyWindow(window);
}

TEST_F(CoreWindow, KeepingTheClientSizeUnderNewBorders)
{
    HWND const parent = CoreTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400);
    HWND const top = Frame(L"MainFrame", kCaptioned, 400, 300);
    HWND const child = CoreTestWindow(WS_POPUP, 200, 150);
    SetParent(child, parent);
    SetWindowLongPtrW(child, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    SetWindowPos(child, nullptr, 30, 20, 200, 150, SWP_NOZORDER | SWP_FRAMECHANGED);
    ASSERT_EQ(SkinAttachFrame(child, L"MainFrame"), 1);
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT topClient, childClient, topBefore;
    GetClientRect(top, &topClient);
    GetClientRect(child, &childClient);
    GetWindowRect(top, &topBefore);
    EXPECT_EQ(topClient.right, 400 - 8);
    EXPECT_EQ(topClient.bottom, 300 - 30);

    // Borders of 10 pixels all round: each window grows so that its client area keeps its size,
    // the child staying at its place in its parent.
    auto skin = SkinWith(FramePicture());
    skin->AddObject(App(0));
    skin->AddObject(TestFrame());
    UseSkin(std::move(skin));
    for (HWND window : {top, child}) HostOf(window)->KeepClientSize();
    RECT wr;
    GetWindowRect(top, &wr);
    EXPECT_EQ(wr.left, topBefore.left);
    EXPECT_EQ(wr.top, topBefore.top);
    EXPECT_EQ(wr.right - wr.left, topClient.right + 20);
    EXPECT_EQ(wr.bottom - wr.top, topClient.bottom + 20);
    GetWindowRect(child, &wr);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
    EXPECT_EQ(wr.left, 30);
    EXPECT_EQ(wr.top, 20);
    EXPECT_EQ(wr.right - wr.left, childClient.right + 20);
    EXPECT_EQ(wr.bottom - wr.top, childClient.bottom + 20);
    DestroyWindow(top);
    DestroyWindow(parent);
}

TEST_F(CoreWindow, ChildDestroyedMessageDropsTheChild)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 300, 200);
    CoreHost& host = Host(window);
    HWND const fake = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1234));
    host.AddChild(fake, nullptr);
    EXPECT_EQ(SendMessageW(window, kSkinChildDestroyed, reinterpret_cast<WPARAM>(fake), 0), 0);
    EXPECT_EQ(host.Children().count(fake), 0u);
    DestroyWindow(window);
}

TEST_F(CoreWindow, StaticColoursForUnregisteredAndRegisteredControls)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 300, 200);
    HWND const label = CreateWindowExW(0, L"Static", L"x", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, window, nullptr, nullptr, nullptr);
    HWND const edit = CreateWindowExW(0, L"Edit", L"x", WS_CHILD | WS_VISIBLE, 10, 40, 40, 20, window, nullptr, nullptr, nullptr);
    HDC const dc = GetDC(label);
    SetBkMode(dc, OPAQUE);
    // Nothing registered the static: transparent on the null brush.
    ASSERT_EQ(SkinRegistry().FindObject(label), nullptr);
    LRESULT const answer = SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // An edit the core has no colour object for: the window's own answer (DefWindowProc's brush).
    SetBkMode(dc, OPAQUE);
    LRESULT const own = SendMessageW(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
    EXPECT_NE(own, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    ReleaseDC(label, dc);
    DestroyWindow(window);
}

TEST_F(CoreWindow, StaticColoursOfRegisteredControlsByTheirKind)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 300, 200);
    HWND const label = CreateWindowExW(0, L"Static", L"x", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, window, nullptr, nullptr, nullptr);
    HWND const button = CreateWindowExW(0, L"Button", L"x", WS_CHILD | WS_VISIBLE, 10, 40, 40, 20, window, nullptr, nullptr, nullptr);
    auto* staticObject = new SkinLiveWindow(14, nullptr);
    auto* buttonObject = new SkinLiveWindow(4, nullptr);
    ASSERT_TRUE(SkinRegistry().SetWindowObject(staticObject, label));
    ASSERT_TRUE(staticObject->Attach(label));
    ASSERT_TRUE(SkinRegistry().SetWindowObject(buttonObject, button));
    ASSERT_TRUE(buttonObject->Attach(button));
    HDC const dc = GetDC(label);
    SetBkMode(dc, OPAQUE);
    EXPECT_EQ(SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // Another registered control: the window's own answer.
    SetBkMode(dc, OPAQUE);
    EXPECT_NE(SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button)),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    ReleaseDC(label, dc);
    DestroyWindow(window);
    EXPECT_EQ(SkinRegistry().Count(), 0u);
}

// A registered edit object that answers its colours by class.
class ColouredEdit : public SkinLiveWindow, public SkinControlColors {
public:
    ColouredEdit() : SkinLiveWindow(30, nullptr) {}
    LRESULT OnControlColor(UINT message, HDC dc, HWND) override
    {
        asked = message;
        SetTextColor(dc, RGB(1, 2, 3));
        return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    }
    UINT asked = 0;
};

TEST_F(CoreWindow, ColourMessagesReachRegisteredEditsListsAndCombosByClass)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 300, 200);
    HWND const edit = CreateWindowExW(0, L"Edit", L"x", WS_CHILD | WS_VISIBLE, 10, 40, 40, 20, window, nullptr, nullptr, nullptr);
    auto* object = new ColouredEdit;
    ASSERT_TRUE(SkinRegistry().SetWindowObject(object, edit));
    ASSERT_TRUE(object->Attach(edit));
    HDC const dc = GetDC(edit);
    for (UINT message : {WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORSTATIC}) {
        object->asked = 0;
        LRESULT const answer = SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
        EXPECT_EQ(object->asked, message);
        EXPECT_EQ(answer, reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
    }
    ReleaseDC(edit, dc);
    DestroyWindow(window);
    EXPECT_EQ(SkinRegistry().Count(), 0u);
}

int gOwnNcDestroy = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY) ++gOwnNcDestroy;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(CoreWindow, NcDestroyReachesTheWindowsOwnProcedure)
{
    gOwnNcDestroy = 0;
    HWND const window = CoreTestWindow(kCaptioned, 300, 200);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
    ASSERT_EQ(SkinAttachFrame(window, L"MainFrame"), 1);
    EXPECT_EQ(CoreHost::Live(), 1);
    DestroyWindow(window);
    EXPECT_EQ(gOwnNcDestroy, 1);
    EXPECT_EQ(CoreHost::Live(), 0);
    EXPECT_EQ(SkinRegistry().Count(), 0u);
}

TEST_F(CoreWindow, ClassWindowProcedureWithAndWithoutThis)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &SkinClassWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SkinCoreClassTest";
    static ATOM const atom = RegisterClassExW(&wc);
    ASSERT_NE(atom, 0);

    struct Core : SkinWindowCore {
        Core() : SkinWindowCore(42, nullptr) {}
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_USER + 7) return 77;
            return SkinWindowCore::WindowProc(message, wParam, lParam);
        }
    } core;
    HWND const window = CreateWindowExW(0, L"SkinCoreClassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), &core);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(core.Hwnd(), window);
    EXPECT_EQ(GetPropW(window, L"this"), &core);
    EXPECT_EQ(SendMessageW(window, WM_USER + 7, 0, 0), 77);
    EXPECT_EQ(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abc")), TRUE);  // DefWindowProcW
    DestroyWindow(window);
    EXPECT_EQ(core.Hwnd(), nullptr);

    // Without an object: DefWindowProcW alone.
    HWND const bare = CreateWindowExW(0, L"SkinCoreClassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(GetPropW(bare, L"this"), nullptr);
    EXPECT_EQ(SendMessageW(bare, WM_USER + 7, 0, 0), 0);
    DestroyWindow(bare);
}

TEST_F(CoreWindow, TipTextRequestAnswers)
{
    HWND const window = Frame(L"MainFrame", kCaptioned, 300, 200);
    CoreHost& host = Host(window);
    SkinFramePart& close = *ButtonOf(host, 1);
    close.SetName(L"Close");
    // The request itself.
    SetTipAnswer([&](NMTTDISPINFOW& info) {
        EXPECT_EQ(info.hdr.code, static_cast<UINT>(TTN_GETDISPINFOW));
        EXPECT_EQ(info.hdr.idFrom, close.PartId());
        EXPECT_EQ(info.lParam, 1);
        EXPECT_EQ(info.lpszText, nullptr);
        EXPECT_EQ(info.szText[0], 0);
    });
    EXPECT_EQ(close.GetTipText(), L"Close");
    ASSERT_EQ(SeenOf(kSkinPartGetTip).size(), 1u);
    EXPECT_EQ(SeenOf(kSkinPartGetTip)[0].wParam, close.PartId());

    static wchar_t const pointed[] = L"From a pointer";
    struct {
        char const* what;
        std::function<void(NMTTDISPINFOW&)> answer;
        std::wstring expected;
    } const cases[] = {
        {"text pointer", [](NMTTDISPINFOW& i) { i.lpszText = const_cast<wchar_t*>(pointed); }, L"From a pointer"},
        {"buffer", [](NMTTDISPINFOW& i) { wcscpy(i.szText, L"In the buffer"); }, L"In the buffer"},
        {"full buffer without terminator",
         [](NMTTDISPINFOW& i) {
             for (auto& c : i.szText) c = L'x';
             i.lpszText = i.szText;
         },
         std::wstring(80, L'x')},
        {"string id of the program", [](NMTTDISPINFOW& i) {
             i.hinst = GetModuleHandleW(nullptr);
             i.lpszText = MAKEINTRESOURCEW(101);
         }, L"Sorvo tip"},
        {"string id that does not load", [](NMTTDISPINFOW& i) {
             i.hinst = GetModuleHandleW(nullptr);
             i.lpszText = MAKEINTRESOURCEW(999);
         }, L"Close"},
    };
    for (auto const& c : cases) {
        SetTipAnswer(c.answer);
        EXPECT_EQ(close.GetTipText(), c.expected) << c.what;
    }
    SetTipAnswer(nullptr);
    DestroyWindow(window);
}

}  // namespace
