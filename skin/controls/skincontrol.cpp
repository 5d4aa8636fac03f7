#include "controls/skincontrol.h"

#include "core/skinslots.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

#include <commctrl.h>

bool SkinRecordUsesPosition(SkinObject const* record)
{
    return record && dynamic_cast<SkinControlObject const*>(record) && record->mValue3 != 0;
}

bool SkinRecordUsesFont(SkinObject const* record)
{
    auto const* control = dynamic_cast<SkinControlObject const*>(record);
    return control && control->mValue4 != 0;
}

HFONT SkinRecordFont(SkinObject const* record)
{
    auto const* control = dynamic_cast<SkinControlObject const*>(record);
    return control ? static_cast<HFONT>(control->mFontHandle) : nullptr;
}

SkinControl::SkinControl(SkinLiveWindow* owner, std::uint32_t typeId) : SkinWindowCore(typeId, owner) {}

SkinControl::~SkinControl()
{
    if (Window()) SkinControl::Detach();
}

SkinControlObject const* SkinControl::ControlRecord() const
{
    return dynamic_cast<SkinControlObject const*>(mRecord);
}

bool SkinControl::TakesFont() const
{
    switch (TypeId()) {
    case 10: case 12: case 13: case 27: return false;
    default: return true;
    }
}

SkinObject* SkinControl::FindOwnerRecord() const
{
    SkinLiveWindow const* owner = Owner();
    SkinObject const* ownerRecord = owner ? owner->GetSkinObject() : nullptr;
    if (!ownerRecord || !Window()) return nullptr;
    auto const id = static_cast<std::uint32_t>(GetWindowLongPtrW(Window(), GWLP_ID));
    auto find = [&](std::uint32_t type) -> SkinObject* {
        for (auto const& entry : ownerRecord->Children()) {
            auto* control = dynamic_cast<SkinControlObject*>(entry.second);
            if (control && control->TypeId() == type && control->mControlId == id) return control;
        }
        return nullptr;
    };
    SkinObject* found = find(TypeId());
    if (!found && TypeId() == 30) found = find(7);
    return found;
}

HFONT SkinControl::WindowFont() const
{
    HFONT const font = Window() ? reinterpret_cast<HFONT>(SendMessageW(Window(), WM_GETFONT, 0, 0)) : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void SkinControl::SetRecordFont(bool redraw)
{
    HWND const window = Window();
    if (!window || !TakesFont() || !SkinRecordUsesFont(mRecord)) return;
    if (!mFontSaved) {
        mSavedFont = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        mFontSaved = true;
    }
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(SkinRecordFont(mRecord)), redraw);
}

bool SkinControl::ApplyPosition()
{
    HWND const window = Window();
    if (!window || !SkinRecordUsesPosition(mRecord)) return false;
    SkinRect const& r = mRecord->mRect;
    MoveWindow(window, r.left, r.top, r.Width(), r.Height(), TRUE);
    return true;
}

SkinObject* SkinControl::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinnedWindow::SetSkinObject(record);
    HWND const window = Window();
    if (!window) return previous;
    if (SkinObject* own = FindOwnerRecord()) {
        SkinnedWindow::SetSkinObject(own);
        SetRecordFont(false);
        if (ApplyPosition()) return previous;
    } else if (SkinRecordUsesFont(mRecord)) {
        SetRecordFont(false);
    } else if (mFontSaved && TakesFont()) {
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(mSavedFont), FALSE);
        mFontSaved = false;
        mSavedFont = nullptr;
    }
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    return previous;
}

bool SkinControl::Attach(HWND window)
{
    if (!window || Window()) return false;
    auto const id = GetWindowLongPtrW(window, GWLP_ID);
    if (HWND parent = GetParent(window)) {
        if (SendMessageW(parent, kSkinMayAttach, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(window)) != 0) return false;
    }
    if (!Subclass(window)) return false;
    if (SkinObject* own = FindOwnerRecord()) SkinnedWindow::SetSkinObject(own);
    bool const position = SkinRecordUsesPosition(mRecord);
    if (TakesFont() && SkinRecordUsesFont(mRecord)) {
        // Posted: a dialog sets its own font on each control after creating it; the record's
        // must come later. The message names no font: the then current record's is taken.
        if (!mFontSaved) PostMessageW(window, kSkinSaveFont, 0, 0);
        PostMessageW(window, kSkinApplyFont, position ? FALSE : TRUE, 0);
    }
    if (!ApplyPosition()) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    return true;
}

