// The frame's side of the update client: the automatic check at start-up, the commands "Check for
// Updates..." (11310) and "Download Modules..." (11300), and the handlers of the workers'
// messages. The frame owns one controller, forwards those commands and messages to it, and
// calls Shutdown when it is destroyed.
//
// One operation runs at a time (a version check, a module-list fetch, module downloads, an
// installer download). While one runs, the commands bring its progress dialog forward; a manual
// check during the automatic one joins it. Every worker gets copies of its inputs and talks to
// the frame only through messages; none of them touches the engine. The engine's modules are
// closed, installed and rescanned on the user-interface thread, after the view let go of them.
//
// Results (WM_APP+0x64, wParam; lParam as given):
//   0 no newer version, 1 a newer version, 2 the version file could not be had or read,
//   5 the module list arrived, 6 it did not,
//   7 every module downloaded, 8 the download of module lParam failed (index into the chosen
//   downloads, stemming modules included), 9 the installer download failed (lParam 1: cancelled).
#pragma once

#include "update_client.h"
#include "update_core.h"

#include "classlib/thread.h"

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QWProgressDialog;
struct ResultMailbox;

// What the controller needs of the frame, the document and the view.
class UpdateHost {
public:
    virtual ~UpdateHost() = default;
    // The frame: workers send and post their messages to it.
    virtual HWND FrameWindow() = 0;
    // The modules the engine has open, and its open conjugation modules.
    virtual void GetOpenModules(std::vector<update::OpenModule>& modules,
                                std::vector<update::OpenModule>& conjugationModules) = 0;
    // The view stops an advanced search and empties both lists, so nothing points into a module.
    virtual void ReleaseModules() = 0;
    // The data manager closes every dictionary (before installers replace their files).
    virtual void CloseAllDictionaries() = 0;
    // The document rescans the module folders; the view re-reads its language pair and product,
    // refreshes its lists and redraws.
    virtual void RescanAndRefresh() = 0;
};

// Runs downloaded installers. Tests replace it.
class InstallerRunner {
public:
    virtual ~InstallerRunner() = default;
    // Starts `path` with `parameters` and does not wait for it to end, but returns only once its
    // process exists (the caller holds the file until then); false when it could not be started.
    // Called on a worker thread.
    virtual bool Launch(std::wstring const& path, std::wstring const& parameters) = 0;
    enum class Outcome { Done, Failed, TimedOut, NotStarted };
    // Runs `path` and waits for it, answering the thread's messages meanwhile, at most
    // `milliseconds`; Failed when it ended with a non-zero exit code. Once a quit is under way the
    // wait goes on, bounded, without taking the quit: the program's loop takes it afterwards.
    virtual Outcome RunAndWait(std::wstring const& path, std::wstring const& parameters, DWORD milliseconds) = 0;
};

// The platform's runner: ShellExecuteExW without any error box, waiting with the pump.
class ShellInstallerRunner : public InstallerRunner {
public:
    bool Launch(std::wstring const& path, std::wstring const& parameters) override;
    Outcome RunAndWait(std::wstring const& path, std::wstring const& parameters, DWORD milliseconds) override;
};

// Stands in for ShellExecuteExW in the shell runner, for tests that check what a start asks for
// (null: the real one). Returns the function it replaces.
using ShellExecuteFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOW* info);
ShellExecuteFunction SetShellExecuteFunctionForTests(ShellExecuteFunction function);

// Everything the controller reaches outside the program; tests replace each.
struct UpdateSeams {
    std::function<update::LocalDate()> today;        // the local date
    std::function<bool()> connected;                 // whether the system reports a network
    std::function<std::wstring()> programFolder;     // the program's folder: no download is written there
    // Per user; installers go to its "downloads". Empty when the system names none: nothing is
    // downloaded then.
    std::function<std::wstring()> dataFolder;
    std::shared_ptr<InstallerRunner> runner;
    DWORD installerWaitMs = 10 * 60 * 1000;          // each module installer, at most
};
// The seams of the running program: the system clock and network state, the program's folder,
// GetAppDataFolder (empty when the system names no local application-data folder) and the shell
// runner.
UpdateSeams PlatformUpdateSeams();

