// The tokenizer and tag readers of the renderer's HTML subset.
#include "htmltext.h"

#include <limits>

bool htmlIsSpace(char16_t c) { return c == u' '; }

bool htmlIsTokenStart(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.';
}

char16_t htmlAsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string htmlAsciiLower(HtmlText text)
{
    std::u16string out(text);
    for (auto& c : out) c = htmlAsciiLower(c);
    return out;
}

bool htmlEquals(HtmlText text, char const* ascii)
{
    std::size_t i = 0;
    for (; ascii[i] != '\0'; ++i) {
        if (i >= text.size() || text[i] != static_cast<char16_t>(static_cast<unsigned char>(ascii[i]))) return false;
    }
    return i == text.size();
}

std::u16string htmlFromAscii(char const* ascii)
{
    std::u16string out;
    for (; *ascii; ++ascii) out += static_cast<char16_t>(static_cast<unsigned char>(*ascii));
    return out;
}

bool htmlNextToken(HtmlText text, std::size_t& position, HtmlToken& token)
{
    token.run.clear();
    token.tag = {};
    token.hasTag = false;
    if (position >= text.size()) return false;
    std::size_t runStart = position;
    while (position < text.size()) {
        char16_t c = text[position];
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            token.run.append(text.substr(runStart, position - runStart));
            token.tag = text.substr(position, 1);
            token.tagStart = position;
            token.hasTag = true;
            ++position;
            return true;
        }
        if (c != u'<') {
            ++position;
            continue;
        }
        if (position + 1 >= text.size() || text[position + 1] == u'<') {
            // "<<" and a "<" at the very end are literal: keep one "<" in the run.
            token.run.append(text.substr(runStart, position + 1 - runStart));
            position += position + 1 >= text.size() ? 1 : 2;
            runStart = position;
            continue;
        }
        token.run.append(text.substr(runStart, position - runStart));
        token.tagStart = position;
        token.hasTag = true;
        std::size_t close = text.find(u'>', position + 1);
        if (close == HtmlText::npos) {
            token.tag = text.substr(position + 1);
            position = text.size();
        } else {
            token.tag = text.substr(position + 1, close - position - 1);
            position = close + 1;
        }
        return true;
    }
    token.run.append(text.substr(runStart, position - runStart));
    return true;
}

HtmlText htmlNextWord(HtmlText text, std::size_t& position)
{
    while (position < text.size() && !htmlIsTokenStart(text[position])) ++position;
    std::size_t start = position;
    while (position < text.size() && text[position] != u' ' && text[position] != u'=') ++position;
    return text.substr(start, position - start);
}

HtmlText htmlExtractValue(HtmlText text, std::size_t& position)
{
    std::size_t p = position;
    while (p < text.size() && htmlIsSpace(text[p])) ++p;
    if (p >= text.size() || text[p] != u'=') {
        position = p;
        return {};
    }
    ++p;
    while (p < text.size() && htmlIsSpace(text[p])) ++p;
    if (p < text.size() && text[p] == u'"') {
        std::size_t close = text.find(u'"', p + 1);
        if (close == HtmlText::npos) {
            // An unpaired quote takes the rest of the tag.
            position = text.size();
            return text.substr(p + 1);
        }
        position = close + 1;
        return text.substr(p + 1, close - p - 1);
    }
    std::size_t start = p;
    while (p < text.size() && !htmlIsSpace(text[p])) ++p;
    position = p;
    return text.substr(start, p - start);
}

HtmlTagName htmlTagName(HtmlText tag)
{
    HtmlTagName result;
    std::size_t position = 0;
    if (!tag.empty() && tag[0] == u'/') {
        result.closing = true;
        position = 1;
    }
    result.name = htmlNextWord(tag, position);
    result.attributes = position;
    return result;
}

namespace {

bool isTableTagName(HtmlText name)
{
    static char16_t const kTable[] = u"table";
    if (name.size() != 5) return false;
    for (std::size_t i = 0; i < 5; ++i) {
        if (htmlAsciiLower(name[i]) != kTable[i]) return false;
    }
    return true;
}

}  // namespace

std::size_t htmlFindTableEnd(HtmlText text, std::size_t position)
{
    int depth = 1;
    HtmlToken token;
    while (htmlNextToken(text, position, token)) {
        if (!token.hasTag || token.tag.size() == 1) continue;
        HtmlTagName tag = htmlTagName(token.tag);
        if (!isTableTagName(tag.name)) continue;
        depth += tag.closing ? -1 : 1;
        if (depth == 0) return position;
    }
    return text.size();
}

std::size_t htmlFindTable(HtmlText text, std::size_t position)
{
    return position >= text.size() ? HtmlText::npos : text.find(u"<table", position);
}

namespace {

std::int64_t accumulate(std::int64_t value, int digit, int base)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 64;
    return value >= kMax ? kMax : value * base + digit;
}

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

std::size_t skipWhite(HtmlText text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r')) ++i;
    return i;
}

}  // namespace

std::int64_t htmlReadDecimal(HtmlText text)
{
    std::int64_t value = 0;
    for (std::size_t i = skipWhite(text); i < text.size() && digitValue(text[i]) < 10; ++i) {
        value = accumulate(value, digitValue(text[i]), 10);
    }
    return value;
}

std::int64_t htmlReadInteger(HtmlText text)
{
    std::size_t i = skipWhite(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        i + 2 < text.size() && digitValue(text[i + 2]) < 16) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == u'0') {
        base = 8;
    }
    std::int64_t value = 0;
    for (; i < text.size() && digitValue(text[i]) < base; ++i) value = accumulate(value, digitValue(text[i]), base);
    return negative ? -value : value;
}
