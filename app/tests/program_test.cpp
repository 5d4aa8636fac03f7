// Sorvo.exe driven from outside: copied with fixture modules into a program folder of its own,
// started with CreateProcess, read and answered with window messages. Every wait is a hang guard:
// on a time-out the program is ended and the test fails with the text of any box it shows.
#include "startup_test_support.h"

#include "classlib/dialog.h"
#include "qwframe.h"
#include "qwlocalized.h"
#include "qwstartup.h"
#include "support/testpointer.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <string>
#include <vector>

using startup_test::PutFile;
using startup_test::TempFolder;

namespace {

constexpr DWORD kGuardMs = 30000;

std::string Narrow(std::wstring const& text)
{
    std::string out;
    for (wchar_t c : text) out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

struct Search {
    DWORD process;
    std::function<bool(HWND)> accept;
    HWND found = nullptr;
};

BOOL CALLBACK SearchProc(HWND window, LPARAM data)
{
    auto* const search = reinterpret_cast<Search*>(data);
    if (ProcessOf(window) != search->process || !search->accept(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindTopLevel(DWORD process, std::function<bool(HWND)> accept)
{
    Search search{process, std::move(accept)};
    EnumWindows(SearchProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsFrame(HWND window)
{
    DWORD_PTR answer = 0;
    return IsWindowVisible(window) && WindowText(window) == L"Sorvo" &&
           SendMessageTimeoutW(window, kQWMsgIdentify, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) &&
           static_cast<LRESULT>(answer) == kQWFrameSignature;
}

bool IsBox(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return IsWindowVisible(window) && std::wstring(name) == L"#32770";
}

BOOL CALLBACK CollectText(HWND child, LPARAM data)
{
    std::wstring const text = WindowText(child);
    if (!text.empty()) *reinterpret_cast<std::wstring*>(data) += text + L" | ";
    return TRUE;
}

// The texts of a box and its controls.
std::wstring BoxText(HWND box)
{
    std::wstring text = WindowText(box) + L": ";
    EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&text));
    return text;
}

// Sorvo.exe in a program folder of its own.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_test::DeleteKeyTree(L"Software\\Sorvo\\Sorvo");
        startup_test::ClearUserModules();
        CreateDirectoryW(Folder().c_str(), nullptr);
        PutFile(Folder(), L"en-fr.qwd", startup_test::EnglishFrenchModule());
    }
    void TearDown() override
    {
        for (PROCESS_INFORMATION& process : started_) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
                ADD_FAILURE() << "the program still ran: " << Narrow(Boxes(process.dwProcessId));
                TerminateProcess(process.hProcess, 99);
                WaitForSingleObject(process.hProcess, 5000);
            }
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        startup_test::ClearUserModules();
        frame_test::DeleteKeyTree(L"Software\\Sorvo\\Sorvo");
    }

    std::wstring Folder() const { return root_.Path() + L"\\Sorvo"; }

    // Copies the program (once) and starts it with the program folder as current folder.
    PROCESS_INFORMATION Start(wchar_t const* exe = L"Z:" SORVO_PROGRAM_W)
    {
        std::wstring const copy = Folder() + L"\\Sorvo.exe";
        if (copied_ != exe) {
            EXPECT_TRUE(CopyFileW(exe, copy.c_str(), FALSE)) << Narrow(exe);
            copied_ = exe;
        }
        std::wstring command = L"\"" + copy + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        EXPECT_TRUE(CreateProcessW(copy.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, Folder().c_str(),
                                   &startup, &process));
        started_.push_back(process);
        return process;
    }

    // Waits for a window of the process that `accept` takes; null after the guard.
    static HWND WaitFor(PROCESS_INFORMATION const& process, std::function<bool(HWND)> const& accept)
    {
        DWORD const start = GetTickCount();
        while (GetTickCount() - start < kGuardMs) {
            if (HWND const window = FindTopLevel(process.dwProcessId, accept)) return window;
            if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }
    HWND WaitForFrame(PROCESS_INFORMATION const& process)
    {
        HWND const frame = WaitFor(process, IsFrame);
        EXPECT_NE(frame, nullptr) << "no frame; boxes: " << Narrow(Boxes(process.dwProcessId));
        return frame;
    }
    static std::wstring Boxes(DWORD process)
    {
        HWND const box = FindTopLevel(process, IsBox);
        return box ? BoxText(box) : std::wstring(L"(none)");
    }
    // Waits for the process to end; its exit code, or 259 (still active) after the guard.
    static DWORD WaitForExit(PROCESS_INFORMATION const& process)
    {
        WaitForSingleObject(process.hProcess, kGuardMs);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
    static DWORD Quit(PROCESS_INFORMATION const& process, HWND frame)
    {
        PostMessageW(frame, kQWMsgQuit, 0, 0);
        return WaitForExit(process);
    }

    TempFolder root_{L"program"};
    std::wstring copied_;
    std::vector<PROCESS_INFORMATION> started_;
};

TEST_F(ProgramTest, TheFrameAnswersOtherProgramsAndEndsOnRequest)
{
    PROCESS_INFORMATION const first = Start();
    HWND const frame = WaitForFrame(first);
    ASSERT_NE(frame, nullptr);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(frame, kQWMsgPairAvailable, kQWEnglish, kQWFrench, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_NE(answer, 0u);
    ASSERT_TRUE(SendMessageTimeoutW(frame, kQWMsgPairAvailable, kQWGerman, kQWEnglish, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(Quit(first, frame), 0u);

    // The name is free again: a new copy runs.
    PROCESS_INFORMATION const next = Start();
    HWND const again = WaitForFrame(next);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Quit(next, again), 0u);
}

TEST_F(ProgramTest, PreferencesOpensItsDialogOverTheFrameInEachEdition)
{
    for (wchar_t const* exe : {L"Z:" SORVO_PROGRAM_W, L"Z:" SORVO_BASIC_PROGRAM_W}) {
        SCOPED_TRACE(Narrow(exe));
        PROCESS_INFORMATION const program = Start(exe);
        HWND const frame = WaitForFrame(program);
        ASSERT_NE(frame, nullptr);
        PostMessageW(frame, WM_COMMAND, kQWCmdPreferences, 0);
        auto const isPreferences = [frame](HWND window) {
            return IsWindowVisible(window) && GetWindow(window, GW_OWNER) == frame &&
                   WindowText(window) == L"Preferences";
        };
        HWND const dialog = WaitFor(program, isPreferences);
        ASSERT_NE(dialog, nullptr) << "boxes: " << Narrow(Boxes(program.dwProcessId));
        // With the size its set-up gave it, centred on the frame and inside the work area.
        RECT frameRect{};
        RECT dialogRect{};
        GetWindowRect(frame, &frameRect);
        GetWindowRect(dialog, &dialogRect);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST), &monitor);
        POINT const expected = classlib::CenteredInside(
            SIZE{dialogRect.right - dialogRect.left, dialogRect.bottom - dialogRect.top}, frameRect, monitor.rcWork);
        EXPECT_EQ(dialogRect.left, expected.x);
        EXPECT_EQ(dialogRect.top, expected.y);
        // Cancel ends it and the frame goes on.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        DWORD const start = GetTickCount();
        while (IsWindow(dialog) && GetTickCount() - start < kGuardMs) Sleep(10);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(Quit(program, frame), 0u);
    }
}

TEST_F(ProgramTest, TheProgramCarriesTheTextsOfItsDialogs)
{
    struct Case {
        UINT id;
        wchar_t const* text;
    } const cases[] = {
        {8009, L"dictionaries"},    {13130, L"Alt + left-click"}, {13141, L"Ctrl + clic droit"},
        {13150, L"F2"},             {13160, L"F4"},               {13170, L"F11"},
        {13180, L"F12"},            {13243, L"Einstellungen"},    {13390, L"Windows Key + C"},
        {13405, L"Tecla Windows + G"},
    };
    for (wchar_t const* exe : {L"Z:" SORVO_PROGRAM_W, L"Z:" SORVO_BASIC_PROGRAM_W}) {
        SCOPED_TRACE(Narrow(exe));
        HMODULE const module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        for (Case const& c : cases) {
            wchar_t text[128] = {};
            LoadStringW(module, c.id, text, 128);
            EXPECT_STREQ(text, c.text) << c.id;
        }
        FreeLibrary(module);
    }
}

TEST_F(ProgramTest, ABrokenModuleIsNamedInABoxAndTheProgramGoesOn)
{
    PutFile(Folder(), L"broken.qwd", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'u', 'l', 'e'});
    PROCESS_INFORMATION const program = Start();
    HWND const box = WaitFor(program, IsBox);
    ASSERT_NE(box, nullptr) << "no box";
    std::wstring const text = BoxText(box);
    EXPECT_NE(text.find(L"\"broken.qwd\" could not be opened"), std::wstring::npos) << Narrow(text);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND const frame = WaitForFrame(program);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Quit(program, frame), 0u);
}

TEST_F(ProgramTest, ASecondStartBringsTheFirstForwardAndEnds)
{
    HWND const foreign = CreateWindowExW(0, L"STATIC", L"Sorvo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    ShowWindow(foreign, SW_MINIMIZE);

    PROCESS_INFORMATION const first = Start();
    HWND const frame = WaitForFrame(first);
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(frame));

    PROCESS_INFORMATION const second = Start();
    EXPECT_EQ(WaitForExit(second), 0u);
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(GetForegroundWindow(), frame);
    EXPECT_TRUE(IsIconic(foreign)) << "a window of another program was touched";
    EXPECT_EQ(FindTopLevel(second.dwProcessId, [](HWND) { return true; }), nullptr);
    DestroyWindow(foreign);
    EXPECT_EQ(Quit(first, frame), 0u);
}

TEST_F(ProgramTest, ASecondStartBringsTheFirstBackFromTheTrayAndEnds)
{
    PROCESS_INFORMATION const first = Start();
    HWND const frame = WaitForFrame(first);
    ASSERT_NE(frame, nullptr);
    // Closed in tray mode, the window goes into the tray: hidden, a child of the tray owner.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    HWND const owner = WaitFor(first, [](HWND window) { return WindowText(window) == L"Sorvo_tray"; });
    ASSERT_NE(owner, nullptr);
    DWORD const start = GetTickCount();
    // (The frame is no WS_CHILD: GetParent would answer its owner, not the window it lies in.)
    auto const parent = [frame] { return GetAncestor(frame, GA_PARENT); };
    while ((IsWindowVisible(frame) || parent() != owner) && GetTickCount() - start < kGuardMs) Sleep(10);
    ASSERT_FALSE(IsWindowVisible(frame)) << "the icon did not come, so the window did not go into the tray";
    ASSERT_EQ(parent(), owner);
    // Another window has the front meanwhile.
    HWND const other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 200, 100,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);

    PROCESS_INFORMATION const second = Start();
    EXPECT_EQ(WaitForExit(second), 0u);
    // Back when the second copy has ended, not some time later.
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(parent(), GetDesktopWindow());
    EXPECT_EQ(GetForegroundWindow(), frame);
    EXPECT_EQ(FindTopLevel(second.dwProcessId, [](HWND) { return true; }), nullptr);
    DestroyWindow(other);
    EXPECT_EQ(Quit(first, frame), 0u);
}

TEST_F(ProgramTest, TheSpeechCacheIsGoneAfterStart)
{
    std::wstring const tts = Folder() + L"\\tts";
    CreateDirectoryW(tts.c_str(), nullptr);
    PutFile(tts, L"word.mp3", {1, 2, 3});
    PROCESS_INFORMATION const program = Start();
    HWND const frame = WaitForFrame(program);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetFileAttributesW(tts.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Quit(program, frame), 0u);
}

}  // namespace

