// The window registry under Wine on real windows and dialogs: the class map, attaching frames,
// dialogs, controls and toolbars, a container's child walk, the creation hook, subclassing and
// its lifetimes, and what a new skin does to every registered window. The live objects are
// recording stand-ins made through the factory seam; they subclass through the real primitives.
#include "api/skinerror.h"
#include "api/vellumkit.h"
#include "controls/skinanimate.h"
#include "controls/skinborderedcontrol.h"
#include "controls/skincheckbox.h"
#include "controls/skincombobox.h"
#include "controls/skincontrolbar.h"
#include "controls/skindatetimepicker.h"
#include "controls/skinedit.h"
#include "controls/skingroupbox.h"
#include "controls/skinheader.h"
#include "controls/skinlinkwindow.h"
#include "controls/skinlistbox.h"
#include "controls/skinlistview.h"
#include "controls/skinmonthcalendar.h"
#include "controls/skinprogress.h"
#include "controls/skinpushbutton.h"
#include "controls/skinradiobutton.h"
#include "controls/skinrebar.h"
#include "controls/skinscrollbarcontrol.h"
#include "controls/skinstatic.h"
#include "controls/skinstatusbar.h"
#include "controls/skintabcontrol.h"
#include "controls/skintoolbar.h"
#include "controls/skintrackbar.h"
#include "controls/skintreeview.h"
#include "controls/skinupdown.h"
#include "registry/skinregistry.h"
#include "registry/toolkitfixture.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <typeindex>

namespace {

using Registry = ToolkitTest;

SkinWindowRegistry& Reg()
{
    return SkinRegistry();
}

// Index of the first log line equal to `line`, or -1.
int LogIndex(std::string const& line)
{
    auto const& log = EventLog();
    auto const it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

LONG_PTR ProcOf(HWND window)
{
    return GetWindowLongPtrW(window, GWLP_WNDPROC);
}

LONG_PTR Own()
{
    return reinterpret_cast<LONG_PTR>(TestWindowProc());
}

// A later subclass as the class library puts one on: counts and passes on.
WNDPROC gOuterPrevious = nullptr;
int gOuterCount = 0;
LRESULT CALLBACK OuterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 7) ++gOuterCount;
    return CallWindowProcW(gOuterPrevious, window, message, wParam, lParam);
}

}  // namespace

TEST_F(Registry, ClassifiesEveryMappedClass)
{
    LoadLibraryW(L"riched32.dll");
    RegisterTestClass(L"Link Window");
    RegisterTestClass(L"AfxControlBar70sud");
    HWND const parent = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(parent);
    struct Case {
        wchar_t const* cls;
        std::uint32_t type;
    };
    Case const cases[] = {
        {L"msctls_statusbar32", 15}, {L"msctls_trackbar32", 13}, {L"ToolbarWindow32", 23}, {L"ComboBox", 6},
        {L"SysTabControl32", 16},    {L"Edit", 7},               {L"SysListView32", 28},  {L"ListBox", 9},
        {L"SysTreeView32", 29},      {L"RICHEDIT", 30},          {L"SysIPAddress32", 26}, {L"Static", 14},
        {L"SysHeader32", 37},        {L"ReBarWindow32", 36},     {L"SysAnimate32", 40},   {L"ScrollBar", 12},
        {L"msctls_progress32", 10},  {L"SysMonthCal32", 35},     {L"SysDateTimePick32", 31},
        {L"msctls_updown32", 27},    {L"Link Window", 41},       {L"AfxControlBar70sud", 24},
        {L"SkinTestWnd", 0},
    };
    int id = 100;
    for (Case const& c : cases) {
        HWND const control = Control(c.cls, 0, parent, ++id);
        ASSERT_TRUE(control) << "class not available";
        EXPECT_EQ(ClassifyWindow(control), c.type);
    }
    // The pseudo classes are no window classes; the map is case-sensitive.
    EXPECT_EQ(SkinClassMapType("GroupBox"), 8u);
    EXPECT_EQ(SkinClassMapType("edit"), 0u);
    EXPECT_EQ(SkinClassMapType("AfxControlBar42ud"), 24u);
    EXPECT_EQ(ClassifyWindow(nullptr), 0u);
}

