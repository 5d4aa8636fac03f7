// Display names: languages to names and back in every interface language, language pairs,
// and the names of modules and of search directions over every rule and product.
#include "app_test_support.h"
#include "qwlocalized.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app_test::kInterfaceLanguages;
using app_test::ScopedInterfaceLanguage;

TEST(LanguageNamesTest, EveryLanguageToItsNameAndBackInEveryInterfaceLanguage)
{
    for (QWLanguage language : kInterfaceLanguages) {
        for (int code = kQWEnglish; code <= kQWChinese; ++code) {
            SCOPED_TRACE(testing::Message() << "code " << code << " in " << language);
            std::wstring const name = LanguageDisplayName(static_cast<QWLanguage>(code), language);
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(LanguageFromDisplayName(name, language), code);
        }
    }
}

TEST(LanguageNamesTest, PolishAndChineseHaveNamesOfTheirOwn)
{
    EXPECT_EQ(LanguageDisplayName(kQWPolish, kQWEnglish), L"Polish");
    EXPECT_EQ(LanguageDisplayName(kQWChinese, kQWEnglish), L"Chinese");
    EXPECT_EQ(LanguageDisplayName(kQWChinese, kQWGerman), L"Chinesisch");
    EXPECT_EQ(LanguageFromDisplayName(L"Chinese", kQWEnglish), kQWChinese);
}

TEST(LanguageNamesTest, SpecialCodes)
{
    EXPECT_EQ(LanguageDisplayName(kQWNoLanguage, kQWEnglish), L"");
    EXPECT_EQ(LanguageDisplayName(static_cast<QWLanguage>(14), kQWEnglish), L"English");
    EXPECT_EQ(LanguageDisplayName(kQWSynonyms, kQWEnglish), L"Thesaurus");
    EXPECT_EQ(LanguageDisplayName(kQWSynonyms, kQWFrench), L"Synonymes");
    EXPECT_EQ(LanguageFromDisplayName(L"Thesaurus", kQWEnglish), kQWSynonyms);
    // Only the two English words name the thesaurus, in any language.
    EXPECT_EQ(LanguageFromDisplayName(L"Synonyms", kQWFrench), kQWSynonyms);
    EXPECT_EQ(LanguageFromDisplayName(L"Synonymes", kQWFrench), kQWNoLanguage);
}

TEST(LanguageNamesTest, NamesThatAreNoLanguage)
{
    EXPECT_EQ(LanguageFromDisplayName(L"", kQWEnglish), kQWEnglish);
    EXPECT_EQ(LanguageFromDisplayName(L"", kQWGerman), kQWEnglish);
    EXPECT_EQ(LanguageFromDisplayName(L"english", kQWEnglish), kQWNoLanguage);
    EXPECT_EQ(LanguageFromDisplayName(L"French ", kQWEnglish), kQWNoLanguage);
    EXPECT_EQ(LanguageFromDisplayName(L"French", kQWGerman), kQWNoLanguage);  // German names only
    EXPECT_EQ(LanguageFromDisplayName(L"thesaurus", kQWEnglish), kQWNoLanguage);
}

TEST(LanguageNamesTest, TheInterfaceLanguageByDefault)
{
    ScopedInterfaceLanguage french(kQWFrench);
    EXPECT_EQ(LanguageDisplayName(kQWGerman), L"Allemand");
    EXPECT_EQ(LanguageFromDisplayName(L"Allemand"), kQWGerman);
    EXPECT_EQ(LanguageFromDisplayName(L"German"), kQWNoLanguage);
}

TEST(LanguagePairNamesTest, SmallerFirstThesaurusAndDefinitions)
{
    struct Case {
        QWLanguage a, b;
        wchar_t const* first;
        wchar_t const* second;
    } const cases[] = {
        {kQWFrench, kQWEnglish, L"English", L"French"},
        {kQWEnglish, kQWFrench, L"English", L"French"},
        {kQWSynonyms, kQWGerman, L"German", L"Thesaurus"},
        {kQWSpanish, kQWSpanish, L"Spanish", L"Definitions"},
        {kQWChinese, kQWPolish, L"Polish", L"Chinese"},
    };
    for (Case const& c : cases) {
        std::wstring first, second;
        LanguagePairNames(c.a, c.b, first, second);
        EXPECT_EQ(first, c.first) << c.a << "/" << c.b;
        EXPECT_EQ(second, c.second) << c.a << "/" << c.b;
    }
}

struct ModuleCase {
    QWLanguage a, b;
    unsigned long product;
    wchar_t const* expected;
};

