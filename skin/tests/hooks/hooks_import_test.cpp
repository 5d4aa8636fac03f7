// Import-table redirection of the ten functions, on the system class that uses it: this
// program's slots, a DLL loaded afterwards (and not one loaded as data), GetProcAddress's answers,
// and the list view's calls through comctl32's slots; removal leaves everything as it was.
#include "hookfixture.h"

#include "win/skindraw.h"

#include <string>

namespace {

SkinSysColorSnapshot SkinColours()
{
    SkinSysColorSnapshot s;
    s.present = true;
    for (int i = 0; i < kSkinSysColorCount; ++i) s.colors[i] = RGB(40, 50 + i, 60);
    return s;
}

std::wstring BesideThisProgram(wchar_t const* name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p = path;
    return p.substr(0, p.find_last_of(L"\\/") + 1) + name;
}

class ImportHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SkinOsClass(), 3) << "the harness must run this program as Windows 98";
        before = RedirectSnapshot::Take(nullptr);
        SkinPublishSysColors(SkinColours());
        ASSERT_EQ(SkinApiHook(), 1);
        // This program imports GetProcAddress and LoadLibraryW: both lead to the loader hooks now.
        ASSERT_GT(before.loaderSlots[1] + before.loaderSlots[4], 0);
        EXPECT_EQ(RedirectSnapshot::LoaderSlots("GetProcAddress"), 0);
        EXPECT_EQ(RedirectSnapshot::LoaderSlots("LoadLibraryW"), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(SkinApiUnhook(), 1);
        SkinPublishSysColors(SkinSysColorSnapshot{});
        RedirectSnapshot::Take(nullptr).ExpectEqual(before);
        for (int i = 0; i < kHookFunctionCount; ++i) {
            void const* replacement = SkinReplacementOf(static_cast<SkinHookedFunction>(i));
            EXPECT_EQ(SkinCountModuleImports(GetModuleHandleW(nullptr), "USER32.dll", replacement), 0) << kSkinHookedNames[i];
            if (HMODULE const probe = GetModuleHandleW(L"skinprobe.dll")) {
                EXPECT_EQ(SkinCountModuleImports(probe, "USER32.dll", replacement), 0) << kSkinHookedNames[i];
            }
        }
        long const calls = SkinReplacementCalls();
        GetSysColor(COLOR_WINDOW);
        EXPECT_EQ(SkinReplacementCalls(), calls);
    }
    RedirectSnapshot before;
};

}  // namespace

TEST_F(ImportHooks, SlotsOfThisProgramAndOfADllLoadedAfterwards)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(40, 50 + COLOR_BTNFACE, 60));
    EXPECT_GE(SkinCountModuleImports(GetModuleHandleW(nullptr), "USER32.dll", SkinReplacementOf(kHookGetSysColor)), 1);

    HMODULE const probe = LoadLibraryW(L"skinprobe.dll");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(ProcOf<DWORD(WINAPI*)(int)>(probe, "ProbeGetSysColor")(COLOR_WINDOW), RGB(40, 50 + COLOR_WINDOW, 60));
    for (int i = 0; i < kHookFunctionCount; ++i) {
        auto const which = static_cast<SkinHookedFunction>(i);
        EXPECT_EQ(SkinCountModuleImports(probe, "USER32.dll", SkinReplacementOf(which)), 1) << kSkinHookedNames[i];
    }
    FreeLibrary(probe);
}

TEST_F(ImportHooks, DataFileLoadsAreLeftAlone)
{
    std::wstring const copy = BesideThisProgram(L"skinprobe-data.dll");
    ASSERT_TRUE(CopyFileW(BesideThisProgram(L"skinprobe.dll").c_str(), copy.c_str(), FALSE));
    for (DWORD flags : {DWORD{LOAD_LIBRARY_AS_DATAFILE}, DWORD{0x20}, DWORD{0x40}}) {
        HMODULE const data = LoadLibraryExW(copy.c_str(), nullptr, flags);
        // Whatever the loader answers (some of these flags are newer than this system), nothing
        // is walked as an image and nothing crashes.
        if (data) FreeLibrary(data);
    }
    EXPECT_EQ(GetModuleHandleW(L"skinprobe-data.dll"), nullptr);
    HMODULE const image = LoadLibraryExW(copy.c_str(), nullptr, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ProcOf<DWORD(WINAPI*)(int)>(image, "ProbeGetSysColor")(COLOR_WINDOW), RGB(40, 50 + COLOR_WINDOW, 60));
    FreeLibrary(image);
    DeleteFileW(copy.c_str());
}

TEST_F(ImportHooks, GetProcAddressHandsOutTheReplacements)
{
    HMODULE const user32 = GetModuleHandleW(L"user32.dll");
    for (int i = 0; i < kHookFunctionCount; ++i) {
        auto const which = static_cast<SkinHookedFunction>(i);
        EXPECT_EQ(reinterpret_cast<void const*>(GetProcAddress(user32, kSkinHookedNames[i])), SkinReplacementOf(which))
            << kSkinHookedNames[i];
    }
    auto const looked = ProcOf<DWORD(WINAPI*)(int)>(user32, "GetSysColor");
    EXPECT_EQ(looked(31), RGB(40, 50, 60));
    EXPECT_NE(reinterpret_cast<void const*>(GetProcAddress(user32, "GetWindowLongW")), nullptr);
    // Handed out before removal, called after it: the real function answers.
    ASSERT_EQ(SkinApiUnhook(), 1);
    EXPECT_EQ(looked(COLOR_WINDOW), skinreal::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(reinterpret_cast<void const*>(GetProcAddress(user32, "GetSysColor")), SkinUser32Export(kHookGetSysColor));
    ASSERT_EQ(SkinApiHook(), 1);
}

TEST_F(ImportHooks, TheListViewsCallsAreCaughtThroughComctl32)
{
    long const calls = SkinReplacementCalls();
    SkinnedListView view;
    ASSERT_EQ(view.attached, 1);
    EXPECT_GT(SkinReplacementCalls(), calls + 10);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(SkinNcGetScrollInfo(view.List(), SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 39);
}
