// The add-entry dialog: labels and part-of-speech lists by pair, what OK files (trimmed, without
// control characters) and its three results, the folder it creates or falls back from, a write
// that fails leaving the module as it was, and a process killed while adding.
#include "dialogs_test_support.h"

#include "qwaddentrydialog.h"
#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using dialogs_test::DataFixture;
using dialogs_test::TempFolder;
using dialogs_test::ComboTexts;
using dialogs_test::Shown;

// The first definition of the entry `text` in `language`, or "(none)".
std::wstring Lookup(QWDataManager& manager, std::wstring const& text, QWLanguage language, QWLanguage other)
{
    QWDMIterator it;
    manager.find(dialogs_test::ToEngine(text), language, other, 0, it);
    if (it.isAtEnd() || FromQWString(it->mText) != text || it->mDefinitions.empty()) return L"(none)";
    return FromQWString(it->mDefinitions.begin()->mText);
}

class AddEntryTest : public ::testing::Test {
protected:
    void SetUp() override { classlib::SetModalWatchdog(10000); }
    void TearDown() override
    {
        classlib::SetDialogUpHook(nullptr);
        classlib::SetModalWatchdog(0);
    }

    QWAdditionsFolders Folders() const { return {program.Path(), user.Path()}; }
    std::wstring ProgramModules() const { return program.Path() + L"\\dictionaries"; }

    // Runs the dialog for the pair; `act` fills it in once it is up and ends it.
    INT_PTR Run(QWLanguage first, QWLanguage second, std::function<void(classlib::Dialog&)> const& act,
                std::wstring* keyword = nullptr)
    {
        int hookCalls = 0;
        classlib::SetDialogUpHook([&](classlib::Dialog& up) {
            ++hookCalls;
            act(up);
        });
        QWAddEntryDialog dialog(first, second, 0, GetDesktopWindow(), &data.Manager(), Folders());
        INT_PTR const result = dialog.Run();
        EXPECT_EQ(hookCalls, 1);
        if (keyword) *keyword = dialog.Keyword();
        return result;
    }
    static std::function<void(classlib::Dialog&)> Fill(std::wstring const& keyword, std::wstring const& second)
    {
        return [=](classlib::Dialog& up) {
            SetDlgItemTextW(up.Handle(), IDC_QW_ADD_KEYWORD, keyword.c_str());
            SetDlgItemTextW(up.Handle(), IDC_QW_ADD_SECOND, second.c_str());
            PostMessageW(up.Handle(), WM_COMMAND, IDOK, 0);
        };
    }

    DataFixture data;
    TempFolder program{L"program"};
    TempFolder user{L"user"};
};

TEST_F(AddEntryTest, TwoLanguagesShowTheirNamesAndBothLists)
{
    dialogs_test::ScopedInterfaceLanguage french(kQWFrench);
    Run(kQWEnglish, kQWFrench, [&](classlib::Dialog& up) {
        EXPECT_EQ(classlib::GetWindowString(up.Handle()), LoadLocalizedString(12800));
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDOK)), L"Ajouter");
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_ADD_KEYWORD_LABEL)), L"Anglais");
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_ADD_SECOND_LABEL)), L"Fran\u00E7ais");
        // adj. is offered for English only.
        EXPECT_EQ(ComboTexts(up.Item(IDC_QW_ADD_KEYWORD_POS)), (std::vector<std::wstring>{L"adj.", L"n.", L"v."}));
        EXPECT_EQ(ComboTexts(up.Item(IDC_QW_ADD_SECOND_POS)), (std::vector<std::wstring>{L"n.", L"v."}));
        EXPECT_EQ(SendMessageW(up.Item(IDC_QW_ADD_KEYWORD_POS), CB_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(Shown(up.Item(IDC_QW_ADD_SECOND_POS)));
        EXPECT_EQ(GetFocus(), up.Item(IDC_QW_ADD_KEYWORD));
        PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(AddEntryTest, AnEntryIsAddedInAFolderCreatedForItAndFound)
{
    ASSERT_TRUE(dialogs_test::FilesIn(program.Path()).empty());  // no "dictionaries" folder yet
    std::wstring keyword;
    EXPECT_EQ(Run(kQWEnglish, kQWFrench,
                  [&](classlib::Dialog& up) {
                      SendMessageW(up.Item(IDC_QW_ADD_KEYWORD_POS), CB_SETCURSEL, 1, 0);  // n.
                      Fill(L"  teapot ", L"th\u00E9i\u00E8re\t")(up);
                  },
                  &keyword),
              1);
    EXPECT_EQ(keyword, L"teapot");
    EXPECT_EQ(Lookup(data.Manager(), L"teapot", kQWEnglish, kQWFrench), L"th\u00E9i\u00E8re");
    EXPECT_EQ(Lookup(data.Manager(), L"th\u00E9i\u00E8re", kQWFrench, kQWEnglish), L"teapot");
    EXPECT_EQ(dialogs_test::FilesIn(ProgramModules()), std::vector<std::wstring>{L"english-french-additions.qwd"});
    EXPECT_TRUE(dialogs_test::FilesIn(user.Path()).empty());
}

TEST_F(AddEntryTest, AThesaurusPairHasAKeywordADefinitionAndOneList)
{
    Run(kQWEnglish, kQWSynonyms, [&](classlib::Dialog& up) {
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_ADD_KEYWORD_LABEL)), L"Keyword");
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_ADD_SECOND_LABEL)), L"Definition");
        EXPECT_FALSE(Shown(up.Item(IDC_QW_ADD_SECOND_POS)));
        EXPECT_EQ(SendMessageW(up.Item(IDC_QW_ADD_SECOND_POS), CB_GETCOUNT, 0, 0), 0);
        Fill(L"huge", L"very big")(up);
    });
    EXPECT_EQ(Lookup(data.Manager(), L"huge", kQWEnglish, kQWSynonyms), L"very big");
    // The definitions side of a one-language pair: labels only, no second list either.
    Run(kQWFrench, kQWFrench, [&](classlib::Dialog& up) {
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_ADD_KEYWORD_LABEL)), L"Keyword");
        EXPECT_FALSE(Shown(up.Item(IDC_QW_ADD_SECOND_POS)));
        EXPECT_EQ(SendMessageW(up.Item(IDC_QW_ADD_KEYWORD_POS), CB_GETCOUNT, 0, 0), 0);  // no module: no list
        Fill(L"th\u00E9", L"boisson chaude")(up);  // an empty list passes code 1 and no name
    });
    EXPECT_EQ(Lookup(data.Manager(), L"th\u00E9", kQWFrench, kQWFrench), L"boisson chaude");
}