// The built-in factory, not the recording one: each control type makes exactly its live class
// (not a relative of it) carrying the expected type id, and a type without a live class makes
// nothing, so that such windows keep their native look.
TEST(SkinFactory, EveryControlTypeMakesItsLiveClass)
{
    struct Live {
        std::type_index cls;
        std::uint32_t carries;
    };
    std::map<std::uint32_t, Live> const live = {
        {4, {typeid(SkinPushButton), 4}},      {5, {typeid(SkinCheckBox), 5}},
        {6, {typeid(SkinComboBox), 6}},        {7, {typeid(SkinEdit), 30}},
        {8, {typeid(SkinGroupBox), 8}},        {9, {typeid(SkinListBox), 9}},
        {10, {typeid(SkinProgress), 10}},      {11, {typeid(SkinRadioButton), 11}},
        {12, {typeid(SkinScrollBarControl), 12}}, {13, {typeid(SkinTrackbar), 13}},
        {14, {typeid(SkinStatic), 14}},        {15, {typeid(SkinStatusBar), 15}},
        {16, {typeid(SkinTabControl), 16}},    {23, {typeid(SkinToolbar), 23}},
        {24, {typeid(SkinControlBar), 24}},    {26, {typeid(SkinBorderedControl), 26}},
        {27, {typeid(SkinUpDown), 27}},        {28, {typeid(SkinListView), 28}},
        {29, {typeid(SkinTreeView), 29}},      {30, {typeid(SkinEdit), 30}},
        {31, {typeid(SkinDateTimePicker), 31}}, {35, {typeid(SkinMonthCalendar), 35}},
        {36, {typeid(SkinRebar), 36}},         {37, {typeid(SkinHeader), 37}},
        {40, {typeid(SkinAnimate), 40}},       {41, {typeid(SkinLinkWindow), 41}},
    };
    for (std::uint32_t type = 0; type <= 50; ++type) {
        std::unique_ptr<SkinLiveWindow> const object(SkinMakeObject(SkinMakeKind::Control, type, nullptr));
        auto const it = live.find(type);
        if (it == live.end()) {
            EXPECT_EQ(object.get(), nullptr) << "type " << type;
            continue;
        }
        ASSERT_NE(object.get(), nullptr) << "type " << type;
        EXPECT_EQ(std::type_index(typeid(*object)), it->second.cls) << "type " << type;
        EXPECT_EQ(object->TypeId(), it->second.carries) << "type " << type;
    }
    // Every class the map knows reaches a live class.
    std::size_t rows = 0;
    SkinClassMapRow const* map = SkinClassMapRows(&rows);
    ASSERT_EQ(rows, 41u);
    for (std::size_t i = 0; i < rows; ++i) EXPECT_EQ(live.count(map[i].type), 1u) << map[i].name;
}

TEST_F(Registry, ButtonStylesAndComboLists)
{
    HWND const parent = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(parent);
    struct Case {
        DWORD style;
        std::uint32_t type;
    };
    Case const cases[] = {{0, 4}, {1, 4}, {2, 5}, {3, 5}, {4, 11}, {5, 5}, {6, 5}, {7, 8}, {9, 11}, {11, 5}};
    for (Case const& c : cases) {
        HWND const button = Control(L"Button", c.style, parent, 10);
        EXPECT_EQ(ClassifyWindow(button), c.type) << "style " << c.style;
        DestroyWindow(button);
    }
    struct ComboCase {
        DWORD style;
        std::uint32_t listType;
    };
    ComboCase const combos[] = {{CBS_SIMPLE, 9}, {CBS_DROPDOWN, 0}, {CBS_DROPDOWNLIST, 0}};
    for (ComboCase const& c : combos) {
        HWND const combo = Control(L"ComboBox", c.style, parent, 20);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        EXPECT_EQ(ClassifyWindow(info.hwndList), c.listType) << "combo style " << c.style;
        DestroyWindow(combo);
    }
}

