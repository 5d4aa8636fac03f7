// Reading by kind on the test's own thread over its own window of kinds: every place of the
// window's table, its pop-up menu from inside the menu's loop, what no kind can tell, and the soft
// line-break marks an edit may put in its text.
#include "target_window.h"
#include "inproc/kindread.h"
#include "inproc/textlayout.h"
#include "targetread.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace wordcapture_test;

std::string KindNarrow(std::wstring const& text)
{
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

void KindPump()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Live GDI objects of this process, by probing every handle index (Wine's GetGuiResources
// answers 0).
size_t KindGdiObjects()
{
    size_t count = 0;
    for (UINT_PTR value = 1; value <= 0xFFFF; ++value) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0) ++count;
    }
    return count;
}

class KindReadTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kinds_ = CreateKindsWindow(600, 360);
        KindPump();
    }
    static void TearDownTestSuite()
    {
        if (kinds_) DestroyWindow(kinds_);
        kinds_ = nullptr;
    }

    // Reads every case; each one located, under the window it names, and answered as it says.
    static void ExpectCases(std::vector<CaptureCase> const& cases)
    {
        for (CaptureCase const& c : cases) {
            SCOPED_TRACE(KindNarrow(c.what));
            ASSERT_NE(c.window, nullptr);
            ASSERT_GE(c.screen.x, 0) << "the place was not found";
            // A tooltip is transparent to hit tests: the window found under it is the one below.
            wchar_t name[32] = {};
            GetClassNameW(c.window, name, 32);
            if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0) {
                EXPECT_EQ(wordcapture::ControlAtPoint(c.screen), c.window);
            }
            std::wstring word = L"stale";
            HRESULT const hr = wordcapture::ReadByKind(c.window, c.screen, word);
            if (c.byKind) {
                EXPECT_EQ(hr, S_OK);
                EXPECT_EQ(KindNarrow(word), KindNarrow(c.word));
            } else {
                EXPECT_EQ(hr, S_FALSE);
                EXPECT_EQ(word, L"");
            }
        }
    }

    static HWND kinds_;
};

HWND KindReadTest::kinds_ = nullptr;

TEST_F(KindReadTest, ReadsEachKindOfControl)
{
    ASSERT_NE(kinds_, nullptr);
    std::vector<CaptureCase> const cases = KindCases(kinds_);
    ASSERT_FALSE(cases.empty());
    ExpectCases(cases);
}

TEST_F(KindReadTest, ReadingLeavesNoGdiObjectBehind)
{
    std::vector<CaptureCase> const cases = KindCases(kinds_);
    std::wstring word;
    for (CaptureCase const& c : cases) wordcapture::ReadByKind(c.window, c.screen, word);  // warm caches
    size_t const before = KindGdiObjects();
    for (CaptureCase const& c : cases) wordcapture::ReadByKind(c.window, c.screen, word);
    EXPECT_EQ(KindGdiObjects(), before);
}

bool g_kindGuardFired = false;

void CALLBACK KindEndMenu(HWND, UINT, UINT_PTR, DWORD)
{
    g_kindGuardFired = true;
    EndMenu();
}

struct PopupRun {
    HWND kinds = nullptr;
    UINT close = 0;
    std::vector<CaptureCase> cases;
    bool opened = false;
};

TEST_F(KindReadTest, ReadsAnOpenPopupMenuFromInsideItsLoop)
{
    // Closed by the window's own message, and by the one any program's window understands.
    for (UINT const close : {kClosePopupMenu, static_cast<UINT>(WM_CANCELMODE)}) {
        SCOPED_TRACE(close == WM_CANCELMODE ? "WM_CANCELMODE" : "kClosePopupMenu");
        PopupRun run;
        run.kinds = kinds_;
        run.close = close;
        OnPopupMenuOpened(
            [](void* context) {
                auto& inside = *static_cast<PopupRun*>(context);
                inside.opened = true;
                inside.cases = PopupMenuCases(inside.kinds);
                ExpectCases(inside.cases);
                SendMessageW(inside.kinds, inside.close, 0, 0);
            },
            &run);
        // Should the menu never report itself open or never close, its loop is ended rather than
        // left to hang, and the test fails.
        g_kindGuardFired = false;
        UINT_PTR const guard = SetTimer(nullptr, 0, 20000, KindEndMenu);
        PostMessageW(kinds_, kOpenPopupMenu, 0, 0);
        KindPump();  // the menu's loop runs inside the posted message
        KillTimer(nullptr, guard);
        OnPopupMenuOpened(nullptr, nullptr);
        EXPECT_TRUE(run.opened);
        EXPECT_FALSE(g_kindGuardFired);
        EXPECT_EQ(run.cases.size(), 3u);
        EXPECT_EQ(FindOpenPopupMenu(), nullptr);
    }
}

