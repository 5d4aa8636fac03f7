// Text as a control lays it out, and the edit and static-text readers, shared by the reading from
// outside (targetread.cpp, where they are defined) and the reading by kind inside the window's
// own thread.
#pragma once

#include "reader/faultguard.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace wordcapture {

// A memory device context with a font selected, both released on destruction (or, inside the
// reader, after a fault that skipped the destruction: faultguard.h).
class MeasuringDC {
public:
    explicit MeasuringDC(HFONT font) : dc_(CreateCompatibleDC(nullptr))
    {
        if (!dc_) return;
        HoldWhileGuarded(dc_);
        old_ = SelectObject(dc_, font);
    }
    ~MeasuringDC()
    {
        if (!dc_) return;
        SelectObject(dc_, old_);
        LetGoWhileGuarded(dc_);
        DeleteDC(dc_);
    }
    MeasuringDC(MeasuringDC const&) = delete;
    MeasuringDC& operator=(MeasuringDC const&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

struct TextLine {
    size_t begin;
    size_t end;
};

// The word around text[index], sought within a bounded window either side of it.
std::wstring WordAround(std::wstring_view text, size_t index);

// The width of `text` in the font selected into `dc`.
LONG Width(HDC dc, std::wstring_view text);

// Breaks the text into lines as a static text draws it: at line feeds always, and with `wrap`
// before a word that would cross `width`.
std::vector<TextLine> LayOut(HDC dc, std::wstring_view text, LONG width, bool wrap);

// The text as drawn with mnemonic prefixes: "&x" shows "x", "&&" shows "&".
std::wstring WithoutPrefixes(std::wstring_view raw);

// The text of an edit from its start with soft line-break marks ("\r\r\n", which an edit inserts
// in its text while EM_FMTLINES is on but counts in none of its character indices) left out:
// the result's indices are the edit's.
std::wstring WithoutSoftBreaks(std::wstring_view text);

// The edit and static-text readers, at a point in the window's client area. They work from
// another process as from the window's own thread (where every message is a direct call).
HRESULT ReadEditControl(HWND edit, POINT client, std::wstring& word);
HRESULT ReadStaticControl(HWND label, POINT client, std::wstring& word);

}  // namespace wordcapture