TEST_F(Registry, AttachesFrames)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const other = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const top = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const inner = TestWindow(WS_CHILD, top, 5);
    for (HWND w : {frame, other, top}) Keep(w);

    EXPECT_EQ(SkinAttachFrame(other, L"Button"), 0) << "not a FrameWnd record";
    EXPECT_EQ(SkinAttachFrame(other, L"Nothing"), 0);
    EXPECT_EQ(Reg().Count(), 0u);
    EXPECT_EQ(Recorder::Live(), 0);

    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    SkinLiveWindow* const object = Reg().FindObject(frame);
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->RecordName(), "MainFrame");
    EXPECT_EQ(AsRecorder(object)->kind, SkinMakeKind::Frame);
    EXPECT_EQ(ProcOf(frame), reinterpret_cast<LONG_PTR>(&SkinWindowProc));
    EXPECT_EQ(GetPropW(frame, L"OBJECT"), object);
    EXPECT_EQ(OwnCount(frame, WM_SYSCOLORCHANGE), 1);
    EXPECT_EQ(SkinAttachFrame(frame, L"MainFrame"), 0) << "twice";
    EXPECT_EQ(Reg().FindObject(frame), object);

    ASSERT_EQ(SkinAttachFrame(other, nullptr), 1);
    EXPECT_EQ(Reg().FindObject(other)->RecordType(), 1u);

    // The colour change goes to the top-level window.
    ASSERT_EQ(SkinAttachFrame(inner, L"MainFrame"), 1);
    EXPECT_EQ(OwnCount(top, WM_SYSCOLORCHANGE), 1);

    EXPECT_EQ(SkinAttachFrame(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4321)), nullptr), 0);
    Rules().frames = false;
    HWND const plain = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(plain);
    EXPECT_EQ(SkinAttachFrame(plain, nullptr), 0) << "no frame class";
    EXPECT_FALSE(Reg().FindObject(plain));
}

TEST_F(Registry, AttachesDialogsOnlyToFrameRecords)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const dialog = TestDialog({});
    Keep(dialog);
    EXPECT_EQ(SkinAttachDialog(dialog, nullptr), 0);
    EXPECT_EQ(SkinAttachDialog(dialog, L"Button"), 0) << "a Button record read as a dialog's";
    EXPECT_EQ(Reg().Count(), 0u);
    ASSERT_EQ(SkinAttachDialog(dialog, L"Dialog"), 1);
    EXPECT_EQ(AsRecorder(Reg().FindObject(dialog))->kind, SkinMakeKind::Dialog);
    EXPECT_EQ(SkinAttachDialog(dialog, L"Dialog"), 0);
}

TEST_F(Registry, AttachingBeforeTheFirstLoadFails)
{
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const edit = Control(L"Edit", 0, frame, 7);
    Keep(frame);
    EXPECT_EQ(SkinAttachFrame(frame, nullptr), 0);
    EXPECT_EQ(SkinAttachDialog(frame, L"Dialog"), 0);
    EXPECT_EQ(SkinAttachControl(edit, L"Edit", nullptr), 0);
    EXPECT_EQ(Reg().Count(), 0u);
}

TEST_F(Registry, AttachesControlsWithinTheAllowedTypeChanges)
{
    SkinRecipe skin = StandardSkin();
    auto owner = Rec(1, "Owner");
    owner->AddChild(Rec(4, "OkButton", 1));
    skin.Add(std::move(owner));
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const parent = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(parent);
    HWND const ok = Control(L"Button", BS_PUSHBUTTON, parent, 1);
    HWND const check = Control(L"Button", BS_AUTOCHECKBOX, parent, 2);
    HWND const edit = Control(L"Edit", 0, parent, 3);

    EXPECT_EQ(SkinAttachControl(ok, L"OkButton", L"Nobody"), 0);
    EXPECT_EQ(SkinThreadError(), 8u);
    EXPECT_EQ(SkinAttachControl(ok, L"OkButton", nullptr), 1) << "found anywhere without an owner";
    ASSERT_EQ(SkinAttachControl(ok, L"OkButton", L"Owner"), 1);
    EXPECT_STREQ(Reg().FindObject(ok)->RecordName(), "OkButton");
    EXPECT_EQ(SkinAttachControl(ok, nullptr, nullptr), 0);
    EXPECT_EQ(SkinThreadError(), 8u);
    SkinSetThreadError(0);
    EXPECT_EQ(SkinAttachControl(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4321)), L"Edit", nullptr), 0);
    EXPECT_EQ(SkinThreadError(), 8u);

    ASSERT_EQ(SkinAttachControl(check, L"CheckBox", nullptr), 1);
    SkinLiveWindow* const checkObject = Reg().FindObject(check);
    EXPECT_EQ(checkObject->TypeId(), 5u);
    struct Change {
        HWND window;
        wchar_t const* record;
        int result;
    };
    Change const changes[] = {
        {check, L"Button", 1},   // a check box may become push-like
        {check, L"CheckBox", 1}, // and back
        {check, L"Static", 0},
        {edit, L"Edit", 1},
        {edit, L"Button", 0},
        {edit, L"RichEdit", 0},
    };
    for (Change const& c : changes) {
        EXPECT_EQ(SkinAttachControl(c.window, c.record, nullptr), c.result);
        if (!c.result) {
            EXPECT_EQ(SkinThreadError(), 8u);
        }
    }
    EXPECT_EQ(Reg().FindObject(check), checkObject);
    EXPECT_STREQ(checkObject->RecordName(), "CheckBox");
    EXPECT_STREQ(Reg().FindObject(edit)->RecordName(), "Edit");
}

