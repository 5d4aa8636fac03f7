// SkinTooltipWindow: the toolkit's one tooltip. Frame parts, controls and toolbars ask it to show
// an HTML text beside the pointer after a delay; it measures and draws the text with its
// HtmlRenderer inside a frame drawn from the skin's Tooltip record, keeps itself inside the work
// area of the pointer's monitor and hides after a display time, when the pointer leaves it, or
// when asked.
//
// Lifetime: one process-wide object (SkinSharedTooltip) whose window exists from SkinLibInit to
// SkinLibExit. Its destructor runs after main and touches no window and no GDI object.
//
// Who it points at: the owner (the object that showed the tip last; only its HideTip hides it),
// the tip source (asked for the text at the anchor when the delay ends) and the record (of the
// current skin, or the embedded default). Each is forgotten before it can dangle: an ending object
// calls Forget, a skin being replaced calls DropRecord before the old skin is deleted.
//
// Timers: 1000 is the show delay, one-shot (killed at its tick); 1010 is the display time.
#ifndef SORVO_SKIN_TOOLTIP_SKINTOOLTIPWINDOW_H
#define SORVO_SKIN_TOOLTIP_SKINTOOLTIPWINDOW_H

#include "core/skinwindowcore.h"
#include "htmlrenderer.h"
#include "skinrecords.h"

#include <windows.h>

#include <string>

class SkinnedWindow;

// What answers the tip text at a screen position when the delay ends (a toolbar: the text of
// the button under the pointer).
class SkinTipSource {
public:
    virtual ~SkinTipSource() = default;
    virtual std::wstring GetTipText(POINT screen) = 0;
};

constexpr UINT_PTR kTipShowTimer = 1000;
constexpr UINT_PTR kTipHideTimer = 1010;
// Used for a Tooltip record whose delay or display time is 0 (left out of the file).
constexpr UINT kTipDefaultDelay = 1000;
constexpr UINT kTipDefaultDisplayTime = 8000;

extern wchar_t const kTooltipClassName[];  // "VellumKitTooltip32"

class SkinTooltipWindow : public SkinWindowCore {
public:
    SkinTooltipWindow();
    ~SkinTooltipWindow() override;

    static bool RegisterWindowClass(HINSTANCE instance);
    static void UnregisterWindowClass(HINSTANCE instance);
    // Creates the hidden popup window; false when none came back.
    bool Create(HWND parent, HINSTANCE instance);
    // Destroys the window and forgets owner, source and record.
    void Destroy();

    void SetResourceModule(HMODULE module) { mRenderer.setResourceModule(module); }
    HtmlRenderer& Renderer() { return mRenderer; }

    // The source and the skinned object it belongs to (what Forget compares); null clears it.
    void SetTipSource(SkinTipSource* source, SkinnedWindow const* object);
    void SetOwner(SkinnedWindow const* owner) { mOwner = owner; }
    SkinnedWindow const* TipOwner() const { return mOwner; }
    SkinTipSource* TipSource() const { return mSource; }

    // Anchor = the point (the cursor when null), hide, new text; a non-empty text starts the delay.
    void Show(wchar_t const* text, POINT const* point);
    void Hide();
    void SetText(std::wstring text) { mText = std::move(text); }
    std::wstring const& Text() const { return mText; }
    POINT Anchor() const { return mAnchor; }

    // A Tooltip record brings its style sheet; anything else (or none) makes the embedded default
    // the record and keeps the sheet in force.
    SkinObject* SetSkinObject(SkinObject* record) override;
    // The object ends: no longer the source or owner; the tip it owned hides.
    void Forget(SkinnedWindow const* object);
    // The skin is being replaced: hide and fall back to the embedded default record.
    void DropRecord();

    // The window size for the text: the measured content plus the frame edges (and caption).
    SIZE Measure();
    // The placed rectangle (screen) for a window of that size at the anchor.
    RECT Place(SIZE size) const;
    UINT ShowDelay() const;
    UINT DisplayTime() const;
    std::uint32_t Placement() const;
    SkinTooltipObject const& Record() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Edges {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Edges FrameEdges() const;
    void PopUp();
    void OnTimer(UINT_PTR id);
    void Paint();
    void PaintFrame();

    SkinTipSource* mSource = nullptr;
    SkinnedWindow const* mSourceObject = nullptr;
    SkinnedWindow const* mOwner = nullptr;
    POINT mAnchor{};
    bool mAnchorGiven = false;  // Show had a point: the tick keeps it
    bool mTracking = false;
    SkinTooltipObject mDefault;  // the record while the skin gives none
    HtmlRenderer mRenderer;
    std::wstring mText;
    SIZE mFrameSize{};  // the window size the frame was last painted for
};

// The process-wide tooltip.
SkinTooltipWindow& SkinSharedTooltip();

// Puts the shared tooltip into the window core's tip slot (and takes it out again).
void SkinConnectSharedTooltip();
void SkinDisconnectSharedTooltip();

#endif
