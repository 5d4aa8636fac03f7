#include "update_controller.h"

#include "module_dialog.h"
#include "progress_dialog.h"
#include "qwapp.h"
#include "qwlocalized.h"
#include "qwmessagebox.h"
#include "update_ids.h"

#include "classlib/modal.h"
#include "classlib/strings.h"

#include <commctrl.h>
#include <shlobj.h>
#include <wininet.h>

#include <algorithm>
#include <cwchar>
#include <deque>

namespace {

constexpr wchar_t kSilentParameter[] = L"/VERYSILENT";

std::wstring Replace(std::wstring text, wchar_t const* placeholder, std::wstring const& value)
{
    size_t const at = text.find(placeholder);
    if (at != std::wstring::npos) text.replace(at, wcslen(placeholder), value);
    return text;
}

// The name a message shows for a download: its file name, or the address's last segment when
// that is no file name the program would write.
std::wstring ShownName(std::wstring const& url)
{
    std::wstring name;
    if (update::DownloadFileName(url, name)) return name;
    std::wstring const path = url.substr(0, url.find_first_of(L"?#"));
    return path.substr(path.rfind(L'/') == std::wstring::npos ? 0 : path.rfind(L'/') + 1);
}

std::wstring ExeFolder()
{
    wchar_t path[MAX_PATH] = {};
    DWORD const length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring const full(path, length);
    size_t const slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : full.substr(0, slash);
}

void InitControls()
{
    static bool const done = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)done;
}

}  // namespace

// ---- The workers' side ----

// What the workers leave for the frame. Any program can post the frame's messages, so a message
// carries nothing the frame would trust: a result is taken only when the mailbox holds the same
// code from a worker, and a label is read from the slot, the message naming only its sequence
// number. The mailbox also says which job posted a result, so that the result of a cancelled or
// superseded job is recognised and dropped.
struct ResultMailbox {
    struct Posted {
        std::shared_ptr<UpdateController::Job> job;
        WPARAM code;
        LPARAM lParam;
    };
    classlib::CriticalLock lock;  // no handle of its own: the program's handle counts stay put
    std::deque<Posted> posted;
    // The last label a worker left, the job that left it and its number.
    std::wstring label;
    std::weak_ptr<UpdateController::Job> labelJob;
    LPARAM labelSequence = 0;
    // The same for the progress bar: how far, out of how much.
    int progressDone = 0;
    int progressTotal = 0;
    std::weak_ptr<UpdateController::Job> progressJob;
    LPARAM progressSequence = 0;
};

struct UpdateController::Job {
    // An installer job's last step: either the worker starts the installer, or a cancel that came
    // first keeps it from doing so; never both.
    enum Stage : int { kRunning, kLaunching, kCancelled };

    HWND frame = nullptr;
    std::atomic<bool> cancel{false};
    std::atomic<int> stage{kRunning};
    std::atomic<bool> launched{false};  // the installer was started: no result follows
    std::atomic<int> current{0};        // the module being downloaded
    bool dropped = false;               // user-interface thread only
    std::shared_ptr<ResultMailbox> mailbox;
    std::weak_ptr<Job> self;

    // Inputs, copied when the job starts.
    std::wstring url;
    std::wstring name;    // the path a signed document must name itself by
    std::wstring server;  // named when the check fails
    std::wstring sha256;
    std::wstring folder;
    std::vector<update::DownloadItem> items;
    std::vector<std::wstring> labels;  // per item, "Downloading <FILE>..."
    std::shared_ptr<InstallerRunner> runner;

    // Outputs, written before the result is posted.
    std::wstring text;  // the module list
    std::wstring installerUrl;
    std::wstring installerSha256;
    std::wstring newVersion;
    std::vector<std::wstring> written;  // the files this job downloaded, in order

