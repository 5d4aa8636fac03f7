// Stands in for an installer that takes a while: the runner's tests wait for it to end. Given the
// name of an event instead of switches, it runs until that event is set (30 seconds at most).
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && argv[1][0] != L'/') {
        HANDLE const event = OpenEventW(SYNCHRONIZE, FALSE, argv[1]);
        if (!event) return 2;
        DWORD const waited = WaitForSingleObject(event, 30000);
        CloseHandle(event);
        return waited == WAIT_OBJECT_0 ? 0 : 3;
    }
    Sleep(800);
    return 0;
}
