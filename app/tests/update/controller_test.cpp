// The controller with real worker threads against an in-process server, a window standing in for
// the frame, a recording message sink and recording (or real) installer runners.
#include "http_test_server.h"

#include "controller_test_support.h"
#include "update_crypto.h"

#include "progress_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

namespace {

using classlib_test::HttpTestServer;
using update_test::CancelEveryDialog;
using update_test::ControllerTest;
using update_test::RecordingRunner;
using update_test::ScopedDialogHook;

TEST_F(ControllerTest, ManualCheckAnswersUpToDate)
{
    Route("/sorvo/windows/version.xml", VersionFile("1.0.5", "/Sorvo-setup.exe"));
    theApp.SetSettingInt(kQWSettingLastUpdate, 20200101);
    controller->OnCheckForUpdates();
    EXPECT_NE(controller->ProgressWindow(), nullptr);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(controller->ProgressWindow(), nullptr);
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].stringId, 13500u);
    EXPECT_EQ(sink.Messages()[0].text, L"Your software is already up to date.");
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingLastUpdate), 20261212);
    EXPECT_GE(frame.progressMessages, 3);  // (0, 100), (50, 100), (100, 100), sent by the worker
}

TEST_F(ControllerTest, ChannelPicksTheVersionFile)
{
    Route("/sorvo/windows/version-beta.xml", VersionFile("1.0.5", "/x.exe"));
    Route("/sorvo/windows/version-alpha.xml", VersionFile("1.0.5", "/x.exe"));
    for (int channel : {1, 2}) {
        theApp.SetSettingInt(kQWSettingUseBetaUpdater, channel);
        controller->OnCheckForUpdates();
        ASSERT_TRUE(WaitIdle());
    }
    std::vector<std::string> const requests = DocumentRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /sorvo/windows/version-beta.xml ", 0), 0u);
    EXPECT_EQ(requests[1].rfind("GET /sorvo/windows/version-alpha.xml ", 0), 0u);
}

TEST_F(ControllerTest, NewerVersionIsOfferedDownloadedAndLaunched)
{
    std::string const installer = "MZ new installer bytes";
    Route("/sorvo/windows/version.xml", VersionFile("1.0.6b1", "/dl/Sorvo-setup.exe?x=1", Sha(installer)));
    Route("/dl/Sorvo-setup.exe?x=1", Ok(installer));
    sink.answer = IDYES;
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitFor([&] { return runner->Launches().size() == 1; }));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].stringId, 13550u);
    EXPECT_NE(sink.Messages()[0].text.find(L"(1.0.6b1)"), std::wstring::npos) << sink.Messages()[0].text;
    // Saved under a name of the program's own in the downloads folder, the program's folder untouched.
    std::vector<std::wstring> const downloads = update_test::ListFolder(Downloads());
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(runner->Launches()[0], Downloads() + L"\\" + downloads[0] + L" /VERYSILENT");
    EXPECT_EQ(update_test::ReadBytes(Downloads() + L"\\" + downloads[0]), installer);
    EXPECT_TRUE(update_test::ListFolder(programFolder.Path()).empty());
    // The progress dialog stays until the program quits or the user closes it.
    EXPECT_NE(controller->ProgressWindow(), nullptr);
    CancelProgress();
    EXPECT_FALSE(controller->Busy());
}

TEST_F(ControllerTest, InstallerThatFailsItsDigestIsNeverRun)
{
    Route("/sorvo/windows/version.xml", VersionFile("2.0.0", "/Sorvo-setup.exe", std::wstring(64, L'0')));
    Route("/Sorvo-setup.exe", Ok("tampered"));
    sink.answer = IDYES;
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(sink.Messages().size(), 2u);
    EXPECT_EQ(sink.Messages()[1].text, L"Trouble downloading Sorvo-setup.exe.");
    EXPECT_TRUE(runner->Launches().empty());
    EXPECT_TRUE(update_test::ListFolder(programFolder.Path()).empty());
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
    EXPECT_EQ(controller->ProgressWindow(), nullptr);
}

TEST_F(ControllerTest, CancellingTheInstallerDownloadEndsSilently)
{
    std::string const installer = "MZ" + std::string(300, 'x');
    Route("/sorvo/windows/version.xml", VersionFile("1.0.6", "/Sorvo-setup.exe", Sha(installer)));
    HttpTestServer::Response drip = Ok(installer);
    drip.dripIntervalMs = 100;
    Route("/Sorvo-setup.exe", drip);
    sink.answer = IDYES;
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitFor([&] { return frame.progressMessages >= 5; }));  // the download is under way
    CancelProgress();
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([&] { return WorkersDone(); }));
    PumpFor(100);
    EXPECT_EQ(sink.Messages().size(), 1u);  // only the question: a cancel is no trouble
    EXPECT_TRUE(runner->Launches().empty());
    EXPECT_TRUE(update_test::ListFolder(programFolder.Path()).empty());
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
}

TEST_F(ControllerTest, NoOfferWhenTheVersionFileIsUseless)
{
    // Only the same version is "up to date"; a newer one that cannot be taken (no installer, no
    // digest) is a failed check.
    struct Case {
        char const* why;
        HttpTestServer::Response response;
        UINT said;
    } const cases[] = {
        {"same version", VersionFile("1.0.5", "/x.exe"), 13500},
        {"same version, no digest", VersionFile("1.0.5", ""), 13500},
        {"newer, no installer", VersionFile("1.0.6", "", Sha("MZ")), 13650},
        {"newer, no digest", VersionFile("1.0.6", "/x.exe"), 13650},
    };
    for (Case const& c : cases) {
        Route("/sorvo/windows/version.xml", c.response);
        sink.Clear();
        controller->OnCheckForUpdates();
        ASSERT_TRUE(WaitIdle()) << c.why;
        ASSERT_EQ(sink.Messages().size(), 1u) << c.why;
        if (c.said == 13500) EXPECT_EQ(sink.Messages()[0].stringId, 13500u) << c.why;
        else EXPECT_EQ(sink.Messages()[0].text.rfind(L"Could not check for updates: ", 0), 0u) << c.why;
    }
    EXPECT_TRUE(runner->Launches().empty());
}