    // Leaves the progress in the slot and tells the frame its number.
    bool Progress(int done, int total) const
    {
        std::lock_guard<classlib::CriticalLock> guard(mailbox->lock);
        mailbox->progressDone = done;
        mailbox->progressTotal = total;
        mailbox->progressJob = self;
        LPARAM const sequence = ++mailbox->progressSequence;
        return PostMessageW(frame, update::kDownloadProgressMessage, 0, sequence) != FALSE;
    }
    void Post(int code, LPARAM lParam = 0)
    {
        std::lock_guard<classlib::CriticalLock> guard(mailbox->lock);
        if (PostMessageW(frame, update::kUpdateResultMessage, static_cast<WPARAM>(code), lParam))
            mailbox->posted.push_back({self.lock(), static_cast<WPARAM>(code), lParam});
    }
    // Leaves `label` in the slot and tells the frame its number.
    void Label(std::wstring const& label)
    {
        std::lock_guard<classlib::CriticalLock> guard(mailbox->lock);
        mailbox->label = label;
        mailbox->labelJob = self;
        LPARAM const sequence = ++mailbox->labelSequence;
        PostMessageW(frame, update::kProgressLabelMessage, 0, sequence);
    }
    // A cancelled job leaves nothing behind: the files it wrote go, and nobody is told.
    void Discard()
    {
        for (std::wstring const& path : written) DeleteFileW(path.c_str());
        written.clear();
    }
};

namespace {

using Job = UpdateController::Job;

// Each worker owns a reference to its job for as long as it runs, so the job outlives a
// controller that is destroyed first.
unsigned RunJob(void* param, void (*work)(Job&))
{
    std::unique_ptr<std::shared_ptr<Job>> const job(static_cast<std::shared_ptr<Job>*>(param));
    work(**job);
    return 0;
}

void CheckForNewVersion(Job& job)
{
    job.Progress(0, 100);
    job.Progress(50, 100);
    std::wstring text;
    bool newer = false;
    // A version file that could not be had, is not signed by us as this channel's, or names no
    // version is no answer: a manual check says so rather than calling the program up to date.
    // Neither is a newer version that cannot be taken (no installer address or no digest): only
    // a whole offer is offered, and without one the check has failed.
    bool answered = false;
    if (update::FetchSignedDocument(job.url, job.name, text, update::Limits().versionFileCap, &job.cancel) ==
        update::kUpdateOk) {
        std::wstring version;
        update::ParsePropertyList(text, L"VersionString", L"string", version);
        if (!version.empty()) {
            update::VersionOffer offer;
            if (CompareVersions(GetProgramVersion(), version) != -1) {
                answered = true;
            } else if (update::ReadVersionOffer(text, offer)) {
                answered = newer = true;
                job.installerUrl = offer.installerUrl;
                job.installerSha256 = offer.sha256;
                job.newVersion = offer.version;
            }
        }
    }
    if (job.cancel) return;
    job.Progress(100, 100);
    job.Post(newer      ? UpdateController::kNewVersion
             : answered ? UpdateController::kNoNewVersion
                        : UpdateController::kCheckFailed);
}

void ModuleListThread(Job& job)
{
    job.Progress(0, 100);
    job.Progress(50, 100);
    int const result =
        update::FetchSignedDocument(job.url, job.name, job.text, update::Limits().moduleListCap, &job.cancel);
    if (job.cancel) return;
    job.Progress(100, 100);
    job.Post(result == update::kUpdateOk ? UpdateController::kModuleListFetched : UpdateController::kModuleListFailed);
}

void ModuleDownloadThread(Job& job)
{
    int const total = static_cast<int>(job.items.size()) * 100;
    job.Progress(0, total);
    for (size_t i = 0; i < job.items.size(); ++i) {
        update::DownloadItem const& item = job.items[i];
        job.current = static_cast<int>(i);
        std::wstring path;
        if (!update::ReserveDownloadPath(job.folder, L"module", path)) {
            job.Post(UpdateController::kModuleDownloadFailed, static_cast<LPARAM>(i));
            return;
        }
        job.Label(job.labels[i]);
        update::DownloadOptions options;
        options.report = [&job](int done, int of) { return job.Progress(done, of); };
        options.cancel = &job.cancel;
        options.sha256 = item.sha256;
        options.progressBase = static_cast<int>(i) * 100;
        options.progressTotal = total;
        int const result = update::DownloadFile(item.url, path, options);
        if (result == update::kUpdateOk) job.written.push_back(path);
        else DeleteFileW(path.c_str());
        if (job.cancel) {
            job.Discard();
            return;
        }
        if (result != update::kUpdateOk) {
            job.Post(UpdateController::kModuleDownloadFailed, static_cast<LPARAM>(i));
            return;
        }
        job.Progress(static_cast<int>(i + 1) * 100, total);
    }
    job.Post(UpdateController::kModulesDownloaded);
}

void RunInstallerSilently(Job& job)
{
    std::wstring path;
    if (!update::ReserveDownloadPath(job.folder, L"program", path)) {
        job.Post(UpdateController::kInstallerDownloadFailed, 0);
        return;
    }
    update::DownloadOptions options;
    options.report = [&job](int done, int of) { return job.Progress(done, of); };
    options.cancel = &job.cancel;
    options.sha256 = job.sha256;
    int const result = update::DownloadFile(job.url, path, options);
    if (result == update::kUpdateOk) job.written.push_back(path);
    else DeleteFileW(path.c_str());
    // A cancel up to this point, the file's last flush included, starts nothing.
    int running = Job::kRunning;
    if (!job.stage.compare_exchange_strong(running, Job::kLaunching)) {
        job.Discard();
        return;
    }
    if (result != update::kUpdateOk) {
        job.Post(UpdateController::kInstallerDownloadFailed, result == update::kUpdateCancelled ? 1 : 0);
        return;
    }
    // Checked and started from one open that nobody can write through or replace the file under,
    // held until the started process has its image.
    update::HeldInstaller held;
    if (!held.Open(path, job.sha256) || !job.runner || !job.runner->Launch(path, kSilentParameter)) {
        held.Close();
        DeleteFileW(path.c_str());
        job.Post(UpdateController::kInstallerDownloadFailed, 0);
        return;
    }
    // The installer's process exists: the file is its now.
    held.Close();
    job.launched = true;
}

unsigned CheckEntry(void* param) { return RunJob(param, &CheckForNewVersion); }
unsigned ListEntry(void* param) { return RunJob(param, &ModuleListThread); }
unsigned DownloadEntry(void* param) { return RunJob(param, &ModuleDownloadThread); }
unsigned InstallerEntry(void* param) { return RunJob(param, &RunInstallerSilently); }

}  // namespace

