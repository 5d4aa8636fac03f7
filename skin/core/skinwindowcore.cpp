#include "core/skinwindowcore.h"

#include "core/skinslots.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skingeometry.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skinregion.h"
#include "win/skinwindow.h"

#include <algorithm>

namespace {

bool IsEmptyRect(RECT const& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The window's title: at most 300 characters drawn.
constexpr int kTitleLimit = 300;

}  // namespace

SkinWindowCore::SkinWindowCore(std::uint32_t typeId, SkinLiveWindow* owner) : SkinLiveWindow(typeId, owner) {}

SkinWindowCore::~SkinWindowCore()
{
    DeleteParts();
    if (Window()) Detach();
}

SkinWindowObject const* SkinWindowCore::WindowRecord() const
{
    // Only window records carry frame parts; another record (a dialog skinned from a record of
    // another type) draws nothing of its own.
    if (!mRecord) return nullptr;
    switch (mRecord->TypeId()) {
    case 1: case 17: case 42: case 45: return static_cast<SkinWindowObject const*>(mRecord);
    default: return nullptr;
    }
}

SkinDataManager* SkinWindowCore::Skin() const
{
    return mRecord ? mRecord->Owner() : nullptr;
}

void SkinWindowCore::DeleteParts()
{
    // A part still showing the shared tip hides it first (in its destructor).
    mParts.clear();
}

SkinObject* SkinWindowCore::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinnedWindow::SetSkinObject(record);
    DeleteParts();
    mTitleStatic = false;
    SkinDataManager const* skin = Skin();
    if (!record || !skin) return previous;

    SkinObject const* app = skin->FindObjectByType(25);
    mBuildRegion = app && static_cast<SkinApplicationObject const*>(app)->mRegions != 0;
    mColorKey = app ? app->ColorKey() : 0xFF00FF;

    for (auto const& [name, child] : record->Children()) {
        std::unique_ptr<SkinFramePart> part;
        switch (child->TypeId()) {
        case 3:
            part = std::make_unique<SkinCaptionButton>(*this);
            break;
        case 38:
            part = std::make_unique<SkinCaptionStatic>(*this);
            if (static_cast<SkinCaptionStaticObject const*>(child)->mValue7 == 1) mTitleStatic = true;
            break;
        case 22:
            part = std::make_unique<SkinArea>(*this);
            break;
        default:
            continue;
        }
        part->SetSkinObject(child);
        mParts.push_back(std::move(part));
    }

    ClearLayoutState();
    if (Window()) SkinRegistry().AttachChildren(this, Window(), record);

    if (SkinWindowObject const* w = WindowRecord()) {
        for (int i = 0; i < 9; ++i) mDesignRects[i] = SkinToRect(w->mPartRects[static_cast<std::size_t>(i)]);
    } else {
        for (auto& r : mDesignRects) r = RECT{};
    }
    for (int i = 0; i < 9; ++i) mPartRects[i] = mDesignRects[i];
    return previous;
}

bool SkinWindowCore::Attach(HWND window)
{
    if (!Subclass(window)) return false;
    SkinRegistry().AttachChildren(this, window, mRecord);

    // The caption starts as the system sees it; WM_NCACTIVATE keeps it from then on.
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    mCaptionActive = GetWindowInfo(window, &info) ? (info.dwWindowStatus & WS_ACTIVECAPTION) != 0 : true;

    auto const style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    for (auto& part : mParts) {
        if (!part->IsCaptionButton()) continue;
        std::uint32_t const bit = SkinCaptionButtonStyleBit(static_cast<SkinCaptionButton&>(*part).Kind());
        if (bit) part->SetState((style & bit) ? 1 : 0);
    }
    if (mRecord) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
    return true;
}

void SkinWindowCore::DetachChildWindows(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        DetachChildWindows(child);
        SkinRegistry().Detach(child, false);
    }
}

void SkinWindowCore::Detach()
{
    HWND const window = Window();
    if (window) DetachChildWindows(window);
    ClearChildren();
    if (!window) return;
    for (auto& part : mParts) part->HideTip();
    if (!IsDestroyed() && mHasRegion) SetWindowRgn(window, nullptr, FALSE);
    mHasRegion = false;
    Unsubclass();
    if (!IsDestroyed() && IsWindow(window))
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void SkinWindowCore::OnNcDestroy()
{
    MarkDestroyed();
    HWND const window = Window();
    WNDPROC const saved = SavedProc();
    for (auto& part : mParts) part->HideTip();
    // An object that nobody registered lets go of the window itself.
    if (!SkinRegistry().Detach(window, true)) Unsubclass();
    if (saved) CallWindowProcW(saved, window, WM_NCDESTROY, 0, 0);
}

LRESULT SkinWindowCore::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!SavedProc() && mClassWindow) return DefWindowProcW(mClassWindow, message, wParam, lParam);
    return CallSaved(message, wParam, lParam);
}