namespace {

struct ChildSearch {
    wchar_t const* className;
    bool visible = false;
};

BOOL CALLBACK FindVisibleChild(HWND child, LPARAM data)
{
    auto* const search = reinterpret_cast<ChildSearch*>(data);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (std::wstring(name) == search->className && IsWindowVisible(child)) search->visible = true;
    return TRUE;
}

bool HasVisibleChild(HWND frame, wchar_t const* className)
{
    ChildSearch search{className};
    EnumChildWindows(frame, FindVisibleChild, reinterpret_cast<LPARAM>(&search));
    return search.visible;
}

TEST_F(ProgramTest, EachEditionShowsWhatItsFlagsLetIt)
{
    // A damaged skin file: nothing loads, so the frame keeps the window's own menu bar.
    std::wstring const skin = Folder() + L"\\skin.smf";
    HANDLE const file = CreateFileW(skin.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "damaged", 7, &written, nullptr);
    CloseHandle(file);

    struct Case {
        wchar_t const* exe;
        bool tools;
    } const cases[] = {
        {L"Z:" SORVO_BASIC_PROGRAM_W, false},
        {L"Z:" SORVO_PROGRAM_W, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(Narrow(c.exe));
        PROCESS_INFORMATION const program = Start(c.exe);
        HWND const frame = WaitForFrame(program);
        ASSERT_NE(frame, nullptr);
        // The menu bar itself is read in-process by the frame's tests: Wine 8 keeps menus in
        // their own process, so another process cannot read them.
        EXPECT_NE(GetMenu(frame), nullptr);
        EXPECT_EQ(HasVisibleChild(frame, TOOLBARCLASSNAMEW), c.tools);
        EXPECT_EQ(HasVisibleChild(frame, STATUSCLASSNAMEW), c.tools);
        EXPECT_EQ(Quit(program, frame), 0u);
    }
}

}  // namespace

// The first look-up: a word typed into the search box and Enter paint its entries in the main
// list.
namespace {

struct ChildIdSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindChildById(HWND child, LPARAM data)
{
    auto* const search = reinterpret_cast<ChildIdSearch*>(data);
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
}

HWND ChildById(HWND frame, int id)
{
    ChildIdSearch search{id, nullptr};
    EnumChildWindows(frame, FindChildById, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Pixels of the window's client area that are far from white, copied from its DC.
int InkPixels(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return 0;
    // The screen at the window's place: another process's window DC reads back black here.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC const dc = GetDC(nullptr);
    HDC const memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP const bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ const old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, dc, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    int ink = 0;
    auto const* pixels = static_cast<unsigned char const*>(bits);
    for (long i = 0; pixels && i < static_cast<long>(client.right) * client.bottom; ++i)
        if (pixels[4 * i] + pixels[4 * i + 1] + pixels[4 * i + 2] < 3 * 128) ++ink;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, dc);
    return ink;
}

}  // namespace

TEST_F(ProgramTest, AWordTypedAndEnterShowItsEntries)
{
    PROCESS_INFORMATION const program = Start();
    HWND const frame = WaitForFrame(program);
    ASSERT_NE(frame, nullptr);
    HWND const box = ChildById(frame, 1001);
    HWND const list = ChildById(frame, 1012);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(ChildById(frame, 1013), nullptr);  // the full edition's reverse list
    HWND const edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    // Before the look-up the list is painted empty (white); until then it reads as black.
    DWORD const shown = GetTickCount();
    while (InkPixels(list) != 0 && GetTickCount() - shown < kGuardMs) Sleep(50);
    ASSERT_EQ(InkPixels(list), 0);
    for (wchar_t c : std::wstring(L"house")) PostMessageW(edit, WM_CHAR, c, 1);
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    DWORD const start = GetTickCount();
    while (InkPixels(list) == 0 && GetTickCount() - start < kGuardMs) Sleep(50);
    wchar_t typed[64] = {};
    SendMessageW(edit, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(typed));
    EXPECT_STREQ(typed, L"house");
    RECT area{};
    GetClientRect(list, &area);
    EXPECT_GT(InkPixels(list), 0) << "the main list stayed empty " << area.right << "x" << area.bottom
                                  << (IsWindowVisible(list) ? " visible" : " hidden");
    EXPECT_EQ(Quit(program, frame), 0u);
}

TEST_F(ProgramTest, TheBasicEditionHasNoReverseListAndNoModeButton)
{
    PROCESS_INFORMATION const program = Start(L"Z:" SORVO_BASIC_PROGRAM_W);
    HWND const frame = WaitForFrame(program);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(ChildById(frame, 1012), nullptr);
    EXPECT_EQ(ChildById(frame, 1013), nullptr);
    HWND const mode = ChildById(frame, 1005);
    EXPECT_TRUE(mode == nullptr || !IsWindowVisible(mode));
    EXPECT_EQ(Quit(program, frame), 0u);
}

// The hot-key pop-up of the running program: the word under the pointer in this test's edit box
// (a window of another process for the program, read through the registered capture server)
// reaches the pop-up's search box when its hot key arrives.
namespace {

// Runs this thread's messages until `done` or the guard: the program's capture asks our edit box.
bool PumpUntil(std::function<bool()> const& done)
{
    DWORD const start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > kGuardMs) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// A window's text asked of its own process (GetWindowText of another's window reads only its
// title, and a combo box keeps its text in its edit).
std::wstring AskedText(HWND window)
{
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
    return text;
}

// A window of this test with "the (house). end" in an edit box, topmost so that the program's
// frame never covers it: the program's capture reads the word under the pointer from it.
class PopupProgramTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        window_ = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"capture target", WS_OVERLAPPED | WS_VISIBLE, 40, 40, 420,
                                  120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        edit_ = CreateWindowExW(0, L"EDIT", L"the (house). end", WS_CHILD | WS_VISIBLE, 10, 10, 380, 24, window_,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(edit_, nullptr);
    }
    void TearDown() override
    {
        if (window_) DestroyWindow(window_);
        ProgramTest::TearDown();
    }

