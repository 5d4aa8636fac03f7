// The frame and dialog skins' test bench: test windows whose own procedure (the skin's "previous
// procedure") records every message with the style it saw and answers the non-client button
// presses itself, so the system's move and size loop never waits for input; a tick clock in the
// toolkit's clock slot; and a fixture that starts the toolkit with the default skin and checks
// that every case ends balanced.
#ifndef SORVO_SKIN_TESTS_FRAMES_WIN_FRAMEFIXTURE_H
#define SORVO_SKIN_TESTS_FRAMES_WIN_FRAMEFIXTURE_H

#include "api/vellumkit.h"
#include "core/skinslots.h"
#include "frames/skindialog.h"
#include "frames/skinframe.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace frametest {

struct Seen {
    UINT message;
    DWORD style;
    WPARAM wParam;
};

inline std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}

// What the window's own procedure does for a message beyond recording it (return true: answered).
using Handler = std::function<bool(HWND, WPARAM, LPARAM, LRESULT&)>;
inline std::map<UINT, Handler>& Handlers()
{
    static std::map<UINT, Handler> handlers;
    return handlers;
}

inline DWORD& Ticks()
{
    static DWORD ticks = 100000;
    return ticks;
}

inline DWORD TestClock()
{
    return Ticks();
}

inline LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Log().push_back(Seen{message, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), wParam});
    auto const it = Handlers().find(message);
    if (it != Handlers().end() && it->second) {
        LRESULT result = 0;
        if (it->second(window, wParam, lParam, result)) return result;
    }
    // Presses are answered here: no modal move or size loop.
    if (message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

inline std::vector<Seen> SeenOf(UINT message)
{
    std::vector<Seen> out;
    for (Seen const& s : Log())
        if (s.message == message) out.push_back(s);
    return out;
}

inline HWND TestWindow(DWORD style, int width, int height, wchar_t const* title = L"Sorvo", HMENU menu = nullptr,
                       HWND parent = nullptr, DWORD exStyle = 0)
{
    static ATOM const atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &OwnProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"SkinFrameTestWnd";
        return RegisterClassExW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(exStyle, L"SkinFrameTestWnd", title, style, 40, 40, width, height, parent, menu,
                           GetModuleHandleW(nullptr), nullptr);
}

inline void Pump(int ms = 0)
{
    DWORD const start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (ms) Sleep(5);
    } while (GetTickCount() - start < static_cast<DWORD>(ms));
}

inline HMENU MainMenu(std::vector<wchar_t const*> const& titles)
{
    HMENU const menu = CreateMenu();
    for (wchar_t const* title : titles) {
        HMENU const sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING, 100, L"Item");
        AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), title);
    }
    return menu;
}

inline SkinFrame* FrameOf(HWND window)
{
    return dynamic_cast<SkinFrame*>(SkinRegistry().FindObject(window));
}

inline SkinDialog* DialogOf(HWND window)
{
    return dynamic_cast<SkinDialog*>(SkinRegistry().FindObject(window));
}

inline SIZE ClientOf(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right, r.bottom};
}

inline SIZE WindowSize(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Sends a non-client mouse message at a window point, with the pointer put there first.
inline LRESULT NcMouse(HWND window, UINT message, POINT at, WPARAM hit = HTCAPTION)
{
    RECT wr;
    GetWindowRect(window, &wr);
    MovePointerTo(POINT{wr.left + at.x, wr.top + at.y});
    return SendMessageW(window, message, hit, MAKELPARAM(wr.left + at.x, wr.top + at.y));
}

// The default skin read again from its file, with the title parts of its window records made plain
// grips (a caption text of kind 10 draws no title): a skin whose frames leave the title to the
// frame itself. Made current by the caller.
inline std::unique_ptr<SkinDataManager> UntitledSkin()
{
    auto skin = std::make_unique<SkinDataManager>();
    EXPECT_TRUE(skin->LoadFromFile(SKIN_DEFAULT_SKIN));
    for (char const* name : {"MainFrame", "Dialog", "HotKeyDialog"}) {
        SkinObject* const record = skin->FindObject(name);
        auto* const caption = record ? dynamic_cast<SkinCaptionStaticObject*>(record->FindChild("Caption")) : nullptr;
        EXPECT_NE(caption, nullptr) << name;
        if (caption) caption->mValue7 = 10;
    }
    return skin;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log().clear();
        Handlers().clear();
        Ticks() = 100000;
        mGdi = SkinGdiLiveObjects();
        SetSkinTickClock(&TestClock);
        ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
        ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
    }
    void TearDown() override
    {
        for (HWND w : mWindows)
            if (IsWindow(w)) DestroyWindow(w);
        Handlers().clear();
        SkinLibExit();
        Pump();
        SetSkinTickClock(nullptr);
        EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "GDI objects leaked";
    }
    // A top-level window attached as a frame with the record `record`, shown.
    HWND Frame(DWORD style, int width, int height, HMENU menu = nullptr, wchar_t const* record = L"MainFrame",
               wchar_t const* title = L"Sorvo")
    {
        HWND const window = Keep(TestWindow(style, width, height, title, menu));
        EXPECT_EQ(SkinAttachFrame(window, record), 1);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        Pump();
        return window;
    }
    HWND Keep(HWND window)
    {
        mWindows.push_back(window);
        return window;
    }

private:
    long mGdi = 0;
    std::vector<HWND> mWindows;
};

}  // namespace frametest

#endif
