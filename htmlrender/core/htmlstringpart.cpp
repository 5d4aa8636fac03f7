// Splitting resource strings at line feeds.
#include "htmlstringpart.h"

std::u16string htmlStringPart(std::u16string const& text, int n)
{
    if (text.empty() || n < 0) return {};
    std::size_t start = 0;
    for (int part = 0; part < n; ++part) {
        std::size_t feed = text.find(u'\n', start);
        if (feed == std::u16string::npos) return {};
        start = feed + 1;
    }
    std::size_t end = text.find(u'\n', start);
    return text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}
