// libFuzzer target: a (sheet, text) pair through the whole measure-and-draw pass on the fake
// device. The input is read as UTF-16LE code units; the first U+0000 separates the sheet from
// the text (no separator: the default sheet and the whole input as text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fakehtmldevice.h"
#include "htmlrendercore.h"

namespace {

HtmlColor fuzzSysColor(int index) { return 0x010101u * static_cast<HtmlColor>(index + 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::u16string units;
    units.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    std::size_t separator = units.find(u'\0');

    HtmlRenderCore core(fuzzSysColor);
    std::u16string text = units;
    if (separator != std::u16string::npos) {
        std::u16string sheet = units.substr(0, separator);
        core.setStyleSheet(sheet.c_str());
        text = units.substr(separator + 1);
    }
    FakeHtmlDevice device;
    device.addBitmap(1, {16, 16});
    device.addBitmap(2, {64, 32});
    device.addString(1, u"Open\nOpen a file");

    HtmlSize measured = core.measure(device, text);
    if (measured.cx < 2 || measured.cy < 2 || measured.cx > kHtmlPositionLimit || measured.cy > kHtmlPositionLimit) {
        __builtin_trap();
    }
    core.draw(device, text, {0, 0, measured.cx, measured.cy});
    core.draw(device, text, {5, 5, 300, 200});
    // A draw of a text that was never measured lays it out first.
    core.draw(device, text.substr(0, text.size() / 2), {0, 0, 100, 100});
    return 0;
}
