#include "controlsfixture.h"

#include "api/vellumkit.h"
#include "registry/skinlivewindow.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "support/skincapture.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <commctrl.h>

#include <string>

namespace {

int gBackgroundRequests = 0;
int gHosts = 0;
std::vector<std::pair<int, int>> gCommands;

SkinLiveWindow* MakeForTests(SkinMakeKind kind, std::uint32_t type, SkinLiveWindow* owner)
{
    switch (kind) {
    case SkinMakeKind::Dialog: return new TestDialogHost;
    case SkinMakeKind::Control: return SkinMakeObject(kind, type, owner);
    default: return nullptr;
    }
}

void Fill(HWND dialog)
{
    HWND const list = GetDlgItem(dialog, IDC_LIST);
    for (int i = 1; i <= 30; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"Item " + std::to_wstring(i)).c_str()));
    for (int id : {IDC_LIST_MULTI, IDC_LIST_OWNERDRAWN, IDC_LIST_VETOED}) {
        for (wchar_t const* text : {L"Alpha", L"Beta", L"Gamma", L"Delta", L"Epsilon", L"Zeta"})
            SendDlgItemMessageW(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendDlgItemMessageW(dialog, IDC_LIST_MULTI, LB_SETSEL, TRUE, 1);
    SendDlgItemMessageW(dialog, IDC_LIST_MULTI, LB_SETSEL, TRUE, 3);
    for (int id : {IDC_COMBO_LIST, IDC_COMBO_DROPDOWN, IDC_COMBO_DISABLED, IDC_COMBO_SIMPLE, IDC_COMBO_OWNERDRAWN}) {
        for (wchar_t const* text : {L"English", L"German", L"French"})
            SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageW(dialog, id, CB_SETCURSEL, 1, 0);
    }
    CheckDlgButton(dialog, IDC_CHECKED, BST_CHECKED);
    CheckDlgButton(dialog, IDC_CHECK_DISABLED, BST_CHECKED);
    CheckDlgButton(dialog, IDC_THREESTATE, BST_INDETERMINATE);
    CheckDlgButton(dialog, IDC_RADIO_A1, BST_CHECKED);
    CheckDlgButton(dialog, IDC_RADIO_B2, BST_CHECKED);
    SendDlgItemMessageW(dialog, IDC_PUSH_ICON, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION))));
    SetDlgItemTextW(dialog, IDC_EDIT, L"Single line");
    SetDlgItemTextW(dialog, IDC_EDIT_READONLY, L"Read-only");
    SetDlgItemTextW(dialog, IDC_EDIT_DISABLED, L"Disabled");
    std::wstring lines;
    for (int i = 1; i <= 12; ++i) lines += L"Line " + std::to_wstring(i) + L"\r\n";
    SetDlgItemTextW(dialog, IDC_EDIT_MULTI, lines.c_str());
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Fill(dialog);
        return FALSE;
    case WM_COMMAND:
        gCommands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case 0x83E8:  // may the toolkit skin this control?
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == IDC_LIST_VETOED) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
            return TRUE;
        }
        return FALSE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 14;
        return TRUE;
    case WM_DRAWITEM: {
        auto const* item = reinterpret_cast<DRAWITEMSTRUCT const*>(lParam);
        FillRect(item->hDC, &item->rcItem, GetSysColorBrush((item->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

TestDialogHost::TestDialogHost() : SkinWindowCore(1, nullptr)
{
    ++gHosts;
}

TestDialogHost::~TestDialogHost()
{
    --gHosts;
}

int TestDialogHost::BackgroundRequests()
{
    return gBackgroundRequests;
}

int TestDialogHost::Live()
{
    return gHosts;
}

LRESULT TestDialogHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == 0x1795) {
        ++gBackgroundRequests;
        // The dialog's own background under the control, as a skinned dialog paints its image.
        auto const dc = reinterpret_cast<HDC>(wParam);
        RECT r;
        GetWindowRect(reinterpret_cast<HWND>(lParam), &r);
        MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&r), 2);
        POINT old;
        SetViewportOrgEx(dc, -r.left, -r.top, &old);
        CallSaved(WM_ERASEBKGND, wParam, 0);
        SetViewportOrgEx(dc, old.x, old.y, nullptr);
        return 1;
    }
    return SkinWindowCore::WindowProc(message, wParam, lParam);
}

std::vector<std::pair<int, int>>& Commands()
{
    return gCommands;
}

int CommandCount(int id, int code)
{
    int n = 0;
    for (auto const& c : gCommands)
        if (c.first == id && c.second == code) ++n;
    return n;
}

void Pump()
{
    MSG msg;
    for (int round = 0; round < 4; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void ControlsTest::SetUp()
{
    gCommands.clear();
    gBackgroundRequests = 0;
    MovePointerTo(POINT{900, 700});  // away from the dialog: no control starts hot
    mGdi = SkinGdiLiveObjects();
    mRichEdit = LoadLibraryW(L"riched32.dll");
    mPrevious = SetSkinObjectMaker(&MakeForTests);
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
}

void ControlsTest::TearDown()
{
    CloseDialog();
    SkinLibExit();
    Pump();
    EXPECT_EQ(SkinRegistry().Count(), 0u) << "objects left registered";
    EXPECT_EQ(TestDialogHost::Live(), 0) << "hosts not deleted";
    EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "GDI objects leaked";
    SetSkinObjectMaker(mPrevious);
    if (mRichEdit) FreeLibrary(mRichEdit);
}

HWND ControlsTest::OpenDialog(std::function<void(HWND)> before)
{
    CloseDialog();
    mDialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, DialogProc, 0);
    EXPECT_NE(mDialog, nullptr);
    if (!mDialog) return nullptr;
    SetWindowPos(mDialog, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    if (before) before(mDialog);
    EXPECT_EQ(SkinAttachDialog(mDialog, L"Dialog"), 1);
    ShowWindow(mDialog, SW_SHOW);
    SetForegroundWindow(mDialog);
    UpdateWindow(mDialog);
    Pump();
    return mDialog;
}

void ControlsTest::CloseDialog()
{
    if (mDialog && IsWindow(mDialog)) DestroyWindow(mDialog);
    mDialog = nullptr;
    Pump();
}

SkinLiveWindow* ControlsTest::Object(int id) const
{
    return SkinRegistry().FindObject(Item(id));
}

void ControlsTest::UseSkin(std::unique_ptr<SkinDataManager> skin)
{
    skin->Link();
    ASSERT_TRUE(SkinRegistry().ApplySkin(std::move(skin)));
    Pump();
}

std::unique_ptr<SkinDataManager> ControlsTest::DefaultSkin()
{
    auto skin = std::make_unique<SkinDataManager>();
    EXPECT_TRUE(skin->LoadFromFile(SKIN_DEFAULT_SKIN));
    return skin;
}

HtmlPicture CaptureClient(HWND dialog)
{
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    return SkinReadClient(dialog);
}
