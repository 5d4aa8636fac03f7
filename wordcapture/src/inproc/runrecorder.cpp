#include "runrecorder.h"

#include <algorithm>
#include <climits>

namespace wordcapture {

std::size_t RunRecorder::Enter()
{
    ++mDepth;
    return mRuns.size();
}

void RunRecorder::Leave(std::size_t mark, std::vector<TextRun> own)
{
    if (mDepth > 0) --mDepth;
    if (mRuns.size() > mark) return;  // recorded inside
    for (TextRun& run : own) Add(std::move(run));
}

bool RunRecorder::Add(TextRun run)
{
    if (run.text.empty() || run.cells.size() != run.text.size()) return false;
    if (mRuns.size() >= kMaxRuns || mCharacters + run.text.size() > kMaxCharacters) return false;
    mCharacters += run.text.size();
    mRuns.push_back(std::move(run));
    return true;
}

void RunRecorder::Copy(std::uintptr_t source, CellRect const& from, std::uintptr_t target, long dx, long dy)
{
    if (source == 0 || from.Empty()) return;
    // Only the runs already there: a copy onto its own surface must not see its own output.
    std::size_t const count = mRuns.size();
    for (std::size_t r = 0; r < count; ++r) {
        if (mRuns[r].surface != source) continue;
        if (!Fits(1, mRuns[r].text.size())) continue;
        TextRun copy;
        copy.surface = target;
        copy.text = mRuns[r].text;
        copy.cells.reserve(copy.text.size());
        bool shown = false;
        for (CellRect const& cell : mRuns[r].cells) {
            CellRect c = Intersect(cell, from);
            if (!c.Empty()) {
                shown = true;
                c = CellRect{c.left + dx, c.top + dy, c.right + dx, c.bottom + dy};
            }
            copy.cells.push_back(c);
        }
        if (!shown || !Add(std::move(copy))) continue;
        // What the copy showed whole has left the bitmap: a program that draws item after item
        // into one bitmap clears it between copies, and a later copy must not bring back an
        // earlier item's text where a shorter one now stands.
        for (CellRect& cell : mRuns[r].cells)
            if (!cell.Empty() && cell.left >= from.left && cell.right <= from.right && cell.top >= from.top &&
                cell.bottom <= from.bottom)
                cell = CellRect{};
    }
}

namespace {

// A run's extent on its row, from its cells that are not empty.
struct Span {
    long left = LONG_MAX;
    long right = LONG_MIN;
    bool Empty() const { return right <= left; }
};

Span SpanOf(TextRun const& run, long top, long bottom)
{
    Span s;
    for (CellRect const& c : run.cells) {
        if (c.Empty()) continue;
        if (c.top != top || c.bottom != bottom) return Span{};  // not on this row (or not all of it)
        s.left = std::min(s.left, c.left);
        s.right = std::max(s.right, c.right);
    }
    return s;
}

// A run that starts (or ends) within a pixel of `edge`.
bool Abuts(long a, long b) { return a - b <= 1 && b - a <= 1; }

}  // namespace

TextAtPoint FindTextAt(std::vector<TextRun> const& runs, long x, long y)
{
    TextAtPoint at;
    std::size_t hitRun = 0, hitIndex = 0;
    bool hit = false;
    for (std::size_t r = runs.size(); r-- > 0 && !hit;) {
        if (runs[r].surface != 0) continue;
        for (std::size_t i = 0; i < runs[r].cells.size(); ++i) {
            if (runs[r].cells[i].Holds(x, y)) {
                hitRun = r;
                hitIndex = i;
                hit = true;
                break;
            }
        }
    }
    if (!hit) return at;

    TextRun const& run = runs[hitRun];
    long const top = run.cells[hitIndex].top, bottom = run.cells[hitIndex].bottom;
    Span line = SpanOf(run, top, bottom);
    at.found = true;
    at.line = run.text;
    at.index = hitIndex;
    if (line.Empty()) return at;

    // Join abutting runs of the same row, one at a time on either side; each run joins once. The
    // row's runs are measured once: joining may take a pass per run.
    std::vector<std::size_t> row;
    std::vector<Span> spans;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r == hitRun || runs[r].surface != 0) continue;
        Span const s = SpanOf(runs[r], top, bottom);
        if (s.Empty()) continue;
        row.push_back(r);
        spans.push_back(s);
    }
    std::vector<bool> used(row.size(), false);
    std::vector<std::size_t> leftOf;  // joined on the left, nearest first
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (used[k]) continue;
            std::size_t const r = row[k];
            Span const& s = spans[k];
            if (Abuts(s.left, line.right)) {
                at.line += runs[r].text;
                line.right = s.right;
            } else if (Abuts(s.right, line.left)) {
                leftOf.push_back(r);
                line.left = s.left;
            } else {
                continue;
            }
            used[k] = true;
            grew = true;
        }
    }
    if (!leftOf.empty()) {
        std::wstring joined;
        for (std::size_t i = leftOf.size(); i-- > 0;) joined += runs[leftOf[i]].text;
        at.index += joined.size();
        at.line.insert(0, joined);
    }
    return at;
}

}  // namespace wordcapture
