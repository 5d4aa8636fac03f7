// SkinControl: the live object of a skinned child control (a button, an edit, a list ...). It is
// made by the factory, registered by the window registry, takes the control's window over by
// subclassing in Attach and lives until the window's WM_NCDESTROY or the toolkit's Detach. It
// never owns its window: the application creates and destroys its controls as usual.
//
// What every control shares: the record it draws from (the owner's record's child of the
// control's id and type, else the one the registry gives it), the record's font and position,
// hover tracking with the shared tooltip, and painting through one memory picture.
//
// Fonts: the font the control had before the skin set one is saved once (a flag apart from the
// handle, because the system font is a null handle) and given back by Detach. A record's font
// belongs to its skin and is never deleted here. What Attach posts carries no font handle: the
// control takes its record's font when the message arrives, so no queued message can name a font
// of a skin deleted in between. A skin change sends the new font at once.
#ifndef SORVO_SKIN_CONTROLS_SKINCONTROL_H
#define SORVO_SKIN_CONTROLS_SKINCONTROL_H

#include "core/skinwindowcore.h"

#include <windows.h>

#include <cstdint>

class SkinControlObject;
struct SkinImageRef;

// Sent to the control's parent before a control is skinned (wParam the control id, lParam the
// control window); a non-zero answer keeps the control native.
constexpr UINT kSkinMayAttach = 0x83E8;
// Posted by the bordered controls to themselves: attach the skinned scroll bars.
constexpr UINT kSkinAttachBars = 0x178D;
// Sent or posted to itself after attach and after each skin change: take the record's colours
// (list view, tree view, month calendar) or read the control's own state (scroll-bar control).
constexpr UINT kSkinSetUp = 0x178E;
// Sent to the background painter (wParam a device context, lParam the control): paint the
// background under the control's rectangle into the context; 1 when done.
constexpr UINT kSkinPaintBackground = 0x1795;
// Posted to itself: save the control's current font.
constexpr UINT kSkinSaveFont = 0x1796;
// Posted to itself after kSkinSaveFont: take the current record's font (wParam the redraw flag).
constexpr UINT kSkinApplyFont = 0x1797;
// Posted to itself: bring the skinned scroll bars in step with the control's own scroll state.
constexpr UINT kSkinResyncBars = 0x179A;

class SkinControl : public SkinWindowCore {
public:
    SkinControl(SkinLiveWindow* owner, std::uint32_t typeId);
    ~SkinControl() override;

    // Makes a record current (the owner's record's child of this id and type wins), applies its
    // font and position and repaints; answers the previous record.
    SkinObject* SetSkinObject(SkinObject* record) override;
    // Asks the parent (kSkinMayAttach), subclasses, applies font and position; false leaves the
    // window untouched.
    bool Attach(HWND window) override;
    // Gives the saved font back and lets the window go.
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Tells the owner (kSkinChildDestroyed), then ends the object and hands WM_NCDESTROY on.
    void OnNcDestroy() override;
    bool MayStayWithoutRecord() const override { return false; }

    // Draws the whole control into a context of the client size.
    virtual void DrawControl(HDC) {}
    SkinObject const* GetTooltipObject() const;
    void ShowTip() override;
    void HideTip() override;

    SkinControlObject const* ControlRecord() const;
    bool Hovering() const { return mHover; }
    bool FontSaved() const { return mFontSaved; }
    HFONT SavedFont() const { return mSavedFont; }

    // The record the owner's record holds for this control id and type (30 falling back to 7).
    SkinObject* FindOwnerRecord() const;

    // Border widths for an extended style: the client edge, the modal frame and the static edge.
    static SIZE BorderWidths(DWORD exStyle);

protected:
    virtual void OnMouseLeave();
    // One memory picture of the client size, DrawControl, one BitBlt.
    virtual void OnPaint();
    // The window font, or the system font.
    HFONT WindowFont() const;
    // Sets the record's font (nothing for the controls that take none).
    void SetRecordFont(bool redraw);
    // Moves the window to the record's rectangle when its use-position flag is set; true when it did.
    bool ApplyPosition();
    // Fills dc with what lies under the control: the background painter's answer, else COLOR_3DFACE.
    void PaintBackground(HDC dc);
    // The window that paints what lies under the control: the first sibling tab control whose
    // window rectangle holds the control's, else the parent.
    HWND BackgroundPainter() const;
    bool TakesFont() const;
    // A colour message handed on to the parent's own procedure (under the toolkit's).
    LRESULT ParentDefault(UINT message, HDC dc, HWND control) const;
    // Adds WS_EX_TRANSPARENT for as long as the control is skinned, so that what lies under it is
    // painted first; Detach takes it away again unless the window had it already.
    void MakeTransparent();
    // Has the parent repaint, at once, its part under the control.
    void RepaintParentUnder();
    // Runs the native procedure with WS_VISIBLE off, so that it paints nothing of its own.
    LRESULT Hidden(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_NCPAINT with a skinned border: the native procedure paints the non-client area inside
    // the border that the extended style gives the window (its scroll bars, nothing of the
    // border), then the border image is drawn over the ring. An empty image leaves the whole
    // message to the native procedure.
    void PaintSkinnedBorder(SkinImageRef const& border, HRGN region, LPARAM lParam);

private:
    void StartHover();

    HFONT mSavedFont = nullptr;
    bool mFontSaved = false;  // mSavedFont holds the font the control had (null: the system font)
    bool mAddedTransparent = false;  // WS_EX_TRANSPARENT is the toolkit's, taken away by Detach
    bool mHover = false;
};

// The record flags a control reads (fields of every control record): the rectangle is used as
// the control's position when Value3 is non-zero, the font set on the control when Value4 is.
bool SkinRecordUsesPosition(SkinObject const* record);
bool SkinRecordUsesFont(SkinObject const* record);
HFONT SkinRecordFont(SkinObject const* record);

#endif
