#include "scrollbars/ncscrollbar.h"

#include "hooks/realuser32.h"
#include "scrollbars/scrollstate.h"
#include "win/skindraw.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <shared_mutex>

SkinScrollTracking gSkinScrollTracking;

namespace {

// Attach, detach and the readers of other threads share this lock; it guards the property's
// value from being freed while it is read, and is never held across a call that sends a message.
std::shared_mutex gStateLock;

UINT const kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// The states by window, beside the window property: reading a property is a round trip to the
// window server on some systems, and every redirected call of the process asks first whether its
// window has skinned bars. gStateCount lets the many calls for plain windows skip the lock while
// no window has any.
std::unordered_map<HWND, SkinScrollState*> gStates;
std::atomic<int> gStateCount{0};

SkinScrollState* FindLocked(HWND window)
{
    auto const it = gStates.find(window);
    return it == gStates.end() ? nullptr : it->second;
}

class SharedLock {
public:
    SharedLock() { gStateLock.lock_shared(); }
    ~SharedLock() { gStateLock.unlock_shared(); }
    SharedLock(SharedLock const&) = delete;
    SharedLock& operator=(SharedLock const&) = delete;
};

class ExclusiveLock {
public:
    ExclusiveLock() { gStateLock.lock(); }
    ~ExclusiveLock() { gStateLock.unlock(); }
    ExclusiveLock(ExclusiveLock const&) = delete;
    ExclusiveLock& operator=(ExclusiveLock const&) = delete;
};

// The state of a window; only the thread that owns the window may keep using it afterwards
// (only that thread detaches).
SkinScrollState* StateOf(HWND window)
{
    if (gStateCount.load(std::memory_order_acquire) == 0) return nullptr;
    SharedLock lock;
    return FindLocked(window);
}

// A copy of one bar's record and the tracking flag, or nothing when the window has no state.
struct BarCopy {
    bool found = false;
    SkinScrollBarRecord bar;
    bool thumbTracking = false;
};

BarCopy CopyBar(HWND window, int bar)
{
    BarCopy copy;
    if (gStateCount.load(std::memory_order_acquire) == 0) return copy;
    SharedLock lock;
    if (SkinScrollState const* state = FindLocked(window)) {
        copy.found = true;
        copy.bar = state->bars[bar];
        copy.thumbTracking = state->thumbTracking;
    }
    return copy;
}

bool IsBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

bool NtLine() { return SkinOsClass() != 2 && SkinOsClass() != 3 && SkinOsClass() != 4 && SkinOsClass() != 0; }

int DefaultMinThumb()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info)) return 8;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 5 ? 6 : 8;
}

// A SCROLLINFO of a size the system accepts: the full one, or the one without a track position.
bool SizeAccepted(UINT size) { return size == sizeof(SCROLLINFO) || size == sizeof(SCROLLINFO) - sizeof(int); }

