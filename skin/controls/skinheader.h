// SkinHeader: a header control ("SysHeader32"), alone or a list view's, drawn by the skin: the
// record's background, each item's image and its text cut with an ellipsis.
//
// Record fields: Background the control's background, Image each item's image, Rect1's left and
// right the text margins inside an item, Color2 the text colour. Without a record the control
// paints itself.
#ifndef SORVO_SKIN_CONTROLS_SKINHEADER_H
#define SORVO_SKIN_CONTROLS_SKINHEADER_H

#include "controls/skincontrol.h"

class SkinHeader : public SkinControl {
public:
    explicit SkinHeader(SkinLiveWindow* owner);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;

    // The most characters of an item's text that are read (the rest is cut by the ellipsis).
    static constexpr int kTextLimit = 100;
};

// DrawText alignment for a header item's format: HDF_CENTER centres, HDF_RIGHT right-aligns (both
// bits give both flags).
UINT SkinHeaderTextFormat(int format);

#endif
