// The frame and dialog skins under Wine: the style each message's default processing sees, attach
// and detach round trips, menus moving into and out of the bar, the maximised caption's double
// release, the background cache, dialog modes, hostile records and windows, and balance.
#include "frames/win/framefixture.h"

#include "skindatamanager.h"
#include "skinrecords.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace frametest;

namespace {

constexpr DWORD kSizing = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFixed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// ---- style substitution

struct SubstitutionCase {
    char const* what;
    UINT message;
    WPARAM wParam;
    // The style the window's own procedure sees, from the style before.
    DWORD (*seen)(DWORD before);
};

DWORD PopupAlone(DWORD before)
{
    return WS_POPUP | (before & WS_VISIBLE);
}
DWORD WithoutSysMenu(DWORD before)
{
    return before & ~static_cast<DWORD>(WS_SYSMENU);
}
DWORD TopLevelSubstitute(DWORD before)
{
    return WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (before & WS_VISIBLE);
}

SubstitutionCase const kSubstitutions[] = {
    {"WM_SETTEXT", WM_SETTEXT, 0, &PopupAlone},
    {"WM_SETICON", WM_SETICON, ICON_SMALL, &PopupAlone},
    {"WM_SETCURSOR", WM_SETCURSOR, 0, &WithoutSysMenu},
    {"WM_NCMOUSEMOVE", WM_NCMOUSEMOVE, HTCAPTION, &WithoutSysMenu},
    {"WM_NCLBUTTONDOWN", WM_NCLBUTTONDOWN, HTCAPTION, &WithoutSysMenu},
    {"WM_INITMENU", WM_INITMENU, 0, &TopLevelSubstitute},
};

class FrameSubstitution : public FrameTest, public ::testing::WithParamInterface<SubstitutionCase> {};

TEST_P(FrameSubstitution, OwnProcedureSeesTheSubstituteAndChangesMadeMeanwhileStay)
{
    SubstitutionCase const& c = GetParam();
    HWND const w = Frame(kSizing, 400, 300);
    DWORD const before = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE));
    wchar_t const text[] = L"Sorvo";
    LPARAM const lParam = c.message == WM_SETTEXT ? reinterpret_cast<LPARAM>(text)
                          : c.message == WM_NCMOUSEMOVE || c.message == WM_NCLBUTTONDOWN
                              ? [&] {
                                    RECT wr;
                                    GetWindowRect(w, &wr);
                                    return MAKELPARAM(wr.left + 100, wr.top + 10);
                                }()
                              : 0;

    Log().clear();
    SendMessageW(w, c.message, c.wParam, lParam);
    std::vector<Seen> const seen = SeenOf(c.message);
    ASSERT_FALSE(seen.empty()) << c.what;
    // The system keeps WS_CLIPSIBLINGS on every top-level window whatever it is given.
    DWORD const systemOwned = WS_CLIPSIBLINGS;
    EXPECT_EQ(seen.front().style & ~systemOwned, c.seen(before) & ~systemOwned) << c.what;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE)), before) << c.what;

    // The application's own change during the call is kept.
    Handlers()[c.message] = [](HWND window, WPARAM, LPARAM, LRESULT&) {
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_HSCROLL);
        return false;
    };
    SendMessageW(w, c.message, c.wParam, lParam);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE)), before | WS_HSCROLL) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Messages, FrameSubstitution, ::testing::ValuesIn(kSubstitutions),
                         [](auto const& param) { return std::string(param.param.what).substr(3); });

// ---- attach and detach