void SendScroll(HWND window, UINT message, int code, int pos)
{
    SendMessageW(window, message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
}

void Repaint(HWND window) { SendMessageW(window, WM_NCPAINT, 1, 0); }

// Values steps of SetScrollInfo (range, page, position); the new position. Outside a drag the
// track position is the position.
int ApplyInfo(SkinScrollBarRecord& bar, SCROLLINFO const& info, bool dragging)
{
    SkinScrollValues& v = bar.values;
    if (info.fMask & SIF_RANGE) {
        v.min = info.nMin;
        v.max = info.nMax;
        v.page = SkinScrollClampPage(v, v.page);  // a narrower range keeps the page inside it
    }
    if (info.fMask & SIF_PAGE) v.page = SkinScrollClampPage(v, info.nPage);
    if (info.fMask & SIF_POS) v.pos = info.nPos;
    v.pos = SkinScrollClampPos(v, v.pos);
    if (!dragging) v.trackPos = v.pos;
    return v.pos;
}

// ---------------------------------------------------------------------------------------------
// Window procedure.

POINT ScreenPoint(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

SkinRect BarRect(SkinScrollBarRects const& rects, int bar) { return bar == 0 ? rects.horizontal : rects.vertical; }

int PartAt(HWND window, SkinScrollState const& state, int bar, POINT screen)
{
    SkinRect const r = BarRect(SkinScrollRects(window, state), bar);
    SkinScrollBarRecord const& rec = state.bars[bar];
    bool const vertical = bar == 1;
    int const length = vertical ? r.Height() : r.Width();
    int const along = vertical ? screen.y - r.top : screen.x - r.left;
    int const across = vertical ? screen.x - r.left : screen.y - r.top;
    int const thickness = vertical ? r.Width() : r.Height();
    return SkinScrollHitPart(rec.values, length, SkinScrollArrowLength(rec), rec.minThumb, along, across, thickness);
}

void ResetPress()
{
    SkinScrollTracking& t = gSkinScrollTracking;
    t.window = nullptr;
    t.message = 0;
    t.bar = -1;
    t.firstPart = t.pressedPart = kScrollPartNone;
    t.timer = 0;
}

void ResetHot()
{
    SkinScrollTracking& t = gSkinScrollTracking;
    t.hotWindow = nullptr;
    t.hotBar = -1;
    t.hotPart = kScrollPartNone;
    t.hotTimer = 0;
}

// Ends a press or drag: the button came up or the capture went elsewhere.
void EndTracking(HWND window, SkinScrollState& state)
{
    SkinScrollTracking const t = gSkinScrollTracking;
    ResetPress();
    if (t.timer) KillTimer(window, t.timer);
    bool const dragged = state.thumbTracking;
    if (dragged) {
        ExclusiveLock lock;
        state.thumbTracking = false;
        state.bars[t.bar].values.trackPos = state.bars[t.bar].values.pos;
    }
    if (GetCapture() == window) ReleaseCapture();
    if (t.message) {
        if (dragged) SendScroll(window, t.message, SB_THUMBPOSITION, t.trackPos);
        SendScroll(window, t.message, SB_ENDSCROLL, 0);
    }
    if (StateOf(window)) SkinScrollPaint(window, state, -1);
}

LRESULT OnPress(HWND window, SkinScrollState& state, int hit, LPARAM lParam)
{
    SkinScrollTracking& t = gSkinScrollTracking;
    int const bar = hit == HTHSCROLL ? 0 : 1;
    POINT const pt = ScreenPoint(lParam);
    int const part = PartAt(window, state, bar, pt);
    SkinScrollBarRecord& rec = state.bars[bar];
    bool const active = SkinScrollActive(rec.flags, rec.values);
    ResetPress();
    if ((part == kScrollPartFirstArrow && (rec.flags & kScrollFirstArrowDisabled)) ||
        (part == kScrollPartSecondArrow && (rec.flags & kScrollSecondArrowDisabled)) || part == kScrollPartNone)
        return 0;
    t.window = window;
    t.bar = bar;
    if (part == kScrollPartThumb) {
        if (!active) {
            ResetPress();
            return 0;
        }
        t.message = bar == 0 ? WM_HSCROLL : WM_VSCROLL;
        t.firstPart = t.pressedPart = part;
        SkinRect const r = BarRect(SkinScrollRects(window, state), bar);
        SkinRect const thumb = SkinScrollPartRect(r, bar == 1, rec.values, SkinScrollArrowLength(rec), rec.minThumb, kScrollPartThumb);
        t.thumbAtStart = thumb;
        t.mouseOffset = bar == 1 ? pt.y - thumb.top : pt.x - thumb.left;
        t.posBefore = rec.values.pos;
        t.trackPos = rec.values.pos;
        {
            ExclusiveLock lock;
            state.thumbTracking = true;
            rec.values.trackPos = rec.values.pos;
        }
        SkinScrollPaint(window, state, bar);
        SetCapture(window);
        return 0;
    }
    if (!active) {
        // Captured so the release lands here, but nothing is sent.
        SetCapture(window);
        return 0;
    }
    t.message = bar == 0 ? WM_HSCROLL : WM_VSCROLL;
    SendScroll(window, t.message, part, 0);
    if (!StateOf(window) || t.window != window) return 0;  // the handler detached or took over
    // The page may have moved under the point.
    int const now = PartAt(window, state, bar, pt);
    t.firstPart = t.pressedPart = now;
    SkinScrollPaint(window, state, bar);
    t.timer = kSkinScrollTimerDelay;
    SetTimer(window, kSkinScrollTimerDelay, 300, nullptr);
    SetCapture(window);
    return 0;
}

// The cursor moved (or a repeat tick asks where it is) during a press: the pressed look follows
// whether it is over the part first pressed.
void FollowCursor(HWND window, SkinScrollState& state, POINT screen)
{
    SkinScrollTracking& t = gSkinScrollTracking;
    int const part = PartAt(window, state, t.bar, screen) == t.firstPart ? t.firstPart : kScrollPartNone;
    if (part != t.pressedPart) {
        t.pressedPart = part;
        SkinScrollPaint(window, state, t.bar);
    }
}

void DragTo(HWND window, SkinScrollState& state, POINT screen)
{
    SkinScrollTracking& t = gSkinScrollTracking;
    SkinScrollBarRecord& rec = state.bars[t.bar];
    bool const vertical = t.bar == 1;
    SkinRect const r = BarRect(SkinScrollRects(window, state), t.bar);
    int pos = t.posBefore;
    if (SkinScrollDragInReach(r, vertical, screen.x, screen.y)) {
        int const length = vertical ? r.Height() : r.Width();
        int const arrow = std::min(SkinScrollArrowLength(rec), length / 2);
        int const thumbStart = (vertical ? screen.y - r.top : screen.x - r.left) - t.mouseOffset - arrow;
        pos = SkinScrollPosFromThumb(rec.values, length, arrow, rec.minThumb, thumbStart);
    }
    if (pos == t.trackPos) return;
    t.trackPos = pos;
    {
        ExclusiveLock lock;
        rec.values.trackPos = pos;
    }
    SendScroll(window, t.message, SB_THUMBTRACK, pos);
    if (StateOf(window)) SkinScrollPaint(window, state, t.bar);
}

void OnHotMove(HWND window, SkinScrollState& state, int hit, POINT screen)
{
    SkinScrollTracking& t = gSkinScrollTracking;
    int const bar = hit == HTHSCROLL ? 0 : 1;
    if (t.hotWindow == window && t.hotBar == bar) return;
    HWND const oldWindow = t.hotWindow;
    int const oldBar = t.hotBar;
    if (oldWindow && t.hotTimer) KillTimer(oldWindow, t.hotTimer);
    t.hotWindow = window;
    t.hotBar = bar;
    t.hotPart = PartAt(window, state, bar, screen);
    t.hotTimer = kSkinScrollTimerHot;
    SetTimer(window, kSkinScrollTimerHot, 20, nullptr);
    if (oldWindow == window && oldBar != bar) SkinScrollPaint(window, state, oldBar);
    else if (oldWindow && oldWindow != window) Repaint(oldWindow);
    SkinScrollPaint(window, state, bar);
}

void OnHotTimer(HWND window, SkinScrollState& state)
{
    SkinScrollTracking& t = gSkinScrollTracking;
    if (state.thumbTracking) return;
    POINT pt{};
    GetCursorPos(&pt);
    int const bar = t.hotBar;
    if (bar < 0) {
        KillTimer(window, kSkinScrollTimerHot);
        return;
    }
    SkinRect const r = BarRect(SkinScrollRects(window, state), bar);
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) {
        KillTimer(window, kSkinScrollTimerHot);
        ResetHot();
        SkinScrollPaint(window, state, -1);
        return;
    }
    int const part = PartAt(window, state, bar, pt);
    if (part != t.hotPart) {
        t.hotPart = part;
        SkinScrollPaint(window, state, bar);
    }
}

LRESULT OnTimer(HWND window, SkinScrollState& state, UINT_PTR id)
{
    SkinScrollTracking& t = gSkinScrollTracking;
    if (id == kSkinScrollTimerHot && t.hotWindow == window) {
        OnHotTimer(window, state);
        return 0;
    }
    if (t.window != window || t.timer == 0 || (id != kSkinScrollTimerDelay && id != kSkinScrollTimerRepeat))
        return CallWindowProcW(state.previous, window, WM_TIMER, id, 0);
    if (id == kSkinScrollTimerDelay) {
        KillTimer(window, kSkinScrollTimerDelay);
        t.timer = kSkinScrollTimerRepeat;
        SetTimer(window, kSkinScrollTimerRepeat, 55, nullptr);
        return 0;
    }
    POINT pt{};
    GetCursorPos(&pt);
    FollowCursor(window, state, pt);
    if (t.pressedPart != kScrollPartNone && t.message) SendScroll(window, t.message, t.pressedPart, 0);
    return 0;
}

// WS_HSCROLL and WS_VSCROLL are taken out of the style around a call of the previous procedure,
// so the system neither reserves room for its own bars nor paints them.
LRESULT CallWithoutBars(HWND window, SkinScrollState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    LONG const style = GetWindowLongW(window, GWL_STYLE);
    bool const strip = (style & (WS_HSCROLL | WS_VSCROLL)) != 0;
    ++state.insideShow;
    if (strip) SetWindowLongW(window, GWL_STYLE, style & ~(WS_HSCROLL | WS_VSCROLL));
    LRESULT const result = CallWindowProcW(state.previous, window, message, wParam, lParam);
    if (strip && StateOf(window)) SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | (style & (WS_HSCROLL | WS_VSCROLL)));
    --state.insideShow;
    return result;
}