TEST_F(Registry, FailedAttachLeavesNothingRegistered)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    Rules().refuse = {4};
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    HWND const vetoed = Control(L"Button", BS_PUSHBUTTON, frame, 1);
    HWND const edit = Control(L"Edit", 0, frame, 2);

    EXPECT_EQ(SkinAttachControl(vetoed, L"Button", nullptr), 0);
    EXPECT_FALSE(Reg().FindObject(vetoed));
    EXPECT_EQ(Recorder::Live(), 0);
    EXPECT_EQ(ProcOf(vetoed), GetClassLongPtrW(vetoed, GCLP_WNDPROC));

    // In a container's walk: the edit is skinned, the vetoed button is not, nor in the map.
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    SkinLiveWindow* const container = Reg().FindObject(frame);
    EXPECT_TRUE(container->FindChild(edit));
    EXPECT_FALSE(container->FindChild(vetoed));
    EXPECT_FALSE(Reg().FindObject(vetoed));
    EXPECT_EQ(Reg().Count(), 2u);

    // A frame that cannot attach leaves its children unskinned too.
    Rules().refuse = {1};
    HWND const second = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(second);
    HWND const inner = Control(L"Edit", 0, second, 3);
    EXPECT_EQ(SkinAttachFrame(second, L"MainFrame"), 0);
    EXPECT_FALSE(Reg().FindObject(second));
    EXPECT_FALSE(Reg().FindObject(inner));
    EXPECT_EQ(ProcOf(inner), GetClassLongPtrW(inner, GCLP_WNDPROC));
    EXPECT_EQ(Reg().Count(), 2u);
}

TEST_F(Registry, ToolbarAttachRefusesRegisteredWindows)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const parent = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(parent);
    HWND const toolbar = Control(L"ToolbarWindow32", 0, parent, 1);
    HWND const second = Control(L"ToolbarWindow32", 0, parent, 2);
    ASSERT_EQ(SkinAttachControl(toolbar, L"ToolBar", nullptr), 1);
    SkinLiveWindow* const first = Reg().FindObject(toolbar);
    EXPECT_FALSE(Reg().AttachToolbar(toolbar));
    EXPECT_EQ(Reg().FindObject(toolbar), first);
    EXPECT_EQ(ProcOf(toolbar), reinterpret_cast<LONG_PTR>(&SkinWindowProc));
    ASSERT_TRUE(Reg().AttachToolbar(second));
    EXPECT_EQ(AsRecorder(Reg().FindObject(second))->kind, SkinMakeKind::Toolbar);
    EXPECT_EQ(Recorder::Live(), 2);
}

TEST_F(Registry, ChildWalkGoesDeepestFirstAndMatchesControlIds)
{
    RegisterTestClass(L"Link Window");
    SkinRecipe skin = StandardSkin();
    auto frameRecord = Rec(1, "Main");
    frameRecord->AddChild(Rec(4, "OkButton", 100));
    frameRecord->AddChild(Rec(4, "Other", 999));
    skin.Add(std::move(frameRecord));
    ASSERT_EQ(LoadSkin(skin), 1);

    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    HWND const ok = Control(L"Button", BS_PUSHBUTTON, frame, 100);
    HWND const cancel = Control(L"Button", BS_PUSHBUTTON, frame, 101);
    HWND const group = Control(L"Static", 0, frame, 150);
    HWND const nested = Control(L"Edit", 0, group, 200);
    HWND const link = Control(L"Link Window", 0, frame, 300);
    HWND const unknown = TestWindow(WS_CHILD, frame, 400);
    ASSERT_EQ(SkinAttachFrame(frame, L"Main"), 1);

    EXPECT_LT(LogIndex("attach 7 200"), LogIndex("attach 14 150")) << "the nested edit first";
    EXPECT_STREQ(Reg().FindObject(ok)->RecordName(), "OkButton");
    EXPECT_STREQ(Reg().FindObject(cancel)->RecordName(), "Button") << "by type";
    SkinLiveWindow* const linkObject = Reg().FindObject(link);
    ASSERT_TRUE(linkObject);
    EXPECT_EQ(linkObject->TypeId(), 41u);
    EXPECT_EQ(linkObject->RecordType(), 14u) << "a link window is drawn as a Static";
    EXPECT_FALSE(Reg().FindObject(unknown));
    SkinLiveWindow* const container = Reg().FindObject(frame);
    for (HWND child : {ok, cancel, group, nested, link}) {
        EXPECT_EQ(container->FindChild(child), Reg().FindObject(child));
        EXPECT_EQ(Reg().FindObject(child)->Owner(), container);
    }

    // A child the container no longer finds a record for is let go.
    Rules().noObject = {};
    Reg().Detach(ok, false);
    EXPECT_FALSE(container->FindChild(ok)) << "a deleted object leaves its container's map";
}

