// The number-words dialog and its digits-only field: words while typing, the language list, a
// paste, the length limit, and hiding instead of closing.
#include "dialogs_test_support.h"

#include "qwlocalized.h"
#include "qwnumberdialog.h"
#include "qwnumbertranslator.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include <gtest/gtest.h>

namespace {

using dialogs_test::DataFixture;
using dialogs_test::ScopedInterfaceLanguage;

class NumbersTest : public ::testing::Test {
protected:
    void SetUp() override { data.AddRealConjugation({"fr", "de", "it", "pt", "en", "es"}); }

    static std::wstring Words(QWNumberDialog& dialog)
    {
        return classlib::GetWindowString(dialog.Item(IDC_QW_NUMBER_WORDS));
    }
    static std::wstring Number(QWNumberDialog& dialog)
    {
        return classlib::GetWindowString(dialog.Item(IDC_QW_NUMBER));
    }
    static void Type(QWNumberDialog& dialog, wchar_t character)
    {
        SendMessageW(dialog.Item(IDC_QW_NUMBER), WM_CHAR, character, 1);
    }
    static void ChooseLanguage(QWNumberDialog& dialog, QWLanguage language)
    {
        HWND const combo = dialog.Item(IDC_QW_NUMBER_LANGUAGE);
        LRESULT const count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == language) {
                SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDC_QW_NUMBER_LANGUAGE, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(combo));
                return;
            }
        }
        ADD_FAILURE() << "language " << language << " is not listed";
    }

    DataFixture data;
};

TEST_F(NumbersTest, CreatedHiddenWithItsTextsAndTheFocusInTheNumber)
{
    ScopedInterfaceLanguage french(kQWFrench);
    QWNumberDialog dialog(kQWFrench, &data.Manager());
    ASSERT_TRUE(dialog.Handle());
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
    EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), nullptr);
    EXPECT_EQ(classlib::GetWindowString(dialog.Handle()), L"Traduire les nombres");
    EXPECT_EQ(classlib::GetWindowString(dialog.Item(IDC_QW_NUMBER_HELP)), LoadLocalizedString(12510));
    EXPECT_EQ(dialog.Language(), kQWFrench);
    // Six conjugation languages, each with an installed module, named in French.
    HWND const combo = dialog.Item(IDC_QW_NUMBER_LANGUAGE);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(classlib::GetWindowString(combo), L"Fran\u00E7ais");
    EXPECT_EQ(GetFocus(), dialog.Item(IDC_QW_NUMBER));
}

TEST_F(NumbersTest, TextsFollowTheInterfaceLanguage)
{
    QWNumberDialog dialog(kQWGerman, &data.Manager());
    EXPECT_EQ(classlib::GetWindowString(dialog.Handle()), L"Translate numbers");
    Type(dialog, L'7');
    {
        ScopedInterfaceLanguage italian(kQWItalian);
        dialog.ApplyInterfaceTexts();
        EXPECT_EQ(classlib::GetWindowString(dialog.Handle()), L"Traduci i numeri");
        EXPECT_EQ(classlib::GetWindowString(dialog.Item(IDC_QW_NUMBER_HELP)), LoadLocalizedString(12510));
        EXPECT_EQ(classlib::GetWindowString(dialog.Item(IDC_QW_NUMBER_LANGUAGE)), L"Tedesco");
        EXPECT_EQ(dialog.Language(), kQWGerman);  // the language stays chosen
        EXPECT_EQ(Words(dialog), L"sieben");
    }
}

TEST_F(NumbersTest, TypedDigitsAreWrittenInWords)
{
    QWNumberDialog dialog(kQWFrench, &data.Manager());
    for (wchar_t c : std::wstring(L"133")) Type(dialog, c);
    EXPECT_EQ(Number(dialog), L"133");
    EXPECT_EQ(Words(dialog), L"cent trente-trois");
    ChooseLanguage(dialog, kQWGerman);  // a language change rewrites at once
    EXPECT_EQ(Words(dialog), L"hundertdreiunddrei\u00DFig");
    Type(dialog, 8);
    Type(dialog, 8);
    Type(dialog, 8);
    EXPECT_EQ(Number(dialog), L"");
    qwstring expected;
    QWNumberTranslator::numberToText(qwstring(""), expected, kQWGerman);
    EXPECT_EQ(Words(dialog), FromQWString(expected));
}

TEST_F(NumbersTest, OnlyDigitsBackspaceAndPasteGetThrough)
{
    QWNumberDialog dialog(kQWEnglish, &data.Manager());
    struct Case {
        wchar_t character;
        wchar_t const* number;  // the field after it
    } const cases[] = {
        {L'4', L"4"}, {L'a', L"4"}, {L'-', L"4"}, {L' ', L"4"}, {L'2', L"42"}, {L'\r', L"42"},
        {L'\x00E9', L"42"}, {L'\x0663', L"42"},  // an Arabic-Indic digit is no ASCII digit
        {8, L"4"}, {L'0', L"40"},
    };
    for (Case const& c : cases) {
        Type(dialog, c.character);
        EXPECT_EQ(Number(dialog), c.number) << static_cast<int>(c.character);
    }
}

TEST_F(NumbersTest, APasteKeepsItsTextButOnlyItsDigitsAreTranslated)
{
    QWNumberDialog dialog(kQWEnglish, &data.Manager());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    std::wstring const text = L"1a2b3";
    HGLOBAL const memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    ASSERT_TRUE(memory);
    memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();

    Type(dialog, 22);  // Ctrl+V
    EXPECT_EQ(Number(dialog), L"1a2b3");
    EXPECT_EQ(Words(dialog), L"one hundred (and) twenty-three");
    ChooseLanguage(dialog, kQWFrench);  // the unfiltered text: the translator keeps its digits
    EXPECT_EQ(Words(dialog), L"cent vingt-trois");
}

TEST_F(NumbersTest, TwentyFourDigitsAtMost)
{
    dialogs_test::RecordingSink sink;
    QWNumberDialog dialog(kQWEnglish, &data.Manager());
    std::wstring const digits(24, L'9');
    SetDlgItemTextW(dialog.Handle(), IDC_QW_NUMBER, digits.c_str());
    std::wstring const words = Words(dialog);
    EXPECT_FALSE(words.empty());
    EXPECT_TRUE(sink.messages.empty());
    Type(dialog, L'9');  // the field takes no 25th character
    EXPECT_EQ(Number(dialog), digits);
    SetDlgItemTextW(dialog.Handle(), IDC_QW_NUMBER, (digits + L"1").c_str());  // nor by validation
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].stringId, 19000u);
    EXPECT_EQ(Words(dialog), words);
}

TEST_F(NumbersTest, TheCloseBoxHidesAndShowHideLeavesNothingBehind)
{
    QWNumberDialog dialog(kQWEnglish, &data.Manager());
    int const windows = dialogs_test::CountThreadWindows();
    int const handles = dialogs_test::CountKernelHandles();
    for (int i = 0; i < 50; ++i) {
        ShowWindow(dialog.Handle(), SW_SHOW);
        Type(dialog, L'7');
        SendMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(IsWindow(dialog.Handle()));
        ASSERT_FALSE(IsWindowVisible(dialog.Handle()));
    }
    dialogs_test::Pump();
    EXPECT_EQ(dialogs_test::CountThreadWindows(), windows);
    EXPECT_EQ(dialogs_test::CountKernelHandles(), handles);
}

}  // namespace
