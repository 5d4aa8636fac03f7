// Buttons, check boxes, radio buttons and group boxes under the skin: which controls are skinned,
// clicks with the mouse and the space bar as the native buttons have them, check states, radio
// groups, the pressed look on screen when the message returns, fonts and detaching.
#include "controlsfixture.h"

#include "controls/skincheckbox.h"
#include "controls/skincombobox.h"
#include "controls/skinedit.h"
#include "controls/skingroupbox.h"
#include "controls/skinlistbox.h"
#include "controls/skinpushbutton.h"
#include "controls/skinradiobutton.h"
#include "registry/skinregistry.h"
#include "skinrecords.h"
#include "support/skincapture.h"
#include "api/vellumkit.h"
#include "core/skinslots.h"
#include "win/skindraw.h"
#include "support/testpointer.h"

#include <string>
#include <typeinfo>

namespace {

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

void Click(HWND window, int x = 5, int y = 5)
{
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, At(x, y));
}

UINT Check(HWND window)
{
    return static_cast<UINT>(SendMessageW(window, BM_GETCHECK, 0, 0));
}

TEST_F(ControlsTest, EachKindOfControlGetsItsClassAndRefusedOnesStayNative)
{
    WNDPROC vetoedProc = nullptr;
    OpenDialog([&](HWND dialog) {
        vetoedProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(GetDlgItem(dialog, IDC_LIST_VETOED), GWLP_WNDPROC));
    });
    struct Row {
        int id;
        std::type_info const* expected;  // null: stays native
    } const rows[] = {
        {IDC_PUSH, &typeid(SkinPushButton)},        {IDC_DEFAULT, &typeid(SkinPushButton)},
        {IDC_PUSH_ICON, &typeid(SkinPushButton)},   {IDC_PUSHLIKE, &typeid(SkinCheckBox)},
        {IDC_OWNERDRAWN, nullptr},                  {IDC_CHECK, &typeid(SkinCheckBox)},
        {IDC_THREESTATE, &typeid(SkinCheckBox)},    {IDC_RADIO_A1, &typeid(SkinRadioButton)},
        {IDC_GROUP, &typeid(SkinGroupBox)},         {IDC_EDIT, &typeid(SkinEdit)},
        {IDC_RICHEDIT, &typeid(SkinEdit)},          {IDC_LIST, &typeid(SkinListBox)},
        {IDC_LIST_OWNERDRAWN, nullptr},             {IDC_LIST_VETOED, nullptr},
        {IDC_COMBO_LIST, &typeid(SkinComboBox)},    {IDC_COMBO_DROPDOWN, &typeid(SkinComboBox)},
        {IDC_COMBO_SIMPLE, nullptr},                {IDC_COMBO_OWNERDRAWN, &typeid(SkinComboBox)},
    };
    for (Row const& row : rows) {
        SkinLiveWindow* const object = Object(row.id);
        if (!row.expected) {
            EXPECT_EQ(object, nullptr) << row.id;
            EXPECT_EQ(GetPropW(Item(row.id), L"OBJECT"), nullptr) << row.id;
            continue;
        }
        ASSERT_NE(object, nullptr) << row.id;
        EXPECT_EQ(typeid(*object), *row.expected) << row.id;
        EXPECT_EQ(object->Window(), Item(row.id));
    }
    // Every edit object draws as a rich edit first.
    EXPECT_EQ(Object(IDC_EDIT)->TypeId(), 30u);
    EXPECT_EQ(Object(IDC_EDIT)->RecordType(), 7u);
    EXPECT_EQ(Object(IDC_RICHEDIT)->RecordType(), 30u);
    // The vetoed list keeps its own procedure.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Item(IDC_LIST_VETOED), GWLP_WNDPROC)), vetoedProc);
    // The list of a simple combo box is drawn as a list box.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(Item(IDC_COMBO_SIMPLE), &info));
    EXPECT_NE(dynamic_cast<SkinListBox*>(SkinRegistry().FindObject(info.hwndList)), nullptr);
}

