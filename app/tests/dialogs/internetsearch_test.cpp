// The internet-search dialog: its texts and language list, the address it hands to the opener,
// and that it stays open for the next search.
#include "dialogs_test_support.h"

#include "qwinternetsearchdialog.h"
#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include <gtest/gtest.h>

namespace {

using dialogs_test::ScopedInterfaceLanguage;

std::wstring ComboText(HWND combo, LRESULT index)
{
    wchar_t text[128] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

class InternetSearchTest : public ::testing::Test {
protected:
    void SetUp() override { classlib::SetModalWatchdog(10000); }
    void TearDown() override
    {
        classlib::SetDialogUpHook(nullptr);
        classlib::SetModalWatchdog(0);
    }
};

TEST_F(InternetSearchTest, TextsAndTheThirteenLanguagesInCodeOrder)
{
    ScopedInterfaceLanguage german(kQWGerman);
    int hookCalls = 0;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        ++hookCalls;
        EXPECT_EQ(classlib::GetWindowString(up.Handle()), LoadLocalizedString(12700));
        EXPECT_EQ(classlib::GetWindowString(up.Handle()), L"Internetsuche");
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_SEARCH_BUTTON)), LoadLocalizedString(12760));
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_SEARCH_ADVICE)), LoadLocalizedString(12780));
        HWND const list = up.Item(IDC_QW_SEARCH_LANGUAGE);
        ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 13);
        for (int code = 1; code <= 13; ++code)
            EXPECT_EQ(ComboText(list, code - 1), LanguageDisplayName(static_cast<QWLanguage>(code))) << code;
        EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);  // English
        PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    QWInternetSearchDialog dialog(GetDesktopWindow(), nullptr);
    EXPECT_EQ(dialog.Run(), IDCANCEL);
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(InternetSearchTest, TheButtonOpensTheEncodedAddressAndTheDialogStays)
{
    ScopedInterfaceLanguage french(kQWFrench);
    std::vector<std::wstring> opened;
    QWInternetSearchDialog dialog(GetDesktopWindow(), [&](std::wstring const& address) { opened.push_back(address); });
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        SetDlgItemTextW(up.Handle(), IDC_QW_SEARCH_EXPRESSION, L"caf\u00E9 au lait");
        SendMessageW(up.Item(IDC_QW_SEARCH_LANGUAGE), CB_SETCURSEL, 9, 0);  // Russian
        SendMessageW(up.Item(IDC_QW_SEARCH_BUTTON), BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindow(up.Handle()));
        // A second search: rock & roll in Latin, with a context word.
        SetDlgItemTextW(up.Handle(), IDC_QW_SEARCH_EXPRESSION, L"rock & roll");
        SetDlgItemTextW(up.Handle(), IDC_QW_SEARCH_CONTEXT, L"a#b");
        SendMessageW(up.Item(IDC_QW_SEARCH_LANGUAGE), CB_SETCURSEL, 7, 0);
        SendMessageW(up.Item(IDC_QW_SEARCH_BUTTON), BM_CLICK, 0, 0);
        PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.Run(), IDCANCEL);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0],
              L"http://www.google.com/search?as_q=&num=10&hl=fr&ie=UTF-8&btnG=Google+Search"
              L"&as_epq=caf%C3%A9+au+lait&as_oq=&as_eq=&lr=lang_ru");
    EXPECT_EQ(opened[1],
              L"http://www.google.com/search?as_q=&num=10&hl=fr&ie=UTF-8&btnG=Google+Search"
              L"&as_epq=rock+%26+roll&as_oq=a%23b&as_eq=&lr=lang_en");
}

TEST_F(InternetSearchTest, OpeningAndClosingLeavesNothingBehind)
{
    int const windows = dialogs_test::CountThreadWindows();
    int const handles = dialogs_test::CountKernelHandles();
    HGDIOBJ font = nullptr;
    for (int i = 0; i < 50; ++i) {
        classlib::SetDialogUpHook([&](classlib::Dialog& up) {
            font = reinterpret_cast<HGDIOBJ>(up.Send(WM_GETFONT));
            PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
        QWInternetSearchDialog dialog(GetDesktopWindow(), nullptr);
        ASSERT_EQ(dialog.Run(), IDCANCEL);
        ASSERT_TRUE(font);
        EXPECT_EQ(GetObjectType(font), 0u);  // the template's font went with the dialog
    }
    dialogs_test::Pump();
    EXPECT_EQ(dialogs_test::CountThreadWindows(), windows);
    EXPECT_EQ(dialogs_test::CountKernelHandles(), handles);
}

}  // namespace
