// The main view's pop-up follows the view: a font change, the preferences and the interface
// language reach the hot-key pop-up the view made.
#include "qwfontchooser.h"
#include "qwframe.h"
#include "qwhotkeywnd.h"
#include "view_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using frame_test::ViewTest;

std::wstring ItemText(HWND parent, int id)
{
    wchar_t text[128] = L"";
    GetDlgItemTextW(parent, id, text, 128);
    return text;
}

long PopupFontSize(QWHotKeyWnd* popup)
{
    VListBox* const list = popup ? popup->List() : nullptr;
    return list && list->ListBox() ? list->ListBox()->FontSize() : -1;
}

TEST_F(ViewTest, TheFontChosenInTheViewReachesThePopup)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    QWHotKeyWnd* const popup = view->HotKeyPopup();
    ASSERT_NE(popup, nullptr);
    QWFontChooser const previous = SetFontChooser([](HWND, QWFontChoice& choice) {
        choice = QWFontChoice{L"DejaVu Sans", 140};
        return true;
    });
    ASSERT_NE(PopupFontSize(popup), 140);
    PostMessageW(view->Handle(), WM_COMMAND, kQWCmdFont, 0);
    Pump();
    EXPECT_EQ(PopupFontSize(popup), 140);
    SetFontChooser(previous);
}

TEST_F(ViewTest, ThePreferencesReachThePopup)
{
    // The preferences dialog, ended with OK, stored another font size and the other direction.
    QWFrameServices services;
    services.runPreferences = [](HWND) {
        theApp.SetSettingInt(kQWSettingFontSize, 160);
        theApp.SetSettingString(kQWSettingSearchLanguage, L"French");
        theApp.SetSettingString(kQWSettingTranslationLanguage, L"English");
        return true;
    };
    SetFrameServices(services);
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    QWHotKeyWnd* const popup = view->HotKeyPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(IsDlgButtonChecked(popup->Handle(), kQWIdPopupLeftRadio), BST_CHECKED);  // English first
    PostMessageW(GetParent(view->Handle()), WM_COMMAND, kQWCmdPreferences, 0);
    Pump();
    EXPECT_EQ(PopupFontSize(popup), 160);
    EXPECT_EQ(IsDlgButtonChecked(popup->Handle(), kQWIdPopupRightRadio), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(popup->Handle(), kQWIdPopupLeftRadio), BST_UNCHECKED);
}

TEST_F(ViewTest, ThePopupSpeaksTheNewInterfaceLanguage)
{
    QWView* view = Open();
    ASSERT_NE(view, nullptr);
    QWHotKeyWnd* const popup = view->HotKeyPopup();
    ASSERT_NE(popup, nullptr);
    std::wstring const english = LanguageDisplayName(kQWEnglish, kQWEnglish);
    std::wstring const german = LanguageDisplayName(kQWEnglish, kQWGerman);
    ASSERT_NE(english, german);
    EXPECT_EQ(ItemText(popup->Handle(), kQWIdPopupLeftRadio), english);
    // Interface language German: the view's command, which the frame applies.
    PostMessageW(view->Handle(), WM_COMMAND, kQWCmdInterfaceEnglish + 30, 0);
    Pump();
    ASSERT_EQ(theApp.InterfaceLanguage(), kQWGerman);
    EXPECT_EQ(ItemText(popup->Handle(), kQWIdPopupLeftRadio), german);
    EXPECT_EQ(ItemText(popup->Handle(), kQWIdPopupRightRadio), LanguageDisplayName(kQWFrench, kQWGerman));
}

}  // namespace
