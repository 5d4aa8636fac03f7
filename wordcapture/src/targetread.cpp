#include "targetread.h"

#include "inproc/textlayout.h"
#include "wordfind.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace wordcapture {

namespace {

// At most this many characters either side of the point are examined: a word is never longer,
// and a huge line costs no more than a short one.
constexpr size_t kHalfWindow = 2048;
constexpr LRESULT kLongestLabel = 16384;
// Another program's edit is read from the start of its text: a point further in than this many
// characters gives no word there.
constexpr size_t kLongestRemotePrefix = size_t{1} << 20;

}  // namespace

std::wstring WordAround(std::wstring_view text, size_t index)
{
    size_t const from = index > kHalfWindow ? index - kHalfWindow : 0;
    size_t const to = std::min(text.size(), index + kHalfWindow + 1);
    if (index >= to) return {};
    std::wstring_view const part = text.substr(from, to - from);
    WordSpan const span = FindWord(part, index - from);
    return std::wstring(part.substr(span.begin, span.end - span.begin));
}

LONG Width(HDC dc, std::wstring_view text)
{
    SIZE size{};
    if (text.empty() || !GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size)) return 0;
    return size.cx;
}

// Breaks the text into lines as a static text draws it: at line feeds always, and with word
// wrap before a word that would cross the right edge (a word wider than the line stays whole;
// the spaces at a wrap belong to no line).
std::vector<TextLine> LayOut(HDC dc, std::wstring_view text, LONG width, bool wrap)
{
    std::vector<TextLine> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t newline = text.find(L'\n', start);
        if (newline == std::wstring_view::npos) newline = text.size();
        size_t paragraphEnd = newline;
        if (paragraphEnd > start && text[paragraphEnd - 1] == L'\r') --paragraphEnd;
        size_t lineStart = start;
        while (wrap && Width(dc, text.substr(lineStart, paragraphEnd - lineStart)) > width) {
            // Cut at the last space before which the line still fits; a first word wider than
            // the line is cut after itself.
            size_t cut = std::wstring_view::npos;
            for (size_t space = text.find(L' ', lineStart + 1); space < paragraphEnd;
                 space = text.find(L' ', space + 1)) {
                bool const fits = Width(dc, text.substr(lineStart, space - lineStart)) <= width;
                if (fits || cut == std::wstring_view::npos) cut = space;
                if (!fits) break;
            }
            if (cut == std::wstring_view::npos) break;  // one word, no space to wrap at
            lines.push_back({lineStart, cut});
            lineStart = cut;
            while (lineStart < paragraphEnd && text[lineStart] == L' ') ++lineStart;
        }
        lines.push_back({lineStart, paragraphEnd});
        if (newline == text.size()) break;
        start = newline + 1;
    }
    return lines;
}

namespace {

// Messages to the target; the first failure sticks, later sends return 0 at once. All of them
// together have kCaptureDeadlineMs: a target that answers each message just in time cannot
// stretch one read to many times the limit.
class Target {
public:
    Target(HWND window, DWORD start) : window_(window), start_(start) {}
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT answer = 0;
        if (!failed_ && !TrySend(message, wParam, lParam, answer)) failed_ = true;
        return answer;
    }
    // A message the target may be unable to receive: false only for that; a target that is
    // gone, hung or too slow still fails the read.
    bool SendIfDeliverable(UINT message, LRESULT& answer)
    {
        answer = 0;
        if (failed_) return false;
        SetLastError(ERROR_SUCCESS);
        if (TrySend(message, 0, 0, answer)) return true;
        DWORD const error = GetLastError();
        if (!IsWindow(window_) || error == ERROR_TIMEOUT) failed_ = true;
        return false;
    }
    bool Failed() const { return failed_; }
    HRESULT Error() const
    {
        return HRESULT_FROM_WIN32(IsWindow(window_) ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
    }
    HWND Window() const { return window_; }

private:
    bool TrySend(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer)
    {
        DWORD const spent = GetTickCount() - start_;  // right across the counter's wrap
        if (spent >= kCaptureDeadlineMs) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        UINT const limit = std::min<UINT>(kTargetTimeoutMs, kCaptureDeadlineMs - spent);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window_, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK, limit, &result)) {
            return false;
        }
        answer = static_cast<LRESULT>(result);
        return true;
    }

    HWND window_;
    DWORD start_;
    bool failed_ = false;
};