TEST_F(FrameTest, AttachThenDetachLeavesTheWindowAsItWas)
{
    HMENU const menu = MainMenu({L"&File", L"&Edit", L"", L"&Help"});
    RECT r{0, 0, 300, 200};
    AdjustWindowRectEx(&r, kFixed, TRUE, 0);
    HWND const w = Keep(TestWindow(kFixed | WS_VISIBLE, r.right - r.left, r.bottom - r.top, L"Sorvo", menu));
    Pump();
    SIZE const client = ClientOf(w);
    DWORD const style = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE));
    LONG_PTR const proc = GetWindowLongPtrW(w, GWLP_WNDPROC);

    ASSERT_EQ(SkinAttachFrame(w, L"MainFrame"), 1);
    Pump();
    SkinFrame& frame = *FrameOf(w);
    EXPECT_EQ(GetMenu(w), nullptr) << "the menu lives in the bar";
    EXPECT_EQ(frame.GetMenu(), menu);
    ASSERT_EQ(frame.MenuBar().Items().size(), 3u) << "the title without text is dropped";
    EXPECT_EQ(frame.MenuBar().Items()[2]->Position(), 3u);
    EXPECT_EQ(frame.MenuBar().Items()[2]->Mnemonic(), static_cast<std::uint32_t>('H'));
    SIZE const skinned = ClientOf(w);
    EXPECT_EQ(skinned.cx, client.cx);
    EXPECT_EQ(skinned.cy, client.cy);
    EXPECT_EQ(SendMessageW(w, WM_SKIN_GETSTYLE, 0, 0), static_cast<LRESULT>(style));

    // A skin load keeps the client size too.
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
    Pump();
    EXPECT_EQ(ClientOf(w).cx, client.cx);
    EXPECT_EQ(ClientOf(w).cy, client.cy);

    ASSERT_TRUE(SkinRegistry().Detach(w, false));
    Pump();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE)), style);
    EXPECT_EQ(GetMenu(w), menu);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), proc);
    HRGN const probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(w, probe), ERROR) << "no region left";
    DeleteObject(probe);
    EXPECT_EQ(GetPropW(w, L"OBJECT"), nullptr);
    EXPECT_EQ(ClientOf(w).cx, client.cx);
    EXPECT_EQ(ClientOf(w).cy, client.cy);
}

TEST_F(FrameTest, AMenuSetLaterShowsInTheBarAndGoesBackWithTheWindow)
{
    HMENU const first = MainMenu({L"&File", L"&Help"});
    HWND const w = Frame(kSizing, 480, 320, first);
    HMENU const second = MainMenu({L"&Datei", L"&Bearbeiten", L"&Hilfe"});
    // A change of interface language sets the new menu on the window.
    SetMenu(w, second);
    Pump();
    SkinFrame& frame = *FrameOf(w);
    EXPECT_EQ(GetMenu(w), nullptr);
    ASSERT_EQ(frame.MenuBar().Items().size(), 3u);
    EXPECT_EQ(frame.MenuBar().Items()[0]->Text(), L"&Datei");
    RECT const bar = frame.GetExtraBandRect();
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    RECT wr;
    GetWindowRect(w, &wr);
    EXPECT_EQ(origin.y - wr.top, bar.bottom) << "the client starts under the new bar";

    // WM_DESTROY hands the window the current menu, which it destroys with itself.
    HMENU atDestroy = nullptr;
    Handlers()[WM_DESTROY] = [&](HWND window, WPARAM, LPARAM, LRESULT&) {
        atDestroy = GetMenu(window);
        return false;
    };
    DestroyWindow(w);
    EXPECT_EQ(atDestroy, second);
    EXPECT_FALSE(IsMenu(second));
    EXPECT_TRUE(IsMenu(first));
    DestroyMenu(first);
}

TEST_F(FrameTest, DetachGivesBackTheMenuSetLast)
{
    HMENU const first = MainMenu({L"&File"});
    HWND const w = Frame(kSizing, 480, 320, first);
    HMENU const second = MainMenu({L"&Datei"});
    EXPECT_TRUE(FrameOf(w)->SetMenu(second));
    EXPECT_FALSE(FrameOf(w)->SetMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x1234))));
    ASSERT_TRUE(SkinRegistry().Detach(w, false));
    EXPECT_EQ(GetMenu(w), second);
    DestroyMenu(first);
}

// ---- the maximised caption

struct ReleaseCase {
    char const* what;
    DWORD gap;
    bool restores;
};

ReleaseCase const kReleases[] = {
    {"999 ms", 999, true},
    {"1000 ms", 1000, false},
    {"an hour less a second", 3600 * 1000 - 1000, false},
};

