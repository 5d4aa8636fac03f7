#include "capture.h"

#include "handoff.h"
#include "helperlink.h"
#include "hooksend.h"
#include "inprocread.h"
#include "module.h"
#include "readpoint.h"
#include "route.h"
#include "targetread.h"

#include <cwchar>
#include <new>

namespace wordcapture {
namespace {

// The folder the server was loaded from, with a trailing backslash; the readers and helpers
// are installed beside it.
std::wstring ServerFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    DWORD const length = GetModuleFileNameW(ModuleInstance(), path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    std::wstring folder(path, length);
    size_t const slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

bool FileExists(std::wstring const& path)
{
    DWORD const attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// True when `process` runs under the 32-bit emulation of a 64-bit system.
bool IsWow64(HANDLE process, bool& wow)
{
    using Query = BOOL(WINAPI*)(HANDLE, PBOOL);
    auto const query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
    BOOL answer = FALSE;
    if (!query) {
        wow = false;  // a system without it runs 32-bit programs only
        return true;
    }
    if (!query(process, &answer)) return false;
    wow = answer != FALSE;
    return true;
}

// The machine the system itself runs on, for a system without IsWow64Process2 (which cannot run
// a program of another processor than its own and x86).
USHORT NativeMachine()
{
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
        return IMAGE_FILE_MACHINE_I386;
    case PROCESSOR_ARCHITECTURE_AMD64:
        return IMAGE_FILE_MACHINE_AMD64;
    default:
        return IMAGE_FILE_MACHINE_UNKNOWN;  // none we have a reader for
    }
}

// The processor the program `processId` is built for (IMAGE_FILE_MACHINE_*); 0 when it cannot be
// told (a program we may not even query is one we could not enter either). IsWow64Process alone
// takes a native program of another processor (ARM64, say) for a 64-bit one of ours.
USHORT ProgramMachine(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (!process) return 0;
    USHORT machine = 0;
    using Query2 = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    auto const query2 = reinterpret_cast<Query2>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process2")));
    USHORT processMachine = 0, nativeMachine = 0;
    bool wow = false;
    if (query2) {
        if (query2(process, &processMachine, &nativeMachine)) {
            machine = processMachine != IMAGE_FILE_MACHINE_UNKNOWN ? processMachine : nativeMachine;
        }
    } else if (IsWow64(process, wow)) {
        machine = wow ? static_cast<USHORT>(IMAGE_FILE_MACHINE_I386) : NativeMachine();
    }
    CloseHandle(process);
    return machine;
}

// One capture's hand-off section: created afresh under a name no other capture used.
class HandOffSection {
public:
    HandOffSection(HWND window, POINT screen)
    {
        static LONG counter = 0;
        for (int attempt = 0; attempt < 4 && !view_; ++attempt) {
            cookie_ = static_cast<DWORD>(InterlockedIncrement(&counter)) * 2654435761u ^ GetTickCount();
            if (cookie_ == 0) continue;
            std::wstring const name = HandOffName(GetCurrentProcessId(), cookie_);
            section_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(HandOff),
                                          name.c_str());
            if (section_ && GetLastError() == ERROR_ALREADY_EXISTS) {
                // Someone made it first: its contents are not ours to trust.
                CloseHandle(section_);
                section_ = nullptr;
                continue;
            }
            if (!section_) return;
            view_ = static_cast<HandOff*>(
                MapViewOfFile(section_, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(HandOff)));
        }
        if (!view_) return;
        view_->cookie = cookie_;
        view_->window = HandleToLong(window);
        POINT const physical = PhysicalPoint(screen);
        view_->x = physical.x;
        view_->y = physical.y;
        view_->answered = 0;
        MemoryBarrier();
        view_->magic = kHandOffMagic;
    }
    ~HandOffSection()
    {
        if (view_) UnmapViewOfFile(view_);
        if (section_) CloseHandle(section_);
    }
    HandOffSection(HandOffSection const&) = delete;
    HandOffSection& operator=(HandOffSection const&) = delete;
    bool Ready() const { return view_ != nullptr; }
    DWORD Cookie() const { return cookie_; }
    Answer Read(std::wstring& word) const { return ReadAnswer(*view_, cookie_, word); }

private:
    HANDLE section_ = nullptr;
    HandOff* view_ = nullptr;
    DWORD cookie_ = 0;
};

// Captures from a program of the other size that went without the helper of that size (or its
// reader) because it is not beside the server: such a program is read from outside only.
LONG volatile g_withoutHelper = 0;

// The link to the other-size helper, made on first use and kept while the server is loaded.
HelperLink* volatile g_helper = nullptr;

HelperLink* Helper(std::wstring const& path)
{
    if (HelperLink* const link = g_helper) return link;
    auto* const made = new (std::nothrow) HelperLink(path, kOwnBits == 64 ? 32 : 64);
    if (!made) return nullptr;
    if (InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&g_helper), made, nullptr) != nullptr) {
        delete made;  // another thread made it meanwhile
    }
    return g_helper;
}

