#include "classlib/strings.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace classlib {

namespace {
HMODULE gResourceModule = nullptr;
}

std::wstring FormatV(const wchar_t* format, va_list args)
{
    // vswprintf reports truncation only as a negative result, so grow until the text fits.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int written = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (written >= 0 && static_cast<size_t>(written) < buffer.size())
            return std::wstring(buffer.data(), static_cast<size_t>(written));
        if (buffer.size() >= (1u << 24)) return std::wstring();  // a broken format, not a long text
        buffer.resize(buffer.size() * 4);
    }
}

std::wstring Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = FormatV(format, args);
    va_end(args);
    return text;
}

size_t ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    if (from.empty()) return 0;
    size_t count = 0;
    size_t position = 0;
    while ((position = text.find(from.data(), position, from.size())) != std::wstring::npos) {
        text.replace(position, from.size(), to.data(), to.size());
        position += to.size();
        ++count;
    }
    return count;
}

std::wstring TrimLeft(std::wstring_view text)
{
    size_t begin = 0;
    while (begin < text.size() && std::iswspace(text[begin])) ++begin;
    return std::wstring(text.substr(begin));
}

std::wstring TrimRight(std::wstring_view text)
{
    size_t end = text.size();
    while (end > 0 && std::iswspace(text[end - 1])) --end;
    return std::wstring(text.substr(0, end));
}

std::wstring Trim(std::wstring_view text)
{
    return TrimLeft(TrimRight(text));
}

bool Utf8ToWide(std::string_view utf8, std::wstring& out)
{
    out.clear();
    std::wstring result;
    result.reserve(utf8.size());
    size_t i = 0;
    auto const byteAt = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
    while (i < utf8.size()) {
        unsigned lead = byteAt(i);
        if (lead < 0x80) {
            result.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        size_t length;
        unsigned codePoint;
        unsigned minimum;
        if ((lead & 0xE0) == 0xC0) { length = 2; codePoint = lead & 0x1F; minimum = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { length = 3; codePoint = lead & 0x0F; minimum = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { length = 4; codePoint = lead & 0x07; minimum = 0x10000; }
        else return false;  // a continuation byte or 0xF8..0xFF cannot start a character
        if (utf8.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            unsigned next = byteAt(i + k);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < minimum || codePoint > 0x10FFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            result.push_back(static_cast<wchar_t>(0xD800 + (codePoint >> 10)));
            result.push_back(static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            result.push_back(static_cast<wchar_t>(codePoint));
        }
        i += length;
    }
    out = std::move(result);
    return true;
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned codePoint = static_cast<unsigned>(text[i]) & 0xFFFF;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < text.size() &&
            (text[i + 1] & 0xFC00) == 0xDC00) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + ((text[i + 1] & 0x3FF));
            ++i;
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            codePoint = 0xFFFD;
        }
        if (codePoint < 0x80) {
            out.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }
    return out;
}

std::wstring FirstLine(std::wstring_view text)
{
    return std::wstring(text.substr(0, text.find(L'\n')));
}

HMODULE ResourceModule()
{
    return gResourceModule ? gResourceModule : GetModuleHandleW(nullptr);
}

void SetResourceModule(HMODULE module)
{
    gResourceModule = module;
}

std::wstring LoadResourceString(UINT id, HMODULE module)
{
    wchar_t const* text = nullptr;
    // With a zero buffer length LoadStringW hands out a pointer into the resource itself, so a
    // string of any length loads whole.
    int length = LoadStringW(module ? module : ResourceModule(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::wstring GetWindowString(HWND window)
{
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int copied = GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

}  // namespace classlib