TEST_F(FrameTest, TwoReleasesOnAMaximisedCaptionUnderASecondApartRestore)
{
    for (ReleaseCase const& c : kReleases) {
        HWND const w = Frame(kSizing, 400, 300);
        ShowWindow(w, SW_MAXIMIZE);
        Pump();
        ASSERT_TRUE(IsZoomed(w)) << c.what;
        // A press on the caption of a maximised frame never reaches the window.
        Log().clear();
        NcMouse(w, WM_NCLBUTTONDOWN, POINT{200, 10});
        EXPECT_TRUE(SeenOf(WM_NCLBUTTONDOWN).empty()) << c.what;
        // The first release after attaching is never a second one, whatever the clock says.
        Ticks() = 0;
        NcMouse(w, WM_NCLBUTTONUP, POINT{200, 10});
        EXPECT_TRUE(IsZoomed(w)) << c.what;
        Ticks() += c.gap;
        NcMouse(w, WM_NCLBUTTONUP, POINT{200, 10});
        Pump();
        EXPECT_EQ(!IsZoomed(w), c.restores) << c.what;
        DestroyWindow(w);
    }
}

// ---- hit test in window coordinates

TEST_F(FrameTest, HitTestUsesWindowCoordinates)
{
    HWND const w = Frame(kSizing, 400, 300, MainMenu({L"&File"}));
    RECT wr;
    GetWindowRect(w, &wr);
    auto hit = [&](int x, int y) { return SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(wr.left + x, wr.top + y)); };
    EXPECT_EQ(hit(0, 0), HTTOPLEFT);
    EXPECT_EQ(hit(399, 299), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(200, 10), HTCAPTION);
    EXPECT_EQ(hit(0, 150), HTLEFT);
    EXPECT_EQ(hit(200, 30), HTMENU);
    EXPECT_EQ(hit(200, 200), HTCLIENT);
    HWND const fixed = Frame(kFixed, 300, 200);
    GetWindowRect(fixed, &wr);
    EXPECT_EQ(SendMessageW(fixed, WM_NCHITTEST, 0, MAKELPARAM(wr.left, wr.top)), HTCAPTION);
    EXPECT_EQ(SendMessageW(fixed, WM_NCHITTEST, 0, MAKELPARAM(wr.left, wr.top + 100)), HTNOWHERE);
}

// ---- background

TEST_F(FrameTest, ChildBackgroundComesFromTheCache)
{
    HWND const w = Frame(kSizing, 400, 300);
    HWND const child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 30, 40, 50, 20, w, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    HWND const stranger = Keep(TestWindow(WS_POPUP, 50, 50));
    HDC const screen = GetDC(nullptr);
    HDC const mem = CreateCompatibleDC(screen);
    HBITMAP const bitmap = CreateCompatibleBitmap(screen, 50, 20);
    HGDIOBJ const old = SelectObject(mem, bitmap);
    EXPECT_EQ(SendMessageW(w, WM_SKIN_PAINTBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(stranger)), 0);
    EXPECT_EQ(SendMessageW(w, WM_SKIN_PAINTBKGND, 0, reinterpret_cast<LPARAM>(child)), 0);
    ASSERT_EQ(SendMessageW(w, WM_SKIN_PAINTBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(child)), 1);
    HDC const cache = FrameOf(w)->CacheDC();
    ASSERT_NE(cache, nullptr);
    for (POINT p : {POINT{0, 0}, POINT{49, 19}, POINT{20, 10}})
        EXPECT_EQ(GetPixel(mem, p.x, p.y), GetPixel(cache, 30 + p.x, 40 + p.y));

    // With the client-background switch off the application's own erase fills the cache.
    auto* const record = static_cast<SkinFrameWndObject*>(SkinFindObject(L"MainFrame"));
    ASSERT_NE(record, nullptr);
    record->mValue4 = 0;
    Handlers()[WM_ERASEBKGND] = [](HWND, WPARAM wParam, LPARAM, LRESULT& result) {
        HBRUSH const brush = CreateSolidBrush(RGB(10, 200, 30));
        RECT const r{0, 0, 2000, 2000};
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        DeleteObject(brush);
        result = 1;
        return true;
    };
    FrameOf(w)->SetSkinObject(record);
    ASSERT_EQ(SendMessageW(w, WM_SKIN_PAINTBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(child)), 1);
    EXPECT_EQ(GetPixel(mem, 10, 10), RGB(10, 200, 30));
    Log().clear();
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    EXPECT_FALSE(SeenOf(WM_ERASEBKGND).empty()) << "the frame's own erase is left to the window";

    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

// ---- dialogs

std::vector<WORD> EmptyTemplate(DWORD style, wchar_t const* title)
{
    DLGTEMPLATE head{};
    head.style = style | DS_SETFONT;
    head.cx = 160;
    head.cy = 90;
    std::vector<WORD> words(sizeof head / sizeof(WORD));
    std::memcpy(words.data(), &head, sizeof head);
    words.push_back(0);
    words.push_back(0);
    for (wchar_t const* p = title; *p; ++p) words.push_back(static_cast<WORD>(*p));
    words.push_back(0);
    words.push_back(8);
    for (wchar_t const* p = L"DejaVu Sans"; *p; ++p) words.push_back(static_cast<WORD>(*p));
    words.push_back(0);
    return words;
}

int gDialogPresses = 0;

INT_PTR CALLBACK PressCountingProc(HWND, UINT message, WPARAM, LPARAM)
{
    if (message == WM_NCLBUTTONDOWN) {
        ++gDialogPresses;
        return TRUE;  // answered: no move or size loop
    }
    return FALSE;
}

HWND MakeDialog(std::vector<WORD> const& t, HWND parent = nullptr)
{
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE const*>(t.data()), parent,
                                      &PressCountingProc, 0);
}