TEST_F(AddEntryTest, EmptyOrBlankFieldsCancelAndWriteNothing)
{
    struct Case {
        wchar_t const* keyword;
        wchar_t const* second;
    } const cases[] = {{L"teapot", L""}, {L"teapot", L"   "}, {L"", L"th\u00E9i\u00E8re"}, {L" \t ", L"x"},
                       {L"\x01\x02", L"x"}};
    for (Case const& c : cases) {
        EXPECT_EQ(Run(kQWEnglish, kQWFrench, Fill(c.keyword, c.second)), IDCANCEL) << c.keyword << "|" << c.second;
    }
    EXPECT_TRUE(dialogs_test::FilesIn(ProgramModules()).empty());
    EXPECT_EQ(Run(kQWEnglish, kQWFrench, [](classlib::Dialog& up) { PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0); }),
              IDCANCEL);
}

TEST_F(AddEntryTest, ControlCharactersNeverReachTheFile)
{
    EXPECT_EQ(Run(kQWEnglish, kQWFrench, Fill(L"tea\x01pot", L"th\u00E9i\x1F\u00E8re")), 1);
    EXPECT_EQ(Lookup(data.Manager(), L"tea\x01pot", kQWEnglish, kQWFrench), L"(none)");
    EXPECT_EQ(Lookup(data.Manager(), L"tea pot", kQWEnglish, kQWFrench), L"th\u00E9i \u00E8re");
}

TEST_F(AddEntryTest, AFailedWriteLeavesTheModuleAsItWas)
{
    ASSERT_EQ(Run(kQWEnglish, kQWFrench, Fill(L"teapot", L"th\u00E9i\u00E8re")), 1);
    std::wstring const module = ProgramModules() + L"\\english-french-additions.qwd";
    std::vector<unsigned char> const before = dialogs_test::ReadBytes(module);
    // Held open without FILE_SHARE_DELETE: the new file cannot replace it.
    HANDLE const held = CreateFileW(module.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Run(kQWEnglish, kQWFrench, Fill(L"teacup", L"tasse")), QWAddEntryDialog::kRefused);
    CloseHandle(held);
    EXPECT_EQ(dialogs_test::ReadBytes(module), before);
    EXPECT_EQ(dialogs_test::FilesIn(ProgramModules()), std::vector<std::wstring>{L"english-french-additions.qwd"});
    EXPECT_TRUE(dialogs_test::FilesIn(user.Path() + L"\\dictionaries").empty());  // the registered module is the one
    EXPECT_EQ(Lookup(data.Manager(), L"teacup", kQWEnglish, kQWFrench), L"(none)");
    EXPECT_EQ(Lookup(data.Manager(), L"teapot", kQWEnglish, kQWFrench), L"th\u00E9i\u00E8re");
}