void SkinControl::Detach()
{
    HWND const window = Window();
    if (!window) return;
    bool const alive = !IsDestroyed() && IsWindow(window);
    if (alive && mAddedTransparent)
        SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) & ~WS_EX_TRANSPARENT);
    mAddedTransparent = false;
    HideTip();
    if (alive && mFontSaved && TakesFont()) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(mSavedFont), TRUE);
    mFontSaved = false;
    mSavedFont = nullptr;
    mHover = false;
    SkinWindowCore::Detach();
    if (alive) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void SkinControl::OnNcDestroy()
{
    SkinLiveWindow const* owner = Owner();
    HWND const ownerWindow = owner ? owner->Window() : nullptr;
    if (ownerWindow && IsWindow(ownerWindow))
        SendMessageW(ownerWindow, kSkinChildDestroyed, reinterpret_cast<WPARAM>(Window()), 0);
    SkinWindowCore::OnNcDestroy();
}

LRESULT SkinControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painting covers the whole client area
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        HideTip();
        return Default(message, wParam, lParam);
    case WM_MOUSEMOVE:
        if (!mHover) StartHover();
        return Default(message, wParam, lParam);
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return Default(message, wParam, lParam);
    case WM_UPDATEUISTATE:
        return 0;
    case kSkinSaveFont:
        if (!mFontSaved) {
            mSavedFont = reinterpret_cast<HFONT>(Default(WM_GETFONT, 0, 0));
            mFontSaved = true;
        }
        return 0;
    case kSkinApplyFont:
        if (TakesFont() && SkinRecordUsesFont(mRecord) && mFontSaved)
            SendMessageW(Window(), WM_SETFONT, reinterpret_cast<WPARAM>(SkinRecordFont(mRecord)), wParam);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORBTN:
        return Default(message, wParam, lParam);
    default:
        return SkinWindowCore::WindowProc(message, wParam, lParam);
    }
}

void SkinControl::StartHover()
{
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = Window();
    track.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&track);
    mHover = true;
    InvalidateRect(Window(), nullptr, FALSE);
    UpdateWindow(Window());
    ShowTip();
}

void SkinControl::OnMouseLeave()
{
    if (!mHover) return;
    mHover = false;
    InvalidateRect(Window(), nullptr, FALSE);
    UpdateWindow(Window());
    // The pointer moved onto the tip: it stays.
    HWND const tip = SkinTipWindow();
    POINT cursor{};
    RECT tipRect{};
    if (tip && IsWindowVisible(tip) && GetCursorPos(&cursor) && GetWindowRect(tip, &tipRect) && PtInRect(&tipRect, cursor)) return;
    HideTip();
}

SkinObject const* SkinControl::GetTooltipObject() const
{
    SkinLiveWindow const* owner = Owner();
    if (SkinObject const* ownerRecord = owner ? owner->GetSkinObject() : nullptr) {
        for (auto const& entry : ownerRecord->Children()) {
            auto const* control = dynamic_cast<SkinControlObject const*>(entry.second);
            if (entry.second->TypeId() == 42 && (!control || control->mControlId == 0)) return entry.second;
        }
    }
    SkinDataManager const* skin = SkinRegistry().CurrentSkin();
    return skin ? skin->FindObjectByType(42) : nullptr;
}

void SkinControl::ShowTip()
{
    std::wstring const text = GetTipText();
    SkinShowTip(this, text.c_str(), GetTooltipObject());
}

void SkinControl::HideTip()
{
    SkinHideTip(this);
}

