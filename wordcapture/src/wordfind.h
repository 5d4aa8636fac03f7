// Where a word lies around one character of a text.
#pragma once

#include <cstddef>
#include <string_view>

namespace wordcapture {

struct WordSpan {
    size_t begin = 0;
    size_t end = 0;  // one past the last character; begin == end: no word
};

// The word that contains text[index]: a run of letters, digits and combining marks (by the
// system's character types), surrogate pairs kept whole, joined by an apostrophe or a hyphen
// between two such characters ("don't", "well-known") or a point or comma between two digits
// ("3.14", "1,000"). Empty when text[index] belongs to no word or lies outside the text.
WordSpan FindWord(std::wstring_view text, size_t index);

}  // namespace wordcapture