TEST_F(FrameTest, DialogModesFollowTheStyle)
{
    DWORD const framedStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // The system's client size for the template, unskinned.
    HWND const plainSystem = MakeDialog(EmptyTemplate(framedStyle, L"Preferences"));
    SIZE const systemClient = ClientOf(plainSystem);
    DestroyWindow(plainSystem);

    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    HWND const framed = Keep(MakeDialog(EmptyTemplate(framedStyle, L"Preferences")));
    HWND const plain = Keep(MakeDialog(EmptyTemplate(WS_POPUP, L"Plain")));
    ASSERT_NE(DialogOf(framed), nullptr);
    ASSERT_NE(DialogOf(plain), nullptr);
    EXPECT_EQ(ClientOf(framed).cx, systemClient.cx);
    EXPECT_EQ(ClientOf(framed).cy, systemClient.cy);

    RECT wr;
    GetWindowRect(framed, &wr);
    EXPECT_EQ(SendMessageW(framed, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 60, wr.top + 10)), HTCAPTION);
    EXPECT_EQ(SendMessageW(framed, WM_NCHITTEST, 0, MAKELPARAM(wr.left, wr.top + 60)), HTNOWHERE);
    EXPECT_NE(SendMessageW(framed, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(framed)),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(SendMessageW(plain, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(plain)),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    // A plain dialog still drops a destroyed child from its map (the core's bookkeeping).
    HWND const gone = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x4242));
    DialogOf(plain)->AddChild(gone, nullptr);
    SendMessageW(plain, kSkinChildDestroyed, reinterpret_cast<WPARAM>(gone), 0);
    EXPECT_EQ(DialogOf(plain)->Children().count(gone), 0u);
    // The framed dialog keeps its client size through a skin load and detaching.
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
    Pump();
    EXPECT_EQ(ClientOf(framed).cx, systemClient.cx);
    EXPECT_EQ(ClientOf(framed).cy, systemClient.cy);
    ASSERT_TRUE(SkinRegistry().Detach(framed, false));
    EXPECT_EQ(ClientOf(framed).cx, systemClient.cx);
    EXPECT_EQ(ClientOf(framed).cy, systemClient.cy);
    // A plain dialog keeps the system's non-client area: no skin border around its client.
    GetWindowRect(plain, &wr);
    SIZE const plainClient = ClientOf(plain);
    EXPECT_EQ(plainClient.cx, wr.right - wr.left);
    EXPECT_EQ(plainClient.cy, wr.bottom - wr.top);
}

TEST_F(FrameTest, MaximisedFramedDialogIgnoresBorderPresses)
{
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    HWND const d = Keep(MakeDialog(EmptyTemplate(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_SYSMENU, L"Sizing")));
    ASSERT_NE(DialogOf(d), nullptr);
    ShowWindow(d, SW_SHOW);
    Pump();
    gDialogPresses = 0;
    NcMouse(d, WM_NCLBUTTONDOWN, POINT{0, 60}, HTLEFT);
    EXPECT_EQ(gDialogPresses, 1);
    ShowWindow(d, SW_MAXIMIZE);
    Pump();
    ASSERT_TRUE(IsZoomed(d));
    gDialogPresses = 0;
    NcMouse(d, WM_NCLBUTTONDOWN, POINT{0, 60}, HTLEFT);
    NcMouse(d, WM_NCLBUTTONDOWN, POINT{100, 10}, HTCAPTION);
    EXPECT_EQ(gDialogPresses, 0);
}

