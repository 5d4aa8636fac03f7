// The hook mechanisms called directly, on a system class that redirects nothing by itself:
// inline redirection of small functions the test writes into executable memory, and the
// import-slot patcher on the probe DLL and on this program.
#include "hooks/apihook.h"
#include "hooks/importhooks.h"
#include "redirect/inlineredirect.h"
#include "hooks/skincolors.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A page of executable memory the test writes functions into; freed at the end.
class CodePage {
public:
    CodePage() : mBase(static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE))) {}
    ~CodePage() { VirtualFree(mBase, 0, MEM_RELEASE); }
    CodePage(CodePage const&) = delete;
    CodePage& operator=(CodePage const&) = delete;
    std::uint8_t* Put(std::size_t offset, Bytes const& code)
    {
        std::memcpy(mBase + offset, code.data(), code.size());
        FlushInstructionCache(GetCurrentProcess(), mBase + offset, code.size());
        return mBase + offset;
    }
    std::uint8_t* At(std::size_t offset) const { return mBase + offset; }

private:
    std::uint8_t* mBase;
};

using IntFn = int (*)();

int Replacement() { return 7; }

DWORD WINAPI FakeGetSysColor(int) { return 0x123456; }

Bytes Rel32(std::uint8_t const* from, std::uint8_t const* to)
{
    std::int32_t const rel = static_cast<std::int32_t>(to - from);
    Bytes b(4);
    std::memcpy(b.data(), &rel, 4);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (Bytes const& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

#if defined(_WIN64)
Bytes const kEnter{0x48, 0x83, 0xEC, 0x28};  // sub rsp, 28h
Bytes const kLeave{0x48, 0x83, 0xC4, 0x28};  // add rsp, 28h
#else
Bytes const kEnter{0x8B, 0xFF, 0x55};        // mov edi, edi; push ebp
Bytes const kLeave{0x5D};                    // pop ebp
#endif
Bytes const kRet{0xC3};
Bytes MovEax(std::uint8_t v) { return Bytes{0xB8, v, 0, 0, 0}; }

}  // namespace

TEST(HookMechanisms, NoRedirectionOnThisSystemClass)
{
    ASSERT_EQ(SkinOsClass(), 1) << "this program runs with the prefix's own version";
    void const* export0 = SkinUser32Export(kHookGetSysColor);
    std::uint8_t before[16];
    std::memcpy(before, SkinFollowJumpThunks(export0), sizeof before);
    EXPECT_EQ(SkinApiHook(), 0);
    EXPECT_EQ(std::memcmp(before, SkinFollowJumpThunks(export0), sizeof before), 0);
    EXPECT_EQ(SkinApiUnhook(), 0);
    EXPECT_EQ(SkinRealEntry(kHookGetSysColor), export0);
}

TEST(HookMechanisms, InlineRedirectionOfAPrologue)
{
    CodePage page;
    auto* fn = page.Put(0, Join({kEnter, MovEax(42), kLeave, kRet}));
    Bytes const original(fn, fn + 16);
    SkinInlineRedirect r;
    ASSERT_TRUE(SkinInstallInline(r, fn, reinterpret_cast<void const*>(&Replacement)));
    EXPECT_EQ(fn[0], 0xE9);
    EXPECT_EQ(reinterpret_cast<IntFn>(fn)(), 7) << "the replacement is reached";
    EXPECT_EQ(reinterpret_cast<IntFn>(const_cast<void*>(r.Trampoline()))(), 42) << "the trampoline runs the original";
    EXPECT_FALSE(SkinInstallInline(r, fn, reinterpret_cast<void const*>(&Replacement))) << "already installed";

    ASSERT_TRUE(SkinRemoveInline(r));
    EXPECT_EQ(Bytes(fn, fn + 16), original);
    EXPECT_EQ(reinterpret_cast<IntFn>(fn)(), 42);
    SetLastError(0);
    EXPECT_FALSE(SkinRemoveInline(r));
    EXPECT_EQ(GetLastError(), 6u);
    // A late call through the trampoline still runs the real code; installing again works.
    EXPECT_EQ(reinterpret_cast<IntFn>(const_cast<void*>(r.Trampoline()))(), 42);
    ASSERT_TRUE(SkinInstallInline(r, fn, reinterpret_cast<void const*>(&Replacement)));
    EXPECT_EQ(reinterpret_cast<IntFn>(fn)(), 7);
    ASSERT_TRUE(SkinRemoveInline(r));
    EXPECT_EQ(Bytes(fn, fn + 16), original);
}

TEST(HookMechanisms, RemovalChecksTheJumpIsOurs)
{
    CodePage page;
    auto* fn = page.Put(0, Join({kEnter, MovEax(42), kLeave, kRet}));
    SkinInlineRedirect r;
    ASSERT_TRUE(SkinInstallInline(r, fn, reinterpret_cast<void const*>(&Replacement)));
    Bytes const patched(fn, fn + 5);
    // Somebody else's jump: error 12, bytes left as they are.
    page.Put(0, Join({Bytes{0xE9}, Rel32(fn + 5, fn + 0x200)}));
    SetLastError(0);
    EXPECT_FALSE(SkinRemoveInline(r));
    EXPECT_EQ(GetLastError(), 12u);
    // No jump at all: error 9.
    page.Put(0, Bytes{0x90, 0x90, 0x90, 0x90, 0x90});
    SetLastError(0);
    EXPECT_FALSE(SkinRemoveInline(r));
    EXPECT_EQ(GetLastError(), 9u);
    page.Put(0, patched);
    EXPECT_TRUE(SkinRemoveInline(r));
}

TEST(HookMechanisms, RelativeOperandsAmongTheDisplacedBytes)
{
    CodePage page;
    // A call of a helper among the first bytes: the trampoline's copy still calls it.
    auto* helper = page.Put(0x100, Join({MovEax(99), kRet}));
    Bytes head = kEnter;
    Bytes const call = Join({Bytes{0xE8}, Rel32(page.At(head.size() + 5), helper)});
    auto* fn = page.Put(0, Join({head, call, kLeave, kRet}));
    SkinInlineRedirect r;
    ASSERT_TRUE(SkinInstallInline(r, fn, reinterpret_cast<void const*>(&Replacement)));
    EXPECT_EQ(reinterpret_cast<IntFn>(const_cast<void*>(r.Trampoline()))(), 99);
    EXPECT_EQ(reinterpret_cast<IntFn>(fn)(), 7);
    EXPECT_TRUE(SkinRemoveInline(r));
#if defined(_WIN64)
    // A RIP-relative load: the copy reads the same slot.
    std::int32_t const value = 0x4242;
    std::memcpy(page.At(0x300), &value, 4);
    auto* load = page.At(0x200);
    Bytes const mov = Join({Bytes{0x8B, 0x05}, Rel32(load + 6, page.At(0x300))});  // mov eax, [rip+disp32]
    page.Put(0x200, Join({mov, kRet}));
    SkinInlineRedirect rip;
    ASSERT_TRUE(SkinInstallInline(rip, load, reinterpret_cast<void const*>(&Replacement)));
    EXPECT_EQ(reinterpret_cast<IntFn>(const_cast<void*>(rip.Trampoline()))(), 0x4242);
    EXPECT_TRUE(SkinRemoveInline(rip));
#endif
}

TEST(HookMechanisms, FunctionsThatCannotBeMovedStayUntouched)
{
    CodePage page;
    struct Case {
        char const* what;
        Bytes code;
    } const cases[] = {
        {"leading return", Join({kRet, MovEax(1), kRet})},
        {"leading jump", Join({Bytes{0xE9, 0x10, 0, 0, 0}, MovEax(1), kRet})},
        {"rel8 branch", Join({Bytes{0x31, 0xC0, 0x74, 0x05}, MovEax(1), kRet, kRet})},  // xor eax,eax; jz
        {"too short", Bytes{0x90, 0xC3}},
    };
    for (Case const& c : cases) {
        auto* fn = page.Put(0x400, c.code);
        Bytes const before(fn, fn + c.code.size());
        SkinInlineRedirect r;
        EXPECT_FALSE(SkinInstallInline(r, fn, reinterpret_cast<void const*>(&Replacement))) << c.what;
        EXPECT_EQ(Bytes(fn, fn + c.code.size()), before) << c.what;
        EXPECT_FALSE(r.installed);
    }
}

TEST(HookMechanisms, ImportSlotsOfTheProbeAndThisProgram)
{
    HMODULE const probe = LoadLibraryW(L"skinprobe.dll");
    ASSERT_NE(probe, nullptr);
    auto probeColor = reinterpret_cast<DWORD(WINAPI*)(int)>(reinterpret_cast<void*>(GetProcAddress(probe, "ProbeGetSysColor")));
    ASSERT_NE(probeColor, nullptr);
    void const* real = SkinUser32Export(kHookGetSysColor);
    auto const fakeFn = &FakeGetSysColor;
    EXPECT_EQ(SkinPatchModuleImports(probe, "user32.DLL", real, reinterpret_cast<void const*>(fakeFn)), 1);
    EXPECT_EQ(probeColor(COLOR_WINDOW), 0x123456u);
    EXPECT_EQ(SkinPatchModuleImports(probe, "USER32.dll", real, reinterpret_cast<void const*>(fakeFn)), 0) << "nothing left to patch";
    EXPECT_EQ(SkinPatchModuleImports(probe, "USER32.dll", reinterpret_cast<void const*>(fakeFn), real), 1);
    EXPECT_EQ(probeColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
    // Every one of the ten: one slot in the probe, patched and restored.
    for (int i = 0; i < kHookFunctionCount; ++i) {
        auto const which = static_cast<SkinHookedFunction>(i);
        void const* const from = SkinUser32Export(which);
        void const* const to = SkinReplacementOf(which);
        EXPECT_EQ(SkinPatchModuleImports(probe, "USER32.dll", from, to), 1) << kSkinHookedNames[i];
        EXPECT_EQ(SkinCountModuleImports(probe, "USER32.dll", to), 1) << kSkinHookedNames[i];
        EXPECT_EQ(SkinPatchModuleImports(probe, "USER32.dll", to, from), 1) << kSkinHookedNames[i];
        EXPECT_EQ(SkinCountModuleImports(probe, "USER32.dll", from), 1) << kSkinHookedNames[i];
    }
    // Other DLL names and bad handles are left alone.
    EXPECT_EQ(SkinPatchModuleImports(probe, "GDI32.dll", real, reinterpret_cast<void const*>(fakeFn)), 0);
    EXPECT_EQ(SkinPatchModuleImports(reinterpret_cast<HMODULE>(reinterpret_cast<std::uintptr_t>(probe) | 2), "USER32.dll", real,
                                     reinterpret_cast<void const*>(fakeFn)),
              0);
    // This program imports GetSysColor too.
    HMODULE const self = GetModuleHandleW(nullptr);
    EXPECT_EQ(SkinPatchModuleImports(self, "USER32.dll", real, reinterpret_cast<void const*>(fakeFn)), 1);
    EXPECT_EQ(SkinPatchModuleImports(self, "USER32.dll", reinterpret_cast<void const*>(fakeFn), real), 1);
    FreeLibrary(probe);
}

TEST(HookMechanisms, DataLoadsMapNoImage)
{
    HMODULE const fake = reinterpret_cast<HMODULE>(0x10000000);
    EXPECT_TRUE(SkinLoadMapsImage(fake, 0));
    EXPECT_TRUE(SkinLoadMapsImage(fake, LOAD_WITH_ALTERED_SEARCH_PATH));
    for (DWORD flags : {DWORD{LOAD_LIBRARY_AS_DATAFILE}, DWORD{0x20}, DWORD{0x40}}) EXPECT_FALSE(SkinLoadMapsImage(fake, flags));
    EXPECT_FALSE(SkinLoadMapsImage(reinterpret_cast<HMODULE>(0x10000002), 0));
    EXPECT_FALSE(SkinLoadMapsImage(nullptr, 0));
}

TEST(SkinColors, SnapshotAnswersTableSwitchAndIndexes)
{
    SkinSysColorSnapshot s;
    for (int i = 0; i < kSkinSysColorCount; ++i) s.colors[i] = RGB(i, 2 * i, 3 * i);
    s.colors[0] = RGB(1, 1, 1);
    struct Case {
        bool present, off;
        int index;
        bool served;
        COLORREF colour;
    } const table[] = {
        {true, false, 0, true, RGB(1, 1, 1)},   {true, false, 30, true, RGB(30, 60, 90)},
        {true, false, 31, true, RGB(1, 1, 1)},  {true, false, -1, true, RGB(1, 1, 1)},
        {true, true, 5, false, 0},              {false, false, 5, false, 0},
    };
    for (Case const& c : table) {
        s.present = c.present;
        s.switchedOff = c.off;
        SkinPublishSysColors(s);
        COLORREF got = 0xFFFFFFFF;
        EXPECT_EQ(SkinServedSysColor(c.index, got), c.served) << c.index;
        if (c.served) {
            EXPECT_EQ(got, c.colour) << c.index;
        }
        EXPECT_EQ(SkinServedSysColorBrush(c.index) != nullptr, c.served) << c.index;
    }
    // One brush per colour, kept until removal.
    s.present = true;
    s.switchedOff = false;
    SkinPublishSysColors(s);
    long const live = SkinGdiLiveObjects();
    HBRUSH const b = SkinServedSysColorBrush(31);
    EXPECT_EQ(SkinServedSysColorBrush(0), b);
    EXPECT_EQ(SkinGdiLiveObjects(), live);
    SkinFreeSysColorBrushes();
    EXPECT_LT(SkinGdiLiveObjects(), live);
    SkinPublishSysColors(SkinSysColorSnapshot{});
}

namespace {

// What the wide-character check did through its seam.
struct WideCheckLog {
    UINT probe = 0;
    HWND owner = nullptr;
    std::string text, title;
    int told = 0;
    std::vector<UINT> ends;
};
WideCheckLog gWideCheck;

SkinWideCheckSeam RecordingWideCheck(UINT probe)
{
    gWideCheck = WideCheckLog{};
    gWideCheck.probe = probe;
    SkinWideCheckSeam seam;
    seam.probe = [] { return gWideCheck.probe; };
    seam.activeWindow = [] { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4321)); };
    seam.tell = [](HWND owner, char const* text, char const* title) {
        ++gWideCheck.told;
        gWideCheck.owner = owner;
        gWideCheck.text = text;
        gWideCheck.title = title;
    };
    seam.end = [](UINT code) { gWideCheck.ends.push_back(code); };
    return seam;
}

}  // namespace

