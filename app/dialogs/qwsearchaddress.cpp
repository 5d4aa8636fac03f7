#include "qwsearchaddress.h"

namespace {

bool IsUnreserved(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'-' ||
           c == U'.' || c == U'_' || c == U'~';
}

void AppendEscapedByte(std::u16string& out, unsigned byte)
{
    static char const kHex[] = "0123456789ABCDEF";
    out += u'%';
    out += static_cast<char16_t>(kHex[(byte >> 4) & 0xF]);
    out += static_cast<char16_t>(kHex[byte & 0xF]);
}

void AppendEncoded(std::u16string& out, char32_t c)
{
    if (c == U' ') {
        out += u'+';
    } else if (IsUnreserved(c)) {
        out += static_cast<char16_t>(c);
    } else if (c < 0x80) {
        AppendEscapedByte(out, static_cast<unsigned>(c));
    } else if (c < 0x800) {
        AppendEscapedByte(out, 0xC0 | (c >> 6));
        AppendEscapedByte(out, 0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        AppendEscapedByte(out, 0xE0 | (c >> 12));
        AppendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
        AppendEscapedByte(out, 0x80 | (c & 0x3F));
    } else {
        AppendEscapedByte(out, 0xF0 | (c >> 18));
        AppendEscapedByte(out, 0x80 | ((c >> 12) & 0x3F));
        AppendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
        AppendEscapedByte(out, 0x80 | (c & 0x3F));
    }
}

void ReplaceAll(std::u16string& text, std::u16string const& what, std::u16string const& with)
{
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::u16string Widen(char const* ascii)
{
    std::u16string out;
    for (; *ascii; ++ascii) out += static_cast<char16_t>(*ascii);
    return out;
}

}  // namespace

char const* SearchLanguageCode(int language)
{
    switch (language) {
    case 2: return "fr";
    case 3: return "es";
    case 4: return "de";
    case 5: return "it";
    case 6: return "pt";
    case 7: return "no";
    case 10: return "ru";
    case 11: return "nl";
    default: return "en";
    }
}

std::u16string EncodeSearchText(std::u16string const& text)
{
    std::u16string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendEncoded(out, c);
    }
    return out;
}

std::u16string BuildSearchAddress(std::u16string const& addressTemplate, int interfaceLanguage,
                                  int searchLanguage, std::u16string const& expression,
                                  std::u16string const& context)
{
    std::u16string address = addressTemplate;
    // The languages first: the encoded texts hold no "<", so nothing they bring is replaced again.
    ReplaceAll(address, u"<ILANG>", Widen(SearchLanguageCode(interfaceLanguage)));
    ReplaceAll(address, u"<SLANG>", Widen(SearchLanguageCode(searchLanguage)));
    ReplaceAll(address, u"<SEARCHSTRING>", EncodeSearchText(expression));
    ReplaceAll(address, u"<CONTEXT>", EncodeSearchText(context));
    return address;
}
