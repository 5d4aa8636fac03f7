#include "controls/skinlistbox.h"

#include "skinrecords.h"

SkinListBox::SkinListBox(SkinLiveWindow* owner) : SkinBorderedControl(owner, 9) {}

bool SkinListBox::Attach(HWND window)
{
    if (!window) return false;
    wchar_t name[16];
    bool const comboList = GetClassNameW(window, name, 16) && lstrcmpW(name, L"ComboLBox") == 0;
    if (!comboList && (GetWindowLongPtrW(window, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) return false;
    return SkinBorderedControl::Attach(window);
}

SkinObject* SkinListBox::SetSkinObject(SkinObject* record)
{
    // Before the repaint that the shared part ends with, and again when the owner's record
    // gave another one.
    auto rebuild = [this](SkinObject const* from) {
        if (from)
            mBrush.Reset(CreateSolidBrush(static_cast<COLORREF>(from->mColor1)));
        else
            mBrush.Reset();
    };
    rebuild(record);
    SkinObject* const previous = SkinBorderedControl::SetSkinObject(record);
    if (mRecord != record) rebuild(mRecord);
    return previous;
}

LRESULT SkinListBox::OnControlColor(UINT message, HDC dc, HWND control)
{
    if (message != WM_CTLCOLORLISTBOX || !mRecord || mRecord->TypeId() != 9 || control != Window())
        return ParentDefault(message, dc, control);
    SetBkColor(dc, static_cast<COLORREF>(mRecord->mColor1));
    SetTextColor(dc, static_cast<COLORREF>(mRecord->mColor2));
    return reinterpret_cast<LRESULT>(mBrush.Get());
}

LRESULT SkinListBox::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    RECT before;
    GetWindowRect(window, &before);
    LRESULT const result = Default(WM_SETFONT, wParam, lParam);
    // Where the list was, in its parent (a simple combo box's list: in the combo's parent).
    HWND parent = GetParent(window);
    wchar_t name[16];
    if (parent && GetClassNameW(window, name, 16) && lstrcmpW(name, L"ComboLBox") == 0 && GetParent(parent))
        parent = GetParent(parent);
    if (parent) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&before), 2);
        InvalidateRect(parent, &before, TRUE);
        UpdateWindow(parent);
    }
    return result;
}

LRESULT SkinListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    bool const resync = BarsAttached() && ResyncClass();
    switch (message) {
    case WM_SETFONT:
        return OnSetFont(wParam, lParam);
    case WM_CTLCOLORLISTBOX:
        if (reinterpret_cast<HWND>(lParam) == Window())
            return OnControlColor(message, reinterpret_cast<HDC>(wParam), Window());
        break;
    case WM_HSCROLL:
        if (resync) {
            LRESULT const result = Default(message, wParam, lParam);
            CopyScrollInfo(SB_HORZ);
            return result;
        }
        break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
        if (resync) {
            LRESULT const result = Default(message, wParam, lParam);
            CopyScrollInfo(SB_VERT);
            return result;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        switch (wParam) {
        case VK_DELETE: case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END:
        case VK_PRIOR: case VK_NEXT: break;
        default: return SkinBorderedControl::WindowProc(message, wParam, lParam);
        }
        [[fallthrough]];
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_SELITEMRANGEEX:
    case LB_SETSEL:
    case LB_SETCURSEL:
    case LB_SELECTSTRING:
    case LB_DIR:
    case LB_SETHORIZONTALEXTENT:
    case LB_ADDFILE:
    case LB_SELITEMRANGE:
    case WM_LBUTTONDBLCLK:
        if (resync) {
            LRESULT const result = SkinBorderedControl::WindowProc(message, wParam, lParam);
            if (Window()) PostMessageW(Window(), kSkinResyncBars, 0, 0);
            return result;
        }
        break;
    default:
        break;
    }
    return SkinBorderedControl::WindowProc(message, wParam, lParam);
}
