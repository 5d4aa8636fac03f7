#include "viewsfixture.h"

#include "api/vellumkit.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <commctrl.h>

namespace {

ViewsParentLog gLog;
wchar_t const kParentClass[] = L"SorvoViewsParent";

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        gLog.notifyCodes.push_back(reinterpret_cast<NMHDR const*>(lParam)->code);
        return 0;
    case 0x83E8:
        return gLog.vetoAnswer;
    case 0x1795: {
        ++gLog.backgroundRequests;
        auto const dc = reinterpret_cast<HDC>(wParam);
        auto const control = reinterpret_cast<HWND>(lParam);
        RECT r;
        GetClientRect(control, &r);
        POINT origin{0, 0};
        MapWindowPoints(control, window, &origin, 1);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) SetPixelV(dc, x, y, PatternAt(origin.x + x, origin.y + y));
        return 1;
    }
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return 1;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The font every test control starts with (the goldens' own, on every machine); lives as long as
// the program.
HFONT TestFont()
{
    static HFONT const font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"DejaVu Sans");
    return font;
}

}  // namespace

COLORREF PatternAt(int parentX, int parentY)
{
    return ((parentX / 4) + (parentY / 4)) % 2 ? kPatternB : kPatternA;
}

ViewsParentLog& ViewsParent()
{
    return gLog;
}

void PumpViews()
{
    MSG msg;
    for (int round = 0; round < 4; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void ViewsTest::SetUp()
{
    gLog = ViewsParentLog{};
    MovePointerTo(POINT{900, 700});  // away from the controls: nothing starts hot
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    mGdi = SkinGdiLiveObjects();
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
    ASSERT_EQ(SkinLoadFromFile(L"" SKIN_DEFAULT_SKIN), 1);
}

void ViewsTest::TearDown()
{
    if (mParent && IsWindow(mParent)) DestroyWindow(mParent);
    mParent = nullptr;
    PumpViews();
    SkinLibExit();
    PumpViews();
    EXPECT_EQ(SkinRegistry().Count(), 0u) << "objects left registered";
    EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "GDI objects leaked";
}

HWND ViewsTest::ParentWindow()
{
    if (mParent) return mParent;
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kParentClass;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&wc);
    RECT r{0, 0, 460, 320};
    AdjustWindowRectEx(&r, WS_OVERLAPPED | WS_CAPTION, FALSE, 0);
    mParent = CreateWindowExW(0, kParentClass, L"Views", WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN, 30, 30,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(mParent, SW_SHOW);
    UpdateWindow(mParent);
    PumpViews();
    return mParent;
}

HWND ViewsTest::Make(wchar_t const* className, DWORD style, RECT const& at, wchar_t const* record, DWORD exStyle)
{
    HWND const window = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                                        at.bottom - at.top, ParentWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr) << "class";
    if (!window) return nullptr;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(TestFont()), FALSE);
    if (record) SkinAttachControl(window, record, nullptr);
    PumpViews();
    return window;
}

SkinLiveWindow* ViewsTest::Object(HWND window) const
{
    return SkinRegistry().FindObject(window);
}

std::unique_ptr<SkinDataManager> ViewsTest::DefaultSkin()
{
    auto skin = std::make_unique<SkinDataManager>();
    EXPECT_TRUE(skin->LoadFromFile(SKIN_DEFAULT_SKIN));
    return skin;
}

void ViewsTest::UseSkin(std::unique_ptr<SkinDataManager> skin)
{
    skin->Link();
    ASSERT_TRUE(SkinRegistry().ApplySkin(std::move(skin)));
    PumpViews();
}
