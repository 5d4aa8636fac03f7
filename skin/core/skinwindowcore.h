// SkinWindowCore: the common base of every skinned frame, dialog and core window (the tooltip,
// the popup menus). It holds a window record (FrameWnd, PopupMenu, Tooltip or type 45), builds the
// live frame parts from the record's children, skins the window's children through the registry,
// and gives derived classes what they draw and hit-test the non-client area with: the nine border
// rectangles laid out for a window size, the parts' layout, hit test and mouse dispatch, the
// iconic paint, the window region and the default message handling.
//
// Active look: the border pieces, the client image and the iconic image follow the caption state
// the core keeps from the last WM_NCACTIVATE (its wParam), not the system's active-caption flag:
// a frame whose skinned popup menu is the active window must stay active-looking.
//
// Window regions: a region handed to SetWindowRgn belongs to the system from then on and is never
// deleted here (it leaves the GDI count at the hand-over); detaching only sets none.
#ifndef SORVO_SKIN_CORE_SKINWINDOWCORE_H
#define SORVO_SKIN_CORE_SKINWINDOWCORE_H

#include "core/skinframelayout.h"
#include "core/skinframepart.h"
#include "registry/skinlivewindow.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class SkinDataManager;
class SkinWindowObject;

// A child control's object tells its container that it is being destroyed (wParam the child).
constexpr UINT kSkinChildDestroyed = 0x1793;
// The toolkit's notification to a skinned window (handled by OnToolkitNotify).
constexpr UINT kSkinToolkitNotify = 0x1794;

// What a registered edit, list box or combo box object answers to the colour messages its
// container receives for it (WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORSTATIC): the
// container picks these objects by this class, not by their type ids (an edit object carries 30).
class SkinControlColors {
public:
    virtual ~SkinControlColors() = default;
    virtual LRESULT OnControlColor(UINT message, HDC dc, HWND control) = 0;
};

class SkinWindowCore : public SkinLiveWindow {
public:
    SkinWindowCore(std::uint32_t typeId, SkinLiveWindow* owner);
    ~SkinWindowCore() override;

