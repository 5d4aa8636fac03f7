#include "qwpopupgeometry.h"

#include "qwcharacters.h"

#include <algorithm>

namespace {

constexpr int kGap = 15;     // between the pointer and the window, and the hover zone's reach
constexpr int kMargin = 20;  // the extra hide margin on the pointer's side
constexpr int kFrame = 3;

bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsDigit(char16_t c)
{
    return qw_isdigit(c);
}

// Whether text[i] stops a word when the piece being cut starts at `start`.
bool IsStop(std::u16string const& text, size_t start, size_t i)
{
    char16_t const c = text[i];
    if (IsSurrogate(c)) return true;
    if (qw_iswordchar(c) || qw_isdigit(c) || qw_isspace(c)) return false;
    if (c == u'.' || c == u',') {
        if (i > start && IsDigit(text[i - 1])) return false;
        if (i + 2 < text.size() && IsDigit(text[i + 1])) return false;
    }
    return true;
}

}  // namespace

std::u16string TrimToWord(std::u16string const& text)
{
    // The pieces between stop characters, from the left: a piece ends at a stop character, and
    // the last one either at the end or at a stop character with no more text after it than
    // before it. Of all pieces the longest wins, the later of equal ones. (A recursion per stop
    // character says the same but runs out of stack on long texts.)
    size_t const length = text.size();
    size_t start = 0;
    size_t bestStart = 0;
    size_t bestLength = 0;
    bool first = true;
    for (;;) {
        size_t i = start;
        while (i < length && !IsStop(text, start, i)) ++i;
        if (i == length) {
            // No stop character in the rest: it stays whole.
            if (first) return text;
            if (length - start >= bestLength) bestStart = start, bestLength = length - start;
            break;
        }
        size_t const before = i - start;
        size_t const after = length - i - 1;
        if (first || before >= bestLength) bestStart = start, bestLength = before;
        first = false;
        if (before >= after) break;
        start = i + 1;
    }
    return text.substr(bestStart, bestLength);
}

QWPopupPlacement PlaceNearPointer(QWPopupPoint pointer, QWPopupRect monitor, int width, int height)
{
    QWPopupPlacement placement;
    int x = pointer.x;
    if (x + width > monitor.right) x = monitor.right - width;
    x = std::max(x, monitor.left + kFrame);
    int y = pointer.y + kGap;
    placement.marginAbove = kMargin;
    if (y + height > monitor.bottom) {
        y = pointer.y - kGap - height;
        placement.marginAbove = 0;
        placement.marginBelow = kMargin;
    }
    y = std::max(y, monitor.top + kFrame);
    placement.x = x - kFrame;
    placement.y = y - kFrame;
    return placement;
}

QWPopupRect HoverZone(QWPopupRect window, QWAutoHideState const& state)
{
    return QWPopupRect{window.left - kGap, window.top - kGap - state.marginAbove, window.right + kGap,
                       window.bottom + kGap + state.marginBelow};
}

bool AutoHideTick(QWAutoHideState& state, QWPopupRect window, QWPopupPoint pointer, bool primaryButtonDown)
{
    if (window.Contains(pointer)) state.marginAbove = state.marginBelow = 0;
    if (HoverZone(window, state).Contains(pointer)) return true;
    if (state.dragging && primaryButtonDown) return true;
    state.dragging = false;
    return false;
}