// EM_POSFROMCHAR's answer as a client point; false for -1 (no such character).
bool PositionOf(Target& edit, size_t index, POINT& at)
{
    LRESULT const answer = edit.Send(EM_POSFROMCHAR, index, 0);
    if (edit.Failed() || answer == -1) return false;
    at.x = static_cast<short>(LOWORD(answer));
    at.y = static_cast<short>(HIWORD(answer));
    return true;
}

// Rebuilds a full value from its low 16 bits and a full value known to lie at most 0xFFFF
// below it (EM_CHARFROMPOS answers 16-bit halves).
size_t FromLowWord(size_t low16, size_t base)
{
    return base + ((low16 - base) & 0xFFFF);
}

// EM_CHARFROMPOS gives the character's index in 16 bits. In a single-line edit the character at
// a point of the client area lies at or right of the first visible one (EM_GETFIRSTVISIBLELINE),
// and less than 65,536 characters right of it, since no client area is that wide. In a line of a
// multi-line edit only the line's start is known: when the line holds more than 65,535
// characters, every index of the line with the same low half is a candidate, and the one drawn
// nearest the point on the line's row is the one. False when no index fits (the text changed).
bool RebuildIndex(Target& edit, LONG_PTR style, size_t low16, size_t lineStart, size_t lineEnd, POINT client,
                  size_t& index)
{
    if (!(style & ES_MULTILINE)) {
        LRESULT const first = edit.Send(EM_GETFIRSTVISIBLELINE);
        if (edit.Failed()) return false;
        index = FromLowWord(low16, std::max(lineStart, static_cast<size_t>(std::max<LRESULT>(first, 0))));
        return index <= lineEnd;
    }
    index = FromLowWord(low16, lineStart);
    if (index > lineEnd) return false;
    if (lineEnd - lineStart <= 0xFFFF) return true;
    LONG bestDistance = LONG_MAX;
    size_t best = index;
    for (size_t candidate = index; candidate <= lineEnd; candidate += 0x10000) {
        POINT at{};
        if (!PositionOf(edit, candidate, at)) {
            if (edit.Failed()) return false;
            continue;
        }
        LONG const distance = std::abs(at.x - client.x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    index = best;
    return true;
}

// EM_CHARFROMPOS answers the nearest line even for a point above or below every line: S_OK
// when `y` lies within the line's row (its top to the next line's top, or the previous line's
// height for the last line), S_FALSE when it does not, a failure when the edit does not answer.
HRESULT CheckRow(Target& edit, size_t line, size_t lineStart, LONG y)
{
    POINT top{};
    if (!PositionOf(edit, lineStart, top)) return edit.Failed() ? edit.Error() : S_FALSE;
    if (y < top.y) return S_FALSE;
    auto const lines = static_cast<size_t>(edit.Send(EM_GETLINECOUNT));
    size_t const neighbour = line + 1 < lines ? line + 1 : line > 0 ? line - 1 : line;
    if (neighbour == line) return S_OK;  // a single line: the client area is its row
    LRESULT const neighbourStart = edit.Send(EM_LINEINDEX, neighbour);
    POINT other{};
    if (neighbourStart < 0 || !PositionOf(edit, static_cast<size_t>(neighbourStart), other)) {
        return edit.Failed() ? edit.Error() : S_OK;
    }
    LONG const height = other.y > top.y ? other.y - top.y : top.y - other.y;
    return height <= 0 || y < top.y + height ? S_OK : S_FALSE;
}

// The first `wanted` characters of line `line`, which begins at character `lineStart`; shorter
// when the text changed meanwhile. An edit of this process copies them with EM_GETLINE. Another
// process's edit is never sent EM_GETLINE: Wine passes it a fresh buffer whose size word is left
// uninitialised, so the edit writes as many characters as that garbage says, past the buffer's
// end, and the reply carries as many bytes as other garbage says; when that runs off the heap
// the program's thread dies. WM_GETTEXT has its size in wParam and is carried back by the number
// of characters copied: it reads the text from its start to the part wanted.
HRESULT ReadLinePart(Target& edit, size_t line, size_t lineStart, size_t wanted, std::wstring& text)
{
    text.clear();
    DWORD process = 0;
    GetWindowThreadProcessId(edit.Window(), &process);
    if (process == GetCurrentProcessId() && wanted <= 0xFFFF) {  // EM_GETLINE's size is a word
        std::vector<wchar_t> buffer(wanted + 1, L'\0');
        *reinterpret_cast<WORD*>(buffer.data()) = static_cast<WORD>(wanted);
        LRESULT const copied = edit.Send(EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer.data()));
        if (edit.Failed()) return edit.Error();
        if (copied > 0) text.assign(buffer.data(), std::min(static_cast<size_t>(copied), wanted));
        return S_OK;
    }
    // From the text's start. While soft line-break marks are on, each takes three characters of
    // the text and none of the indices: a prefix that holds marks is read again, longer by them.
    size_t const needed = lineStart + wanted;
    if (needed > kLongestRemotePrefix) return S_OK;
    size_t request = needed;
    for (int round = 0; round < 4; ++round) {
        std::vector<wchar_t> buffer(request + 1, L'\0');
        LRESULT const copied = edit.Send(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
        if (edit.Failed()) return edit.Error();
        size_t const got = std::min(static_cast<size_t>(std::max<LRESULT>(copied, 0)), request);
        std::wstring const plain = WithoutSoftBreaks(std::wstring_view(buffer.data(), got));
        if (plain.size() >= needed || got < request || round == 3) {
            size_t const end = std::min(plain.size(), needed);
            if (end > lineStart) text.assign(plain, lineStart, end - lineStart);
            return S_OK;
        }
        // Room for the marks seen, and for one cut at the buffer's end.
        request = needed + (got - plain.size()) + 2;
        if (request > 4 * kLongestRemotePrefix) return S_OK;
    }
    return S_OK;
}

HRESULT ReadEdit(Target& edit, POINT client, std::wstring& word)
{
    LONG_PTR const style = GetWindowLongPtrW(edit.Window(), GWL_STYLE);
    // A password box is never read: not even its text length is asked for.
    if (style & ES_PASSWORD) return S_OK;
    LRESULT const passwordChar = edit.Send(EM_GETPASSWORDCHAR);
    if (edit.Failed()) return edit.Error();
    if (passwordChar != 0) return S_OK;

    LRESULT const hit = edit.Send(EM_CHARFROMPOS, 0, MAKELPARAM(client.x, client.y));
    if (edit.Failed()) return edit.Error();
    if (hit == -1) return S_OK;
    size_t line = 0;
    if (style & ES_MULTILINE) {
        auto const first = static_cast<size_t>(edit.Send(EM_GETFIRSTVISIBLELINE));
        line = FromLowWord(HIWORD(hit), first);
    }
    LRESULT const lineStartAnswer = edit.Send(EM_LINEINDEX, line);
    LRESULT const lineLengthAnswer = edit.Send(EM_LINELENGTH, lineStartAnswer);
    if (edit.Failed()) return edit.Error();
    if (lineStartAnswer < 0 || lineLengthAnswer <= 0) return S_OK;
    auto const lineStart = static_cast<size_t>(lineStartAnswer);
    size_t const lineEnd = lineStart + static_cast<size_t>(lineLengthAnswer);
    size_t index = 0;
    if (!RebuildIndex(edit, style, LOWORD(hit), lineStart, lineEnd, client, index)) {
        return edit.Failed() ? edit.Error() : S_OK;
    }
    if (style & ES_MULTILINE) {
        HRESULT const hr = CheckRow(edit, line, lineStart, client.y);
        if (hr != S_OK) return FAILED(hr) ? hr : S_OK;
    }

    // EM_CHARFROMPOS answers the nearest boundary: the character aimed at is the one whose left
    // edge lies at or left of the point.
    POINT at{};
    if (index == lineEnd || (PositionOf(edit, index, at) && at.x > client.x)) {
        if (index == lineStart) return S_OK;
        --index;
    }
    if (index + 1 == lineEnd) {
        // The line's last character: a point past its right edge is past the line's end. The
        // edge is the position of the line's end; at the text's end, where an edit answers -1,
        // the last character is taken to be as wide as the one before it.
        POINT left{};
        if (!PositionOf(edit, index, left)) return edit.Failed() ? edit.Error() : S_OK;
        POINT right{};
        LONG edge = 0;
        if (PositionOf(edit, lineEnd, right) && right.y == left.y && right.x > left.x) {
            edge = right.x;
        } else {
            POINT before{};
            LONG width = 8;
            if (index > lineStart && PositionOf(edit, index - 1, before) && left.x > before.x) {
                width = left.x - before.x;
            }
            edge = left.x + width;
        }
        if (edit.Failed()) return edit.Error();
        if (client.x >= edge) return S_OK;
    }

    size_t const offset = index - lineStart;
    size_t const wanted = std::min(lineEnd - lineStart, offset + kHalfWindow + 1);
    if (offset >= wanted) return S_OK;
    std::wstring text;
    HRESULT const hr = ReadLinePart(edit, line, lineStart, wanted, text);
    if (FAILED(hr)) return hr;
    if (offset < text.size()) word = WordAround(text, offset);
    return S_OK;
}

HRESULT ReadStatic(Target& label, POINT client, std::wstring& word)
{
    LONG_PTR const style = GetWindowLongPtrW(label.Window(), GWL_STYLE);
    LONG_PTR const type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) {
        return S_OK;  // an image, a frame or an owner-drawn static: no text to read
    }
    LRESULT const length = label.Send(WM_GETTEXTLENGTH);
    if (label.Failed()) return label.Error();
    // Measuring is quadratic in the worst case: a label longer than any screen shows is not read.
    if (length <= 0 || length > kLongestLabel) return S_OK;
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    LRESULT const copied = label.Send(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    LRESULT fontAnswer = 0;
    bool const fontKnown = label.SendIfDeliverable(WM_GETFONT, fontAnswer);
    if (label.Failed()) return label.Error();
    std::wstring_view const raw(buffer.data(), std::min(static_cast<size_t>(std::max<LRESULT>(copied, 0)),
                                                        buffer.size() - 1));

    // The text as drawn: "&x" shows "x" and "&&" shows "&" unless SS_NOPREFIX.
    std::wstring const shown = (style & SS_NOPREFIX) ? std::wstring(raw) : WithoutPrefixes(raw);

    // The control's font is readable only when it is a stock object or lives in this process;
    // otherwise the system font is the best guess (a static without a font draws in it). Wine
    // delivers no WM_GETFONT to another process at all: the stock GUI font, which dialogs and
    // most labels there use, is then the likelier one.
    LOGFONTW info{};
    auto font = reinterpret_cast<HFONT>(fontAnswer);
    if (!fontKnown) {
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    } else if (!font || GetObjectW(font, sizeof info, &info) == 0) {
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    }
    MeasuringDC dc(font);
    if (!dc.Get()) return E_OUTOFMEMORY;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    if (metrics.tmHeight <= 0) return S_OK;
    RECT area{};
    GetClientRect(label.Window(), &area);
    bool const wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    std::vector<TextLine> const lines = LayOut(dc.Get(), shown, area.right - area.left, wrap);
    if (client.y < 0) return S_OK;
    size_t const row = static_cast<size_t>(client.y / metrics.tmHeight);
    if (row >= lines.size()) return S_OK;
    TextLine const line = lines[row];
    std::wstring_view const text = std::wstring_view(shown).substr(line.begin, line.end - line.begin);
    LONG const lineWidth = Width(dc.Get(), text);
    LONG left = 0;
    if (type == SS_CENTER) left = (area.right - lineWidth) / 2;
    if (type == SS_RIGHT) left = area.right - lineWidth;
    LONG const x = client.x - left;
    if (x < 0 || x >= lineWidth) return S_OK;
    // GetTextExtentExPointW's partial extents: the first one past x ends the character aimed at.
    std::vector<INT> extents(text.size());
    SIZE size{};
    if (!GetTextExtentExPointW(dc.Get(), text.data(), static_cast<int>(text.size()), 0, nullptr, extents.data(),
                               &size)) {
        return S_OK;
    }
    auto const hit = std::upper_bound(extents.begin(), extents.end(), static_cast<INT>(x));
    if (hit == extents.end()) return S_OK;
    word = WordAround(shown, line.begin + static_cast<size_t>(hit - extents.begin()));
    return S_OK;
}

}  // namespace

std::wstring WithoutPrefixes(std::wstring_view raw)
{
    std::wstring shown;
    shown.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == L'&' && i + 1 < raw.size()) ++i;
        shown.push_back(raw[i]);
    }
    return shown;
}