// ---- Runner and seams ----

namespace {

// Once the program is quitting, an installer that runs is still waited for, this long at most.
constexpr DWORD kQuitInstallerWaitMs = 60 * 1000;

// Waits for an installer's process, answering the thread's messages, at most `milliseconds`. A
// quit does not end the wait: the program has let go of everything the user sees, the installer
// still writes the modules, and the wait goes on, bounded anew from the quit, with the quit kept
// in the queue for the program's loop.
bool WaitForInstaller(HANDLE process, DWORD milliseconds)
{
    DWORD const start = GetTickCount();
    if (classlib::WaitPumping(process, milliseconds)) return true;
    DWORD const elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return false;
    return classlib::WaitPumpingPastQuit(process, std::min(milliseconds - elapsed, kQuitInstallerWaitMs));
}

std::atomic<ShellExecuteFunction> gShellExecute{nullptr};

BOOL ShellExecuteOrStandIn(SHELLEXECUTEINFOW* info)
{
    ShellExecuteFunction const function = gShellExecute.load();
    return function ? function(info) : ShellExecuteExW(info);
}

// Whether the program is quitting: a quit waits in this thread's queue.
bool QuitUnderWay()
{
    MSG message;
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

// The per-user data folder; empty when the system names none.
std::wstring UserDataFolder()
{
    wchar_t folder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_LOCAL_APPDATA, TRUE)) return std::wstring();
    return GetAppDataFolder();
}

}  // namespace

bool ShellInstallerRunner::Launch(std::wstring const& path, std::wstring const& parameters)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Started before the call returns, also from a worker thread that has no message loop for
    // the shell to finish on: once the process handle exists the process has its image, and the
    // caller's hold on the file may end.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = path.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteOrStandIn(&info)) return false;
    if (info.hProcess) CloseHandle(info.hProcess);
    return true;
}

InstallerRunner::Outcome ShellInstallerRunner::RunAndWait(std::wstring const& path, std::wstring const& parameters,
                                                         DWORD milliseconds)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = path.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteOrStandIn(&info) || !info.hProcess) return Outcome::NotStarted;
    Outcome outcome = Outcome::TimedOut;
    if (WaitForInstaller(info.hProcess, milliseconds)) {
        DWORD code = 1;
        outcome = GetExitCodeProcess(info.hProcess, &code) && code == 0 ? Outcome::Done : Outcome::Failed;
    }
    CloseHandle(info.hProcess);
    return outcome;
}

