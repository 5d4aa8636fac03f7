// Reading the word a window draws, in this process on the test's own thread: the painted
// window's table, the system's own controls, every text call recorded once, other threads passed
// through, and the text calls exactly as they were after every reading.
#include "drawntext.h"
#include "redirect/inlineredirect.h"
#include "target_painted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace wordcapture_test;
using wordcapture::ReadDrawnText;
using wordcapture::RecordDrawnText;
using wordcapture::TextRun;

std::string Narrow(std::wstring const& text)
{
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

void Pump(DWORD ms)
{
    DWORD const start = GetTickCount();
    do {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

std::vector<std::wstring> Texts(std::vector<TextRun> const& runs)
{
    std::vector<std::wstring> out;
    for (TextRun const& r : runs) out.push_back(r.text);
    return out;
}

// A window whose painting the test chooses.
std::function<void(HWND, HDC)> g_paint;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC const dc = BeginPaint(window, &paint);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        if (g_paint) g_paint(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Probe {
public:
    explicit Probe(DWORD style = WS_POPUP | WS_BORDER, HMENU menu = nullptr)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ProbeProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = L"DrawnTextProbe";
        RegisterClassW(&windowClass);
        mWindow = CreateWindowExW(WS_EX_TOPMOST, L"DrawnTextProbe", L"Probe", style, 40, 400, 400, 120, nullptr, menu,
                                  GetModuleHandleW(nullptr), nullptr);
        ShowWindow(mWindow, SW_SHOWNOACTIVATE);
        UpdateWindow(mWindow);
        Pump(50);
    }
    ~Probe()
    {
        g_paint = nullptr;
        DestroyWindow(mWindow);
    }
    Probe(Probe const&) = delete;
    Probe& operator=(Probe const&) = delete;
    HWND Window() const { return mWindow; }
    POINT Screen(int x, int y) const
    {
        POINT at{x, y};
        ClientToScreen(mWindow, &at);
        return at;
    }

private:
    HWND mWindow = nullptr;
};

class DrawnText : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        painted_ = CreatePaintedWindow(nullptr, 600, 20);
        Pump(200);
    }
    static void TearDownTestSuite()
    {
        if (painted_) DestroyWindow(painted_);
        painted_ = nullptr;
    }
    static HWND painted_;
};
HWND DrawnText::painted_ = nullptr;

TEST_F(DrawnText, ThePaintedWindowsTable)
{
    ASSERT_NE(painted_, nullptr);
    std::vector<CaptureCase> const cases = PaintedCases(painted_);
    ASSERT_FALSE(cases.empty());
    for (CaptureCase const& c : cases) {
        std::wstring word = L"stale";
        EXPECT_EQ(ReadDrawnText(c.window, c.screen, word), S_OK) << Narrow(c.what);
        EXPECT_EQ(Narrow(word), Narrow(c.word)) << Narrow(c.what) << " at " << c.screen.x << "," << c.screen.y;
    }
}

// The functions redirected while a reading lasts, where their code really starts.
std::vector<std::uint8_t const*> RedirectedCode()
{
    std::vector<std::uint8_t const*> code;
    struct Name {
        wchar_t const* module;
        char const* name;
    } const names[] = {
        {L"gdi32.dll", "ExtTextOutW"},  {L"gdi32.dll", "ExtTextOutA"},  {L"gdi32.dll", "TextOutW"},
        {L"gdi32.dll", "TextOutA"},     {L"gdi32.dll", "PolyTextOutW"}, {L"gdi32.dll", "PolyTextOutA"},
        {L"user32.dll", "DrawTextW"},   {L"user32.dll", "DrawTextA"},   {L"user32.dll", "DrawTextExW"},
        {L"user32.dll", "DrawTextExA"}, {L"gdi32.dll", "BitBlt"},
    };
    for (Name const& n : names) {
        FARPROC const f = GetProcAddress(GetModuleHandleW(n.module), n.name);
        code.push_back(f ? static_cast<std::uint8_t const*>(SkinFollowJumpThunks(reinterpret_cast<void const*>(f))) : nullptr);
    }
    return code;
}

using Snapshot = std::vector<std::vector<std::uint8_t>>;
Snapshot Bytes(std::vector<std::uint8_t const*> const& code)
{
    Snapshot out;
    for (std::uint8_t const* p : code) out.emplace_back(p, p + 16);
    return out;
}

TEST_F(DrawnText, EveryRedirectedFunctionIsItselfAgainAfterwardsAndOnlyWhileReading)
{
    std::vector<std::uint8_t const*> const code = RedirectedCode();
    for (std::uint8_t const* p : code) ASSERT_NE(p, nullptr);
    Snapshot const before = Bytes(code);
    Probe probe;
    Snapshot during;
    g_paint = [&](HWND, HDC dc) {
        during = Bytes(code);
        TextOutW(dc, 10, 10, L"probe", 5);
    };
    std::wstring word;
    ASSERT_EQ(ReadDrawnText(probe.Window(), probe.Screen(15, 15), word), S_OK);
    EXPECT_EQ(Narrow(word), "probe");
    ASSERT_EQ(during.size(), before.size()) << "the window was not repainted";
    for (size_t i = 0; i < code.size(); ++i) EXPECT_NE(during[i], before[i]) << "function " << i << " not redirected";
    EXPECT_EQ(Bytes(code), before);

    // A second reading works as the first.
    EXPECT_EQ(ReadDrawnText(probe.Window(), probe.Screen(15, 15), word), S_OK);
    EXPECT_EQ(Narrow(word), "probe");
    EXPECT_EQ(Bytes(code), before);

    // A reading that fails (the window goes while it paints) restores them too.
    Probe going;
    g_paint = [&](HWND window, HDC dc) {
        TextOutW(dc, 10, 10, L"gone", 4);
        during = Bytes(code);
        DestroyWindow(window);
    };
    during.clear();
    word = L"stale";
    EXPECT_EQ(ReadDrawnText(going.Window(), going.Screen(15, 15), word), HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_TRUE(word.empty());
    ASSERT_EQ(during.size(), before.size()) << "the window was not repainted";
    EXPECT_NE(during[0], before[0]);
    EXPECT_EQ(Bytes(code), before);
}

TEST_F(DrawnText, EachTextCallIsRecordedOnceWhateverItDrawsThrough)
{
    struct Case {
        char const* what;
        std::function<void(HDC)> draw;
        std::vector<std::wstring> runs;
    };
    std::vector<Case> const table = {
        {"TextOutW", [](HDC dc) { TextOutW(dc, 10, 10, L"plain words", 11); }, {L"plain words"}},
        {"TextOutA", [](HDC dc) { TextOutA(dc, 10, 10, "ansi words", 10); }, {L"ansi words"}},
        {"ExtTextOutA with advances",
         [](HDC dc) {
             INT const dx[] = {9, 9, 9, 9};
             ExtTextOutA(dc, 10, 10, 0, nullptr, "abcd", 4, dx);
         },
         {L"abcd"}},
        {"ExtTextOutW of glyph indices: nothing to map",
         [](HDC dc) {
             WORD const glyphs[] = {36, 37, 38};
             ExtTextOutW(dc, 10, 10, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(glyphs), 3, nullptr);
         },
         {}},
        {"DrawTextW, one line with a prefix",
         [](HDC dc) {
             RECT box{10, 10, 300, 40};
             DrawTextW(dc, L"&Open this file", -1, &box, DT_SINGLELINE);
         },
         {L"Open this file"}},
        {"DrawTextA",
         [](HDC dc) {
             RECT box{10, 10, 300, 40};
             DrawTextA(dc, "narrow label", -1, &box, DT_SINGLELINE | DT_NOPREFIX);
         },
         {L"narrow label"}},
        {"DrawTextExW of two lines",
         [](HDC dc) {
             RECT box{10, 10, 300, 80};
             wchar_t text[] = L"first line\nsecond line";
             DrawTextExW(dc, text, -1, &box, DT_NOPREFIX, nullptr);
         },
         {L"first line", L"second line"}},
        {"PolyTextOutW of two",
         [](HDC dc) {
             POLYTEXTW texts[2] = {};
             texts[0].x = 10;
             texts[0].y = 10;
             texts[0].n = 3;
             texts[0].lpstr = L"one";
             texts[1].x = 10;
             texts[1].y = 40;
             texts[1].n = 3;
             texts[1].lpstr = L"two";
             PolyTextOutW(dc, texts, 2);
         },
         {L"one", L"two"}},
        {"no text at all", [](HDC dc) { Rectangle(dc, 5, 5, 50, 50); }, {}},
        {"a bitmap's text copied in, then a fill that does not read it",
         [](HDC dc) {
             HDC const memory = CreateCompatibleDC(dc);
             HBITMAP const bitmap = CreateCompatibleBitmap(dc, 100, 30);
             HGDIOBJ const old = SelectObject(memory, bitmap);
             TextOutW(memory, 0, 0, L"copied", 6);
             BitBlt(dc, 10, 10, 100, 30, memory, 0, 0, SRCCOPY);
             TextOutW(memory, 0, 0, L"filled", 6);
             BitBlt(dc, 10, 50, 100, 30, memory, 0, 0, PATCOPY);
             SelectObject(memory, old);
             DeleteObject(bitmap);
             DeleteDC(memory);
         },
         {L"copied", L"copied", L"filled"}},
    };
    Probe probe;
    for (Case const& c : table) {
        g_paint = [&](HWND, HDC dc) { c.draw(dc); };
        std::vector<TextRun> runs;
        ASSERT_EQ(RecordDrawnText(probe.Window(), probe.Screen(20, 20), runs), S_OK) << c.what;
        std::vector<std::string> got, want;
        for (std::wstring const& t : Texts(runs)) got.push_back(Narrow(t));
        for (std::wstring const& t : c.runs) want.push_back(Narrow(t));
        EXPECT_EQ(got, want) << c.what;
        for (TextRun const& r : runs) EXPECT_EQ(r.cells.size(), r.text.size()) << c.what;
    }
}

// The probe's client area as drawn, one bit per pixel: dark or not.
std::vector<std::vector<bool>> DarkPixels(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC const screen = GetDC(window);
    HDC const memory = CreateCompatibleDC(screen);
    HBITMAP const bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ const old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<std::vector<bool>> dark(client.bottom, std::vector<bool>(client.right));
    auto const* pixels = static_cast<std::uint32_t const*>(bits);
    for (long y = 0; y < client.bottom; ++y)
        for (long x = 0; x < client.right; ++x) dark[y][x] = (pixels[y * client.right + x] & 0xFF) < 0x80;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return dark;
}

TEST_F(DrawnText, TheRecordedCellsHoldTheInkGdiDrew)
{
    struct Case {
        char const* what;
        std::function<void(HDC)> draw;
    };
    std::vector<Case> const table = {
        {"left, top", [](HDC dc) { TextOutW(dc, 20, 20, L"HIH", 3); }},
        {"right on the baseline",
         [](HDC dc) {
             SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
             TextOutW(dc, 200, 40, L"HIH", 3);
         }},
        {"centred on the bottom",
         [](HDC dc) {
             SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
             TextOutW(dc, 150, 60, L"HIH", 3);
         }},
        {"advance pairs moving up",
         [](HDC dc) {
             INT const dx[] = {14, 9, 14, 9, 14, 0};
             ExtTextOutW(dc, 20, 50, ETO_PDY, nullptr, L"HHH", 3, dx);
         }},
        {"the current position, then moved by the call",
         [](HDC dc) {
             SetTextAlign(dc, TA_UPDATECP);
             MoveToEx(dc, 30, 30, nullptr);
             TextOutW(dc, 0, 0, L"HI", 2);
             TextOutW(dc, 0, 0, L"IH", 2);
         }},
        {"window and viewport: moved and scaled twice",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, nullptr);
             SetViewportExtEx(dc, 2, 2, nullptr);
             SetWindowOrgEx(dc, 10, 5, nullptr);
             SetViewportOrgEx(dc, 4, 6, nullptr);
             TextOutW(dc, 20, 10, L"HIH", 3);
         }},
        {"a mirrored context, from the left and from the right",
         [](HDC dc) {
             SetLayout(dc, LAYOUT_RTL);
             TextOutW(dc, 20, 10, L"HIH", 3);
             SetTextAlign(dc, TA_RIGHT);
             TextOutW(dc, 200, 40, L"HIH", 3);
         }},
        {"clipped by the context's own clipping",
         [](HDC dc) {
             IntersectClipRect(dc, 20, 0, 34, 100);
             TextOutW(dc, 20, 20, L"HHHH", 4);
         }},
        {"axes turned the other way: x leftwards, y upwards",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, -1, -1, nullptr);
             SetViewportExtEx(dc, 1, 1, nullptr);
             SetViewportOrgEx(dc, 300, 90, nullptr);
             TextOutW(dc, 20, 20, L"HIH", 3);
             INT const dx[] = {14, 9, 14};
             ExtTextOutW(dc, 200, 50, 0, nullptr, L"HIH", 3, dx);
         }},
        {"clipped to a rectangle",
         [](HDC dc) {
             RECT clip{20, 0, 34, 100};
             ExtTextOutW(dc, 20, 20, ETO_CLIPPED, &clip, L"HHHH", 4, nullptr);
         }},
    };
    Probe probe;
    for (Case const& c : table) {
        g_paint = [&](HWND window, HDC dc) {
            RECT client{};
            GetClientRect(window, &client);
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SetBkMode(dc, TRANSPARENT);
            c.draw(dc);
        };
        // The whole client area repainted first, so no earlier case's ink remains.
        RedrawWindow(probe.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        std::vector<TextRun> runs;
        ASSERT_EQ(RecordDrawnText(probe.Window(), probe.Screen(60, 40), runs), S_OK) << c.what;
        ASSERT_FALSE(runs.empty()) << c.what;
        std::vector<std::vector<bool>> const dark = DarkPixels(probe.Window());
        POINT const origin = probe.Screen(0, 0);
        std::vector<wordcapture::CellRect> cells;
        for (TextRun const& r : runs)
            for (wordcapture::CellRect const& cell : r.cells)
                if (!cell.Empty())
                    cells.push_back({cell.left - origin.x, cell.top - origin.y, cell.right - origin.x, cell.bottom - origin.y});
        // Every cell has ink of its character, and all ink lies in a cell (a pixel of slack).
        for (wordcapture::CellRect const& cell : cells) {
            bool inked = false;
            for (long y = std::max(cell.top, 0L); y < cell.bottom && y < static_cast<long>(dark.size()); ++y)
                for (long x = std::max(cell.left, 0L); x < cell.right && x < static_cast<long>(dark[y].size()); ++x)
                    inked = inked || dark[y][x];
            EXPECT_TRUE(inked) << c.what << ": no ink in cell " << cell.left << "," << cell.top;
        }
        int stray = 0;
        for (long y = 0; y < static_cast<long>(dark.size()); ++y)
            for (long x = 0; x < static_cast<long>(dark[y].size()); ++x) {
                if (!dark[y][x]) continue;
                bool inside = false;
                for (wordcapture::CellRect const& cell : cells)
                    inside = inside || (x >= cell.left - 1 && x <= cell.right && y >= cell.top - 1 && y <= cell.bottom);
                if (!inside && stray++ < 3) ADD_FAILURE() << c.what << ": ink outside every cell at " << x << "," << y;
            }
    }
}

