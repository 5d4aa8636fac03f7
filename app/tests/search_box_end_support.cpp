#include "search_box_end_support.h"

#include <usp10.h>

namespace search_box_end {

std::vector<std::wstring> const& Texts()
{
    static std::vector<std::wstring> const texts = {
        L"\u02B1 ",                                  // modifier letter, then a space
        L"\u0335\u02B1\"\u0294\u0338\u03BB",         // overlays, IPA and Greek
        L"\u032Ft",                                  // what a click on a combining mark chooses
        L"a\u02D0\u0250\u032Ft\u026Ak",              // a pronunciation
        L"\u0301",                                   // a lone accent, a word character
        L"house",
        L"",
    };
    return texts;
}

HWND EditOf(HWND combo)
{
    return FindWindowExW(combo, nullptr, L"Edit", nullptr);
}

int CaretAfterEnd(HWND edit, std::wstring const& text)
{
    SetWindowTextW(edit, text.c_str());
    SendMessageW(edit, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(edit, WM_KEYUP, VK_HOME, 0);
    SendMessageW(edit, WM_KEYDOWN, VK_END, 0);
    SendMessageW(edit, WM_KEYUP, VK_END, 0);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end);
}

HRESULT PlaceARunThatBeginsWithAMark(HWND edit)
{
    HDC const dc = GetDC(edit);
    if (!dc) return E_FAIL;
    HFONT const font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    HGDIOBJ const old = font ? SelectObject(dc, font) : nullptr;
    // A Latin run, as the edit's own analysis makes of letters.
    SCRIPT_ITEM items[3] = {};
    int count = 0;
    HRESULT result = ScriptItemize(L"a", 1, 2, nullptr, nullptr, items, &count);
    WORD glyph = 0;
    if (SUCCEEDED(result) && GetGlyphIndicesW(dc, L"\u0323", 1, &glyph, 0) == GDI_ERROR) result = E_FAIL;
    if (SUCCEEDED(result)) {
        SCRIPT_CACHE cache = nullptr;
        SCRIPT_VISATTR attributes = {};
        int advance = 0;
        GOFFSET offset = {};
        ABC abc = {};
        result = ScriptPlace(dc, &cache, &glyph, 1, &attributes, &items[0].a, &advance, &offset, &abc);
        ScriptFreeCache(&cache);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return result;
}

}  // namespace search_box_end
