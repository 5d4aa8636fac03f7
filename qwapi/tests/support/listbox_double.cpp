// The recording drawing double of the result list and its screen text.
#include "listbox_double.h"

#include <algorithm>
#include <sstream>

namespace {

unsigned long const kColumnWidth = 8;
unsigned long const kRowHeight = 16;

std::string codeToUtf8(unsigned long c)
{
    qwstring one;
    one += c;
    return listboxUtf8(one);
}

// One row of the grid: a column holds one character (UTF-8), blank by default.
struct GridRow {
    std::vector<std::string> text;
    std::vector<char> marks;

    void put(long column, std::string const& s)
    {
        if (column < 0) return;
        if (static_cast<size_t>(column) >= text.size()) text.resize(static_cast<size_t>(column) + 1, " ");
        text[static_cast<size_t>(column)] = s;
    }
    void mark(long column, char c)
    {
        if (column < 0) return;
        if (static_cast<size_t>(column) >= marks.size()) marks.resize(static_cast<size_t>(column) + 1, ' ');
        marks[static_cast<size_t>(column)] = c;
    }
};

long floorDiv(long a, long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

std::string listboxUtf8(qwstring const& text)
{
    qwstring copy(text);
    copy.setEncoding(kQWSUTF8);
    return std::string(copy.c_str(), static_cast<size_t>(copy.size()));
}

RecordingListBox::RecordingListBox()
{
    mLineHeight = 16;
}

RecordingListBox::RecordingListBox(QWDataManager* dataManager, QWLRectangle const& rect)
    : QWListBox(dataManager, rect)
{
    mLineHeight = 16;
}

void RecordingListBox::record(char const* op, long a, long b, long c, long d, int color, std::string const& text)
{
    ListBoxCall call;
    call.op = op;
    call.a = a;
    call.b = b;
    call.c = c;
    call.d = d;
    call.color = color;
    call.text = text;
    mCalls.push_back(call);
}

void RecordingListBox::getScrollBar(long& position, long& min, long& max, long& page)
{
    position = mBar[0];
    min = mBar[1];
    max = mBar[2];
    page = mBar[3];
    record("getScrollBar", position, min, max, page);
}

void RecordingListBox::setFont(unsigned long style)
{
    mFont = style;
    record("setFont", static_cast<long>(style));
}

void RecordingListBox::setColor(QWLColor color)
{
    mColor = color;
    record("setColor", 0, 0, 0, 0, color);
}

void RecordingListBox::setScrollBar(long position, long min, long max, long page)
{
    setPlatformScrollBar(position, min, max, page);
    ++mSetScrollBarCount;
    record("setScrollBar", position, min, max, page);
}

void RecordingListBox::setPlatformScrollBar(long position, long min, long max, long page)
{
    mBar[0] = position;
    mBar[1] = min;
    mBar[2] = max;
    mBar[3] = page;
}

void RecordingListBox::eraseBackground()
{
    record("eraseBackground");
}

void RecordingListBox::fillRect(QWLRectangle const& rect, QWLColor color)
{
    record("fillRect", rect.top, rect.left, rect.width, rect.height, color);
}

void RecordingListBox::frameRect(QWLRectangle const& rect, QWLColor color)
{
    record("frameRect", rect.top, rect.left, rect.width, rect.height, color);
}

long RecordingListBox::getCharWidth(unsigned long codePoint)
{
    std::map<unsigned long, long>::const_iterator const it = mWidths.find(codePoint);
    return it == mWidths.end() ? static_cast<long>(kColumnWidth) : it->second;
}

void RecordingListBox::drawString(qwstring const& text, long x, long y, QWLColor background)
{
    record("drawString", x, y, 0, 0, background, listboxUtf8(text));
}

void RecordingListBox::drawIcon(long x, long y, QWLColor background)
{
    record("drawIcon", x, y, 0, 0, background);
}

void RecordingListBox::playTTS(qwstring const& text, qwstring const& path)
{
    record("playTTS", 0, 0, 0, 0, 0, listboxUtf8(path));
    (void)text;
    mPlayed.push_back(listboxUtf8(path));
}

std::vector<std::string> RecordingListBox::callLog() const
{
    size_t start = 0;
    for (size_t i = 0; i < mCalls.size(); ++i)
        if (mCalls[i].op == "eraseBackground") start = i;
    std::vector<std::string> lines;
    for (size_t i = start; i < mCalls.size(); ++i) {
        ListBoxCall const& c = mCalls[i];
        std::ostringstream line;
        line << c.op;
        if (c.op == "drawString")
            line << " \"" << c.text << "\" " << c.a << "," << c.b << " bg" << c.color;
        else if (c.op == "drawIcon")
            line << " " << c.a << "," << c.b << " bg" << c.color;
        else if (c.op == "setFont")
            line << " " << c.a;
        else if (c.op == "setColor")
            line << " " << c.color;
        else if (c.op == "fillRect" || c.op == "frameRect")
            line << " " << c.a << "," << c.b << " " << c.c << "x" << c.d << " c" << c.color;
        else if (c.op == "setScrollBar" || c.op == "getScrollBar")
            line << " " << c.a << " " << c.b << " " << c.c << " " << c.d;
        else if (c.op == "playTTS")
            line << " " << c.text;
        lines.push_back(line.str());
    }
    return lines;
}

std::string RecordingListBox::screenText() const
{
    size_t start = 0;
    for (size_t i = 0; i < mCalls.size(); ++i)
        if (mCalls[i].op == "eraseBackground") start = i;
    std::map<long, GridRow> rows;
    for (size_t i = start; i < mCalls.size(); ++i) {
        ListBoxCall const& c = mCalls[i];
        if (c.op == "drawString") {
            GridRow& row = rows[floorDiv(c.b, kRowHeight)];
            long column = floorDiv(c.a, kColumnWidth);
            qwstring const text(c.text.c_str());
            for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) row.put(column++, codeToUtf8(*it));
        } else if (c.op == "drawIcon") {
            rows[floorDiv(c.b, kRowHeight)].put(floorDiv(c.a, kColumnWidth), "@");
        } else if (c.op == "fillRect") {
            long const firstRow = floorDiv(c.a, kRowHeight);
            long const lastRow = floorDiv(c.a + c.d - 1, kRowHeight);
            long const firstColumn = floorDiv(c.b, kColumnWidth);
            long const lastColumn = floorDiv(c.b + c.c - 1, kColumnWidth);
            for (long r = firstRow; r <= lastRow && c.d > 0; ++r)
                for (long col = firstColumn; col <= lastColumn && c.c > 0; ++col)
                    rows[r].mark(col, c.color == kQWLHighlightColor ? '=' : ' ');
        } else if (c.op == "frameRect") {
            // The rows the frame encloses (its outline lies one pixel outside the cells).
            long const firstRow = floorDiv(c.a + 1, kRowHeight);
            long const lastRow = floorDiv(c.a + c.d - 2, kRowHeight);
            for (long r = firstRow; r <= lastRow && c.d > 2; ++r) {
                rows[r].mark(floorDiv(c.b, kColumnWidth), '[');
                rows[r].mark(floorDiv(c.b + c.c - 1, kColumnWidth), ']');
            }
        }
    }
    std::string out;
    if (rows.empty()) return out;
    for (long r = std::min(0L, rows.begin()->first); r <= rows.rbegin()->first; ++r) {
        std::map<long, GridRow>::const_iterator const it = rows.find(r);
        std::string text;
        std::string marks;
        if (it != rows.end()) {
            for (std::string const& s : it->second.text) text += s;
            marks.assign(it->second.marks.begin(), it->second.marks.end());
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        while (!marks.empty() && marks.back() == ' ') marks.pop_back();
        out += "|" + text + "\n";
        if (!marks.empty()) out += ":" + marks + "\n";
    }
    return out;
}