TEST_F(ControllerTest, ACheckWithoutAReadableAnswerSaysSoOnlyWhenAsked)
{
    std::wstring const served = L"http://127.0.0.1:" + std::to_wstring(server.Port());
    std::wstring const nobody = L"http://127.0.0.1:" + std::to_wstring(classlib_test::ClosedPort());
    struct Case {
        char const* why;
        std::wstring server;
        HttpTestServer::Response response;
        bool signedByUs = true;
    } const cases[] = {
        {"404", served, Status(404)},
        {"500", served, Status(500)},
        {"not a property list", served, Ok("<html>hello</html>")},
        {"no version in it", served, Ok("<plist><dict><key>InstallerURL</key><string>http://x/y.exe</string></dict></plist>")},
        {"nobody listening", nobody, Status(404)},
        {"not signed", served, VersionFile("1.0.5", "/x.exe"), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.why);
        theApp.SetSettingString(kQWSettingUpdateServer, c.server);
        if (c.signedByUs) {
            Route("/sorvo/windows/version.xml", c.response);
        } else {
            server.Route("/sorvo/windows/version.xml", c.response);
            server.Route("/sorvo/windows/version.xml.sig", Status(404));
        }
        sink.Clear();
        controller->OnCheckForUpdates();
        ASSERT_TRUE(WaitIdle());
        ASSERT_EQ(sink.Messages().size(), 1u);
        EXPECT_EQ(sink.Messages()[0].text, L"Could not check for updates: the update server " + c.server +
                                               L" did not answer with readable version information.  Please try "
                                               L"again later.");
        // The automatic check keeps it to itself.
        sink.Clear();
        theApp.SetSettingInt(kQWSettingLastUpdate, 0);
        controller->AutoCheckForUpdate();
        ASSERT_TRUE(WaitIdle());
        EXPECT_TRUE(sink.Messages().empty());
    }
}

TEST_F(ControllerTest, AutomaticCheckFollowsItsScheduleAndStaysSilent)
{
    Route("/sorvo/windows/version.xml", VersionFile("1.0.5", "/x.exe"));
    struct Case {
        int lastUpdate;
        bool online;
        bool asks;
    } const cases[] = {
        {0, true, true},
        {20261206, true, true},    // six days back
        {20261207, true, false},   // five days back
        {20261220, true, false},   // ahead: the clock went back
        {20200101, false, false},  // offline: the date stays
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.lastUpdate);
        size_t const before = DocumentRequests().size();
        theApp.SetSettingInt(kQWSettingLastUpdate, c.lastUpdate);
        online = c.online;
        controller->AutoCheckForUpdate();
        EXPECT_EQ(controller->ProgressWindow(), nullptr);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(DocumentRequests().size() - before, c.asks ? 1u : 0u);
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingLastUpdate), c.asks ? 20261212 : c.lastUpdate);
    }
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(ControllerTest, ManualCheckDuringTheAutomaticOneJoinsIt)
{
    Route("/sorvo/windows/version.xml", After(500, VersionFile("1.0.5", "/x.exe")));
    controller->AutoCheckForUpdate();
    controller->OnCheckForUpdates();
    EXPECT_NE(controller->ProgressWindow(), nullptr);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(DocumentRequests().size(), 1u);
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].stringId, 13500u);
}

TEST_F(ControllerTest, ASecondCommandWhileBusySendsNoSecondRequest)
{
    Route("/sorvo/windows/modules.xml", After(600, Ok(ModuleList({}))));
    CancelEveryDialog dialogs;
    controller->OnDownloadModules();
    HWND const progress = controller->ProgressWindow();
    controller->OnDownloadModules();
    controller->OnCheckForUpdates();
    EXPECT_EQ(controller->ProgressWindow(), progress);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(DocumentRequests().size(), 1u);
    EXPECT_EQ(dialogs.opened, 1);
}

TEST_F(ControllerTest, CancelDuringTheListFetchOpensNoDialog)
{
    Route("/sorvo/windows/modules.xml", After(500, Ok(ModuleList({{"/m/en-fr.exe", "English", "French"}}))));
    int dialogs = 0;
    ScopedDialogHook hook([&](classlib::Dialog&) { ++dialogs; });
    controller->OnDownloadModules();
    CancelProgress();
    EXPECT_FALSE(controller->Busy());
    // The worker still ends and posts; its result is dropped.
    ASSERT_TRUE(WaitFor([&] { return WorkersDone(); }, 5000));
    PumpFor(200);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(ControllerTest, ALateCancelOfAnEarlierDialogCancelsNothing)
{
    Route("/sorvo/windows/modules.xml", After(400, Ok(ModuleList({}))));
    controller->OnDownloadModules();
    HWND const progress = controller->ProgressWindow();
    // A cancel that names another dialog (an earlier one, long gone) is ignored.
    SendMessageW(frame.window, update::kCloseProgressMessage, 0, reinterpret_cast<LPARAM>(frame.window));
    EXPECT_EQ(controller->ProgressWindow(), progress);
    EXPECT_TRUE(controller->Busy());
    CancelEveryDialog cancelling;
    ASSERT_TRUE(WaitIdle());
}

TEST_F(ControllerTest, ModuleListThatCannotBeFetchedSays13300)
{
    controller->OnDownloadModules();  // no route: 404
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].stringId, 13300u);
    EXPECT_EQ(sink.Messages()[0].style & MB_OK, static_cast<UINT>(MB_OK));
}

TEST_F(ControllerTest, PickedModulesAreDownloadedThenInstalledAfterTheViewLetGo)
{
    Route("/sorvo/windows/modules.xml",
          Ok(ModuleList({{"/m/en-fr.exe", "English", "French", "MZ installer one"},
                         {"/m/en-es.exe", "English", "Spanish", "MZ installer two"}})));
    Route("/m/en-fr.exe", Ok("MZ installer one"));
    Route("/m/en-es.exe", Ok("MZ installer two"));
    runner->outcomes = {RecordingRunner::Outcome::TimedOut, RecordingRunner::Outcome::Done};
    runner->seeFile = true;
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle());
    // Both ran (the first failed and was reported), in list order, while the frame was disabled.
    std::vector<std::wstring> const runs = runner->Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].rfind(Downloads() + L"\\module-", 0), 0u) << runs[0];
    EXPECT_NE(runs[0].find(L".exe /VERYSILENT [MZ installer one] disabled"), std::wstring::npos) << runs[0];
    EXPECT_NE(runs[1].find(L".exe /VERYSILENT [MZ installer two] disabled"), std::wstring::npos) << runs[1];
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, L"Trouble installing en-fr.exe.");
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"open modules", "release", "close", "rescan"}));
    EXPECT_TRUE(IsWindowEnabled(frame.window));
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
}