TEST_F(FrameTest, AnEraseBeforeTheFramePaintLeavesTheRegionToBeRebuilt)
{
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    HWND const d = Keep(MakeDialog(EmptyTemplate(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE, L"Sizing")));
    ASSERT_NE(DialogOf(d), nullptr);
    Pump();
    SetWindowPos(d, nullptr, 0, 0, 333, 222, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    HDC const dc = GetDC(d);
    SendMessageW(d, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(d, dc);
    SendMessageW(d, WM_NCPAINT, 1, 0);
    HRGN const region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(d, region), ERROR);
    RECT box;
    GetRgnBox(region, &box);
    DeleteObject(region);
    EXPECT_EQ(box.right, 333);
    EXPECT_EQ(box.bottom, 222);
}

// A child that paints its whole client one colour and never erases.
constexpr COLORREF kChildColour = RGB(0xE0, 0x20, 0xC0);

LRESULT CALLBACK SolidChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC const dc = BeginPaint(window, &ps);
        SetDCBrushColor(dc, kChildColour);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND SolidChild(HWND parent, RECT at)
{
    static ATOM const atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &SolidChildProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SkinSolidChild";
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, L"SkinSolidChild", L"", WS_CHILD | WS_VISIBLE, at.left, at.top, at.right - at.left,
                           at.bottom - at.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A dialog clips no children, so an erase of its client after they painted would wipe them: the
// first show (the skin's borders take their size then) leaves every child painted, with nothing
// repainted by hand.
TEST_F(FrameTest, AFramedDialogsFirstShowLeavesItsChildrenPainted)
{
    HWND const d = Keep(MakeDialog(EmptyTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU, L"Preferences")));
    RECT const at{20, 15, 80, 45};
    ASSERT_NE(SolidChild(d, at), nullptr);
    SetWindowPos(d, HWND_TOP, 60, 60, 0, 0, SWP_NOSIZE);
    ASSERT_EQ(SkinAttachDialog(d, L"Dialog"), 1);
    ShowWindow(d, SW_SHOW);
    Pump(30);

    HDC const dc = GetDC(d);
    int wrong = 0;
    for (POINT const p : {POINT{at.left, at.top}, POINT{at.right - 1, at.bottom - 1}, POINT{50, 30}})
        if (GetPixel(dc, p.x, p.y) != kChildColour) ++wrong;
    ReleaseDC(d, dc);
    EXPECT_EQ(wrong, 0) << "the dialog's erase wiped its child";
}

TEST_F(FrameTest, ANewSkinsBordersApplyAtOnceToASizingFrame)
{
    HWND const w = Frame(kSizing, 400, 300);
    auto* const record = static_cast<SkinFrameWndObject*>(SkinFindObject(L"MainFrame"));
    ASSERT_NE(record, nullptr);
    SIZE const size = WindowSize(w);
    record->mPartRects[kSkinPartLeft].right = 12;  // a left border of 12 instead of 4
    FrameOf(w)->SetSkinObject(record);
    RECT wr;
    GetWindowRect(w, &wr);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x - wr.left, 12);
    EXPECT_EQ(WindowSize(w).cx, size.cx) << "no growing was needed";
}

// ---- the window's title

