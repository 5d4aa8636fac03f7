// The live parts a skinned window draws in its non-client area, built by the window core from the
// children of its FrameWnd record: plain areas (SkinArea), caption buttons (SkinCaptionButton)
// and caption texts (SkinCaptionStatic).
//
// A part lives in its owner's list and dies with the owner's next record or with the owner. Its
// rectangle is in window coordinates, laid out for the owner's window size (left-to-right; the
// owner mirrors mouse points of right-to-left windows before they reach a part). A part's record
// belongs to the current skin, as the owner's does.
//
// Mouse handling: the owner hands a mouse message to a part whose hit test succeeds (and a button
// release also to a pressed caption button elsewhere). Every handler first tells the owner window
// (messages 3025 to 3030, wParam the part id, lParam the point relative to the part).
#ifndef SORVO_SKIN_CORE_SKINFRAMEPART_H
#define SORVO_SKIN_CORE_SKINFRAMEPART_H

#include "registry/skinnedwindow.h"
#include "skinrecords.h"
#include "win/skingdi.h"

#include <windows.h>

#include <cstdint>
#include <string>

class SkinWindowCore;

// Part notifications to the owner window: wParam the part id, lParam MAKELPARAM(x, y) relative to
// the part's top-left corner.
constexpr UINT kSkinPartMouseMove = 3025;
constexpr UINT kSkinPartLButtonDown = 3026;
constexpr UINT kSkinPartRButtonDown = 3027;
constexpr UINT kSkinPartLButtonUp = 3028;
constexpr UINT kSkinPartRButtonUp = 3029;
constexpr UINT kSkinPartLButtonDblClk = 3030;
// The tip-text request to the owner window: wParam the part id, lParam an NMTTDISPINFOW.
constexpr UINT kSkinPartGetTip = 3032;
// A caption button tells its window that the mouse left it: wParam the part id.
constexpr UINT WM_SKINPART_LEAVE = 0xBD7;

class SkinFramePart : public SkinnedWindow {
public:
    explicit SkinFramePart(SkinWindowCore& owner);
    ~SkinFramePart() override;

    // Takes the record (a frame part record, or null); the part's name becomes its tip text.
    SkinObject* SetSkinObject(SkinObject* record) override;
    SkinFramePartObject const* Record() const { return static_cast<SkinFramePartObject const*>(mRecord); }

    // The record's image over the rectangle, the record's colour 1 filling what it leaves.
    virtual void Paint(HDC dc);
    // Moves the rectangle with the frame's edges for a frame of that size.
    virtual void Layout(std::int32_t width, std::int32_t height);
    // Visible and the point (window coordinates) inside the rectangle.
    virtual bool HitTest(POINT pt);
    // One mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...) at a point in window coordinates.
    virtual void OnMouse(UINT message, POINT pt);
    // Whether a left-button release elsewhere concerns the part (a pressed caption button).
    virtual bool WantsButtonUpAnywhere() const { return false; }
    // A caption text answers the window's hit test with its own code; other parts never do.
    virtual bool IsCaptionText() const { return false; }
    virtual bool IsCaptionButton() const { return false; }

    // The part state: 0 disables the part (a caption button of a style without its box); setting
    // it repaints the part.
    virtual void SetState(std::uint32_t state);
    std::uint32_t State() const { return mState; }
    bool Shown() const { return mShown; }
    void SetShown(bool shown) { mShown = shown; }
    bool Visible() const;

    // The tip text: the owner window's answer to 3032, else the part's name.
    virtual std::wstring GetTipText();
    // The Tooltip record: the owner record's first Tooltip child, else the skin's first.
    SkinObject const* GetTooltipObject() const;
    void ShowTip();
    void HideTip();