TEST(SkinWideCheck, RanOnceWhileTheProgramStarted)
{
    // Run by the toolkit's global before main: this program has wide-character interfaces, so it
    // got here.
    EXPECT_EQ(SkinWideChecksAtStartup(), 1);
}

TEST(SkinWideCheck, ASystemWithoutWideInterfacesIsToldAndEnds)
{
    char path[129] = {};
    GetModuleFileNameA(nullptr, path, 128);
    struct {
        UINT probe;
        bool passes;
    } const cases[] = {{0, false}, {1, true}, {260, true}};
    for (auto const& c : cases) {
        EXPECT_EQ(SkinRunWideCheck(RecordingWideCheck(c.probe)), c.passes) << c.probe;
        if (c.passes) {
            EXPECT_EQ(gWideCheck.told, 0) << c.probe;
            EXPECT_TRUE(gWideCheck.ends.empty()) << c.probe;
            continue;
        }
        EXPECT_EQ(gWideCheck.told, 1);
        EXPECT_EQ(gWideCheck.owner, reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4321))) << "owned by the active window";
        EXPECT_EQ(gWideCheck.text, "This application requires an OS that supports Unicode.");
        EXPECT_EQ(gWideCheck.title, path);
        EXPECT_FALSE(gWideCheck.title.empty());
        EXPECT_EQ(gWideCheck.ends, std::vector<UINT>{0}) << "the process ends with exit code 0";
    }
    // This system passes the real probe.
    EXPECT_NE(SkinSystemWideCheck().probe(), 0u);
}

