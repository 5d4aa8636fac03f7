/* A test program that crashes after its summary says it passed: the harness must end it at once
   and fail it all the same.
   Built with HARNESS_CRASH_PARENT it is the other case: a program that starts the crashing one
   beside it, waits for it and passes. The crash is its child's, not its own: it passes. */
#include <stdio.h>

#ifdef HARNESS_CRASH_PARENT
#include <string.h>
#include <windows.h>

int main(void)
{
    char path[MAX_PATH];
    DWORD const length = GetModuleFileNameA(NULL, path, MAX_PATH);
    char* name = strrchr(path, '\\');
    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION process;
    DWORD code = 0;
    if (length == 0 || length >= MAX_PATH || !name || (size_t)(name + 1 - path) + 18 > MAX_PATH) return 2;
    strcpy(name + 1, "harness_crash.exe");
    if (!CreateProcessA(path, NULL, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) return 3;
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) return 4;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    printf("the child ended with %08lx\n", (unsigned long)code);
    if (code != 0xC0000005) return 5; /* the child did not crash: nothing was shown */
    puts("[  PASSED  ] 1 test.");
    return 0;
}
#else
int main(void)
{
    void (*volatile nowhere)(void) = 0;
    puts("[  PASSED  ] 1 test.");
    fflush(stdout);
    nowhere();
    return 0;
}
#endif