    // The program's pop-up, shown by its hot key with the pointer on "house"; null, and a
    // failure, when it cannot be.
    HWND ShowPopupOnTheWord(PROCESS_INFORMATION const& program)
    {
        HWND popup = nullptr;
        if (!PumpUntil([&] {
                popup = FindWindowW(nullptr, L"Sorvo Hotkey");
                return popup && ProcessOf(popup) == program.dwProcessId;
            })) {
            ADD_FAILURE() << "no pop-up";
            return nullptr;
        }
        // The pointer on "house", as Wine reports it.
        LRESULT const at = SendMessageW(edit_, EM_POSFROMCHAR, 6, 0);
        POINT point{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 5};
        ClientToScreen(edit_, &point);
        bool const placed = PumpUntil([&] {
            MovePointerTo(point);
            POINT now{};
            return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
        });
        SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (!placed || !PumpUntil([&] { return WindowFromPoint(point) == edit_; })) {
            ADD_FAILURE() << "the pointer is not on the edit box, or the box is covered";
            return nullptr;
        }
        PostMessageW(popup, WM_HOTKEY, 1, 0);
        if (!PumpUntil([&] { return IsWindowVisible(popup) != FALSE; })) {
            ADD_FAILURE() << "the pop-up is not shown; boxes: " << Narrow(Boxes(program.dwProcessId));
            return nullptr;
        }
        return popup;
    }

    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

TEST_F(PopupProgramTest, TheHotKeyCapturesTheWordUnderThePointerIntoThePopup)
{
    PROCESS_INFORMATION const program = Start();
    HWND const frame = WaitForFrame(program);
    ASSERT_NE(frame, nullptr);
    HWND const popup = ShowPopupOnTheWord(program);
    ASSERT_NE(popup, nullptr);
    HWND const box = GetDlgItem(popup, 2301);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(popup) && AskedText(box) == L"house"; }))
        << "box: " << Narrow(AskedText(box)) << "; boxes: " << Narrow(Boxes(program.dwProcessId));
    EXPECT_EQ(Quit(program, frame), 0u);
}