TEST(SkinColors, SnapshotOfASkinAndItsSwitch)
{
    SkinDataManager skin;
    EXPECT_FALSE(SkinSysColorSnapshotOf(&skin).present) << "no SysColorTable record";
    EXPECT_FALSE(SkinSysColorSnapshotOf(nullptr).present);
    auto table = std::make_unique<SkinSysColorTableObject>();
    table->SetName("SysColorTable");
    for (std::size_t i = 0; i < table->mColors.size(); ++i) table->mColors[i] = static_cast<SkinColor>(0x010203 * (i + 1));
    skin.AddObject(std::move(table));
    SkinSysColorSnapshot s = SkinSysColorSnapshotOf(&skin);
    EXPECT_TRUE(s.present);
    EXPECT_FALSE(s.switchedOff);
    EXPECT_EQ(s.colors[0], 0x010203u);
    EXPECT_EQ(s.colors[30], 0x010203u * 31);
    skin.mSysColorTableUnused = 1;
    EXPECT_TRUE(SkinSysColorSnapshotOf(&skin).switchedOff);
    // Publishing the skin serves it; publishing none stops it.
    skin.mSysColorTableUnused = 0;
    SkinHooksUseSkin(&skin);
    COLORREF c = 0;
    EXPECT_TRUE(SkinServedSysColor(COLOR_WINDOW, c));
    EXPECT_EQ(c, 0x010203u * (COLOR_WINDOW + 1));
    SkinHooksUseSkin(nullptr);
    EXPECT_FALSE(SkinServedSysColor(COLOR_WINDOW, c));
}
