// The toolkit's entry points under Wine: the state before set-up, set-up per thread and again
// after take-down, skin loads from files and resources (and what a failed one leaves alone), the
// skin-changed notification, object lookups and the skin's system colours.
#include "api/skinerror.h"
#include "api/skintoolkit.h"
#include "api/vellumkit.h"
#include "registry/skinhook.h"
#include "registry/skinregistry.h"
#include "registry/toolkitfixture.h"
#include "support/skinfixtures.h"
#include "win/skindraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

namespace {

constexpr UINT kSkinChanged = WM_USER + 2000;
HMODULE Self()
{
    return GetModuleHandleW(nullptr);
}

using Toolkit = ToolkitTest;

}  // namespace

TEST(ToolkitBeforeInit, EveryEntryPointButThreeFailsWithNineteen)
{
    ASSERT_FALSE(SkinIsInitialised());
    HWND const window = TestWindow(WS_OVERLAPPEDWINDOW);
    struct Case {
        char const* name;
        std::function<long long()> call;
        long long result;
        std::uint32_t error;  // 99: the call leaves the code alone
    };
    DWORD value = 0;
    Case const cases[] = {
        {"SkinLoadFromFile", [] { return SkinLoadFromFile(L"skin.smf"); }, 0, 19},
        {"SkinLoadFromResource", [] { return SkinLoadFromResource(Self(), L"SKIN", L"VELLUMKIT"); }, 0, 19},
        {"SkinSetDefaultDialogSkin", [] { return SkinSetDefaultDialogSkin(L"Dialog"); }, 0, 19},
        {"SkinClearDefaultDialogSkin", [] { return SkinClearDefaultDialogSkin(); }, 0, 19},
        {"SkinAttachFrame", [&] { return SkinAttachFrame(window, nullptr); }, 0, 19},
        {"SkinAttachDialog", [&] { return SkinAttachDialog(window, L"Dialog"); }, 0, 19},
        {"SkinAttachControl", [&] { return SkinAttachControl(window, L"Button", nullptr); }, 0, 19},
        {"SkinAttachScrollBars", [&] { return SkinAttachScrollBars(window, SB_BOTH); }, 0, 19},
        {"SkinDetachScrollBars", [&] { return SkinDetachScrollBars(window); }, 0, 19},
        {"SkinTrackMenu", [&] { return SkinTrackMenu(nullptr, 0, 0, 0, window); }, 0, 19},
        {"SkinAddNotifyWindow", [&] { return SkinAddNotifyWindow(window, 0); }, 0, 19},
        {"SkinRemoveNotifyWindow", [&] { return SkinRemoveNotifyWindow(window); }, 0, 19},
        {"SkinSystemColor", [] { return static_cast<long long>(SkinSystemColor(5)); }, 0, 19},
        {"SkinFindObject", [] { return SkinFindObject(L"Splitter") ? 1 : 0; }, 0, 8},
        {"SkinQueryObjectData", [&] { return SkinQueryObjectData(nullptr, L"BGColor", &value); }, 0, 99},
        {"SkinLibExit", [] { SkinLibExit(); return 0; }, 0, 99},
    };
    for (Case const& c : cases) {
        SkinSetThreadError(77);
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(SkinThreadError(), c.error == 99 ? 77u : c.error) << c.name;
        EXPECT_FALSE(SkinIsInitialised()) << c.name;
    }
    EXPECT_EQ(OwnCount(window, kSkinChanged), 0);
    // The seventeenth sets the toolkit up.
    EXPECT_EQ(SkinLibInit(Self(), L"Sorvo", 0, 0), 1);
    EXPECT_EQ(SkinThreadError(), 0u);
    SkinLibExit();
    DestroyWindow(window);
}

// What the creation hook relies on: the platform calls a thread's WH_CALLWNDPROC hook with
// WM_CREATE of top-level windows, child controls and dialog boxes.
namespace {
HHOOK gProbe = nullptr;
std::vector<std::string> gProbeCreates;
LRESULT CALLBACK ProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto const* message = reinterpret_cast<CWPSTRUCT const*>(lParam);
    if (code == HC_ACTION && message->message == WM_CREATE) {
        char name[100] = {};
        GetClassNameA(message->hwnd, name, 100);
        if (std::strcmp(name, "IME") != 0) gProbeCreates.push_back(name);  // the platform's own, per thread
    }
    return CallNextHookEx(gProbe, code, wParam, lParam);
}
}  // namespace

