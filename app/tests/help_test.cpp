// Help topics, web pages and the About box: through the viewer and URL-opener seams, against
// the real help file built beside the program (its directory read straight from the file), and
// with the real viewer.
#include "frame_test_support.h"

#include "classlib/dialog.h"
#include "classlib/strings.h"
#include "qwhelp.h"
#include "qwlocalized.h"

#include <objbase.h>

#include <set>
#include <string>


using namespace frame_test;

namespace {

// The built help file, relative to the test's working folder (app/tests of the build tree).
constexpr wchar_t kBuiltHelpFolder[] = L"..";

std::wstring FullPath(std::wstring const& path)
{
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    std::wstring text = full;
    while (!text.empty() && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
    return text;
}

// A file of that name that is no help file: the seams never open it.
void WriteStandIn(std::wstring const& path)
{
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "stand-in", 8, &written, nullptr);
    CloseHandle(file);
}

class HelpTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = FullPath(std::wstring(temp) + L"sorvo-help-test");
        CreateDirectoryW(folder_.c_str(), nullptr);
        WriteStandIn(folder_ + L"\\sorvohelp.chm");
        theApp.SetProgramFolder(folder_);
        SetHelpViewer([this](std::wstring const& address) {
            shown.push_back(address);
            return viewerWindow;
        });
        SetUrlOpener([this](std::wstring const& address) { opened.push_back(address); });
    }
    void TearDown() override
    {
        SetHelpViewer(nullptr);
        SetUrlOpener(nullptr);
        DeleteFileW((folder_ + L"\\sorvohelp.chm").c_str());
        RemoveDirectoryW(folder_.c_str());
        theApp.SetProgramFolder(std::wstring());
        FrameTest::TearDown();
    }
    bool Command(UINT id) { return theApp.OnCmdMsg(id, classlib::CommandPhase::Execute, nullptr); }

    std::wstring folder_;
    std::vector<std::wstring> shown;
    std::vector<std::wstring> opened;
    HWND viewerWindow = nullptr;
};

class TextRecordingUI : public classlib::CmdUI {
public:
    TextRecordingUI(UINT id, std::wstring initial) : CmdUI(id), text(std::move(initial)) {}
    void Enable(bool) override {}
    void SetCheck(int) override {}
    void SetText(std::wstring const& value) override { text = value; }
    std::wstring GetText() const override { return text; }
    std::wstring text;
};

