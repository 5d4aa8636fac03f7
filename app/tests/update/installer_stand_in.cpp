// Stands in for an installer that takes a while: the runner's tests wait for it to end.
#include <windows.h>

int wmain()
{
    Sleep(800);
    return 0;
}
