// The installer stub: a small Windows program that carries its files at its own end (see
// package.h) and puts them in place: a module, or the program with its word-capture server.
//
//   Sorvo-<name>.exe [/VERYSILENT] [/DIR=folder] [/NORESTART]
//
// It checks the whole package before it writes anything, then puts all its files in place or none
// (placefiles.h): a file that cannot be put in place takes back the ones already replaced, and so
// does a server of a program package that cannot be registered; the exit code says which. Without
// /VERYSILENT it asks once before installing and tells of a failure.
//
// Target folder: /DIR when given. Else a module goes to the running program's "dictionaries"
// folder when a file of its name is there (so an update replaces the copy the program has open
// rather than adding a second one), else to the per-user "dictionaries" folder; the program goes
// to the running program's folder, else to the stub's own. A program install first asks the
// running copy to quit and waits for it, and registers each COM server DLL it carries (the
// word-capture server, of the program's bitness like the stub) through the DLL's own
// DllRegisterServer, under the account that runs the installer; the server's readers are put in
// place beside it. Before it writes it also waits for the capture server's helpers of that folder
// to end (they end with the program), and afterwards it starts the program again unless
// /NORESTART, also when the install failed.
#include "handle.h"
#include "package.h"
#include "placefiles.h"

#include <windows.h>
#include <psapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using installer::Handle;

enum ExitCode : int {
    kDone = 0,
    kDeclined = 1,
    kDamaged = 2,
    kNotWritable = 3,
    kProgramStillRunning = 4,
    kBadCommandLine = 5,
    kNotRegistered = 6,
};

constexpr UINT kIdentifyMessage = WM_APP + 0x01;
constexpr UINT kQuitMessage = WM_APP + 0x0E;
constexpr DWORD_PTR kIdentifyAnswer = 0xC0C0FFEE;
constexpr wchar_t kProductName[] = L"Sorvo";
constexpr DWORD kMessageTimeoutMs = 2000;
constexpr DWORD kQuitWaitMs = 60000;
constexpr DWORD kHelperWaitMs = 10000;

struct Options {
    bool silent = false;
    bool restart = true;
    std::wstring folder;
};

bool StartsWithNoCase(std::wstring const& text, wchar_t const* prefix)
{
    return _wcsnicmp(text.c_str(), prefix, wcslen(prefix)) == 0;
}

bool ParseOptions(Options& options)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return false;
    bool ok = true;
    for (int i = 1; i < count; ++i) {
        std::wstring const argument = arguments[i];
        if (StartsWithNoCase(argument, L"/VERYSILENT") && argument.size() == 11) options.silent = true;
        else if (StartsWithNoCase(argument, L"/NORESTART") && argument.size() == 10) options.restart = false;
        else if (StartsWithNoCase(argument, L"/DIR=") && argument.size() > 5) options.folder = argument.substr(5);
        else ok = false;
    }
    LocalFree(arguments);
    return ok;
}

std::wstring FolderOf(std::wstring const& path)
{
    size_t const slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring OwnPath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD const length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool ReadWholeFile(std::wstring const& path, std::vector<unsigned char>& bytes)
{
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > (1LL << 31)) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        DWORD const want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

// The running program: its top-level window titled with the product name that answers the
// identification message (message boxes of the program carry the same title, so the title alone
// is not enough).
struct RunningProgram {
    HWND window = nullptr;
    DWORD processId = 0;
    std::wstring imagePath;
};

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM parameter)
{
    auto& found = *reinterpret_cast<RunningProgram*>(parameter);
    wchar_t title[64] = {};
    if (GetWindowTextW(window, title, 64) <= 0 || wcscmp(title, kProductName) != 0) return TRUE;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, kIdentifyMessage, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kMessageTimeoutMs,
                             &answer) ||
        answer != kIdentifyAnswer)
        return TRUE;
    found.window = window;
    GetWindowThreadProcessId(window, &found.processId);
    return FALSE;
}

RunningProgram FindRunningProgram()
{
    RunningProgram program;
    EnumWindows(&FindProgramWindow, reinterpret_cast<LPARAM>(&program));
    if (!program.window) return program;
    Handle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.processId));
    if (process) {
        wchar_t path[MAX_PATH * 2] = {};
        DWORD const size = GetModuleFileNameExW(process.get(), nullptr, path, MAX_PATH * 2);
        program.imagePath.assign(path, size);
    }
    return program;
}

bool FileExists(std::wstring const& path)
{
    DWORD const attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring PerUserDictionaries()
{
    wchar_t folder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_LOCAL_APPDATA, TRUE)) return std::wstring();
    std::wstring const data = std::wstring(folder) + L"\\Kestrivanta";
    CreateDirectoryW(data.c_str(), nullptr);
    std::wstring const dictionaries = data + L"\\dictionaries";
    CreateDirectoryW(dictionaries.c_str(), nullptr);
    return dictionaries;
}

