// SkinMenuBar: the menu bar a skinned frame draws under its caption, in its non-client area, in
// place of the system's: one title per top-level item of the frame's menu, laid out in rows over
// the bar's width, and for a maximised MDI child its four buttons (system menu, minimise,
// restore, close).
//
// The bar reads its look from the frame record's MenuBar sub-record: Rect1 the bar's margins,
// Rect2 the text colours (normal, hot, open, disabled, each red, green, blue and a pad byte),
// Value7 and Image1 the hot title's transparent colour and image, Value8 and Image2 the open
// title's, Item0 to Item11 the MDI buttons' images (system menu, minimise, restore, close, each
// normal, hot, pressed), Image3 the background, Font the titles' font.
//
// Titles are measured once per layout with the bar font; the height the frame reserves and the
// rows the bar draws come from the same routine (SkinLayoutMenuBar).
//
// Interaction: the mouse lights a title up (hot) while no menu is open; a press drops the title's
// menu as a skinned popup of the bar (SkinPopupMenuWindow, mode Bar) under it; while a popup is
// open, the mouse sliding onto another title opens that title's menu at once (the popup holds the
// capture and reports the slide to the frame, which hands it back here). Left and Right walk the
// titles from the open one, an Alt mnemonic opens its title. A hover timer on the frame window
// takes the light off a hot title or MDI button once the pointer has left the bar.
#ifndef SORVO_SKIN_FRAMES_SKINMENUBAR_H
#define SORVO_SKIN_FRAMES_SKINMENUBAR_H

#include "core/skinframepart.h"
#include "frames/skinframegeometry.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class SkinFrame;
class SkinMenuBarObject;
class SkinPopupMenuWindow;

// One title of the bar.
class SkinMenuItemWindow : public SkinFramePart {
public:
    SkinMenuItemWindow(SkinWindowCore& owner, class SkinMenuBar& bar);
    ~SkinMenuItemWindow() override;

    // Title states.
    enum : std::uint32_t { kNormal = 0, kHot = 1, kOpen = 2 };

    void Paint(HDC dc) override;
    // Titles are placed by the bar, not anchored.
    void Layout(std::int32_t, std::int32_t) override {}
    bool HitTest(POINT pt) override;
    void SetRect(RECT const& rect) { mRect = rect; }

    std::wstring const& Text() const { return mText; }
    std::uint32_t Id() const { return mId; }
    std::uint32_t Position() const { return mPosition; }
    HMENU Submenu() const { return mSubmenu; }
    std::uint32_t Mnemonic() const { return mMnemonic; }
    std::uint32_t ItemState() const { return mItemState; }
    void SetItemState(std::uint32_t state) { mItemState = state; }
    // Neither grayed nor disabled in the menu (by position).
    bool Enabled() const;

    // Drops the title's submenu under it as a bar popup (titles without a submenu open nothing);
    // false when no popup came up (the owner took the submenu away, no window could be made).
    bool OpenPopup();
    // Closes the title's popup without a close notice to the frame; the owner hears the end of
    // the menu (WM_MENUSELECT) once. The title goes back to normal.
    void ClosePopup();
    SkinPopupMenuWindow* Popup() const { return mPopup.get(); }

private:
    friend class SkinMenuBar;
    SkinMenuBar& mBar;
    std::unique_ptr<SkinPopupMenuWindow> mPopup;
    std::wstring mText;  // with its ampersands
    std::uint32_t mId = 0;
    std::uint32_t mPosition = 0;
    HMENU mSubmenu = nullptr;
    HMENU mMenu = nullptr;
    std::uint32_t mMnemonic = 0;
    std::uint32_t mItemState = kNormal;
};

// One of the four buttons of a maximised MDI child.
struct SkinMdiButton {
    enum : std::uint32_t { kNormal = 0, kHot = 1, kPressed = 2 };
    SkinImageRef const* images[3] = {};
    RECT rect{};
    std::uint32_t state = kNormal;
};

class SkinMenuBar : public SkinFramePart {
public:
    explicit SkinMenuBar(SkinFrame& frame);
    ~SkinMenuBar() override;

    // Takes the frame record's MenuBar sub-record (null: none) and hands it to the titles.
    SkinObject* SetSkinObject(SkinObject* record) override;
    SkinMenuBarObject const* Bar() const;

    // Rebuilds the titles from a menu (null: none): one per position, titles with empty text
    // dropped, each keeping its menu position.
    void SetMenu(HMENU menu);
    HMENU Menu() const { return mMenu; }
    // Forgets the menu without touching it (the frame gave it back to its window).
    void ForgetMenu() { SetMenu(nullptr); }

