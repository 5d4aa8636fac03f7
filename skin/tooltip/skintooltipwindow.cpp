#include "tooltip/skintooltipwindow.h"

#include "core/skinslots.h"
#include "skindatamanager.h"
#include "tooltip/tooltipplacement.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

wchar_t const kTooltipClassName[] = L"VellumKitTooltip32";

namespace {

// A window's context (GetDC or GetWindowDC), released at the end of the scope.
class WindowContext {
public:
    WindowContext(HWND window, bool whole) : mWindow(window), mDC(whole ? GetWindowDC(window) : GetDC(window)) {}
    ~WindowContext()
    {
        if (mDC) ReleaseDC(mWindow, mDC);
    }
    WindowContext(WindowContext const&) = delete;
    WindowContext& operator=(WindowContext const&) = delete;
    HDC Get() const { return mDC; }

private:
    HWND mWindow;
    HDC mDC;
};

// The record's style text: stored as bytes, UTF-16 when written by a wide writer (its second byte
// is zero), else UTF-8, else the system code page.
std::wstring StyleText(std::string const& bytes)
{
    if (bytes.empty()) return {};
    std::size_t length = bytes.size();
    while (length > 0 && bytes[length - 1] == '\0') --length;
    if (bytes.size() >= 2 && bytes[1] == '\0') {
        std::wstring wide(bytes.size() / 2, L'\0');
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        while (!wide.empty() && wide.back() == L'\0') wide.pop_back();
        return wide;
    }
    if (length == 0) return {};
    auto const n = static_cast<int>(length);
    UINT codePage = CP_UTF8;
    int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), n, nullptr, 0);
    if (size <= 0) {
        codePage = CP_ACP;
        size = MultiByteToWideChar(codePage, 0, bytes.data(), n, nullptr, 0);
    }
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), n, &wide[0], size);
    return wide;
}

bool gConnected = false;
bool gSlotTaken = false;  // the tip slot holds our functions

void SlotShow(SkinnedWindow* object, wchar_t const* text, SkinObject const* record)
{
    SkinTooltipWindow& tip = SkinSharedTooltip();
    tip.SetTipSource(nullptr, nullptr);
    tip.SetSkinObject(const_cast<SkinObject*>(record));
    tip.SetOwner(object);
    tip.Show(text, nullptr);
}

void SlotHide(SkinnedWindow* object)
{
    SkinTooltipWindow& tip = SkinSharedTooltip();
    if (object && object == tip.TipOwner()) tip.Hide();
}

HWND SlotWindow()
{
    return SkinSharedTooltip().Hwnd();
}

void SlotForget(SkinnedWindow const* object)
{
    SkinSharedTooltip().Forget(object);
}

void SlotDropRecord()
{
    SkinSharedTooltip().DropRecord();
}

}  // namespace

SkinTooltipWindow& SkinSharedTooltip()
{
    static SkinTooltipWindow tooltip;
    return tooltip;
}

void SkinConnectSharedTooltip()
{
    // A recorder a test put into the slot stays in place.
    SkinTipSlot const previous = SetSkinTipSlot(SkinTipSlot{&SlotShow, &SlotHide, &SlotWindow});
    gSlotTaken = previous.show == nullptr && previous.hide == nullptr;
    if (!gSlotTaken) SetSkinTipSlot(previous);
    SetSkinTipCleanup(SkinTipCleanup{&SlotForget, &SlotDropRecord});
    gConnected = true;
}

void SkinDisconnectSharedTooltip()
{
    if (!gConnected) return;
    if (gSlotTaken) SetSkinTipSlot(SkinTipSlot{});
    SetSkinTipCleanup(SkinTipCleanup{});
    gConnected = false;
    gSlotTaken = false;
}

SkinTooltipWindow::SkinTooltipWindow() : SkinWindowCore(42, nullptr)
{
    // The embedded default has no frame: the window record's designed borders belong to a skin
    // whose images draw them; without one the tip is its text on the info colour.
    mDefault.mPartRects = {};
}

SkinTooltipWindow::~SkinTooltipWindow()
{
    // After main: no window, no GDI. Only the slots, which would otherwise point at this object.
    SkinDisconnectSharedTooltip();
    SetClassWindow(nullptr);
}

