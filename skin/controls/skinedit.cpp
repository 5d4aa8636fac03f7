#include "controls/skinedit.h"

#include "skinrecords.h"

#include <richedit.h>

SkinEdit::SkinEdit(SkinLiveWindow* owner) : SkinBorderedControl(owner, 30) {}

void SkinEdit::SetRichBackground()
{
    if (IsRichRecord() && Window()) SendMessageW(Window(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(mRecord->mColor1));
}

bool SkinEdit::Attach(HWND window)
{
    if (!SkinBorderedControl::Attach(window)) return false;
    SetRichBackground();
    return true;
}

SkinObject* SkinEdit::SetSkinObject(SkinObject* record)
{
    if (record) {
        mReadOnlyBrush.Reset(CreateSolidBrush(static_cast<COLORREF>(record->mValue)));
        mBackgroundBrush.Reset(CreateSolidBrush(static_cast<COLORREF>(record->mColor1)));
    } else {
        mReadOnlyBrush.Reset();
        mBackgroundBrush.Reset();
    }
    SkinObject* const previous = SkinBorderedControl::SetSkinObject(record);
    // The owner's record may have given another record than the one handed in.
    if (mRecord && mRecord != record) {
        mReadOnlyBrush.Reset(CreateSolidBrush(static_cast<COLORREF>(mRecord->mValue)));
        mBackgroundBrush.Reset(CreateSolidBrush(static_cast<COLORREF>(mRecord->mColor1)));
    }
    SetRichBackground();
    return previous;
}

LRESULT SkinEdit::OnControlColor(UINT message, HDC dc, HWND control)
{
    if (!mRecord || mRecord->TypeId() != 7) return ParentDefault(message, dc, control);
    if (message == WM_CTLCOLOREDIT) {
        SetBkColor(dc, static_cast<COLORREF>(mRecord->mColor1));
        SetTextColor(dc, static_cast<COLORREF>(mRecord->mColor2));
        return reinterpret_cast<LRESULT>(mBackgroundBrush.Get());
    }
    if (message == WM_CTLCOLORSTATIC) {
        SetBkColor(dc, static_cast<COLORREF>(mRecord->mValue));
        SetTextColor(dc, static_cast<COLORREF>(mRecord->mColor2));
        return reinterpret_cast<LRESULT>(mReadOnlyBrush.Get());
    }
    return ParentDefault(message, dc, control);
}

LRESULT SkinEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!BarsAttached() || !ResyncClass() || IsRichRecord()) return SkinBorderedControl::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_HSCROLL: {
        LRESULT const result = Default(message, wParam, lParam);
        CopyScrollInfo(SB_HORZ);
        return result;
    }
    case WM_VSCROLL:
    case WM_MOUSEWHEEL: {
        LRESULT const result = Default(message, wParam, lParam);
        CopyScrollInfo(SB_VERT);
        return result;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        switch (wParam) {
        case VK_DELETE: case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END: break;
        default: return SkinBorderedControl::WindowProc(message, wParam, lParam);
        }
        [[fallthrough]];
    case WM_CHAR:
    case WM_SETTEXT:
    case WM_LBUTTONDBLCLK:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: {
        LRESULT const result = SkinBorderedControl::WindowProc(message, wParam, lParam);
        if (Window()) PostMessageW(Window(), kSkinResyncBars, 0, 0);
        return result;
    }
    default:
        return SkinBorderedControl::WindowProc(message, wParam, lParam);
    }
}
