// Golden pictures of frames, dialogs and an MDI client drawn from the default skin, after the
// activation changes and title changes that make the system draw over them.
#include "frames/win/framefixture.h"

#include "support/skincapture.h"

#include <cstring>
#include <string>

using namespace frametest;

namespace {

std::string const kDir = std::string(SKIN_GOLDEN_DIR) + "/frames";

HMENU TitlesMenu()
{
    return MainMenu({L"&File", L"&Edit", L"&View", L"&Tools", L"&Help"});
}

void Activate(HWND window)
{
    SetForegroundWindow(window);
    SetActiveWindow(window);
    Pump(30);
}

// A modeless dialog from an in-memory template (DejaVu: Wine has no MS Shell Dlg) with no items.
std::vector<WORD> DialogTemplate(DWORD style, short cx, short cy, wchar_t const* title)
{
    DLGTEMPLATE head{};
    head.style = style | DS_SETFONT;
    head.cx = cx;
    head.cy = cy;
    std::vector<WORD> words(sizeof head / sizeof(WORD));
    std::memcpy(words.data(), &head, sizeof head);
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    for (wchar_t const* p = title; *p; ++p) words.push_back(static_cast<WORD>(*p));
    words.push_back(0);
    words.push_back(8);
    for (wchar_t const* p = L"DejaVu Sans"; *p; ++p) words.push_back(static_cast<WORD>(*p));
    words.push_back(0);
    return words;
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

HWND Dialog(std::vector<WORD> const& t, HWND parent)
{
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE const*>(t.data()), parent,
                                      &QuietDialogProc, 0);
}

// The top `rows` of a picture over the bottom-right `corner` square of it, beside each other.
HtmlPicture TopAndCorner(HtmlPicture const& p, int rows, int corner)
{
    HtmlPicture out;
    out.width = p.width;
    out.height = rows + corner;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), kSkinOutside);
    for (int y = 0; y < rows && y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out.pixels[static_cast<std::size_t>(y * out.width + x)] = p.at(x, y);
    for (int y = 0; y < corner; ++y)
        for (int x = 0; x < corner; ++x)
            out.pixels[static_cast<std::size_t>((rows + y) * out.width + out.width - corner + x)] =
                p.at(p.width - corner + x, p.height - corner + y);
    return out;
}

class FrameGolden : public FrameTest {};

TEST_F(FrameGolden, ActiveAfterATitleChange)
{
    HWND const w = Frame(WS_OVERLAPPEDWINDOW, 480, 320, TitlesMenu());
    Activate(w);
    SetWindowTextW(w, L"Sorvo");
    Pump(20);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(w), kDir, "frame-active"));
}

TEST_F(FrameGolden, InactiveAfterAnotherWindowWasActivated)
{
    HWND const w = Frame(WS_OVERLAPPEDWINDOW, 480, 320, TitlesMenu());
    Activate(w);
    HWND const other = Keep(TestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, L"Other"));
    SetWindowPos(other, nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Activate(other);
    ASSERT_FALSE(FrameOf(w)->CaptionActive());
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(w), kDir, "frame-inactive"));
}

TEST_F(FrameGolden, NarrowFrameWrapsTitlesIntoTwoRows)
{
    HWND const w = Frame(WS_OVERLAPPEDWINDOW, 200, 200, TitlesMenu());
    Activate(w);
    SkinFrame& frame = *FrameOf(w);
    frame.GetExtraBandRect();
    std::int32_t const top = frame.MenuBar().Items().front()->Rect().top;
    EXPECT_GT(frame.MenuBar().Items().back()->Rect().top, top);
    // The client area starts under the last row.
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    RECT wr;
    GetWindowRect(w, &wr);
    EXPECT_EQ(origin.y - wr.top, frame.MenuBar().Rect().bottom);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(w), kDir, "frame-narrow"));
}

TEST_F(FrameGolden, ASkinWithoutATitlePartShowsTheWindowsTitle)
{
    ASSERT_TRUE(SkinRegistry().ApplySkin(UntitledSkin()));
    HWND const w = Frame(WS_OVERLAPPEDWINDOW, 480, 320, TitlesMenu(), L"MainFrame", L"Sorvo - the untitled skin");
    Activate(w);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(w), kDir, "frame-title-from-the-frame"));
}

TEST_F(FrameGolden, MaximisedTopAndCorner)
{
    HWND const w = Frame(WS_OVERLAPPEDWINDOW, 480, 320, TitlesMenu());
    Activate(w);
    ShowWindow(w, SW_MAXIMIZE);
    Pump(30);
    ASSERT_TRUE(IsZoomed(w));
    EXPECT_TRUE(SkinMatchesGolden(TopAndCorner(SkinCaptureWindow(w), 60, 40), kDir, "frame-maximised"));
}

