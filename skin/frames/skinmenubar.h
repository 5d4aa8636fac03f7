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

// One title of the bar.
class SkinMenuItemWindow : public SkinFramePart {
public:
    SkinMenuItemWindow(SkinWindowCore& owner, class SkinMenuBar& bar);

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

private:
    friend class SkinMenuBar;
    SkinMenuBar& mBar;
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

    std::vector<std::unique_ptr<SkinMenuItemWindow>> const& Items() const { return mItems; }
    std::array<SkinMdiButton, 4> const& MdiButtons() const { return mButtons; }
    SkinFrame& Frame() const { return mFrame; }

    COLORREF TextColor(int which) const;  // 0 normal, 1 hot, 2 open, 3 disabled
    HFONT Font() const { return mFont.Get(); }

private:
    friend class SkinMenuItemWindow;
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
};

#endif
