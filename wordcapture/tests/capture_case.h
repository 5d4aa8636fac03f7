// One row of a capture table, shared by the target's windows of kinds and of painted text, the
// in-process tests and the cross-process ones.
#pragma once

#include <windows.h>

namespace wordcapture_test {

// What the row shows, the window there, the screen point, and the word expected (empty: none).
// With `byKind` false, the window's kind cannot tell (the reading by kind answers S_FALSE) and the
// word is the one drawn there.
struct CaptureCase {
    wchar_t const* what;
    HWND window;
    POINT screen;
    wchar_t const* word;
    bool byKind = true;
};

}  // namespace wordcapture_test
