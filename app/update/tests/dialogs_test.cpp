// The progress dialog and the module download dialog, driven with messages.
#include "controller_test_support.h"
#include "module_dialog.h"
#include "progress_dialog.h"
#include "test_support.h"

#include "qwlocalized.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

using update_test::FrameStandIn;
using update_test::ScopedDialogHook;

std::wstring ItemText(HWND list, int row, int column)
{
    wchar_t text[256] = {};
    ListView_GetItemText(list, row, column, text, 256);
    return text;
}

class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        static ATOM const atom = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &RecordCancel;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"SorvoProgressNotify";
            return RegisterClassW(&windowClass);
        }();
        (void)atom;
        notify = CreateWindowExW(0, L"SorvoProgressNotify", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        received.clear();
    }
    void TearDown() override { DestroyWindow(notify); }

    static LRESULT CALLBACK RecordCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == QWProgressDialog::kCancelMessage) received.emplace_back(wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // The +0x69 messages the notify window got since the last call: (wParam, lParam).
    std::vector<std::pair<WPARAM, LPARAM>> Cancels()
    {
        classlib_test::PumpUntil([] { return false; }, 50);
        std::vector<std::pair<WPARAM, LPARAM>> cancels;
        cancels.swap(received);
        return cancels;
    }

    HWND notify = nullptr;
    static std::vector<std::pair<WPARAM, LPARAM>> received;
};

std::vector<std::pair<WPARAM, LPARAM>> ProgressDialogTest::received;

TEST_F(ProgressDialogTest, BarIsClampedToItsRange)
{
    QWProgressDialog dialog(notify, GetDesktopWindow());
    HWND const bar = GetDlgItem(dialog.Handle(), 2001);
    struct Case {
        int done, total;
        int position, high;
    } const cases[] = {
        {30, 100, 30, 100}, {-5, 100, 0, 100}, {150, 100, 100, 100}, {7, 0, 0, 0}, {250, 400, 250, 400}, {3, -9, 0, 0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(SendMessageW(dialog.Handle(), QWProgressDialog::kStepMessage, static_cast<WPARAM>(c.done), c.total), 1);
        PBRANGE range{};
        SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        EXPECT_EQ(range.iLow, 0) << c.done << "/" << c.total;
        EXPECT_EQ(range.iHigh, c.high) << c.done << "/" << c.total;
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), c.position) << c.done << "/" << c.total;
    }
}

TEST_F(ProgressDialogTest, LabelAndCancelText)
{
    update_test::Sink sink;
    theApp.StoreInterfaceLanguage(kQWFrench);
    QWProgressDialog dialog(notify, GetDesktopWindow());
    theApp.StoreInterfaceLanguage(kQWEnglish);
    wchar_t text[128] = {};
    GetDlgItemTextW(dialog.Handle(), IDCANCEL, text, 128);
    EXPECT_EQ(std::wstring(text), LoadLocalizedString(kQWStrCancel, kQWFrench));
    std::wstring const label = L"Downloading en-fr.exe...";
    EXPECT_EQ(SendMessageW(dialog.Handle(), QWProgressDialog::kLabelMessage, 0, reinterpret_cast<LPARAM>(label.c_str())), 1);
    GetDlgItemTextW(dialog.Handle(), 2002, text, 128);
    EXPECT_EQ(std::wstring(text), label);
    // A null text only refreshes.
    SendMessageW(dialog.Handle(), QWProgressDialog::kLabelMessage, 0, 0);
    GetDlgItemTextW(dialog.Handle(), 2002, text, 128);
    EXPECT_EQ(std::wstring(text), label);
    EXPECT_EQ(dialog.Label(), label);
}

TEST_F(ProgressDialogTest, EveryWayOfCancellingTellsTheNotifyWindowOnce)
{
    struct Way {
        char const* name;
        void (*press)(HWND dialog);
    } const ways[] = {
        {"Cancel button", [](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); }},
        {"close box", [](HWND d) {
             SendMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);  // the dialog posts itself its Cancel
             classlib_test::PumpUntil([d] { return !IsWindowVisible(d); }, 1000);
         }},
        {"Escape", [](HWND d) {
             SetForegroundWindow(d);
             HWND const focus = GetDlgItem(d, IDCANCEL);
             SetFocus(focus);
             PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
             classlib_test::PumpUntil([d] { return !IsWindowVisible(d); }, 1000);
         }},
    };
    for (Way const& way : ways) {
        QWProgressDialog dialog(notify, GetDesktopWindow());
        ShowWindow(dialog.Handle(), SW_SHOW);
        SendMessageW(dialog.Handle(), QWProgressDialog::kStepMessage, 40, 100);
        way.press(dialog.Handle());
        EXPECT_FALSE(IsWindowVisible(dialog.Handle())) << way.name;
        std::vector<std::pair<WPARAM, LPARAM>> const cancels = Cancels();
        ASSERT_EQ(cancels.size(), 1u) << way.name;  // nothing posted twice, nothing lost
        EXPECT_EQ(cancels[0].first, 40u) << way.name;
        EXPECT_EQ(cancels[0].second, reinterpret_cast<LPARAM>(dialog.Handle())) << way.name;
    }
    // Without a notify window Cancel only hides it.
    QWProgressDialog lone(nullptr, GetDesktopWindow());
    ShowWindow(lone.Handle(), SW_SHOW);
    SendMessageW(lone.Handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(lone.Handle()));
    EXPECT_TRUE(IsWindow(lone.Handle()));
    EXPECT_TRUE(Cancels().empty());
}

