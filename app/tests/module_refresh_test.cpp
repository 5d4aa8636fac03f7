// Downloading modules while results are on screen, through the program's own update binding: a
// frame and its view over modules scanned from disk, a module list and an "installer" served on
// 127.0.0.1, and an installer runner that installs a module file the way the real installer
// does. While the installer runs, nothing may point into a closed module; afterwards every list
// works on the new set of modules. Also the one message for the files a scan refused.
#include "app_test_support.h"
#include "frame_test_support.h"
#include "http_test_server.h"
#include "qwapp.h"
#include "qwconjugationdialog.h"
#include "qwdatamanager.h"
#include "qwdoc.h"
#include "qwhotkeywnd.h"
#include "qwlocalized.h"
#include "qwupdatebinding.h"
#include "qwview.h"
#include "startup_test_support.h"
#include "update_test_support.h"

#include "classlib/modal.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using frame_test::FrameTest;
using startup_test::PutFile;
using startup_test::TempFolder;

std::wstring Visible(VListBox const* list)
{
    return list && list->ListBox() ? FromQWString(list->ListBox()->getVisibleString()) : std::wstring();
}

// Whether the list holds anything of a module: a result, a selection or an advanced search.
bool HoldsModuleData(VListBox const* list)
{
    if (!list || !list->ListBox()) return false;
    QWWinListBox const& box = *list->ListBox();
    unsigned long minimum = 0, maximum = 0, position = 0;
    box.getRegexSearchPosition(minimum, maximum, position);
    QWDMIterator selected;
    long definition = 0;
    box.getSelectedDefinition(selected, definition);
    return !box.getSearchResults().empty() || !box.getSearchResultStrings().empty() || !selected.isAtEnd() ||
           maximum != 0;
}

struct TextSearch {
    std::wstring text;
    bool found = false;
};

BOOL CALLBACK FindChildText(HWND child, LPARAM param)
{
    auto* const search = reinterpret_cast<TextSearch*>(param);
    wchar_t buffer[256] = {};
    GetWindowTextW(child, buffer, 256);
    if (search->text == buffer) search->found = true;
    return TRUE;
}

BOOL CALLBACK FindTextIn(HWND window, LPARAM param)
{
    EnumChildWindows(window, &FindChildText, param);
    return TRUE;
}

