// SkinPopupMenuWindow: one popup of a skinned menu chain, a window of the toolkit's class
// "VellumKitPopupMenuWnd". A chain is a root popup and at most one open child per popup (the
// submenu under its hot item). Popups read their menu into a SkinMenuItemList, draw it from the
// skin's PopupMenu record, follow the mouse and the keyboard and deliver the chosen command.
//
// The root holds the capture while shown, so every mouse message of the chain arrives there in its
// client coordinates; it hands points down the chain in screen coordinates.
//
// Popups never take activation: the owner's top-level window stays the active one and its focus
// stays where it was (a search box keeps it through a whole menu), so nothing has to be given
// back when the chain ends, from whichever popup and however. While a root is shown, a message
// hook of its thread hands every keyboard message to the deepest popup of the innermost chain.
// The owner's top-level window losing activation ends the chains over it (SkinMenuOwnerProc,
// installed once per top-level window however many roots are open over it). Should a popup be
// made active all the same, the root gives activation and the focus back to the owner as it hides.
//
// Two roads open a root: TrackSkinPopupMenu runs a modal loop until the chain ends; a menu bar
// opens modeless popups (mode 0) and hears from them through the private messages below.
#ifndef SORVO_SKIN_MENUS_SKINPOPUPMENU_H
#define SORVO_SKIN_MENUS_SKINPOPUPMENU_H

#include "core/skinwindowcore.h"
#include "menus/skinmenugeometry.h"
#include "menus/skinmenuitem.h"
#include "skinrecords.h"

#include <windows.h>

#include <climits>
#include <memory>

// Private messages of the menus (values fixed: frames and the bar answer them).
constexpr UINT kSkinMenuLClickOutside = 0x1788;  // root (mode 0) -> owner: press outside, screen point in lParam
constexpr UINT kSkinMenuRClickOutside = 0x1789;
constexpr UINT kSkinMenuMouseOutside = 0x178A;   // root (mode 0) -> owner: the mouse is over no popup
constexpr UINT kSkinMenuClosed = 0x178B;         // root -> owner: the chain ended
constexpr UINT kSkinMenuCloseSubmenu = 0x1790;   // child -> parent
constexpr UINT kSkinMenuChoose = 0x1791;         // popup -> parent, root -> itself; wParam the id
constexpr UINT kSkinMenuKey = 0x1794;            // wParam key or character, lParam key data
constexpr UINT_PTR kSkinMenuSubmenuTimer = 1001;
constexpr UINT kSkinMenuSubmenuDelay = 500;

// How a chain delivers its command.
enum class SkinMenuMode : std::uint32_t { Bar = 0, System = 1, Command = 2, Return = 3 };

class SkinPopupMenuWindow : public SkinWindowCore {
public:
    SkinPopupMenuWindow(HWND owner, SkinPopupMenuWindow* parent, SkinMenuMode mode);
    ~SkinPopupMenuWindow() override;
    SkinPopupMenuWindow(SkinPopupMenuWindow const&) = delete;
    SkinPopupMenuWindow& operator=(SkinPopupMenuWindow const&) = delete;

    // Creates the hidden window (100 x 100 at 0, 0); false when it could not be made.
    bool Create();
    // Reads the menu's items; the first visible item is the first one.
    void Fill(HMENU menu);
    // The current skin's first PopupMenu record, or the embedded default when there is none.
    void UseCurrentSkin();
    // The window size for the items (the frame alone for an empty menu).
    SkinSize Measure();
    // Moves the window to where (x, y) and the flags put it and shows it.
    void PlaceAndShow(int x, int y, UINT flags);
    // Closes the child chain, hides and destroys the window. The owner is not told.
    void Close();

    HWND Owner() const { return mOwner; }
    SkinMenuMode Mode() const { return mMode; }
    bool Done() const { return mDone; }
    std::uint32_t Result() const { return mResult; }
    SkinPopupMenuWindow* Child() const { return mChild.get(); }
    int HotIndex() const { return mHot; }
    int FirstVisible() const { return mFirst; }
    int VisibleCount() const { return mScroll.visible; }
    bool Scrolling() const { return mScroll.scrolling; }
    std::size_t Count() const { return mItems.Count(); }
    SkinMenuItem const& Item(std::size_t i) const { return mItems[i]; }
    // Item i's rectangle in client coordinates (where it is drawn while visible).
    RECT ItemRect(int index) const;
    // The record in use: the one set, else the embedded default.
    SkinPopupMenuObject const& Record() const;
    // Clears the notify-owner flag: the toolkit itself ends this chain, so no deactivation posts
    // a close notice.
    void SilenceOwner() { mNotifyOwner = false; }
    // The end of the chain as seen by the owner: WM_MENUSELECT (0xFFFF0000, 0) once per chain.
    void NotifyEnd();
    // Ends the chain (Escape, or the modal loop told to stop): hides, tells the owner once.
    void Cancel();