// Runs no installer; calls `during` in each run, while the controller waits for it.
class WatchingRunner : public InstallerRunner {
public:
    bool Launch(std::wstring const&, std::wstring const&) override { return false; }
    Outcome RunAndWait(std::wstring const&, std::wstring const&, DWORD) override
    {
        ++runs;
        if (during) during();
        return Outcome::Done;
    }
    std::function<void()> during;
    int runs = 0;
};

TEST_F(ControllerTest, CancelWhileInstallingOnlyClosesThatModulesDialog)
{
    Route("/sorvo/windows/modules.xml",
          Ok(ModuleList({{"/m/en-fr.exe", "English", "French", "MZ installer one"},
                         {"/m/en-es.exe", "English", "Spanish", "MZ installer two"}})));
    Route("/m/en-fr.exe", Ok("MZ installer one"));
    Route("/m/en-es.exe", Ok("MZ installer two"));
    auto const watching = std::make_shared<WatchingRunner>();
    UseRunner(watching);

    std::vector<std::wstring> labels;
    std::vector<bool> busyAfterCancel;
    watching->during = [&] {
        HWND const progress = controller->ProgressWindow();
        wchar_t label[128] = {};
        if (progress) GetDlgItemTextW(progress, 2002, label, 128);
        labels.push_back(label);
        if (!progress) return;
        // The user presses Cancel while this installer runs: its dialog goes, the rest goes on.
        SendMessageW(progress, WM_COMMAND, IDCANCEL, 0);
        PumpFor(100);
        EXPECT_EQ(controller->ProgressWindow(), nullptr);
        busyAfterCancel.push_back(controller->Busy());
    };
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(watching->runs, 2);
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"Installing en-fr.exe...", L"Installing en-es.exe..."}));
    EXPECT_EQ(busyAfterCancel, (std::vector<bool>{true, true}));
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"open modules", "release", "close", "rescan"}));
    EXPECT_TRUE(IsWindowEnabled(frame.window));
    EXPECT_EQ(controller->ProgressWindow(), nullptr);
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
}

TEST_F(ControllerTest, AFailedModuleDownloadLeavesNothingOfTheRun)
{
    Route("/sorvo/windows/modules.xml",
          Ok(ModuleList({{"/m/en-fr.exe", "English", "French", "MZ installer one"}, {"/m/en-es.exe", "English", "Spanish"}})));
    Route("/m/en-fr.exe", Ok("MZ installer one"));  // the second answers 404
    update_test::WriteBytes(dataFolder.Path() + L"\\en-es.exe", "an earlier file of that name");
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, L"Trouble downloading en-es.exe.");
    EXPECT_TRUE(runner->Runs().empty());
    EXPECT_EQ(update_test::ListFolder(dataFolder.Path()), (std::vector<std::wstring>{L"downloads\\", L"en-es.exe"}));
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
    EXPECT_EQ(update_test::ReadBytes(dataFolder.Path() + L"\\en-es.exe"), "an earlier file of that name");
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"open modules", "release", "rescan"}));
}

TEST_F(ControllerTest, DialogCancelStartsNoDownload)
{
    Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/en-fr.exe", "English", "French"}})));
    CancelEveryDialog cancelling;
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(DocumentRequests().size(), 1u);
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(ControllerTest, FrameAnswersDuringADripAndCancelEndsIt)
{
    Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/slow.exe", "English", "French", std::string(200, 'x')}})));
    HttpTestServer::Response drip = Ok(std::string(200, 'x'));
    drip.dripIntervalMs = 100;
    Route("/m/slow.exe", drip);
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitFor([&] { return frame.progressMessages >= 4; }));
    // The user-interface thread is free: another process's message is answered at once.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(update_test::SendFromOtherThread(frame.window, WM_NULL, 1000, answer));
    // The body takes 20 seconds to drip: every bound below tells a cancel that waits for it apart.
    CancelProgress();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, L"Trouble downloading slow.exe.");
    // The worker, no longer waited for, removes what it wrote as it ends.
    ASSERT_TRUE(WaitFor([&] { return WorkersDone(); }, 5000));
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
}

// Whether the thread's queue holds a quit, which stays there.
bool QuitQueued()
{
    MSG quit;
    return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

TEST_F(ControllerTest, ShutdownDuringADripLeavesNoWorker)
{
    Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/slow.exe", "English", "French", std::string(500, 'x')}})));
    HttpTestServer::Response drip = Ok(std::string(500, 'x'));
    drip.dripIntervalMs = 100;
    Route("/m/slow.exe", drip);
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    // File > Exit posts the quit before the frame goes, so the shutdown finds it queued; a quit
    // that the program's loop took first is not there.
    for (bool const quitQueued : {false, true}) {
        SCOPED_TRACE(quitQueued ? "quit queued" : "no quit queued");
        UseRunner(runner);
        int const progressBefore = frame.progressMessages;
        controller->OnDownloadModules();
        ASSERT_TRUE(WaitFor([&] { return frame.progressMessages >= progressBefore + 4; }));
        if (quitQueued) PostQuitMessage(0);
        EXPECT_TRUE(controller->Shutdown(5000));  // the body would take 50 seconds to drip
        EXPECT_TRUE(WorkersDone());
        EXPECT_EQ(controller->ProgressWindow(), nullptr);
        EXPECT_EQ(QuitQueued(), quitQueued);  // left for the program's loop
        classlib_test::DrainQuit();
        PumpFor(200);
        EXPECT_TRUE(sink.Messages().empty());  // nobody is told after shutdown
        EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
    }
}

// A server that takes the request and never answers: the worker waits in WinInet, where closing
// a handle does not end the wait.
class SilentServerTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        UsePatientLimits();
        silent = Ok("never sent");
        silent.silenceMs = 60000;
    }
    // Starts `operation` and returns once its last request reached the server.
    void StartAndWaitForTheServer(char const* operation)
    {
        std::string const what = operation;
        size_t requests = server.RequestCount() + 1;
        if (what == "check") {
            Route("/sorvo/windows/version.xml", silent);
            controller->OnCheckForUpdates();
        } else if (what == "list") {
            Route("/sorvo/windows/modules.xml", silent);
            controller->OnDownloadModules();
        } else if (what == "module") {
            Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/silent.exe", "English", "French"}})));
            Route("/m/silent.exe", silent);
            controller->OnDownloadModules();
            requests += 2;  // the list's signature, then the module
        } else {
            Route("/sorvo/windows/version.xml", VersionFile("1.0.6", "/Sorvo-setup.exe", Sha("never sent")));
            Route("/Sorvo-setup.exe", silent);
            sink.answer = IDYES;
            controller->OnCheckForUpdates();
            requests += 2;  // the version file's signature, then the installer
        }
        ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == requests; }));
        PumpFor(200);  // the worker is well inside its wait
        ASSERT_TRUE(controller->Busy());
        ASSERT_EQ(controller->RunningWorkers(), 1u);
    }

    HttpTestServer::Response silent;
    ScopedDialogHook hook{[](classlib::Dialog& dialog) { TickAllAndDownload(dialog); }};
};