TEST_F(FrameGolden, FixedFrameKeepsItsClientSize)
{
    DWORD const style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r{0, 0, 300, 200};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    HWND const w = Frame(style, r.right - r.left, r.bottom - r.top);
    Activate(w);
    SIZE const client = ClientOf(w);
    EXPECT_EQ(client.cx, 300);
    EXPECT_EQ(client.cy, 200);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(w), kDir, "frame-fixed"));
}

TEST_F(FrameGolden, FramedDialog)
{
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    HWND const d = Keep(Dialog(DialogTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 160, 90, L"Preferences"), nullptr));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(DialogOf(d), nullptr) << "the creation hook skins the dialog";
    SetWindowPos(d, nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(d, SW_SHOW);
    Activate(d);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(d), kDir, "dialog-framed"));
}

TEST_F(FrameGolden, PlainChildDialogShowsTheBackground)
{
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    HWND const d = Keep(Dialog(DialogTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 160, 90, L"Preferences"), nullptr));
    ASSERT_NE(d, nullptr);
    HWND const view = Dialog(DialogTemplate(WS_CHILD | WS_VISIBLE, 80, 40, L""), d);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(DialogOf(view), nullptr);
    SetWindowPos(view, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(SendMessageW(view, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(view)),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    SetWindowPos(d, nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(d, SW_SHOW);
    Activate(d);
    RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(d), kDir, "dialog-plain"));
}

// ---- MDI

HWND gMdiClient = nullptr;

LRESULT CALLBACK MdiFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        CLIENTCREATESTRUCT ccs{};
        ccs.idFirstChild = 1000;
        gMdiClient = CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, window,
                                     nullptr, GetModuleHandleW(nullptr), &ccs);
        return 0;
    }
    return DefFrameProcW(window, gMdiClient, message, wParam, lParam);
}

// What the MDI children saw, in order: SC_RESTORE commands and WM_DESTROY.
std::vector<UINT> gChildEvents;
// The styles of a child and of its top-level frame while the child's press ran.
DWORD gPressChildStyle = 0, gPressFrameStyle = 0;

LRESULT CALLBACK MdiChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) gChildEvents.push_back(SC_RESTORE);
    if (message == WM_DESTROY) gChildEvents.push_back(WM_DESTROY);
    if (message == WM_NCLBUTTONDOWN) {
        gPressChildStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        gPressFrameStyle = static_cast<DWORD>(GetWindowLongPtrW(GetAncestor(window, GA_ROOT), GWL_STYLE));
    }
    if (message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) return 0;
    return DefMDIChildProcW(window, message, wParam, lParam);
}

void RegisterMdiClasses()
{
    static bool const done = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &MdiFrameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = L"SkinMdiFrameTest";
        RegisterClassExW(&wc);
        wc.lpfnWndProc = &MdiChildProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"SkinMdiChildTest";
        RegisterClassExW(&wc);
        return true;
    }();
    (void)done;
}