TEST(ToolkitPlatform, CallWndProcHookSeesEveryCreation)
{
    gProbeCreates.clear();
    gProbe = SetWindowsHookExW(WH_CALLWNDPROC, &ProbeHook, GetModuleHandleW(nullptr), GetCurrentThreadId());
    ASSERT_TRUE(gProbe);
    HWND const top = TestWindow(WS_OVERLAPPEDWINDOW);
    Control(L"Edit", 0, top, 1);
    HWND const dialog = TestDialog({{L"Button", BS_PUSHBUTTON, 2}});
    UnhookWindowsHookEx(gProbe);
    DestroyWindow(dialog);
    DestroyWindow(top);
    std::vector<std::string> const expected = {"SkinTestWnd", "Edit", "#32770", "Button"};
    EXPECT_EQ(gProbeCreates, expected);
}

TEST_F(Toolkit, InitTwiceOnOneThreadMeetsEachDialogOnce)
{
    ASSERT_EQ(SkinLibInit(Self(), L"Sorvo", 0, 0), 1);
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    HWND const dialog = TestDialog({});
    ASSERT_TRUE(dialog);
    int attaches = 0;
    for (std::string const& e : EventLog()) attaches += e == "attach 1 #32770";
    EXPECT_EQ(attaches, 1);
    EXPECT_TRUE(SkinRegistry().FindObject(dialog));
    DestroyWindow(dialog);
    EXPECT_FALSE(SkinRegistry().FindObject(dialog));
}

TEST_F(Toolkit, SecondThreadGetsItsOwnHook)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    bool skinnedThere = false, hookThere = false, unskinnedBeforeInit = true;
    std::thread worker([&] {
        HWND const before = TestDialog({});
        unskinnedBeforeInit = SkinRegistry().FindObject(before) == nullptr;
        DestroyWindow(before);
        if (SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) != 1) return;
        hookThere = SkinThreadHasHook();
        HWND const dialog = TestDialog({{L"Button", BS_PUSHBUTTON, 10}});
        skinnedThere = SkinRegistry().FindObject(dialog) && SkinRegistry().FindObject(GetDlgItem(dialog, 10));
        DestroyWindow(dialog);
    });
    worker.join();
    EXPECT_TRUE(unskinnedBeforeInit);
    EXPECT_TRUE(hookThere);
    EXPECT_TRUE(skinnedThere);
    EXPECT_TRUE(SkinThreadHasHook());
}

TEST_F(Toolkit, InitAfterExitSetsEverythingUpAgain)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    SkinLibExit();
    EXPECT_FALSE(SkinIsInitialised());
    EXPECT_EQ(GetWindowLongPtrW(frame, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(TestWindowProc()));
    EXPECT_EQ(SkinRegistry().Count(), 0u);
    EXPECT_EQ(SkinAttachFrame(frame, L"MainFrame"), 0);
    EXPECT_EQ(SkinThreadError(), 19u);

    ASSERT_EQ(SkinLibInit(Self(), L"Sorvo", 0, 0), 1);
    EXPECT_TRUE(SkinThreadHasHook());
    EXPECT_EQ(SkinAttachFrame(frame, L"MainFrame"), 0) << "no skin after a restart";
    SkinRecipe again = StandardSkin();
    ASSERT_EQ(LoadSkin(again), 1);
    EXPECT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    EXPECT_EQ(GetWindowLongPtrW(frame, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&SkinWindowProc));
}