std::wstring WithoutSoftBreaks(std::wstring_view text)
{
    std::wstring plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, L"\r\r\n") == 0) {
            i += 2;
            continue;
        }
        plain.push_back(text[i]);
    }
    return plain;
}

HRESULT ReadEditControl(HWND edit, POINT client, std::wstring& word)
{
    word.clear();
    if (!IsWindow(edit)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    Target target(edit, GetTickCount());
    return ReadEdit(target, client, word);
}

HRESULT ReadStaticControl(HWND label, POINT client, std::wstring& word)
{
    word.clear();
    if (!IsWindow(label)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    Target target(label, GetTickCount());
    return ReadStatic(target, client, word);
}

namespace {

bool IsGroupBox(HWND window)
{
    wchar_t name[16] = {};
    return RealGetWindowClassW(window, name, 16) && lstrcmpiW(name, L"Button") == 0 &&
           (GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A group box frames the controls inside it, and a dialog usually makes it first, so it lies above
// them: a control below it that holds the point is what the user points at. (A group box answers
// HTTRANSPARENT to hit tests for this reason, but only of its own thread; from another program
// nothing asks it.)
HWND BelowGroupBox(HWND groupBox, POINT screen)
{
    for (HWND sibling = GetWindow(groupBox, GW_HWNDNEXT); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        RECT area{};
        if (!IsWindowVisible(sibling) || !GetWindowRect(sibling, &area) || !PtInRect(&area, screen)) continue;
        if (!IsGroupBox(sibling)) return sibling;
    }
    return groupBox;
}

}  // namespace

HWND ControlAtPoint(POINT screen)
{
    HWND window = WindowFromPoint(screen);
    while (window) {
        POINT client = screen;
        ScreenToClient(window, &client);
        HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE);
        if (!child || child == window) break;
        if (IsGroupBox(child)) child = BelowGroupBox(child, screen);
        window = child;
    }
    if (window && IsGroupBox(window)) window = BelowGroupBox(window, screen);
    return window;
}

bool IsReadableControl(HWND window)
{
    wchar_t name[16] = {};
    if (!window || !RealGetWindowClassW(window, name, 16)) return false;
    return lstrcmpiW(name, L"Edit") == 0 || lstrcmpiW(name, L"Static") == 0;
}

HRESULT ReadWordAt(HWND window, POINT screen, std::wstring& word, DWORD start)
{
    word.clear();
    if (!IsWindow(window)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    wchar_t name[16] = {};
    if (!RealGetWindowClassW(window, name, 16)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    POINT client = screen;
    if (!ScreenToClient(window, &client)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    RECT area{};
    GetClientRect(window, &area);
    if (!PtInRect(&area, client)) return S_OK;
    Target target(window, start);
    if (lstrcmpiW(name, L"Edit") == 0) return ReadEdit(target, client, word);
    if (lstrcmpiW(name, L"Static") == 0) return ReadStatic(target, client, word);
    return S_OK;
}

}  // namespace wordcapture