// A click of the primary button at a screen point. Each event carries the point: the desktop's
// stale move (testpointer.h), should it come meanwhile, cannot make it a click somewhere else.
void ClickAt(POINT screen)
{
    MovePointerToAndHold(screen);
    int const width = GetSystemMetrics(SM_CXSCREEN);
    int const height = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[2]{};
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = (screen.x * 65536 + width - 1) / width;
        i.mi.dy = (screen.y * 65536 + height - 1) / height;
    }
    in[0].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof in[0]);
}

// The close button of the pop-up's caption hides it on the click, though the pointer then stays
// on the button, well inside the zone that keeps a shown pop-up; hidden, not gone.
TEST_F(PopupProgramTest, ThePopupsCloseButtonHidesItOnTheClick)
{
    PROCESS_INFORMATION const program = Start();
    HWND const frame = WaitForFrame(program);
    ASSERT_NE(frame, nullptr);
    bool hiddenOnTheButton = false;
    // The desktop may move the pointer off the button after the click (and the pop-up then hides
    // for that): such an attempt proves nothing and is made again.
    for (int attempt = 0; attempt < 3 && !hiddenOnTheButton; ++attempt) {
        HWND const popup = ShowPopupOnTheWord(program);
        ASSERT_NE(popup, nullptr);
        RECT shown{};
        GetWindowRect(popup, &shown);
        // The caption's close button: 18 x 18, 4 pixels from the window's right and top edges.
        POINT const button{shown.right - 13, shown.top + 13};
        ASSERT_TRUE(PumpUntil([&] { return WindowFromPoint(button) == popup; })) << "the close button is covered";
        // A click at the place of an earlier one, within the double-click time, would be a double
        // click, which no caption button takes for a click.
        if (attempt > 0) PumpMessagesFor(static_cast<int>(GetDoubleClickTime()) + 100, [] { return false; });
        ClickAt(button);
        bool moved = false;
        bool const settled = PumpUntil([&] {
            POINT now{};
            moved = GetCursorPos(&now) && (now.x != button.x || now.y != button.y);
            return moved || !IsWindowVisible(popup);
        });
        EXPECT_TRUE(IsWindow(popup));
        if (!settled) {
            ADD_FAILURE() << "the pop-up is still shown";
            break;
        }
        hiddenOnTheButton = !moved;
        if (attempt == 2 && !hiddenOnTheButton) ADD_FAILURE() << "the desktop moved the pointer off the button every time";
    }
    EXPECT_EQ(Quit(program, frame), 0u);
}

}  // namespace

