// The reader inside another program never harms it: a fault of the reader's own, in its recording
// of the program's text calls or in its reading by kind, ends only the read (the program paints
// on, its text calls and their pages are its own again, nothing the read held is kept, and the
// next read works), and two readers of different installs never read one program at once.
#include "handoff.h"
#include "hooksend.h"
#include "target_guard.h"
#include "target_window.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <thread>

namespace {

using namespace wordcapture_test;
using wordcapture::Delivery;

BOOL CALLBACK TakeGuardWindow(HWND window, LPARAM result)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (!IsWindowVisible(window) || lstrcmpW(name, kGuardTargetClass) != 0) return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

// The guard target's window of `thread` once it shows, or null.
HWND ShownWindowOfThread(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(thread, &TakeGuardWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The guard target's two windows in a program of its own, closed at the end.
class GuardTarget {
public:
    GuardTarget(int x, int y)
    {
        std::wstring command =
            L"\"Z:" WORDCAPTURE_GUARD_TARGET_W L"\" " + std::to_wstring(x) + L" " + std::to_wstring(y);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
            return;
        }
        first_ = WaitForWindow([&] { return ShownWindowOfThread(process_.dwThreadId); });
        if (first_) second_ = reinterpret_cast<HWND>(SendMessageW(first_, kGuardSecondWindow, 0, 0));
        held_ = OpenEventW(SYNCHRONIZE, FALSE, GuardEventName(kGuardHeld, process_.dwProcessId).c_str());
        release_ = OpenEventW(EVENT_MODIFY_STATE, FALSE, GuardEventName(kGuardRelease, process_.dwProcessId).c_str());
    }
    ~GuardTarget()
    {
        if (release_) SetEvent(release_);
        if (first_) PostMessageW(first_, WM_CLOSE, 0, 0);
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        for (HANDLE event : {held_, release_}) {
            if (event) CloseHandle(event);
        }
    }
    GuardTarget(GuardTarget const&) = delete;
    GuardTarget& operator=(GuardTarget const&) = delete;

    bool Ready() const
    {
        return first_ && second_ && held_ && release_ &&
               GetWindowThreadProcessId(first_, nullptr) != GetWindowThreadProcessId(second_, nullptr);
    }
    HWND First() const { return first_; }
    HWND Second() const { return second_; }
    bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT && IsWindow(first_); }
    LRESULT Ask(UINT message, WPARAM wParam = 0) const
    {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(first_, message, wParam, 0, SMTO_ABORTIFHUNG, 10000, &answer) ? answer : -100;
    }
    bool Held(DWORD ms) const { return WaitForSingleObject(held_, ms) == WAIT_OBJECT_0; }
    void Release() const { SetEvent(release_); }

private:
    PROCESS_INFORMATION process_{};
    HWND first_ = nullptr;
    HWND second_ = nullptr;
    HANDLE held_ = nullptr;
    HANDLE release_ = nullptr;
};

// The screen point a little inside the start of `word`, painted or a button, in `window`.
POINT PointOf(HWND window, GuardWord const& word, int dx, int dy)
{
    POINT at{word.x + dx, word.y + dy};
    ClientToScreen(window, &at);
    return at;
}
POINT PaintedPoint(HWND window, int index) { return PointOf(window, kGuardPainted[index], 6, 6); }
POINT ButtonPoint(HWND window, int index)
{
    return PointOf(window, kGuardButtons[index], kGuardButtonWidth / 2, kGuardButtonHeight / 2);
}
// The button `index` of `window`, which a read at its point is sent to.
HWND Button(HWND window, int index)
{
    POINT at{kGuardButtons[index].x + 2, kGuardButtons[index].y + 2};
    return ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE);
}

// One read through the hook as the server makes it, with its own hand-off.
struct Read {
    Delivery delivery = Delivery::kNotEntered;
    wordcapture::Answer answer = wordcapture::Answer::kNone;
    std::wstring word;
    LONG result = 0;  // what the reader wrote, answered or not
};

Read ReadThrough(std::wstring const& reader, HWND window, POINT at, DWORD deadlineMs)
{
    static LONG cookies = 0x6A000000;
    DWORD const cookie = static_cast<DWORD>(InterlockedIncrement(&cookies));
    Read read;
    HANDLE const section =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(wordcapture::HandOff),
                           wordcapture::HandOffName(GetCurrentProcessId(), cookie).c_str());
    auto* const view = section ? static_cast<wordcapture::HandOff*>(MapViewOfFile(
                                     section, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(wordcapture::HandOff)))
                               : nullptr;
    if (view) {
        view->cookie = cookie;
        view->window = HandleToLong(window);
        view->x = at.x;
        view->y = at.y;
        view->magic = wordcapture::kHandOffMagic;
        read.delivery = wordcapture::SendThroughHook(reader.c_str(), window, GetCurrentProcessId(), cookie,
                                                     GetTickCount() + deadlineMs);
        read.answer = wordcapture::ReadAnswer(*view, cookie, read.word);
        read.result = view->result;
        UnmapViewOfFile(view);
    }
    if (section) CloseHandle(section);
    return read;
}

std::wstring const kPlanted = L"Z:" WORDCAPTURE_PLANTED_READER_W;

class ReaderGuard : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(target_.Ready()) << "the guard target shows no windows"; }
    GuardTarget target_{40, 470};
};

