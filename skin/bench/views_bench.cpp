// The painting cost of skinned list views, tree views, headers and tab controls: each control
// repainted 200 times unskinned and then skinned in one run, the ratio against its goal of 3; and
// a tab page holding 20 check boxes that show the page behind them, repainted whole, against the
// tab control's own paint and against the same boxes without the tab control. Run by hand:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_views_bench.exe
#include "api/vellumkit.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kTimes = 200;

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

double PaintMs(HWND window, int times)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

HWND MakeControl(HWND parent, wchar_t const* className, DWORD style)
{
    HWND const window = CreateWindowExW(WS_EX_CLIENTEDGE, className, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, 400, 300, parent,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (lstrcmpW(className, WC_LISTVIEWW) == 0) {
        for (int c = 0; c < 3; ++c) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 120;
            column.pszText = const_cast<wchar_t*>(L"Column");
            SendMessageW(window, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
        for (int i = 0; i < 40; ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<wchar_t*>(L"An entry of the list");
            SendMessageW(window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    } else if (lstrcmpW(className, WC_TREEVIEWW) == 0) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        for (int i = 0; i < 40; ++i) {
            insert.item.pszText = const_cast<wchar_t*>(L"A node of the tree");
            SendMessageW(window, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
        }
    } else if (lstrcmpW(className, WC_HEADERW) == 0) {
        for (int i = 0; i < 4; ++i) {
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            item.pszText = const_cast<wchar_t*>(L"Heading");
            item.cxy = 90;
            item.fmt = HDF_CENTER | HDF_STRING;
            SendMessageW(window, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(L"Page");
            SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
    }
    return window;
}

}  // namespace

int main()
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    if (SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) != 1 || SkinLoadFromFile(SKIN_DEFAULT_SKIN_W) != 1) {
        std::printf("the toolkit did not start\n");
        return 1;
    }
    HWND const parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 440, 340, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    struct Kind {
        wchar_t const* className;
        DWORD style;
        wchar_t const* record;
    } const kinds[] = {{WC_LISTVIEWW, LVS_REPORT, L"ListView"}, {WC_TREEVIEWW, TVS_HASLINES, L"TreeView"},
                       {WC_HEADERW, HDS_HORZ, L"Header"}, {WC_TABCONTROLW, 0, L"Tab"}};
    bool allMet = true;
    for (Kind const& kind : kinds) {
        HWND const window = MakeControl(parent, kind.className, kind.style);
        Pump();
        PaintMs(window, 10);
        double const unskinned = PaintMs(window, kTimes);
        SkinAttachControl(window, kind.record, nullptr);
        Pump();
        PaintMs(window, 10);
        double const skinned = PaintMs(window, kTimes);
        double const ratio = unskinned > 0 ? skinned / unskinned : 0;
        allMet = allMet && ratio <= 3.0;
        std::printf("%-16ls paint %d times: unskinned %.1f ms, skinned %.1f ms, ratio %.2f (goal <= 3): %s\n", kind.className, kTimes,
                    unskinned, skinned, ratio, ratio <= 3.0 ? "met" : "NOT met");
        DestroyWindow(window);
        Pump();
    }

    // A skinned tab control and 20 skinned check boxes on its page, each showing the page.
    HWND const tab = MakeControl(parent, WC_TABCONTROLW, WS_CLIPSIBLINGS);
    SkinAttachControl(tab, L"Tab", nullptr);
    for (int i = 0; i < 20; ++i) {
        HWND const box = CreateWindowExW(0, L"Button", (L"Option " + std::to_wstring(i + 1)).c_str(), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                                         30 + (i % 2) * 180, 50 + (i / 2) * 24, 160, 20, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        SkinAttachControl(box, L"CheckBox", nullptr);
    }
    Pump();
    PaintMs(tab, 10);
    double const tabAlone = PaintMs(tab, kTimes);
    PaintMs(parent, 10);
    double const page = PaintMs(parent, kTimes);
    double const pageRatio = tabAlone > 0 ? page / tabAlone : 0;
    // The same boxes without the tab control under them: what the page costs beyond the boxes.
    ShowWindow(tab, SW_HIDE);
    Pump();
    PaintMs(parent, 10);
    double const boxesAlone = PaintMs(parent, kTimes);
    std::printf("tab page with 20 transparent check boxes (the tab's picture kept between paints): tab alone %.1f ms, "
                "whole page %.1f ms, ratio %.2f; the boxes without the tab %.1f ms\n",
                tabAlone, page, pageRatio, boxesAlone);
    DestroyWindow(parent);
    Pump();
    SkinLibExit();
    return allMet ? 0 : 1;
}