TEST_F(Registry, FindsTheSkinnedAncestor)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    HWND const panel = TestWindow(WS_CHILD, frame, 1);
    HWND const button = Control(L"Button", BS_PUSHBUTTON, panel, 2);
    HWND const mdiChild = TestWindow(WS_CHILD, frame, 3, WS_EX_MDICHILD);
    HWND const inMdi = TestWindow(WS_CHILD, mdiChild, 4);
    HWND const popup = TestWindow(WS_POPUP, frame);
    Keep(popup);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    SkinLiveWindow* const container = Reg().FindObject(frame);
    ASSERT_TRUE(Reg().FindObject(button)) << "a Button record passes the search on";

    struct Case {
        char const* what;
        HWND window;
        SkinLiveWindow* expected;
    };
    Case const cases[] = {
        {"frame", frame, container},    {"child", panel, container}, {"control", button, container},
        {"MDI child", inMdi, nullptr},  {"popup", popup, nullptr},   {"null", nullptr, nullptr},
    };
    for (Case const& c : cases) EXPECT_EQ(Reg().FindSkinnedAncestor(c.window), c.expected) << c.what;

    // A registered window holding no record is an answer itself.
    auto* bare = new Recorder(SkinMakeKind::Control, 14, nullptr);
    ASSERT_TRUE(Reg().SetWindowObject(bare, popup));
    EXPECT_EQ(Reg().FindSkinnedAncestor(popup), bare);
    EXPECT_FALSE(Reg().SetWindowObject(bare, popup)) << "registered already";
    EXPECT_TRUE(Reg().Detach(popup, false));
    EXPECT_FALSE(Reg().Detach(popup, false));
}

TEST_F(Registry, HookSkinsDialogsOnlyWithADefaultSkin)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const plain = TestDialog({{L"Button", BS_PUSHBUTTON, 10}});
    Keep(plain);
    EXPECT_FALSE(Reg().FindObject(plain));
    EXPECT_FALSE(Reg().FindObject(GetDlgItem(plain, 10)));

    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Dialog"), 1);
    HWND const dialog = TestDialog({{L"Button", BS_PUSHBUTTON, 10}, {L"Edit", 0, 11}, {L"Static", 0, 12}});
    Keep(dialog);
    SkinLiveWindow* const container = Reg().FindObject(dialog);
    ASSERT_TRUE(container);
    EXPECT_STREQ(container->RecordName(), "Dialog");
    for (int id : {10, 11, 12}) {
        SkinLiveWindow* const control = Reg().FindObject(GetDlgItem(dialog, id));
        ASSERT_TRUE(control) << id;
        EXPECT_EQ(container->FindChild(GetDlgItem(dialog, id)), control);
    }
    EXPECT_EQ(Reg().Count(), 4u);
    DestroyWindow(dialog);
    EXPECT_EQ(Reg().Count(), 0u);
    EXPECT_EQ(Recorder::Live(), 0);

    // A name of no FrameWnd record skins nothing.
    ASSERT_EQ(SkinSetDefaultDialogSkin(L"Button"), 1);
    HWND const wrong = TestDialog({});
    Keep(wrong);
    EXPECT_FALSE(Reg().FindObject(wrong));
}