TEST_F(HelpTest, TopicsBecomeAddressesInsideTheHelpFile)
{
    HWND const window = CreateWindowExW(0, L"STATIC", L"help", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    viewerWindow = window;
    EXPECT_TRUE(Command(9500));
    EXPECT_TRUE(Command(9501));
    EXPECT_TRUE(Command(11600));
    EXPECT_TRUE(Command(9502));
    std::wstring const file = folder_ + L"\\sorvohelp.chm";
    EXPECT_EQ(shown, std::vector<std::wstring>({file + L"::/sorvohelp/Manuals/manualhome.html",
                                                file + L"::/sorvohelp/qwhelp/english/upgrade.html",
                                                file + L"::/sorvohelp/Manuals/manualhome.html",
                                                file + L"::/sorvohelp/qwhelp/french/upgrade.html"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(IsWindowVisible(window));
    // Skinning on: the viewer's window is skinned as a dialog with skinned scroll bars.
    EXPECT_EQ(SkinCalls(), std::vector<std::wstring>({L"SkinAttachFrame Dialog", L"SkinAttachScrollBars 3",
                                                      L"SkinAttachFrame Dialog", L"SkinAttachScrollBars 3",
                                                      L"SkinAttachFrame Dialog", L"SkinAttachScrollBars 3",
                                                      L"SkinAttachFrame Dialog", L"SkinAttachScrollBars 3"}));
    SkinCalls().clear();
    {
        ScopedProductFlags off(kQWFullEditionFlags | kQWFlagSkinningOff);
        Command(9500);
    }
    EXPECT_TRUE(SkinCalls().empty());
    DestroyWindow(window);
}

TEST_F(HelpTest, ATopicWithoutStringDoesNothing)
{
    EXPECT_TRUE(Command(9599));
    EXPECT_TRUE(Command(9530));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(HelpTest, AMissingFileIsNamedWithItsFolder)
{
    DeleteFileW((folder_ + L"\\sorvohelp.chm").c_str());
    for (QWLanguage language : app_test::kInterfaceLanguages) {
        app_test::ScopedInterfaceLanguage scope(language);
        messages.clear();
        Command(9500);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].text.find(L"sorvohelp.chm"), std::wstring::npos) << messages[0].text;
        EXPECT_NE(messages[0].text.find(folder_), std::wstring::npos) << messages[0].text;
        EXPECT_NE(messages[0].text.find(L"Sorvo"), std::wstring::npos);
        EXPECT_EQ(messages[0].text.find(L"Kestrivanta"), std::wstring::npos);
        EXPECT_EQ(messages[0].text.find(L"<"), std::wstring::npos);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpTest, AViewerThatShowsNothingSaysSoWithoutBlamingTheFile)
{
    viewerWindow = nullptr;
    Command(9500);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"The help file \"sorvohelp.chm\" is there, but Sorvo could not open the help viewer.");
}

TEST_F(HelpTest, WebPagesOpenTheirAddresses)
{
    EXPECT_TRUE(Command(11670));
    EXPECT_TRUE(Command(11650));
    OpenWebSite();
    EXPECT_EQ(opened, std::vector<std::wstring>({classlib::LoadResourceString(9005), classlib::LoadResourceString(9006),
                                                 classlib::LoadResourceString(9001)}));
    for (std::wstring const& address : opened) EXPECT_EQ(address.rfind(L"https://www.example.com/sorvo/", 0), 0u);
}

TEST_F(HelpTest, AboutAndProductsItemsNameTheProduct)
{
    for (QWLanguage language : app_test::kInterfaceLanguages) {
        app_test::ScopedInterfaceLanguage scope(language);
        TextRecordingUI about(11090, L"?");
        classlib::UpdateCommandUI(theApp, about);
        EXPECT_EQ(about.text, LoadLocalizedString(16530));
        EXPECT_NE(about.text.find(L"Sorvo"), std::wstring::npos);
        TextRecordingUI products(11670, L"Kestrivanta &Products Kestrivanta");
        classlib::UpdateCommandUI(theApp, products);
        EXPECT_EQ(products.text, L"Sorvo &Products Sorvo");
    }
}

// ---- The real help file ----

// The names a compiled help file holds: its directory's listing chunks ("PMGL"), each entry a
// name and where its data lie, read straight from the file.
std::set<std::string> HelpFileNames(std::wstring const& path)
{
    std::set<std::string> names;
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return names;
    std::string data(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
    CloseHandle(file);
    data.resize(read);
    auto const u32 = [&](size_t at) {
        return at + 4 <= data.size() ? static_cast<uint32_t>(static_cast<unsigned char>(data[at]) |
                                                             static_cast<unsigned char>(data[at + 1]) << 8 |
                                                             static_cast<unsigned char>(data[at + 2]) << 16 |
                                                             static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24)
                                     : 0u;
    };
    size_t const directory = data.find("ITSP");
    if (directory == std::string::npos) return names;
    uint32_t const headerLength = u32(directory + 8);
    uint32_t const chunkSize = u32(directory + 0x10);
    if (chunkSize < 32) return names;
    for (size_t chunk = directory + headerLength; chunk + chunkSize <= data.size(); chunk += chunkSize) {
        if (data.compare(chunk, 4, "PMGL") != 0) continue;
        size_t const end = chunk + chunkSize - u32(chunk + 4);  // the free space is at the end
        size_t at = chunk + 20;
        auto const encint = [&]() {
            uint64_t value = 0;
            while (at < end) {
                unsigned char const byte = static_cast<unsigned char>(data[at++]);
                value = (value << 7) | (byte & 0x7F);
                if (!(byte & 0x80)) break;
            }
            return value;
        };
        while (at < end) {
            uint64_t const length = encint();
            if (length == 0 || at + length > end) break;
            names.insert(data.substr(at, static_cast<size_t>(length)));
            at += static_cast<size_t>(length);
            encint();  // section
            encint();  // offset
            encint();  // length
        }
    }
    return names;
}

TEST_F(HelpTest, EveryDefinedTopicIsInTheBuiltHelpFile)
{
    std::wstring const file = FullPath(kBuiltHelpFolder) + L"\\sorvohelp.chm";
    ASSERT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << "no help file beside the program";
    std::set<std::string> const names = HelpFileNames(file);
    ASSERT_GT(names.size(), 25u);
    int topics = 0;
    theApp.SetProgramFolder(FullPath(kBuiltHelpFolder));
    for (UINT id = kQWFirstHelpTopic; id <= kQWLastHelpTopic; ++id) {
        std::wstring const address = HelpTopicAddress(id);
        if (address.empty()) continue;
        ++topics;
        size_t const inside = address.find(L"::");
        ASSERT_NE(inside, std::wstring::npos);
        EXPECT_EQ(address.substr(0, inside), file);
        std::string const name = classlib::WideToUtf8(address.substr(inside + 2));
        EXPECT_EQ(names.count(name), 1u) << "topic " << id << ": " << name;
    }
    EXPECT_EQ(topics, 25);
    EXPECT_EQ(names.count("/sorvohelp/Manuals/no-such-page.html"), 0u);
}

TEST_F(HelpTest, TheRealViewerOpensAWindowAndCloseAllClosesIt)
{
    SetHelpViewer(nullptr);
    theApp.SetProgramFolder(FullPath(kBuiltHelpFolder));
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ShowHelpTopic(9500);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(FindWindowW(L"HH Parent", nullptr), nullptr);
    CloseAllHelp();
    PumpUntil([] { return FindWindowW(L"HH Parent", nullptr) == nullptr; });
    EXPECT_EQ(FindWindowW(L"HH Parent", nullptr), nullptr);
    CoUninitialize();
}

// ---- The About box ----

TEST_F(HelpTest, TheAboutBoxShowsNameAndVersionAndEndsEveryWay)
{
    enum class End { Enter, Escape, CloseBox };
    int ups = 0;
    End how = End::Enter;
    std::vector<std::wstring> texts;
    classlib::SetDialogUpHook([&](classlib::Dialog& box) {
        ++ups;
        texts.clear();
        texts.push_back(classlib::GetWindowString(box.Handle()));
        for (UINT id = 2501; id <= 2505; ++id) texts.push_back(classlib::GetWindowString(box.Item(id)));
        switch (how) {
        case End::Enter: PostMessageW(box.Item(IDOK), WM_KEYDOWN, VK_RETURN, 1); break;
        case End::Escape: PostMessageW(box.Item(IDOK), WM_KEYDOWN, VK_ESCAPE, 1); break;
        case End::CloseBox: PostMessageW(box.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); break;
        }
    });
    classlib::SetModalWatchdog(5000);
    int const firings = classlib::WatchdogFirings();

    for (End end : {End::Enter, End::Escape, End::CloseBox}) {
        how = end;
        Command(11090);
    }
    EXPECT_EQ(ups, 3);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], L"About Sorvo");
    EXPECT_EQ(texts[1], L"Sorvo");
    EXPECT_EQ(texts[2], L"Version " + GetProgramVersion());
    EXPECT_NE(texts[4].find(L"FreeDict"), std::wstring::npos);
    EXPECT_NE(texts[4].find(L"verbiste"), std::wstring::npos);
    EXPECT_EQ(texts[5], classlib::LoadResourceString(9001));

    // Every language, and twenty openings leave nothing behind.
    how = End::Escape;
    ObjectCounts const before = CountObjects();
    for (int i = 0; i < 20; ++i) {
        app_test::ScopedInterfaceLanguage scope(app_test::kInterfaceLanguages[i % 6]);
        Command(11090);
        for (std::wstring const& text : texts) EXPECT_EQ(text.find(L"Kestrivanta"), std::wstring::npos) << text;
        EXPECT_FALSE(texts[3].empty());
    }
    Pump();
    EXPECT_EQ(CountObjects(), before);
    EXPECT_EQ(ups, 23);
    EXPECT_EQ(classlib::WatchdogFirings(), firings);  // every box ended by its key, none by the watchdog
    classlib::SetModalWatchdog(0);
    classlib::SetDialogUpHook(nullptr);
}

}  // namespace