TEST_F(ControlsTest, ClickInsideSendsOneClickAndReleaseOutsideNone)
{
    OpenDialog();
    HWND const push = Item(IDC_PUSH);
    Click(push);
    Pump();
    EXPECT_EQ(CommandCount(IDC_PUSH, BN_CLICKED), 1);

    // Released outside: no click, no change of a check box.
    HWND const check = Item(IDC_CHECK);
    Commands().clear();
    SendMessageW(check, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    SendMessageW(check, WM_MOUSEMOVE, MK_LBUTTON, At(-20, 5));
    EXPECT_FALSE(ObjectAs<SkinCheckBox>(IDC_CHECK)->Pressed());
    SendMessageW(check, WM_LBUTTONUP, 0, At(-20, 5));
    Pump();
    EXPECT_EQ(CommandCount(IDC_CHECK, BN_CLICKED), 0);
    EXPECT_EQ(Check(check), BST_UNCHECKED);
    EXPECT_EQ(GetCapture(), nullptr);

    // Out and back in before the release: pressed again, one click.
    SendMessageW(check, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    SendMessageW(check, WM_MOUSEMOVE, MK_LBUTTON, At(-20, 5));
    SendMessageW(check, WM_MOUSEMOVE, MK_LBUTTON, At(6, 5));
    EXPECT_TRUE(ObjectAs<SkinCheckBox>(IDC_CHECK)->Pressed());
    SendMessageW(check, WM_LBUTTONUP, 0, At(6, 5));
    Pump();
    EXPECT_EQ(CommandCount(IDC_CHECK, BN_CLICKED), 1);
    EXPECT_EQ(Check(check), BST_CHECKED);
    // The low word of wParam is the id, lParam the button.
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(ControlsTest, SpaceBarTogglesOnceAndAKeyUpAloneDoesNothing)
{
    OpenDialog();
    HWND const check = Item(IDC_CHECK);
    SetFocus(check);
    SendMessageW(check, WM_KEYDOWN, VK_SPACE, 0x00390001);
    EXPECT_TRUE(ObjectAs<SkinCheckBox>(IDC_CHECK)->Pressed());
    SendMessageW(check, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001));
    Pump();
    EXPECT_EQ(Check(check), BST_CHECKED);
    EXPECT_EQ(CommandCount(IDC_CHECK, BN_CLICKED), 1);

    // A key-up whose key-down went to another window.
    SendMessageW(check, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001));
    Pump();
    EXPECT_EQ(Check(check), BST_CHECKED);
    EXPECT_EQ(CommandCount(IDC_CHECK, BN_CLICKED), 1);
}

TEST_F(ControlsTest, ThreeStateBoxCyclesAndOtherKindsAreLeftToTheApplication)
{
    OpenDialog();
    HWND const box = Item(IDC_THREESTATE);
    CheckDlgButton(Dialog(), IDC_THREESTATE, BST_UNCHECKED);
    UINT const expected[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED};
    for (UINT state : expected) {
        Click(box);
        EXPECT_EQ(Check(box), state);
    }
    Pump();
    EXPECT_EQ(CommandCount(IDC_THREESTATE, BN_CLICKED), 3);

    // A plain check box (not automatic) keeps its state.
    SetWindowLongPtrW(box, GWL_STYLE, (GetWindowLongPtrW(box, GWL_STYLE) & ~0x1F) | BS_CHECKBOX);
    Click(box);
    EXPECT_EQ(Check(box), BST_UNCHECKED);
}

TEST_F(ControlsTest, RadioClickChecksItsGroupOnly)
{
    OpenDialog();
    Click(Item(IDC_RADIO_A3));
    EXPECT_EQ(Check(Item(IDC_RADIO_A1)), BST_UNCHECKED);
    EXPECT_EQ(Check(Item(IDC_RADIO_A2)), BST_UNCHECKED);
    EXPECT_EQ(Check(Item(IDC_RADIO_A3)), BST_CHECKED);
    EXPECT_EQ(Check(Item(IDC_RADIO_B1)), BST_UNCHECKED);
    EXPECT_EQ(Check(Item(IDC_RADIO_B2)), BST_CHECKED);
    // The first of a group finds its group forwards.
    Click(Item(IDC_RADIO_B1));
    EXPECT_EQ(Check(Item(IDC_RADIO_B1)), BST_CHECKED);
    EXPECT_EQ(Check(Item(IDC_RADIO_B2)), BST_UNCHECKED);
    EXPECT_EQ(Check(Item(IDC_RADIO_A3)), BST_CHECKED);
}

TEST_F(ControlsTest, SetCheckKeepsAHiddenBoxHidden)
{
    OpenDialog();
    HWND const hidden = Item(IDC_HIDDEN);
    ASSERT_FALSE(IsWindowVisible(hidden));
    SendMessageW(hidden, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_FALSE(GetWindowLongPtrW(hidden, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(Check(hidden), BST_CHECKED);
    // A visible one stays visible.
    SendMessageW(Item(IDC_CHECK), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(IsWindowVisible(Item(IDC_CHECK)));
}

TEST_F(ControlsTest, LostCaptureOrFocusEndsThePressWithoutAClick)
{
    OpenDialog();
    HWND const push = Item(IDC_PUSH);
    SendMessageW(push, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    ASSERT_TRUE(ObjectAs<SkinPushButton>(IDC_PUSH)->Pressed());
    SetCapture(Dialog());  // a box opening takes the mouse
    EXPECT_FALSE(ObjectAs<SkinPushButton>(IDC_PUSH)->Pressed());
    ReleaseCapture();
    SendMessageW(push, WM_LBUTTONUP, 0, At(5, 5));
    Pump();
    EXPECT_EQ(CommandCount(IDC_PUSH, BN_CLICKED), 0);

    HWND const check = Item(IDC_CHECK);
    SetFocus(check);
    SendMessageW(check, WM_KEYDOWN, VK_SPACE, 0x00390001);
    ASSERT_TRUE(ObjectAs<SkinCheckBox>(IDC_CHECK)->Pressed());
    SetFocus(push);
    EXPECT_FALSE(ObjectAs<SkinCheckBox>(IDC_CHECK)->Pressed());
    SendMessageW(check, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001));
    Pump();
    EXPECT_EQ(CommandCount(IDC_CHECK, BN_CLICKED), 0);
    EXPECT_EQ(Check(check), BST_UNCHECKED);
}

TEST_F(ControlsTest, ThePressedLookIsOnScreenWhenTheMessageReturns)
{
    OpenDialog();
    HWND const push = Item(IDC_PUSH);
    auto* const button = ObjectAs<SkinPushButton>(IDC_PUSH);
    ASSERT_NE(button, nullptr);
    int const before = TestDialogHost::BackgroundRequests();
    SendMessageW(push, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(button->CurrentSet(), 1);
    EXPECT_GT(TestDialogHost::BackgroundRequests(), before) << "the parent paints under the button";

    // The window's pixels are the picture of the pressed set, without a paint message between.
    RECT client;
    GetClientRect(push, &client);
    HDC const screen = GetDC(push);
    SkinMemDC expected(screen, client.right, client.bottom);
    button->DrawControl(expected.Get());
    int differing = 0;
    for (int y = 2; y < client.bottom - 2; y += 3)
        for (int x = 2; x < client.right - 2; x += 3)
            if (GetPixel(screen, x, y) != GetPixel(expected.Get(), x, y)) ++differing;
    ReleaseDC(push, screen);
    EXPECT_EQ(differing, 0);
    SendMessageW(push, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(button->CurrentSet(), 3) << "focused after the click";
}

TEST_F(ControlsTest, FontsAreTakenOverAndGivenBack)
{
    HFONT dialogFont = nullptr;
    OpenDialog([&](HWND dialog) { dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)); });
    SkinDataManager const* skin = SkinRegistry().CurrentSkin();
    for (int id : {IDC_PUSH, IDC_CHECK, IDC_RADIO_A1, IDC_GROUP, IDC_EDIT, IDC_LIST, IDC_COMBO_LIST}) {
        SkinLiveWindow* const object = Object(id);
        ASSERT_NE(object, nullptr) << id;
        HFONT const recordFont = SkinRecordFont(object->GetSkinObject());
        ASSERT_NE(recordFont, nullptr) << id;
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Item(id), WM_GETFONT, 0, 0)), recordFont) << id;
    }
    (void)skin;
    // Detached: the dialog's font is back.
    HWND const push = Item(IDC_PUSH);
    ASSERT_TRUE(SkinRegistry().Detach(push, false));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(push, WM_GETFONT, 0, 0)), dialogFont);

    // A control that had the system font (none set) gets none back.
    HWND const bare = CreateWindowExW(0, L"Button", L"Bare", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 300, 200, 60, 20, Dialog(),
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(1190)), GetModuleHandleW(nullptr), nullptr);
    ASSERT_EQ(SendMessageW(bare, WM_GETFONT, 0, 0), 0);
    SkinLiveWindow* const host = SkinRegistry().FindObject(Dialog());
    ASSERT_TRUE(SkinRegistry().AttachChild(host, bare, host->GetSkinObject()));
    Pump();
    EXPECT_NE(SendMessageW(bare, WM_GETFONT, 0, 0), 0);
    ASSERT_TRUE(SkinRegistry().Detach(bare, false));
    EXPECT_EQ(SendMessageW(bare, WM_GETFONT, 0, 0), 0);
}