    std::uint32_t PartId() const { return Record() ? Record()->mValue5 : 1000; }
    RECT const& Rect() const { return mRect; }
    SkinWindowCore& Owner() const { return mOwner; }

protected:
    // The part notification of a mouse message (3025 to 3030) to the owner window.
    void Notify(UINT message, POINT pt);
    // Repaints the part's rectangle of the owner's non-client area.
    void Repaint();
    bool RightToLeft() const;

    SkinWindowCore& mOwner;
    RECT mRect{};
    std::uint32_t mState = 1;
    bool mShown = true;
};

// A plain frame part: an image that answers the mouse with notifications only.
class SkinArea : public SkinFramePart {
public:
    using SkinFramePart::SkinFramePart;
};

class SkinCaptionButton : public SkinFramePart {
public:
    explicit SkinCaptionButton(SkinWindowCore& owner);
    ~SkinCaptionButton() override;

    SkinObject* SetSkinObject(SkinObject* record) override;
    SkinCaptionButtonObject const* Button() const { return static_cast<SkinCaptionButtonObject const*>(mRecord); }

    void Paint(HDC dc) override;
    bool HitTest(POINT pt) override;
    void OnMouse(UINT message, POINT pt) override;
    bool WantsButtonUpAnywhere() const override { return mPressed; }
    bool IsCaptionButton() const override { return true; }

    // Draw states.
    enum : std::uint32_t { kHover = 0, kPressed = 1, kNormal = 3 };
    std::uint32_t Look() const { return mLook; }
    bool Pressed() const { return mPressed; }
    bool LeaveTimerRuns() const { return mTimerId != 0; }
    bool Toggle() const { return Button() && Button()->mValue7 != 0; }
    std::uint32_t Kind() const { return Button() ? Button()->mKind : 0; }

    // The leave timer's tick: the cursor is off the button when it no longer hits it.
    void OnLeaveTimer();
    // The mouse left the button.
    void OnMouseLeave();

private:
    void OnMouseMove(POINT pt);
    void OnLButtonDown(POINT pt);
    void OnLButtonUp(POINT pt);
    void RunCommand();
    void StartLeaveTimer();
    void KillLeaveTimer();
    void BuildClickRegion();
    SkinImageRef const& ImageForState() const;

    DWORD mLastPress = 0;
    bool mHadPress = false;  // a first press is never a double press, whatever the tick count
    skingdi::Region mClickRegion;  // in the image's coordinates (the part's top-left corner at 0, 0)
    COLORREF mKey = 0xFF00FF;
    bool mShaped = false;
    UINT_PTR mTimerId = 0;
    HWND mTimerWindow = nullptr;
    bool mPressed = false;
    bool mHot = false;  // a toggle button under the cursor shows its hover image
    std::uint32_t mLook = kNormal;
};

class SkinCaptionStatic : public SkinFramePart {
public:
    explicit SkinCaptionStatic(SkinWindowCore& owner);

    SkinObject* SetSkinObject(SkinObject* record) override;
    SkinCaptionStaticObject const* Text() const { return static_cast<SkinCaptionStaticObject const*>(mRecord); }

    void Paint(HDC dc) override;
    void Layout(std::int32_t width, std::int32_t height) override;
    bool HitTest(POINT pt) override;
    bool IsCaptionText() const override { return true; }

    std::uint32_t Kind() const { return Text() ? Text()->mValue7 : 0; }
    // The window's hit-test code for this text (HTCAPTION, a sizing edge, or HTNOWHERE).
    std::uint32_t HitCode() const;
    // Merges the text's shape, placed on its rectangle, into a window region by its combine mode.
    void CombineInto(HRGN windowRegion) const;
    // The text's shape placed on its rectangle (the rectangle when it has no shape); the caller
    // deletes it.
    HRGN MakeRegion() const;

private:
    void BuildShape();
    void DrawText(HDC dc, wchar_t const* text, int length);

    // The background image's shape in the image's own coordinates, made when the skin asks for
    // window regions; null for a rectangular text.
    skingdi::Region mShape;
    std::int32_t mShapeWidth = 0, mShapeHeight = 0;
};

#endif
