// The tokenizer and the tag readers.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "htmlstringpart.h"
#include "htmltext.h"
#include "htmltypes.h"

namespace {

// A token as "run|tag" (tag "-" when there is none).
std::vector<std::u16string> tokens(std::u16string const& text)
{
    std::vector<std::u16string> out;
    std::size_t position = 0;
    HtmlToken token;
    while (htmlNextToken(text, position, token)) {
        out.push_back(token.run + u"|" + (token.hasTag ? std::u16string(token.tag) : u"-"));
    }
    return out;
}

struct TokenCase {
    char16_t const* text;
    std::vector<std::u16string> expected;
};

std::ostream& operator<<(std::ostream& out, TokenCase const& c) { return out << c.expected.size() << " tokens"; }

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, SplitsRunsAndTags) { EXPECT_EQ(tokens(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Html, TokenizerTest, ::testing::Values(
    TokenCase{u"a<<b", {u"a<b|-"}},
    TokenCase{u"a<", {u"a<|-"}},                       // "<" last: literal
    TokenCase{u"a<b c", {u"a|b c"}},                   // a tag without ">" runs to the end
    TokenCase{u"x\ny", {u"x|\n", u"y|-"}},
    TokenCase{u"\r\t", {u"|\r", u"|\t"}},
    TokenCase{u"&amp; &lt;", {u"&amp; &lt;|-"}},       // entities stay literal
    TokenCase{u"<b>x</b>", {u"|b", u"x|/b"}},
    TokenCase{u"<>", {u"|"}},
    TokenCase{u"  two  spaces ", {u"  two  spaces |-"}}));

TEST(TagReader, ReadsNamesAndAttributes)
{
    std::u16string tag = u"font color=\"dark red\" size = 3 face=x";
    HtmlTagName name = htmlTagName(tag);
    EXPECT_EQ(name.name, u"font");
    EXPECT_FALSE(name.closing);
    std::vector<std::u16string> pairs;
    htmlForEachAttribute(HtmlText(tag), name.attributes, [&](HtmlText n, HtmlText v) {
        pairs.push_back(std::u16string(n) + u"=" + std::u16string(v));
    });
    EXPECT_EQ(pairs, (std::vector<std::u16string>{u"color=dark red", u"size=3", u"face=x"}));
}

TEST(TagReader, ClosingTagsKeepTheirSlash)
{
    HtmlTagName name = htmlTagName(u"/b");
    EXPECT_TRUE(name.closing);
    EXPECT_EQ(name.name, u"b");
}

TEST(TagReader, UnpairedQuoteAndLoneWordsEnd)
{
    std::u16string tag = u"a href=\"unclosed and more";
    std::vector<std::u16string> values;
    htmlForEachAttribute(HtmlText(tag), 1, [&](HtmlText, HtmlText v) { values.emplace_back(v); });
    EXPECT_EQ(values, (std::vector<std::u16string>{u"unclosed and more"}));

    tag = u"td nowrap width";
    values.clear();
    htmlForEachAttribute(HtmlText(tag), 2, [&](HtmlText, HtmlText v) { values.emplace_back(v); });
    EXPECT_EQ(values, (std::vector<std::u16string>{u"", u""}));
}

TEST(TableEnd, CountsNestedTables)
{
    std::u16string text = u"<table><tr><td><table></table></td></tr></TABLE>after";
    EXPECT_EQ(htmlFindTableEnd(text, 6), text.size() - 5);
    std::u16string open = u"<table><tr><td>never closed";
    EXPECT_EQ(htmlFindTableEnd(open, 6), open.size());
    EXPECT_EQ(htmlFindTable(u"x<TABLE><table", 0), 8u);  // the search itself is case-sensitive
}

TEST(Integers, SaturateAndFollowTheirPrefix)
{
    EXPECT_EQ(htmlReadInteger(u"0x1F"), 31);
    EXPECT_EQ(htmlReadInteger(u"017"), 15);
    EXPECT_EQ(htmlReadInteger(u"-12abc"), -12);
    EXPECT_EQ(htmlReadInteger(u"abc"), 0);
    EXPECT_GT(htmlReadInteger(u"999999999999999999999999999"), 1000000000000);
    EXPECT_EQ(htmlReadDecimal(u" 42px"), 42);
}

TEST(StringPart, SplitsAtLineFeeds)
{
    std::u16string text = u"Open\nOpen a file";
    EXPECT_EQ(htmlStringPart(text, 0), u"Open");
    EXPECT_EQ(htmlStringPart(text, 1), u"Open a file");
    EXPECT_EQ(htmlStringPart(text, 2), u"");
    EXPECT_EQ(htmlStringPart(u"", 0), u"");
    EXPECT_EQ(htmlStringPart(u"a\nb\nc", 1), u"b");
    EXPECT_EQ(htmlStringPart(text, -1), u"");
}

TEST(MulDiv, RoundsLikeWindows)
{
    EXPECT_EQ(htmlMulDiv(12, 150, 100), 18);
    EXPECT_EQ(htmlMulDiv(125, 4, 100), 5);
    EXPECT_EQ(htmlMulDiv(75, 4, 100), 3);
    EXPECT_EQ(htmlMulDiv(-3, 1, 2), -2);
    EXPECT_EQ(htmlMulDiv(1, 1, 0), -1);
}

}  // namespace
