// The string tables as the program's resources hold them: every English text of the localized
// range has its five translations with the same placeholders, line breaks, "&" marks and maker
// names; no text sits on a command id; everything is in one resource language.
#include "classlib/strings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirstLocalized = 11000;
constexpr UINT kLastLocalized = 19990;

BOOL CALLBACK CollectBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(param)->push_back(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param)
{
    reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
    return TRUE;
}

std::vector<UINT> StringBlocks()
{
    std::vector<UINT> blocks;
    EnumResourceNamesW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(6) /* RT_STRING */, &CollectBlock,
                       reinterpret_cast<LONG_PTR>(&blocks));
    return blocks;
}

// Every string of the program: block n holds ids (n - 1) * 16 to (n - 1) * 16 + 15.
std::map<UINT, std::wstring> AllStrings()
{
    std::map<UINT, std::wstring> strings;
    for (UINT block : StringBlocks()) {
        for (UINT id = (block - 1) * 16; id < block * 16; ++id) {
            std::wstring text = classlib::LoadResourceString(id);
            if (!text.empty()) strings[id] = std::move(text);
        }
    }
    return strings;
}

std::multiset<std::wstring> Placeholders(std::wstring const& text)
{
    std::multiset<std::wstring> found;
    for (size_t open = text.find(L'<'); open != std::wstring::npos; open = text.find(L'<', open + 1)) {
        size_t const close = text.find(L'>', open);
        if (close != std::wstring::npos) found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

size_t Count(std::wstring const& text, std::wstring const& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(StringTablesTest, EveryEnglishTextHasFiveMatchingTranslations)
{
    std::map<UINT, std::wstring> const strings = AllStrings();
    int englishTexts = 0;
    for (auto const& [id, english] : strings) {
        if (id < kFirstLocalized || id > kLastLocalized || id % 10 != 0) continue;
        ++englishTexts;
        for (UINT language = 1; language <= 5; ++language) {
            SCOPED_TRACE(testing::Message() << "id " << id + language);
            auto const translation = strings.find(id + language);
            ASSERT_NE(translation, strings.end());
            std::wstring const& text = translation->second;
            EXPECT_EQ(Placeholders(text), Placeholders(english));
            EXPECT_EQ(Count(text, L"\n"), Count(english, L"\n"));
            EXPECT_EQ(Count(text, L"&"), Count(english, L"&"));
            EXPECT_EQ(Count(text, L"Kestrivanta"), Count(english, L"Kestrivanta"));
            EXPECT_EQ(Count(text, L"Sorvo"), 0u);
        }
    }
    EXPECT_GE(englishTexts, 40);  // the tables were found at all
}

TEST(StringTablesTest, NoTranslationWithoutEnglishAndNoSeventhLanguage)
{
    for (auto const& [id, text] : AllStrings()) {
        if (id < kFirstLocalized || id > kLastLocalized) continue;
        SCOPED_TRACE(testing::Message() << "id " << id);
        EXPECT_LE(id % 10, 5u);
        EXPECT_TRUE(!classlib::LoadResourceString(id - id % 10).empty());
    }
}

TEST(StringTablesTest, CommandIdsCarryNoText)
{
    for (UINT id = 11700; id <= 11713; ++id) EXPECT_EQ(classlib::LoadResourceString(id), L"") << id;
}

TEST(StringTablesTest, OneResourceLanguageForEveryBlock)
{
    std::vector<UINT> const blocks = StringBlocks();
    ASSERT_FALSE(blocks.empty());
    for (UINT block : blocks) {
        std::vector<WORD> languages;
        EnumResourceLanguagesW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(block),
                               &CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
        ASSERT_EQ(languages.size(), 1u) << "block " << block;
        EXPECT_EQ(languages[0], MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) << "block " << block;
    }
}

}  // namespace