TEST_F(ControlsTest, DetachPutsProcedureStyleAndRegionBack)
{
    WNDPROC groupProc = nullptr, checkProc = nullptr;
    LONG_PTR groupEx = 0;
    OpenDialog([&](HWND dialog) {
        groupProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(GetDlgItem(dialog, IDC_GROUP), GWLP_WNDPROC));
        checkProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(GetDlgItem(dialog, IDC_PUSHLIKE), GWLP_WNDPROC));
        groupEx = GetWindowLongPtrW(GetDlgItem(dialog, IDC_GROUP), GWL_EXSTYLE);
        HWND const empty = GetDlgItem(dialog, IDC_GROUP_EMPTY);
        SetWindowLongPtrW(empty, GWL_EXSTYLE, GetWindowLongPtrW(empty, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    });
    HWND const group = Item(IDC_GROUP);
    EXPECT_TRUE(GetWindowLongPtrW(group, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    ASSERT_TRUE(SkinRegistry().Detach(group, false));
    EXPECT_EQ(GetWindowLongPtrW(group, GWL_EXSTYLE), groupEx);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(group, GWLP_WNDPROC)), groupProc);
    EXPECT_EQ(GetPropW(group, L"OBJECT"), nullptr);
    // A box that was transparent before it was skinned stays so.
    HWND const empty = Item(IDC_GROUP_EMPTY);
    ASSERT_TRUE(SkinRegistry().Detach(empty, false));
    EXPECT_TRUE(GetWindowLongPtrW(empty, GWL_EXSTYLE) & WS_EX_TRANSPARENT);

    HWND const pushLike = Item(IDC_PUSHLIKE);
    ASSERT_TRUE(SkinRegistry().Detach(pushLike, false));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(pushLike, GWLP_WNDPROC)), checkProc);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(pushLike, probe), ERROR) << "no region of ours is left";
    DeleteObject(probe);
}

