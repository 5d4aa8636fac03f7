// Internals of the entry points that the tests and the benchmark reach: the bar sizes a ScrollBar
// record gives, and the window list of SkinAttachScrollBars.
#ifndef SORVO_SKIN_API_SKINTOOLKIT_H
#define SORVO_SKIN_API_SKINTOOLKIT_H

#include <windows.h>

#include <cstddef>

class SkinObject;

// The least minimum thumb length a skin gives: a shorter thumb is hard to grab.
constexpr int kSkinLeastMinThumb = 8;

// A ScrollBar record's button size (the height of its first image's source rectangle) and
// minimum thumb length (the width of its fourth image's, the second framed one, and at least
// kSkinLeastMinThumb); a rectangle drawn upside down gives a button size of 0, never a negative
// size. False for a record of another class.
struct SkinBarSizes {
    int button = 0;
    int thumb = 0;
};
bool SkinScrollBarSizes(SkinObject const* record, SkinBarSizes& sizes);

// Whether the toolkit is set up, and how many windows hold skinned scroll bars.
bool SkinIsInitialised();
std::size_t SkinScrollBarWindowCount();

#endif
