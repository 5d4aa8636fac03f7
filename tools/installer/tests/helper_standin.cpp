// A stand-in for the capture server's helper in the installer's tests: it runs until the process
// named on its command line (the program that started it) has ended, and a little longer, as a
// helper still finishing its last request would.
#include <windows.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    HANDLE const program = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::wcstoul(commandLine, nullptr, 10)));
    if (!program) return 1;
    WaitForSingleObject(program, 30000);
    CloseHandle(program);
    Sleep(1500);
    return 0;
}