    // The bar's height in a frame of that window width (0 without titles).
    std::int32_t HeightForWindowWidth(std::int32_t windowWidth);
    // Lays the bar out for a frame of that window size: the bar under the caption and every
    // title and MDI button in it.
    void Layout(std::int32_t width, std::int32_t height) override;
    void Paint(HDC dc) override;
    bool HitTest(POINT pt) override;

    // Whether a title's popup is open (never while the bar has no popups of its own).
    bool HasOpenPopup() const { return mOpen != nullptr; }
    // Whether the buttons of a maximised MDI child show.
    bool MdiButtonsShown() const;

    // ---- interaction (points in the frame's left-to-right window coordinates)
    // The mouse moved over the frame's non-client area (or, while a popup is open, outside it).
    void OnMouseMove(POINT pt);
    // A press: a title opens or closes its menu (a title without one posts its command), an MDI
    // button is pressed; anywhere else an open menu closes.
    void HitButtonDown(POINT pt);
    // A release: a pressed MDI button runs its operation.
    void OnButtonUp(POINT pt);
    // A key the frame hands on: -1 closes an open menu; VK_LEFT and VK_RIGHT open the enabled
    // title before or after the open one (wrapping); anything else is an upper-case mnemonic
    // whose enabled title is pressed. True when the key was taken.
    bool OnKey(int key);
    // Whether an enabled title has that mnemonic (any case).
    bool TakesMnemonic(int key) const;
    // Alt alone or F10: the first enabled title with a menu drops it. True when one did.
    bool EnterByKey();
    // The frame heard that the open title's popup ended (WM_SKINMENU_CLOSED). A late or second
    // notice, or one for a menu that is still running, does nothing.
    void PopupClosed();
    // Closes the open title's popup (a new menu, a new skin, the frame going away).
    void CloseOpenPopup();
    SkinMenuItemWindow* HotItem() const { return mHot; }
    SkinMenuItemWindow* OpenItem() const { return mOpen; }
    bool HoverTimerRuns() const { return mTimerId != 0; }
    // The hover timer's tick: a pointer off the bar takes the light off the hot title and buttons.
    void OnHoverTimer();

    std::vector<std::unique_ptr<SkinMenuItemWindow>> const& Items() const { return mItems; }
    std::array<SkinMdiButton, 4> const& MdiButtons() const { return mButtons; }
    SkinFrame& Frame() const { return mFrame; }

    COLORREF TextColor(int which) const;  // 0 normal, 1 hot, 2 open, 3 disabled
    HFONT Font() const { return mFont.Get(); }

private:
    friend class SkinMenuItemWindow;
    // Lays the bar out for the frame's current window size.
    void LayoutForWindow();
    // The enabled title under a point, or null.
    SkinMenuItemWindow* ItemAt(POINT pt) const;
    // The enabled title whose mnemonic is that key (any case), or null.
    SkinMenuItemWindow* TitleOfMnemonic(int key) const;
    // The MDI button under a point (0 to 3), or -1; -1 always while they are hidden.
    int MdiButtonAt(POINT pt) const;
    // Presses a title as the mouse would: opens, closes or runs it.
    void PressItem(SkinMenuItemWindow* item, bool byKey);
    // Opens a title's popup and makes it the open one; without a popup the title is only hot.
    void OpenItem(SkinMenuItemWindow* item, bool byKey);
    void StartHoverTimer();
    void StopHoverTimer();
    SkinBarLayout Measure(std::int32_t windowWidth, bool mdi);
    // The titles' sizes with the bar font, measured once per menu and record.
    std::vector<SkinSize> const& TitleSizes();
    SkinBarMargins Margins() const;

    SkinFrame& mFrame;
    HMENU mMenu = nullptr;
    std::vector<std::unique_ptr<SkinMenuItemWindow>> mItems;
    std::array<SkinMdiButton, 4> mButtons{};
    SkinMenuItemWindow* mHot = nullptr;
    SkinMenuItemWindow* mOpen = nullptr;
    skingdi::Object<HFONT> mFont;
    bool mShowButtons = false;  // as of the last layout
    std::vector<SkinSize> mSizes;
    bool mSizesValid = false;
    UINT_PTR mTimerId = 0;
    HWND mTimerWindow = nullptr;
    int mPressedButton = -1;  // the MDI button pressed last, until a release on the bar
};

#endif