TEST_F(SilentServerTest, CancelFreesTheInterfaceAndTheWorkerEndsAtOnce)
{
    for (char const* operation : {"check", "list", "module", "installer"}) {
        SCOPED_TRACE(operation);
        StartAndWaitForTheServer(operation);
        if (HasFatalFailure()) return;
        if (std::string(operation) == "module") {
            // The worker's label reached the dialog through the controller's slot.
            wchar_t label[128] = {};
            GetDlgItemTextW(controller->ProgressWindow(), 2002, label, 128);
            EXPECT_EQ(std::wstring(label), L"Downloading silent.exe...");
        }
        // The interface is free at once; the worker, whose wait may last 20 seconds, ends well
        // within this bound.
        CancelProgress();
        EXPECT_FALSE(controller->Busy());
        EXPECT_TRUE(WaitFor([&] { return WorkersDone(); }, 5000));
        EXPECT_TRUE(runner->Launches().empty());
        EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
        EXPECT_TRUE(update_test::ListFolder(programFolder.Path()).empty());
        sink.Clear();
        sink.answer = IDOK;
    }
}

TEST_F(SilentServerTest, ClosingDuringABlockedDownloadEndsEveryWorker)
{
    StartAndWaitForTheServer("module");
    EXPECT_TRUE(controller->Shutdown(5000));  // bounded well below the 20 seconds of one network wait
    EXPECT_EQ(controller->RunningWorkers(), 0u);
    EXPECT_EQ(controller->ProgressWindow(), nullptr);
    PumpFor(100);
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_TRUE(frame.calls == std::vector<std::string>{"open modules"});
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
}

TEST_F(ControllerTest, ForgedMessagesChangeNothing)
{
    // While nothing runs: results of every kind (7 would close every dictionary), labels and
    // progress with made-up parameters.
    for (WPARAM code : {0, 1, 2, 5, 6, 7, 8, 9}) PostMessageW(frame.window, update::kUpdateResultMessage, code, 0);
    PostMessageW(frame.window, update::kUpdateResultMessage, 8, 3);
    PostMessageW(frame.window, update::kProgressLabelMessage, 0, 1);
    PostMessageW(frame.window, update::kProgressLabelMessage, 0, 0x0BADF00D);
    PostMessageW(frame.window, update::kDownloadProgressMessage, 5, 10);
    PumpFor(200);
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ(controller->ProgressWindow(), nullptr);
    EXPECT_FALSE(controller->Busy());

    // While the progress dialog is open: labels and progress with random parameters, to the frame
    // and to the dialog itself, and results the worker did not post.
    Route("/sorvo/windows/modules.xml", After(600, Ok(ModuleList({}))));
    CancelEveryDialog dialogs;
    controller->OnDownloadModules();
    HWND const progress = controller->ProgressWindow();
    ASSERT_NE(progress, nullptr);
    // The worker's own progress reaches the bar (half way while the server keeps silent).
    HWND const bar = GetDlgItem(progress, 2001);
    auto barState = [bar] {
        PBRANGE range{};
        SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        return std::make_tuple(static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)), range.iLow, range.iHigh);
    };
    ASSERT_TRUE(WaitFor([&] { return barState() == std::make_tuple(50, 0, 100); }, 2000));
    wchar_t before[128] = {};
    GetDlgItemTextW(progress, 2002, before, 128);
    unsigned seed = 12345;
    for (int i = 0; i < 20; ++i) {
        seed = seed * 1103515245u + 12345u;
        LPARAM const random = (static_cast<LPARAM>(seed) << 13) ^ static_cast<LPARAM>(seed);
        PostMessageW(frame.window, update::kProgressLabelMessage, 0, random);
        PostMessageW(progress, QWProgressDialog::kLabelMessage, 0, random);
        PostMessageW(frame.window, update::kDownloadProgressMessage, static_cast<WPARAM>(random), random);
        // Small numbers too, as a worker's own would be.
        PostMessageW(frame.window, update::kDownloadProgressMessage, 7, i);
    }
    for (WPARAM code : {7, 6, 0}) PostMessageW(frame.window, update::kUpdateResultMessage, code, 0);
    PumpFor(150);
    EXPECT_EQ(controller->ProgressWindow(), progress);
    EXPECT_TRUE(controller->Busy());
    wchar_t after[128] = {};
    GetDlgItemTextW(progress, 2002, after, 128);
    EXPECT_EQ(std::wstring(after), std::wstring(before));
    EXPECT_EQ(barState(), std::make_tuple(50, 0, 100));
    // The real result still comes through.
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(frame.calls, std::vector<std::string>{"open modules"});
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(ControllerTest, RepeatedOperationsReturnToTheirStartingCounts)
{
    Route("/sorvo/windows/version.xml", VersionFile("1.0.5", "/x.exe"));
    Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/en-fr.exe", "English", "French", "MZ installer"}})));
    Route("/m/en-fr.exe", Ok("MZ installer"));
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    auto cycle = [&](int i) {
        controller->OnCheckForUpdates();
        ASSERT_TRUE(WaitIdle());
        // Every other download fails (404).
        Route("/m/en-fr.exe", i % 2 ? Status(404) : Ok("MZ installer"));
        controller->OnDownloadModules();
        ASSERT_TRUE(WaitIdle());
        ASSERT_TRUE(WaitFor([&] { return WorkersDone(); }));
    };
    // Counted once everything settled: the server's answer threads end a moment after the answer.
    auto settledCounts = [&] {
        PumpFor(300);
        return update_test::CountResources();
    };
    // The first runs of each kind load what stays loaded (libraries, the platform's caches).
    cycle(0);
    cycle(1);
    update_test::ResourceCounts const before = settledCounts();
    for (int i = 2; i < 22; ++i) cycle(i);
    // The platform's network requests run on its thread pool, which keeps a worker it no longer
    // needs for some seconds (and not always the oldest one): every thread the cycles added must
    // have ended within a bounded wait, and what their handles held with them.
    update_test::ResourceCounts after;
    WaitFor([&] {
        after = settledCounts();
        return after.threads <= before.threads;
    }, 15000);
    EXPECT_LE(after.threads, before.threads);
    // Wine creates the event of a contended lock the first time it is contended, which may
    // happen in any cycle; one such event is no leak. Every other kind must balance exactly.
    for (auto const& kind : after.handlesByType) {
        int const was = before.handlesByType.count(kind.first) ? before.handlesByType.at(kind.first) : 0;
        if (kind.first == L"Event") {
            EXPECT_LE(kind.second, was + 1) << "events";
        } else {
            EXPECT_EQ(kind.second, was) << std::string(kind.first.begin(), kind.first.end());
        }
    }
    EXPECT_LE(after.handles, before.handles + 1);
    EXPECT_EQ(after.windows, before.windows);
}

}  // namespace

