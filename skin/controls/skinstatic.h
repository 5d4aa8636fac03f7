// SkinStatic: a static control drawn from a Static record. Texts are drawn over the parent's
// background (the record's transparent flag, WS_EX_TRANSPARENT added while skinned) or the
// record's background image; icons and bitmaps over the native control's own erase; rectangles,
// frames and etched lines keep the control's own painting (see SkinStaticPathOf).
//
// Record fields (Static): Value6 non-zero is the transparent flag (the background painter's
// picture under the text); else Background drawn over Color1. Text is the enabled text style;
// Rect1 holds the disabled text style in a text style's 16 bytes (offset, colour and flags, shadow
// colour and flag, format); a Rect1 of zeros gives the enabled style in the system's grey text
// colour.
#ifndef SORVO_SKIN_CONTROLS_SKINSTATIC_H
#define SORVO_SKIN_CONTROLS_SKINSTATIC_H

#include "controls/skincontrol.h"
#include "controls/staticlayout.h"
#include "skinfields.h"

class SkinStaticObject;

class SkinStatic : public SkinControl {
public:
    explicit SkinStatic(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;

    SkinStaticPath Path() const;
    // The record's disabled text style (see above).
    static SkinTextStyle DisabledStyle(SkinStaticObject const& record);

private:
    // Background under a text: the parent's, or the record's image over its colour.
    void DrawBackground(HDC dc, RECT const& client);
    void DrawIcon(HDC dc);
    void DrawBitmap(HDC dc, RECT const& client);
};

// A text style kept in a record's 16-byte rectangle field; a rectangle of zeros gives `fallback`.
SkinTextStyle SkinTextStyleFromRect(SkinRect const& rect, SkinTextStyle const& fallback);

// A Static record's own background (its image over its colour; the 3-D face colour without a
// record), shared with the link window, which draws from the same record.
void SkinDrawStaticBackground(SkinControl& control, SkinStaticObject const* record, HDC dc, RECT const& client);

#endif