LRESULT OnCalcSize(HWND window, SkinScrollState& state, WPARAM wParam, LPARAM lParam)
{
    RECT* const rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    RECT const before = *rect;
    LRESULT const result = CallWithoutBars(window, state, WM_NCCALCSIZE, wParam, lParam);
    state.insets = SkinRect{rect->left - before.left, rect->top - before.top, before.right - rect->right, before.bottom - rect->bottom};
    SkinScrollLayoutInput in;
    in.client = SkinRect{rect->left, rect->top, rect->right, rect->bottom};
    in.hShown = (state.bars[0].flags & kScrollShown) != 0;
    in.vShown = (state.bars[1].flags & kScrollShown) != 0;
    in.hThickness = SkinScrollThickness(state.bars[0]);
    in.vThickness = SkinScrollThickness(state.bars[1]);
    in.vOnLeft = SkinScrollOnLeft(window, state);
    SkinScrollLayout const out = SkinScrollLayoutClient(in);
    *rect = RECT{out.client.left, out.client.top, out.client.right, out.client.bottom};
    state.bars[0].visibleNow = out.hVisible;
    state.bars[1].visibleNow = out.vVisible;
    return result;
}

LRESULT OnHitTest(HWND window, SkinScrollState& state, LPARAM lParam)
{
    POINT const pt = ScreenPoint(lParam);
    SkinScrollBarRects const r = SkinScrollRects(window, state);
    auto inside = [&pt](SkinRect const& b) { return pt.x >= b.left && pt.x < b.right && pt.y >= b.top && pt.y < b.bottom; };
    if (inside(r.horizontal)) return HTHSCROLL;
    if (inside(r.vertical)) return HTVSCROLL;
    return CallWindowProcW(state.previous, window, WM_NCHITTEST, 0, lParam);
}

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SkinScrollState* const state = StateOf(window);
    if (!state) return DefWindowProcW(window, message, wParam, lParam);
    SkinScrollTracking& t = gSkinScrollTracking;
    bool const tracking = t.window == window;
    switch (message) {
    case WM_NCCALCSIZE:
        return OnCalcSize(window, *state, wParam, lParam);
    case WM_NCHITTEST:
        return OnHitTest(window, *state, lParam);
    case WM_NCPAINT: {
        LRESULT const result = CallWithoutBars(window, *state, message, wParam, lParam);
        SkinScrollPaint(window, *state, -1);
        return result;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTHSCROLL || wParam == HTVSCROLL) return OnPress(window, *state, static_cast<int>(wParam), lParam);
        break;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        if (wParam == HTHSCROLL || wParam == HTVSCROLL) return 0;
        break;
    case WM_NCMOUSEMOVE:
        if (wParam == HTHSCROLL || wParam == HTVSCROLL) OnHotMove(window, *state, static_cast<int>(wParam), ScreenPoint(lParam));
        break;
    case WM_MOUSEMOVE:
        if (tracking && t.bar >= 0) {
            POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(window, &pt);
            if (state->thumbTracking) DragTo(window, *state, pt);
            else if (t.firstPart != kScrollPartNone) FollowCursor(window, *state, pt);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (tracking) {
            EndTracking(window, *state);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // A capture taken away ends the press as a release would; otherwise the repeat timer
        // would keep scrolling with nobody holding the button.
        if (tracking && reinterpret_cast<HWND>(lParam) != window) EndTracking(window, *state);
        break;
    case WM_TIMER:
        return OnTimer(window, *state, wParam);
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        if (state->insideShow) return 0;
        if (message == WM_STYLECHANGED && wParam == static_cast<WPARAM>(GWL_EXSTYLE))
            state->leftScrollBar = (reinterpret_cast<STYLESTRUCT const*>(lParam)->styleNew & WS_EX_LEFTSCROLLBAR) != 0;
        break;
    case WM_NCDESTROY: {
        WNDPROC const previous = state->previous;
        SkinNcScrollBarDetach(window);
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    default:
        break;
    }
    return CallWindowProcW(state->previous, window, message, wParam, lParam);
}

// Both records of a bar argument: SB_HORZ, SB_VERT or SB_BOTH.
template <typename Fn>
bool ForBars(int bar, Fn&& fn)
{
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) return false;
    if (bar == SB_HORZ || bar == SB_BOTH) fn(0);
    if (bar == SB_VERT || bar == SB_BOTH) fn(1);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int SkinScrollArrowLength(SkinScrollBarRecord const& bar)
{
    return SkinScrollSize(bar.arrowLength, GetSystemMetrics(bar.kind == 0 ? SM_CXHSCROLL : SM_CYVSCROLL));
}

int SkinScrollThickness(SkinScrollBarRecord const& bar)
{
    return SkinScrollSize(bar.thickness, GetSystemMetrics(bar.kind == 0 ? SM_CYHSCROLL : SM_CXVSCROLL));
}

bool SkinScrollOnLeft(HWND window, SkinScrollState const& state)
{
    bool const rtl = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    return state.leftScrollBar != rtl;
}

SkinScrollBarRects SkinScrollRects(HWND window, SkinScrollState const& state)
{
    RECT w{};
    GetWindowRect(window, &w);
    return SkinScrollBarsInWindow(SkinRect{w.left, w.top, w.right, w.bottom}, state.insets, state.bars[0].visibleNow,
                                  state.bars[1].visibleNow, SkinScrollThickness(state.bars[0]), SkinScrollThickness(state.bars[1]),
                                  SkinScrollOnLeft(window, state));
}

int SkinNcScrollBarAttach(HWND window)
{
    if (!IsWindow(window) || StateOf(window)) return 0;
    auto* state = new SkinScrollState{};
    for (int bar = 0; bar < 2; ++bar) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        if (skinreal::GetScrollInfo(window, bar, &info)) {
            SkinScrollValues& v = state->bars[bar].values;
            v.min = info.nMin;
            v.max = info.nMax;
            v.page = info.nPage;
            v.pos = info.nPos;
            v.trackPos = info.nTrackPos;
        }
        state->bars[bar].kind = bar;
        state->bars[bar].minThumb = DefaultMinThumb();
    }
    LONG const style = GetWindowLongW(window, GWL_STYLE);
    if (style & WS_HSCROLL) state->bars[0].flags |= kScrollShown;
    if (style & WS_VSCROLL) state->bars[1].flags |= kScrollShown;
    state->leftScrollBar = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    {
        ExclusiveLock lock;
        if (FindLocked(window) || !SetPropW(window, kSkinScrollBarProperty, state)) {
            delete state;
            return 0;
        }
        gStates[window] = state;
        gStateCount.store(static_cast<int>(gStates.size()), std::memory_order_release);
    }
    state->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScrollBarProc)));
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    return 1;
}