TEST_F(Registry, HookSkinsControlsCreatedUnderASkinnedFrame)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    HWND const panel = TestWindow(WS_CHILD, frame, 1);
    HWND const edit = Control(L"Edit", 0, panel, 2);
    SkinLiveWindow* const object = Reg().FindObject(edit);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Owner(), Reg().FindObject(frame));
    EXPECT_EQ(Reg().FindObject(frame)->FindChild(edit), object);
    // Created elsewhere: not skinned.
    HWND const loose = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(loose);
    EXPECT_FALSE(Reg().FindObject(Control(L"Edit", 0, loose, 3)));
    // The child's WM_NCDESTROY drops it from its container as well.
    DestroyWindow(edit);
    EXPECT_FALSE(Reg().FindObject(frame)->FindChild(edit));
}

TEST_F(Registry, HookSkinsOnlyToolbarsOfToolWindows)
{
    RegisterTestClass(L"AfxControlBar70sud");
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const top = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(top);
    HWND const tool = TestWindow(WS_POPUP, top, 0, WS_EX_TOOLWINDOW);
    HWND const rebar = CreateWindowExW(WS_EX_TOOLWINDOW, L"ReBarWindow32", L"", WS_CHILD, 0, 0, 100, 30, tool,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND const controlBar = TestWindow(WS_POPUP, top, 0, WS_EX_TOOLWINDOW, L"AfxControlBar70sud");
    HWND const plainPopup = TestWindow(WS_POPUP, top);
    HWND const lonelyTool = TestWindow(WS_POPUP, nullptr, 0, WS_EX_TOOLWINDOW);
    for (HWND w : {tool, controlBar, plainPopup, lonelyTool}) Keep(w);
    struct Case {
        char const* what;
        HWND parent;
        bool skinned;
    };
    Case const cases[] = {
        {"tool window", tool, true},
        {"rebar", rebar, false},
        {"control bar", controlBar, false},
        {"no tool window", plainPopup, false},
        {"tool window without a parent", lonelyTool, false},
    };
    for (Case const& c : cases) {
        HWND const toolbar = Control(L"ToolbarWindow32", 0, c.parent, 7);
        ASSERT_TRUE(toolbar) << c.what;
        SkinLiveWindow* const object = Reg().FindObject(toolbar);
        EXPECT_EQ(object != nullptr, c.skinned) << c.what;
        if (object) {
            EXPECT_EQ(AsRecorder(object)->kind, SkinMakeKind::Toolbar);
        }
    }
}

TEST_F(Registry, MessagesReachTheObjectAndTheWindowsOwnProcedure)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    auto* object = AsRecorder(Reg().FindObject(frame));
    SendMessageW(frame, WM_APP + 7, 1, 2);
    EXPECT_EQ(std::count(object->messages.begin(), object->messages.end(), WM_APP + 7), 1);
    EXPECT_EQ(OwnCount(frame, WM_APP + 7), 1);

    // WM_NCDESTROY: the own procedure gets it, then the object goes.
    EventLog().clear();
    DestroyWindow(frame);
    int const own = LogIndex("own 130 SkinTestWnd");
    int const deleted = LogIndex("deleted 1");
    ASSERT_GE(own, 0);
    EXPECT_LT(own, deleted);
    EXPECT_EQ(Reg().Count(), 0u);
    EXPECT_EQ(Recorder::Live(), 0);
}

TEST_F(Registry, DetachUnderALaterSubclassKeepsBothProcedures)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const parent = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(parent);
    HWND const label = TestWindow(WS_CHILD, parent, 5);
    ASSERT_EQ(SkinAttachControl(label, L"Static", nullptr), 1);
    gOuterCount = 0;
    gOuterPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProc)));
    ASSERT_EQ(reinterpret_cast<LONG_PTR>(gOuterPrevious), reinterpret_cast<LONG_PTR>(&SkinWindowProc));

    ASSERT_TRUE(Reg().Detach(label, false));
    EXPECT_EQ(ProcOf(label), reinterpret_cast<LONG_PTR>(&OuterProc)) << "the later subclass stays";
    EXPECT_FALSE(GetPropW(label, L"OBJECT"));
    SendMessageW(label, WM_APP + 7, 0, 0);
    EXPECT_EQ(gOuterCount, 1);
    EXPECT_EQ(OwnCount(label, WM_APP + 7), 1) << "the own procedure still reached";

    // The outer subclass leaves; the chain still ends in the window's own procedure.
    SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gOuterPrevious));
    SendMessageW(label, WM_APP + 7, 0, 0);
    EXPECT_EQ(OwnCount(label, WM_APP + 7), 2);
    // Such a window is not taken over a second time.
    EXPECT_EQ(SkinAttachControl(label, L"Static", nullptr), 0);
    EXPECT_EQ(Recorder::Live(), 0);
    DestroyWindow(label);
}

