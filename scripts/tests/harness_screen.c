/* Prints the screen's size as the program sees it ("screen WxH"): the harness's test runs it in a
   virtual desktop and then outside one. */
#include <stdio.h>
#include <windows.h>

int main(void)
{
    printf("screen %dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
}