LRESULT SkinWindowCore::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kSkinChildDestroyed:
        DropChild(reinterpret_cast<HWND>(wParam));
        return 0;
    case kSkinToolkitNotify:
        return OnToolkitNotify(wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
        return OnControlColor(message, wParam, lParam);
    case WM_NCACTIVATE:
        mCaptionActive = wParam != 0;
        return Default(message, wParam, lParam);
    case WM_SHOWWINDOW:
        OnShowWindow(wParam, lParam);
        return Default(message, wParam, lParam);
    case WM_NCDESTROY:
        if (mClassWindow && !Window()) {
            // A toolkit-class window: its object outlives it.
            for (auto& part : mParts) part->HideTip();
            LRESULT const result = DefWindowProcW(mClassWindow, message, wParam, lParam);
            mClassWindow = nullptr;
            return result;
        }
        OnNcDestroy();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

LRESULT SkinWindowCore::OnControlColor(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* const dc = reinterpret_cast<HDC>(wParam);
    auto* const control = reinterpret_cast<HWND>(lParam);
    SkinLiveWindow* const object = SkinRegistry().FindObject(control);
    if (message == WM_CTLCOLORSCROLLBAR) {
        // A list box drawn by the toolkit answers for its own scroll bars.
        if (object && object->RecordType() == 9) return SendMessageW(control, message, wParam, lParam);
        return Default(message, wParam, lParam);
    }
    if (auto* colors = dynamic_cast<SkinControlColors*>(object)) return colors->OnControlColor(message, dc, control);
    if (message != WM_CTLCOLORSTATIC) return Default(message, wParam, lParam);
    // Statics of the toolkit, and unregistered ones, show the skinned background through.
    if (!object || object->TypeId() == 14 || object->TypeId() == 41) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    return Default(message, wParam, lParam);
}

bool SkinWindowCore::RightToLeft() const
{
    return Hwnd() && SkinIsRightToLeft(Hwnd());
}

SkinFrameState SkinWindowCore::FrameState() const
{
    SkinFrameState s;
    HWND const window = Hwnd();
    if (!window) return s;
    s.iconic = IsIconic(window) != 0;
    s.zoomed = IsZoomed(window) != 0;
    s.sizingBorder = SkinStyleHasSizingBorder(static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE)));
    s.enabled = IsWindowEnabled(window) != 0;
    return s;
}

// ---- drawing

void SkinWindowCore::Draw(HDC dc)
{
    DrawFrameParts(dc);
    DrawBackground(dc);
}

void SkinWindowCore::DrawFrameParts(HDC dc)
{
    SkinWindowObject const* record = WindowRecord();
    if (!record) return;
    bool const inactive = !mCaptionActive;
    bool const iconic = Hwnd() && IsIconic(Hwnd());
    bool const rtl = RightToLeft();
    COLORREF const fill = inactive ? record->mFrameInactive : record->mFrameActive;
    static int const kOrder[] = {3, 5, 0, 1, 2, 6, 7, 8};
    for (int i : kOrder) {
        if (iconic && (i == 3 || i == 5)) continue;
        RECT const& r = mPartRects[i];
        if (IsEmptyRect(r)) continue;
        auto const index = static_cast<std::size_t>(i);
        SkinImageRef const& active = record->mParts[index];
        SkinImageRef const& second = record->mParts[index + 9];
        DrawSkinImage(Skin(), dc, r, inactive && !second.IsEmpty() ? second : active, fill, true, rtl);
    }
    DrawWindowText(dc);
    DrawOverlay(dc);
}

void SkinWindowCore::DrawBackground(HDC dc)
{
    SkinWindowObject const* record = WindowRecord();
    RECT const& r = mPartRects[kSkinPartCentre];
    if (!record || IsEmptyRect(r)) return;
    SkinImageRef const& second = record->mParts[kSkinPartCentre + 9];
    SkinImageRef const& ref = !mCaptionActive && !second.IsEmpty() ? second : record->mParts[kSkinPartCentre];
    DrawSkinImage(Skin(), dc, r, ref, record->mClientFill, true, RightToLeft());
}

