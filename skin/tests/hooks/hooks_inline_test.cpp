// Inline redirection of the ten functions, on the system class that uses it: our calls, the probe
// DLL's and an address from GetProcAddress reach the replacements; the system's own list view
// answers from the skinned state; a worker keeps calling through install and removal cycles; and
// removal leaves everything as it was.
#include "hookfixture.h"

#include "win/skindraw.h"

#include <atomic>
#include <thread>

namespace {

SkinSysColorSnapshot SkinColours()
{
    SkinSysColorSnapshot s;
    s.present = true;
    for (int i = 0; i < kSkinSysColorCount; ++i) s.colors[i] = RGB(10 + i, 20, 30);
    return s;
}

class InlineHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SkinOsClass(), 6) << "the harness must run this program as Windows 2000";
        probe = LoadLibraryW(L"skinprobe.dll");
        ASSERT_NE(probe, nullptr);
        before = RedirectSnapshot::Take(probe);
        SkinPublishSysColors(SkinColours());
        ASSERT_EQ(SkinApiHook(), 1);
    }
    void TearDown() override
    {
        EXPECT_EQ(SkinApiUnhook(), 1);
        SkinPublishSysColors(SkinSysColorSnapshot{});
        RedirectSnapshot::Take(probe).ExpectEqual(before);
        // The replacements are no longer reached.
        long const calls = SkinReplacementCalls();
        GetSysColor(COLOR_WINDOW);
        GetScrollPos(GetDesktopWindow(), SB_VERT);
        EXPECT_EQ(SkinReplacementCalls(), calls);
        FreeLibrary(probe);
    }
    HMODULE probe = nullptr;
    RedirectSnapshot before;
};

}  // namespace

TEST_F(InlineHooks, EveryCallerReachesTheReplacements)
{
    for (int i = 0; i < kHookFunctionCount; ++i) EXPECT_TRUE(SkinApiHooked(static_cast<SkinHookedFunction>(i))) << kSkinHookedNames[i];
    long const calls = SkinReplacementCalls();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10 + COLOR_BTNFACE, 20, 30));
    EXPECT_EQ(ProcOf<DWORD(WINAPI*)(int)>(probe, "ProbeGetSysColor")(COLOR_WINDOW), RGB(10 + COLOR_WINDOW, 20, 30));
    auto const looked = ProcOf<DWORD(WINAPI*)(int)>(GetModuleHandleW(L"user32.dll"), "GetSysColor");
    EXPECT_EQ(looked(31), RGB(10, 20, 30));
    EXPECT_GE(SkinReplacementCalls(), calls + 3);
    // The brush is the skin's, one per colour.
    HBRUSH const brush = GetSysColorBrush(COLOR_WINDOW);
    EXPECT_EQ(brush, ProcOf<HBRUSH(WINAPI*)(int)>(probe, "ProbeGetSysColorBrush")(COLOR_WINDOW));
    LOGBRUSH lb{};
    GetObjectW(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(10 + COLOR_WINDOW, 20, 30));
}

TEST_F(InlineHooks, WindowsWithoutSkinnedBarsGetTheRealAnswers)
{
    HWND const w = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 150, nullptr, nullptr,
                                   nullptr, nullptr);
    auto real = [](SkinHookedFunction f) { return SkinRealEntry(f); };
    EXPECT_NE(real(kHookSetScrollRange), SkinUser32Export(kHookSetScrollRange)) << "the trampoline is the real entry";
    EXPECT_EQ(SetScrollRange(w, SB_VERT, 0, 50, FALSE), skinreal::SetScrollRange(w, SB_VERT, 0, 50, FALSE));
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 20, FALSE), 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), skinreal::GetScrollPos(w, SB_VERT));
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 20);
    SCROLLINFO a{sizeof a, SIF_ALL, 0, 0, 0, 0, 0}, b = a;
    EXPECT_EQ(GetScrollInfo(w, SB_VERT, &a), skinreal::GetScrollInfo(w, SB_VERT, &b));
    EXPECT_EQ(a.nMax, b.nMax);
    int min1 = 0, max1 = 0, min2 = 0, max2 = 0;
    EXPECT_EQ(GetScrollRange(w, SB_VERT, &min1, &max1), skinreal::GetScrollRange(w, SB_VERT, &min2, &max2));
    EXPECT_EQ(max1, max2);
    BOOL const hooked = EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH);
    skinreal::EnableScrollBar(w, SB_VERT, ESB_ENABLE_BOTH);
    EXPECT_EQ(hooked, skinreal::EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH));
    EXPECT_EQ(ShowScrollBar(w, SB_HORZ, FALSE), TRUE);
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE) & WS_HSCROLL, 0);
    DestroyWindow(w);
}

TEST_F(InlineHooks, TheListViewsOwnCallsFindTheSkinnedState)
{
    SkinnedListView view;
    ASSERT_EQ(view.attached, 1);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(SkinNcGetScrollInfo(view.List(), SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 39);
    EXPECT_GT(si.nPage, 0u);
    // The system's own record of the bar never heard of the items.
    SCROLLINFO sys = si;
    sys.nMax = -1;
    skinreal::GetScrollInfo(view.List(), SB_VERT, &sys);
    EXPECT_NE(sys.nMax, 39);
}

TEST_F(InlineHooks, AWorkerGetsOnlyRealOrSkinAnswersThroughInstallAndRemoval)
{
    HWND const w = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
    skinreal::SetScrollRange(w, SB_VERT, 0, 50, FALSE);
    ASSERT_EQ(SkinNcScrollBarAttach(w), 1);
    SkinNcSetScrollPos(w, SB_VERT, 7, FALSE);
    COLORREF const realColour = skinreal::GetSysColor(COLOR_WINDOW);
    COLORREF const skinColour = RGB(10 + COLOR_WINDOW, 20, 30);
    std::atomic<bool> stop{false};
    std::atomic<long> wrong{0}, rounds{0};
    std::thread worker([&] {
        while (!stop.load()) {
            COLORREF const c = GetSysColor(COLOR_WINDOW);
            int const pos = GetScrollPos(w, SB_VERT);
            if ((c != realColour && c != skinColour) || (pos != 0 && pos != 7)) wrong.fetch_add(1);
            rounds.fetch_add(1);
        }
    });
    for (int cycle = 0; cycle < 50; ++cycle) {
        ASSERT_EQ(SkinApiUnhook(), 1);
        ASSERT_EQ(SkinApiHook(), 1);
    }
    while (rounds.load() < 1000) Sleep(1);
    stop = true;
    worker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 7);
    SkinNcScrollBarDetach(w);
    DestroyWindow(w);
}
