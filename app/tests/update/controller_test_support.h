// The controller's test bed: a window standing in for the frame (and the view behind it), a
// recording installer runner, a recording message sink and an in-process update server.
#pragma once

#include "http_test_server.h"

#include "update_controller.h"
#include "update_test_support.h"

#include "classlib/dialog.h"
#include "classlib/modal.h"
#include "classlib/thread.h"
#include "qwapp.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace update_test {

// Stands in for the frame: forwards the workers' messages to the controller, answers the
// installer's identification message, and records what the controller asks of the host.
class FrameStandIn : public UpdateHost {
public:
    FrameStandIn();
    ~FrameStandIn() override;
    FrameStandIn(FrameStandIn const&) = delete;
    FrameStandIn& operator=(FrameStandIn const&) = delete;

    HWND FrameWindow() override { return window; }
    void GetOpenModules(std::vector<update::OpenModule>& modules, std::vector<update::OpenModule>& conjugation) override;
    void ReleaseModules() override { calls.push_back("release"); }
    void CloseAllDictionaries() override { calls.push_back("close"); }
    void RescanAndRefresh() override { calls.push_back("rescan"); }

    HWND window = nullptr;
    UpdateController* controller = nullptr;
    std::vector<std::string> calls;
    std::vector<update::OpenModule> openModules;
    int progressMessages = 0;
    int resultMessages = 0;
    std::function<void()> onResult;  // called as each result message arrives, before the controller

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class RecordingRunner : public InstallerRunner {
public:
    explicit RecordingRunner(HWND frame) : frame_(frame) {}
    bool Launch(std::wstring const& path, std::wstring const& parameters) override;
    Outcome RunAndWait(std::wstring const& path, std::wstring const& parameters, DWORD milliseconds) override;
    std::vector<std::wstring> Launches() const;
    std::vector<std::wstring> Runs() const;

    std::deque<Outcome> outcomes;  // of the next runs; Done when empty
    bool seeFile = false;          // record each installer's content
    // Called with the installer's path as each start begins (Launch and RunAndWait), before
    // anything is recorded.
    std::function<void(std::wstring const& path)> onStart;

private:
    HWND frame_;
    mutable classlib::CriticalLock lock_;  // no handle of its own: the tests count handles
    std::vector<std::wstring> launches_;
    std::vector<std::wstring> runs_;
};

// Records every modal message and answers each with `answer`.
class Sink {
public:
    Sink();
    std::vector<classlib::ModalMessage> const& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }
    int answer = IDOK;

private:
    std::vector<classlib::ModalMessage> messages_;
    classlib::ScopedMessageSink scope_;
};

class ScopedDialogHook {
public:
    explicit ScopedDialogHook(classlib::DialogUpHook hook) : previous_(classlib::SetDialogUpHook(std::move(hook))) {}
    ~ScopedDialogHook() { classlib::SetDialogUpHook(std::move(previous_)); }
    ScopedDialogHook(ScopedDialogHook const&) = delete;
    ScopedDialogHook& operator=(ScopedDialogHook const&) = delete;

private:
    classlib::DialogUpHook previous_;
};

// While one lives, every dialog is cancelled as it comes up; `opened` counts them.
class CancelEveryDialog {
public:
    CancelEveryDialog()
        : hook_([this](classlib::Dialog& dialog) {
              ++opened;
              PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
          })
    {
    }
    int opened = 0;

private:
    ScopedDialogHook hook_;
};

struct ListedModule {
    std::string path;
    std::string language1;
    std::string language2;
    std::string installer = "MZ installer";  // the list gives its SHA-256
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves `response` at `path`; a version file or module list names itself `path` and gets
    // its signature by the trusted test key (tests of unsigned or misnamed documents route
    // through `server` directly).
    void Route(std::string const& path, classlib_test::HttpTestServer::Response response);
    std::string Url(std::string const& path) const;
    // The requests the server got, without those for signatures ("GET /path HTTP/1.1...").
    std::vector<std::string> DocumentRequests() const;
    classlib_test::HttpTestServer::Response VersionFile(std::string const& version, std::string const& installerPath,
                                                        std::wstring const& sha = std::wstring()) const;
    std::string ModuleList(std::vector<ListedModule> const& modules) const;
    static classlib_test::HttpTestServer::Response Ok(std::string body);
    static classlib_test::HttpTestServer::Response Status(int status);
    // `response`, given after the server has kept silent for `silenceMs`.
    static classlib_test::HttpTestServer::Response After(unsigned silenceMs,
                                                         classlib_test::HttpTestServer::Response response)
    {
        response.silenceMs = silenceMs;
        return response;
    }
    static std::wstring Sha(std::string const& bytes) { return Sha256Hex()(bytes); }

    // The folder installers are downloaded to.
    std::wstring Downloads() const { return update::DownloadsFolder(dataFolder.Path()); }
    // Network waits far longer than any a test's own bounds allow (20 s to receive, 30 s a fetch),
    // for tests of waits that must be given up rather than run out.
    void UsePatientLimits();
    // Replaces the controller with one like SetUp's whose installers `installers` starts.
    void UseRunner(std::shared_ptr<InstallerRunner> installers);
    bool WaitIdle(unsigned milliseconds = 10000);
    static bool WaitFor(std::function<bool()> const& done, unsigned milliseconds = 10000);
    static void PumpFor(unsigned milliseconds);
    bool WorkersDone() { return controller->RunningWorkers() == 0; }
    // Presses the progress dialog's Cancel and lets the frame handle what it posts.
    void CancelProgress();
    // In the module dialog: ticks every line and presses Download.
    static void TickAllAndDownload(classlib::Dialog& dialog);

    classlib_test::HttpTestServer server;
    ScopedLimits limits;
    Sink sink;
    ScopedFolder programFolder;
    ScopedFolder dataFolder;
    FrameStandIn frame;
    std::shared_ptr<RecordingRunner> runner;
    bool online = true;
    std::unique_ptr<UpdateController> controller;
};

// SendMessageTimeoutW from another thread while this one pumps; true when answered in time.
bool SendFromOtherThread(HWND window, UINT message, UINT milliseconds, DWORD_PTR& answer);

struct ResourceCounts {
    int handles = 0;  // kernel handles, probed one by one (the process counter answers 0 under Wine)
    std::map<std::wstring, int> handlesByType;  // "Event", "File", "Thread", ...
    int threads = 0;
    int windows = 0;  // top-level windows of this process
};
ResourceCounts CountResources();

}  // namespace update_test