HRESULT SkinNcScrollBarDetach(HWND window)
{
    SkinScrollState* state = StateOf(window);
    if (!state) return E_FAIL;
    SkinScrollTracking& t = gSkinScrollTracking;
    if (t.window == window) {
        if (t.timer) KillTimer(window, t.timer);
        if (GetCapture() == window) {
            ResetPress();  // the capture message that follows finds no press
            ReleaseCapture();
        }
        ResetPress();
    }
    if (t.hotWindow == window) {
        KillTimer(window, kSkinScrollTimerHot);
        ResetHot();
    }
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &ScrollBarProc)
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state->previous));
    {
        ExclusiveLock lock;
        RemovePropW(window, kSkinScrollBarProperty);
        gStates.erase(window);
        gStateCount.store(static_cast<int>(gStates.size()), std::memory_order_release);
    }
    delete state;
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    return S_OK;
}

bool SkinNcHasScrollBars(HWND window) { return StateOf(window) != nullptr; }

void SkinNcScrollBarResetTracking()
{
    ResetPress();
    ResetHot();
}

BOOL SkinNcEnableScrollBar(HWND window, UINT bar, UINT arrows)
{
    SkinScrollState* const state = StateOf(window);
    if (!state || (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)) return skinreal::EnableScrollBar(window, bar, arrows);
    bool changed = false;
    {
        ExclusiveLock lock;
        ForBars(static_cast<int>(bar), [&](int b) {
            std::uint32_t& flags = state->bars[b].flags;
            std::uint32_t const now = (flags & ~3u) | (arrows & 3u);
            if (now != flags) changed = true;
            flags = now;
        });
    }
    // The disabled look shows at once, not at the next paint.
    if (changed) Repaint(window);
    return changed ? TRUE : FALSE;
}

