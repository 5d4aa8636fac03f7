#include "controller_test_support.h"

#include "test_support.h"

#include <commctrl.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <atomic>
#include <thread>
#include <utility>

namespace update_test {

// ---- FrameStandIn ----

FrameStandIn::FrameStandIn()
{
    static ATOM const atom = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &FrameStandIn::Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"SorvoUpdateTestFrame";
        return RegisterClassW(&windowClass);
    }();
    (void)atom;
    window = CreateWindowExW(0, L"SorvoUpdateTestFrame", L"Update test frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

FrameStandIn::~FrameStandIn()
{
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

void FrameStandIn::GetOpenModules(std::vector<update::OpenModule>& modules, std::vector<update::OpenModule>& conjugation)
{
    calls.push_back("open modules");
    modules = openModules;
    conjugation.clear();
}

LRESULT CALLBACK FrameStandIn::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* const self = reinterpret_cast<FrameStandIn*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->controller) {
        switch (message) {
        case update::kUpdateResultMessage:
            ++self->resultMessages;
            if (self->onResult) self->onResult();
            return self->controller->OnUpdateCheckResult(wParam, lParam);
        case update::kDownloadProgressMessage:
            ++self->progressMessages;
            return self->controller->OnDownloadProgress(wParam, lParam);
        case update::kProgressLabelMessage: return self->controller->OnProgressLabel(wParam, lParam);
        case update::kCloseProgressMessage: return self->controller->OnCloseProgress(wParam, lParam);
        default: break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// ---- RecordingRunner ----

bool RecordingRunner::Launch(std::wstring const& path, std::wstring const& parameters)
{
    if (onStart) onStart(path);
    std::lock_guard<classlib::CriticalLock> guard(lock_);
    std::wstring record = path + L" " + parameters;
    if (seeFile) {
        Bytes const bytes = ReadBytes(path);
        record += L" [" + std::wstring(bytes.begin(), bytes.end()) + L"]";
    }
    launches_.push_back(record);
    return true;
}

InstallerRunner::Outcome RecordingRunner::RunAndWait(std::wstring const& path, std::wstring const& parameters, DWORD)
{
    if (onStart) onStart(path);
    std::lock_guard<classlib::CriticalLock> guard(lock_);
    std::wstring record = path + L" " + parameters;
    if (seeFile) {
        Bytes const bytes = ReadBytes(path);
        record += L" [" + std::wstring(bytes.begin(), bytes.end()) + L"]";
    }
    record += IsWindowEnabled(frame_) ? L" enabled" : L" disabled";
    runs_.push_back(record);
    if (outcomes.empty()) return Outcome::Done;
    Outcome const outcome = outcomes.front();
    outcomes.pop_front();
    return outcome;
}

std::vector<std::wstring> RecordingRunner::Launches() const
{
    std::lock_guard<classlib::CriticalLock> guard(lock_);
    return launches_;
}

std::vector<std::wstring> RecordingRunner::Runs() const
{
    std::lock_guard<classlib::CriticalLock> guard(lock_);
    return runs_;
}

// ---- Sink ----

Sink::Sink()
    : scope_([this](classlib::ModalMessage const& message) {
          messages_.push_back(message);
          return answer;
      })
{
}

// ---- ControllerTest ----

void ControllerTest::SetUp()
{
    ASSERT_TRUE(server.Listening());
    theApp.SetAppName(L"Sorvo");
    theApp.SetRegistryKey(L"Sorvo");
    theApp.SetSettingString(kQWSettingUpdateServer, std::wstring(L"http://127.0.0.1:") + std::to_wstring(server.Port()));
    theApp.SetSettingInt(kQWSettingUseBetaUpdater, 0);
    theApp.SetSettingInt(kQWSettingLastUpdate, 0);
    update::NetworkLimits small;
    small.receiveTimeoutMs = 2000;
    small.fetchDeadlineMs = 5000;
    limits.Set(small);

    runner = std::make_shared<RecordingRunner>(frame.window);
    UseRunner(runner);
}

void ControllerTest::UsePatientLimits()
{
    update::NetworkLimits patient = update::Limits();
    patient.receiveTimeoutMs = 20000;
    patient.fetchDeadlineMs = 30000;
    limits.Set(patient);
}

void ControllerTest::UseRunner(std::shared_ptr<InstallerRunner> installers)
{
    UpdateSeams seams;
    seams.today = [] { return update::LocalDate{2026, 12, 12}; };
    seams.connected = [this] { return online; };
    seams.programFolder = [this] { return programFolder.Path(); };
    seams.dataFolder = [this] { return dataFolder.Path(); };
    seams.runner = std::move(installers);
    if (controller) controller->Shutdown();
    controller = std::make_unique<UpdateController>(frame, seams);
    frame.controller = controller.get();
}

void ControllerTest::TearDown()
{
    if (controller) {
        EXPECT_TRUE(controller->Shutdown(5000));
    }
    frame.controller = nullptr;
    controller.reset();
    classlib_test::DrainQuit();
    theApp.SetSettingString(kQWSettingUpdateServer, L"");
}

void ControllerTest::Route(std::string const& path, classlib_test::HttpTestServer::Response response)
{
    if (IsSignedDocumentPath(path)) {
        response.body = NameDocument(path, response.body);
        server.Route(path + ".sig", Ok(SignDocument(response.body)));
    }
    server.Route(path, std::move(response));
}

std::vector<std::string> ControllerTest::DocumentRequests() const
{
    std::vector<std::string> requests;
    for (std::string const& request : server.Requests()) {
        std::string const line = request.substr(0, request.find('\r'));
        if (line.find(".sig ") == std::string::npos) requests.push_back(request);
    }
    return requests;
}

std::string ControllerTest::Url(std::string const& path) const
{
    return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
}

classlib_test::HttpTestServer::Response ControllerTest::VersionFile(std::string const& version,
                                                                   std::string const& installerPath,
                                                                   std::wstring const& sha) const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    text += "  <key>InstallerURL</key><string>" + (installerPath.empty() ? std::string() : Url(installerPath)) +
            "</string>\n";
    text += "  <key>VersionString</key><string>" + version + "</string>\n";
    if (!sha.empty()) text += "  <key>SHA256</key><string>" + std::string(sha.begin(), sha.end()) + "</string>\n";
    text += "</dict></plist>\n";
    return Ok(text);
}

std::string ControllerTest::ModuleList(std::vector<ListedModule> const& modules) const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>\n";
    for (ListedModule const& m : modules) {
        text += "<dict><key>URL</key><string>" + Url(m.path) + "</string>";
        text += "<key>type</key><string>dictionary</string>";
        text += "<key>language1</key><string>" + m.language1 + "</string>";
        text += "<key>language2</key><string>" + m.language2 + "</string>";
        text += "<key>product</key><integer>1</integer>";
        text += "<key>uncompressedsize</key><integer>1000</integer>";
        text += "<key>downloadsize</key><integer>100</integer>";
        std::wstring const sha = Sha(m.installer);
        text += "<key>SHA256</key><string>" + std::string(sha.begin(), sha.end()) + "</string></dict>\n";
    }
    return text + "</array></plist>\n";
}

classlib_test::HttpTestServer::Response ControllerTest::Ok(std::string body)
{
    classlib_test::HttpTestServer::Response response;
    response.body = std::move(body);
    return response;
}

classlib_test::HttpTestServer::Response ControllerTest::Status(int status)
{
    classlib_test::HttpTestServer::Response response;
    response.status = status;
    response.reason = "Status";
    response.body = "status page";
    return response;
}

bool ControllerTest::WaitIdle(unsigned milliseconds)
{
    return classlib_test::PumpUntil([this] { return !controller->Busy(); }, milliseconds);
}

bool ControllerTest::WaitFor(std::function<bool()> const& done, unsigned milliseconds)
{
    return classlib_test::PumpUntil(done, milliseconds);
}

void ControllerTest::PumpFor(unsigned milliseconds)
{
    DWORD const start = GetTickCount();
    classlib_test::PumpUntil([start, milliseconds] { return GetTickCount() - start >= milliseconds; }, milliseconds + 100);
}

void ControllerTest::CancelProgress()
{
    HWND const progress = controller->ProgressWindow();
    ASSERT_NE(progress, nullptr);
    SendMessageW(progress, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([this] { return controller->ProgressWindow() == nullptr; }, 2000));
}

void ControllerTest::TickAllAndDownload(classlib::Dialog& dialog)
{
    HWND const list = GetDlgItem(dialog.Handle(), 2201);
    int const count = ListView_GetItemCount(list);
    for (int row = 0; row < count; ++row) ListView_SetCheckState(list, row, TRUE);
    PostMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
}

bool SendFromOtherThread(HWND window, UINT message, UINT milliseconds, DWORD_PTR& answer)
{
    std::atomic<bool> done{false};
    std::atomic<bool> answered{false};
    DWORD_PTR result = 0;
    std::thread sender([&] {
        answered = SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, milliseconds, &result) != 0;
        done = true;
    });
    classlib_test::PumpUntil([&] { return done.load(); }, milliseconds + 2000);
    sender.join();
    answer = result;
    return answered;
}

namespace {
BOOL CALLBACK CountWindow(HWND window, LPARAM counter)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}
}  // namespace

ResourceCounts CountResources()
{
    ResourceCounts counts;
    using QueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    auto const query = reinterpret_cast<QueryObject>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    for (UINT_PTR value = 4; value <= 0x20000; value += 4) {
        DWORD flags = 0;
        HANDLE const handle = reinterpret_cast<HANDLE>(value);
        if (!GetHandleInformation(handle, &flags)) continue;
        ++counts.handles;
        // ObjectTypeInformation (2) starts with the type's name as a counted string.
        alignas(8) unsigned char buffer[512] = {};
        ULONG length = 0;
        std::wstring type = L"?";
        if (query && query(handle, 2, buffer, sizeof buffer, &length) == 0) {
            auto const* name = reinterpret_cast<UNICODE_STRING const*>(buffer);
            if (name->Buffer) type.assign(name->Buffer, name->Length / sizeof(wchar_t));
        }
        ++counts.handlesByType[type];
    }
    HANDLE const snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
            if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++counts.threads;
        CloseHandle(snapshot);
    }
    EnumWindows(&CountWindow, reinterpret_cast<LPARAM>(&counts.windows));
    return counts;
}

}  // namespace update_test
