// The update client's texts: every one in all six languages with its placeholders, and the
// language-independent strings beside the program's own in the same string blocks.
#include "qwapp.h"
#include "qwlocalized.h"
#include "update_ids.h"

#include "classlib/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateStrings, EveryTextInEveryLanguageKeepsItsPlaceholder)
{
    struct Text {
        UINT id;
        wchar_t const* placeholder;
    } const texts[] = {
        {IDS_QW_MODULE_LIST_UNAVAILABLE, nullptr}, {IDS_QW_UPDATE_AVAILABLE, nullptr},
        {IDS_QW_UP_TO_DATE, nullptr},              {IDS_QW_DOWNLOAD_BUTTON, nullptr},
        {IDS_QW_MODULE_INSTRUCTION, nullptr},      {IDS_QW_MODULE_COLUMN, nullptr},
        {IDS_QW_SIZE_COLUMN, nullptr},             {IDS_QW_STATUS_COLUMN, nullptr},
        {IDS_QW_ALREADY_UP_TO_DATE, nullptr},      {IDS_QW_CONTACTING_SERVER, nullptr},
        {IDS_QW_DOWNLOADING_FILE, L"<FILE>"},      {IDS_QW_DOWNLOADING_UPDATE, nullptr},
        {IDS_QW_TROUBLE_DOWNLOADING, L"<FILE>"},   {IDS_QW_TROUBLE_INSTALLING, L"<FILE>"},
        {kQWStrNewVersion, L"<VERSION>"},         {IDS_QW_CHECK_FAILED, L"<SERVER>"},
        {IDS_QW_NO_DOWNLOAD_FOLDER, nullptr},
    };
    for (Text const& text : texts) {
        for (int language = 1; language <= 6; ++language) {
            std::wstring const loaded = classlib::LoadResourceString(text.id + static_cast<UINT>(language - 1));
            EXPECT_FALSE(loaded.empty()) << text.id << " in language " << language;
            if (text.placeholder) {
                EXPECT_NE(loaded.find(text.placeholder), std::wstring::npos) << text.id << "/" << language;
            }
        }
    }
}

TEST(UpdateStrings, NeutralStringsShareTheirBlocksWithTheProgramsOwn)
{
    // 10065 shares its block of sixteen with 10064, 13540 with 13550: both halves must load.
    EXPECT_EQ(classlib::LoadResourceString(10064), L"Skinning Disabled");
    EXPECT_EQ(classlib::LoadResourceString(kQWSettingUpdateServer), L"Update Server");
    EXPECT_FALSE(classlib::LoadResourceString(kQWStrNewVersion).empty());
    EXPECT_EQ(classlib::LoadResourceString(IDS_QW_TROUBLE_DOWNLOADING), L"Trouble downloading <FILE>.");
    EXPECT_EQ(classlib::LoadResourceString(IDS_QW_VERSION_FILE_RELEASE), L"/sorvo/windows/version.xml");
    EXPECT_EQ(classlib::LoadResourceString(IDS_QW_MODULE_LIST), L"/sorvo/windows/modules.xml");
    std::wstring const fallback = classlib::LoadResourceString(IDS_QW_UPDATE_SERVER_DEFAULT);
    EXPECT_EQ(fallback.rfind(L"http://", 0), 0u);
    EXPECT_NE(fallback.find(L".invalid"), std::wstring::npos);
}

}  // namespace