ShellExecuteFunction SetShellExecuteFunctionForTests(ShellExecuteFunction function)
{
    return gShellExecute.exchange(function);
}

UpdateSeams PlatformUpdateSeams()
{
    UpdateSeams seams;
    seams.today = [] {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return update::LocalDate{now.wYear, now.wMonth, now.wDay};
    };
    seams.connected = [] {
        DWORD flags = 0;
        return InternetGetConnectedState(&flags, 0) != FALSE;
    };
    seams.programFolder = ExeFolder;
    seams.dataFolder = UserDataFolder;
    seams.runner = std::make_shared<ShellInstallerRunner>();
    return seams;
}

std::wstring FormatVersionForQuestion(std::wstring const& version)
{
    QWVersion const v = ParseVersion(version);
    wchar_t text[64];
    if (v.build == 0) std::swprintf(text, 64, L"%d.%d.%d", v.major, v.minor, v.patch);
    else std::swprintf(text, 64, L"%d.%d.%db%d", v.major, v.minor, v.patch, v.build);
    return text;
}

// ---- The controller ----

void UpdateController::Drop(Job& job)
{
    job.cancel = true;
    job.dropped = true;
    int running = Job::kRunning;
    job.stage.compare_exchange_strong(running, Job::kCancelled);
}

UpdateController::UpdateController(UpdateHost& host, UpdateSeams seams)
    : host_(host), seams_(std::move(seams)), mailbox_(std::make_shared<ResultMailbox>())
{
    InitControls();
    // What an earlier run left: the program's installer, which outlived it, or a module
    // installer of a run that ended early.
    std::wstring const data = seams_.dataFolder ? seams_.dataFolder() : std::wstring();
    if (!data.empty()) update::ClearDownloads(update::DownloadsFolder(data));
}

UpdateController::~UpdateController()
{
    for (Worker& worker : workers_) worker.job->cancel = true;
    CloseProgress();
}

std::wstring UpdateController::ServerAddress()
{
    std::wstring server = classlib::Trim(theApp.GetSettingString(kQWSettingUpdateServer));
    if (server.empty()) server = classlib::LoadResourceString(IDS_QW_UPDATE_SERVER_DEFAULT);
    while (!server.empty() && server.back() == L'/') server.pop_back();
    return server;
}

HWND UpdateController::ProgressWindow() const { return progress_ ? progress_->Handle() : nullptr; }

void UpdateController::OpenProgress(std::wstring const& label)
{
    if (!progress_) progress_ = std::make_unique<QWProgressDialog>(host_.FrameWindow(), GetDesktopWindow());
    progress_->SetLabel(label);
    ShowWindow(progress_->Handle(), SW_SHOW);
}

void UpdateController::CloseProgress() { progress_.reset(); }

void UpdateController::Finish()
{
    operation_ = Operation::None;
    manual_ = false;
    job_.reset();
}