TEST_F(KindReadTest, KindsThatCannotTellLeaveItToTheDrawnText)
{
    // The window of kinds itself (a class of the program's own) and its empty client area.
    RECT area{};
    GetClientRect(kinds_, &area);
    POINT inside{area.right - 5, 180};
    ClientToScreen(kinds_, &inside);
    std::wstring word = L"stale";
    EXPECT_EQ(wordcapture::ReadByKind(kinds_, inside, word), S_FALSE);
    EXPECT_EQ(word, L"");
    // Its caption: no menu item there.
    RECT frame{};
    GetWindowRect(kinds_, &frame);
    POINT const caption{frame.left + 40, frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 1};
    EXPECT_EQ(wordcapture::ReadByKind(kinds_, caption, word), S_FALSE);
    // A window that is gone.
    HWND const gone =
        CreateWindowExW(0, L"Button", L"gone", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(wordcapture::ReadByKind(gone, inside, word), HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(KindReadTest, ReadsEditsAndStaticsAsTheServerDoes)
{
    HWND const target = CreateTargetWindow(20, 20);
    ASSERT_NE(target, nullptr);
    auto const editPoint = [](HWND edit, size_t index) {
        LRESULT const at = SendMessageW(edit, EM_POSFROMCHAR, index, 0);
        POINT point{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 5};
        ClientToScreen(edit, &point);
        return point;
    };
    auto const labelPoint = [](HWND label, LONG x) {
        POINT point{x, 5};
        ClientToScreen(label, &point);
        return point;
    };
    struct Case {
        char const* what;
        int id;
        POINT at;
        wchar_t const* word;
    };
    HWND const single = GetDlgItem(target, kSingleEdit);
    HWND const password = GetDlgItem(target, kPasswordEdit);
    HWND const label = GetDlgItem(target, kLeftStatic);
    for (Case const& c : {Case{"edit", kSingleEdit, editPoint(single, 7), L"beta"},
                          Case{"password edit", kPasswordEdit, editPoint(password, 1), L""},
                          Case{"static text", kLeftStatic, labelPoint(label, 3), L"alpha"},
                          Case{"static text past its end", kLeftStatic, labelPoint(label, 250), L""}}) {
        SCOPED_TRACE(c.what);
        std::wstring word = L"stale";
        EXPECT_EQ(wordcapture::ReadByKind(GetDlgItem(target, c.id), c.at, word), S_OK);
        EXPECT_EQ(KindNarrow(word), KindNarrow(c.word));
    }
    DestroyWindow(target);
}

TEST_F(KindReadTest, TheTargetProgramGivesItsRowsToAnotherProcess)
{
    std::wstring command = L"\"Z:" WORDCAPTURE_TARGET_W L"\" 20 20";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION target{};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &target));
    DWORD const id = target.dwProcessId;
    HWND const remote = WaitForWindow([&] { return ShownWindowOf(id, kKindsClass); });
    HWND const main = WaitForWindow([&] { return ShownWindowOf(id, kTargetClass); });
    EXPECT_NE(remote, nullptr) << "the target program shows no window of kinds";
    auto const check = [&](std::vector<CaptureCase> const& rows, std::vector<CaptureCase> const& here) {
        ASSERT_EQ(rows.size(), here.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            CaptureCase const& c = rows[i];
            SCOPED_TRACE(KindNarrow(c.what));
            EXPECT_EQ(KindNarrow(c.what), KindNarrow(here[i].what));
            EXPECT_EQ(KindNarrow(c.word), KindNarrow(here[i].word));
            EXPECT_EQ(c.byKind, here[i].byKind);
            DWORD owner = 0;
            GetWindowThreadProcessId(c.window, &owner);
            EXPECT_EQ(owner, id);
            ASSERT_GE(c.screen.x, 0) << "the place was not found";
            wchar_t name[32] = {};
            GetClassNameW(c.window, name, 32);
            if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0) {
                EXPECT_EQ(wordcapture::ControlAtPoint(c.screen), c.window);
            }
            // What the server reads from outside today, it reads the same here.
            if (wordcapture::IsReadableControl(c.window)) {
                std::wstring word;
                EXPECT_EQ(wordcapture::ReadWordAt(c.window, c.screen, word), S_OK);
                EXPECT_EQ(KindNarrow(word), KindNarrow(c.word));
            }
        }
    };
    if (remote) {
        check(KindCases(remote), KindCases(kinds_));
        // Its pop-up menu, opened and closed from here.
        PostMessageW(remote, kOpenPopupMenu, 0, 0);
        HWND const menu = WaitForWindow([&] { return ShownWindowOf(id, MAKEINTATOM(0x8000)); });
        EXPECT_NE(menu, nullptr) << "the pop-up menu did not open";
        if (menu) {
            std::vector<CaptureCase> const rows = PopupMenuCases(remote);
            for (CaptureCase const& c : rows) EXPECT_EQ(c.window, menu) << KindNarrow(c.what);
            EXPECT_EQ(rows.size(), 3u);
            SendMessageW(remote, WM_CANCELMODE, 0, 0);
            EXPECT_EQ(WaitForWindow([&] { return ShownWindowOf(id, MAKEINTATOM(0x8000)) ? nullptr : remote; }), remote)
                << "the pop-up menu did not close";
        }
    }
    if (main) PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(target.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(target.hProcess, 1);
    CloseHandle(target.hThread);
    CloseHandle(target.hProcess);
}

TEST(KindSoftBreaks, MarksAreLeftOutOfTheTextRead)
{
    struct Case {
        wchar_t const* text;
        wchar_t const* plain;
    };
    for (Case const& c : {
             Case{L"alpha beta \r\r\ngamma", L"alpha beta gamma"}, Case{L"one \r\r\ntwo \r\r\nthree", L"one two three"},
             Case{L"hard\r\nbreak", L"hard\r\nbreak"},  // a hard break stays
             Case{L"end\r\r\n", L"end"},                // a mark at the end
             Case{L"cut\r\r", L"cut\r\r"},              // half a mark is text
             Case{L"\r\r\r\nx", L"\rx"},                // a mark after a lone return
         }) {
        EXPECT_EQ(KindNarrow(wordcapture::WithoutSoftBreaks(c.text)), KindNarrow(c.plain));
    }
}

}  // namespace
