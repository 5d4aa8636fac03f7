// The installer stub under Wine: packages built here with the packer library, run as a child
// process, judged by exit code and by what is left on disk.
#include "package.h"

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

TEST_F(InstallerTest, ProgramInstallAsksTheRunningCopyToQuitThenReplacesIt)
{
    std::wstring const folder = scratch + L"\\program";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring const exe = folder + L"\\Sorvo.exe";
    ASSERT_TRUE(CopyFileW((ExeFolder() + L"\\sorvo-standin.exe").c_str(), exe.c_str(), FALSE));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION running{};
    std::wstring command = L"\"" + exe + L"\"";
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &running));
    // Wait for its window to answer.
    DWORD const start = GetTickCount();
    bool up = false;
    while (!up && GetTickCount() - start < 10000) {
        HWND const window = FindWindowW(L"SorvoStandIn", L"Sorvo");
        DWORD_PTR answer = 0;
        up = window && SendMessageTimeoutW(window, WM_APP + 0x01, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) &&
             answer == 0xC0C0FFEE;
        if (!up) Sleep(50);
    }
    ASSERT_TRUE(up);

    Bytes const payload = Text("the new program");
    EXPECT_EQ(RunInstaller(L"\"" + Package(installer::PackageKind::Program, "Sorvo.exe", payload) + L"\" /VERYSILENT /NORESTART"), 0);
    EXPECT_EQ(WaitForSingleObject(running.hProcess, 0), WAIT_OBJECT_0);  // it was asked to quit, and did
    EXPECT_EQ(ReadFileBytes(exe), payload);
    EXPECT_EQ(ListFolder(folder), std::vector<std::wstring>{L"Sorvo.exe"});
    TerminateProcess(running.hProcess, 1);
    CloseHandle(running.hThread);
    CloseHandle(running.hProcess);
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
    Bytes const reader = ReadFileBytes(ExeFolder() + L"\\" + WORDREADER_NAME_W);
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

}  // namespace
