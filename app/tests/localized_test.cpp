// Localized strings: which id a text and a language load, the maker's name replaced by the
// product name, and the interface language as the default.
#include "app_test_support.h"
#include "qwlocalized.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app_test::kInterfaceLanguages;
using app_test::ScopedInterfaceLanguage;

struct IdCase {
    UINT id;
    QWLanguage language;
    UINT expected;
};

TEST(LocalizedStringIdTest, Table)
{
    IdCase const cases[] = {
        {16530, kQWGerman, 16533},
        {16530, kQWSpanish, 16532},
        {16530, kQWEnglish, 16530},
        {8001, kQWFrench, 8001},        // language-independent
        {10010, kQWPortuguese, 10010},  // a setting's value name
        {61184, kQWFrench, 11021},      // the class library's size prompt
        {61190, kQWEnglish, 11060},
        {57634, kQWPortuguese, 11105},  // copy
        {59392, kQWItalian, 11134},     // toolbar
        {11000, kQWPortuguese, 11005},  // first localized id
        {10999, kQWPortuguese, 10999},
        {19990, kQWPortuguese, 19995},  // last localized id
        {19991, kQWFrench, 19991},
        {16530, kQWNorwegian, 16530},   // language 7 has no texts
        {16530, kQWSynonyms, 16530},
    };
    for (IdCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " in " << c.language);
        EXPECT_EQ(LocalizedStringId(c.id, c.language), c.expected);
    }
}

TEST(LocalizedStringIdTest, LanguageZeroIsTheInterfaceLanguage)
{
    {
        ScopedInterfaceLanguage italian(kQWItalian);
        EXPECT_EQ(LocalizedStringId(16530), 16534u);
        EXPECT_EQ(LocalizedStringId(61185), 11034u);
        EXPECT_EQ(LocalizedStringId(16530, kQWFrench), 16531u);  // a given language wins
    }
    ScopedInterfaceLanguage none(kQWNoLanguage);
    EXPECT_EQ(LocalizedStringId(16530), 0u);
    EXPECT_EQ(LocalizedStringId(8001), 8001u);
}

TEST(LoadLocalizedStringTest, TheInterfaceLanguagesText)
{
    ScopedInterfaceLanguage spanish(kQWSpanish);
    EXPECT_EQ(LoadLocalizedString(12030), L"Cancelar");
    EXPECT_EQ(LoadLocalizedString(16530), L"&Acerca de Sorvo...");
    EXPECT_EQ(LoadLocalizedString(8001), L"Sorvo");
    EXPECT_EQ(LoadLocalizedString(12030, kQWGerman), L"Abbrechen");
    EXPECT_EQ(LoadLocalizedString(61184, kQWFrench), L"Modifie la taille de la fen\x00eatre");
}

TEST(LoadLocalizedStringTest, EveryMakersNameBecomesTheProductName)
{
    for (QWLanguage language : kInterfaceLanguages) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        for (UINT id : {11060u, 13550u}) {
            std::wstring const text = LoadLocalizedString(id, language);
            EXPECT_NE(text.find(L"Sorvo"), std::wstring::npos) << id;
            EXPECT_EQ(text.find(L"Kestrivanta"), std::wstring::npos) << id;
        }
        // The update question names the program twice.
        std::wstring const question = LoadLocalizedString(13550, language);
        size_t const first = question.find(L"Sorvo");
        ASSERT_NE(first, std::wstring::npos);
        EXPECT_NE(question.find(L"Sorvo", first + 1), std::wstring::npos);
    }
    EXPECT_EQ(LoadLocalizedString(13550, kQWEnglish),
              L"There is a new version (<VERSION>) of Sorvo available.  Would you like to download and "
              L"install it?  (This will require Sorvo to quit.)");
}

TEST(LoadLocalizedStringTest, MissingTextsAreEmpty)
{
    EXPECT_EQ(LoadLocalizedString(11700), L"");  // a command id, never a text
    EXPECT_EQ(LoadLocalizedString(19990), L"");
    EXPECT_EQ(LoadLocalizedString(16530, kQWNorwegian), L"&About Sorvo...");  // language 7: the id itself
}

TEST(LoadLocalizedStringTest, AccentedTextsArriveCodePointByCodePoint)
{
    // "Français" and the French update question's no-break space before its question mark.
    EXPECT_EQ(LoadLocalizedString(12110, kQWFrench),
              std::wstring({0x46, 0x72, 0x61, 0x6E, 0x00E7, 0x61, 0x69, 0x73}));
    std::wstring const question = LoadLocalizedString(13550, kQWFrench);
    EXPECT_NE(question.find(std::wstring({L'r', 0x00A0, L'?'})), std::wstring::npos);
    EXPECT_NE(question.find(L"t\x00e9l\x00e9" L"charger"), std::wstring::npos);
    EXPECT_EQ(LoadLocalizedString(12130, kQWGerman), std::wstring({L'D', L'e', L'u', L't', L's', L'c', L'h'}));
    EXPECT_EQ(LoadLocalizedString(16090, kQWFrench), std::wstring(L"<LANGUAGE> ") + wchar_t(0x2013) + L" Synonymes");
}

TEST(ProgramTest, NameAndVersion)
{
    EXPECT_EQ(GetProductName(), L"Sorvo");
    EXPECT_EQ(GetProgramVersion(), L"1.0.5");
}

}  // namespace