TEST_F(DrawnText, AnotherThreadsTextCallsPassThroughUnrecorded)
{
    Probe probe;
    HANDLE const go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE const done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    BOOL drawn = FALSE;
    int calls = 0;
    std::thread other([&] {
        if (WaitForSingleObject(go, 10000) != WAIT_OBJECT_0) return;
        HDC const dc = GetDC(probe.Window());
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        drawn = TextOutW(dc, 10, 10, L"intruder", 8);
        ReleaseDC(probe.Window(), dc);
        SetEvent(done);
    });
    g_paint = [&](HWND, HDC dc) {
        TextOutW(dc, 10, 10, L"inside", 6);
        if (calls++ == 0) {
            // The other thread draws over the same place while this one records.
            SetEvent(go);
            WaitForSingleObject(done, 10000);
        }
    };
    std::vector<TextRun> runs;
    EXPECT_EQ(RecordDrawnText(probe.Window(), probe.Screen(15, 15), runs), S_OK);
    SetEvent(go);  // releases the thread however the reading went
    other.join();
    CloseHandle(go);
    CloseHandle(done);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(drawn) << "the other thread's call did not go through";
    std::vector<std::string> got;
    for (std::wstring const& t : Texts(runs)) got.push_back(Narrow(t));
    EXPECT_EQ(got, std::vector<std::string>{"inside"});
}