namespace {

// Every file of a folder, with its path below the folder ("sorvo/windows/modules.xml").
void CollectFiles(std::wstring const& folder, std::string const& prefix, std::vector<std::pair<std::string, std::wstring>>& out)
{
    for (std::wstring const& name : update_test::ListFolder(folder)) {
        std::string const plain(name.begin(), name.end());
        if (!name.empty() && name.back() == L'\\') {
            CollectFiles(folder + L"\\" + name.substr(0, name.size() - 1), prefix + plain.substr(0, plain.size() - 1) + "/",
                         out);
        } else {
            out.emplace_back(prefix + plain, folder + L"\\" + name);
        }
    }
}

std::wstring TestFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring const full = path;
    return full.substr(0, full.find_last_of(L"\\/"));
}

TEST_F(ControllerTest, ModulesOfAGeneratedSiteInstallWithTheRealRunner)
{
    // The site tools/updatesite made of two fixture modules, served as it is, its port filled in.
    std::vector<std::pair<std::string, std::wstring>> files;
    CollectFiles(TestFolder() + L"\\updatesite", "/", files);
    ASSERT_FALSE(files.empty());
    std::string const port = std::to_string(server.Port());
    for (auto const& file : files) {
        std::string body = update_test::ReadBytes(file.second);
        if (update_test::IsSignedDocumentPath(file.first)) {
            // The site's own signature holds for the document as the site wrote it.
            update_test::Bytes const signature = update_test::ReadBytes(file.second + L".sig");
            EXPECT_TRUE(update::VerifyDocumentSignature(body, signature, update::TrustedUpdateKey())) << file.first;
        }
        if (file.first.size() > 4 && file.first.compare(file.first.size() - 4, 4, ".sig") == 0) continue;
        for (size_t at = body.find("@PORT@"); at != std::string::npos; at = body.find("@PORT@", at))
            body.replace(at, 6, port);
        Route(file.first, Ok(body));
    }
    wchar_t local[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, local, CSIDL_LOCAL_APPDATA, TRUE));
    std::wstring const installed = std::wstring(local) + L"\\Kestrivanta\\dictionaries\\";
    for (wchar_t const* name : {L"freedict-eng-deu.qwd", L"freedict-eng-fra.qwd"}) DeleteFileW((installed + name).c_str());

    UseRunner(std::make_shared<ShellInstallerRunner>());

    // The site's version files name this build.
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].stringId, 13500u);

    int lines = 0;
    ScopedDialogHook hook([&](classlib::Dialog& dialog) {
        lines = ListView_GetItemCount(GetDlgItem(dialog.Handle(), 2201));
        TickAllAndDownload(dialog);
    });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle(30000));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(sink.Messages().size(), 1u);  // no trouble reported
    EXPECT_EQ(update_test::ReadBytes(installed + L"freedict-eng-fra.qwd"),
              update_test::Bytes("fixture module English-French\n"));
    EXPECT_EQ(update_test::ReadBytes(installed + L"freedict-eng-deu.qwd"),
              update_test::Bytes("fixture module English-German, a little longer\n"));
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"open modules", "release", "close", "rescan"}));
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());  // the installers ran and went
    for (wchar_t const* name : {L"freedict-eng-deu.qwd", L"freedict-eng-fra.qwd"}) DeleteFileW((installed + name).c_str());
}

// ---- Exit, quit and start ----

// Holds each installer start (on its worker) until the test lets it go, then fails it. Each
// start's thread is kept, so that the test can wait for one to end without answering messages.
class HeldStartRunner : public InstallerRunner {
public:
    HeldStartRunner()
    {
        for (HANDLE& event : release) event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~HeldStartRunner() override
    {
        for (HANDLE event : release) CloseHandle(event);
        for (HANDLE thread : threads)
            if (thread) CloseHandle(thread);
    }
    bool Launch(std::wstring const&, std::wstring const&) override
    {
        int const which = entered++;
        if (which < 3) {
            DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &threads[which], SYNCHRONIZE,
                            FALSE, 0);
            WaitForSingleObject(release[which], 10000);
        }
        ++returned;
        return false;
    }
    Outcome RunAndWait(std::wstring const&, std::wstring const&, DWORD) override { return Outcome::NotStarted; }