void SkinWindowCore::DrawWindowText(HDC dc)
{
    SkinWindowObject const* record = WindowRecord();
    HWND const window = Hwnd();
    if (!CaptionTextShown() || !record || !window || IsEmptyRect(mCaptionRect)) return;
    wchar_t text[kTitleLimit + 1];
    int const length = GetWindowTextW(window, text, kTitleLimit + 1);
    skingdi::Object<HFONT> font(CreateSkinFont(record->mFont));
    skingdi::Select selected(dc, font.Get());
    auto const exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if (exStyle & WS_EX_RIGHT) format |= DT_RIGHT;
    if (exStyle & WS_EX_RTLREADING) format |= DT_RTLREADING;
    int const oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF const oldColour = SetTextColor(dc, SkinColorFromBytes(record->mCaption.color));
    RECT r = mCaptionRect;
    DrawTextW(dc, text, std::min(length, kTitleLimit), &r, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

void SkinWindowCore::PaintParts(HDC dc)
{
    for (auto& part : mParts)
        if (part->Visible()) part->Paint(dc);
}

bool SkinWindowCore::PaintIconic(HDC windowDC)
{
    SkinWindowObject const* record = WindowRecord();
    HWND const window = Hwnd();
    if (!record || !window || !IsIconic(window) || record->mIconicActive.image.IsEmpty()) return false;
    RECT wr;
    GetWindowRect(window, &wr);
    std::int32_t const width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (width <= 0 || height <= 0) return false;
    SkinMemDC mem(windowDC, width, height);
    if (!mem.Get()) return false;
    SkinFramedImageRef const& image =
        mCaptionActive || record->mIconicInactive.image.IsEmpty() ? record->mIconicActive : record->mIconicInactive;
    RECT const whole{0, 0, width, height};
    // Laid out first: the title's place follows the iconic window's size too.
    LayoutForSize(width, height);
    DrawFramedImage(Skin(), mem.Get(), whole, image, GetSysColor(COLOR_BTNFACE), true, RightToLeft());
    DrawWindowText(mem.Get());
    PaintParts(mem.Get());
    BitBlt(windowDC, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
    return true;
}

void SkinWindowCore::RepaintNonClientPart(RECT const& rect)
{
    HWND const window = Hwnd();
    if (!window || IsEmptyRect(rect)) return;
    RECT wr;
    GetWindowRect(window, &wr);
    RECT r = rect;
    if (RightToLeft()) {
        std::int32_t const width = wr.right - wr.left;
        r.left = width - rect.right;
        r.right = width - rect.left;
    }
    OffsetRect(&r, wr.left, wr.top);
    skingdi::Region region(CreateRectRgnIndirect(&r));
    if (region) SendMessageW(window, WM_NCPAINT, reinterpret_cast<WPARAM>(region.Get()), 0);
}

// ---- layout

void SkinWindowCore::LayoutForSize(std::int32_t width, std::int32_t height)
{
    SkinRect design[9], laid[9];
    for (int i = 0; i < 9; ++i) design[i] = SkinRectOf(mDesignRects[i]);
    SkinLayoutNineParts(design, width, height, laid);
    for (int i = 0; i < 9; ++i) mPartRects[i] = SkinToRect(laid[i]);
    for (auto& part : mParts) part->Layout(width, height);
    mCaptionRect = CaptionBand(width);
    mLayoutRect = RECT{0, 0, width, height};
}

void SkinWindowCore::LayoutForWindow()
{
    RECT wr{};
    if (Hwnd()) GetWindowRect(Hwnd(), &wr);
    LayoutForSize(wr.right - wr.left, wr.bottom - wr.top);
}

SkinSize SkinWindowCore::MinimumSize() const
{
    if (!mRecord) return SkinMinimumWindowSize(nullptr);
    SkinRect design[9];
    for (int i = 0; i < 9; ++i) design[i] = SkinRectOf(mDesignRects[i]);
    return SkinMinimumWindowSize(&design);
}

void SkinWindowCore::KeepClientSize()
{
    HWND const window = Hwnd();
    if (!window) return;
    RECT client;
    GetClientRect(window, &client);
    RECT const band = GetExtraBandRect();
    SkinRect design[9];
    for (int i = 0; i < 9; ++i) design[i] = SkinRectOf(mDesignRects[i]);
    SkinSize const size = SkinWindowSizeForClient(SkinSize{client.right, client.bottom}, design, band.bottom - band.top);
    RECT wr;
    GetWindowRect(window, &wr);
    // A child window (an MDI child, a child dialog) is placed in its parent's client area.
    POINT at{wr.left, wr.top};
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) && GetParent(window)) ScreenToClient(GetParent(window), &at);
    MoveWindow(window, at.x, at.y, size.width, size.height, FALSE);
}

// ---- parts

POINT SkinWindowCore::ScreenToLayout(POINT screen) const
{
    RECT wr{};
    if (Hwnd()) GetWindowRect(Hwnd(), &wr);
    POINT pt{screen.x - wr.left, screen.y - wr.top};
    if (RightToLeft()) pt.x = (wr.right - wr.left) - 1 - pt.x;
    return pt;
}

std::uint32_t SkinWindowCore::HitTestParts(POINT pt) const
{
    for (auto const& part : mParts) {
        if (part->IsCaptionText()) {
            if (!part->HitTest(pt)) continue;
            std::uint32_t const code = static_cast<SkinCaptionStatic const&>(*part).HitCode();
            if (code) return code;
        } else if (part->IsCaptionButton() && part->HitTest(pt)) {
            return HTCAPTION;
        }
    }
    return 0;
}

bool SkinWindowCore::DispatchPartMouse(UINT message, POINT pt)
{
    bool taken = false;
    // Parts may be rebuilt by what a handler sends (a skin loaded from a notification): walk a
    // snapshot of the list and stop when it changed.
    std::vector<SkinFramePart*> parts;
    parts.reserve(mParts.size());
    for (auto& part : mParts) parts.push_back(part.get());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i >= mParts.size() || mParts[i].get() != parts[i]) break;
        SkinFramePart* const part = parts[i];
        bool const hit = part->HitTest(pt);
        if (!hit && !(message == WM_LBUTTONUP && part->WantsButtonUpAnywhere())) continue;
        part->OnMouse(message, pt);
        if (i >= mParts.size() || mParts[i].get() != part) break;
        if (!part->IsCaptionText() && part->HitTest(pt)) taken = true;
    }
    return taken;
}

