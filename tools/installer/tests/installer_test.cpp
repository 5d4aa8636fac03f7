// The installer stub under Wine: packages built here with the packer library, run as a child
// process, judged by exit code and by what is left on disk.
#include "package.h"
#include "placefiles.h"
#include "readername.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::wstring ExeFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring const full = path;
    return full.substr(0, full.find_last_of(L"\\/"));
}

Bytes ReadFileBytes(std::wstring const& path)
{
    Bytes bytes;
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    unsigned char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    CloseHandle(file);
    return bytes;
}

bool WriteFileBytes(std::wstring const& path, Bytes const& bytes)
{
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    bool const ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
    return CloseHandle(file) && ok;
}

Bytes Text(std::string const& text) { return Bytes(text.begin(), text.end()); }

std::vector<std::wstring> ListFolder(std::wstring const& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE const find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring const name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

void DeleteFolder(std::wstring const& folder)
{
    for (std::wstring const& name : ListFolder(folder)) {
        std::wstring const path = folder + L"\\" + name;
        if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) DeleteFolder(path);
        else DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(folder.c_str());
}

// Runs `command`, answering this thread's messages meanwhile (the stub sends to our windows);
// the exit code, or -1 when it did not end within 20 seconds.
int RunInstaller(std::wstring command)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -2;
    DWORD const start = GetTickCount();
    int code = -1;
    while (GetTickCount() - start < 20000) {
        DWORD const woke = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            DWORD exit = 0;
            GetExitCodeProcess(process.hProcess, &exit);
            code = static_cast<int>(exit);
            break;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stub = ReadFileBytes(ExeFolder() + L"\\sorvo-installer-stub.exe");
        ASSERT_FALSE(stub.empty());
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        scratch = std::wstring(temp) + L"sorvo-installer-test-" + std::to_wstring(GetCurrentProcessId());
        DeleteFolder(scratch);
        ASSERT_TRUE(CreateDirectoryW(scratch.c_str(), nullptr));
        target = scratch + L"\\target";
        ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    }
    void TearDown() override { DeleteFolder(scratch); }

    std::wstring Package(installer::PackageKind kind, std::string const& name, Bytes const& payload,
                         std::function<void(Bytes&)> const& damage = nullptr)
    {
        Bytes package;
        EXPECT_TRUE(installer::Pack(stub, kind, name, payload, package));
        if (damage) damage(package);
        std::wstring const path = scratch + L"\\package-" + std::to_wstring(++packages) + L".exe";
        EXPECT_TRUE(WriteFileBytes(path, package));
        return path;
    }

    Bytes stub;
    std::wstring scratch;
    std::wstring target;
    int packages = 0;
};

TEST_F(InstallerTest, ModuleGoesIntoTheGivenFolder)
{
    Bytes const payload = Text("module content");
    std::wstring const package = Package(installer::PackageKind::Module, "en-fr.qwd", payload);
    EXPECT_EQ(RunInstaller(L"\"" + package + L"\" /VERYSILENT /DIR=" + target), 0);
    EXPECT_EQ(ReadFileBytes(target + L"\\en-fr.qwd"), payload);
    EXPECT_EQ(ListFolder(target), std::vector<std::wstring>{L"en-fr.qwd"});
}

TEST_F(InstallerTest, ModuleWithoutARunningProgramGoesToThePerUserFolder)
{
    wchar_t local[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, local, CSIDL_LOCAL_APPDATA, TRUE));
    std::string const name = "installer-test-" + std::to_string(GetCurrentProcessId()) + ".qwd";
    std::wstring const installed = std::wstring(local) + L"\\Kestrivanta\\dictionaries\\" + std::wstring(name.begin(), name.end());
    Bytes const payload = Text("per-user module");
    EXPECT_EQ(RunInstaller(L"\"" + Package(installer::PackageKind::Module, name, payload) + L"\" /VERYSILENT"), 0);
    EXPECT_EQ(ReadFileBytes(installed), payload);
    DeleteFileW(installed.c_str());
}

