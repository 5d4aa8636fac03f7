#include "qwapp.h"

// The program defines the application object in its start-up code; the update client's tests have
// their own (other test programs that borrow the update test helpers bring theirs).
QWApp theApp;
