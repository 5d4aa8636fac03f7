// The progress dialog and the module download dialog, driven with messages.
#include "controller_test_support.h"
#include "module_dialog.h"
#include "progress_dialog.h"
#include "test_support.h"

#include "qwdatamanager.h"
#include "qwdmanager.h"
#include "qwdoc.h"
#include "qwlocalized.h"

#include "classlib/strings.h"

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
    dialog.SetLabel(label);
    GetDlgItemTextW(dialog.Handle(), 2002, text, 128);
    EXPECT_EQ(std::wstring(text), label);
    // The label message of another program only refreshes, whatever it carries: a pointer, a
    // null, or an address that points nowhere.
    std::wstring const other = L"forged";
    for (LPARAM lParam : {reinterpret_cast<LPARAM>(other.c_str()), LPARAM(0), LPARAM(0x12345678)}) {
        EXPECT_EQ(SendMessageW(dialog.Handle(), QWProgressDialog::kLabelMessage, 0, lParam), 1);
        GetDlgItemTextW(dialog.Handle(), 2002, text, 128);
        EXPECT_EQ(std::wstring(text), label);
    }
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

// The site make-site.py made of tools/updatesite/installed, read by the dialog against the very
// same files opened by the engine, as the program lists its open modules.
class InstalledSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring const folder(path, wcsrchr(path, L'\\') - path);
        std::string const bytes =
            update_test::ReadBytes(folder + L"\\updatesite-installed\\sorvo\\windows\\modules.xml");
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(classlib::Utf8ToWide(bytes, list));

        // Installed as the program finds them: in "dictionaries" below its folder.
        std::string const source = SORVO_UPDATE_INSTALLED_DIR;
        std::wstring const from(source.begin(), source.end());
        std::wstring const dictionaries = programFolder.Path() + L"\\dictionaries";
        ASSERT_TRUE(CreateDirectoryW(dictionaries.c_str(), nullptr));
        for (wchar_t const* name : {L"freedict-eng-fra.qwd", L"freedict-eng-deu.qwd", L"conjugation-fr.qwc"})
            ASSERT_TRUE(CopyFileW((from + L"/" + name).c_str(), (dictionaries + L"\\" + name).c_str(), TRUE));
        QWDataManager data;
        ASSERT_TRUE(data.init());
        std::vector<QWScannedModule> taken;
        std::vector<std::wstring> refused;
        ScanModuleFolder(data, programFolder.Path(), taken, refused);
        ASSERT_EQ(taken.size(), 3u);
        ASSERT_TRUE(refused.empty());
        QWList<QWModuleType> found;
        data.getModuleList(found);
        Copy(found, modules);
        data.getConjugationModuleList(found);
        Copy(found, conjugation);
        ASSERT_EQ(modules.size(), 2u);
        ASSERT_EQ(conjugation.size(), 1u);
    }

    static void Copy(QWList<QWModuleType> const& from, std::vector<update::OpenModule>& to)
    {
        for (auto it = from.begin(); !it.isAtEnd(); ++it)
            to.push_back({static_cast<int>(it->mFirstLanguage), static_cast<int>(it->mSecondLanguage), it->mProduct,
                          it->mFileSize});
    }

    // The list with the "uncompressedsize" of `module`'s record one larger, as when the site
    // serves another build of that module.
    std::wstring Changed(std::wstring const& module) const
    {
        std::wstring text = list;
        size_t const record = text.find(L"/modules/" + module + L".exe");
        size_t const size = text.find(L"<integer>", text.find(L"uncompressedsize", record)) + 9;
        size_t const end = text.find(L'<', size);
        text.replace(size, end - size, std::to_wstring(std::stoull(text.substr(size, end - size)) + 1));
        return text;
    }

    struct Line {
        std::wstring name;
        std::wstring status;
        bool ticked;
    };
    std::vector<Line> Lines(std::wstring const& text) const
    {
        update_test::Sink sink;
        std::vector<Line> lines;
        ScopedDialogHook hook([&](classlib::Dialog& dialog) {
            HWND const view = GetDlgItem(dialog.Handle(), 2201);
            for (int row = 0; row < ListView_GetItemCount(view); ++row)
                lines.push_back({ItemText(view, row, 0), ItemText(view, row, 2), ListView_GetCheckState(view, row) != 0});
            PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
        QWModuleDownloadDialog dialog(text, modules, conjugation);
        dialog.DoModal(GetDesktopWindow());
        return lines;
    }

    update_test::ScopedFolder programFolder;
    std::wstring list;
    std::vector<update::OpenModule> modules;
    std::vector<update::OpenModule> conjugation;
};

TEST_F(InstalledSiteTest, TheModulesTheSiteServesAreUpToDate)
{
    std::wstring const french = ModuleDisplayName(kQWEnglish, kQWFrench, 0);
    std::wstring const german = ModuleDisplayName(kQWEnglish, kQWGerman, 0);
    struct Case {
        char const* why;
        std::wstring text;
        std::vector<Line> lines;
    } const cases[] = {
        {"as served", list, {{german, L"Up to date", false}, {french, L"Up to date", false}}},
        {"German dictionary changed", Changed(L"freedict-eng-deu"),
         {{german, L"Update available", true}, {french, L"Up to date", false}}},
        {"French conjugation changed", Changed(L"conjugation-fr"),
         {{german, L"Up to date", false}, {french, L"Update available", true}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<Line> const lines = Lines(c.text);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].name, c.lines[i].name) << i;
            EXPECT_EQ(lines[i].status, c.lines[i].status) << i;
            EXPECT_EQ(lines[i].ticked, c.lines[i].ticked) << i;
        }
    }
}

}  // namespace