    HANDLE release[3] = {};
    HANDLE threads[3] = {};
    std::atomic<int> entered{0};
    std::atomic<int> returned{0};
};

TEST_F(ControllerTest, ShutdownWaitsForEveryWorkerWhileTheirResultsArrive)
{
    auto const held = std::make_shared<HeldStartRunner>();
    UseRunner(held);

    std::string const installer = "MZ installer held at its start";
    Route("/sorvo/windows/version.xml", VersionFile("1.0.6", "/Sorvo-setup.exe", Sha(installer)));
    Route("/Sorvo-setup.exe", Ok(installer));
    sink.answer = IDYES;
    // Three installer downloads, each left by the user while its worker starts the installer.
    for (int i = 0; i < 3; ++i) {
        controller->OnCheckForUpdates();
        ASSERT_TRUE(WaitFor([&] { return held->entered == i + 1; }));
        CancelProgress();
    }
    ASSERT_EQ(controller->RunningWorkers(), 3u);

    // The first worker ends before the shutdown; its result waits in the queue, unanswered.
    SetEvent(held->release[0]);
    ASSERT_EQ(WaitForSingleObject(held->threads[0], 5000), WAIT_OBJECT_0);
    // Inside the shutdown's wait for the second worker, that result lets the ended first worker
    // go and releases the second; the second's result releases the third. A wait that walked the
    // list being reaped would pass over the third and leave it running.
    int const resultsBefore = frame.resultMessages;
    frame.onResult = [&] {
        if (held->returned >= 1) SetEvent(held->release[1]);
        if (held->returned >= 2) SetEvent(held->release[2]);
    };
    EXPECT_TRUE(controller->Shutdown(5000));
    frame.onResult = nullptr;
    EXPECT_GE(frame.resultMessages - resultsBefore, 1);  // a result came in during the wait
    EXPECT_EQ(held->returned.load(), 3);
    EXPECT_EQ(controller->RunningWorkers(), 0u);
    PumpFor(100);
    // Nobody is told of the dropped downloads, and nothing starts after the shutdown.
    ASSERT_EQ(sink.Messages().size(), 3u);
    for (auto const& message : sink.Messages()) EXPECT_EQ(message.stringId, 13550u);
    size_t const requests = server.RequestCount();
    controller->OnCheckForUpdates();
    EXPECT_FALSE(controller->Busy());
    EXPECT_EQ(controller->RunningWorkers(), 0u);
    EXPECT_EQ(server.RequestCount(), requests);
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
}

TEST_F(ControllerTest, AQuitBetweenInstallersStartsNoFurtherOne)
{
    Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/one.exe", "English", "French", "MZ one"},
                                                       {"/m/two.exe", "English", "German", "MZ two"},
                                                       {"/m/three.exe", "English", "Spanish", "MZ three"}})));
    Route("/m/one.exe", Ok("MZ one"));
    Route("/m/two.exe", Ok("MZ two"));
    Route("/m/three.exe", Ok("MZ three"));
    // Any program can post the frame its quit message; the frame posts the quit.
    runner->onStart = [](std::wstring const&) { PostQuitMessage(0); };
    runner->outcomes = {InstallerRunner::Outcome::TimedOut};  // as the quit cuts the wait short
    runner->seeFile = true;
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle());
    std::vector<std::wstring> const runs = runner->Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].find(L"[MZ one]"), std::wstring::npos) << runs[0];
    // The quit is still there for the program's loop.
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    classlib_test::DrainQuit();
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());  // the second and third went unstarted
    EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "rescan"), 1);
    EXPECT_EQ(frame.calls.back(), "rescan");
    EXPECT_TRUE(sink.Messages().empty());  // no box while the program goes
    EXPECT_TRUE(IsWindowEnabled(frame.window));
}

TEST_F(ControllerTest, AnInstallerCannotBeReplacedBetweenItsCheckAndItsStart)
{
    std::string const installer = "MZ the checked installer";
    Route("/sorvo/windows/version.xml", VersionFile("1.0.6", "/Sorvo-setup.exe", Sha(installer)));
    Route("/Sorvo-setup.exe", Ok(installer));
    Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/one.exe", "English", "French", installer}})));
    Route("/m/one.exe", Ok(installer));
    update_test::Bytes const other = "MZ another program";
    std::wstring const replacement = dataFolder.Path() + L"\\replacement.exe";
    struct Attempts {
        bool written = false, replaced = false, deleted = false, renamed = false;
    };
    std::vector<Attempts> attempts;
    // Another process of the same user tries, right before the start, every way to change the file.
    runner->onStart = [&](std::wstring const& path) {
        Attempts tried;
        DWORD const everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        HANDLE const file = CreateFileW(path.c_str(), GENERIC_WRITE, everyShare, nullptr, OPEN_EXISTING, 0, nullptr);
        tried.written = file != INVALID_HANDLE_VALUE;
        if (tried.written) CloseHandle(file);
        update_test::WriteBytes(replacement, other);
        tried.replaced = MoveFileExW(replacement.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
        tried.renamed = MoveFileW(path.c_str(), (path + L".moved").c_str()) != FALSE;
        tried.deleted = DeleteFileW(path.c_str()) != FALSE;
        DeleteFileW(replacement.c_str());
        attempts.push_back(tried);
    };
    runner->seeFile = true;
    sink.answer = IDYES;
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitFor([&] { return runner->Launches().size() == 1; }));
    CancelProgress();
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(runner->Runs().size(), 1u);
    // Both the program's installer and the module's started as checked.
    std::wstring const seen = L"[" + std::wstring(installer.begin(), installer.end()) + L"]";
    EXPECT_NE(runner->Launches()[0].find(seen), std::wstring::npos) << runner->Launches()[0];
    EXPECT_NE(runner->Runs()[0].find(seen), std::wstring::npos) << runner->Runs()[0];
    ASSERT_EQ(attempts.size(), 2u);
    for (Attempts const& tried : attempts) {
        EXPECT_FALSE(tried.written);
        EXPECT_FALSE(tried.replaced);
        EXPECT_FALSE(tried.renamed);
        EXPECT_FALSE(tried.deleted);
    }
}

