// The system colours that record defaults come from.
//
// On Windows this is GetSysColor. Natively (the skin builder, the tests, the fuzzers) it is a fixed
// table of the classic Windows scheme, so a record built natively has the same defaults every time.
#ifndef SORVO_SKIN_SKINSYSCOLOR_H
#define SORVO_SKIN_SKINSYSCOLOR_H

#include "skintypes.h"

enum SkinSysColorIndex {
    kSkinColorScrollBar = 0,
    kSkinColorActiveCaption = 2,
    kSkinColorWindow = 5,
    kSkinColorMenuText = 7,
    kSkinColorWindowText = 8,
    kSkinColorCaptionText = 9,
    kSkinColorHighlight = 13,
    kSkinColorHighlightText = 14,
    kSkinColorBtnFace = 15,
    kSkinColorBtnShadow = 16,
    kSkinColorGrayText = 17,
    kSkinColorBtnText = 18,
    kSkinSysColorCount = 31,
};

// The colour of a system colour index (0 to 30); other indexes give 0.
SkinColor SkinGetSysColor(int index);

#endif