class MdiTest : public FrameTest {
protected:
    HWND MdiFrame(HMENU menu = nullptr)
    {
        RegisterMdiClasses();
        HWND const frame = Keep(CreateWindowExW(0, L"SkinMdiFrameTest", L"Sorvo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                                                480, 360, nullptr, menu, GetModuleHandleW(nullptr), nullptr));
        EXPECT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
        ShowWindow(frame, SW_SHOW);
        Pump(20);
        return frame;
    }
    HWND Child(wchar_t const* title, int x = 10, int y = 10)
    {
        MDICREATESTRUCTW mcs{};
        mcs.szClass = L"SkinMdiChildTest";
        mcs.szTitle = title;
        mcs.hOwner = GetModuleHandleW(nullptr);
        mcs.x = x;
        mcs.y = y;
        mcs.cx = 200;
        mcs.cy = 140;
        mcs.style = WS_OVERLAPPEDWINDOW;
        auto* const child = reinterpret_cast<HWND>(SendMessageW(gMdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        EXPECT_NE(child, nullptr);
        EXPECT_EQ(SkinAttachFrame(child, L"MainFrame"), 1);
        Pump(20);
        return child;
    }
};

TEST_F(MdiTest, ClientWithOneRestoredChild)
{
    HWND const frame = MdiFrame();
    ASSERT_EQ(FrameOf(frame)->MdiClientWindow(), gMdiClient);
    HWND const child = Child(L"Entry");
    ASSERT_NE(FrameOf(child), nullptr);
    EXPECT_TRUE(FrameOf(child)->IsMdiChild());
    Activate(frame);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(frame), kDir, "mdi-client"));
}

TEST_F(MdiTest, MaximisedChildLiesAtTheBordersOutsideTheClient)
{
    MdiFrame();
    HWND const child = Child(L"Entry");
    SendMessageW(gMdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    Pump(20);
    ASSERT_TRUE(IsZoomed(child));
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, gMdiClient, reinterpret_cast<POINT*>(&r), 2);
    RECT client;
    GetClientRect(gMdiClient, &client);
    // The default skin's borders: 4 at the sides, a 26-pixel caption, 4 at the bottom.
    EXPECT_EQ(r.left, -4);
    EXPECT_EQ(r.top, -26);
    EXPECT_EQ(r.right, client.right + 4);
    EXPECT_EQ(r.bottom, client.bottom + 4);
}

TEST_F(MdiTest, BarShowsTheButtonsOfAMaximisedChild)
{
    HWND const frame = MdiFrame(TitlesMenu());
    HWND const child = Child(L"Entry");
    SkinMenuBar& bar = FrameOf(frame)->MenuBar();
    FrameOf(frame)->GetExtraBandRect();
    EXPECT_FALSE(bar.MdiButtonsShown());
    std::int32_t const restoredLeft = bar.Items().front()->Rect().left;
    SendMessageW(gMdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    Pump(20);
    ASSERT_TRUE(IsZoomed(child));
    EXPECT_TRUE(bar.MdiButtonsShown());
    RECT const barRect = FrameOf(frame)->GetExtraBandRect();
    // The titles move right by the system-menu icon's room; close sits at the inner right edge,
    // restore and minimise 18 and 36 pixels left of it (the default skin's margins are 2, 1, 2, 1).
    EXPECT_EQ(bar.Items().front()->Rect().left, restoredLeft + 16);
    RECT const close = bar.MdiButtons()[3].rect;
    EXPECT_EQ(close.right, barRect.right - 2);
    EXPECT_EQ(close.right - close.left, 16);
    EXPECT_EQ(bar.MdiButtons()[2].rect.left, close.left - 18);
    EXPECT_EQ(bar.MdiButtons()[1].rect.left, close.left - 36);
    EXPECT_EQ(bar.MdiButtons()[0].rect.left, barRect.left + 2 + 2);
    // Taking the system menu off the child later changes nothing: its style at attach time counts.
    SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) & ~WS_SYSMENU);
    EXPECT_TRUE(bar.MdiButtonsShown()) << "the style saved at attach time counts";
}

TEST_F(MdiTest, DestroyingAMaximisedChildRestoresItFirst)
{
    MdiFrame();
    HWND const child = Child(L"Entry");
    SendMessageW(gMdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    Pump(20);
    ASSERT_TRUE(IsZoomed(child));
    gChildEvents.clear();
    SendMessageW(gMdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    EXPECT_FALSE(IsWindow(child));
    ASSERT_EQ(gChildEvents.size(), 2u);
    EXPECT_EQ(gChildEvents[0], static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(gChildEvents[1], static_cast<UINT>(WM_DESTROY));
}

TEST_F(MdiTest, APressOnAChildHidesTheSystemMenusOfChildAndFrameForItsLength)
{
    HWND const frame = MdiFrame();
    HWND const child = Child(L"Entry");
    DWORD const childStyle = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    DWORD const frameStyle = static_cast<DWORD>(GetWindowLongPtrW(frame, GWL_STYLE));
    ASSERT_TRUE(childStyle & WS_SYSMENU);
    gPressChildStyle = gPressFrameStyle = 0xFFFFFFFF;
    RECT wr;
    GetWindowRect(child, &wr);
    SendMessageW(child, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(wr.left + 60, wr.top + 10));
    EXPECT_EQ(gPressChildStyle & WS_SYSMENU, 0u);
    EXPECT_EQ(gPressFrameStyle & WS_SYSMENU, 0u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)), childStyle);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(frame, GWL_STYLE)), frameStyle);
}

TEST_F(MdiTest, ClosingTheLastChildRepaintsItsAreaFromTheSkin)
{
    HWND const frame = MdiFrame();
    HWND const child = Child(L"Entry", 30, 30);
    Activate(frame);
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, gMdiClient, reinterpret_cast<POINT*>(&r), 2);
    // The child's area comes back from the MDI image, not from the class brushes.
    SendMessageW(gMdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    Pump(20);
    HDC const dc = GetDC(gMdiClient);
    COLORREF const at = GetPixel(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ReleaseDC(gMdiClient, dc);
    EXPECT_NE(at, GetSysColor(COLOR_WINDOW));
    EXPECT_NE(at, GetSysColor(COLOR_APPWORKSPACE));
}

}  // namespace