TEST_F(AddEntryTest, AProgramFolderThatCannotTakeModulesFallsBackToTheUserFolder)
{
    // A file where the "dictionaries" folder should be: nothing can be created there.
    HANDLE const blocker = CreateFileW(ProgramModules().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(blocker, INVALID_HANDLE_VALUE);
    CloseHandle(blocker);
    EXPECT_EQ(Run(kQWEnglish, kQWFrench, Fill(L"teapot", L"th\u00E9i\u00E8re")), 1);
    EXPECT_EQ(dialogs_test::FilesIn(user.Path() + L"\\dictionaries"),
              std::vector<std::wstring>{L"english-french-additions.qwd"});
    EXPECT_EQ(Lookup(data.Manager(), L"teapot", kQWEnglish, kQWFrench), L"th\u00E9i\u00E8re");
}

TEST_F(AddEntryTest, OpeningAndClosingLeavesNothingBehind)
{
    Run(kQWEnglish, kQWFrench, [](classlib::Dialog& up) { PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0); });
    int const windows = dialogs_test::CountThreadWindows();
    int const handles = dialogs_test::CountKernelHandles();
    for (int i = 0; i < 50; ++i)
        Run(kQWEnglish, kQWFrench, [](classlib::Dialog& up) { PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0); });
    dialogs_test::Pump();
    EXPECT_EQ(dialogs_test::CountThreadWindows(), windows);
    EXPECT_EQ(dialogs_test::CountKernelHandles(), handles);
}

// ---- A process killed while adding ----

std::wstring CountFile(std::wstring const& folder)
{
    return folder + L"\\added.txt";
}

}  // namespace

// The child's side (this program started with --add-entries-child FOLDER): adds "word0",
// "word1", ... through the dialog until it is killed, writing after each the number added.
int RunAddEntriesChild(std::wstring const& folder)
{
    DataFixture data;
    QWAdditionsFolders const folders{folder, folder};
    for (int n = 0;; ++n) {
        std::wstring const word = L"word" + std::to_wstring(n);
        classlib::SetDialogUpHook([&](classlib::Dialog& up) {
            SetDlgItemTextW(up.Handle(), IDC_QW_ADD_KEYWORD, word.c_str());
            SetDlgItemTextW(up.Handle(), IDC_QW_ADD_SECOND, (L"mot" + std::to_wstring(n)).c_str());
            PostMessageW(up.Handle(), WM_COMMAND, IDOK, 0);
        });
        QWAddEntryDialog dialog(kQWEnglish, kQWFrench, 0, GetDesktopWindow(), &data.Manager(), folders);
        if (dialog.Run() != 1) return 1;
        std::string const count = std::to_string(n + 1);
        HANDLE const file = CreateFileW(CountFile(folder).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, count.data(), static_cast<DWORD>(count.size()), &written, nullptr);
        CloseHandle(file);
    }
}

namespace {

int ReadCount(std::wstring const& folder)
{
    std::vector<unsigned char> const bytes = dialogs_test::ReadBytes(CountFile(folder));
    return bytes.empty() ? 0 : std::atoi(std::string(bytes.begin(), bytes.end()).c_str());
}

TEST(AddEntryCrashTest, AKilledProcessLeavesAModuleWithAWholePrefixOfItsEntries)
{
    TempFolder folder(L"crash");
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --add-entries-child \"" + folder.Path() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    // Killed once some entries landed, at whatever point of the next write it is.
    DWORD const deadline = GetTickCount() + 60000;
    while (ReadCount(folder.Path()) < 6 && GetTickCount() < deadline &&
           WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT)
        Sleep(1);
    Sleep(GetTickCount() % 7);
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, 10000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    int const reported = ReadCount(folder.Path());
    ASSERT_GE(reported, 6) << "the child added too few entries in time";

    std::wstring const module = folder.Path() + L"\\dictionaries\\english-french-additions.qwd";
    std::unique_ptr<QWDataManager> reader(QWDataManager::create());
    ASSERT_EQ(reader->addDictionaryModule(dialogs_test::ToEngine(module)), 0);
    int found = 0;
    while (Lookup(*reader, L"word" + std::to_wstring(found), kQWEnglish, kQWFrench) ==
           L"mot" + std::to_wstring(found))
        ++found;
    EXPECT_GE(found, reported);  // every entry it reported, and the one in flight at most
    EXPECT_LE(found, reported + 1);
    for (int n = found; n < found + 3; ++n)
        EXPECT_EQ(Lookup(*reader, L"word" + std::to_wstring(n), kQWEnglish, kQWFrench), L"(none)") << n;
}

}  // namespace