void SkinControl::OnPaint()
{
    HWND const window = Window();
    PAINTSTRUCT ps;
    HDC const dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        SkinMemDC mem(dc, client.right, client.bottom);
        if (mem.Get()) {
            DrawControl(mem.Get());
            BitBlt(dc, 0, 0, client.right, client.bottom, mem.Get(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(window, &ps);
}

void SkinControl::MakeTransparent()
{
    HWND const window = Window();
    if (!window) return;
    LONG_PTR const exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (exStyle & WS_EX_TRANSPARENT) return;
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_TRANSPARENT);
    mAddedTransparent = true;
}

void SkinControl::RepaintParentUnder()
{
    HWND const window = Window();
    HWND const parent = window ? GetParent(window) : nullptr;
    if (!parent) return;
    RECT r;
    GetWindowRect(window, &r);
    SkinRectToClient(parent, r);
    InvalidateRect(parent, &r, TRUE);
    UpdateWindow(parent);
}

LRESULT SkinControl::Hidden(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, style & ~WS_VISIBLE);
    LRESULT const result = Default(message, wParam, lParam);
    if (IsWindow(window)) SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | (style & WS_VISIBLE));
    return result;
}

SIZE SkinControl::BorderWidths(DWORD exStyle)
{
    SIZE s{0, 0};
    if (exStyle & WS_EX_CLIENTEDGE) {
        s.cx += GetSystemMetrics(SM_CXEDGE);
        s.cy += GetSystemMetrics(SM_CYEDGE);
    }
    if (exStyle & WS_EX_DLGMODALFRAME) {
        s.cx += GetSystemMetrics(SM_CXDLGFRAME);
        s.cy += GetSystemMetrics(SM_CXDLGFRAME);
    }
    if (exStyle & WS_EX_STATICEDGE) {
        s.cx += 1;
        s.cy += 1;
    }
    return s;
}

void SkinControl::PaintSkinnedBorder(SkinImageRef const& border, HRGN region, LPARAM lParam)
{
    HWND const window = Window();
    SkinDataManager const* skin = Skin();
    if (!skin || border.IsEmpty()) {
        Default(WM_NCPAINT, reinterpret_cast<WPARAM>(region), lParam);
        return;
    }
    SIZE const widths = BorderWidths(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    RECT wr;
    GetWindowRect(window, &wr);
    RECT inner{wr.left + widths.cx, wr.top + widths.cy, wr.right - widths.cx, wr.bottom - widths.cy};
    {
        // The control paints its own scroll bars and nothing of the border.
        skingdi::Region update(CreateRectRgnIndirect(&inner));
        Default(WM_NCPAINT, reinterpret_cast<WPARAM>(update.Get()), lParam);
    }
    if (widths.cx == 0 && widths.cy == 0) return;
    HDC const dc = GetWindowDC(window);
    if (!dc) return;
    RECT const whole{0, 0, wr.right - wr.left, wr.bottom - wr.top};
    ExcludeClipRect(dc, widths.cx, widths.cy, whole.right - widths.cx, whole.bottom - widths.cy);
    DrawSkinImage(skin, dc, whole, border, GetSysColor(COLOR_WINDOWFRAME), true, SkinIsRightToLeft(window));
    ReleaseDC(window, dc);
}

HWND SkinControl::BackgroundPainter() const
{
    HWND const window = Window();
    HWND const parent = GetParent(window);
    if (!parent) return nullptr;
    RECT mine;
    GetWindowRect(window, &mine);
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling == window) continue;
        wchar_t name[32];
        if (!GetClassNameW(sibling, name, 32) || lstrcmpW(name, L"SysTabControl32") != 0) continue;
        RECT r;
        GetWindowRect(sibling, &r);
        if (r.left <= mine.left && r.top <= mine.top && r.right >= mine.right && r.bottom >= mine.bottom) return sibling;
    }
    return parent;
}

void SkinControl::PaintBackground(HDC dc)
{
    RECT client;
    GetClientRect(Window(), &client);
    // A painter that does not answer (an unskinned parent) would leave the picture undefined.
    FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
    if (HWND painter = BackgroundPainter())
        SendMessageW(painter, kSkinPaintBackground, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Window()));
}

LRESULT SkinControl::ParentDefault(UINT message, HDC dc, HWND control) const
{
    HWND const parent = GetParent(control);
    if (!parent) return 0;
    auto const wParam = reinterpret_cast<WPARAM>(dc);
    auto const lParam = reinterpret_cast<LPARAM>(control);
    SkinLiveWindow const* object = SkinRegistry().FindObject(parent);
    if (WNDPROC proc = object ? object->SavedProc() : nullptr) return CallWindowProcW(proc, parent, message, wParam, lParam);
    return DefWindowProcW(parent, message, wParam, lParam);
}