TEST_F(ControlsTest, PushLikeStyleChangesTheShape)
{
    OpenDialog();
    HWND const check = Item(IDC_CHECK);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(check, probe), ERROR);
    SetWindowLongPtrW(check, GWL_STYLE, GetWindowLongPtrW(check, GWL_STYLE) | BS_PUSHLIKE);
    EXPECT_NE(GetWindowRgn(check, probe), ERROR);
    SetWindowLongPtrW(check, GWL_STYLE, GetWindowLongPtrW(check, GWL_STYLE) & ~BS_PUSHLIKE);
    EXPECT_EQ(GetWindowRgn(check, probe), ERROR);
    DeleteObject(probe);
}

TEST_F(ControlsTest, PaintingNeverErasesButtonsListsAndCombos)
{
    static int erases[2000];
    static WNDPROC own[2000];
    std::fill(std::begin(erases), std::end(erases), 0);
    int const ids[] = {IDC_PUSH, IDC_CHECK, IDC_RADIO_A1, IDC_GROUP, IDC_LIST, IDC_COMBO_LIST, IDC_EDIT};
    OpenDialog([&](HWND dialog) {
        for (int id : ids) {
            HWND const w = GetDlgItem(dialog, id);
            own[id] = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                    int const control = GetDlgCtrlID(window);
                    if (message == WM_ERASEBKGND) ++erases[control];
                    return CallWindowProcW(own[control], window, message, wParam, lParam);
                })));
        }
    });
    for (int id : ids) erases[id] = 0;
    RedrawWindow(Dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (int id : ids) {
        if (id == IDC_EDIT)
            EXPECT_GT(erases[id], 0) << "an edit erases natively";
        else
            EXPECT_EQ(erases[id], 0) << id;
    }
    CloseDialog();
}

TEST_F(ControlsTest, LongTextsAreCutToTheControl)
{
    OpenDialog();
    std::wstring const text(10000, L'W');
    HWND const right = Item(IDC_DEFAULT);
    auto const before = SkinCaptureWindow(right);
    SetWindowTextW(Item(IDC_PUSH), text.c_str());
    SetWindowTextW(Item(IDC_GROUP), text.c_str());
    SendDlgItemMessageW(Dialog(), IDC_COMBO_LIST, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageW(Dialog(), IDC_COMBO_LIST, CB_SETCURSEL, 0, 0);
    UpdateWindow(Dialog());
    Pump();
    auto const after = SkinCaptureWindow(right);
    EXPECT_EQ(before.pixels, after.pixels) << "a neighbour is untouched";
}

}  // namespace