BOOL SkinNcGetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    if (!info) return FALSE;
    if (!IsBar(bar)) return skinreal::GetScrollInfo(window, bar, info);
    BarCopy const copy = CopyBar(window, bar);
    if (!copy.found) return skinreal::GetScrollInfo(window, bar, info);
    if (!SizeAccepted(info->cbSize)) return FALSE;
    SkinScrollValues const& v = copy.bar.values;
    UINT const mask = info->fMask;
    if (mask & SIF_PAGE) info->nPage = v.page;
    if (mask & SIF_POS) info->nPos = v.pos;
    if ((mask & SIF_TRACKPOS) && info->cbSize == sizeof(SCROLLINFO)) info->nTrackPos = v.trackPos;
    if (mask & SIF_RANGE) {
        info->nMin = v.min;
        info->nMax = v.max;
        return TRUE;
    }
    return (mask & (SIF_PAGE | SIF_POS | SIF_TRACKPOS)) ? TRUE : FALSE;
}

int SkinNcGetScrollPos(HWND window, int bar)
{
    if (IsBar(bar)) {
        BarCopy const copy = CopyBar(window, bar);
        if (copy.found) return copy.bar.values.pos;
    }
    return skinreal::GetScrollPos(window, bar);
}

BOOL SkinNcGetScrollRange(HWND window, int bar, LPINT min, LPINT max)
{
    if (!min || !max) return FALSE;
    if (IsBar(bar)) {
        BarCopy const copy = CopyBar(window, bar);
        if (copy.found) {
            *min = copy.bar.values.min;
            *max = copy.bar.values.max;
            return TRUE;
        }
    }
    return skinreal::GetScrollRange(window, bar, min, max);
}

int SkinNcSetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info) return 0;
    SkinScrollState* const state = IsBar(bar) ? StateOf(window) : nullptr;
    if (!state) return skinreal::SetScrollInfo(window, bar, info, redraw);
    if (!SizeAccepted(info->cbSize)) return 0;
    SkinScrollBarRecord& rec = state->bars[bar];
    int pos;
    bool wantShow;
    {
        ExclusiveLock lock;
        pos = ApplyInfo(rec, *info, state->thumbTracking);
        // With SIF_DISABLENOSCROLL or the always-show-thumb flag a bar is never hidden here.
        wantShow = (info->fMask & SIF_DISABLENOSCROLL) || (rec.flags & kScrollAlwaysShowThumb) || SkinScrollWantsShow(rec.values);
    }
    bool const shown = (rec.flags & kScrollShown) != 0;
    bool const visibilityChanged = wantShow != shown;
    if (visibilityChanged) SkinNcShowScrollBar(window, bar, wantShow ? TRUE : FALSE);
    if (redraw && StateOf(window) == state && !state->thumbTracking) {
        if (visibilityChanged) SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
        else Repaint(window);
    }
    return pos;
}

int SkinNcSetScrollInfoBarOnly(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info) return 0;
    SkinScrollState* const state = IsBar(bar) ? StateOf(window) : nullptr;
    if (!state) return skinreal::SetScrollInfo(window, bar, info, redraw);
    if (!SizeAccepted(info->cbSize)) return 0;
    int pos;
    {
        ExclusiveLock lock;
        pos = ApplyInfo(state->bars[bar], *info, state->thumbTracking);
    }
    if (redraw && !state->thumbTracking) SkinScrollPaint(window, *state, bar);
    return pos;
}