TEST_F(DrawnText, TheSystemsOwnControlsAndMenuBarAreReadByWhatTheyDraw)
{
    HMENU const bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 1, L"&File");
    AppendMenuW(bar, MF_STRING, 2, L"&Help");
    Probe probe(WS_OVERLAPPEDWINDOW, bar);  // the menu goes with the window
    HWND const label = CreateWindowExW(0, L"Static", L"static label text", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 300, 20,
                                       probe.Window(), nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND const button = CreateWindowExW(0, L"Button", L"push me now", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 40, 200, 30,
                                        probe.Window(), nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND const list = CreateWindowExW(0, L"ListBox", L"", WS_CHILD | WS_VISIBLE, 220, 40, 150, 30, probe.Window(), nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"list item one"));
    HWND const edit = CreateWindowExW(0, L"Edit", L"edit text here", WS_CHILD | WS_VISIBLE, 220, 10, 150, 24, probe.Window(),
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    for (HWND control : {label, button, list, edit})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    Pump(50);
    RECT help{};
    ASSERT_TRUE(GetMenuItemRect(probe.Window(), bar, 1, &help));

    struct Case {
        char const* what;
        HWND window;
        RECT area;              // on the screen: where the text is sought
        wchar_t const* text;    // the run the system draws there
        size_t index;           // the character aimed at
        char const* word;
    } const table[] = {
        {"static text (formatted text in the system's library)", label, {}, L"static label text", 9, "label"},
        {"push button", button, {}, L"push me now", 6, "me"},
        {"list box item", list, {}, L"list item one", 6, "item"},
        {"edit control", edit, {}, L"edit text here", 6, "text"},
        {"menu bar item, in the frame", probe.Window(), help, L"Help", 1, "Help"},
    };
    for (auto const& c : table) {
        RECT area = c.area;
        if (IsRectEmpty(&area)) GetWindowRect(c.window, &area);
        POINT const middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        std::vector<TextRun> runs;
        ASSERT_EQ(RecordDrawnText(c.window, middle, runs), S_OK) << c.what;
        TextRun const* found = nullptr;
        for (TextRun const& r : runs)
            if (r.text == c.text && r.surface == 0) found = &r;
        ASSERT_NE(found, nullptr) << c.what << ": not drawn through the text calls";
        // The character's cell lies where the system drew it, and reading there gives the word.
        wordcapture::CellRect const cell = found->cells[c.index];
        POINT const point{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        EXPECT_TRUE(PtInRect(&area, point)) << c.what;
        std::wstring word;
        EXPECT_EQ(ReadDrawnText(c.window, point, word), S_OK) << c.what;
        EXPECT_EQ(Narrow(word), c.word) << c.what;
    }
}

TEST_F(DrawnText, RefusesAnotherThreadsWindowAndAWindowGone)
{
    ASSERT_NE(painted_, nullptr);
    HRESULT fromOther = S_OK;
    std::thread([&] {
        std::wstring word;
        fromOther = ReadDrawnText(painted_, POINT{700, 40}, word);
    }).join();
    EXPECT_EQ(fromOther, RPC_E_WRONG_THREAD);

    HWND gone = nullptr;
    {
        Probe probe;
        gone = probe.Window();
    }
    std::wstring word = L"stale";
    EXPECT_EQ(ReadDrawnText(gone, POINT{50, 420}, word), HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_TRUE(word.empty());
}

}  // namespace