std::wstring Widen(std::string const& text) { return std::wstring(text.begin(), text.end()); }

bool IsDll(std::wstring const& name)
{
    return name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".dll") == 0;
}

// The machine a Windows image is built for (its PE header's field), or 0 when the file is none.
WORD ImageMachine(std::wstring const& path)
{
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    unsigned char head[1024] = {};
    DWORD read = 0;
    bool const ok = ReadFile(file, head, sizeof head, &read, nullptr) != FALSE;
    CloseHandle(file);
    if (!ok || read < 64 || head[0] != 'M' || head[1] != 'Z') return 0;
    DWORD offset = 0;
    std::copy(head + 60, head + 64, reinterpret_cast<unsigned char*>(&offset));
    if (offset > read - 6 || head[offset] != 'P' || head[offset + 1] != 'E' || head[offset + 2] || head[offset + 3])
        return 0;
    return static_cast<WORD>(head[offset + 4] | head[offset + 5] << 8);
}

// Loads a library and calls its entry `entry` (DllRegisterServer, DllUnregisterServer), which
// takes no arguments: false when it could not be loaded (`loaded` then false) or the entry failed;
// a library without that entry is no server and needs nothing.
bool CallServerEntry(std::wstring const& path, char const* entry, bool& loaded)
{
    HMODULE const module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    loaded = module != nullptr;
    if (!module) return false;
    using EntryFunction = HRESULT(STDAPICALLTYPE*)();
    auto const function = reinterpret_cast<EntryFunction>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
    bool const ok = !function || SUCCEEDED(function());
    FreeLibrary(module);
    return ok;
}

// Registers a COM server DLL the way regsvr32 does: loads it and calls its DllRegisterServer. The
// word-capture server carries libraries that are no servers: its readers, one of them of the
// other pointer size, which this installer cannot load. Such a library is put in place and needs
// no registering; a file that is no library of either size, or a server that fails, is a failure.
bool RegisterServer(std::wstring const& path)
{
    bool loaded = false;
    bool const registered = CallServerEntry(path, "DllRegisterServer", loaded);
    if (loaded) return registered;
    WORD const machine = ImageMachine(path);
    WORD const own = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;
    return (machine == IMAGE_FILE_MACHINE_AMD64 || machine == IMAGE_FILE_MACHINE_I386) && machine != own;
}

// Registers the ".dll" files of `files` in `folder`, in their order, up to the first that fails:
// its name, or empty when all were registered.
std::wstring RegisterServers(std::wstring const& folder, std::vector<installer::FileToPlace> const& files)
{
    for (installer::FileToPlace const& file : files)
        if (IsDll(file.name) && !RegisterServer(folder + L"\\" + file.name)) return file.name;
    return std::wstring();
}

// A server that failed to register takes the whole install back. The servers registered so far,
// and the one that failed (it may have registered half), unregister themselves; the files are put
// back as they were; the servers that were there before, back under the same paths, register again
// (a new server took their classes over, or its unregistering removed them). Failures here change
// nothing more: the install already failed.
void TakeBackRegistration(std::wstring const& folder, std::vector<installer::FileToPlace> const& files,
                          std::wstring const& failed, installer::PlacedFiles& placed)
{
    for (installer::FileToPlace const& file : files) {
        bool loaded = false;
        if (IsDll(file.name)) CallServerEntry(folder + L"\\" + file.name, "DllUnregisterServer", loaded);
        if (file.name == failed) break;
    }
    placed.Revert();
    for (installer::FileToPlace const& file : files) {
        std::wstring const path = folder + L"\\" + file.name;
        if (IsDll(file.name) && FileExists(path)) RegisterServer(path);
    }
}

// Tells the user why the install failed, unless /VERYSILENT.
void Tell(Options const& options, std::wstring const& text)
{
    if (!options.silent) MessageBoxW(nullptr, text.c_str(), kProductName, MB_OK | MB_ICONERROR);
}

bool FileIdentity(std::wstring const& path, BY_HANDLE_FILE_INFORMATION& info)
{
    Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr));
    return file && GetFileInformationByHandle(file.get(), &info);
}

// The image file of a process: through QueryFullProcessImageNameW where the system has it (it
// reads a process of either size), else its first module's name.
std::wstring ProcessImage(HANDLE process)
{
    using Query = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
    static auto const query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueryFullProcessImageNameW")));
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    if (query && query(process, 0, path, &size)) return std::wstring(path, size);
    return std::wstring(path, GetModuleFileNameExW(process, nullptr, path, MAX_PATH * 2));
}