TEST_F(Toolkit, FailedLoadsReportTheirCodeAndChangeNothing)
{
    SkinRecipe good = StandardSkin();
    good.Add(Rec(100, "Marker"));
    ASSERT_EQ(LoadSkin(good), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    ASSERT_EQ(SkinAddNotifyWindow(frame, 0), 1);
    SkinDataManager* const current = SkinRegistry().CurrentSkin();
    SkinObject* const record = SkinRegistry().FindObject(frame)->GetSkinObject();

    Bytes const payload = MakePayload(18, 0, {});
    Bytes badMagic = payload;
    badMagic[0] = 'X';
    struct Case {
        char const* what;
        Bytes bytes;
        std::uint32_t error;
    };
    Case const cases[] = {
        {"stated size one short", MakeContainer(payload, -1), 5},
        {"stated size one long", MakeContainer(payload, 1), 5},
        {"short header", MakeContainer(Bytes(100, 0)), 6},
        {"wrong magic", MakeContainer(badMagic), 7},
        {"version 1.19", MakeContainer(MakePayload(19, 0, {})), 7},
        {"empty file", Bytes{}, 5},
    };
    for (Case const& c : cases) {
        TempFile file(c.bytes);
        EXPECT_EQ(SkinLoadFromFile(file.Path()), 0) << c.what;
        EXPECT_EQ(SkinThreadError(), c.error) << c.what;
        EXPECT_EQ(SkinRegistry().CurrentSkin(), current) << c.what;
        EXPECT_EQ(SkinRegistry().FindObject(frame)->GetSkinObject(), record) << c.what;
    }
    EXPECT_EQ(SkinLoadFromFile(L"Z:\\no\\such\\skin.smf"), 0);
    EXPECT_EQ(SkinThreadError(), 4u);
    EXPECT_EQ(SkinLoadFromFile(nullptr), 0);
    EXPECT_EQ(SkinThreadError(), 4u);
    EXPECT_TRUE(SkinFindObject(L"Marker"));
    EXPECT_EQ(OwnCount(frame, kSkinChanged), 1) << "only the registration's message";
}

TEST_F(Toolkit, ResourceLoads)
{
    struct Case {
        wchar_t const* name;
        wchar_t const* type;
        int result;
        std::uint32_t error;
    };
    Case const cases[] = {
        {L"SKIN", L"VELLUMKIT", 1, 0},
        {L"NOSKIN", L"VELLUMKIT", 0, 16},
        {L"SKIN", L"NOTYPE", 0, 16},
        {nullptr, L"VELLUMKIT", 0, 16},
        {L"SKINTESTBYTES", MAKEINTRESOURCEW(10), 0, 5},  // RT_RCDATA: 21 bytes that are no skin
    };
    for (Case const& c : cases) {
        SkinDataManager* const before = SkinRegistry().CurrentSkin();
        SkinSetThreadError(77);
        EXPECT_EQ(SkinLoadFromResource(Self(), c.name, c.type), c.result);
        EXPECT_EQ(SkinThreadError(), c.error);
        if (!c.result) {
            EXPECT_EQ(SkinRegistry().CurrentSkin(), before);
        }
    }
    EXPECT_TRUE(SkinFindObject(L"MainFrame"));
}

TEST_F(Toolkit, FileOutsideTheAnsiCodePageLoads)
{
    SkinRecipe skin = StandardSkin();
    TempFile file(PackSkin(skin), L"skin-\x4E2D\x6587-\x0416.smf");
    EXPECT_EQ(SkinLoadFromFile(file.Path()), 1);
    EXPECT_EQ(SkinThreadError(), 0u);
    EXPECT_TRUE(SkinFindObject(L"MainFrame"));
}

TEST_F(Toolkit, NotifyWindowsHearOfEveryLoad)
{
    SkinRecipe first = StandardSkin();
    ASSERT_EQ(LoadSkin(first), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const listener = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const other = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const gone = TestWindow(WS_OVERLAPPEDWINDOW);
    for (HWND w : {frame, listener, other}) Keep(w);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);

    // What the handler saw: the new skin current, the frame already drawn from it.
    bool newSkinSeen = false, frameRecorded = false;
    SetTestHandler(listener, [&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == kSkinChanged) {
            newSkinSeen = SkinFindObject(L"Second") != nullptr;
            frameRecorded = SkinRegistry().IsCurrentRecord(SkinRegistry().FindObject(frame)->GetSkinObject());
        }
        return false;
    });
    ASSERT_EQ(SkinAddNotifyWindow(listener, 0), 1);
    EXPECT_EQ(OwnCount(listener, kSkinChanged), 1) << "sent at once";
    ASSERT_EQ(SkinAddNotifyWindow(other, WM_APP + 7), 1);
    ASSERT_EQ(SkinAddNotifyWindow(other, WM_APP + 8), 1);  // replaces the id
    ASSERT_EQ(SkinAddNotifyWindow(gone, 0), 1);
    DestroyWindow(gone);
    EXPECT_EQ(SkinAddNotifyWindow(gone, 0), 0) << "no longer a window";

    SkinRecipe second = StandardSkin();
    second.Add(Rec(100, "Second"));
    ASSERT_EQ(LoadSkin(second), 1);
    EXPECT_EQ(OwnCount(listener, kSkinChanged), 2);
    EXPECT_TRUE(newSkinSeen);
    EXPECT_TRUE(frameRecorded);
    EXPECT_EQ(OwnCount(other, WM_APP + 7), 1);
    EXPECT_EQ(OwnCount(other, WM_APP + 8), 2);
    EXPECT_EQ(SkinRegistry().NotifyCount(), 2u) << "the destroyed window was dropped";

    ASSERT_EQ(SkinRemoveNotifyWindow(listener), 1);
    EXPECT_EQ(SkinRemoveNotifyWindow(listener), 1) << "also when not registered";
    SkinRecipe third = StandardSkin();
    ASSERT_EQ(LoadSkin(third), 1);
    EXPECT_EQ(OwnCount(listener, kSkinChanged), 2);
    EXPECT_EQ(OwnCount(other, WM_APP + 8), 3);

    // A failed load tells nobody.
    TempFile bad(Bytes{1, 2, 3});
    EXPECT_EQ(SkinLoadFromFile(bad.Path()), 0);
    EXPECT_EQ(OwnCount(other, WM_APP + 8), 3);
}