TEST_F(ControllerTest, WithoutAPerUserFolderNothingIsDownloaded)
{
    UpdateSeams seams;
    seams.today = [] { return update::LocalDate{2026, 12, 12}; };
    seams.connected = [] { return true; };
    seams.programFolder = [this] { return programFolder.Path(); };
    seams.dataFolder = [] { return std::wstring(); };
    seams.runner = runner;
    controller->Shutdown();
    controller = std::make_unique<UpdateController>(frame, seams);
    frame.controller = controller.get();

    std::string const installer = "MZ installer";
    Route("/sorvo/windows/version.xml", VersionFile("1.0.6", "/Sorvo-setup.exe", Sha(installer)));
    Route("/Sorvo-setup.exe", Ok(installer));
    Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/one.exe", "English", "French", installer}})));
    Route("/m/one.exe", Ok(installer));
    sink.answer = IDYES;
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitIdle());
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(sink.Messages().size(), 3u);
    EXPECT_EQ(sink.Messages()[0].stringId, 13550u);
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(sink.Messages()[i].stringId, 13660u);
        EXPECT_EQ(sink.Messages()[i].text, L"There is no folder for downloads: the system names no application data "
                                           L"folder for your account, so nothing can be downloaded.");
    }
    for (std::string const& request : DocumentRequests()) {
        EXPECT_EQ(request.find("Sorvo-setup.exe"), std::string::npos);
        EXPECT_EQ(request.find("one.exe"), std::string::npos);
    }
    EXPECT_TRUE(runner->Launches().empty());
    EXPECT_TRUE(runner->Runs().empty());
    EXPECT_TRUE(update_test::ListFolder(programFolder.Path()).empty());
}

TEST_F(ControllerTest, TheStartUpSweepDeletesOnlyTheProgramsDownloads)
{
    ASSERT_TRUE(update_test::WriteBytes(dataFolder.Path() + L"\\placeholder", ""));
    CreateDirectoryW(Downloads().c_str(), nullptr);
    for (wchar_t const* name : {L"module-0123abcd.exe", L"program-89ABCDEF.exe", L"module-00000000.exe.part",
                                L"notes.txt", L"module-xyz.exe", L"Sorvo.exe", L"program-0123abcd.exe.old"})
        ASSERT_TRUE(update_test::WriteBytes(Downloads() + L"\\" + name, "x"));
    controller->Shutdown();
    controller.reset();
    frame.controller = nullptr;
    UpdateSeams seams;
    seams.dataFolder = [this] { return dataFolder.Path(); };
    controller = std::make_unique<UpdateController>(frame, seams);
    frame.controller = controller.get();
    EXPECT_EQ(update_test::ListFolder(Downloads()),
              (std::vector<std::wstring>{L"Sorvo.exe", L"module-xyz.exe", L"notes.txt", L"program-0123abcd.exe.old"}));
}

TEST(ShellInstallerRunnerTest, AQuitDoesNotCutTheWaitForARunningInstallerShort)
{
    std::wstring const installer = TestFolder() + L"\\update_installer_stand_in.exe";
    ASSERT_NE(GetFileAttributesW(installer.c_str()), INVALID_FILE_ATTRIBUTES);
    ShellInstallerRunner runner;
    PostQuitMessage(0);
    // Done only once the process ended with its exit code; cut short, the wait says TimedOut.
    EXPECT_EQ(runner.RunAndWait(installer, L"/VERYSILENT", 10000), InstallerRunner::Outcome::Done);
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // left for the program's loop
    classlib_test::DrainQuit();
}

// A message that only a wait which takes posted messages answers: its handler lets the stand-in
// installer end.
constexpr UINT kLetTheInstallerEnd = WM_APP + 0x2A;
HANDLE gInstallerMayEnd = nullptr;

