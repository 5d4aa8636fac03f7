// The renderer's Windows entry points over the portable core.
#include "htmlrenderer.h"

#include "htmlgdidevice.h"
#include "htmlstringpart.h"

namespace {

HtmlColor systemColor(int index) { return GetSysColor(index); }

HtmlText textOf(wchar_t const* text)
{
    return text ? HtmlText(reinterpret_cast<char16_t const*>(text)) : HtmlText();
}

SIZE toSize(HtmlSize s) { return {s.cx, s.cy}; }

}  // namespace

HtmlRenderer::HtmlRenderer() : mCore(systemColor) {}

HtmlRenderer::~HtmlRenderer() = default;

void HtmlRenderer::setResourceModule(HMODULE module)
{
    mResources = module;
    mCore.invalidateMeasure();
}

void HtmlRenderer::setStyleSheet(wchar_t const* text)
{
    mCore.setStyleSheet(reinterpret_cast<char16_t const*>(text));
}

SIZE HtmlRenderer::measure(HDC dc, wchar_t const* text)
{
    HtmlGdiDevice device(dc, mResources, mHelper);
    return toSize(mCore.measure(device, textOf(text)));
}

SIZE HtmlRenderer::draw(HDC dc, wchar_t const* text, int left, int top, int right, int bottom)
{
    HtmlGdiDevice device(dc, mResources, mHelper);
    return toSize(mCore.draw(device, textOf(text), HtmlRect{left, top, right, bottom}));
}

SIZE HtmlRenderer::render(SIZE& size, HDC dc, wchar_t const* text, RECT const& rect, bool measureOnly)
{
    HtmlGdiDevice device(dc, mResources, mHelper);
    size = toSize(mCore.render(device, textOf(text), HtmlRect{rect.left, rect.top, rect.right, rect.bottom},
                               measureOnly));
    return size;
}

std::wstring HtmlRenderer::loadString(UINT id) { return htmlLoadResourceString(mResources, id); }

std::wstring HtmlRenderer::loadStringPart(UINT id, int n)
{
    std::wstring whole = loadString(id);
    std::u16string part = htmlStringPart(std::u16string(whole.begin(), whole.end()), n);
    return std::wstring(part.begin(), part.end());
}
