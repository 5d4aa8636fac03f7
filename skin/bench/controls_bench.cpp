// The skinned controls' painting cost: the controls test dialog painted 200 times unskinned and
// skinned in one run (RedrawWindow with RDW_UPDATENOW | RDW_ALLCHILDREN), the ratio against its
// goal of 3, and the time from a press to the pressed picture on screen. Run by hand:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_controls_bench.exe
#include "api/vellumkit.h"
#include "controlids.h"
#include "core/skinwindowcore.h"
#include "registry/skinfactory.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

namespace {

// The dialog container: the window core, skinning the dialog's children through the factory.
class BenchDialog : public SkinWindowCore {
public:
    BenchDialog() : SkinWindowCore(1, nullptr) {}
};

SkinLiveWindow* Maker(SkinMakeKind kind, std::uint32_t type, SkinLiveWindow* owner)
{
    if (kind == SkinMakeKind::Dialog) return new BenchDialog;
    return kind == SkinMakeKind::Control ? SkinMakeObject(kind, type, owner) : nullptr;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        for (int i = 0; i < 30; ++i) SendDlgItemMessageW(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Item"));
        for (int id : {IDC_COMBO_LIST, IDC_COMBO_DROPDOWN, IDC_COMBO_DISABLED}) {
            SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"English"));
            SendDlgItemMessageW(dialog, id, CB_SETCURSEL, 0, 0);
        }
    }
    return FALSE;
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

double PaintMs(HWND dialog, int times)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

HWND OpenDialog()
{
    HWND const dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, DialogProc, 0);
    SetWindowPos(dialog, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    Pump();
    return dialog;
}

}  // namespace

int main()
{
    LoadLibraryW(L"riched32.dll");
    SetSkinObjectMaker(&Maker);
    if (SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) != 1 ||
        SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT") != 1) {
        std::printf("the toolkit did not start\n");
        return 1;
    }
    constexpr int kTimes = 200;
    HWND const plain = OpenDialog();
    PaintMs(plain, 10);
    double const unskinned = PaintMs(plain, kTimes);
    DestroyWindow(plain);
    Pump();

    HWND const dialog = OpenDialog();
    SkinAttachDialog(dialog, L"Dialog");
    Pump();
    PaintMs(dialog, 10);
    double const skinned = PaintMs(dialog, kTimes);
    double const ratio = unskinned > 0 ? skinned / unskinned : 0;
    std::printf("paint %d times: unskinned %.1f ms, skinned %.1f ms, ratio %.2f (goal <= 3): %s\n", kTimes, unskinned, skinned,
                ratio, ratio <= 3.0 ? "met" : "NOT met");

    // A press: the message returns with the pressed picture on the window.
    HWND const push = GetDlgItem(dialog, IDC_PUSH);
    constexpr int kPresses = 200;
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPresses; ++i) {
        SendMessageW(push, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        GdiFlush();
        SendMessageW(push, WM_LBUTTONUP, 0, MAKELPARAM(-50, 5));
    }
    double const pressMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("press to pixels (with the release): %.3f ms a press\n", pressMs / kPresses);

    DestroyWindow(dialog);
    Pump();
    SkinLibExit();
    return 0;
}