namespace {

TEST_F(ControlsTest, AShorterGroupCaptionLeavesNothingOfTheLongerOne)
{
    OpenDialog();
    HWND const group = Item(IDC_GROUP);
    SetWindowTextW(group, L"A much longer caption than before");
    CaptureClient(Dialog());
    SetWindowTextW(group, L"G");
    HtmlPicture const incremental = CaptureClient(Dialog());
    RedrawWindow(Dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HtmlPicture const full = CaptureClient(Dialog());
    EXPECT_TRUE(incremental.pixels == full.pixels) << "the repaint after the shorter caption matches a full repaint";
}

// The part of a picture of the dialog's client area that a control covers.
std::vector<std::uint32_t> PixelsUnder(HtmlPicture const& picture, HWND dialog, HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    std::vector<std::uint32_t> pixels;
    for (int y = std::max(0L, r.top); y < std::min(static_cast<long>(picture.height), r.bottom); ++y)
        for (int x = std::max(0L, r.left); x < std::min(static_cast<long>(picture.width), r.right); ++x)
            pixels.push_back(picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                            static_cast<std::size_t>(x)]);
    return pixels;
}

TEST_F(ControlsTest, AGroupBoxGivenANewFontLeavesEveryControlInsideItShowing)
{
    OpenDialog();
    HWND const group = Item(IDC_GROUP);
    // A1 and B1 start groups of their own (as every label of a resource template does).
    for (int id : {IDC_RADIO_A1, IDC_RADIO_A2, IDC_RADIO_B1}) {
        HWND const inside = Item(id);
        RedrawWindow(inside, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        std::vector<std::uint32_t> const shown = PixelsUnder(CaptureClient(Dialog()), Dialog(), inside);
        // A new font has the box erase its old frame before it draws the new one.
        SendMessageW(group, WM_SETFONT, static_cast<WPARAM>(SendMessageW(group, WM_GETFONT, 0, 0)), TRUE);
        UpdateWindow(group);
        EXPECT_TRUE(PixelsUnder(CaptureClient(Dialog()), Dialog(), inside) == shown) << "control " << id;
    }
}

TEST_F(ControlsTest, AFailedAttachLeavesNoObjectBehind)
{
    OpenDialog();
    std::size_t const count = SkinRegistry().Count();
    // An owner-drawn button refuses any record; the registry keeps nothing of the attempt.
    EXPECT_EQ(SkinAttachControl(Item(IDC_OWNERDRAWN), L"CheckBox", nullptr), 0);
    EXPECT_EQ(SkinRegistry().Count(), count);
    EXPECT_EQ(GetPropW(Item(IDC_OWNERDRAWN), L"OBJECT"), nullptr);
    // The vetoed list the same.
    EXPECT_EQ(SkinAttachControl(Item(IDC_LIST_VETOED), L"ListBox", nullptr), 0);
    EXPECT_EQ(SkinRegistry().Count(), count);
}

}  // namespace

namespace {

HWND gTip = nullptr;
int gTipHides = 0;

void TipShow(SkinnedWindow*, wchar_t const*, SkinObject const*) {}
void TipHide(SkinnedWindow*)
{
    ++gTipHides;
}
HWND TipWindow()
{
    return gTip;
}

TEST_F(ControlsTest, TheTipStaysWhenThePointerMovesOntoIt)
{
    OpenDialog();
    HWND const push = Item(IDC_PUSH);
    // A visible tip window under the pointer.
    gTip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Static", L"tip", WS_POPUP | WS_VISIBLE, 600, 600, 80, 20, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    SkinTipSlot const previous = SetSkinTipSlot(SkinTipSlot{&TipShow, &TipHide, &TipWindow});
    gTipHides = 0;
    MovePointerTo(POINT{620, 610});
    SendMessageW(push, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageW(push, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(gTipHides, 0) << "the pointer is on the tip";
    EXPECT_FALSE(ObjectAs<SkinPushButton>(IDC_PUSH)->Hovering());
    // Not on a visible tip: hidden.
    ShowWindow(gTip, SW_HIDE);
    gTipHides = 0;
    SendMessageW(push, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageW(push, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(gTipHides, 1);
    SetSkinTipSlot(previous);
    DestroyWindow(gTip);
    gTip = nullptr;
}

TEST_F(ControlsTest, AControlUnderAnUnskinnedParentShowsTheFaceColourNotGarbage)
{
    HWND const parent = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 40, 40, 200, 60, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    HWND const check = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 150, 20, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), GetModuleHandleW(nullptr), nullptr);
    ASSERT_EQ(SkinAttachControl(check, L"CheckBox", nullptr), 1);
    Pump();
    RedrawWindow(check, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC const dc = GetDC(check);
    // Right of the glyph, where an empty caption leaves the transparent background.
    EXPECT_EQ(GetPixel(dc, 140, 10), GetSysColor(COLOR_3DFACE));
    ReleaseDC(check, dc);
    DestroyWindow(parent);
}

}  // namespace