int SkinNcSetScrollPos(HWND window, int bar, int pos, BOOL redraw)
{
    SkinScrollState* const state = IsBar(bar) ? StateOf(window) : nullptr;
    if (!state) return skinreal::SetScrollPos(window, bar, pos, redraw);
    int previous;
    {
        ExclusiveLock lock;
        SkinScrollValues& v = state->bars[bar].values;
        previous = v.pos;
        v.pos = SkinScrollClampPos(v, pos);
        if (!state->thumbTracking) v.trackPos = v.pos;
    }
    if (redraw && !state->thumbTracking) Repaint(window);
    return previous;
}

BOOL SkinNcSetScrollRange(HWND window, int bar, int min, int max, BOOL redraw)
{
    SkinScrollState* const state = IsBar(bar) ? StateOf(window) : nullptr;
    if (!state) return skinreal::SetScrollRange(window, bar, min, max, redraw);
    if (state->thumbTracking) return state->bars[bar].values.pos;
    {
        ExclusiveLock lock;
        SkinScrollValues& v = state->bars[bar].values;
        v.min = min;
        v.max = max;
        v.page = SkinScrollClampPage(v, v.page);
        v.pos = SkinScrollClampPos(v, v.pos);
        v.trackPos = v.pos;
    }
    if (min == max) {
        SkinNcShowScrollBar(window, bar, FALSE);
        return TRUE;
    }
    if (redraw) Repaint(window);
    return TRUE;
}

BOOL SkinNcShowScrollBar(HWND window, int bar, BOOL show)
{
    SkinScrollState* const state = StateOf(window);
    if (!state || (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)) return skinreal::ShowScrollBar(window, bar, show);
    ++state->insideShow;
    bool changed = false;
    ForBars(bar, [&](int b) {
        SkinScrollBarRecord& rec = state->bars[b];
        {
            ExclusiveLock lock;
            if (show) rec.flags |= kScrollShown;
            else rec.flags &= ~kScrollShown;
        }
        if (rec.visibleNow != (show != 0)) changed = true;
        LONG const bit = b == 0 ? WS_HSCROLL : WS_VSCROLL;
        LONG const style = GetWindowLongW(window, GWL_STYLE);
        LONG const wanted = show ? (style | bit) : (style & ~bit);
        if (wanted != style) SetWindowLongW(window, GWL_STYLE, wanted);
    });
    if (NtLine() || changed) SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    if (StateOf(window) == state) --state->insideShow;
    return TRUE;
}

BOOL SkinNcSetScrollBarSize(HWND window, int bar, int width, int height)
{
    SkinScrollState* const state = StateOf(window);
    if (!state || width == 0 || height == 0 || width < -8 || width > 256 || height < -8 || height > 256) return FALSE;
    bool const known = ForBars(bar, [&](int b) {
        ExclusiveLock lock;
        state->bars[b].arrowLength = b == 0 ? width : height;
        state->bars[b].thickness = b == 0 ? height : width;
    });
    if (!known) return FALSE;
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    return TRUE;
}

BOOL SkinNcSetScrollBarStyle(HWND window, int bar, int style)
{
    SkinScrollState* const state = StateOf(window);
    if (!state || !ForBars(bar, [&](int b) { state->bars[b].style = style; })) return FALSE;
    Repaint(window);
    return TRUE;
}

BOOL SkinNcSetMinThumbSize(HWND window, int bar, int size)
{
    SkinScrollState* const state = StateOf(window);
    if (!state || size < -1) return FALSE;
    int const value = size == -1 ? DefaultMinThumb() : size;
    return ForBars(bar, [&](int b) { state->bars[b].minThumb = value; }) ? TRUE : FALSE;
}
