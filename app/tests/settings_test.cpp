// The settings store: every setting starts missing (0 or empty), values round-trip through the
// registry under the product's key with the right types, and nothing is cached.
#include "app_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

wchar_t const kProductKey[] = L"Software\\Sorvo\\Sorvo";
wchar_t const kSettingsKey[] = L"Software\\Sorvo\\Sorvo\\Settings";

struct SettingCase {
    UINT id;
    wchar_t const* valueName;
    bool isString;
};

// Every setting the program keeps, with its registry value name.
SettingCase const kSettings[] = {
    {kQWSettingWindowTop, L"Window Top", false},
    {kQWSettingWindowLeft, L"Window Left", false},
    {kQWSettingWindowHeight, L"Window Height", false},
    {kQWSettingWindowWidth, L"Window Width", false},
    {kQWSettingSearchLanguage, L"Search Language", true},
    {kQWSettingTranslationLanguage, L"Translation Language", true},
    {kQWSettingInterfaceLanguage, L"Interface Language", true},
    {kQWSettingProduct, L"Product", false},
    {kQWSettingFont, L"Font", true},
    {kQWSettingFontSize, L"Font Size", false},
    {kQWSettingMaximize, L"Maximize", false},
    {kQWSettingTopmost, L"Topmost", false},
    {kQWSettingHideToolbar, L"Hide Toolbar", false},
    {kQWSettingShowReverse, L"Show Reverse", false},
    {kQWSettingSearchDefs, L"Search Defs", false},
    {kQWSettingMatchWordFragments, L"Match Word Fragments", false},
    {kQWSettingMatchCase, L"Match Case", false},
    {kQWSettingMatchAccents, L"Match Accents", false},
    {kQWSettingUsePosix, L"Use POSIX", false},
    {kQWSettingDisplayMode, L"Display Mode", false},
    {kQWSettingLastUpdate, L"Last Update", false},
    {kQWSettingUseBetaUpdater, L"Use Beta Updater", false},
    {kQWSettingHotkey, L"Hotkey", true},
    {kQWSettingHotkeyDisabled, L"Hotkey Disabled", false},
    {kQWSettingMainListPercent, L"Main List Percent", false},
    {kQWSettingShowUpgradePage, L"ShowUpgradePage", false},
    {kQWSettingShowHotkey, L"Show Hotkey", false},
    {kQWSettingSkinningDisabled, L"Skinning Disabled", false},
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What start-up does: the product name as application name and registry key.
        theApp.SetAppName(L"Sorvo");
        theApp.SetRegistryKey(L"Sorvo");
        app_test::DeleteKeyTree(kProductKey);
    }
    void TearDown() override { app_test::DeleteKeyTree(kProductKey); }

    // The raw value as the registry holds it; false when it is missing.
    static bool RawValue(wchar_t const* name, DWORD& type, std::vector<BYTE>& data)
    {
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                         &size) != ERROR_SUCCESS)
            return false;
        data.assign(size, 0);
        return RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                            data.data(), &size) == ERROR_SUCCESS;
    }
};

TEST_F(SettingsTest, AFreshUserReadsZeroAndEmpty)
{
    for (SettingCase const& setting : kSettings) {
        SCOPED_TRACE(testing::Message() << setting.id);
        EXPECT_EQ(theApp.GetSettingInt(setting.id), 0);
        EXPECT_EQ(theApp.GetSettingString(setting.id), L"");
    }
}

TEST_F(SettingsTest, EveryValueLandsUnderItsNameWithItsType)
{
    int next = 1;
    for (SettingCase const& setting : kSettings) {
        SCOPED_TRACE(testing::Message() << setting.id);
        DWORD type = 0;
        std::vector<BYTE> data;
        if (setting.isString) {
            std::wstring const text = L"value " + std::to_wstring(next++);
            ASSERT_TRUE(theApp.SetSettingString(setting.id, text));
            ASSERT_TRUE(RawValue(setting.valueName, type, data));
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            ASSERT_GE(data.size(), (text.size() + 1) * sizeof(wchar_t));
            EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t const*>(data.data())), text);
            EXPECT_EQ(theApp.GetSettingString(setting.id), text);
        } else {
            int const value = -next++;
            ASSERT_TRUE(theApp.SetSettingInt(setting.id, value));
            ASSERT_TRUE(RawValue(setting.valueName, type, data));
            EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
            ASSERT_EQ(data.size(), sizeof(DWORD));
            DWORD stored = 0;
            memcpy(&stored, data.data(), sizeof stored);
            EXPECT_EQ(stored, static_cast<DWORD>(value));
            EXPECT_EQ(theApp.GetSettingInt(setting.id), value);
        }
    }
}

TEST_F(SettingsTest, IntegersRoundTripOverTheirWholeRange)
{
    for (int value : {-1200, -1, 0, 1, 90, INT_MAX, INT_MIN}) {
        ASSERT_TRUE(theApp.SetSettingInt(kQWSettingWindowLeft, value));
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingWindowLeft), value);
    }
}

TEST_F(SettingsTest, StringsRoundTripAtAnyLength)
{
    std::wstring const longText(300, L'\x00e9');
    for (std::wstring const& value : {std::wstring(L"Fran\x00e7" L"ais"), std::wstring(), longText,
                                      std::wstring(L"F2")}) {
        ASSERT_TRUE(theApp.SetSettingString(kQWSettingInterfaceLanguage, value));
        EXPECT_EQ(theApp.GetSettingString(kQWSettingInterfaceLanguage), value);
    }
    // An empty string is a value of its own, not a missing one.
    ASSERT_TRUE(theApp.SetSettingString(kQWSettingFont, L""));
    DWORD type = 0;
    std::vector<BYTE> data;
    EXPECT_TRUE(RawValue(L"Font", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

TEST_F(SettingsTest, NothingIsCached)
{
    ASSERT_TRUE(theApp.SetSettingInt(kQWSettingFontSize, 90));
    ASSERT_EQ(theApp.GetSettingInt(kQWSettingFontSize), 90);
    DWORD const changed = 120;
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, L"Font Size", 0, REG_DWORD, reinterpret_cast<BYTE const*>(&changed), sizeof changed),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingFontSize), 120);
    app_test::DeleteKeyTree(kProductKey);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingFontSize), 0);
}

TEST_F(SettingsTest, AValueOfTheOtherTypeReadsAsMissing)
{
    ASSERT_TRUE(theApp.SetSettingString(kQWSettingProduct, L"7"));
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingProduct), 0);
    ASSERT_TRUE(theApp.SetSettingInt(kQWSettingHotkey, 7));
    EXPECT_EQ(theApp.GetSettingString(kQWSettingHotkey), L"");
}

TEST_F(SettingsTest, AnIdWithoutANameNeverTouchesTheKeysDefaultValue)
{
    UINT const unnamed = 10019;  // a retired setting: no string, no value name
    EXPECT_FALSE(theApp.SetSettingInt(unnamed, 5));
    EXPECT_FALSE(theApp.SetSettingString(unnamed, L"x"));
    DWORD type = 0;
    std::vector<BYTE> data;
    EXPECT_FALSE(RawValue(L"", type, data));
}

}  // namespace
