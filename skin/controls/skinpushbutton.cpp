#include "controls/skinpushbutton.h"

#include "controls/controllayout.h"
#include "skinrecords.h"

SkinPushButton::SkinPushButton(SkinLiveWindow* owner) : SkinButtonBase(owner, 4) {}

bool SkinPushButton::Attach(HWND window)
{
    mDefault = window && (GetWindowLongPtrW(window, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
    if (!SkinButtonBase::Attach(window)) return false;
    BuildRegion(dynamic_cast<SkinButtonObject const*>(mRecord));
    return true;
}

SkinObject* SkinPushButton::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinButtonBase::SetSkinObject(record);
    if (Window()) {
        if (auto const* button = dynamic_cast<SkinButtonObject const*>(mRecord))
            BuildRegion(button);
        else
            RemoveRegion();
    }
    return previous;
}

int SkinPushButton::CurrentSet() const
{
    auto const* record = dynamic_cast<SkinButtonObject const*>(mRecord);
    HWND const window = Window();
    if (!record || !window) return 0;
    std::uint32_t empty = 0;
    for (std::size_t i = 0; i < record->mStates.size(); ++i)
        if (record->mStates[i].image.image.IsEmpty()) empty |= 1u << i;
    auto const state = static_cast<UINT>(SendMessageW(window, BM_GETSTATE, 0, 0));
    SkinPushState s;
    s.disabled = !IsWindowEnabled(window);
    s.pushed = (state & BST_PUSHED) || Pressed();
    s.hover = Hovering();
    s.checked = (state & BST_CHECKED) != 0;
    s.isDefault = mDefault;
    s.focus = GetFocus() == window;
    return SkinPushButtonSet(s, empty);
}

void SkinPushButton::DrawControl(HDC dc)
{
    auto const* record = dynamic_cast<SkinButtonObject const*>(mRecord);
    if (!record) {
        PaintBackground(dc);
        return;
    }
    DrawPushContent(dc, *record, CurrentSet(), true);
}

LRESULT SkinPushButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    switch (message) {
    case WM_SIZE: {
        LRESULT const result = SkinButtonBase::WindowProc(message, wParam, lParam);
        if (Window()) BuildRegion(dynamic_cast<SkinButtonObject const*>(mRecord));
        return result;
    }
    case WM_SETTEXT: {
        // The native button paints its new text at once: keep it invisible meanwhile.
        LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
        SetWindowLongPtrW(window, GWL_STYLE, style & ~WS_VISIBLE);
        LRESULT const result = Default(message, wParam, lParam);
        if (IsWindow(window)) {
            SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | (style & WS_VISIBLE));
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
        return result;
    }
    case WM_STYLECHANGED:
        if (wParam == static_cast<WPARAM>(GWL_STYLE))
            mDefault = (reinterpret_cast<STYLESTRUCT const*>(lParam)->styleNew & 0xF) == BS_DEFPUSHBUTTON;
        break;
    default:
        break;
    }
    return SkinButtonBase::WindowProc(message, wParam, lParam);
}