// Whether a child of a window of this thread shows `text`.
bool ThreadShows(std::wstring const& text)
{
    TextSearch search{text};
    EnumThreadWindows(GetCurrentThreadId(), &FindTextIn, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs a downloaded "installer" as the real one would: its content is the module, which lands in
// the per-user module folder. `during` runs while it "installs", on the waiting thread.
// Installs the German-English module at `target` when it runs the installer the site served.
class InstallingRunner : public InstallerRunner {
public:
    InstallingRunner(std::wstring target, std::function<void()> during)
        : target_(std::move(target)), during_(std::move(during))
    {
    }
    bool Launch(std::wstring const&, std::wstring const&) override { return false; }
    Outcome RunAndWait(std::wstring const& path, std::wstring const&, DWORD) override
    {
        ++runs;
        if (during_) during_();
        if (update_test::ReadBytes(path) != kInstaller) return Outcome::Failed;
        std::vector<unsigned char> const& module = startup_test::GermanEnglishModule();
        return update_test::WriteBytes(target_, update_test::Bytes(module.begin(), module.end())) ? Outcome::Done
                                                                                                 : Outcome::Failed;
    }
    int runs = 0;
    // What the site serves as the module's installer: a Windows executable by its first bytes.
    static constexpr char kInstaller[] = "MZ installer of the German-English module";

private:
    std::wstring target_;
    std::function<void()> during_;
};

class ScopedDialogUpHook {
public:
    explicit ScopedDialogUpHook(classlib::DialogUpHook hook) : previous_(classlib::SetDialogUpHook(std::move(hook))) {}
    ~ScopedDialogUpHook() { classlib::SetDialogUpHook(std::move(previous_)); }
    ScopedDialogUpHook(ScopedDialogUpHook const&) = delete;
    ScopedDialogUpHook& operator=(ScopedDialogUpHook const&) = delete;

private:
    classlib::DialogUpHook previous_;
};

class ModuleRefreshTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(server_.Listening());
        user_ = startup_test::ClearUserModules();
        program_ = root_.Path() + L"\\program";
        downloads_ = root_.Path() + L"\\downloads";
        CreateDirectoryW(program_.c_str(), nullptr);
        CreateDirectoryW(downloads_.c_str(), nullptr);
        PutFile(program_, L"en-fr.qwd", startup_test::EnglishFrenchModule());
        theApp.SetProgramFolder(program_);
        data_ = QWDataManager::create();
        ASSERT_NE(data_, nullptr);
        theApp.SetDataManager(data_);
        document_ = std::make_unique<QWDoc>();
        document_->ResetAndScanModules();
        ASSERT_EQ(data_->getNModules(), 1u);
        theApp.SetSettingString(kQWSettingSearchLanguage, L"English");
        theApp.SetSettingString(kQWSettingTranslationLanguage, L"French");
        theApp.SetSettingInt(kQWSettingProduct, 0);
        theApp.SetSettingString(kQWSettingUpdateServer, L"http://127.0.0.1:" + std::to_wstring(server_.Port()));
    }
    void TearDown() override
    {
        if (frame_) DestroyFrame(frame_);
        SetFrameServices({});
        theApp.SetSettingString(kQWSettingUpdateServer, L"");
        document_.reset();
        theApp.SetDataManager(nullptr);
        delete data_;
        theApp.SetProgramFolder(L"");
        startup_test::ClearUserModules();
        FrameTest::TearDown();
    }

    // The frame and view of the program, its update controller made by the program's binding
    // over the given runner.
    QWView* Open(std::shared_ptr<InstallerRunner> runner)
    {
        QWFrameServices services;
        services.makeUpdateController = [this, runner](QWFrame& frame) {
            UpdateSeams seams;
            seams.today = [] { return update::LocalDate{2026, 12, 12}; };
            seams.connected = [] { return true; };
            seams.programFolder = [this] { return program_; };
            seams.dataFolder = [this] { return downloads_; };
            seams.runner = runner;
            return MakeProgramUpdateControllerWithSeams(frame, std::move(seams));
        };
        SetFrameServices(services);
        frame_ = MakeViewFrame();
        if (!frame_) return nullptr;
        SetWindowPos(frame_->Handle(), nullptr, 20, 20, 640, 480, SWP_NOZORDER);
        frame_->InitialUpdateFrame(SW_SHOW);
        Pump();
        return dynamic_cast<QWView*>(frame_->GetView());
    }

    // Serves a signed module list of one German-English module and its installer, which
    // InstallingRunner "runs".
    void ServeGermanEnglish()
    {
        std::string const url = "http://127.0.0.1:" + std::to_string(server_.Port()) + "/m/de-en.exe";
        std::wstring const sha = update_test::Sha256Hex()(InstallingRunner::kInstaller);
        std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>\n";
        list += "<dict><key>URL</key><string>" + url + "</string><key>type</key><string>dictionary</string>";
        list += "<key>language1</key><string>German</string><key>language2</key><string>English</string>";
        list += "<key>product</key><integer>0</integer><key>uncompressedsize</key><integer>1000</integer>";
        list += "<key>downloadsize</key><integer>100</integer>";
        list += "<key>SHA256</key><string>" + std::string(sha.begin(), sha.end()) + "</string></dict>\n</array></plist>\n";
        classlib_test::HttpTestServer::Response modules;
        modules.body = update_test::NameDocument("/sorvo/windows/modules.xml", list);
        server_.Route("/sorvo/windows/modules.xml", modules);
        classlib_test::HttpTestServer::Response signature;
        signature.body = update_test::SignDocument(modules.body);
        ASSERT_FALSE(signature.body.empty());
        server_.Route("/sorvo/windows/modules.xml.sig", signature);
        classlib_test::HttpTestServer::Response installer;
        installer.body = InstallingRunner::kInstaller;
        server_.Route("/m/de-en.exe", installer);
    }

    static void TickAllAndDownload(classlib::Dialog& dialog)
    {
        HWND const list = GetDlgItem(dialog.Handle(), 2201);
        int const count = ListView_GetItemCount(list);
        for (int row = 0; row < count; ++row) ListView_SetCheckState(list, row, TRUE);
        PostMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
    }

    static void Wheel(HWND window, int clicks)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        LPARAM const at = MAKELPARAM(rect.left + 10, rect.top + 10);
        SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA * clicks), at);
        UpdateWindow(window);
    }

    TempFolder root_{L"module-refresh"};
    classlib_test::HttpTestServer server_;
    std::wstring program_;
    std::wstring user_;
    std::wstring downloads_;
    QWDataManager* data_ = nullptr;
    std::unique_ptr<QWDoc> document_;
    QWFrame* frame_ = nullptr;
};

