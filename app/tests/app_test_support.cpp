#include "app_test_support.h"

// The program defines the application object in its start-up code; the tests have their own.
QWApp theApp;
