// What the redirection programs share: the probe DLL's entry points, a list view of 40 items
// with skinned bars, and a snapshot of everything installation may change (the first bytes of
// each function, this program's and the probe's import slots, GetProcAddress's answers) to
// compare with after removal.
#ifndef SORVO_SKIN_TESTS_HOOKS_HOOKFIXTURE_H
#define SORVO_SKIN_TESTS_HOOKS_HOOKFIXTURE_H

#include "hooks/apihook.h"
#include "hooks/importhooks.h"
#include "redirect/inlineredirect.h"
#include "hooks/skincolors.h"
#include "scrollbars/ncscrollbar.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstring>
#include <vector>

template <typename Fn>
Fn ProcOf(HMODULE module, char const* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

struct RedirectSnapshot {
    std::array<std::array<std::uint8_t, 16>, kHookFunctionCount> code{};
    // The protection of the page holding each function's first byte and of the one holding its
    // 16th: a redirection makes them writable for a moment and must give each its own back.
    std::array<std::array<DWORD, 2>, kHookFunctionCount> protection{};
    std::array<void const*, kHookFunctionCount> procAddress{};
    std::array<int, kHookFunctionCount> selfSlots{}, probeSlots{};
    std::array<int, 5> loaderSlots{};  // this program's slots of the loader functions

    static constexpr char const* kLoaderNames[5] = {"LoadLibraryA", "LoadLibraryW", "LoadLibraryExA", "LoadLibraryExW",
                                                    "GetProcAddress"};
    static int LoaderSlots(char const* name)
    {
        void const* real = reinterpret_cast<void const*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name));
        return SkinCountModuleImports(GetModuleHandleW(nullptr), "KERNEL32.dll", real);
    }

    static DWORD Protection(void const* at)
    {
        MEMORY_BASIC_INFORMATION info{};
        return VirtualQuery(at, &info, sizeof info) ? info.Protect : 0;
    }

    static RedirectSnapshot Take(HMODULE probe)
    {
        RedirectSnapshot s;
        HMODULE const user32 = GetModuleHandleW(L"user32.dll");
        for (int i = 0; i < kHookFunctionCount; ++i) {
            auto const which = static_cast<SkinHookedFunction>(i);
            auto const* code = static_cast<std::uint8_t const*>(SkinFollowJumpThunks(SkinUser32Export(which)));
            std::memcpy(s.code[i].data(), code, 16);
            s.protection[i] = {Protection(code), Protection(code + 15)};
            s.procAddress[i] = reinterpret_cast<void const*>(GetProcAddress(user32, kSkinHookedNames[i]));
            s.selfSlots[i] = SkinCountModuleImports(GetModuleHandleW(nullptr), "USER32.dll", SkinUser32Export(which));
            s.probeSlots[i] = probe ? SkinCountModuleImports(probe, "USER32.dll", SkinUser32Export(which)) : 0;
        }
        for (std::size_t i = 0; i < s.loaderSlots.size(); ++i) s.loaderSlots[i] = LoaderSlots(kLoaderNames[i]);
        return s;
    }
    void ExpectEqual(RedirectSnapshot const& other) const
    {
        for (int i = 0; i < kHookFunctionCount; ++i) {
            EXPECT_EQ(code[i], other.code[i]) << kSkinHookedNames[i];
            EXPECT_EQ(protection[i], other.protection[i]) << kSkinHookedNames[i];
            EXPECT_EQ(procAddress[i], other.procAddress[i]) << kSkinHookedNames[i];
            EXPECT_EQ(selfSlots[i], other.selfSlots[i]) << kSkinHookedNames[i];
            EXPECT_EQ(probeSlots[i], other.probeSlots[i]) << kSkinHookedNames[i];
        }
        for (std::size_t i = 0; i < loaderSlots.size(); ++i) EXPECT_EQ(loaderSlots[i], other.loaderSlots[i]) << kLoaderNames[i];
    }
};

// A parent window holding a report-view list of 40 one-line items, small enough to scroll, with
// skinned bars attached before the items arrive.
class SkinnedListView {
public:
    SkinnedListView()
    {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        mParent = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 250, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        mList = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 0, 0, 200, 150, mParent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 400;
        column.pszText = const_cast<wchar_t*>(L"Word");
        SendMessageW(mList, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        attached = SkinNcScrollBarAttach(mList);
        for (int i = 0; i < 40; ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<wchar_t*>(L"item");
            SendMessageW(mList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        UpdateWindow(mParent);
    }
    ~SkinnedListView() { DestroyWindow(mParent); }
    SkinnedListView(SkinnedListView const&) = delete;
    SkinnedListView& operator=(SkinnedListView const&) = delete;
    HWND List() const { return mList; }
    int attached = 0;

private:
    HWND mParent = nullptr;
    HWND mList = nullptr;
};

#endif