TEST(ModuleDisplayNameTest, EveryRuleAndProduct)
{
    ModuleCase const cases[] = {
        {kQWFrench, kQWEnglish, 0, L"English-French"},       // sorted
        {kQWEnglish, kQWFrench, 0, L"English-French"},
        {kQWGerman, kQWGerman, 0, L"German Definitions"},
        {kQWSynonyms, kQWEnglish, 0, L"English Thesaurus"},
        {kQWEnglish, kQWFrench, 2, L"English-French Clinical"},
        {kQWGerman, kQWGerman, 2, L"German Definitions Clinical"},
        {kQWEnglish, kQWSynonyms, 2, L"English Thesaurus Clinical"},
        {kQWEnglish, kQWFrench, 14, L"Compact English-French"},
        {kQWGerman, kQWGerman, 14, L"German Definitions"},   // "Compact " marks pairs only
        {kQWEnglish, kQWSynonyms, 14, L"English Thesaurus"},
        {kQWEnglish, kQWFrench, 8, L"Quindel Dictionary"},   // products with names of their own
        {kQWEnglish, kQWEnglish, 9, L"English Dictionary"},
        {kQWEnglish, kQWSpanish, 11, L"Tolvern Dictionary"},
        {kQWEnglish, kQWSpanish, 12, L"Tolvern Dictionary"},
        {kQWEnglish, kQWSpanish, 13, L"Tolvern Dictionary"},
        {kQWEnglish, kQWFrench, 15, L"Quindel Advanced"},
        {kQWChinese, kQWEnglish, 0, L"English-Chinese"},
    };
    ScopedInterfaceLanguage english(kQWEnglish);
    for (ModuleCase const& c : cases) {
        EXPECT_EQ(ModuleDisplayName(c.a, c.b, c.product), c.expected) << c.a << "/" << c.b << "/" << c.product;
    }
}

TEST(ModuleDirectionNameTest, EveryRuleAndProduct)
{
    ModuleCase const cases[] = {
        {kQWFrench, kQWEnglish, 0, L"French->English"},      // never sorted
        {kQWEnglish, kQWFrench, 0, L"English->French"},
        {kQWEnglish, kQWSynonyms, 0, L"English Thesaurus"},
        {kQWGerman, kQWGerman, 0, L"German Definitions"},
        {kQWEnglish, kQWFrench, 2, L"English->French Clinical"},
        {kQWEnglish, kQWSynonyms, 2, L"English Thesaurus Clinical"},
        {kQWGerman, kQWGerman, 2, L"German Definitions Clinical"},
        {kQWEnglish, kQWFrench, 14, L"Compact English->French"},
        {kQWEnglish, kQWSynonyms, 14, L"Compact English Thesaurus"},
        {kQWGerman, kQWGerman, 14, L"Compact German Definitions"},
        {kQWEnglish, kQWFrench, 8, L"English->French"},      // a pair is named by its languages
        {kQWEnglish, kQWEnglish, 8, L"Quindel Dictionary"},
        {kQWEnglish, kQWEnglish, 9, L"English Dictionary"},
        {kQWEnglish, kQWEnglish, 11, L"Tolvern Dictionary"},
        {kQWEnglish, kQWEnglish, 12, L"Tolvern Dictionary"},
        {kQWEnglish, kQWEnglish, 13, L"Tolvern Dictionary"},
        {kQWEnglish, kQWEnglish, 15, L"Quindel Advanced"},
        {kQWNoLanguage, kQWSynonyms, 0, L""},                // names nothing
        {kQWNoLanguage, kQWSynonyms, 2, L""},
        {kQWNoLanguage, kQWSynonyms, 14, L""},
    };
    ScopedInterfaceLanguage english(kQWEnglish);
    for (ModuleCase const& c : cases) {
        EXPECT_EQ(ModuleDirectionName(c.a, c.b, c.product), c.expected) << c.a << "/" << c.b << "/" << c.product;
    }
}

TEST(ModuleDisplayNameTest, InTheInterfaceLanguage)
{
    ScopedInterfaceLanguage german(kQWGerman);
    EXPECT_EQ(ModuleDisplayName(kQWGerman, kQWEnglish, 0), L"Englisch-Deutsch");
    EXPECT_EQ(ModuleDisplayName(kQWEnglish, kQWFrench, 2), L"Englisch-Franz\x00f6sisch Medizin");
    EXPECT_EQ(ModuleDisplayName(kQWEnglish, kQWFrench, 14), L"Compact Englisch-Franz\x00f6sisch");
    EXPECT_EQ(ModuleDirectionName(kQWGerman, kQWSynonyms, 0), L"Deutsch \x2013 Synonyme");
    EXPECT_EQ(ModuleDirectionName(kQWEnglish, kQWEnglish, 9), L"Englisches W\x00f6rterbuch");
}

}  // namespace
