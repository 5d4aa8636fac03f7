// A text call laid out from its device context: where each character lands on the screen or on
// the off-screen bitmap the context draws to.
#pragma once

#include "runrecorder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace wordcapture {

// What a text call was asked to draw: the text, its reference point and options, and its
// advances in logical units (one per character, pairs with ETO_PDY; null: the font's own).
struct TextCall {
    int x = 0;
    int y = 0;
    UINT options = 0;
    RECT const* rect = nullptr;
    std::wstring text;
    std::vector<int> const* advances = nullptr;
    bool usesCurrentPosition = true;  // TA_UPDATECP applies (PolyTextOut ignores it)
};

// The run the call draws, as the context maps it; false when it cannot be told: glyph indices
// instead of characters, a metafile or printer context, a context that answers nothing.
bool LayOutTextCall(HDC dc, TextCall const& call, TextRun& run);

// The surface a context draws to (0: the screen; an off-screen bitmap's handle), and where its
// device (0, 0) lies on that surface. False for a context that is neither.
bool SurfaceOf(HDC dc, std::uintptr_t& surface, POINT& origin);

// Text of an ANSI call in the context's character set, and its per-byte advances summed per
// character (a double-byte character has one entry per byte).
std::wstring WidenForDc(HDC dc, char const* text, int count, int const* advances, UINT options,
                        std::vector<int>& wideAdvances);

}  // namespace wordcapture
