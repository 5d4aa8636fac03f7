// A skinned dialog (the dialog skin, from the default skin's "Dialog" record) holding one of each
// control class the toolkit skins: its picture in the virtual desktop, every control attached
// through the dialog, and GDI objects, animation workers and registry entries balanced over
// repeated open and close cycles.
#include "everycontrol.h"
#include "staticsfixture.h"

#include "api/vellumkit.h"
#include "controls/skinanimate.h"
#include "registry/skinregistry.h"
#include "support/skincapture.h"
#include "win/skingdi.h"

#include <commctrl.h>

namespace {

int gAnimationStops = 0;

void Add(HWND control, UINT message, wchar_t const* text)
{
    SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(text));
}

HTREEITEM TreeItem(HWND tree, HTREEITEM parent, wchar_t const* text)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Every control's content, set before the dialog is skinned, as an application's WM_INITDIALOG
// would; the dates are fixed so that the picture does not change with the day it is taken.
void Fill(HWND dialog)
{
    CheckDlgButton(dialog, IDC_EC_CHECK, BST_CHECKED);
    CheckDlgButton(dialog, IDC_EC_RADIO, BST_CHECKED);
    SetDlgItemTextW(dialog, IDC_EC_EDIT, L"Edit text");
    for (wchar_t const* text : {L"Alpha", L"Beta", L"Gamma", L"Delta", L"Epsilon", L"Zeta"})
        Add(GetDlgItem(dialog, IDC_EC_LIST), LB_ADDSTRING, text);
    SendDlgItemMessageW(dialog, IDC_EC_LIST, LB_SETCURSEL, 1, 0);
    for (wchar_t const* text : {L"English", L"German", L"French"}) Add(GetDlgItem(dialog, IDC_EC_COMBO), CB_ADDSTRING, text);
    SendDlgItemMessageW(dialog, IDC_EC_COMBO, CB_SETCURSEL, 0, 0);

    SCROLLINFO bar{sizeof bar, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 30, 0};
    SendDlgItemMessageW(dialog, IDC_EC_SCROLLBAR, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&bar));
    SendDlgItemMessageW(dialog, IDC_EC_TRACKBAR, TBM_SETPOS, TRUE, 40);
    SendDlgItemMessageW(dialog, IDC_EC_PROGRESS, PBM_SETPOS, 60, 0);

    HWND const list = GetDlgItem(dialog, IDC_EC_LISTVIEW);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    column.pszText = const_cast<wchar_t*>(L"Word");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 110;
    column.pszText = const_cast<wchar_t*>(L"Meaning");
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    int row = 0;
    for (wchar_t const* text : {L"house", L"tree", L"river"}) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row++;
        item.pszText = const_cast<wchar_t*>(text);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }

    HWND const tree = GetDlgItem(dialog, IDC_EC_TREEVIEW);
    HTREEITEM const root = TreeItem(tree, TVI_ROOT, L"Nouns");
    TreeItem(tree, root, L"house");
    TreeItem(tree, root, L"tree");
    TreeItem(tree, TVI_ROOT, L"Verbs");
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));

    HWND const header = GetDlgItem(dialog, IDC_EC_HEADER);
    struct {
        wchar_t const* text;
        int format;
    } const headings[] = {{L"Centre", HDF_CENTER}, {L"Right", HDF_RIGHT}};
    int index = 0;
    for (auto const& heading : headings) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.cxy = 86;
        item.fmt = HDF_STRING | heading.format;
        item.pszText = const_cast<wchar_t*>(heading.text);
        SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&item));
    }

    HWND const tab = GetDlgItem(dialog, IDC_EC_TAB);
    index = 0;
    for (wchar_t const* text : {L"One", L"Two", L"Three"}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text);
        SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&item));
    }

    HWND const calendar = GetDlgItem(dialog, IDC_EC_MONTHCAL);
    SYSTEMTIME day{2024, 3, 0, 10, 0, 0, 0, 0};
    SendMessageW(calendar, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&day));
    SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
    RECT size{};
    SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
    SetWindowPos(calendar, nullptr, 0, 0, size.right, size.bottom, SWP_NOMOVE | SWP_NOZORDER);
    SYSTEMTIME date{2024, 3, 0, 10, 13, 45, 30, 0};
    SendDlgItemMessageW(dialog, IDC_EC_DATETIME, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
}

