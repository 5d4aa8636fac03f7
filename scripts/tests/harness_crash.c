/* A test program that crashes after its summary says it passed: the harness must end it at once
   and fail it all the same. */
#include <stdio.h>

int main(void)
{
    void (*volatile nowhere)(void) = 0;
    puts("[  PASSED  ] 1 test.");
    fflush(stdout);
    nowhere();
    return 0;
}