    // Takes a record: the parts are rebuilt from its children in name order, the Application
    // record's colour key and region flag are read, the children re-skinned, the nine design
    // rectangles copied and the layout state cleared.
    SkinObject* SetSkinObject(SkinObject* record) override;
    // Subclasses the window, skins its children, enables the caption buttons by the window's
    // style and redraws the frame. False leaves the window as it was.
    bool Attach(HWND window) override;
    // Detaches the children, takes the region away (unless destroyed), puts the window's own
    // procedure back and lets the frame be recalculated.
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Window and procedure are taken first: the registry deletes the object (at the outermost
    // return), then the window's own procedure gets WM_NCDESTROY.
    void OnNcDestroy() override;

    // The window this object draws: the subclassed one, or the window of a toolkit class.
    HWND Hwnd() const { return Window() ? Window() : mClassWindow; }
    // Gives a window of a toolkit class (SkinClassWndProc) to the object; null forgets it.
    void SetClassWindow(HWND window) { mClassWindow = window; }

    SkinWindowObject const* WindowRecord() const;
    SkinDataManager* Skin() const;

    // ---- drawing
    // The border pieces, the window text and the overlay, then the client image.
    virtual void Draw(HDC dc);
    // Pieces 0-2 and 6-8, pieces 3 and 5 unless iconic (piece 4 is the client image's), each in its
    // rectangle with the record's frame fill, then DrawWindowText and DrawOverlay.
    virtual void DrawFrameParts(HDC dc);
    // The client image over the client rectangle.
    virtual void DrawBackground(HDC dc);
    virtual void DrawOverlay(HDC) {}
    // The window's title in the caption rectangle (empty: titles come from caption texts).
    virtual void DrawWindowText(HDC dc);
    // Every visible frame part.
    void PaintParts(HDC dc);
    // The iconic window's image, title and parts through a memory bitmap onto the window DC;
    // false (nothing painted) unless the window is iconic and the record has an iconic image.
    bool PaintIconic(HDC windowDC);
    // Sends WM_NCPAINT with the region of a rectangle (window coordinates).
    void RepaintNonClientPart(RECT const& rect);

    // ---- layout
    // Lays the nine rectangles and every part out for a window of that size and remembers it.
    void LayoutForSize(std::int32_t width, std::int32_t height);
    // The same for the window's current size.
    void LayoutForWindow();
    RECT const& PartRect(int index) const { return mPartRects[index]; }
    // The size of the last layout (empty: none since the record changed).
    RECT const& LayoutRect() const { return mLayoutRect; }
    void ClearLayoutState() { mLayoutRect = RECT{}; }
    SkinSize MinimumSize() const;
    // Resizes the window so that its client size stays under the record's borders (and the extra
    // band); a child window stays where it is in its parent's client area.
    void KeepClientSize();
    // The band the frame's menu bar takes under the caption; empty here.
    virtual RECT GetExtraBandRect() { return RECT{}; }
    // Where the title goes in a window that wide, once the parts are laid out; empty here (a
    // window of the core draws no title of its own).
    virtual RECT CaptionBand(std::int32_t) { return RECT{}; }

    // ---- parts
    std::vector<std::unique_ptr<SkinFramePart>> const& Parts() const { return mParts; }
    // In list order: a caption text's own code where its hit test succeeds, HTCAPTION for a caption
    // button; 0 where no part answers. Window coordinates (left-to-right).
    std::uint32_t HitTestParts(POINT pt) const;
    // Hands a mouse message (WM_MOUSEMOVE, 0x201 to 0x205) to the parts; true when a part other
    // than a caption text took the point.
    bool DispatchPartMouse(UINT message, POINT pt);
    // A screen point in left-to-right window coordinates (mirrored for right-to-left windows).
    POINT ScreenToLayout(POINT screen) const;
    SkinFrameState FrameState() const;

    // ---- region
    // The window region from the parts (null when the skin builds none); the caller owns it.
    virtual HRGN BuildWindowRegion();
    // Builds the region and hands it to the window (SetWindowRgn), or sets none.
    void ApplyWindowRegion(bool redraw);

    // ---- state
    bool CaptionActive() const { return mCaptionActive; }
    void SetCaptionActive(bool active) { mCaptionActive = active; }
    // Whether the core draws the window's title itself: the record has no kind-1 caption text
    // (which draws it instead) and the window's style has a whole caption.
    bool CaptionTextShown() const { return !mTitleStatic && mTitleStyle; }
    // Set from the style the window had when it was skinned; a new record keeps it.
    void SetCaptionStyle(bool wholeCaption) { mTitleStyle = wholeCaption; }
    // Where DrawWindowText draws, laid out with the rest (empty: no title is drawn).
    RECT const& CaptionRect() const { return mCaptionRect; }
    bool BuildsRegions() const { return mBuildRegion; }
    COLORREF ColorKey() const { return mColorKey; }
    bool RightToLeft() const;

    // ---- tip and menu
    virtual std::wstring GetTipText() { return mName; }
    void SetTipText(std::wstring text) { mName = std::move(text); }
    SkinObject const* GetTooltipObject() const;
    virtual void ShowTip();
    virtual void HideTip();
    virtual HMENU GetMenu() const;
    virtual bool SetMenu(HMENU menu);

protected:
    virtual LRESULT OnToolkitNotify(WPARAM, LPARAM) { return 0; }
    virtual void OnShowWindow(WPARAM, LPARAM) {}
    // The default processing: the window's own procedure (DefWindowProcW without one).
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // The colour messages of a child control.
    LRESULT OnControlColor(UINT message, WPARAM wParam, LPARAM lParam);

    RECT mCaptionRect{};  // where DrawWindowText draws; set by each layout from CaptionBand

private:
    void DeleteParts();
    void DetachChildWindows(HWND window);

    std::vector<std::unique_ptr<SkinFramePart>> mParts;
    RECT mDesignRects[9]{};  // the record's nine rectangles
    RECT mPartRects[9]{};    // laid out for the last window size
    RECT mLayoutRect{};      // the window size of the last layout; cleared by a new record
    bool mTitleStatic = false;  // the record has a kind-1 caption text
    bool mTitleStyle = true;    // the window's style has a whole caption
    bool mBuildRegion = false;
    COLORREF mColorKey = 0xFF00FF;
    bool mCaptionActive = true;
    bool mHasRegion = false;  // a region of ours is on the window
    HWND mClassWindow = nullptr;
};

// The window procedure of the toolkit's own window classes: WM_CREATE stores the object of the
// creation parameters in the property "this" and gives it the window; every message then goes to
// that object's WindowProc (DefWindowProcW while the window has none).
LRESULT CALLBACK SkinClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