// The capture server starts its helper of the other size from its own folder, and the helper ends
// soon after the program that loaded the server; meanwhile it holds its file and its reader.
// Waits until no process runs a helper file of `folder`, at most until `deadline` (a GetTickCount
// value): the name of one still running, else empty.
std::wstring WaitForHelpers(std::wstring const& folder, DWORD deadline)
{
    for (wchar_t const* name : {L"wordhelper32.exe", L"wordhelper64.exe"}) {
        BY_HANDLE_FILE_INFORMATION helper;
        if (!FileIdentity(folder + L"\\" + name, helper)) continue;
        Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = snapshot && Process32FirstW(snapshot.get(), &entry); more;
             more = Process32NextW(snapshot.get(), &entry)) {
            if (_wcsicmp(entry.szExeFile, name) != 0) continue;
            Handle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                                       entry.th32ProcessID));
            BY_HANDLE_FILE_INFORMATION image;
            if (!process || !FileIdentity(ProcessImage(process.get()), image) ||
                image.dwVolumeSerialNumber != helper.dwVolumeSerialNumber ||
                image.nFileIndexHigh != helper.nFileIndexHigh || image.nFileIndexLow != helper.nFileIndexLow)
                continue;
            LONG const left = static_cast<LONG>(deadline - GetTickCount());
            if (WaitForSingleObject(process.get(), left > 0 ? static_cast<DWORD>(left) : 0) != WAIT_OBJECT_0)
                return name;
        }
    }
    return std::wstring();
}

// Puts the package's files in place once the program does not run, and registers a program
// package's servers.
int Install(Options const& options, std::wstring const& folder, installer::Unpacked const& package,
            std::vector<unsigned char> const& bytes)
{
    bool const program = package.kind == installer::PackageKind::Program;
    if (program) {
        std::wstring const helper = WaitForHelpers(folder, GetTickCount() + kHelperWaitMs);
        if (!helper.empty()) {
            Tell(options, helper + L" is still running in " + folder + L": nothing was installed.");
            return kProgramStillRunning;
        }
    }
    std::vector<installer::FileToPlace> files;
    for (installer::UnpackedFile const& file : package.files)
        files.push_back({Widen(file.name), bytes.data() + file.payloadOffset, file.payloadLength});
    installer::PlacedFiles placed;
    std::wstring failed;
    if (!installer::PlaceFiles(folder, files, placed, failed)) {
        Tell(options, L"Could not write " + failed + L" in " + folder + L": nothing was installed.");
        return kNotWritable;
    }
    if (program) {
        std::wstring const unregistered = RegisterServers(folder, files);
        if (!unregistered.empty()) {
            TakeBackRegistration(folder, files, unregistered, placed);
            Tell(options, L"Could not register " + unregistered + L" in " + folder + L". Nothing was installed.");
            return kNotRegistered;
        }
    }
    placed.Commit();
    if (program) installer::RemoveOldFiles(folder, files);
    return kDone;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    Options options;
    if (!ParseOptions(options)) return kBadCommandLine;

    std::vector<unsigned char> bytes;
    installer::Unpacked package;
    if (!ReadWholeFile(OwnPath(), bytes) ||
        installer::Unpack(bytes.data(), bytes.size(), package) != installer::PackageError::None)
        return kDamaged;
    // Plain ASCII names (checked by Unpack); the first file names the package.
    std::wstring const name = Widen(package.files.front().name);
    bool const program = package.kind == installer::PackageKind::Program;

    if (!options.silent) {
        std::wstring const question = L"Install " + name + L"?";
        if (MessageBoxW(nullptr, question.c_str(), kProductName, MB_YESNO | MB_ICONQUESTION) != IDYES) return kDeclined;
    }

    RunningProgram const running = FindRunningProgram();
    std::wstring folder = options.folder;
    if (folder.empty()) {
        std::wstring const programFolder = FolderOf(running.imagePath);
        if (program) {
            folder = programFolder.empty() ? FolderOf(OwnPath()) : programFolder;
        } else {
            std::wstring const shared = programFolder.empty() ? std::wstring() : programFolder + L"\\dictionaries";
            folder = !shared.empty() && FileExists(shared + L"\\" + name) ? shared : PerUserDictionaries();
        }
    }
    if (folder.empty()) return kNotWritable;

    if (program && running.window) {
        Handle process(OpenProcess(SYNCHRONIZE, FALSE, running.processId));
        PostMessageW(running.window, kQuitMessage, 0, 0);
        if (process && WaitForSingleObject(process.get(), kQuitWaitMs) != WAIT_OBJECT_0) {
            Tell(options, L"Sorvo did not quit: nothing was installed.");
            return kProgramStillRunning;
        }
    }

    int const code = Install(options, folder, package, bytes);
    // The program was asked to quit: it runs again, the new one or, after a failure, the old one.
    if (program && options.restart) {
        std::wstring const path = folder + L"\\" + name;
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpFile = path.c_str();
        info.nShow = SW_SHOWNORMAL;
        ShellExecuteExW(&info);
    }
    return code;
}
