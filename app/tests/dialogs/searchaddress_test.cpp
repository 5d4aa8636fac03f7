// The web-search address: every text percent-encoded as UTF-8, the language codes, the template
// filled in.
#include "qwsearchaddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(std::u16string const& text)
{
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(SearchAddressTest, TextsAreEncodedAsUtf8WithBlanksAsPlus)
{
    struct Case {
        std::u16string text;
        char const* encoded;
    } const cases[] = {
        {u"caf\u00E9 au lait", "caf%C3%A9+au+lait"},
        {u"rock & roll", "rock+%26+roll"},      // "&" would start a stray parameter
        {u"a#b", "a%23b"},                      // "#" would cut the address
        {u"100%", "100%25"},
        {u"+", "%2B"},                          // "+" would read as a blank
        {u"a=b?c/d", "a%3Db%3Fc%2Fd"},
        {u"Aa0-._~", "Aa0-._~"},                // unreserved characters stay
        {u"tab\there\x01", "tab%09here%01"},    // control characters are escaped
        {u"<CONTEXT>", "%3CCONTEXT%3E"},
        {u"\u043C\u0438\u0440", "%D0%BC%D0%B8%D1%80"},            // Cyrillic
        {u"\u017C\u00F3\u0142w", "%C5%BC%C3%B3%C5%82w"},          // Polish
        {u"\u4E2D\u6587", "%E4%B8%AD%E6%96%87"},                  // Chinese
        {u"\U0001F600", "%F0%9F%98%80"},                          // a surrogate pair
        {u"x\xD800y", "x%EF%BF%BDy"},                             // an unpaired surrogate
        {u"", ""},
    };
    for (Case const& c : cases) EXPECT_EQ(Narrow(EncodeSearchText(c.text)), c.encoded) << c.encoded;
}

TEST(SearchAddressTest, LanguageCodes)
{
    struct Case {
        int language;
        char const* code;
    } const cases[] = {
        {1, "en"}, {2, "fr"}, {3, "es"}, {4, "de"}, {5, "it"},  {6, "pt"},  {7, "no"}, {8, "en"},
        {9, "en"}, {10, "ru"}, {11, "nl"}, {12, "en"}, {13, "en"}, {0, "en"}, {255, "en"}, {-1, "en"},
    };
    for (Case const& c : cases) EXPECT_STREQ(SearchLanguageCode(c.language), c.code) << c.language;
}

constexpr char16_t kTemplate[] =
    u"http://www.google.com/search?as_q=&num=10&hl=<ILANG>&ie=UTF-8&btnG=Google+Search&as_epq=<SEARCHSTRING>"
    u"&as_oq=<CONTEXT>&as_eq=&lr=lang_<SLANG>";

TEST(SearchAddressTest, TheTemplateIsFilledIn)
{
    EXPECT_EQ(Narrow(BuildSearchAddress(kTemplate, 2, 8, u"caf\u00E9 au lait", u"")),
              "http://www.google.com/search?as_q=&num=10&hl=fr&ie=UTF-8&btnG=Google+Search"
              "&as_epq=caf%C3%A9+au+lait&as_oq=&as_eq=&lr=lang_en");
    EXPECT_EQ(Narrow(BuildSearchAddress(kTemplate, 1, 10, u"", u"rock & roll")),
              "http://www.google.com/search?as_q=&num=10&hl=en&ie=UTF-8&btnG=Google+Search"
              "&as_epq=&as_oq=rock+%26+roll&as_eq=&lr=lang_ru");
    // Every placeholder, however often it appears; an expression naming a placeholder stays text.
    EXPECT_EQ(Narrow(BuildSearchAddress(u"<SLANG>/<SLANG>/<ILANG>/<SEARCHSTRING>", 6, 11, u"<SLANG>", u"")),
              "nl/nl/pt/%3CSLANG%3E");
}

}  // namespace