bool SkinTooltipWindow::RegisterWindowClass(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_CLASSDC;
    wc.lpfnWndProc = &SkinClassWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kTooltipClassName;
    return RegisterClassExW(&wc) != 0;
}

void SkinTooltipWindow::UnregisterWindowClass(HINSTANCE instance)
{
    UnregisterClassW(kTooltipClassName, instance);
}

bool SkinTooltipWindow::Create(HWND parent, HINSTANCE instance)
{
    SetSkinObject(nullptr);
    HWND const window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTooltipClassName, nullptr, WS_POPUP, 0, 0, 0, 0,
                                        parent, nullptr, instance, this);
    return window != nullptr;
}

void SkinTooltipWindow::Destroy()
{
    mOwner = nullptr;
    mSource = nullptr;
    mSourceObject = nullptr;
    mTracking = false;
    if (HWND const window = Hwnd()) DestroyWindow(window);
    SetClassWindow(nullptr);
    SetSkinObject(nullptr);
}

void SkinTooltipWindow::SetTipSource(SkinTipSource* source, SkinnedWindow const* object)
{
    mSource = source;
    mSourceObject = source ? object : nullptr;
}

void SkinTooltipWindow::Show(wchar_t const* text, POINT const* point)
{
    mAnchorGiven = point != nullptr;
    if (point) {
        mAnchor = *point;
    } else if (!GetCursorPos(&mAnchor)) {
        mAnchor = POINT{};
    }
    Hide();
    mText = text ? text : L"";
    if (!mText.empty() && Hwnd()) SetTimer(Hwnd(), kTipShowTimer, ShowDelay(), nullptr);
}

void SkinTooltipWindow::Hide()
{
    mTracking = false;
    HWND const window = Hwnd();
    if (!window) return;
    if (IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
    KillTimer(window, kTipShowTimer);
    KillTimer(window, kTipHideTimer);
}

SkinObject* SkinTooltipWindow::SetSkinObject(SkinObject* record)
{
    if (record && record->TypeId() == 42) {
        if (record == mRecord) return mRecord;
        std::wstring const sheet = StyleText(static_cast<SkinTooltipObject const*>(record)->mStyleSheet);
        mRenderer.setStyleSheet(sheet.empty() ? nullptr : sheet.c_str());
        mFrameSize = SIZE{};
        return SkinWindowCore::SetSkinObject(record);
    }
    if (mRecord == &mDefault) return mRecord;
    mDefault.mClientFill = GetSysColor(COLOR_INFOBK);
    mFrameSize = SIZE{};
    return SkinWindowCore::SetSkinObject(&mDefault);
}

void SkinTooltipWindow::Forget(SkinnedWindow const* object)
{
    if (!object || object == this) return;
    if (object == mSourceObject) {
        // The waiting delay would ask it for its text: nothing is left to show.
        mSource = nullptr;
        mSourceObject = nullptr;
        Hide();
    }
    if (object == mOwner) {
        mOwner = nullptr;
        Hide();
    }
}

void SkinTooltipWindow::DropRecord()
{
    Hide();
    SetSkinObject(nullptr);
}

SkinTooltipObject const& SkinTooltipWindow::Record() const
{
    if (mRecord && mRecord->TypeId() == 42) return *static_cast<SkinTooltipObject const*>(mRecord);
    return mDefault;
}

UINT SkinTooltipWindow::ShowDelay() const
{
    std::uint32_t const value = Record().mValue6;
    return value ? value : kTipDefaultDelay;
}

UINT SkinTooltipWindow::DisplayTime() const
{
    std::uint32_t const value = Record().mValue7;
    return value ? value : kTipDefaultDisplayTime;
}

std::uint32_t SkinTooltipWindow::Placement() const
{
    return Record().mValue8;
}

SkinTooltipWindow::Edges SkinTooltipWindow::FrameEdges() const
{
    SkinTooltipObject const& record = Record();
    Edges e;
    e.top = record.mPartRects[1].Height() + (mCaptionRect.bottom - mCaptionRect.top);
    e.left = record.mPartRects[3].Width();
    e.right = record.mPartRects[5].Width();
    e.bottom = record.mPartRects[7].Height();
    return e;
}

SIZE SkinTooltipWindow::Measure()
{
    Edges const e = FrameEdges();
    SIZE content{};
    HWND const window = Hwnd();
    if (window) {
        WindowContext dc(window, false);
        if (dc.Get()) content = mRenderer.measure(dc.Get(), mText.c_str());
    }
    return SIZE{content.cx + e.left + e.right, content.cy + e.top + e.bottom};
}

RECT SkinTooltipWindow::Place(SIZE size) const
{
    RECT const work = SkinMonitorAreaOfPoint(mAnchor, true);
    SkinRect const r = SkinPlaceTip(mAnchor.x, mAnchor.y, size.cx, size.cy, SkinRect{work.left, work.top, work.right, work.bottom},
                                    Placement());
    return RECT{r.left, r.top, r.right, r.bottom};
}

void SkinTooltipWindow::PopUp()
{
    HWND const window = Hwnd();
    if (!window) return;
    Hide();
    SIZE const size = Measure();
    RECT const r = Place(size);
    // Frame changed: a new record with other edges must recompute the client area at the same size.
    SetWindowPos(window, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS | SWP_FRAMECHANGED);
    InvalidateRect(window, nullptr, FALSE);
    SetTimer(window, kTipHideTimer, DisplayTime(), nullptr);
}

void SkinTooltipWindow::OnTimer(UINT_PTR id)
{
    HWND const window = Hwnd();
    if (id == kTipHideTimer) {
        Hide();
        return;
    }
    // One-shot: a source that answers nothing must not be asked again every delay. A tick of a
    // delay that Hide or Forget stopped meanwhile (already queued) shows nothing.
    if (!KillTimer(window, kTipShowTimer)) return;
    if (!mAnchorGiven && !GetCursorPos(&mAnchor)) mAnchor = POINT{};
    if (mSource) mText = mSource->GetTipText(mAnchor);
    if (mText.empty()) {
        Hide();
        return;
    }
    PopUp();
}

void SkinTooltipWindow::Paint()
{
    HWND const window = Hwnd();
    PAINTSTRUCT ps;
    HDC const dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        SkinMemDC memory(dc, client.right, client.bottom);
        SkinTooltipObject const& record = Record();
        DrawSkinImage(Skin(), memory.Get(), client, record.mParts[kSkinPartCentre], record.mClientFill, true, false);
        mRenderer.draw(memory.Get(), mText.c_str(), client.left, client.top, client.right, client.bottom);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
    }
    EndPaint(window, &ps);
}

