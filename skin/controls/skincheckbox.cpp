#include "controls/skincheckbox.h"

SkinCheckBox::SkinCheckBox(SkinLiveWindow* owner) : SkinButtonBase(owner, 5) {}

void SkinCheckBox::OnClicked()
{
    HWND const window = Window();
    auto const type = static_cast<UINT>(GetWindowLongPtrW(window, GWL_STYLE) & 0x1F);
    auto const state = static_cast<UINT>(SendMessageW(window, BM_GETCHECK, 0, 0));
    if (type == BS_AUTOCHECKBOX) {
        SendMessageW(window, BM_SETCHECK, state == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (type == BS_AUTO3STATE) {
        UINT const next = state == BST_UNCHECKED ? BST_CHECKED : state == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED;
        SendMessageW(window, BM_SETCHECK, next, 0);
    }
}
