// Text helpers: formatting, replace-all, trimming, strict UTF-8 and resource strings.
#include "classlib/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(StringsTest, FormatsWideTextAndNumbers)
{
    EXPECT_EQ(classlib::Format(L"%ls, line %d", L"file.cpp", 42), L"file.cpp, line 42");
    std::wstring const longText(5000, L'x');
    EXPECT_EQ(classlib::Format(L"<%ls>", longText.c_str()).size(), 5002u);
}

TEST(StringsTest, ReplaceAllTable)
{
    struct Case {
        std::wstring text, from, to, expected;
        size_t count;
    };
    Case const cases[] = {
        {L"Kestrivanta and Kestrivanta", L"Kestrivanta", L"Sorvo", L"Sorvo and Sorvo", 2},
        {L"a\nb\n", L"\n", L"\r\n", L"a\r\nb\r\n", 2},  // replaced text is not scanned again
        {L"aaa", L"a", L"aa", L"aaaaaa", 3},
        {L"abc", L"", L"x", L"abc", 0},
        {L"abc", L"abc", L"", L"", 1},
        {L"abc", L"d", L"x", L"abc", 0},
    };
    for (Case const& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(classlib::ReplaceAll(text, c.from, c.to), c.count) << c.text.size();
        EXPECT_EQ(text, c.expected);
    }
}

TEST(StringsTest, TrimTable)
{
    EXPECT_EQ(classlib::Trim(L" \t\r\n 1.0.5 \r\n"), L"1.0.5");
    EXPECT_EQ(classlib::TrimLeft(L"  a b  "), L"a b  ");
    EXPECT_EQ(classlib::TrimRight(L"  a b  "), L"  a b");
    EXPECT_EQ(classlib::Trim(L"   "), L"");
    EXPECT_EQ(classlib::Trim(L""), L"");
}

TEST(StringsTest, StrictUtf8)
{
    struct Case {
        std::string bytes;
        bool ok;
        std::wstring expected;
    };
    Case const cases[] = {
        {"plain", true, L"plain"},
        {"Fran\xC3\xA7" "ais", true, L"Fran\u00E7ais"},
        {"\xE2\x82\xAC", true, L"\u20AC"},
        {"\xF0\x9F\x98\x80", true, std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}},
        {"", true, L""},
        {"\xC0\x80", false, L""},              // overlong NUL
        {"\xE0\x80\xAF", false, L""},          // overlong '/'
        {"\xED\xA0\x80", false, L""},          // a surrogate code point
        {"\xF4\x90\x80\x80", false, L""},      // above U+10FFFF
        {"\xE2\x82", false, L""},              // truncated at the end
        {"\xE2\x28\xA1", false, L""},          // a bad continuation
        {"\x80", false, L""},                  // a lone continuation byte
        {"\xFF", false, L""},
    };
    for (Case const& c : cases) {
        std::wstring out = L"stale";
        EXPECT_EQ(classlib::Utf8ToWide(c.bytes, out), c.ok) << c.bytes;
        EXPECT_EQ(out, c.expected) << c.bytes;
    }
}

TEST(StringsTest, Utf8RoundTripAndLoneSurrogate)
{
    std::wstring const text = L"Espa\u00F1ol \u20AC " + std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)};
    std::wstring back;
    ASSERT_TRUE(classlib::Utf8ToWide(classlib::WideToUtf8(text), back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(classlib::WideToUtf8(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a\xEF\xBF\xBD" "b");
}

TEST(StringsTest, FirstLineAndResourceStrings)
{
    EXPECT_EQ(classlib::FirstLine(L"Prompt\nTip"), L"Prompt");
    EXPECT_EQ(classlib::FirstLine(L"Only"), L"Only");
    EXPECT_EQ(classlib::LoadResourceString(500), L"Classlib Test Frame\nsecond line");
    EXPECT_EQ(classlib::LoadResourceString(4242), L"");
}

}  // namespace