    // A keyboard message of this thread while a chain is shown: one addressed to a window outside
    // every chain goes to the deepest popup of the innermost chain that still runs.
    static void RouteKey(MSG& msg);
    // The owner's top-level window lost activation: unless a popup of a chain took it, the chains
    // over that window end as when the user activates another window.
    static void OwnerDeactivated(HWND top, HWND activated);
    // Whether the window is a popup of a chain shown on this thread.
    static bool IsShownChainWindow(HWND window);
    // The root shown before this one on its thread, and the owner's top-level window it holds.
    SkinPopupMenuWindow* OuterRoot() const { return mOuterRoot; }
    HWND HookedTop() const { return mHookedTop; }
    // The chain ends as when the user activates another window: the owner hears it once.
    void EndByDeactivation();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Remembers which skin the record belongs to, so that a record of a skin loaded over since is
    // never read.
    SkinObject* SetSkinObject(SkinObject* record) override;

    // Mouse handling with screen points, down the chain. Answers whether the point lay in this
    // popup's window (moves) or 0 outside, 1 chosen, 2 taken (presses).
    bool MouseMoveAt(POINT screen);
    int ButtonDownAt(POINT screen, bool right, std::uint32_t& id);
    void OnKeyDown(UINT key);
    // An Alt mnemonic: 1 when an item took it.
    LRESULT OnAltMnemonic(WPARAM character, LPARAM keyData);

private:
    SkinPopupMenuWindow* Root();
    bool ContainsScreenPoint(POINT screen) const;
    RECT ClientRect() const;
    int HitTest(POINT client) const;
    int ItemHeight();
    void LayoutScroll();
    void SetHot(int index, bool byMouse);
    void RedrawItem(int index);
    void OpenSubmenu(int index);
    void CloseChild();
    void Choose(std::uint32_t id);       // this popup: CHOOSE to the parent, or to itself at the root
    void Deliver(std::uint32_t id);
    void EndChain(bool postClosed);     // root: hide, notify once, done
    void OnPaint();
    void DrawItem(HDC dc, int index, RECT const& r, HFONT font);
    void PaintFrame(HDC windowDC);
    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    void OnShow(bool shown);
    RECT FrameWidths() const;
    // The skin of the record in use, null for the embedded default.
    SkinDataManager const* SkinInUse() const;
    // The root as it shows and hides: keys routed to its chain, the owner active.
    void ListRoot();
    void UnlistRoot();
    void TakeOwnerFocus();
    // The root as it hides: when a popup of its chain is the active window, the owner's top-level
    // window becomes active again and the focus goes back where it was when the root showed.
    void GiveBackActivation();
    bool ChainHas(HWND window) const;
    SkinPopupMenuWindow* Deepest();

    bool mNotifyOwner = true;
    HMENU mMenu = nullptr;
    SkinPopupMenuWindow* mParent = nullptr;
    std::unique_ptr<SkinPopupMenuWindow> mChild;
    HWND mOwner = nullptr;
    bool mDone = false;
    std::uint32_t mResult = 0;
    SkinMenuScroll mScroll;
    int mFirst = 0;
    int mItemHeight = 0;
    int mHot = -1;
    SkinMenuMode mMode;
    SkinMenuItemList mItems;
    SkinPopupMenuObject mDefault;
    SkinDataManager const* mRecordSkin = nullptr;  // the skin mRecord came from
    bool mEndSent = false;
    HWND mHookedTop = nullptr;  // the owner's top-level window whose procedure this root replaced
    SIZE mRegionSize{};
    // The root's last pointer position (screen): a move message that does not move the pointer
    // (the system sends one when the capture changes) is no move.
    POINT mLastMouse{LONG_MIN, LONG_MIN};
    HWND mFocusBefore = nullptr;              // the root: the owner's focus as it showed
    SkinPopupMenuWindow* mOuterRoot = nullptr;  // the root shown before this one on the thread
    bool mListed = false;
};

// The owner's top-level window while a root popup is open over it: WM_NCACTIVATE (0) answers 1, so
// the caption stays active; WM_ACTIVATE losing activation ends the chains over it; everything goes
// on to the procedure it had.
LRESULT CALLBACK SkinMenuOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs a skinned popup menu to its end. Modes: system menu (commands as WM_SYSCOMMAND), else with
// TPM_RETURNCMD the chosen id is returned, else commands are posted as WM_COMMAND. Returns 0 when
// cancelled (Escape, a quit message, the owner gone, a handle that is not a menu), the id in the
// returning mode (0 when none was chosen), else 1.
int TrackSkinPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, bool systemMenu = false);
// A copy of the window's system menu with the items its state allows, tracked at the cursor.
int ShowSkinSystemMenu(HWND window);

// The class, registered when the toolkit starts (the system-menu slot is filled then too, unless a
// test holds it).
bool RegisterSkinPopupMenuClass(HINSTANCE instance);
void UnregisterSkinPopupMenuClass(HINSTANCE instance);
extern wchar_t const kSkinPopupMenuClass[];

// Tests only: called with the root's window once it is shown, before the modal loop's first
// GetMessageW. Answers the previous hook.
using SkinMenuTrackHook = void (*)(HWND root);
SkinMenuTrackHook SetSkinMenuTrackHook(SkinMenuTrackHook hook);

#endif
