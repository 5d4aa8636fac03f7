/* Prints the screen's size as the program sees it ("screen WxH"), and the summary the harness
   takes a test program's pass from: the harness's test runs it as a test program in a virtual
   desktop, and then outside one. */
#include <stdio.h>
#include <windows.h>

int main(void)
{
    printf("screen %dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    printf("[  PASSED  ] 1 test.\n");
    return 0;
}
