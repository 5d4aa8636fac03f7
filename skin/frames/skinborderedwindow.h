// SkinBorderedWindow: what the frame and dialog skins share on top of the window core: the style
// saved at attach time, default processing under a substituted style, the client background
// cache and the erase served from it, the non-client paint through one memory bitmap, the window
// region rebuilt on a size change, the min/max rule and the caption's double click.
//
// Style substitution: while the system's default processing of certain messages runs, the
// window's style is replaced so that the system draws no caption, system menu or buttons over
// the skin. Afterwards the saved style comes back with every bit that changed meanwhile (an
// application's SetWindowLong in its handler, WS_MAXIMIZE set by a move loop) kept: restored =
// saved XOR (now XOR substitute). The substitute keeps the window's visible bit, so the window is
// never hidden (and unmapped) for the length of a message.
//
// Default processing may destroy the window (an application closing in its WM_SETTEXT): every
// handler stops as soon as the window died. The registry deletes the object only when the
// outermost call returns, so it is still there to ask.
#ifndef SORVO_SKIN_FRAMES_SKINBORDEREDWINDOW_H
#define SORVO_SKIN_FRAMES_SKINBORDEREDWINDOW_H

#include "core/skinwindowcore.h"
#include "frames/skinframegeometry.h"
#include "win/skindraw.h"

#include <windows.h>

#include <memory>

// An MDI child tells its MDI client that it closes: lParam points to its rectangle in the client's
// coordinates.
constexpr UINT WM_SKIN_MDICHILDCLOSED = 0x178C;
// A skinned child asks its container to paint its background from the container's cache: wParam
// the child's device context, lParam the child window. Answers 1 when painted.
constexpr UINT WM_SKIN_PAINTBKGND = 0x1795;
// Answers the window style saved when the window was skinned.
constexpr UINT WM_SKIN_GETSTYLE = 0x1799;

class SkinFrameWndObject;

class SkinBorderedWindow : public SkinWindowCore {
public:
    SkinBorderedWindow();
    ~SkinBorderedWindow() override;

    // Drops the cache and the size the region was built for; the core takes the record.
    SkinObject* SetSkinObject(SkinObject* record) override;
    // The core's region, or none where it would be the whole window.
    HRGN BuildWindowRegion() override;
    // The band above the menu bar between the side borders, less the visible caption buttons in it.
    RECT CaptionBand(std::int32_t width) override;

    DWORD SavedStyle() const { return mSavedStyle; }
    SkinFrameWndObject const* FrameRecord() const;
    // The record's nine design rectangles (all empty without a record).
    void DesignRects(SkinRect (&out)[9]) const;
    // The record's client-background switch.
    bool ClientBackgroundOn() const;
    // The background cache (null until built) and whether a full repaint is pending.
    HDC CacheDC() const { return mCache ? mCache->Get() : nullptr; }
    bool FullRepaintPending() const { return mFullRepaint; }

protected:
    bool Alive() const { return Window() && !IsDestroyed(); }
    DWORD Style() const;
    bool Sizing() const;
    // Default processing with the style replaced for the call (see the file comment).
    LRESULT DefaultWithStyle(UINT message, WPARAM wParam, LPARAM lParam, DWORD substitute);
    LRESULT DefaultWithoutSysMenu(UINT message, WPARAM wParam, LPARAM lParam);
    // A window point from a message's screen point.
    POINT WindowPoint(LPARAM lParam) const;

    void SaveStyle(DWORD style) { mSavedStyle = style; }
    // Rebuilds the cache for the current client size: the record's client image in the record's
    // client draw mode, or with the switch off whatever the application's own erase paints.
    void BuildCache();
    void DropCache() { mCache.reset(); mCacheSize = SIZE{}; }
    // WM_ERASEBKGND with the switch on; false (declined) with it off.
    bool EraseBackground(HDC dc);
    // WM_SKIN_PAINTBKGND: the cache under a live child's client area.
    LRESULT PaintChildBackground(WPARAM dc, LPARAM child);

    // Whether the window size differs from the one the region was last built for.
    bool WindowSizeChanged() const;
    // Stores the window size, rebuilds the cache and hands the window its new region.
    void RebuildForSize();
    void ForgetRegionSize() { mRegionSize = SIZE{}; }
    // The non-client paint through a memory bitmap of the window (update: the region of
    // WM_NCPAINT or 1): borders, window text, overlay and parts, then four strips onto the window;
    // the top strip reaches down to topStripBottom.
    void PaintBorders(WPARAM update, std::int32_t topStripBottom);

    // WM_GETMINMAXINFO: over the work area (an MDI child: over its MDI client, borders outside),
    // no smaller than the borders, merged with the previous procedure's answer.
    void MinMaxInfo(MINMAXINFO* info, bool mdiChild);
    // The caption's double click: restore an iconic window, then maximise or restore a sizing
    // window with a maximise box, else hand it to the previous procedure.
    void CaptionDoubleClick(WPARAM hit, LPARAM lParam);
    // A left-button release on a maximised caption: two within a second act as a double click.
    void MaximisedRelease(WPARAM hit, LPARAM lParam);
    void ForgetRelease() { mReleased = false; }
    // Resizes the window so that a client of that size fits the borders (and the band).
    void KeepClient(SIZE client);
    SIZE ClientSize() const;
    // After detaching: the system's borders around a client of that size (a window without a
    // sizing border keeps its client size).
    static void RestoreSystemClient(HWND window, SIZE client);
    // The height of the band under the caption (the frame's menu bar) in a window that wide.
    virtual std::int32_t BandHeight(std::int32_t) { return 0; }

private:
    DWORD mSavedStyle = 0;
    bool mFullRepaint = false;
    std::unique_ptr<SkinMemDC> mCache;
    SIZE mCacheSize{};
    SIZE mRegionSize{};
    bool mReleased = false;
    DWORD mLastRelease = 0;
};

#endif