// The other size's helper beside the server, when this system can run programs of that size.
std::wstring OtherSizeHelper(std::wstring const& folder)
{
    int const otherBits = kOwnBits == 64 ? 32 : 64;
    bool ownWow = false;
    if (kOwnBits == 32 && (!IsWow64(GetCurrentProcess(), ownWow) || !ownWow)) return {};  // a 32-bit system
    std::wstring const helper = folder + HelperFileName(otherBits);
    if (folder.empty() || !FileExists(helper) || !FileExists(folder + ReaderFileName(otherBits))) return {};
    return helper;
}

}  // namespace

HRESULT CaptureWord(HWND window, POINT screen, std::wstring& word)
{
    word.clear();
    DWORD const start = GetTickCount();
    DWORD const deadline = start + kCaptureDeadlineMs;
    DWORD processId = 0;
    DWORD const thread = IsWindow(window) ? GetWindowThreadProcessId(window, &processId) : 0;
    if (!thread) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    std::wstring const folder = ServerFolder();
    std::wstring helper;
    RouteFacts facts{};
    facts.ownThread = thread == GetCurrentThreadId();
    facts.ownProcess = processId == GetCurrentProcessId();
    if (!facts.ownProcess) {
        facts.targetMachine = ProgramMachine(processId);
        facts.readerHere = !folder.empty() && FileExists(folder + ReaderFileName(kOwnBits));
        helper = OtherSizeHelper(folder);
        facts.helperHere = !helper.empty();
        int const targetBits = ReaderBits(facts.targetMachine);
        if (targetBits != 0 && targetBits != kOwnBits && !facts.helperHere) {
            InterlockedIncrement(&g_withoutHelper);
        }
    }
    Route const route = ChooseRoute(facts);
    if (route == Route::kInProcess) return ReadWordInProcess(window, screen, word);
    if (route == Route::kHook || route == Route::kHelper) {
        HandOffSection handOff(window, screen);
        HelperLink* const link = route == Route::kHelper ? Helper(helper) : nullptr;
        if (handOff.Ready() && (route == Route::kHook || link)) {
            Delivery const delivery =
                route == Route::kHook
                    ? SendThroughHook((folder + ReaderFileName(kOwnBits)).c_str(), window, GetCurrentProcessId(),
                                      handOff.Cookie(), deadline)
                    : link->Send(window, handOff.Cookie(), deadline);
            if (delivery == Delivery::kTimedOut) return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
            if (delivery == Delivery::kWindowGone) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
            if (delivery == Delivery::kDelivered) {
                switch (handOff.Read(word)) {
                case Answer::kWord:
                    return S_OK;
                case Answer::kWindowGone:
                    return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
                case Answer::kNone:
                    break;  // the reader did not answer: read from outside
                }
            }
        }
    }
    return ReadWordAt(window, screen, word, start);
}

LONG CapturesWithoutHelper()
{
    return InterlockedCompareExchange(&g_withoutHelper, 0, 0);
}

void PrepareCaptureHelper()
{
    std::wstring const helper = OtherSizeHelper(ServerFolder());
    if (helper.empty()) return;
    if (HelperLink* const link = Helper(helper)) link->Start();
}

void ReleaseCaptureHelper()
{
    HelperLink* const link =
        static_cast<HelperLink*>(InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&g_helper), nullptr));
    delete link;
}

}  // namespace wordcapture