void SkinTooltipWindow::PaintFrame()
{
    HWND const window = Hwnd();
    RECT wr, client;
    GetWindowRect(window, &wr);
    GetClientRect(window, &client);
    int const width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (width <= 0 || height <= 0) return;
    if (mFrameSize.cx != width || mFrameSize.cy != height) {
        mFrameSize = SIZE{width, height};
        ApplyWindowRegion(false);
    }
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -wr.left, -wr.top);
    WindowContext dc(window, true);
    if (!dc.Get()) return;
    LayoutForSize(width, height);
    SkinMemDC memory(dc.Get(), width, height);
    DrawFrameParts(memory.Get());
    // Only the frame: the client area belongs to WM_PAINT.
    ExcludeClipRect(dc.Get(), client.left, client.top, client.right, client.bottom);
    BitBlt(dc.Get(), 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
}

LRESULT SkinTooltipWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Hwnd();
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCCALCSIZE: {
        RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        Edges const e = FrameEdges();
        r->left += e.left;
        r->top += e.top;
        r->right -= e.right;
        r->bottom -= e.bottom;
        if (r->right < r->left) r->right = r->left;
        if (r->bottom < r->top) r->bottom = r->top;
        return 0;
    }
    case WM_NCPAINT:
        PaintFrame();
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_TIMER:
        if (wParam == kTipShowTimer || wParam == kTipHideTimer) {
            OnTimer(wParam);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (!mTracking) {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = window;
            track.dwHoverTime = HOVER_DEFAULT;
            TrackMouseEvent(&track);
            mTracking = true;
        }
        return 0;
    case WM_MOUSELEAVE:
        // Only the leave of the tip being tracked: a tip hidden while the pointer was on it gets
        // its leave later, and that must not stop the delay of a tip shown since.
        if (mTracking) Hide();
        return 0;
    default:
        break;
    }
    return SkinWindowCore::WindowProc(message, wParam, lParam);
}
