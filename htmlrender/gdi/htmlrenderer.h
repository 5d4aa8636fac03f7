// HtmlRenderer: measures and draws tooltip HTML into a Windows device context.
//
// The owner constructs it once, sets the resource module and the style sheet, then for each
// text measures it and draws it into a rectangle at least as large as the measured size. A draw
// of a text (or sheet, or module) that was not measured last measures it first, so a paint
// after SetText or a skin change still draws what it should.
//
// Sizes: measure() is the laid-out size + 2 in each direction; draw() lays out in
// (left, top, right − 1, bottom − 1). The device context's font, background mode and colours
// are as before when either returns.
#pragma once

#include <windows.h>

#include <string>

#include "htmldrawhelper.h"
#include "htmlrendercore.h"

class HtmlRenderer {
public:
    HtmlRenderer();
    virtual ~HtmlRenderer();
    HtmlRenderer(HtmlRenderer const&) = delete;
    HtmlRenderer& operator=(HtmlRenderer const&) = delete;

    // Module whose string, bitmap and icon resources the text names by number.
    void setResourceModule(HMODULE module);
    // Replaces the style sheet; null installs the default sheet.
    void setStyleSheet(wchar_t const* text);

    SIZE measure(HDC dc, wchar_t const* text);
    SIZE draw(HDC dc, wchar_t const* text, int left, int top, int right, int bottom);
    // One pass over rect; fills and returns the rendered size (laid-out size + 1).
    SIZE render(SIZE& size, HDC dc, wchar_t const* text, RECT const& rect, bool measureOnly);

    std::wstring loadString(UINT id);
    // Part n (from 0) of loadString(id), parts separated by "\n".
    std::wstring loadStringPart(UINT id, int n);

    HtmlDrawHelper const& drawHelper() const { return mHelper; }
    HtmlRenderCore const& core() const { return mCore; }

private:
    HtmlRenderCore mCore;
    HtmlDrawHelper mHelper;
    HMODULE mResources = nullptr;
};
