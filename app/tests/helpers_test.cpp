// The shell's small helpers: version texts, folders and files, the per-user data folder,
// engine strings and the edit control's scroll bar.
#include "app_test_support.h"
#include "qwlocalized.h"

#include "qwstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct VersionCase {
    wchar_t const* text;
    int major, minor, patch, build;
};

TEST(ParseVersionTest, Table)
{
    VersionCase const cases[] = {
        {L"1.0.5b2", 1, 0, 5, 2},
        {L"1.0.5", 1, 0, 5, 0},
        {L"Version 2.10.3", 2, 10, 3, 0},      // after the last white space
        {L"Sorvo 1.0\t3.4.5", 3, 4, 5, 0},
        {L"", 0, 0, 0, 0},
        {L"v1.2", 0, 1, 2, 0},                 // the major number must start the text
        {L"1.2.3.4.5", 1, 2, 3, 4},
        {L"7", 7, 0, 0, 0},
        {L"99999999999999999999.2147483648.3", INT_MAX, INT_MAX, 3, 0},  // saturated
    };
    for (VersionCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
        QWVersion const v = ParseVersion(c.text);
        EXPECT_EQ(v.major, c.major);
        EXPECT_EQ(v.minor, c.minor);
        EXPECT_EQ(v.patch, c.patch);
        EXPECT_EQ(v.build, c.build);
    }
}