TEST_F(ModuleRefreshTest, ListsLetGoWhileInstallingAndWorkOnTheNewModulesAfter)
{
    ServeGermanEnglish();
    QWView* view = nullptr;
    struct During {
        bool ran = false;
        bool mainHeld = true, reverseHeld = true, popupHeld = true;
        bool frameEnabled = true, popupEnabled = true, conjugationEnabled = true;
        bool progressNamesModule = false;
        std::wstring progressLabel;
    } during;
    auto runner = std::make_shared<InstallingRunner>(user_ + L"\\dictionaries\\de-en.qwd", [&] {
        during.ran = true;
        during.mainHeld = HoldsModuleData(view->MainList());
        during.reverseHeld = HoldsModuleData(view->ReverseList());
        during.popupHeld = HoldsModuleData(view->HotKeyPopup()->List());
        during.frameEnabled = IsWindowEnabled(frame_->Handle()) != FALSE;
        during.progressNamesModule = ThreadShows(L"Installing de-en.exe...");
        during.popupEnabled = IsWindowEnabled(view->HotKeyPopup()->Handle()) != FALSE;
        QWConjugationDialog* const conjugation = view->Dialogs() ? view->Dialogs()->Conjugation() : nullptr;
        during.conjugationEnabled = !conjugation || IsWindowEnabled(conjugation->Handle());
        // The user scrolls and the lists paint while the installer runs: from nothing.
        Wheel(view->MainList()->Handle(), 3);
        Wheel(view->HotKeyPopup()->List()->Handle(), 3);
        RedrawWindow(frame_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // A word captured now finds nothing to look up in.
        view->HotKeyPopup()->ShowCapturedWord(L"house");
        Pump();
    });
    PutFile(user_, L"junk.qwd", {1, 2, 3, 4});  // refused by the rescan: one box, after the refresh
    view = Open(runner);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->HotKeyPopup(), nullptr);
    ASSERT_NE(view->ReverseList(), nullptr);
    ASSERT_NE(view->Dialogs()->Conjugation(), nullptr);

    // Results on screen in every list.
    view->SetSearchText(L"house");
    Pump();
    view->ShowReverseLookup(kQWIdMainList, L"maison", true);
    view->HotKeyPopup()->ShowCapturedWord(L"house");
    Pump();
    ASSERT_TRUE(HoldsModuleData(view->MainList()));
    ASSERT_TRUE(HoldsModuleData(view->ReverseList()));
    ASSERT_TRUE(HoldsModuleData(view->HotKeyPopup()->List()));
    ASSERT_EQ(Visible(view->MainList()).rfind(L"house", 0), 0u) << Visible(view->MainList());

    std::wstring mainListAtBox;
    classlib::ScopedMessageSink boxes([&](classlib::ModalMessage const& message) {
        messages.push_back({message.text, message.stringId, message.style});
        mainListAtBox = Visible(view->MainList());
        return IDOK;
    });
    ScopedDialogUpHook hook([](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    SendMessageW(frame_->Handle(), WM_COMMAND, 11300, 0);
    ASSERT_TRUE(PumpUntil([&] { return runner->runs == 1 && data_->getNModules() == 2 && IsWindowEnabled(frame_->Handle()); },
                          20000));
    Pump();

    ASSERT_TRUE(during.ran);
    EXPECT_FALSE(during.mainHeld);
    EXPECT_FALSE(during.reverseHeld);
    EXPECT_FALSE(during.popupHeld);
    EXPECT_FALSE(during.frameEnabled);
    EXPECT_FALSE(during.popupEnabled);
    EXPECT_FALSE(during.conjugationEnabled);
    EXPECT_TRUE(during.progressNamesModule);

    // The refused file: one box, shown once the lists showed the new modules.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, startup_test::RefusedText(L"junk.qwd"));
    EXPECT_EQ(mainListAtBox.rfind(L"house", 0), 0u) << mainListAtBox;

    // The same look-up again, in the main list and the pop-up, both usable again.
    EXPECT_EQ(Visible(view->MainList()).rfind(L"house", 0), 0u) << Visible(view->MainList());
    EXPECT_TRUE(HoldsModuleData(view->HotKeyPopup()->List()));
    EXPECT_TRUE(IsWindowEnabled(view->HotKeyPopup()->Handle()));
    EXPECT_FALSE(view->HotKeyPopup()->ModulesReleased());

    // Scrolling, selecting, a new look-up in the new module and the pop-up's list.
    Wheel(view->MainList()->Handle(), 3);
    HWND const list = view->MainList()->Handle();
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(20, 8));
    Pump();
    view->SwitchLanguagePair(kQWGerman, kQWEnglish, 0);
    view->SetSearchText(L"Haus");
    Pump();
    // Found in the new module (without it the list would only say there is no exact match).
    EXPECT_EQ(Visible(view->MainList()).rfind(L"Haus", 0), 0u) << Visible(view->MainList());
    view->HotKeyPopup()->LookUp(L"Haus", kQWGerman, kQWEnglish, 0);
    Pump();
    EXPECT_EQ(Visible(view->HotKeyPopup()->List()).rfind(L"Haus", 0), 0u) << Visible(view->HotKeyPopup()->List());
    Wheel(view->HotKeyPopup()->List()->Handle(), 3);
}

// Closing the frame while a module installs: the controller waits for the installer inside one
// of the frame's handlers, so the frame stays until that step is over (the modules scanned again),
// and the quit it posted is left for the program's loop, which then ends it.
TEST_F(ModuleRefreshTest, ClosingWhileAModuleInstallsKeepsTheFrameUntilTheStepEnds)
{
    ServeGermanEnglish();
    bool frameDuring = false;
    auto runner = std::make_shared<InstallingRunner>(user_ + L"\\dictionaries\\de-en.qwd", [&] {
        PostMessageW(frame_->Handle(), WM_CLOSE, 0, 0);
        Pump();
        frameDuring = IsWindow(frame_->Handle()) != FALSE;
    });
    CreateDirectoryW(user_.c_str(), nullptr);
    CreateDirectoryW((user_ + L"\\dictionaries").c_str(), nullptr);
    ASSERT_NE(Open(runner), nullptr);
    ScopedDialogUpHook hook([](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    SendMessageW(frame_->Handle(), WM_COMMAND, 11300, 0);
    ASSERT_TRUE(PumpUntil([&] { return runner->runs == 1 && data_->getNModules() == 2; }, 20000))
        << runner->runs << " runs, " << data_->getNModules() << " modules";
    EXPECT_TRUE(IsWindowEnabled(frame_->Handle()));
    EXPECT_TRUE(frameDuring);
    EXPECT_TRUE(IsWindow(frame_->Handle()));
    EXPECT_GE(TakeQuits(), 1);
}

// ---- The message for refused files ----

TEST(RefusedModules, OneFileIsNamedAloneAndManyInOneMessage)
{
    app_test::ScopedInterfaceLanguage english(kQWEnglish);
    std::vector<std::wstring> names;
    for (int i = 1; i <= 25; ++i) names.push_back(L"bad" + std::to_wstring(i) + L".qwd");
    auto const first = [&names](size_t count) { return std::vector<std::wstring>(names.begin(), names.begin() + count); };
    auto const lines = [&names](size_t count) {
        std::wstring text;
        for (size_t i = 0; i < count; ++i) text += (i ? L"\n" : L"") + names[i];
        return text;
    };
    std::wstring const head = L" files could not be opened, either because they are invalid dictionary files, or "
                              L"because of a Windows system error:\n\n";
    struct Case {
        size_t count;
        std::wstring expected;
    } const cases[] = {
        {0, L""},
        {1, startup_test::RefusedText(L"bad1.qwd")},
        {2, L"2" + head + lines(2)},
        {20, L"20" + head + lines(20)},
        {21, L"21" + head + lines(20) + L"\n... and 1 more."},
        {25, L"25" + head + lines(20) + L"\n... and 5 more."},
    };
    for (Case const& c : cases) EXPECT_EQ(RefusedModulesText(first(c.count)), c.expected) << c.count;
}

TEST(RefusedModules, TheMessageIsInTheInterfaceLanguage)
{
    app_test::ScopedInterfaceLanguage german(kQWGerman);
    std::vector<std::wstring> names(22, L"x.qwd");
    std::wstring const text = RefusedModulesText(names);
    EXPECT_EQ(text.rfind(L"22 Dateien konnten nicht geöffnet werden", 0), 0u) << text;
    EXPECT_NE(text.find(L"\n... und 2 weitere."), std::wstring::npos) << text;
}

}  // namespace