class UpdateController {
public:
    enum UpdateResult : int {
        kNoNewVersion = 0,
        kNewVersion = 1,
        kCheckFailed = 2,
        kModuleListFetched = 5,
        kModuleListFailed = 6,
        kModulesDownloaded = 7,
        kModuleDownloadFailed = 8,
        kInstallerDownloadFailed = 9,
    };

    UpdateController(UpdateHost& host, UpdateSeams seams);
    ~UpdateController();
    UpdateController(UpdateController const&) = delete;
    UpdateController& operator=(UpdateController const&) = delete;

    // The start-up's automatic check (after the frame restored its placement): runs when the
    // "Last Update" date allows it and the system is online; silent unless a newer version exists.
    void AutoCheckForUpdate();
    void OnCheckForUpdates();   // command 11310
    void OnDownloadModules();   // command 11300

    // The frame's handlers; each returns 1.
    LRESULT OnUpdateCheckResult(WPARAM code, LPARAM lParam);  // WM_APP+0x64
    LRESULT OnDownloadProgress(WPARAM, LPARAM sequence);      // WM_APP+0x65
    LRESULT OnProgressLabel(WPARAM wParam, LPARAM sequence);  // WM_APP+0x68
    LRESULT OnCloseProgress(WPARAM position, LPARAM dialog);  // WM_APP+0x69

    // Cancels what runs, closes the progress dialog and waits for the workers (answering their
    // messages), at most `milliseconds` (without it, longer than any one network wait); true
    // when none is left. A quit in the queue, or one that comes meanwhile, does not cut the wait
    // short: it is queued again afterwards. The frame calls it when it is destroyed; nothing
    // starts after it.
    bool Shutdown();
    bool Shutdown(DWORD milliseconds);

    bool Busy() const { return operation_ != Operation::None; }
    // Downloaded modules are being installed: the user-interface thread waits inside
    // OnUpdateCheckResult for each installer, and the frame must not be destroyed under it.
    bool Installing() const { return operation_ == Operation::Installing; }
    // The workers that have not ended yet (ended ones are let go of first).
    size_t RunningWorkers()
    {
        ReapWorkers();
        return workers_.size();
    }
    HWND ProgressWindow() const;
    // The server named by setting 10065, or string 9011 when it is empty.
    static std::wstring ServerAddress();

    struct Job;

private:
    enum class Operation { None, Check, ModuleList, ModuleDownload, Installing, Installer };

    void StartCheck(bool manual);
    bool StartJob(Operation operation, std::shared_ptr<Job> job, classlib::WorkerFunction function);
    void OpenProgress(std::wstring const& label);
    void CloseProgress();
    void Finish();
    // Cancels a job and lets go of it: no result of it is taken, no installer of it started.
    static void Drop(Job& job);
    void ReapWorkers();
    // The downloads folder; empty, after telling the user, when there is no per-user data folder.
    std::wstring DownloadsFolderOrSay();

    void OnNewVersion(Job const& found);
    void OnModuleList(std::wstring const& text);
    void OnModulesDownloaded(Job const* job);
    void OnModuleDownloadFailed(Job const* job, LPARAM index);

    UpdateHost& host_;
    UpdateSeams seams_;
    Operation operation_ = Operation::None;
    bool manual_ = false;
    bool closed_ = false;  // Shutdown ran
    std::shared_ptr<Job> job_;  // the current operation's job
    std::shared_ptr<ResultMailbox> mailbox_;
    std::unique_ptr<QWProgressDialog> progress_;
    struct Worker {
        classlib::WorkerThread thread;
        std::shared_ptr<Job> job;
    };
    std::vector<Worker> workers_;
};

// ---- Text helpers shared with the tests ----

// "1.0.6" or "1.0.6b1" for a version text, as the new-version question shows it.
std::wstring FormatVersionForQuestion(std::wstring const& version);
