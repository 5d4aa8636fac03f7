#include "staticsfixture.h"

#include "api/vellumkit.h"
#include "controls/skinanimate.h"
#include "registry/skinregistry.h"
#include "support/skincapture.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <commctrl.h>

#include <chrono>

namespace {

constexpr UINT kParentAction = WM_APP + 7;
constexpr wchar_t kParentClass[] = L"SorvoStaticsParent";
constexpr wchar_t kLinkClass[] = L"Link Window";

std::vector<Notice> gCommands;
std::vector<Notice> gNotifies;
int gParentClicks = 0;
std::function<void()> gAction;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        gCommands.push_back(Notice{LOWORD(wParam), HIWORD(wParam)});
        return 0;
    case WM_NOTIFY: {
        auto const* header = reinterpret_cast<NMHDR const*>(lParam);
        gNotifies.push_back(Notice{static_cast<int>(header->idFrom), static_cast<int>(header->code)});
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        ++gParentClicks;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_3DFACE));
        return 1;
    }
    case 0x1795: {  // the background under a control, in the control's coordinates
        auto const dc = reinterpret_cast<HDC>(wParam);
        RECT r;
        GetWindowRect(reinterpret_cast<HWND>(lParam), &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x) SetPixelV(dc, x, y, PatternAt(r.left + x, r.top + y));
        return 1;
    }
    case kParentAction:
        if (gAction) {
            auto const action = std::move(gAction);
            gAction = nullptr;
            action();
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The test's link window: an underlined text on WM_PAINT and WM_PRINTCLIENT.
void PaintLink(HWND window, HDC dc)
{
    RECT r;
    GetClientRect(window, &r);
    wchar_t text[128];
    int const length = GetWindowTextW(window, text, 128);
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfUnderline = TRUE;
    lstrcpyW(font.lfFaceName, L"DejaVu Sans");
    HFONT const underlined = CreateFontIndirectW(&font);
    HGDIOBJ const old = SelectObject(dc, underlined);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 200));
    DrawTextW(dc, text, length, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(underlined);
}

LRESULT CALLBACK LinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC const dc = BeginPaint(window, &ps);
        PaintLink(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintLink(window, reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_ANIMATE_CLASS};
    InitCommonControlsEx(&init);
    WNDCLASSW parent{};
    parent.lpfnWndProc = ParentProc;
    parent.hInstance = GetModuleHandleW(nullptr);
    parent.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    parent.lpszClassName = kParentClass;
    RegisterClassW(&parent);
    WNDCLASSW link{};
    link.lpfnWndProc = LinkProc;
    link.hInstance = GetModuleHandleW(nullptr);
    link.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    link.lpszClassName = kLinkClass;
    RegisterClassW(&link);
}

}  // namespace

COLORREF PatternAt(int parentX, int parentY)
{
    return ((parentX + parentY) / 4) % 2 ? kPatternB : kPatternA;
}

std::vector<Notice>& StaticsTest::Commands()
{
    return gCommands;
}

std::vector<Notice>& StaticsTest::Notifies()
{
    return gNotifies;
}

int StaticsTest::CommandCount(int id, int code)
{
    int n = 0;
    for (Notice const& c : gCommands)
        if (c.id == id && c.code == code) ++n;
    return n;
}

int StaticsTest::ParentClicks()
{
    return gParentClicks;
}

void StaticsTest::OnParentMessage(std::function<void()> action)
{
    gAction = std::move(action);
}

void StaticsTest::PostToParent()
{
    PostMessageW(mParent, kParentAction, 0, 0);
}

int StaticsTest::TempClips()
{
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    std::wstring const pattern = std::wstring(folder) + L"SM*.AVI";
    WIN32_FIND_DATAW found;
    HANDLE const search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do {
        ++n;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return n;
}

void StaticsTest::SetUp()
{
    RegisterClasses();
    gCommands.clear();
    gNotifies.clear();
    gParentClicks = 0;
    gAction = nullptr;
    MovePointerTo(POINT{900, 700});
    mGdi = SkinGdiLiveObjects();
    mClips = TempClips();
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
    mParent = CreateWindowExW(0, kParentClass, L"Statics", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 420, 320, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(mParent, nullptr);
    Pump();
}

void StaticsTest::TearDown()
{
    if (mParent && IsWindow(mParent)) DestroyWindow(mParent);
    mParent = nullptr;
    Pump();
    SkinLibExit();
    Pump();
    EXPECT_EQ(SkinRegistry().Count(), 0u) << "objects left registered";
    EXPECT_EQ(SkinAnimate::LiveWorkers(), 0) << "animation workers left running";
    EXPECT_EQ(TempClips(), mClips) << "temporary clips left";
    EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "GDI objects leaked";
}

HWND StaticsTest::Make(wchar_t const* className, wchar_t const* text, DWORD style, RECT const& at, int id)
{
    HWND const child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                                       at.bottom - at.top, mParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(child, nullptr) << id;
    return child;
}

bool StaticsTest::Skin(HWND control, char const* record)
{
    std::wstring wide(record, record + lstrlenA(record));
    bool const ok = SkinAttachControl(control, wide.c_str(), nullptr) == 1;
    Pump();
    return ok;
}

void Pump()
{
    MSG msg;
    for (int round = 0; round < 4; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

bool PumpUntil(std::function<bool()> done)
{
    auto const start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return true;
}

HtmlPicture Capture(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    return SkinCaptureWindow(window);
}

COLORREF PixelOf(HtmlPicture const& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return CLR_INVALID;
    std::uint32_t const p = picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