void UpdateController::ReapWorkers()
{
    for (size_t i = 0; i < workers_.size();) {
        if (workers_[i].thread.Wait(0)) {
            // A dropped job's downloads are nobody's once its worker ended (a started installer
            // is left to run).
            Job& job = *workers_[i].job;
            if (job.dropped && !job.launched) job.Discard();
            workers_.erase(workers_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

bool UpdateController::StartJob(Operation operation, std::shared_ptr<Job> job, classlib::WorkerFunction function)
{
    ReapWorkers();
    // Nothing starts once the frame is going: no worker may outlive it.
    if (closed_) {
        CloseProgress();
        Finish();
        return false;
    }
    job->frame = host_.FrameWindow();
    job->mailbox = mailbox_;
    job->self = job;
    auto* const param = new std::shared_ptr<Job>(job);
    classlib::WorkerThread thread = classlib::StartWorkerThread(function, param);
    if (!thread) {
        delete param;
        CloseProgress();
        Finish();
        return false;
    }
    operation_ = operation;
    job_ = job;
    workers_.push_back(Worker{std::move(thread), std::move(job)});
    return true;
}

void UpdateController::StartCheck(bool manual)
{
    auto job = std::make_shared<Job>();
    int const channel = theApp.GetSettingInt(kQWSettingUseBetaUpdater);
    UINT const path = channel == 2 ? IDS_QW_VERSION_FILE_ALPHA
                      : channel == 1 ? IDS_QW_VERSION_FILE_BETA
                                     : IDS_QW_VERSION_FILE_RELEASE;
    job->server = ServerAddress();
    job->name = classlib::LoadResourceString(path);
    job->url = job->server + job->name;
    if (StartJob(Operation::Check, std::move(job), &CheckEntry)) manual_ = manual;
}

void UpdateController::AutoCheckForUpdate()
{
    update::LocalDate const today = seams_.today();
    if (!update::UpdateCheckDue(theApp.GetSettingInt(kQWSettingLastUpdate), today)) return;
    if (!seams_.connected()) return;
    if (Busy()) return;
    theApp.SetSettingInt(kQWSettingLastUpdate, update::DateStamp(today));
    StartCheck(false);
}

void UpdateController::OnCheckForUpdates()
{
    if (operation_ == Operation::Check && !manual_) {
        // The automatic check is running: this command joins it and shows its result.
        manual_ = true;
        OpenProgress(LoadLocalizedString(IDS_QW_CONTACTING_SERVER));
        return;
    }
    if (Busy()) {
        if (progress_) SetForegroundWindow(progress_->Handle());
        return;
    }
    theApp.SetSettingInt(kQWSettingLastUpdate, update::DateStamp(seams_.today()));
    OpenProgress(LoadLocalizedString(IDS_QW_CONTACTING_SERVER));
    StartCheck(true);
}

void UpdateController::OnDownloadModules()
{
    if (Busy()) {
        if (progress_) SetForegroundWindow(progress_->Handle());
        return;
    }
    OpenProgress(LoadLocalizedString(IDS_QW_CONTACTING_SERVER));
    auto job = std::make_shared<Job>();
    job->name = classlib::LoadResourceString(IDS_QW_MODULE_LIST);
    job->url = ServerAddress() + job->name;
    StartJob(Operation::ModuleList, std::move(job), &ListEntry);
}

LRESULT UpdateController::OnUpdateCheckResult(WPARAM code, LPARAM lParam)
{
    std::shared_ptr<Job> job;
    {
        // Only a result a worker posted counts; anything else came from another program.
        std::lock_guard<classlib::CriticalLock> guard(mailbox_->lock);
        if (mailbox_->posted.empty()) return 1;
        ResultMailbox::Posted const& posted = mailbox_->posted.front();
        if (posted.code != code || posted.lParam != lParam) return 1;
        job = posted.job;
        mailbox_->posted.pop_front();
    }
    if (!job) return 1;
    // A result of a job that was cancelled or superseded has nobody waiting for it.
    if (job != job_ || job->dropped) {
        job->dropped = true;
        ReapWorkers();
        return 1;
    }
    ReapWorkers();

    CloseProgress();
    switch (static_cast<int>(code)) {
    case kNoNewVersion: {
        bool const manual = manual_;
        Finish();
        if (manual) ShowMessage(IDS_QW_ALREADY_UP_TO_DATE);
        break;
    }
    case kCheckFailed: {
        bool const manual = manual_;
        Finish();
        if (manual)
            ShowMessageText(Replace(LoadLocalizedString(IDS_QW_CHECK_FAILED), L"<SERVER>", job->server));
        break;
    }
    case kNewVersion:
        Finish();
        OnNewVersion(*job);
        break;
    case kModuleListFetched:
        OnModuleList(job->text);
        break;
    case kModuleListFailed:
        Finish();
        classlib::ShowPlatformMessage(LoadLocalizedString(IDS_QW_MODULE_LIST_UNAVAILABLE), MB_OK, host_.FrameWindow(),
                                      IDS_QW_MODULE_LIST_UNAVAILABLE);
        break;
    case kModulesDownloaded:
        // From here on the installers run: nothing is left to cancel.
        operation_ = Operation::Installing;
        OnModulesDownloaded(job.get());
        break;
    case kModuleDownloadFailed:
        OnModuleDownloadFailed(job.get(), lParam);
        break;
    case kInstallerDownloadFailed: {
        std::wstring const url = job->url;
        Finish();
        if (lParam == 0)
            ShowMessageText(Replace(LoadLocalizedString(IDS_QW_TROUBLE_DOWNLOADING), L"<FILE>", ShownName(url)));
        break;
    }
    default:
        break;
    }
    return 1;
}

void UpdateController::OnNewVersion(Job const& found)
{
    std::wstring const yes = LoadLocalizedString(kQWStrYes);
    std::wstring const no = LoadLocalizedString(kQWStrNo);
    QWMessageBox box(yes.c_str(), no.c_str(), nullptr, GetDesktopWindow());
    box.SetMessage(Replace(LoadLocalizedString(kQWStrNewVersion), L"<VERSION>", FormatVersionForQuestion(found.newVersion)));
    box.SetTitle(GetProductName());
    if (box.Show(kQWStrNewVersion) != 1 || Busy() || closed_) return;
    std::wstring const folder = DownloadsFolderOrSay();
    if (folder.empty()) return;

    OpenProgress(LoadLocalizedString(IDS_QW_DOWNLOADING_UPDATE));
    auto job = std::make_shared<Job>();
    job->url = found.installerUrl;
    job->sha256 = found.installerSha256;
    job->folder = folder;
    job->runner = seams_.runner;
    StartJob(Operation::Installer, std::move(job), &InstallerEntry);
}

void UpdateController::OnModuleList(std::wstring const& text)
{
    std::vector<update::OpenModule> modules, conjugation;
    host_.GetOpenModules(modules, conjugation);
    QWModuleDownloadDialog dialog(text, modules, conjugation);
    if (dialog.DoModal(GetDesktopWindow()) != IDOK) {
        Finish();
        return;
    }
    Finish();
    std::wstring const folder = DownloadsFolderOrSay();
    if (folder.empty()) return;
    auto job = std::make_shared<Job>();
    job->items = dialog.Chosen();
    std::wstring const downloading = LoadLocalizedString(IDS_QW_DOWNLOADING_FILE);
    for (update::DownloadItem const& item : job->items)
        job->labels.push_back(Replace(downloading, L"<FILE>", ShownName(item.url)) + L"...");
    job->folder = folder;
    OpenProgress(Replace(downloading, L"<FILE>", L"") + L"...");
    StartJob(Operation::ModuleDownload, std::move(job), &DownloadEntry);
}

void UpdateController::OnModulesDownloaded(Job const* job)
{
    // Nothing may point into a module while it is closed and replaced.
    host_.ReleaseModules();
    host_.CloseAllDictionaries();
    if (job) {
        // The wait answers messages: the frame stays drawn but takes no input until the modules
        // are back, and the progress dialog names the module being installed.
        HWND const frame = host_.FrameWindow();
        EnableWindow(frame, FALSE);
        std::wstring const installing = LoadLocalizedString(IDS_QW_INSTALLING_FILE);
        // A quit (the program's own, or posted by anyone) ends the step: the installer that runs
        // is waited for, none starts after it, and no box comes up while the program goes.
        bool quitting = false;
        for (size_t i = 0; i < job->written.size(); ++i) {
            std::wstring const& path = job->written[i];
            quitting = quitting || QuitUnderWay();
            if (quitting) {
                DeleteFileW(path.c_str());
                continue;
            }
            // The downloads were written in the order of the chosen items.
            std::wstring const name = i < job->items.size() ? ShownName(job->items[i].url) : std::wstring();
            OpenProgress(Replace(installing, L"<FILE>", name) + L"...");
            // Only the file the signed list describes starts: checked right before it does, from
            // the one open that holds it unchanged until the installer runs.
            update::HeldInstaller held;
            bool const runnable = i < job->items.size() && held.Open(path, job->items[i].sha256);
            InstallerRunner::Outcome const outcome =
                runnable && seams_.runner ? seams_.runner->RunAndWait(path, kSilentParameter, seams_.installerWaitMs)
                                          : InstallerRunner::Outcome::NotStarted;
            held.Close();
            CloseProgress();
            quitting = QuitUnderWay();
            if (outcome != InstallerRunner::Outcome::Done && !quitting)
                ShowMessageText(Replace(LoadLocalizedString(IDS_QW_TROUBLE_INSTALLING), L"<FILE>", name));
            // A timed-out installer may still hold its file; it is removed with the next run.
            DeleteFileW(path.c_str());
        }
        EnableWindow(frame, TRUE);
    }
    host_.RescanAndRefresh();
    Finish();
}

void UpdateController::OnModuleDownloadFailed(Job const* job, LPARAM index)
{
    std::wstring name;
    if (job && index >= 0 && static_cast<size_t>(index) < job->items.size())
        name = ShownName(job->items[static_cast<size_t>(index)].url);
    // Only what this run downloaded goes: the installers it wrote, never a module found elsewhere.
    if (job)
        for (std::wstring const& path : job->written) DeleteFileW(path.c_str());
    host_.ReleaseModules();
    ShowMessageText(Replace(LoadLocalizedString(IDS_QW_TROUBLE_DOWNLOADING), L"<FILE>", name));
    host_.RescanAndRefresh();
    Finish();
}

LRESULT UpdateController::OnDownloadProgress(WPARAM, LPARAM sequence)
{
    int done = 0;
    int total = 0;
    {
        std::lock_guard<classlib::CriticalLock> guard(mailbox_->lock);
        if (sequence != mailbox_->progressSequence || !job_ || mailbox_->progressJob.lock() != job_) return 1;
        done = mailbox_->progressDone;
        total = mailbox_->progressTotal;
    }
    if (progress_)
        SendMessageW(progress_->Handle(), QWProgressDialog::kStepMessage, static_cast<WPARAM>(done),
                     static_cast<LPARAM>(total));
    return 1;
}

LRESULT UpdateController::OnProgressLabel(WPARAM, LPARAM sequence)
{
    std::wstring label;
    {
        std::lock_guard<classlib::CriticalLock> guard(mailbox_->lock);
        if (sequence != mailbox_->labelSequence || !job_ || mailbox_->labelJob.lock() != job_) return 1;
        label = mailbox_->label;
    }
    if (progress_) progress_->SetLabel(label);
    return 1;
}

LRESULT UpdateController::OnCloseProgress(WPARAM, LPARAM dialog)
{
    // A late cancel of an earlier dialog must not cancel what runs now.
    if (!progress_ || reinterpret_cast<HWND>(dialog) != progress_->Handle()) return 1;
    CloseProgress();
    // A started installer cannot be stopped; the installing step goes on with its own files.
    if (operation_ == Operation::Installing) return 1;
    std::shared_ptr<Job> const job = job_;
    Operation const operation = operation_;
    Finish();
    if (!job) return 1;
    // The interface is free at once: the job is dropped, and its worker, which may be waiting
    // for a server that does not answer, ends by itself soon after and leaves nothing behind.
    Drop(*job);
    ReapWorkers();
    if (operation == Operation::ModuleDownload) {
        // As a failed download: the module in progress is named.
        size_t const index = static_cast<size_t>(job->current.load());
        std::wstring const name = index < job->items.size() ? ShownName(job->items[index].url) : std::wstring();
        host_.ReleaseModules();
        ShowMessageText(Replace(LoadLocalizedString(IDS_QW_TROUBLE_DOWNLOADING), L"<FILE>", name));
        host_.RescanAndRefresh();
    }
    return 1;
}

bool UpdateController::Shutdown()
{
    // Longer than any single wait of a worker, so that one caught in it still ends in time.
    return Shutdown(update::Limits().receiveTimeoutMs + 5000);
}

bool UpdateController::Shutdown(DWORD milliseconds)
{
    closed_ = true;
    // The wait below answers messages, and a worker's result reaps the workers that ended: the
    // wait walks a list of its own, which nothing else changes.
    std::vector<Worker> waited = std::move(workers_);
    workers_.clear();
    for (Worker& worker : waited) Drop(*worker.job);
    Finish();
    // The program ends for the user now, not once its workers did: nothing of a dropped job
    // reaches the dialog any more.
    CloseProgress();
    // The program's own Exit posts its quit before the frame goes: the wait goes on past it (a
    // worker may be hashing or starting the program's installer), and the quit stays queued.
    DWORD const start = GetTickCount();
    for (Worker& worker : waited) {
        DWORD const elapsed = GetTickCount() - start;
        classlib::WaitPumpingPastQuit(worker.thread.Handle(), elapsed >= milliseconds ? 0 : milliseconds - elapsed);
    }
    for (Worker& worker : waited) workers_.push_back(std::move(worker));
    ReapWorkers();
    return workers_.empty();
}

std::wstring UpdateController::DownloadsFolderOrSay()
{
    std::wstring const data = seams_.dataFolder ? seams_.dataFolder() : std::wstring();
    if (!data.empty()) return update::DownloadsFolder(data);
    // Never the program's folder instead: nothing the server sends may land beside the program.
    ShowMessage(IDS_QW_NO_DOWNLOAD_FOLDER);
    return std::wstring();
}
