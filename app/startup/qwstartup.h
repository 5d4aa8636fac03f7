// The start-up's plain pieces and seams, apart from the application object itself (qwapp.h):
// reading the program folder, finding the running copy, the engine's assertion handler.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace classlib {
class View;
}

constexpr wchar_t kQWMutexName[] = L"SorvoMutex";

// The folder of an executable path: cut at the last backslash (it and everything after it go;
// without one nothing remains), trailing "/" and "\" removed, leading white space removed.
std::wstring ProgramFolderFromModulePath(std::wstring const& path);

// The whole of a module path read by `read(buffer, size)`, which answers as GetModuleFileNameW
// does: the characters copied, `size` when the path was cut (older systems then leave the
// buffer unterminated), 0 on failure. The buffer starts at `initialSize` characters and doubles
// until the path fits, up to 32,767 characters; empty when it never fits or the read fails.
std::wstring ReadModulePath(std::function<DWORD(wchar_t* buffer, DWORD size)> const& read,
                            DWORD initialSize = MAX_PATH);

// The engine's assertion handler: asks the user whether to quit (yes ends the process at once
// with exit code 1). A report (its source file and line) is shown once per run; later ones, and
// every report while a box is up on any thread, go to the debug output and return, so the
// engine takes its fallback. While the box is up, the windows of its thread get no timers,
// input, posted messages, paints or advanced-search slices (they are held back or dropped until
// it is gone), so nothing re-enters the engine call that made the report.
void QWAssertionBox(char const* expression, char const* file, int line);

// The running copy's main window: a top-level window titled with the product name, of one of
// the class library's window classes, that answers WM_APP+0x01 with the frame's signature
// within a short time. Null when there is none.
HWND FindRunningFrame();
// Brings the running copy forward: out of the tray in tray mode, restored when iconic, then in
// front.
void BringRunningCopyForward();

// ---- Seams for the tests ----

// Forgets which reports were shown, so that the next of each shows its box again.
void ForgetShownAssertions();

// The program folder start-up uses instead of the executable's; empty puts the executable's back.
void SetStartupProgramFolder(std::wstring folder);
// Makes the main view; empty puts the default back.
using QWViewFactory = std::function<std::unique_ptr<classlib::View>()>;
void SetStartupViewFactory(QWViewFactory factory);
