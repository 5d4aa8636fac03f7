#include "controls/skinradiobutton.h"

#include <vector>

SkinRadioButton::SkinRadioButton(SkinLiveWindow* owner) : SkinButtonBase(owner, 11) {}

void SkinRadioButton::OnClicked()
{
    HWND const window = Window();
    if ((GetWindowLongPtrW(window, GWL_STYLE) & 0x1F) != BS_AUTORADIOBUTTON) return;
    HWND const parent = GetParent(window);
    // The group's first window: this one with WS_GROUP, else the nearest earlier sibling with it,
    // else the parent's first child.
    HWND first = window;
    while (first && !(GetWindowLongPtrW(first, GWL_STYLE) & WS_GROUP)) first = GetWindow(first, GW_HWNDPREV);
    if (!first) first = parent ? GetWindow(parent, GW_CHILD) : window;
    std::vector<HWND> group;
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (GetWindowLongPtrW(w, GWL_STYLE) & WS_GROUP)) break;
        group.push_back(w);
    }
    for (HWND w : group) {
        if (!IsWindow(w)) continue;
        if (SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessageW(w, BM_SETCHECK, w == window ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}