std::wstring const kList =
    L"<plist><array>"
    L"<dict><key>URL</key><string>http://h/en-fr.exe</string><key>type</key><string>dictionary</string>"
    L"<key>language1</key><string>English</string><key>language2</key><string>French</string>"
    L"<key>product</key><integer>1</integer><key>uncompressedsize</key><integer>1000</integer>"
    L"<key>downloadsize</key><integer>1572864</integer>"
    L"<key>SHA256</key><string>0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef</string></dict>"
    L"<dict><key>URL</key><string>http://h/en-de.exe</string><key>type</key><string>dictionary</string>"
    L"<key>language1</key><string>German</string><key>language2</key><string>English</string>"
    L"<key>product</key><integer>1</integer><key>uncompressedsize</key><integer>5</integer>"
    L"<key>downloadsize</key><integer>10</integer>"
    L"<key>SHA256</key><string>0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef</string></dict>"
    L"<dict><key>URL</key><string>http://h/de-stem.exe</string><key>type</key><string>stemming</string>"
    L"<key>language1</key><string>German</string><key>uncompressedsize</key><integer>7</integer>"
    L"<key>downloadsize</key><integer>20</integer>"
    L"<key>SHA256</key><string>0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef</string></dict>"
    L"</array></plist>";

TEST(ModuleDialogTest, LinesShowTheListAgainstTheOpenModules)
{
    update_test::Sink sink;
    std::vector<std::vector<std::wstring>> rows;
    std::vector<bool> checks;
    std::wstring button, instruction;
    ScopedDialogHook hook([&](classlib::Dialog& dialog) {
        HWND const list = GetDlgItem(dialog.Handle(), 2201);
        EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_CHECKBOXES);
        for (int row = 0; row < ListView_GetItemCount(list); ++row) {
            rows.push_back({ItemText(list, row, 0), ItemText(list, row, 1), ItemText(list, row, 2)});
            checks.push_back(ListView_GetCheckState(list, row) != 0);
        }
        wchar_t text[256] = {};
        GetDlgItemTextW(dialog.Handle(), IDOK, text, 256);
        button = text;
        GetDlgItemTextW(dialog.Handle(), 2202, text, 256);
        instruction = text;
        PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    QWModuleDownloadDialog dialog(kList, {{1, 2, 1, 999}}, {});
    EXPECT_EQ(dialog.DoModal(GetDesktopWindow()), IDCANCEL);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::wstring>{ModuleDisplayName(kQWEnglish, kQWFrench, 1), L"1.5 MB",
                                                  L"Update available"}));
    // English-German needs the German stemming module: its size joins the line's.
    EXPECT_EQ(rows[1], (std::vector<std::wstring>{ModuleDisplayName(kQWEnglish, kQWGerman, 1), L"0.0 MB",
                                                  L"Update available"}));
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));  // only the open, stale module starts ticked
    EXPECT_EQ(button, L"Download");
    EXPECT_EQ(instruction, LoadLocalizedString(13350));
    EXPECT_TRUE(dialog.Chosen().empty());  // Cancel chooses nothing
}

TEST(ModuleDialogTest, OkReadsTheTicksBackWithStemmingModules)
{
    update_test::Sink sink;
    ScopedDialogHook hook([](classlib::Dialog& dialog) {
        HWND const list = GetDlgItem(dialog.Handle(), 2201);
        ListView_SetCheckState(list, 0, FALSE);
        ListView_SetCheckState(list, 1, TRUE);
        PostMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
    });
    QWModuleDownloadDialog dialog(kList, {{1, 2, 1, 999}}, {});
    EXPECT_EQ(dialog.DoModal(GetDesktopWindow()), IDOK);
    ASSERT_EQ(dialog.Chosen().size(), 2u);
    EXPECT_EQ(dialog.Chosen()[0].url, L"http://h/en-de.exe");
    EXPECT_EQ(dialog.Chosen()[1].url, L"http://h/de-stem.exe");
}

TEST(ModuleDialogTest, AnUnreadableListGivesAnEmptyDialogAndAnEmptyChoice)
{
    update_test::Sink sink;
    int lines = -1;
    ScopedDialogHook hook([&](classlib::Dialog& dialog) {
        lines = ListView_GetItemCount(GetDlgItem(dialog.Handle(), 2201));
        PostMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
    });
    QWModuleDownloadDialog dialog(L"<html>Not Found</html>", {}, {});
    EXPECT_EQ(dialog.DoModal(GetDesktopWindow()), IDOK);
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(dialog.Chosen().empty());
}

}  // namespace