TEST_F(Registry, DestroyAndLoadFromInsideTheWindowsOwnHandler)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const parent = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(parent);

    // DestroyWindow from the object's own handler: deleted at the outermost return.
    HWND const doomed = TestWindow(WS_CHILD, parent, 1);
    ASSERT_EQ(SkinAttachControl(doomed, L"Static", nullptr), 1);
    auto* object = AsRecorder(Reg().FindObject(doomed));
    object->hookMessage = WM_APP + 7;
    object->hook = [](HWND w) { DestroyWindow(w); };
    EventLog().clear();
    SendMessageW(doomed, WM_APP + 7, 0, 0);
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_EQ(Recorder::Live(), 0);
    ASSERT_GE(LogIndex("returned 14"), 0);
    EXPECT_LT(LogIndex("returned 14"), LogIndex("deleted 14")) << "deleted under its own handler";

    // A load without a Static record from inside the handler: the object lets go and is deleted
    // after the handler; the message still reaches the window's own procedure.
    HWND const label = TestWindow(WS_CHILD, parent, 2);
    ASSERT_EQ(SkinAttachControl(label, L"Static", nullptr), 1);
    object = AsRecorder(Reg().FindObject(label));
    object->hookMessage = WM_APP + 7;
    object->hook = [](HWND) {
        SkinRecipe without;
        without.Add(Rec(1, "MainFrame"));
        LoadSkin(without);
    };
    EventLog().clear();
    SendMessageW(label, WM_APP + 7, 0, 0);
    EXPECT_LT(LogIndex("returned 14"), LogIndex("deleted 14"));
    EXPECT_FALSE(Reg().FindObject(label));
    EXPECT_EQ(Recorder::Live(), 0);
    EXPECT_EQ(OwnCount(label, WM_APP + 7), 1);
    EXPECT_EQ(ProcOf(label), Own());
    DestroyWindow(label);
}

TEST_F(Registry, NewSkinsReRecordOrDropEveryWindow)
{
    SkinRecipe skin = StandardSkin();
    skin.Add(Rec(14, "Label"));
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const parent = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(parent);
    HWND const label = TestWindow(WS_CHILD, parent, 1);
    HWND const dropped = TestWindow(WS_CHILD, parent, 2);
    HWND const staying = TestWindow(WS_CHILD, parent, 3);
    HWND const rich = TestWindow(WS_CHILD, parent, 4);
    ASSERT_EQ(SkinAttachControl(label, L"Label", nullptr), 1);
    ASSERT_EQ(SkinAttachControl(dropped, L"Slider", nullptr), 1);
    Rules().mayStay = {10};
    ASSERT_EQ(SkinAttachControl(staying, L"ProgressBar", nullptr), 1);
    // A rich edit drawn from an Edit record.
    auto* richObject = new Recorder(SkinMakeKind::Control, 30, nullptr);
    ASSERT_TRUE(Reg().SetWindowObject(richObject, rich));
    richObject->SetSkinObject(SkinFindObject(L"Edit"));
    ASSERT_TRUE(richObject->Attach(rich));

    SkinRecipe next;
    next.Add(Rec(4, "Label"));  // a namesake of another class
    next.Add(Rec(14, "Static"));
    next.Add(Rec(7, "Edit"));
    next.Add(Rec(30, "RichEdit"));
    ASSERT_EQ(LoadSkin(next), 1);

    SkinLiveWindow* const labelObject = Reg().FindObject(label);
    ASSERT_TRUE(labelObject);
    EXPECT_STREQ(labelObject->RecordName(), "Static") << "by type, not the Button namesake";
    EXPECT_EQ(labelObject->RecordType(), 14u);
    EXPECT_STREQ(richObject->RecordName(), "Edit");
    EXPECT_EQ(richObject->RecordType(), 7u);
    EXPECT_FALSE(Reg().FindObject(dropped)) << "no Slider record";
    EXPECT_EQ(ProcOf(dropped), Own());
    SkinLiveWindow* const stayingObject = Reg().FindObject(staying);
    ASSERT_TRUE(stayingObject);
    EXPECT_EQ(stayingObject->GetSkinObject(), nullptr) << "no record of the deleted skin";
    for (HWND w : {label, rich}) EXPECT_TRUE(Reg().IsCurrentRecord(Reg().FindObject(w)->GetSkinObject()));
}