TEST_F(Toolkit, NotifyHandlerThatDestroysItselfAndAnother)
{
    SkinRecipe first = StandardSkin();
    ASSERT_EQ(LoadSkin(first), 1);
    HWND const a = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const b = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(a);
    Keep(b);
    ASSERT_EQ(SkinAddNotifyWindow(a, 0), 1);
    ASSERT_EQ(SkinAddNotifyWindow(b, 0), 1);
    // On the load's message, a destroys b and itself.
    SetTestHandler(a, [&](HWND self, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == kSkinChanged && OwnCount(self, kSkinChanged) == 2) {
            DestroyWindow(b);
            DestroyWindow(self);
        }
        return false;
    });
    SkinRecipe second = StandardSkin();
    EXPECT_EQ(LoadSkin(second), 1);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    SkinRecipe third = StandardSkin();
    EXPECT_EQ(LoadSkin(third), 1);
    EXPECT_EQ(SkinRegistry().NotifyCount(), 0u);
}

TEST_F(Toolkit, FindAndQueryOnTheDefaultSkin)
{
    DWORD value = 0;
    EXPECT_FALSE(SkinFindObject(L"Splitter")) << "no skin yet";
    EXPECT_EQ(SkinThreadError(), 8u);
    ASSERT_EQ(SkinLoadFromResource(Self(), L"SKIN", L"VELLUMKIT"), 1);
    SkinObject* const splitter = SkinFindObject(L"Splitter");
    ASSERT_TRUE(splitter);
    struct Case {
        wchar_t const* property;
        int result;
        DWORD value;
    };
    Case const cases[] = {
        {L"BGColor", 1, 0x00F2EEEC}, {L"Highlight", 1, 0x00FFFFFF}, {L"Shadow", 1, 0x00B4A69C},
        {L"Missing", 0, 0x55},       {L"", 0, 0x55},
    };
    for (Case const& c : cases) {
        value = 0x55;
        EXPECT_EQ(SkinQueryObjectData(splitter, c.property, &value), c.result);
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(SkinQueryObjectData(splitter, nullptr, &value), 0);
    EXPECT_EQ(SkinQueryObjectData(splitter, L"BGColor", nullptr), 0);
    EXPECT_EQ(SkinQueryObjectData(nullptr, L"BGColor", &value), 0);
    SkinSetThreadError(0);
    EXPECT_FALSE(SkinFindObject(L"NoSuchObject"));
    EXPECT_EQ(SkinThreadError(), 8u);
    SkinSetThreadError(0);
    EXPECT_FALSE(SkinFindObject(nullptr));
    EXPECT_EQ(SkinThreadError(), 8u);

    // A handle kept across a load points into the deleted skin.
    ASSERT_EQ(SkinLoadFromResource(Self(), L"SKIN", L"VELLUMKIT"), 1);
    value = 0x55;
    EXPECT_EQ(SkinQueryObjectData(splitter, L"BGColor", &value), 0);
    EXPECT_EQ(value, 0x55u);
    EXPECT_EQ(SkinQueryObjectData(SkinFindObject(L"Splitter"), L"BGColor", &value), 1);
}

TEST_F(Toolkit, QueryRefusesABlockProperty)
{
    auto record = std::make_unique<SkinType100Object>();
    record->SetName("Props");
    SkinProperty block;
    block.kind = 1;
    std::strcpy(block.name, "Block");
    block.data = {1, 2, 3, 4};
    SkinProperty wide;
    wide.kind = 2;
    std::strcpy(wide.name, "Wide");
    wide.data = {1, 2, 3, 4, 5, 6, 7, 8};
    record->mProperties = {block, wide};
    SkinRecipe recipe;
    recipe.Add(std::move(record));
    ASSERT_EQ(LoadSkin(recipe), 1);
    DWORD value = 0x55;
    SkinObject* const props = SkinFindObject(L"Props");
    ASSERT_TRUE(props);
    EXPECT_EQ(SkinQueryObjectData(props, L"Block", &value), 0);
    EXPECT_EQ(SkinQueryObjectData(props, L"Wide", &value), 0);
    EXPECT_EQ(value, 0x55u);
}

TEST_F(Toolkit, SystemColoursFromTheSkinTable)
{
    for (int index : {0, 5, 30}) EXPECT_EQ(SkinSystemColor(index), GetSysColor(index)) << "no skin";
    SkinRecipe plain = StandardSkin();
    ASSERT_EQ(LoadSkin(plain), 1);
    EXPECT_EQ(SkinSystemColor(5), GetSysColor(5)) << "no SysColorTable";

    auto table = std::make_unique<SkinSysColorTableObject>();
    table->SetName("SysColorTable");
    for (std::size_t i = 0; i < 31; ++i) table->mColors[i] = 0x010000u * static_cast<COLORREF>(i) + 0x42;
    SkinRecipe recipe;
    recipe.Add(std::move(table));
    ASSERT_EQ(LoadSkin(recipe), 1);
    struct Case {
        int index;
        COLORREF colour;
    };
    Case const cases[] = {{0, 0x42}, {30, 0x1E0042}, {31, 0x42}, {-1, 0x42}, {7, 0x070042}};
    for (Case const& c : cases) EXPECT_EQ(SkinSystemColor(c.index), c.colour) << c.index;
    SkinRegistry().CurrentSkin()->mSysColorTableUnused = 1;
    for (int index : {0, 7, 30}) EXPECT_EQ(SkinSystemColor(index), GetSysColor(index)) << "table unused";
}

TEST_F(Toolkit, DefaultDialogSkinIsCutAtFifty)
{
    std::wstring const name(60, L'd');
    ASSERT_EQ(SkinSetDefaultDialogSkin(name.c_str()), 1);
    EXPECT_EQ(SkinDefaultDialogSkinName(), std::string(50, 'd'));
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    EXPECT_EQ(SkinDefaultDialogSkinName(), "Dialog");
    EXPECT_EQ(SkinSetDefaultDialogSkin(nullptr), 0);
    EXPECT_EQ(SkinThreadError(), 8u);
    EXPECT_EQ(SkinClearDefaultDialogSkin(), 1);
    EXPECT_EQ(SkinDefaultDialogSkinName(), "");
}

TEST_F(Toolkit, ScrollBarsAndMenusUntilTheirPartsExist)
{
    HWND const window = TestWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL);
    Keep(window);
    // The harness's prefix reports OS class 1: nothing is attached there.
    ASSERT_EQ(SkinOsClass(), 1);
    EXPECT_EQ(SkinAttachScrollBars(window, SB_BOTH), 1);
    EXPECT_EQ(SkinScrollBarWindowCount(), 0u);
    SkinSetThreadError(0);
    EXPECT_EQ(SkinAttachScrollBars(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)), SB_VERT), 0);
    EXPECT_EQ(SkinThreadError(), 14u);
    EXPECT_EQ(SkinDetachScrollBars(window), 1);
    EXPECT_EQ(SkinTrackMenu(nullptr, 0, 0, 0, window), 0);
}

