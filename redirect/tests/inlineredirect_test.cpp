// The inline redirection over a system function that installing and removing call themselves: the
// calls that arrive while the jump is being written reach the real function.
#include "redirect/inlineredirect.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

SkinInlineRedirect g_protect;
int g_calls = 0;
int g_callsWithoutTrampoline = 0;

BOOL WINAPI ProtectThroughTrampoline(LPVOID address, SIZE_T size, DWORD protect, PDWORD old)
{
    ++g_calls;
    using Fn = BOOL(WINAPI*)(LPVOID, SIZE_T, DWORD, PDWORD);
    auto const real = reinterpret_cast<Fn>(const_cast<void*>(g_protect.Trampoline()));
    if (real) return real(address, size, protect, old);
    // No way back to the real function: a program's call here would have jumped to address 0.
    ++g_callsWithoutTrampoline;
    return VirtualProtectEx(GetCurrentProcess(), address, size, protect, old);
}

TEST(InlineRedirect, ACallMadeAsTheJumpIsWrittenFindsTheTrampoline)
{
    void const* const protect =
        reinterpret_cast<void const*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "VirtualProtect"));
    ASSERT_NE(protect, nullptr);
    // Installing puts the page's protection back through the very function it has just redirected.
    ASSERT_TRUE(SkinInstallInline(g_protect, protect, reinterpret_cast<void const*>(&ProtectThroughTrampoline)));
    EXPECT_GT(g_calls, 0) << "the redirected function was not called while installing";
    EXPECT_EQ(g_callsWithoutTrampoline, 0);

    // The program's own calls, and removal's, reach the real function through the trampoline.
    static char page[64];
    DWORD old = 0;
    int const before = g_calls;
    EXPECT_TRUE(VirtualProtect(page, sizeof page, PAGE_READWRITE, &old));
    EXPECT_EQ(g_calls, before + 1);
    EXPECT_TRUE(SkinRemoveInline(g_protect));
    EXPECT_EQ(g_callsWithoutTrampoline, 0);
    int const after = g_calls;
    EXPECT_TRUE(VirtualProtect(page, sizeof page, PAGE_READWRITE, &old));
    EXPECT_EQ(g_calls, after) << "still redirected after removal";
}

}  // namespace