TEST_F(Registry, ColourChangeGoesToTopLevelWindowsOnly)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    HWND const child = TestWindow(WS_CHILD, frame, 1);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    ASSERT_EQ(SkinAttachControl(child, L"Static", nullptr), 1);
    int const before = OwnCount(frame, WM_SYSCOLORCHANGE);
    SkinRecipe next = StandardSkin();
    ASSERT_EQ(LoadSkin(next), 1);
    EXPECT_EQ(OwnCount(frame, WM_SYSCOLORCHANGE), before + 1);
    EXPECT_EQ(OwnCount(child, WM_SYSCOLORCHANGE), 0);
}

TEST_F(Registry, ColourChangeHandlerThatDestroysAndCreatesWindows)
{
    SkinRecipe skin = StandardSkin();
    ASSERT_EQ(LoadSkin(skin), 1);
    HWND const a = TestWindow(WS_OVERLAPPEDWINDOW);
    HWND const b = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(a);
    Keep(b);
    ASSERT_EQ(SkinAttachFrame(a, L"MainFrame"), 1);
    ASSERT_EQ(SkinAttachFrame(b, L"MainFrame"), 1);
    HWND created = nullptr;
    bool armed = false;
    auto handler = [&](HWND self, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_SYSCOLORCHANGE && armed) {
            armed = false;
            DestroyWindow(self == a ? b : a);
            created = TestWindow(WS_OVERLAPPEDWINDOW);
            SkinAttachFrame(created, L"MainFrame");
            Control(L"Edit", 0, created, 9);
        }
        return false;
    };
    SetTestHandler(a, handler);
    SetTestHandler(b, handler);
    armed = true;
    SkinRecipe next = StandardSkin();
    ASSERT_EQ(LoadSkin(next), 1);
    ASSERT_TRUE(created);
    Keep(created);
    EXPECT_EQ(IsWindow(a) + IsWindow(b), 1);
    EXPECT_EQ(Reg().Count(), 3u) << "the survivor, the new frame and its edit";
    for (HWND w : {a, b, created, GetDlgItem(created, 9)}) {
        if (!IsWindow(w)) continue;
        SkinLiveWindow* const object = Reg().FindObject(w);
        ASSERT_TRUE(object);
        EXPECT_TRUE(Reg().IsCurrentRecord(object->GetSkinObject()));
    }
}

TEST_F(Registry, BalancedOverInitLoadAttachExitCycles)
{
    SkinLibExit();
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    HWND const edit = Control(L"Edit", 0, frame, 1);
    LONG_PTR const editProc = ProcOf(edit);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
        ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
        ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
        ASSERT_EQ(Reg().Count(), 2u);
        SkinLibExit();
        ASSERT_EQ(Reg().Count(), 0u);
        ASSERT_EQ(Recorder::Live(), 0);
        ASSERT_EQ(ProcOf(frame), Own());
        ASSERT_EQ(ProcOf(edit), editProc);
    }
    // No hook acts after exit.
    HWND const after = TestWindow(WS_CHILD, frame, 2);
    EXPECT_FALSE(Reg().FindObject(after));
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
}

TEST_F(Registry, BalancedOverAlternatingLoads)
{
    SkinRecipe first = StandardSkin();
    SkinRecipe second = StandardSkin();
    second.Add(Rec(1, "Extra"));
    TempFile one(PackSkin(first), L"skin-one.smf");
    TempFile two(PackSkin(second), L"skin-two.smf");
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
    HWND const frame = TestWindow(WS_OVERLAPPEDWINDOW);
    Keep(frame);
    HWND const button = Control(L"Button", BS_PUSHBUTTON, frame, 1);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(SkinLoadFromFile(i % 2 ? two.Path() : one.Path()), 1);
        ASSERT_EQ(Reg().Count(), 2u);
        ASSERT_EQ(Recorder::Live(), 2);
        ASSERT_TRUE(Reg().IsCurrentRecord(Reg().FindObject(button)->GetSkinObject()));
    }
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
}