// The keyboard after a command from a submenu of the skinned menu bar, as a user types it:
// Alt+V, S, B (View > Search Mode > Browse), then a word that must reach the search box.
namespace {

struct PopupCount {
    DWORD process;
    int shown;
};

BOOL CALLBACK CountShownPopups(HWND window, LPARAM data)
{
    auto* const count = reinterpret_cast<PopupCount*>(data);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == L"VellumKitPopupMenuWnd" && IsWindowVisible(window) && ProcessOf(window) == count->process)
        ++count->shown;
    return TRUE;
}

int ShownPopups(DWORD process)
{
    PopupCount count{process, 0};
    EnumWindows(CountShownPopups, reinterpret_cast<LPARAM>(&count));
    return count.shown;
}

GUITHREADINFO KeyboardOf(HWND frame)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info);
    return info;
}

TEST_F(ProgramTest, ASubmenuLeavesTheKeyboardInTheSearchBoxByCommandOrCancel)
{
    PROCESS_INFORMATION const program = Start();
    HWND const frame = WaitForFrame(program);
    ASSERT_NE(frame, nullptr);
    HWND const box = ChildById(frame, 1001);
    ASSERT_NE(box, nullptr);
    HWND const edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SetForegroundWindow(frame);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == frame && KeyboardOf(frame).hwndFocus == edit; }))
        << "the search box has no focus at start";

    struct Step {
        WORD vk;
        bool alt;
        int shownAfter;  // menus shown once the key is handled
    };
    struct Case {
        char const* what;
        std::vector<Step> steps;
    };
    std::vector<Case> const cases{
        {"View > Search Mode > Browse", {{'V', true, 1}, {'S', false, 2}, {'B', false, 0}}},
        {"View > Search Mode, cancelled", {{'V', true, 1}, {'S', false, 2}, {VK_ESCAPE, false, 1}, {VK_ESCAPE, false, 0}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (Step const& step : c.steps) {
            if (step.alt) {
                // A chord the desktop spoiled types the plain letter into the search box.
                std::wstring const letter(1, static_cast<wchar_t>(towlower(step.vk)));
                SendChord(VK_MENU, step.vk, [&] {
                    PumpUntil([&] { return ShownPopups(program.dwProcessId) == step.shownAfter || AskedText(edit) == letter; });
                    if (AskedText(edit) != letter || ShownPopups(program.dwProcessId) == step.shownAfter) return false;
                    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, 5000, nullptr);
                    return true;
                });
            } else {
                TapKey(step.vk);
            }
            ASSERT_TRUE(PumpUntil([&] { return ShownPopups(program.dwProcessId) == step.shownAfter; }))
                << "after key " << step.vk << ": " << ShownPopups(program.dwProcessId) << " menus shown, the search box has '"
                << Narrow(AskedText(edit)) << "'";
        }
        EXPECT_TRUE(PumpUntil([&] { return KeyboardOf(frame).hwndActive == frame && KeyboardOf(frame).hwndFocus == edit; }))
            << "active " << KeyboardOf(frame).hwndActive << ", focus " << KeyboardOf(frame).hwndFocus;
        EXPECT_EQ(GetForegroundWindow(), frame);
        EXPECT_EQ(AskedText(edit), L"") << "the menu's keys reached the search box";
        TypeText(L"Hau");
        EXPECT_TRUE(PumpUntil([&] { return AskedText(edit) == L"Hau"; })) << "the search box has " << Narrow(AskedText(edit));
        SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, 5000, nullptr);
    }
    EXPECT_EQ(Quit(program, frame), 0u);
}

}  // namespace