// The running program: a window of this process titled "Sorvo" that identifies itself.
LRESULT CALLBACK ProgramProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 0x01) return static_cast<LRESULT>(0xC0C0FFEE);
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(InstallerTest, ModuleReplacesTheCopyTheRunningProgramHasOpen)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ProgramProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SorvoInstallerTestProgram";
    RegisterClassW(&windowClass);
    HWND const program = CreateWindowExW(0, L"SorvoInstallerTestProgram", L"Sorvo", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                         100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(program, nullptr);
    std::wstring const shared = ExeFolder() + L"\\dictionaries";
    CreateDirectoryW(shared.c_str(), nullptr);
    std::string const name = "shared-" + std::to_string(GetCurrentProcessId()) + ".qwd";
    std::wstring const copy = shared + L"\\" + std::wstring(name.begin(), name.end());
    ASSERT_TRUE(WriteFileBytes(copy, Text("old module")));
    Bytes const payload = Text("new module");
    EXPECT_EQ(RunInstaller(L"\"" + Package(installer::PackageKind::Module, name, payload) + L"\" /VERYSILENT"), 0);
    EXPECT_EQ(ReadFileBytes(copy), payload);
    EXPECT_EQ(GetFileAttributesW((copy + L".part").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(shared.c_str());
    DestroyWindow(program);
}

TEST_F(InstallerTest, DamagedPackagesWriteNothing)
{
    struct Case {
        char const* name;
        std::function<void(Bytes&)> damage;
    };
    size_t const trailer = installer::kTrailerSize;
    Case const cases[] = {
        {"flipped payload byte", [&](Bytes& p) { p[stub.size() + 3] ^= 0x40; }},
        {"cut trailer", [](Bytes& p) { p.resize(p.size() - 5); }},
        {"length past the file", [trailer](Bytes& p) { p[p.size() - trailer + 12] = 0x01; }},
        {"name reaching out", [trailer](Bytes& p) { std::copy_n("..\\x.qwd", 9, p.end() - static_cast<long>(trailer) - 9); }},
    };
    ASSERT_TRUE(WriteFileBytes(target + L"\\en-fr.qwd", Text("untouched")));
    for (Case const& c : cases) {
        std::wstring const package = Package(installer::PackageKind::Module, "en-fr.qwd", Text("payload!"), c.damage);
        EXPECT_EQ(RunInstaller(L"\"" + package + L"\" /VERYSILENT /DIR=" + target), 2) << c.name;
        EXPECT_EQ(ReadFileBytes(target + L"\\en-fr.qwd"), Text("untouched")) << c.name;
        EXPECT_EQ(ListFolder(target), std::vector<std::wstring>{L"en-fr.qwd"}) << c.name;
    }
    EXPECT_EQ(RunInstaller(L"\"" + Package(installer::PackageKind::Module, "a.qwd", Text("x")) + L"\" /BOGUS"), 5);
}

TEST_F(InstallerTest, ALockedTargetIsReportedAndKept)
{
    std::wstring const locked = target + L"\\en-fr.qwd";
    ASSERT_TRUE(WriteFileBytes(locked, Text("in use")));
    // Open without FILE_SHARE_DELETE: nobody may replace it while this handle lives.
    HANDLE const holder = CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::wstring const package = Package(installer::PackageKind::Module, "en-fr.qwd", Text("new"));
    EXPECT_EQ(RunInstaller(L"\"" + package + L"\" /VERYSILENT /DIR=" + target), 3);
    CloseHandle(holder);
    EXPECT_EQ(ReadFileBytes(locked), Text("in use"));
    EXPECT_EQ(ListFolder(target), std::vector<std::wstring>{L"en-fr.qwd"});
}

// The stand-in program's window once it answers as the running program does, within 10 seconds.
HWND WaitForStandIn()
{
    DWORD const start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        HWND const window = FindWindowW(L"SorvoStandIn", L"Sorvo");
        DWORD_PTR answer = 0;
        if (window && SendMessageTimeoutW(window, WM_APP + 0x01, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) &&
            answer == 0xC0C0FFEE)
            return window;
        Sleep(50);
    }
    return nullptr;
}

// Starts `exe` with `arguments`; its process, or null handles when it could not start.
PROCESS_INFORMATION Start(std::wstring const& exe, std::wstring const& arguments = std::wstring())
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return PROCESS_INFORMATION{};
    return process;
}

void End(PROCESS_INFORMATION& process)
{
    if (!process.hProcess) return;
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    process = PROCESS_INFORMATION{};
}

