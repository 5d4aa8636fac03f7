// An edit's line longer than 65,535 characters, where the edit tells character indices in 16 bits.
// Wine's own edit measures such a line in 16 bits as well and scrolls it to the wrong place, so
// here a real edit holds the text and answers every read, and a subclass answers the index and
// position messages as an edit that measures in full does: each character where the stock GUI
// font puts it, the line scrolled so that a chosen character is the first one shown.
#include "inproc/kindread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct LongLineEdit {
    std::wstring text;
    std::vector<size_t> starts;             // each line's first character ("\r\n" ends a line)
    std::vector<std::vector<INT>> extents;  // each line's partial extents
    bool multiline = false;
    size_t firstShown = 0;  // the first character shown (of the last line)
    LONG scrolled = 0;      // pixels scrolled: where the first character shown begins
    WNDPROC original = nullptr;
};

LONG const kLongLineRow = 16;
LongLineEdit* g_longLine = nullptr;

size_t LineOf(LongLineEdit const& edit, size_t index)
{
    return static_cast<size_t>(std::upper_bound(edit.starts.begin(), edit.starts.end(), index) - edit.starts.begin()) -
           1;
}

size_t LengthOf(LongLineEdit const& edit, size_t line)
{
    return edit.extents[line].size();
}

// Where the boundary before character `column` of `line` lies, unscrolled.
LONG BoundaryOf(LongLineEdit const& edit, size_t line, size_t column)
{
    return column == 0 ? 0 : edit.extents[line][column - 1];
}

LRESULT Pack(LONG low, LONG high)
{
    return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high))));
}

LRESULT CALLBACK LongLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LongLineEdit const& edit = *g_longLine;
    switch (message) {
    case EM_CHARFROMPOS: {
        auto const x = static_cast<short>(LOWORD(lParam));
        auto const y = static_cast<short>(HIWORD(lParam));
        size_t const line = edit.multiline ? std::min<size_t>(static_cast<size_t>(std::max<LONG>(0, y / kLongLineRow)),
                                                              edit.starts.size() - 1)
                                           : 0;
        LONG const target = x + edit.scrolled;
        size_t column = 0;
        while (column < LengthOf(edit, line) &&
               (BoundaryOf(edit, line, column) + BoundaryOf(edit, line, column + 1)) / 2 < target) {
            ++column;
        }
        size_t const index = edit.starts[line] + column;
        return Pack(static_cast<LONG>(index & 0xFFFF), edit.multiline ? static_cast<LONG>(line) : 0);
    }
    case EM_POSFROMCHAR: {
        if (wParam > edit.text.size()) return -1;
        size_t const line = LineOf(edit, wParam);
        size_t const column = std::min(wParam - edit.starts[line], LengthOf(edit, line));
        return Pack(BoundaryOf(edit, line, column) - edit.scrolled, static_cast<LONG>(line) * kLongLineRow);
    }
    case EM_GETFIRSTVISIBLELINE:
        return edit.multiline ? 0 : static_cast<LRESULT>(edit.firstShown);
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(edit.starts.size());
    case EM_LINEINDEX:
        return wParam < edit.starts.size() ? static_cast<LRESULT>(edit.starts[wParam]) : -1;
    case EM_LINEFROMCHAR:
        return static_cast<LRESULT>(LineOf(edit, wParam));
    case EM_LINELENGTH:
        return static_cast<LRESULT>(LengthOf(edit, LineOf(edit, wParam)));
    default:
        return CallWindowProcW(edit.original, window, message, wParam, lParam);
    }
}

TEST(EditLongLine, ReadsAWordMoreThan65535CharactersIntoALine)
{
    // Words over and over, with "needle" at 99,999 and "thread" at 170,001 of the long line: the
    // 16-bit index of either, rebuilt from the line's start, lands on another word. (The filler
    // is irregular: in a multi-line edit, a character 65,536 characters away whose position
    // matches the point's to the pixel in 16 bits could not be told apart from the one there.)
    std::wstring line;
    for (int i = 0; line.size() < 200000; ++i) line += i % 3 == 0 ? L"ab " : i % 3 == 1 ? L"cde " : L"fg ";
    line.replace(99999, 7, L" needle ");
    line.replace(170001, 7, L" thread ");
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    struct Case {
        char const* what;
        DWORD style;
        std::wstring before;  // lines before the long one
    };
    for (Case const& c : {Case{"single-line", ES_AUTOHSCROLL, L""},
                          Case{"multi-line", ES_MULTILINE | ES_AUTOHSCROLL, L"short line\r\n"}}) {
        SCOPED_TRACE(c.what);
        LongLineEdit edit;
        edit.text = c.before + line;
        edit.multiline = (c.style & ES_MULTILINE) != 0;
        for (size_t start = 0;;) {
            size_t const end = std::min(edit.text.find(L"\r\n", start), edit.text.size());
            edit.starts.push_back(start);
            std::vector<INT> extents(end - start);
            SIZE size{};
            if (end > start) {
                GetTextExtentExPointW(dc, edit.text.data() + start, static_cast<int>(end - start), 0, nullptr,
                                      extents.data(), &size);
            }
            edit.extents.push_back(extents);
            if (end == edit.text.size()) break;
            start = end + 2;
        }
        HWND const window =
            CreateWindowExW(0, L"Edit", L"", WS_POPUP | c.style, 20, 700, 400, 60, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
        SetWindowTextW(window, edit.text.c_str());
        g_longLine = &edit;
        edit.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LongLineProc)));
        size_t const last = edit.starts.size() - 1;
        for (auto const& [column, expected] :
             {std::pair<size_t, wchar_t const*>{100002, L"needle"},
              std::pair<size_t, wchar_t const*>{170004, L"thread"}, std::pair<size_t, wchar_t const*>{4, L"cde"}}) {
            edit.firstShown = edit.starts[last] + (column > 10 ? column - 10 : 0);
            edit.scrolled = BoundaryOf(edit, last, edit.firstShown - edit.starts[last]);
            POINT at{BoundaryOf(edit, last, column) - edit.scrolled + 2, static_cast<LONG>(last) * kLongLineRow + 5};
            ClientToScreen(window, &at);
            std::wstring word;
            EXPECT_EQ(wordcapture::ReadByKind(window, at, word), S_OK);
            EXPECT_EQ(word, expected) << "at " << column;
        }
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit.original));
        g_longLine = nullptr;
        DestroyWindow(window);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

}  // namespace
