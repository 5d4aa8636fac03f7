#include "dialogs_test_support.h"