// Asks a stand-in program that the installer started to quit, and waits until it has.
bool QuitStandIn(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE const process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return false;
    PostMessageW(window, WM_APP + 0x0E, 0, 0);
    bool const ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

TEST_F(InstallerTest, ProgramInstallAsksTheRunningCopyToQuitThenReplacesIt)
{
    std::wstring const folder = scratch + L"\\program";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring const exe = folder + L"\\Sorvo.exe";
    ASSERT_TRUE(CopyFileW((ExeFolder() + L"\\sorvo-standin.exe").c_str(), exe.c_str(), FALSE));
    PROCESS_INFORMATION running = Start(exe);
    ASSERT_NE(running.hProcess, nullptr);
    ASSERT_NE(WaitForStandIn(), nullptr);

    Bytes const payload = Text("the new program");
    EXPECT_EQ(RunInstaller(L"\"" + Package(installer::PackageKind::Program, "Sorvo.exe", payload) + L"\" /VERYSILENT /NORESTART"), 0);
    EXPECT_EQ(WaitForSingleObject(running.hProcess, 0), WAIT_OBJECT_0);  // it was asked to quit, and did
    EXPECT_EQ(ReadFileBytes(exe), payload);
    EXPECT_EQ(ListFolder(folder), std::vector<std::wstring>{L"Sorvo.exe"});
    End(running);
}

// The capture server's helper ends after the program: the installer waits for it rather than
// fail on its file (or leave the old one set aside beside the new).
TEST_F(InstallerTest, ProgramInstallWaitsForTheCaptureHelperToEnd)
{
    std::wstring const folder = scratch + L"\\program";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring const exe = folder + L"\\Sorvo.exe";
    std::wstring const helper = folder + (sizeof(void*) == 8 ? L"\\wordhelper32.exe" : L"\\wordhelper64.exe");
    ASSERT_TRUE(CopyFileW((ExeFolder() + L"\\sorvo-standin.exe").c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((ExeFolder() + L"\\sorvo-helper-standin.exe").c_str(), helper.c_str(), FALSE));
    PROCESS_INFORMATION program = Start(exe);
    ASSERT_NE(program.hProcess, nullptr);
    ASSERT_NE(WaitForStandIn(), nullptr);
    PROCESS_INFORMATION helperProcess = Start(helper, std::to_wstring(program.dwProcessId));
    ASSERT_NE(helperProcess.hProcess, nullptr);

    Bytes package;
    std::string const helperName = sizeof(void*) == 8 ? "wordhelper32.exe" : "wordhelper64.exe";
    ASSERT_TRUE(installer::Pack(stub, installer::PackageKind::Program,
                                {{"Sorvo.exe", Text("MZ the new program")}, {helperName, Text("MZ the new helper")}},
                                package));
    std::wstring const path = scratch + L"\\helper-package.exe";
    ASSERT_TRUE(WriteFileBytes(path, package));
    EXPECT_EQ(RunInstaller(L"\"" + path + L"\" /VERYSILENT /NORESTART /DIR=" + folder), 0);
    EXPECT_EQ(WaitForSingleObject(helperProcess.hProcess, 0), WAIT_OBJECT_0);
    EXPECT_EQ(ReadFileBytes(helper), Text("MZ the new helper"));
    EXPECT_EQ(ListFolder(folder), (std::vector<std::wstring>{L"Sorvo.exe", std::wstring(helperName.begin(), helperName.end())}));
    End(helperProcess);
    End(program);
}

// A file that cannot be put in place: what was replaced before it is put back, the exit code
// says so, and the program that was asked to quit runs again.
TEST_F(InstallerTest, AProgramInstallThatFailsPutsBackWhatItReplacedAndStartsTheProgramAgain)
{
    std::wstring const folder = scratch + L"\\program";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring const exe = folder + L"\\Sorvo.exe";
    ASSERT_TRUE(CopyFileW((ExeFolder() + L"\\sorvo-standin.exe").c_str(), exe.c_str(), FALSE));
    Bytes const program = ReadFileBytes(exe);
    std::wstring const locked = folder + L"\\locked.dat";
    ASSERT_TRUE(WriteFileBytes(locked, Text("in use")));
    PROCESS_INFORMATION running = Start(exe);
    ASSERT_NE(running.hProcess, nullptr);
    ASSERT_NE(WaitForStandIn(), nullptr);
    // Open without FILE_SHARE_DELETE: nobody may replace or rename it while this handle lives.
    HANDLE const holder = CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    Bytes package;
    ASSERT_TRUE(installer::Pack(stub, installer::PackageKind::Program,
                                {{"Sorvo.exe", Text("MZ the new program")},
                                 {"added.dat", Text("new file")},
                                 {"locked.dat", Text("new content")}},
                                package));
    std::wstring const path = scratch + L"\\failing-package.exe";
    ASSERT_TRUE(WriteFileBytes(path, package));
    EXPECT_EQ(RunInstaller(L"\"" + path + L"\" /VERYSILENT /DIR=" + folder), 3);
    CloseHandle(holder);
    EXPECT_EQ(WaitForSingleObject(running.hProcess, 0), WAIT_OBJECT_0);
    EXPECT_EQ(ReadFileBytes(exe), program);
    EXPECT_EQ(ReadFileBytes(locked), Text("in use"));
    EXPECT_EQ(ListFolder(folder), (std::vector<std::wstring>{L"Sorvo.exe", L"locked.dat"}));
    HWND const again = WaitForStandIn();
    EXPECT_NE(again, nullptr) << "the old program was not started again";
    if (again) {
        EXPECT_TRUE(QuitStandIn(again));
    }
    End(running);
}

// The InprocServer32 path registered for the capture engine's class; empty when none.
std::wstring RegisteredEngineServer()
{
    wchar_t value[MAX_PATH * 2] = {};
    LONG size = sizeof value;
    if (RegQueryValueW(HKEY_CLASSES_ROOT, L"CLSID\\{8F267988-0CA4-418C-8F94-B4BC5862B390}\\InprocServer32", value,
                       &size) != ERROR_SUCCESS)
        return std::wstring();
    return value;
}

// Calls DllRegisterServer or DllUnregisterServer of a DLL; false when that was not possible.
bool CallServerEntry(std::wstring const& path, char const* entry)
{
    HMODULE const module = LoadLibraryW(path.c_str());
    if (!module) return false;
    using Entry = HRESULT(STDAPICALLTYPE*)();
    auto const function = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
    bool const ok = function && SUCCEEDED(function());
    FreeLibrary(module);
    return ok;
}

TEST_F(InstallerTest, ProgramPackageInstallsAndRegistersTheCaptureServer)
{
    std::wstring const previous = RegisteredEngineServer();  // the prefix's own registration, if any
    Bytes const server = ReadFileBytes(ExeFolder() + L"\\wordcapture.dll");
    ASSERT_FALSE(server.empty());
    std::wstring const folder = scratch + L"\\program";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    Bytes package;
    // Beside the server, its reader of this size (a library with no DllRegisterServer) and one of
    // the other size, which this installer cannot load: both are put in place, neither registered.
    Bytes const reader =
        ReadFileBytes(L"Z:" WORDCAPTURE_FOLDER_W L"\\" + std::wstring(sizeof(void*) == 8 ? WORDCAPTURE_READER64_NAME
                                                                                           : WORDCAPTURE_READER32_NAME));
    ASSERT_FALSE(reader.empty());
    std::string otherReader = "MZ";
    otherReader.resize(0x80, '\0');
    otherReader[60] = 0x40;
    otherReader.replace(0x40, 6, sizeof(void*) == 8 ? std::string("PE\0\0\x4c\x01", 6) : std::string("PE\0\0\x64\x86", 6));
    ASSERT_TRUE(installer::Pack(stub, installer::PackageKind::Program,
                                {{"Sorvo.exe", Text("MZ the new program")},
                                 {"wordcapture.dll", server},
                                 {"wordreader-this-size.dll", reader},
                                 {"wordreader-other-size.dll", Text(otherReader)}},
                                package));
    std::wstring const path = scratch + L"\\program-package.exe";
    ASSERT_TRUE(WriteFileBytes(path, package));

    EXPECT_EQ(RunInstaller(L"\"" + path + L"\" /VERYSILENT /NORESTART /DIR=" + folder), 0);
    EXPECT_EQ(ListFolder(folder), (std::vector<std::wstring>{L"Sorvo.exe", L"wordcapture.dll",
                                                             L"wordreader-other-size.dll",
                                                             L"wordreader-this-size.dll"}));
    EXPECT_EQ(ReadFileBytes(folder + L"\\wordcapture.dll"), server);
    std::wstring const registered = RegisteredEngineServer();
    EXPECT_EQ(_wcsicmp(registered.c_str(), (folder + L"\\wordcapture.dll").c_str()), 0) << std::string(registered.begin(), registered.end());

    // Put the prefix back as it was.
    EXPECT_TRUE(CallServerEntry(folder + L"\\wordcapture.dll", "DllUnregisterServer"));
    if (!previous.empty()) {
        EXPECT_TRUE(CallServerEntry(previous, "DllRegisterServer"));
    }
}

TEST_F(InstallerTest, AComponentThatCannotBeRegisteredIsReported)
{
    std::wstring const folder = scratch + L"\\program";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    Bytes package;
    ASSERT_TRUE(installer::Pack(stub, installer::PackageKind::Program,
                                {{"Sorvo.exe", Text("MZ program")}, {"broken.dll", Text("not a library")}}, package));
    std::wstring const path = scratch + L"\\broken-package.exe";
    ASSERT_TRUE(WriteFileBytes(path, package));
    EXPECT_EQ(RunInstaller(L"\"" + path + L"\" /VERYSILENT /NORESTART /DIR=" + folder), 6);
}

// Between placing and keeping, the old files lie aside: keeping deletes them, taking back gives
// them their names again and removes what the install added. A file with the same bytes is left
// as it is either way.
TEST_F(InstallerTest, PlacedFilesAreKeptOrTakenBackWhole)
{
    Bytes const oldBytes = Text("old content");
    Bytes const newBytes = Text("new content");
    Bytes const same = Text("same content");
    std::vector<installer::FileToPlace> const files{{L"changed.dat", newBytes.data(), newBytes.size()},
                                                    {L"same.dat", same.data(), same.size()},
                                                    {L"added.dat", newBytes.data(), newBytes.size()}};
    struct Case {
        char const* name;
        bool keep;
        std::vector<std::wstring> left;
        Bytes const* changed;  // what changed.dat holds at the end
    };
    Case const cases[] = {
        {"kept", true, {L"added.dat", L"changed.dat", L"same.dat"}, &newBytes},
        {"taken back", false, {L"changed.dat", L"same.dat"}, &oldBytes},
    };
    int number = 0;
    for (Case const& c : cases) {
        std::wstring const folder = scratch + L"\\placed" + std::to_wstring(++number);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << c.name;
        ASSERT_TRUE(WriteFileBytes(folder + L"\\changed.dat", oldBytes)) << c.name;
        ASSERT_TRUE(WriteFileBytes(folder + L"\\same.dat", same)) << c.name;
        installer::PlacedFiles placed;
        std::wstring failed;
        ASSERT_TRUE(installer::PlaceFiles(folder, files, placed, failed)) << c.name;
        EXPECT_EQ(ListFolder(folder),
                  (std::vector<std::wstring>{L"added.dat", L"changed.dat", L"changed.dat.old", L"same.dat"}))
            << c.name;
        EXPECT_EQ(ReadFileBytes(folder + L"\\changed.dat"), newBytes) << c.name;
        if (c.keep) placed.Commit();
        else placed.Revert();
        EXPECT_EQ(ListFolder(folder), c.left) << c.name;
        EXPECT_EQ(ReadFileBytes(folder + L"\\changed.dat"), *c.changed) << c.name;
        EXPECT_EQ(ReadFileBytes(folder + L"\\same.dat"), same) << c.name;
    }
}

// A new file that a program loaded meanwhile cannot be deleted: taking back sets it aside under a
// name of its own, and the old file still gets its name back.
TEST_F(InstallerTest, TakingBackSetsAsideANewFileAProgramHolds)
{
    Bytes const library = ReadFileBytes(ExeFolder() + L"\\sorvo-server-installed.dll");
    ASSERT_FALSE(library.empty());
    std::wstring const folder = scratch + L"\\held";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring const path = folder + L"\\server.dll";
    ASSERT_TRUE(WriteFileBytes(path, Text("old content")));
    installer::PlacedFiles placed;
    std::wstring failed;
    ASSERT_TRUE(installer::PlaceFiles(folder, {{L"server.dll", library.data(), library.size()}}, placed, failed));
    HMODULE const held = LoadLibraryW(path.c_str());
    ASSERT_NE(held, nullptr);
    placed.Revert();
    EXPECT_EQ(ReadFileBytes(path), Text("old content"));
    EXPECT_EQ(ListFolder(folder), (std::vector<std::wstring>{L"server.dll", L"server.dll.old2"}));
    FreeLibrary(held);
}

// What the stand-in servers registered for the current user: their InprocServer32 path and build,
// both empty when the class is not registered.
struct StandInRegistration {
    std::wstring path;
    std::wstring build;
};

StandInRegistration RegisteredStandIn()
{
    StandInRegistration found;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER,
                      L"Software\\Classes\\CLSID\\{5B0F6C1E-3D2A-4E8B-9A47-2C61D0E8F315}\\InprocServer32", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return found;
    for (auto [name, text] : {std::make_pair(L"", &found.path), std::make_pair(L"Build", &found.build)}) {
        wchar_t value[MAX_PATH * 2] = {};
        DWORD size = sizeof value - sizeof(wchar_t);
        if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
            *text = value;
    }
    RegCloseKey(key);
    return found;
}

// A server that cannot be registered takes the whole install back: the files get their old bytes
// again, nothing the install wrote or set aside is left, the readers an install would have deleted
// stay, the registration is what it was (the installed server's, or none), and the program that was
// asked to quit runs again.
TEST_F(InstallerTest, AServerThatCannotBeRegisteredTakesTheWholeInstallBack)
{
    Bytes const program = ReadFileBytes(ExeFolder() + L"\\sorvo-standin.exe");
    Bytes const installedServer = ReadFileBytes(ExeFolder() + L"\\sorvo-server-installed.dll");
    Bytes const failingServer = ReadFileBytes(ExeFolder() + L"\\sorvo-server-failing.dll");
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(installedServer.empty());
    ASSERT_FALSE(failingServer.empty());
    std::wstring const olderReader =
        sizeof(void*) == 8 ? L"wordreader64-0000000000000001.dll" : L"wordreader32-0000000000000001.dll";
    Bytes package;
    ASSERT_TRUE(installer::Pack(stub, installer::PackageKind::Program,
                                {{"Sorvo.exe", Text("MZ the new program")},
                                 {"server.dll", failingServer},
                                 {"added.dat", Text("new file")}},
                                package));
    std::wstring const path = scratch + L"\\unregistered-package.exe";
    ASSERT_TRUE(WriteFileBytes(path, package));
    struct Case {
        char const* name;
        bool installed;  // a version with its server is installed and running
    };
    Case const cases[] = {{"over an installed version", true}, {"into an empty folder", false}};
    std::wstring const standIn = ExeFolder() + L"\\sorvo-server-installed.dll";  // to unregister the class
    int number = 0;
    for (Case const& c : cases) {
        ASSERT_TRUE(CallServerEntry(standIn, "DllUnregisterServer")) << c.name;
        std::wstring const folder = scratch + L"\\program" + std::to_wstring(++number);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << c.name;
        std::wstring const server = folder + L"\\server.dll";
        PROCESS_INFORMATION running{};
        if (c.installed) {
            ASSERT_TRUE(WriteFileBytes(folder + L"\\Sorvo.exe", program)) << c.name;
            ASSERT_TRUE(WriteFileBytes(server, installedServer)) << c.name;
            ASSERT_TRUE(WriteFileBytes(folder + L"\\" + olderReader, Text("MZ an older reader"))) << c.name;
            ASSERT_TRUE(CallServerEntry(server, "DllRegisterServer")) << c.name;
            running = Start(folder + L"\\Sorvo.exe");
            ASSERT_NE(running.hProcess, nullptr) << c.name;
            ASSERT_NE(WaitForStandIn(), nullptr) << c.name;
        }

        std::wstring const options = c.installed ? L" /VERYSILENT /DIR=" : L" /VERYSILENT /NORESTART /DIR=";
        EXPECT_EQ(RunInstaller(L"\"" + path + L"\"" + options + folder), 6) << c.name;
        StandInRegistration const registered = RegisteredStandIn();
        if (c.installed) {
            EXPECT_EQ(WaitForSingleObject(running.hProcess, 0), WAIT_OBJECT_0) << c.name;
            EXPECT_EQ(ListFolder(folder), (std::vector<std::wstring>{L"Sorvo.exe", L"server.dll", olderReader})) << c.name;
            EXPECT_EQ(ReadFileBytes(folder + L"\\Sorvo.exe"), program) << c.name;
            EXPECT_EQ(ReadFileBytes(server), installedServer) << c.name;
            EXPECT_EQ(_wcsicmp(registered.path.c_str(), server.c_str()), 0) << c.name;
            EXPECT_EQ(registered.build, L"installed") << c.name;
            HWND const again = WaitForStandIn();
            EXPECT_NE(again, nullptr) << c.name << ": the old program was not started again";
            if (again) {
                EXPECT_TRUE(QuitStandIn(again)) << c.name;
            }
        } else {
            EXPECT_EQ(ListFolder(folder), std::vector<std::wstring>{}) << c.name;
            EXPECT_EQ(registered.path, L"") << c.name;
            EXPECT_EQ(registered.build, L"") << c.name;
        }
        End(running);
    }
    EXPECT_TRUE(CallServerEntry(standIn, "DllUnregisterServer"));
}

// A program holds the reader it was read by until it exits. An update installs completely beside
// it, whether the held file has the package's reader's name (and bytes, or other bytes: set aside)
// or an older one; the next install, once nobody holds it, removes it.
TEST_F(InstallerTest, AReaderAProgramHoldsDoesNotStopAnUpdate)
{
    std::wstring const previous = RegisteredEngineServer();
    Bytes const server = ReadFileBytes(ExeFolder() + L"\\wordcapture.dll");
    Bytes const program = ReadFileBytes(ExeFolder() + L"\\sorvo-standin.exe");
    std::wstring const readerName = sizeof(void*) == 8 ? WORDCAPTURE_READER64_NAME : WORDCAPTURE_READER32_NAME;
    Bytes const reader = ReadFileBytes(L"Z:" WORDCAPTURE_FOLDER_W L"\\" + readerName);
    ASSERT_FALSE(server.empty());
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(reader.empty());
    std::wstring const older = sizeof(void*) == 8 ? L"wordreader64-0000000000000001.dll" : L"wordreader32-0000000000000001.dll";
    struct Case {
        char const* name;
        std::wstring held;
        Bytes const* heldBytes;
        std::wstring left;  // what stays beside the install while it is held
    };
    Case const cases[] = {
        {"the package's reader", readerName, &reader, std::wstring()},
        {"a reader of an older name", older, &reader, older},
        {"other bytes under the package's reader's name", readerName, &server, readerName + L".old"},
    };
    Bytes package;
    ASSERT_TRUE(installer::Pack(stub, installer::PackageKind::Program,
                                {{"Sorvo.exe", program},
                                 {"wordcapture.dll", server},
                                 {std::string(readerName.begin(), readerName.end()), reader}},
                                package));
    std::wstring const path = scratch + L"\\reader-package.exe";
    ASSERT_TRUE(WriteFileBytes(path, package));
    int number = 0;
    for (Case const& c : cases) {
        std::wstring const folder = scratch + L"\\program" + std::to_wstring(++number);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << c.name;
        ASSERT_TRUE(WriteFileBytes(folder + L"\\" + c.held, *c.heldBytes)) << c.name;
        HMODULE const held = LoadLibraryW((folder + L"\\" + c.held).c_str());
        ASSERT_NE(held, nullptr) << c.name;

        EXPECT_EQ(RunInstaller(L"\"" + path + L"\" /VERYSILENT /DIR=" + folder), 0) << c.name;
        std::vector<std::wstring> expected{L"Sorvo.exe", L"wordcapture.dll", readerName};
        if (!c.left.empty()) expected.push_back(c.left);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ListFolder(folder), expected) << c.name;
        EXPECT_EQ(ReadFileBytes(folder + L"\\" + readerName), reader) << c.name;
        EXPECT_EQ(ReadFileBytes(folder + L"\\wordcapture.dll"), server) << c.name;
        std::wstring const registered = RegisteredEngineServer();
        EXPECT_EQ(_wcsicmp(registered.c_str(), (folder + L"\\wordcapture.dll").c_str()), 0) << c.name;
        HWND const started = WaitForStandIn();
        EXPECT_NE(started, nullptr) << c.name << ": the program was not started again";

        // Nobody holds it any more: the next install (which finds the program running and asks it
        // to quit) removes it.
        FreeLibrary(held);
        EXPECT_EQ(RunInstaller(L"\"" + path + L"\" /VERYSILENT /NORESTART /DIR=" + folder), 0) << c.name;
        EXPECT_EQ(ListFolder(folder), (std::vector<std::wstring>{L"Sorvo.exe", L"wordcapture.dll", readerName}))
            << c.name;
        EXPECT_EQ(FindWindowW(L"SorvoStandIn", L"Sorvo"), nullptr) << c.name;
        EXPECT_TRUE(CallServerEntry(folder + L"\\wordcapture.dll", "DllUnregisterServer")) << c.name;
    }
    if (!previous.empty()) {
        EXPECT_TRUE(CallServerEntry(previous, "DllRegisterServer"));
    }
}

}  // namespace
