// Hostile texts through real GDI: no crash, no hang, sane sizes, and every object freed.
#include <gtest/gtest.h>

#include <string>

#include "htmlgdi_test_support.h"
#include "htmlrenderer.h"

namespace {

std::wstring repeat(std::wstring const& piece, int n)
{
    std::wstring out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

class HostileGdi : public GdiTest {};

TEST_F(HostileGdi, TextsRenderWithinLimits)
{
    std::wstring const texts[] = {
        L"abc<font color=red",
        L"<table><tr><td>cell",
        repeat(L"<b>", 10000) + L"x",
        repeat(L"<table><tr><td>", 10000) + L"deep",
        L"<font face=\"" + std::wstring(1 << 20, L'a') + L"\">x</font>",
        L"x<t=99999999>y<br=2147483647>z",
        L"<table><tr><td colspan=0>a</td><td colspan=-5>b</td><td colspan=999999999>c</td></tr></table>",
        L"<table><tr><td rowspan=50>a</td></tr><tr><td>b</td></tr></table>",
        L"<ilst idres=101 index=3><ilst idres=101 cx=0 cy=0 index=-1><ilst handle=1 cx=4 cy=4>",
        L"<font size=99999999px>x</font>",
        L"<bmp idres=101 width=2147483647 height=99999999% style=s>",
        L"<icon idres=201 cx=99999 cy=-5><icon handle=42><bmp file=\"Z:/no/such/file.bmp\">",
        L"<table width=999999999% background=file:Z:/no/such.bmp border=99999><tr><td>x</td></tr></table>",
        L"<string idres=99999999><string iddll=4000>",
    };
    wchar_t const* const sheets[] = {kTestSheet, L"body {font-size:99999999px} b {}", L"{", nullptr};
    for (wchar_t const* sheet : sheets) {
        HtmlRenderer renderer;
        renderer.setResourceModule(GetModuleHandleW(nullptr));
        renderer.setStyleSheet(sheet);
        for (auto const& text : texts) {
            Canvas canvas(120, 60);
            SIZE size = renderer.measure(canvas.dc(), text.c_str());
            EXPECT_GE(size.cx, 2);
            EXPECT_GE(size.cy, 2);
            EXPECT_LE(size.cx, 1 << 30);
            EXPECT_LE(size.cy, 1 << 30);
            renderer.draw(canvas.dc(), text.c_str(), 0, 0, 120, 60);
        }
    }
}

}  // namespace