TEST(ToolkitScrollBarSizes, FromTheFirstBlockNeverNegative)
{
    SkinScrollBarObject bar;
    bar.mBlocks[0].image1.source = SkinRect{0, 0, 16, 17};
    bar.mBlocks[0].framed2.image.source = SkinRect{0, 0, 9, 4};
    SkinBarSizes sizes;
    ASSERT_TRUE(SkinScrollBarSizes(&bar, sizes));
    EXPECT_EQ(sizes.button, 17);
    EXPECT_EQ(sizes.thumb, 9);
    bar.mBlocks[0].image1.source = SkinRect{0, 20, 16, 3};  // drawn upside down
    bar.mBlocks[0].framed2.image.source = SkinRect{12, 0, 2, 4};
    ASSERT_TRUE(SkinScrollBarSizes(&bar, sizes));
    EXPECT_EQ(sizes.button, 0);
    EXPECT_EQ(sizes.thumb, 8) << "a thumb one can grab";
    // No thumb image, or a sliver of one: the thumb stays 8 pixels long at least.
    for (std::int32_t width : {0, 1, 7, 8}) {
        bar.mBlocks[0].framed2.image.source = SkinRect{0, 0, width, 4};
        ASSERT_TRUE(SkinScrollBarSizes(&bar, sizes));
        EXPECT_EQ(sizes.thumb, 8) << width;
    }
    SkinStaticObject other;
    EXPECT_FALSE(SkinScrollBarSizes(&other, sizes));
    EXPECT_FALSE(SkinScrollBarSizes(nullptr, sizes));
}