// ---- region

HRGN SkinWindowCore::BuildWindowRegion()
{
    SkinWindowObject const* record = WindowRecord();
    HWND const window = Hwnd();
    if (!mBuildRegion || !record || !window) return nullptr;
    RECT wr;
    GetWindowRect(window, &wr);
    std::int32_t const width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (IsIconic(window) && record->mIconicActive.image.IsEmpty()) return CreateRectRgn(0, 0, width, height);
    LayoutForSize(width, height);
    skingdi::Region region(SkinBuildPartsRegion(*record, mPartRects));
    if (!region) return nullptr;
    for (auto const& part : mParts)
        if (part->IsCaptionText()) static_cast<SkinCaptionStatic const&>(*part).CombineInto(region.Get());
    return region.Release();
}

void SkinWindowCore::ApplyWindowRegion(bool redraw)
{
    HWND const window = Hwnd();
    if (!window) return;
    skingdi::Region region(BuildWindowRegion());
    if (!region) {
        if (mHasRegion) SetWindowRgn(window, nullptr, redraw);
        mHasRegion = false;
        return;
    }
    // From here the system owns the region: it deletes it when the window gets another one.
    HRGN const given = region.Release();
    if (SetWindowRgn(window, given, redraw)) {
        mHasRegion = true;
    } else {
        DeleteObject(given);
    }
}

// ---- tip and menu

SkinObject const* SkinWindowCore::GetTooltipObject() const
{
    SkinDataManager const* skin = Skin();
    return skin ? skin->FindObjectByType(42) : nullptr;
}

void SkinWindowCore::ShowTip()
{
    std::wstring const text = GetTipText();
    SkinShowTip(this, text.c_str(), GetTooltipObject());
}

void SkinWindowCore::HideTip()
{
    SkinHideTip(this);
}

HMENU SkinWindowCore::GetMenu() const
{
    return Hwnd() ? ::GetMenu(Hwnd()) : nullptr;
}

bool SkinWindowCore::SetMenu(HMENU menu)
{
    return Hwnd() && ::SetMenu(Hwnd(), menu);
}

// ---- the toolkit's window classes

namespace {

wchar_t const kThisProperty[] = L"this";

}  // namespace

LRESULT CALLBACK SkinClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto const* create = reinterpret_cast<CREATESTRUCTW const*>(lParam);
        auto* const object = create ? static_cast<SkinWindowCore*>(create->lpCreateParams) : nullptr;
        if (object) {
            SetPropW(window, kThisProperty, object);
            object->SetClassWindow(window);
        }
    }
    auto* const object = static_cast<SkinWindowCore*>(GetPropW(window, kThisProperty));
    if (!object) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) RemovePropW(window, kThisProperty);
    return object->WindowProc(message, wParam, lParam);
}