TEST_F(FrameTest, TheTitleFollowsTheRecordAndTheStyleSavedAtAttachThroughEveryLoad)
{
    struct {
        char const* what;
        DWORD style;
        bool dialog;
        bool shown;
    } const cases[] = {
        {"a sizing frame", kSizing, false, true},
        {"a fixed frame", kFixed, false, true},
        {"a popup with a border only", WS_POPUP | WS_BORDER | WS_SYSMENU, false, false},
        {"a popup with a sizing border", WS_POPUP | WS_THICKFRAME, false, false},
        {"a captioned dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, true, true},
        {"a dialog without a caption", WS_POPUP | WS_DLGFRAME, true, false},
    };
    for (auto const& c : cases) {
        ASSERT_TRUE(SkinRegistry().ApplySkin(UntitledSkin()));
        HWND const w = Keep(TestWindow(c.style, 400, 300));
        ASSERT_EQ(c.dialog ? SkinAttachDialog(w, L"MainFrame") : SkinAttachFrame(w, L"MainFrame"), 1) << c.what;
        ShowWindow(w, SW_SHOWNORMAL);
        Pump();
        auto* const skinned = dynamic_cast<SkinBorderedWindow*>(SkinRegistry().FindObject(w));
        ASSERT_NE(skinned, nullptr) << c.what;
        EXPECT_EQ(skinned->CaptionTextShown(), c.shown) << c.what;
        // A load hands every window its new record: the rule holds on.
        ASSERT_TRUE(SkinRegistry().ApplySkin(UntitledSkin()));
        EXPECT_EQ(skinned->CaptionTextShown(), c.shown) << c.what << ", after a load";
        // With a skin whose title part draws the title, the frame draws none.
        ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
        EXPECT_FALSE(skinned->CaptionTextShown()) << c.what << ", the default skin";
        DestroyWindow(w);
    }
}

TEST_F(FrameTest, TheTitleGoesInTheTopBandBetweenTheBordersLeftOfTheButtons)
{
    ASSERT_TRUE(SkinRegistry().ApplySkin(UntitledSkin()));
    for (DWORD style : {kSizing, WS_POPUP | WS_CAPTION | WS_SYSMENU}) {
        HWND const w = Frame(style, 400, 300, MainMenu({L"&File"}));
        SkinFrame& frame = *FrameOf(w);
        frame.LayoutForWindow();
        // The default skin's borders: the top band 26 high, the sides 4 wide.
        std::int32_t right = 400 - 4;
        for (auto const& part : frame.Parts())
            if (part->IsCaptionButton() && part->Visible()) right = std::min<std::int32_t>(right, part->Rect().left);
        RECT const& caption = frame.CaptionRect();
        EXPECT_EQ(caption.left, 4) << std::hex << style;
        EXPECT_EQ(caption.top, 0) << std::hex << style;
        EXPECT_EQ(caption.right, right) << std::hex << style;
        EXPECT_EQ(caption.bottom, 26) << std::hex << style;
        EXPECT_LT(right, 400 - 4 - 18) << "the close button cuts the band";
        // A frame too narrow for the title leaves it no room, never an inverted rectangle.
        frame.LayoutForSize(20, 100);
        EXPECT_GE(frame.CaptionRect().right, frame.CaptionRect().left);
        DestroyWindow(w);
    }
}

// ---- hostile windows and records

TEST_F(FrameTest, WindowThatDestroysItselfInItsSetText)
{
    HWND const w = Frame(kSizing, 400, 300);
    Handlers()[WM_SETTEXT] = [](HWND window, WPARAM, LPARAM, LRESULT&) {
        DestroyWindow(window);
        return true;
    };
    SetWindowTextW(w, L"Gone");
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SkinRegistry().FindObject(w), nullptr);
}

TEST_F(FrameTest, TinyWindowsAndHugeMenusNeverInvertTheClient)
{
    std::vector<wchar_t const*> titles(500, L"&Entry");
    HWND const many = Frame(kSizing, 400, 300, MainMenu(titles));
    HWND const tiny = Frame(WS_POPUP | WS_CAPTION | WS_SYSMENU, 1, 1);
    for (HWND w : {many, tiny}) {
        RECT c;
        GetClientRect(w, &c);
        EXPECT_GE(c.right, 0);
        EXPECT_GE(c.bottom, 0);
        SetWindowPos(w, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        GetClientRect(w, &c);
        EXPECT_GE(c.right, 0);
        EXPECT_GE(c.bottom, 0);
    }
}

TEST_F(FrameTest, HostilePartRectanglesNeverCrash)
{
    auto* const record = static_cast<SkinFrameWndObject*>(SkinFindObject(L"MainFrame"));
    ASSERT_NE(record, nullptr);
    HWND const w = Frame(kSizing, 400, 300, MainMenu({L"&File"}));
    SkinRect const cases[][9] = {
        {{5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}},
        {{0, 0, -8, -26}, {0, 0, -80, -26}, {0, 0, -8, -26}, {0, 0, -4, -34}, {0, 0, -88, -34}, {0, 0, -4, -34}, {0, 0, -8, -4},
         {0, 0, -80, -4}, {0, 0, -8, -4}},
        {{0, 0, 4000, 4000}, {0, 0, 80, 26}, {0, 0, 4000, 26}, {0, 0, 4, 34}, {0, 0, 88, 34}, {0, 0, 4, 34}, {0, 0, 8, 4},
         {0, 0, 80, 4}, {0, 0, 8, 4}},
    };
    for (auto const& rects : cases) {
        for (std::size_t i = 0; i < 9; ++i) record->mPartRects[i] = rects[i];
        FrameOf(w)->SetSkinObject(record);
        SetWindowPos(w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        RECT c;
        GetClientRect(w, &c);
        EXPECT_GE(c.right, 0);
        EXPECT_GE(c.bottom, 0);
        RECT wr;
        GetWindowRect(w, &wr);
        SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 2, wr.top + 2));
    }
}

