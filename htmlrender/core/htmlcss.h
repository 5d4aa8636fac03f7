// The style sheet and the CSS values of the renderer: lengths, colours, keywords, declarations.
//
// A sheet is a map from one-word selectors (stored in lower case) to the declaration text
// between the braces. Parsing never fails: malformed text stops the parse at the first rule
// that cannot be completed, and every loop moves forward («b {}», a lone «{» end). Unknown
// properties, keywords and colours leave the style as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "htmldevice.h"
#include "htmlstyle.h"
#include "htmltext.h"

// Named colours (140) and CSS system colours (28), keyed in lower case. The system colours are
// read once, when the table is built, through sysColor(Windows colour index).
class HtmlColorTable {
public:
    explicit HtmlColorTable(std::function<HtmlColor(int)> const& sysColor);
    bool find(HtmlText keyword, HtmlColor& color) const;
    std::size_t size() const { return mColors.size(); }

private:
    std::map<std::u16string, HtmlColor> mColors;
};

class HtmlStyleSheet {
public:
    // Replaces the sheet with the rules of text (see the header comment).
    void parse(HtmlText text);
    void clear() { mRules.clear(); }
    void addRule(HtmlText selector, HtmlText declarations);
    // Declaration text of the rule, or null. The selector is compared without regard to case.
    std::u16string const* findRule(HtmlText selector) const;
    std::size_t size() const { return mRules.size(); }

private:
    std::map<std::u16string, std::u16string, std::less<>> mRules;
};

// The built-in sheet: 17 rules, each ending in "\r\n".
std::u16string htmlDefaultStyleSheet();

// CSS lengths in pixels, clamped to ±32767 (see the implementation for the units).
std::int32_t htmlParseLength(HtmlDevice& device, HtmlText value, std::int32_t reference, bool isFontSize);
HtmlColor htmlParseColor(HtmlColorTable const& colors, HtmlText value, HtmlColor current);

// Keyword parsers: each returns the new value, or current for a keyword it does not know.
std::int32_t htmlParseFontWeight(HtmlText value, std::int32_t current);
std::int32_t htmlParseBorderStyle(HtmlText value, std::int32_t current);
std::int32_t htmlParseVerticalAlign(HtmlText value, std::int32_t current);
std::int32_t htmlParseTextAlign(HtmlText value, std::int32_t current);

// Applies a declaration text (already lower-cased) to style.
void htmlApplyDeclarations(HtmlDevice& device, HtmlColorTable const& colors, HtmlText declarations,
                           HtmlStyle& style);
