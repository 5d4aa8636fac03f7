// SkinFrame: the skin of frame windows (the main window attached with "MainFrame", windows
// attached the same way, MDI child frames, sizing tool windows under a skinned parent). The whole
// non-client area comes from the skin: borders that size the window, caption parts, and the menu
// bar, into which the window's own menu moves. An "MDIClient" child gets a SkinMdiClient.
//
// Active or inactive look follows the caption state the core keeps from WM_NCACTIVATE, never the
// system's active-caption flag (a frame whose skinned popup is the active window stays active);
// the same state gates the non-client mouse move.
//
// Menus: the bar holds the frame's menu while the frame is skinned. A menu the application sets
// on the window later (a change of interface language) moves into the bar at the next frame
// calculation; detaching and WM_DESTROY give the window the bar's current menu back.
//
// Menu routing: the bar gets the non-client mouse after the parts. While a title's popup is open
// it holds the capture and tells the frame what happens outside it (presses, moves, its end, keys
// it does not take); the frame turns those into its own non-client mouse handling and the bar's
// keys. Alt+letter, Alt alone and F10 reach the bar through WM_SYSCOMMAND (SC_KEYMENU) when the
// frame itself has the focus, and through the system's WM_MENUCHAR on the system menu when one of
// its child windows has it (the system's menu-bar key handling climbs to the frame, finds no menu
// and asks the frame about the character). Alt alone or F10 there starts the system's keyboard
// menu mode on the frame's system menu: the frame ends it and drops its first title's menu.
#ifndef SORVO_SKIN_FRAMES_SKINFRAME_H
#define SORVO_SKIN_FRAMES_SKINFRAME_H

#include "frames/skinborderedwindow.h"
#include "frames/skinmenubar.h"

class SkinFrame : public SkinBorderedWindow {
public:
    SkinFrame();
    ~SkinFrame() override;

    // Takes the record; when attached, re-applies it: the bar's record, the cache, the MDI
    // client's repaint, a sizing window grown to the minimum size or a fixed one kept at its
    // client size, then the frame recalculated and redrawn.
    SkinObject* SetSkinObject(SkinObject* record) override;
    bool Attach(HWND window) override;
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    RECT GetExtraBandRect() override;
    void DrawOverlay(HDC dc) override;
    HMENU GetMenu() const override;
    // Takes a menu into the bar and off the window; false while a popup of the bar is open or for
    // a handle that is no menu.
    bool SetMenu(HMENU menu) override;

    SkinMenuBar& MenuBar() { return mBar; }
    bool IsMdiChild() const { return mMdiChild; }
    DWORD SubstituteStyle() const { return mSubstitute; }
    // The active child of the frame's MDI client (null without one).
    HWND ActiveMdiChild() const;
    HWND MdiClientWindow() const { return mMdiClient; }
    // The bar's width in a window that wide, and where the bar lies (under the caption).
    std::int32_t BarWidth(std::int32_t windowWidth) const;
    RECT MenuArea(std::int32_t windowWidth) const;
    RECT const& LastBarRect() const { return mBarRect; }

    // The buttons of a maximised MDI child on the bar; each does nothing without an active child.
    void ShowMdiChildSystemMenu();
    void MinimiseMdiChild();
    void RestoreMdiChild();
    void CloseMdiChild();

protected:
    std::int32_t BandHeight(std::int32_t windowWidth) override;

private:
    void NcCalcSize(RECT* proposed);
    void NcPaint(WPARAM update);
    LRESULT NcActivate(WPARAM wParam, LPARAM lParam);
    std::uint32_t HitTest(POINT pt);
    void NcLButtonDown(WPARAM hit, LPARAM lParam);
    void NcLButtonUp(WPARAM hit, LPARAM lParam);
    void NcLButtonDblClk(WPARAM hit, LPARAM lParam);
    void NcMouseMove(WPARAM hit, LPARAM lParam);
    LRESULT SetTextOrIcon(UINT message, WPARAM wParam, LPARAM lParam);
    // The bar popup's notices and keys, and the keyboard's way into the bar.
    void MenuClickOutside(LPARAM lParam);
    void MenuMouseOutside(LPARAM lParam);
    LRESULT MenuKey(WPARAM key, LPARAM keyData);
    LRESULT SysCommand(WPARAM wParam, LPARAM lParam);
    LRESULT MenuChar(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    // A menu the window carries moves into the bar (and off the window when `take`).
    void AdoptWindowMenu(bool take);
    RECT MaximisedChildRect() const;
    void AttachMdiClient();
    void ReapplyToWindow();

    SkinMenuBar mBar;
    RECT mBarRect{};
    HMENU mAttachMenu = nullptr;
    DWORD mSubstitute = 0x96000000;
    bool mMdiChild = false;
    HWND mMdiClient = nullptr;
    int mInButtonDown = 0;
    bool mDestroying = false;  // WM_DESTROY seen: the window keeps the menu it was given back
    bool mSystemKeyLoop = false;  // the system's keyboard menu mode runs on the frame, no key seen yet
};

#endif
