// Popup menus and the keyboard: the popups never take activation, so the owner keeps it and its
// focus, and the keys reach the menu through a message hook of the thread while a root is shown.
// With a window manager, a window that takes activation becomes one the manager handles, and when
// it goes the manager decides who gets the keyboard next: often no window of this program.
#include "menus/skinpopupmenu.h"

#include <vector>

namespace {

// The roots shown on this thread, innermost first (linked through mOuterRoot), and the hook that
// hands them the keys while there is one.
thread_local SkinPopupMenuWindow* tInnermost = nullptr;
thread_local HHOOK tKeyHook = nullptr;

LRESULT CALLBACK MenuKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && lParam) {
        MSG& msg = *reinterpret_cast<MSG*>(lParam);
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) SkinPopupMenuWindow::RouteKey(msg);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

HWND FocusWithin(HWND top)
{
    HWND const focus = GetFocus();
    return focus && (focus == top || IsChild(top, focus)) ? focus : nullptr;
}

// Ends the listed roots that `pick` accepts, as a deactivation by the user does.
template <typename Pick>
void EndListedRoots(Pick pick)
{
    std::vector<SkinPopupMenuWindow*> picked;
    for (SkinPopupMenuWindow* r = tInnermost; r; r = r->OuterRoot())
        if (pick(*r)) picked.push_back(r);
    // Telling an owner may end or close other roots: each is looked for again before it ends.
    for (SkinPopupMenuWindow* const root : picked) {
        bool listed = false;
        for (SkinPopupMenuWindow const* r = tInnermost; r && !listed; r = r->OuterRoot()) listed = r == root;
        if (listed) root->EndByDeactivation();
    }
}

}  // namespace

void SkinPopupMenuWindow::ListRoot()
{
    if (mParent || mListed) return;
    // One menu at a time runs on a thread: a new one ends those still running, which stay shown
    // until whoever opened them closes them.
    EndListedRoots([](SkinPopupMenuWindow const&) { return true; });
    mOuterRoot = tInnermost;
    tInnermost = this;
    mListed = true;
    if (!tKeyHook) tKeyHook = SetWindowsHookExW(WH_GETMESSAGE, &MenuKeyHook, nullptr, GetCurrentThreadId());
}

void SkinPopupMenuWindow::UnlistRoot()
{
    if (!mListed) return;
    for (SkinPopupMenuWindow** p = &tInnermost; *p; p = &(*p)->mOuterRoot) {
        if (*p == this) {
            *p = mOuterRoot;
            break;
        }
    }
    mOuterRoot = nullptr;
    mListed = false;
    if (!tInnermost && tKeyHook) {
        UnhookWindowsHookEx(tKeyHook);
        tKeyHook = nullptr;
    }
}

void SkinPopupMenuWindow::TakeOwnerFocus()
{
    HWND const top = mHookedTop;
    if (!top) return;
    // The keys come to the thread of the active window: a menu over an owner that is not active
    // makes the owner active, as a menu in front of it would have been.
    if (GetForegroundWindow() != top && IsWindowVisible(top) && IsWindowEnabled(top)) SetForegroundWindow(top);
    mFocusBefore = FocusWithin(top);
}

bool SkinPopupMenuWindow::ChainHas(HWND window) const
{
    if (!window) return false;
    for (SkinPopupMenuWindow const* p = this; p; p = p->mChild.get())
        if (p->Hwnd() == window) return true;
    return false;
}

SkinPopupMenuWindow* SkinPopupMenuWindow::Deepest()
{
    SkinPopupMenuWindow* p = this;
    while (p->mChild && p->mChild->Hwnd()) p = p->mChild.get();
    return p;
}

void SkinPopupMenuWindow::GiveBackActivation()
{
    HWND const top = mHookedTop;
    if (mParent || !top || !IsWindow(top) || !ChainHas(GetActiveWindow())) return;
    if (IsWindowVisible(top) && IsWindowEnabled(top)) SetForegroundWindow(top);
    if (mFocusBefore && IsWindow(mFocusBefore) && GetFocus() != mFocusBefore && (mFocusBefore == top || IsChild(top, mFocusBefore)))
        SetFocus(mFocusBefore);
}

bool SkinPopupMenuWindow::IsShownChainWindow(HWND window)
{
    if (!window) return false;
    for (SkinPopupMenuWindow const* r = tInnermost; r; r = r->mOuterRoot)
        if (r->ChainHas(window)) return true;
    return false;
}

void SkinPopupMenuWindow::RouteKey(MSG& msg)
{
    // A key addressed to a popup (posted to it, or the popup made active from outside) stays there.
    if (!msg.hwnd || IsShownChainWindow(msg.hwnd)) return;
    for (SkinPopupMenuWindow* r = tInnermost; r; r = r->mOuterRoot) {
        if (r->mDone || !r->Hwnd()) continue;
        msg.hwnd = r->Deepest()->Hwnd();
        return;
    }
}

void SkinPopupMenuWindow::EndByDeactivation()
{
    if (mDone || !mNotifyOwner) return;
    mNotifyOwner = false;
    NotifyEnd();
    PostMessageW(mOwner, kSkinMenuClosed, 0, 0);
    mDone = true;
}

void SkinPopupMenuWindow::OwnerDeactivated(HWND top, HWND activated)
{
    if (IsShownChainWindow(activated)) return;
    EndListedRoots([top](SkinPopupMenuWindow const& r) { return r.HookedTop() == top; });
}
