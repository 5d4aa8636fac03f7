// The End key in a search box, and the face the box measures its text with.
//
// Under Wine 8 a single-line edit shapes its whole text on every caret move, and Wine's OpenType
// positioning reads the glyph before a run's first glyph when that glyph is a mark: with an
// unsigned index, 2^33 bytes away in 64-bit code. Which text leads there depends on what Wine's
// shaping leaves in its buffers; random input found texts that ended Sorvo at the End key. The
// test prefixes and the run command's prefix draw DejaVu from copies without mark attachment
// (scripts/wine-fonts.py), so that no text can. These helpers check both sides: a run that
// begins with a mark placed in the box's own face, and the texts that did end the program.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace search_box_end {

// Texts the End key once ended Sorvo with (found by random input, and one that a click on a
// pronunciation's combining mark puts into the box), and plain ones beside them.
std::vector<std::wstring> const& Texts();

// The edit of a drop-down combo box.
HWND EditOf(HWND combo);

// Puts text into edit, sends End, and answers the caret position afterwards (the text's length
// when End did its work).
int CaretAfterEnd(HWND edit, std::wstring const& text);

// Places, in edit's font, a left-to-right run that begins with the combining dot below; answers
// the result (S_OK unless the face cannot shape it). Ends the program where Wine's positioning
// meets a mark attachment lookup there.
HRESULT PlaceARunThatBeginsWithAMark(HWND edit);

}  // namespace search_box_end