TEST_F(Toolkit, LoadSetsTheSkinFileVersion)
{
    EXPECT_EQ(skinFileVersion.minor, 18);
    SkinRecipe older;
    TempFile file(PackSkin(older, 17), L"skin-older.smf");
    ASSERT_EQ(SkinLoadFromFile(file.Path()), 1);
    EXPECT_EQ(skinFileVersion.major, 1);
    EXPECT_EQ(skinFileVersion.minor, 17);
    TempFile bad(Bytes{1, 2, 3});
    EXPECT_EQ(SkinLoadFromFile(bad.Path()), 0);
    EXPECT_EQ(skinFileVersion.minor, 17) << "a failed load leaves it";
    SkinRecipe current = StandardSkin();
    ASSERT_EQ(LoadSkin(current), 1);
    EXPECT_EQ(skinFileVersion.minor, 18);
    ASSERT_EQ(SkinLoadFromFile(file.Path()), 1);
    SkinLibExit();
    EXPECT_EQ(skinFileVersion.minor, 18) << "nothing loaded after exit";
    ASSERT_EQ(SkinLibInit(Self(), L"Sorvo", 0, 0), 1);
}

TEST_F(Toolkit, HooksOfOtherThreadsStopActingAtExit)
{
    HANDLE const ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE const go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool hookedBefore = false, hookedAfter = true, skinnedAfter = true;
    std::thread worker([&] {
        hookedBefore = SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) == 1 && SkinThreadHasHook();
        SetEvent(ready);
        WaitForSingleObject(go, 10000);
        hookedAfter = SkinThreadHasHook();
        HWND const dialog = TestDialog({});
        skinnedAfter = SkinRegistry().FindObject(dialog) != nullptr;
        DestroyWindow(dialog);
    });
    WaitForSingleObject(ready, 10000);
    // Taken down and set up again from this thread: the worker's hook belongs to the old toolkit.
    SkinLibExit();
    ASSERT_EQ(SkinLibInit(Self(), L"Sorvo", 0, 0), 1);
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    SetEvent(go);
    worker.join();
    CloseHandle(ready);
    CloseHandle(go);
    EXPECT_TRUE(hookedBefore);
    EXPECT_FALSE(hookedAfter);
    EXPECT_FALSE(skinnedAfter);
}