INT_PTR CALLBACK EveryControlProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        Fill(dialog);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_EC_ANIMATE && HIWORD(wParam) == ACN_STOP) ++gAnimationStops;
        return TRUE;
    default:
        return FALSE;
    }
}

constexpr int kEveryControl[] = {IDC_EC_PUSH,     IDC_EC_CHECK,    IDC_EC_RADIO,    IDC_EC_GROUP,    IDC_EC_EDIT,
                                 IDC_EC_LIST,     IDC_EC_COMBO,    IDC_EC_SCROLLBAR, IDC_EC_TRACKBAR, IDC_EC_UPDOWN,
                                 IDC_EC_PROGRESS, IDC_EC_LISTVIEW, IDC_EC_TREEVIEW, IDC_EC_HEADER,   IDC_EC_TAB,
                                 IDC_EC_STATIC,   IDC_EC_LINK,     IDC_EC_MONTHCAL, IDC_EC_DATETIME, IDC_EC_ANIMATE};

class EveryControlTest : public StaticsTest {
protected:
    // The dialog created at (60, 60), skinned with the record "Dialog", shown in front, and its
    // animation showing the clip's third frame (one colour but for its key pixel).
    HWND OpenDialog()
    {
        gAnimationStops = 0;
        HWND const dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_EVERY_CONTROL), nullptr,
                                               EveryControlProc, 0);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        SetWindowPos(dialog, HWND_TOP, 60, 60, 0, 0, SWP_NOSIZE);
        EXPECT_EQ(SkinAttachDialog(dialog, L"Dialog"), 1);
        ShowWindow(dialog, SW_SHOW);
        SetForegroundWindow(dialog);
        UpdateWindow(dialog);
        Pump();
        HWND const animation = GetDlgItem(dialog, IDC_EC_ANIMATE);
        EXPECT_EQ(SendMessageW(animation, ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                               reinterpret_cast<LPARAM>(L"CLIP")),
                  1);
        EXPECT_EQ(SendMessageW(animation, ACM_PLAY, 1, MAKELPARAM(2, 2)), 1);
        EXPECT_TRUE(PumpUntil([] { return gAnimationStops > 0; })) << "the clip never stopped";
        return dialog;
    }
};

TEST_F(EveryControlTest, GoldenOfASkinnedDialogHoldingEveryClass)
{
    ShowWindow(Parent(), SW_HIDE);
    HWND const dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(SkinRegistry().FindObject(dialog), nullptr) << "the dialog itself";
    for (int id : kEveryControl) {
        HWND const control = GetDlgItem(dialog, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_NE(SkinRegistry().FindObject(control), nullptr) << "control " << id << " is not skinned";
    }
    EXPECT_TRUE(SkinMatchesGolden(Capture(dialog), SKIN_GOLDEN_DIR, "dialog_every_control"));
    DestroyWindow(dialog);
}

TEST_F(EveryControlTest, OpenAndCloseCyclesLeaveNothingBehind)
{
    ShowWindow(Parent(), SW_HIDE);
    std::size_t const objects = SkinRegistry().Count();
    long const gdi = SkinGdiLiveObjects();
    for (int cycle = 0; cycle < 5; ++cycle) {
        HWND const dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        if (cycle == 2) {
            ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
            Pump();
        }
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        DestroyWindow(dialog);
        Pump();
        EXPECT_EQ(SkinRegistry().Count(), objects) << "after cycle " << cycle;
        EXPECT_EQ(SkinAnimate::LiveWorkers(), 0) << "after cycle " << cycle;
        EXPECT_EQ(SkinGdiLiveObjects(), gdi) << "after cycle " << cycle;
    }
}

}  // namespace