TEST_F(FrameTest, BareFrameRecordWithoutChildrenOrImages)
{
    auto skin = std::make_unique<SkinDataManager>();
    auto frame = std::make_unique<SkinFrameWndObject>();
    frame->SetName("Bare");
    frame->mRect = SkinRect{0, 0, 40, 30};
    SkinRect const rects[9] = {{0, 0, 10, 10},  {10, 0, 30, 10},  {30, 0, 40, 10},
                               {0, 10, 10, 20}, {10, 10, 30, 20}, {30, 10, 40, 20},
                               {0, 20, 10, 30}, {10, 20, 30, 30}, {30, 20, 40, 30}};
    for (std::size_t i = 0; i < 9; ++i) frame->mPartRects[i] = rects[i];
    frame->mValue4 = 1;
    skin->AddObject(std::move(frame));
    skin->Link();
    ASSERT_TRUE(SkinRegistry().ApplySkin(std::move(skin)));
    HWND const w = Frame(kSizing, 300, 200, MainMenu({L"&File", L"&Edit"}), L"Bare");
    ASSERT_NE(FrameOf(w), nullptr);
    EXPECT_TRUE(FrameOf(w)->Parts().empty());
    SetWindowTextW(w, L"Bare");
    SetWindowPos(w, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    // The borders come from the record's rectangles even without images; the bar fits under them.
    RECT wr;
    GetWindowRect(w, &wr);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x - wr.left, 10);
    EXPECT_EQ(origin.y - wr.top, 10 + FrameOf(w)->GetExtraBandRect().bottom - FrameOf(w)->GetExtraBandRect().top);
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 100, wr.top + 8)), HTCAPTION);
}

// ---- balance

TEST_F(FrameTest, ResizesLoadsDialogsAndTitlesLeaveNothingBehind)
{
    HWND const w = Frame(kSizing, 400, 300, MainMenu({L"&File", L"&Edit", L"&View", L"&Tools", L"&Help"}));
    // The same size drawn the same way holds the same objects (the background cache).
    auto settle = [&] {
        SetWindowPos(w, nullptr, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER);
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
    };
    settle();
    long const before = SkinGdiLiveObjects();
    for (int i = 0; i < 100; ++i) {
        SetWindowPos(w, nullptr, 0, 0, 300 + (i % 7) * 20, 200 + (i % 5) * 15, SWP_NOMOVE | SWP_NOZORDER);
        UpdateWindow(w);
    }
    for (int i = 0; i < 20; ++i) ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
    for (int i = 0; i < 50; ++i) SetWindowTextW(w, i % 2 ? L"Sorvo" : L"Sorvo - entry");
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    for (int i = 0; i < 50; ++i) {
        HWND const d = MakeDialog(EmptyTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, L"Preferences"));
        ASSERT_NE(DialogOf(d), nullptr);
        Pump();
        DestroyWindow(d);
        EXPECT_EQ(GetPropW(d, L"OBJECT"), nullptr);
    }
    settle();
    EXPECT_EQ(SkinGdiLiveObjects(), before);
    EXPECT_EQ(SkinRegistry().FindObject(w), FrameOf(w));
}

}  // namespace