LRESULT CALLBACK InstallerEndingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kLetTheInstallerEnd) {
        SetEvent(gInstallerMayEnd);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// After the quit the program's windows are hidden and let go of, but the installer still writes
// the modules: the wait answers everything the thread gets, posted messages too, until the
// installer ended, and the quit stays for the program's loop.
TEST(ShellInstallerRunnerTest, AfterAQuitTheWaitForAnInstallerAnswersPostedMessagesAndKeepsTheQuit)
{
    std::wstring const installer = TestFolder() + L"\\update_installer_stand_in.exe";
    ASSERT_NE(GetFileAttributesW(installer.c_str()), INVALID_FILE_ATTRIBUTES);
    std::wstring const eventName = L"SorvoStandInMayEnd" + std::to_wstring(GetCurrentProcessId());
    gInstallerMayEnd = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(gInstallerMayEnd, nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &InstallerEndingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SorvoInstallerEnding";
    RegisterClassW(&windowClass);
    HWND const window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    PostQuitMessage(0);
    // Posted once the wait has met the quit.
    std::thread poster([window] {
        Sleep(300);
        PostMessageW(window, kLetTheInstallerEnd, 0, 0);
    });
    ShellInstallerRunner runner;
    InstallerRunner::Outcome const outcome = runner.RunAndWait(installer, eventName, 15000);
    bool const answered = WaitForSingleObject(gInstallerMayEnd, 0) == WAIT_OBJECT_0;
    poster.join();
    MSG quit;
    bool const quitKept = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    SetEvent(gInstallerMayEnd);  // a stand-in left waiting ends now
    classlib_test::DrainQuit();
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    CloseHandle(std::exchange(gInstallerMayEnd, nullptr));
    EXPECT_TRUE(answered);
    EXPECT_EQ(outcome, InstallerRunner::Outcome::Done);
    EXPECT_TRUE(quitKept);
}

// What the shell runner asked ShellExecuteExW for, and whether the start gave a process handle.
struct ShellStart {
    ULONG mask = 0;
    std::wstring file;
    std::wstring parameters;
    bool gotProcess = false;
    DWORD thread = 0;
};
std::vector<ShellStart> gShellStarts;
std::mutex gShellStartsLock;

BOOL WINAPI RecordingShellExecute(SHELLEXECUTEINFOW* info)
{
    BOOL const started = ShellExecuteExW(info);
    ShellStart start;
    start.mask = info->fMask;
    start.file = info->lpFile ? info->lpFile : L"";
    start.parameters = info->lpParameters ? info->lpParameters : L"";
    start.gotProcess = started && info->hProcess;
    start.thread = GetCurrentThreadId();
    std::lock_guard<std::mutex> hold(gShellStartsLock);
    gShellStarts.push_back(start);
    return started;
}

TEST(ShellInstallerRunnerTest, ALaunchFromAWorkerKeepsNoHandleOfTheStartedProcess)
{
    std::wstring const installer = TestFolder() + L"\\update_installer_stand_in.exe";
    ASSERT_NE(GetFileAttributesW(installer.c_str()), INVALID_FILE_ATTRIBUTES);
    auto const processHandles = [] { return update_test::CountResources().handlesByType[L"Process"]; };
    int const before = processHandles();
    {
        // The count sees a process handle when there is one.
        HANDLE const self = OpenProcess(SYNCHRONIZE, FALSE, GetCurrentProcessId());
        ASSERT_NE(self, nullptr);
        EXPECT_EQ(processHandles(), before + 1);
        CloseHandle(self);
    }
    gShellStarts.clear();
    ShellExecuteFunction const previous = SetShellExecuteFunctionForTests(&RecordingShellExecute);
    ShellInstallerRunner runner;
    bool launched = false;
    DWORD workerThread = 0;
    std::thread worker([&] {
        workerThread = GetCurrentThreadId();
        launched = runner.Launch(installer, L"/VERYSILENT");
    });
    worker.join();
    EXPECT_TRUE(launched);
    EXPECT_EQ(processHandles(), before);
    EXPECT_FALSE(runner.Launch(TestFolder() + L"\\no-such-installer.exe", L"/VERYSILENT"));
    EXPECT_EQ(processHandles(), before);
    SetShellExecuteFunctionForTests(previous);

    ASSERT_EQ(gShellStarts.size(), 2u);
    ShellStart const& start = gShellStarts[0];
    EXPECT_EQ(start.thread, workerThread);
    EXPECT_EQ(start.file, installer);
    EXPECT_EQ(start.parameters, L"/VERYSILENT");
    // Started before the call returns, though the worker has no message loop for the shell to
    // finish on; with the process's handle, so the start is known to have happened (and the
    // handle closed, as counted above); never with a box of the shell's.
    EXPECT_EQ(start.mask & SEE_MASK_NOASYNC, static_cast<ULONG>(SEE_MASK_NOASYNC));
    EXPECT_EQ(start.mask & SEE_MASK_NOCLOSEPROCESS, static_cast<ULONG>(SEE_MASK_NOCLOSEPROCESS));
    EXPECT_EQ(start.mask & SEE_MASK_FLAG_NO_UI, static_cast<ULONG>(SEE_MASK_FLAG_NO_UI));
    EXPECT_TRUE(start.gotProcess);
    EXPECT_EQ(gShellStarts[1].mask, start.mask);
    EXPECT_FALSE(gShellStarts[1].gotProcess);
}

// A read that WinInet leaves pending for good: the request's own record keeps what WinInet would
// write, so the worker leaves the moment it is cancelled or the program closes.
std::atomic<bool> gReadsPend{false};
std::atomic<int> gPendingReads{0};
classlib::InternetReadFunction gRealRead = nullptr;

BOOL WINAPI ReadThatPends(HINTERNET handle, void* buffer, DWORD size, DWORD* read)
{
    if (!gReadsPend)
        return gRealRead ? gRealRead(handle, buffer, size, read) : InternetReadFile(handle, buffer, size, read);
    ++gPendingReads;
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

class PendingReadTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        UsePatientLimits();
        gReadsPend = false;
        gPendingReads = 0;
        gRealRead = classlib::SetInternetReadFunctionForTests(&ReadThatPends);
    }
    void TearDown() override
    {
        ControllerTest::TearDown();
        classlib::SetInternetReadFunctionForTests(gRealRead);
        gReadsPend = false;
    }
    // Downloads a module whose body has arrived but whose read pends; returns once it does.
    void StartPendingDownload()
    {
        Route("/sorvo/windows/modules.xml", Ok(ModuleList({{"/m/stuck.exe", "English", "French"}})));
        Route("/m/stuck.exe", Ok("MZ installer"));
        hook_.reset();  // the hook in place before it is what a new one puts back
        hook_ = std::make_unique<ScopedDialogHook>([](classlib::Dialog& dialog) {
            gReadsPend = true;  // the list has been read; the module's read is the next
            TickAllAndDownload(dialog);
        });
        controller->OnDownloadModules();
        ASSERT_TRUE(WaitFor([&] { return gPendingReads.load() > 0; }));
        PumpFor(200);  // the worker is well inside its wait
        ASSERT_EQ(controller->RunningWorkers(), 1u);
    }

private:
    std::unique_ptr<ScopedDialogHook> hook_;
};

TEST_F(PendingReadTest, CancelEndsTheWorkerAtOnce)
{
    StartPendingDownload();
    if (HasFatalFailure()) return;
    // Bounded well below the 20 seconds any one network wait may last: a worker still inside
    // its read would not end in time.
    CancelProgress();
    EXPECT_FALSE(controller->Busy());
    EXPECT_TRUE(WaitFor([&] { return WorkersDone(); }, 5000));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, L"Trouble downloading stuck.exe.");
    EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
}

TEST_F(PendingReadTest, ClosingTheProgramEndsEveryWorker)
{
    // As the program closes by its Exit (the quit queued before the frame goes) or otherwise.
    for (bool const quitQueued : {false, true}) {
        SCOPED_TRACE(quitQueued ? "quit queued" : "no quit queued");
        UseRunner(runner);
        gReadsPend = false;
        gPendingReads = 0;
        StartPendingDownload();
        if (HasFatalFailure()) return;
        if (quitQueued) PostQuitMessage(0);
        EXPECT_TRUE(controller->Shutdown(5000));  // bounded well below the read's 20 seconds
        EXPECT_EQ(controller->RunningWorkers(), 0u);
        EXPECT_EQ(QuitQueued(), quitQueued);
        classlib_test::DrainQuit();
        PumpFor(100);
        EXPECT_TRUE(sink.Messages().empty());
        EXPECT_TRUE(update_test::ListFolder(Downloads()).empty());
    }
}

}  // namespace
