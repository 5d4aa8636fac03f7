// Reading the renderer's HTML subset: the tokenizer, tag words and attribute values, the end of
// a table, and the integer readers the value parsers build on.
//
// Every reader here takes a position and returns with it moved forward (or at the end of the
// text), so no loop built on them can stall. Nothing is decoded: "&amp;" stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using HtmlText = std::u16string_view;

// One step of the tokenizer: the text run before the next tag, and the tag itself.
struct HtmlToken {
    std::u16string run;     // "<<" already folded to "<"
    HtmlText tag;           // text between "<" and ">", or one of "\n", "\r", "\t"; may be empty
    bool hasTag = false;
    std::size_t tagStart = 0;  // position of the tag's "<" (or of the line-break character)
};

// Reads the next run and tag from position and moves it past them. Returns false only when the
// position is already at the end.
bool htmlNextToken(HtmlText text, std::size_t& position, HtmlToken& token);

// Skips to the next digit, ASCII letter or "." and returns the text up to the next space or "="
// (empty when there is no such start).
HtmlText htmlNextWord(HtmlText text, std::size_t& position);

// Skips spaces, requires "=" (otherwise the value is empty and the position stays before the
// next word), skips spaces, and returns the text between double quotes or up to the next space.
HtmlText htmlExtractValue(HtmlText text, std::size_t& position);

// A tag's name and where its attributes start. A closing tag ("/b") has closing set and the
// name without the slash.
struct HtmlTagName {
    HtmlText name;
    bool closing = false;
    std::size_t attributes = 0;
};
HtmlTagName htmlTagName(HtmlText tag);

// Calls visit(name, value) for each attribute of a tag from position on.
template <typename Visit>
void htmlForEachAttribute(HtmlText tag, std::size_t position, Visit&& visit)
{
    while (position < tag.size()) {
        HtmlText name = htmlNextWord(tag, position);
        if (name.empty()) break;
        HtmlText value = htmlExtractValue(tag, position);
        visit(name, value);
    }
}

// From the position just after «<table», the position just after the tag that closes the table
// (tags named "table" nest), or the end of the text.
std::size_t htmlFindTableEnd(HtmlText text, std::size_t position);

// Position of the next «<table» (exact, case-sensitive) at or after position, or npos.
std::size_t htmlFindTable(HtmlText text, std::size_t position);

bool htmlIsSpace(char16_t c);
bool htmlIsTokenStart(char16_t c);  // digit, ASCII letter or "."
char16_t htmlAsciiLower(char16_t c);
std::u16string htmlAsciiLower(HtmlText text);
bool htmlEquals(HtmlText text, char const* ascii);  // exact comparison with an ASCII literal
std::u16string htmlFromAscii(char const* ascii);

// Integer readers. Both skip leading white space, read as far as the digits go and saturate
// instead of overflowing; the result is 0 when no digit follows.
// Decimal digits only (no sign).
std::int64_t htmlReadDecimal(HtmlText text);
// An optional sign, then the base from the prefix: "0x" hexadecimal, "0" octal, else decimal.
std::int64_t htmlReadInteger(HtmlText text);
