// Helpers of the renderer's native tests: a core with fixed system colours on the fake device.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "fakehtmldevice.h"
#include "htmlrendercore.h"

inline std::ostream& operator<<(std::ostream& out, HtmlSize s) { return out << "(" << s.cx << ", " << s.cy << ")"; }
inline std::ostream& operator<<(std::ostream& out, HtmlRect const& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// System colour i of the tests: 0x010101 × (i + 1), so each index is told apart.
inline HtmlColor testSysColor(int index) { return 0x010101u * static_cast<HtmlColor>(index + 1); }

struct HtmlFixture {
    HtmlRenderCore core{testSysColor};
    FakeHtmlDevice device;

    HtmlSize measure(std::u16string const& text) { return core.measure(device, text); }
    // Measures, then draws into (left, top, right, bottom); returns the text orders drawn.
    std::vector<FakeDrawOp> draw(std::u16string const& text, HtmlRect rect = {0, 0, 400, 300})
    {
        core.measure(device, text);
        device.clearOps();
        core.draw(device, text, rect);
        return device.textOps();
    }
    FakeDrawOp textOp(std::u16string const& text, HtmlRect rect = {0, 0, 400, 300})
    {
        for (auto const& op : draw(text, rect)) {
            if (op.kind == FakeDrawOp::Text) return op;
        }
        return {};
    }
};

// Width of n characters of the body font (10pt at 96 dpi = 13 px) on the fake device.
inline std::int32_t bodyWidth(std::size_t n, int weight = 400)
{
    HtmlFont font;
    font.height = 13;
    font.weight = weight;
    return FakeHtmlDevice::charWidth(font) * static_cast<std::int32_t>(n);
}
