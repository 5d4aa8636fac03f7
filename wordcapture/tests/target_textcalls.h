// What the target programs of the capture tests report of the text calls a read may redirect:
// their first bytes and the protection of the pages they lie on, kept as the program started, so
// that a test can see every redirection was taken back and nothing was left writable.
#pragma once

#include <windows.h>

namespace wordcapture_test {

// Keeps the first bytes and page protections of each text call (past an import thunk, the code a
// redirection patches). Called once, before any read.
void KeepTextCalls();
// How many text calls begin otherwise than kept, or lie on a page protected otherwise (a missing
// one counts as changed).
LONG TextCallsChanged();
// Whether the text call of that name now begins otherwise than kept (false for one not kept).
bool TextCallBeginsOtherwise(char const* name);

}  // namespace wordcapture_test
