#include "wordfind.h"

#include <windows.h>

#include <vector>

namespace wordcapture {
namespace {

enum CharKind : unsigned char { kOther, kWordChar, kDigit };

bool IsJoiner(wchar_t c)
{
    return c == L'\'' || c == 0x2019 || c == L'-' || c == 0x2010;
}

bool IsNumberJoiner(wchar_t c)
{
    return c == L'.' || c == L',';
}

// One kind per UTF-16 unit. Both units of a valid surrogate pair are word characters: the
// system's type tables describe only the basic plane, and a non-BMP character inside a text is
// a letter or a symbol far more often than punctuation.
std::vector<CharKind> Classify(std::wstring_view text)
{
    size_t const n = text.size();
    std::vector<WORD> type1(n), type3(n);
    std::vector<CharKind> kinds(n, kOther);
    if (n == 0) return kinds;
    auto const count = static_cast<int>(n);
    if (!GetStringTypeW(CT_CTYPE1, text.data(), count, type1.data()) ||
        !GetStringTypeW(CT_CTYPE3, text.data(), count, type3.data())) {
        return kinds;
    }
    for (size_t i = 0; i < n; ++i) {
        wchar_t const c = text[i];
        if (IS_HIGH_SURROGATE(c) && i + 1 < n && IS_LOW_SURROGATE(text[i + 1])) {
            kinds[i] = kinds[i + 1] = kWordChar;
            ++i;
        } else if (IS_HIGH_SURROGATE(c) || IS_LOW_SURROGATE(c)) {
            kinds[i] = kOther;  // half a pair: never part of a word
        } else if (type1[i] & C1_DIGIT) {
            kinds[i] = kDigit;
        } else if ((type1[i] & C1_ALPHA) || (type3[i] & (C3_NONSPACING | C3_VOWELMARK))) {
            kinds[i] = kWordChar;
        }
    }
    return kinds;
}

}  // namespace

WordSpan FindWord(std::wstring_view text, size_t index)
{
    if (index >= text.size()) return {};
    std::vector<CharKind> const kinds = Classify(text);
    auto const core = [&](size_t i) { return kinds[i] != kOther; };
    auto const inWord = [&](size_t i) {
        if (core(i)) return true;
        if (i == 0 || i + 1 >= text.size()) return false;
        if (IsJoiner(text[i])) return core(i - 1) && core(i + 1);
        if (IsNumberJoiner(text[i])) return kinds[i - 1] == kDigit && kinds[i + 1] == kDigit;
        return false;
    };
    if (!inWord(index)) return {};
    WordSpan span{index, index + 1};
    while (span.begin > 0 && inWord(span.begin - 1)) --span.begin;
    while (span.end < text.size() && inWord(span.end)) ++span.end;
    return span;
}

}  // namespace wordcapture