TEST(CompareVersionsTest, Table)
{
    struct Case {
        wchar_t const* a;
        wchar_t const* b;
        int expected;
    } const cases[] = {
        {L"1.0.5b2", L"1.0.5", -1},  // a release is newer than its builds
        {L"1.0.5", L"1.0.5b2", 1},
        {L"1.0.5", L"1.0.5", 0},
        {L"1.0.5b2", L"1.0.5b2", 0},
        {L"1.0.5b2", L"1.0.5b3", -1},
        {L"1.0.5b3", L"1.0.5b2", 1},
        {L"1.0.5", L"1.0.6", -1},
        {L"1.0.6", L"1.0.5", 1},
        {L"1.0.5", L"1.1.0", -1},
        {L"1.1.0", L"1.0.9", 1},
        {L"1.9.9", L"2.0.0", -1},
        {L"2.0.0", L"1.9.9", 1},
        {L"1.0.5", L"99999999999.0.0", -1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(WindowsVersionTest, TheTestsRunOnWindows2000OrLater)
{
    EXPECT_TRUE(IsWindows2000OrLater());
}

bool Exists(std::wstring const& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(std::wstring const& path)
{
    DWORD const attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A fresh folder under the temporary folder, removed with everything in it afterwards.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        base_ = std::wstring(temp) + L"sorvo-app-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter_++);
        ASSERT_TRUE(CreateDirectoryW(base_.c_str(), nullptr));
    }
    void TearDown() override
    {
        if (Exists(base_)) DeleteFileOrRecycle(base_, true);
    }
    static void MakeFile(std::wstring const& path)
    {
        HANDLE const file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, "data", 4, &written, nullptr);
        CloseHandle(file);
    }

    std::wstring base_;
    static inline int counter_ = 0;
};

using CreateFolderPathTest = ScratchFolderTest;

TEST_F(CreateFolderPathTest, EitherSeparatorInEitherOrder)
{
    ASSERT_TRUE(CreateFolderPath(base_, L"a/b\\c"));
    EXPECT_TRUE(IsFolder(base_ + L"/a/b/c"));
    ASSERT_TRUE(CreateFolderPath(base_, L"x\\y/z"));
    EXPECT_TRUE(IsFolder(base_ + L"/x/y/z"));
    EXPECT_TRUE(CreateFolderPath(base_, L"/lead\\\\double//"));
    EXPECT_TRUE(IsFolder(base_ + L"/lead/double"));
}

TEST_F(CreateFolderPathTest, ExistingFoldersAreFine)
{
    ASSERT_TRUE(CreateFolderPath(base_, L"a/b"));
    EXPECT_TRUE(CreateFolderPath(base_, L"a/b"));
    EXPECT_TRUE(CreateFolderPath(base_, L"a\\b\\c"));
    EXPECT_TRUE(IsFolder(base_ + L"/a/b/c"));
    EXPECT_TRUE(CreateFolderPath(base_, L""));
}

TEST_F(CreateFolderPathTest, NothingOutsideTheBase)
{
    for (wchar_t const* path : {L"../x", L"a/../../x", L"a\\..", L"C:/x", L"a/C:x", L"a/b:stream"}) {
        EXPECT_FALSE(CreateFolderPath(base_ + L"/inner", path)) << path;
    }
    ASSERT_TRUE(CreateDirectoryW((base_ + L"/inner").c_str(), nullptr));
    EXPECT_FALSE(CreateFolderPath(base_ + L"/inner", L"../x"));
    EXPECT_FALSE(Exists(base_ + L"/x"));
    EXPECT_FALSE(CreateFolderPath(base_ + L"/inner", L"a/../../x"));
    EXPECT_FALSE(Exists(base_ + L"/inner/a"));  // refused before anything was made
}

TEST_F(CreateFolderPathTest, AFileInTheWayFails)
{
    MakeFile(base_ + L"/file");
    EXPECT_FALSE(CreateFolderPath(base_, L"file/sub"));
    EXPECT_FALSE(CreateFolderPath(base_ + L"/missing", L"a"));
}

using DeleteFileTest = ScratchFolderTest;

TEST_F(DeleteFileTest, PermanentlyDeletesFilesAndFolders)
{
    MakeFile(base_ + L"\\file.txt");
    EXPECT_TRUE(DeleteFileOrRecycle(base_ + L"\\file.txt", true));
    EXPECT_FALSE(Exists(base_ + L"\\file.txt"));

    ASSERT_TRUE(CreateFolderPath(base_, L"tts/en"));
    MakeFile(base_ + L"\\tts\\en\\word.wav");
    EXPECT_TRUE(DeleteFileOrRecycle(base_ + L"/tts", true));  // forward slashes too
    EXPECT_FALSE(Exists(base_ + L"\\tts"));
}

TEST_F(DeleteFileTest, RelativePathsAreMadeFull)
{
    MakeFile(base_ + L"\\relative.txt");
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(SetCurrentDirectoryW(base_.c_str()));
    bool const deleted = DeleteFileOrRecycle(L"relative.txt", true);
    SetCurrentDirectoryW(current);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(Exists(base_ + L"\\relative.txt"));
}

TEST_F(DeleteFileTest, AMissingPathIsFalse)
{
    EXPECT_FALSE(DeleteFileOrRecycle(base_ + L"\\tts", true));
    EXPECT_FALSE(DeleteFileOrRecycle(base_ + L"\\tts", false));
    EXPECT_FALSE(DeleteFileOrRecycle(L"", true));
    EXPECT_TRUE(Exists(base_));
}

TEST(AppDataFolderTest, TheLocalApplicationDataFolderWithTheMakersFolder)
{
    std::wstring const folder = GetAppDataFolder();
    std::wstring const suffix = L"/Kestrivanta";
    ASSERT_GT(folder.size(), suffix.size());
    EXPECT_EQ(folder.substr(folder.size() - suffix.size()), suffix);
    EXPECT_TRUE(IsFolder(folder.substr(0, folder.size() - suffix.size())));
}

TEST(EngineStringTest, RoundTripKeepsTheEnginesEncoding)
{
    std::wstring const text = L"Fran\x00e7" L"ais \x0416 \x20ac";
    qwstring utf8;  // UTF-8, big-endian
    ToQWString(text, utf8);
    EXPECT_EQ(utf8.getEncoding(), kQWSUTF8);
    EXPECT_EQ(utf8.length(), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(utf8.c_str()), "Fran\xc3\xa7" "ais \xd0\x96 \xe2\x82\xac");
    EXPECT_EQ(FromQWString(utf8), text);

    qwstring wide(kQWSUCS4, kQWSBigEndian);
    ToQWString(text, wide);
    EXPECT_EQ(wide.getEncoding(), kQWSUCS4);
    EXPECT_EQ(wide.getByteOrder(), kQWSBigEndian);
    EXPECT_EQ(FromQWString(wide), text);

    ToQWString(L"", wide);
    EXPECT_TRUE(wide.empty());
    EXPECT_EQ(FromQWString(wide), L"");
}

TEST(ScrollBarTest, ShownExactlyWhenTheLinesDoNotFit)
{
    HWND const edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE | WS_VSCROLL, 0, 0, 200, 60,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    auto hasScrollBar = [edit] { return (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) != 0; };
    SetWindowTextW(edit, L"one line");
    ShowVScrollIfNeeded(edit);
    EXPECT_FALSE(hasScrollBar());
    SetWindowTextW(edit, L"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
    ShowVScrollIfNeeded(edit);
    EXPECT_TRUE(hasScrollBar());
    SetWindowTextW(edit, L"short again");
    ShowVScrollIfNeeded(edit);
    EXPECT_FALSE(hasScrollBar());
    DestroyWindow(edit);
}

}  // namespace
