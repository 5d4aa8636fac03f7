// Start-up time of Sorvo.exe under Wine: ten starts with the converted FreeDict modules and
// conjugation files in its "dictionaries" folder and ten with that folder empty, interleaved, each
// timed from process creation to the frame visible (polled every 5 ms) and ended with
// WM_APP+0x0E. Prints both medians, their difference and their ratio. Goal: a difference under
// 0.5 s.
//
//   startup_bench [RUNS]
#include <windows.h>

#include "benchtiming.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::Median;

constexpr UINT kIdentify = WM_APP + 0x01;
constexpr UINT kQuit = WM_APP + 0x0E;
constexpr DWORD kGuardMs = 60000;

struct Search {
    DWORD process;
    HWND found = nullptr;
};

BOOL CALLBACK FindFrame(HWND window, LPARAM data)
{
    auto* const search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window)) return TRUE;
    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    DWORD_PTR answer = 0;
    if (std::wstring(title) != L"Sorvo" ||
        !SendMessageTimeoutW(window, kIdentify, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) || answer != 0xC0C0FFEEu)
        return TRUE;
    search->found = window;
    return FALSE;
}

void Copy(std::wstring const& from, std::wstring const& to)
{
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot copy %ls to %ls\n", from.c_str(), to.c_str());
        std::exit(1);
    }
}

// A program folder: Sorvo.exe and a "dictionaries" folder, with the modules when `modules`.
std::wstring MakeFolder(std::wstring const& name, bool modules)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring const folder = std::wstring(temp) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\dictionaries").c_str(), nullptr);
    Copy(L"Z:" SORVO_PROGRAM_W, folder + L"\\Sorvo.exe");
    if (!modules) return folder;
    std::wstring const source = L"Z:" SORVO_DICTIONARIES_DIR_W;
    int copied = 0;
    for (wchar_t const* pattern : {L"\\*.qwd", L"\\*.qwc"}) {
        WIN32_FIND_DATAW found;
        HANDLE const find = FindFirstFileW((source + pattern).c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            Copy(source + L"\\" + found.cFileName, folder + L"\\dictionaries\\" + found.cFileName);
            ++copied;
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    if (copied == 0) {
        std::fprintf(stderr, "no modules in %ls (run scripts/dictionaries.sh)\n", source.c_str());
        std::exit(1);
    }
    std::printf("%d module files\n", copied);
    return folder;
}

// Milliseconds from creating the process to its frame visible.
double TimeStart(std::wstring const& folder)
{
    std::wstring const exe = folder + L"\\Sorvo.exe";
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process)) {
        std::fprintf(stderr, "cannot start %ls\n", exe.c_str());
        std::exit(1);
    }
    Search search{process.dwProcessId};
    for (;;) {
        EnumWindows(FindFrame, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&now);
        if (search.found) break;
        if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0 ||
            (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart > kGuardMs) {
            std::fprintf(stderr, "Sorvo.exe showed no frame\n");
            TerminateProcess(process.hProcess, 99);
            std::exit(1);
        }
    }
    double const ms = static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    PostMessageW(search.found, kQuit, 0, 0);
    if (WaitForSingleObject(process.hProcess, kGuardMs) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::wstring const full = MakeFolder(L"sorvo-startup-bench-full", true);
    std::wstring const empty = MakeFolder(L"sorvo-startup-bench-empty", false);
    TimeStart(empty);  // the first start of a prefix pays for loading the system's libraries
    std::vector<double> withModules, withoutModules;
    for (int i = 0; i < runs; ++i) {
        withModules.push_back(TimeStart(full));
        withoutModules.push_back(TimeStart(empty));
    }
    double const a = Median(withModules);
    double const b = Median(withoutModules);
    std::printf("start-up to frame visible, median of %d: %.0f ms with the modules, %.0f ms without\n", runs, a, b);
    std::printf("difference %.0f ms (goal: under 500 ms), ratio %.2f\n", a - b, a / b);
    return 0;
}