TEST_F(ReaderGuard, AFaultInTheRecordingEndsOnlyThatRecording)
{
    HWND const window = target_.First();
    LRESULT const ink = target_.Ask(kGuardInkAt, 0);
    ASSERT_GT(ink, 0);
    ASSERT_EQ(target_.Ask(kGuardTextCallsChanged), 0);

    // The planted fault strikes while the reader records the program's TextOutW of the trap word.
    Read const faulted = ReadThrough(kPlanted, window, PaintedPoint(window, 0), 1000);
    EXPECT_EQ(static_cast<int>(faulted.delivery), static_cast<int>(Delivery::kDelivered));
    EXPECT_EQ(static_cast<int>(faulted.answer), static_cast<int>(wordcapture::Answer::kNone));
    EXPECT_EQ(faulted.word, L"");

    // The program lives on: it paints its text as before, its text calls and their pages are its
    // own, and the same reader reads it again.
    ASSERT_TRUE(target_.Running());
    EXPECT_EQ(target_.Ask(kGuardInkAt, 0), ink);
    EXPECT_EQ(target_.Ask(kGuardTextCallsChanged), 0);
    Read const again = ReadThrough(kPlanted, window, PaintedPoint(window, 1), 5000);
    EXPECT_EQ(static_cast<int>(again.answer), static_cast<int>(wordcapture::Answer::kWord));
    EXPECT_EQ(again.word, L"Harbour");
    EXPECT_EQ(target_.Ask(kGuardTextCallsChanged), 0);
    EXPECT_TRUE(target_.Running());
}

TEST_F(ReaderGuard, AFaultInTheReadingByKindReleasesWhatTheReadHeld)
{
    HWND const window = target_.First();
    // A first read of a button, which leaves the objects the reading makes for good (its fonts
    // and brushes) made, before the count.
    ASSERT_EQ(ReadThrough(kPlanted, Button(window, 1), ButtonPoint(window, 1), 5000).word, L"Lantern");
    LRESULT const objects = target_.Ask(kGuardGdiObjects);
    ASSERT_GT(objects, 0);

    // The planted fault strikes while the button's label is measured in a device context of the
    // reader's making.
    Read const faulted = ReadThrough(kPlanted, Button(window, 0), ButtonPoint(window, 0), 5000);
    EXPECT_EQ(static_cast<int>(faulted.delivery), static_cast<int>(Delivery::kDelivered));
    EXPECT_EQ(static_cast<int>(faulted.answer), static_cast<int>(wordcapture::Answer::kNone));
    ASSERT_TRUE(target_.Running());
    EXPECT_EQ(target_.Ask(kGuardGdiObjects), objects);

    Read const again = ReadThrough(kPlanted, Button(window, 1), ButtonPoint(window, 1), 5000);
    EXPECT_EQ(again.word, L"Lantern");
    EXPECT_EQ(target_.Ask(kGuardGdiObjects), objects);
    EXPECT_TRUE(target_.Running());
}

// A copy of the shipped reader under `name` in a folder of its own: the reader of another install.
class ReaderCopy {
public:
    explicit ReaderCopy(wchar_t const* name)
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"sorvo-guard-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
        CreateDirectoryW(folder_.c_str(), nullptr);
        path_ = folder_ + L"\\" + name;
        ready_ = CopyFileW((L"Z:" WORDCAPTURE_READER_W), path_.c_str(), FALSE) != FALSE;
    }
    ~ReaderCopy()
    {
        // A reader stays loaded in the program it read; the target has ended by now.
        DeleteFileW(path_.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    ReaderCopy(ReaderCopy const&) = delete;
    ReaderCopy& operator=(ReaderCopy const&) = delete;
    bool Ready() const { return ready_; }
    std::wstring const& Path() const { return path_; }

private:
    std::wstring folder_;
    std::wstring path_;
    bool ready_ = false;
};

TEST(ReaderLock, TwoReadersOfOneProgramNeverReadAtOnce)
{
    ReaderCopy const one(L"wordreader-one.dll");
    ReaderCopy const other(L"wordreader-other.dll");
    ASSERT_TRUE(one.Ready() && other.Ready());
    {
        GuardTarget const target(40, 470);
        ASSERT_TRUE(target.Ready());
        // The first reader reads the first window and waits inside its paint until let go.
        ASSERT_EQ(target.Ask(kGuardHoldNextPaint), 0);
        Read first;
        std::thread reading([&] { first = ReadThrough(one.Path(), target.First(), PaintedPoint(target.First(), 1), 20000); });
        bool const held = target.Held(15000);
        EXPECT_TRUE(held);

        // Meanwhile the other reader, asked for the second window on the program's other thread,
        // answers at once that the program is busy.
        Read const second = ReadThrough(other.Path(), target.Second(), PaintedPoint(target.Second(), 1), 5000);
        EXPECT_EQ(static_cast<int>(second.delivery), static_cast<int>(Delivery::kDelivered));
        EXPECT_EQ(second.result, static_cast<LONG>(HRESULT_FROM_WIN32(ERROR_BUSY)));
        EXPECT_EQ(second.word, L"");

        target.Release();
        reading.join();
        EXPECT_EQ(first.word, L"Harbour");
        // Both readers read the program again, which runs on.
        EXPECT_EQ(ReadThrough(other.Path(), target.Second(), PaintedPoint(target.Second(), 1), 5000).word, L"Harbour");
        EXPECT_EQ(ReadThrough(one.Path(), target.First(), PaintedPoint(target.First(), 1), 5000).word, L"Harbour");
        EXPECT_TRUE(target.Running());
    }
}

}  // namespace
