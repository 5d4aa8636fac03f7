#include "barsfixture.h"

#include "api/vellumkit.h"
#include "core/skinslots.h"
#include "htmlgdiobjects.h"
#include "registry/skinregistry.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <commctrl.h>

namespace {

ParentLog gParent;
wchar_t const kParentClass[] = L"SorvoBarsTestParent";

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        gParent.notifyCodes.push_back(header->code);
        if (header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            gParent.tipRequests.push_back(header->idFrom);
            gParent.tipRequestFrom.push_back(header->hwndFrom);
            if (!gParent.tipAnswer.empty()) lstrcpynW(info->szText, gParent.tipAnswer.c_str(), 80);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

ParentLog& Parent()
{
    return gParent;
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

void BarsTest::SetUp()
{
    gParent = ParentLog{};
    MovePointerTo(POINT{1270, 1010});  // away from every test window
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    mGdi = SkinGdiLiveObjects();
    mHtmlGdi = htmlGdiLiveObjects();
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
    ASSERT_NE(Tip(), nullptr);
}

void BarsTest::TearDown()
{
    if (mParent) DestroyWindow(mParent);
    mParent = nullptr;
    SkinLibExit();
    Pump();
    UnregisterClassW(kParentClass, GetModuleHandleW(nullptr));
    EXPECT_EQ(SkinTipWindow(), nullptr) << "tooltip slot left connected";
    EXPECT_EQ(SkinRegistry().Count(), 0u) << "objects left registered";
    EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "toolkit GDI objects leaked";
    EXPECT_EQ(htmlGdiLiveObjects(), mHtmlGdi) << "renderer GDI objects leaked";
}

HWND BarsTest::ParentWindow()
{
    if (mParent) return mParent;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kParentClass;
    RegisterClassExW(&wc);
    RECT r{0, 0, 600, 300};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    mParent = CreateWindowExW(0, kParentClass, L"Bars", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    Pump();
    return mParent;
}

HWND BarsTest::Tip() const
{
    return SkinTipWindow();
}
