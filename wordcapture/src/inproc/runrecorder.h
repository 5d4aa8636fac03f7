// The runs of text a window drew while it repainted, as plain data: recording nested text calls
// once, following runs drawn off screen through the copies that bring them on screen, and
// finding the character whose cell holds a point with the line of text around it.
#pragma once

#include "runlayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wordcapture {

// Characters drawn by one call, each with its cell on the surface drawn to.
struct TextRun {
    std::wstring text;
    std::vector<CellRect> cells;  // one per character of `text`
    std::uintptr_t surface = 0;   // 0: the screen; otherwise an off-screen bitmap (its handle)
};

class RunRecorder {
public:
    // Bounds on what one repaint may make the recorder hold; more is dropped.
    static constexpr std::size_t kMaxRuns = 4096;
    static constexpr std::size_t kMaxCharacters = 1 << 18;

    // A text call begins; its mark is handed to Leave.
    std::size_t Enter();
    // The call ends. Its own runs (what it was asked to draw, as this side laid it out) are kept
    // only when no call made inside it recorded a run: one that draws through another (a line of
    // formatted text through the plain text call) is recorded once, by the innermost call that
    // could say where its characters land.
    void Leave(std::size_t mark, std::vector<TextRun> own);
    int Depth() const { return mDepth; }
    // Whether `runs` more runs of `characters` in all would still be kept: a call that would not
    // be is not laid out at all, so a window drawing without end costs little more than its own
    // drawing.
    bool Fits(std::size_t runs, std::size_t characters) const
    {
        return runs <= kMaxRuns - mRuns.size() && characters <= kMaxCharacters - mCharacters;
    }

    // A copy of the area `from` (in the off-screen surface's own coordinates) of surface
    // `source` to `target`, moved by (dx, dy): the runs on the source surface that the area
    // shows are recorded again on the target, their cells clipped to the area. The cells it
    // showed whole are taken off the source: a bitmap is drawn again before it is copied again.
    void Copy(std::uintptr_t source, CellRect const& from, std::uintptr_t target, long dx, long dy);

    std::vector<TextRun> const& Runs() const { return mRuns; }
    std::vector<TextRun> TakeRuns() { return std::move(mRuns); }

private:
    bool Add(TextRun run);

    std::vector<TextRun> mRuns;
    std::size_t mCharacters = 0;
    int mDepth = 0;
};

// The text at a point of the screen: the line the character under it belongs to and the
// character's place in it.
struct TextAtPoint {
    bool found = false;
    std::wstring line;
    std::size_t index = 0;
};

// The character whose cell holds (x, y) among the screen's runs, the last drawn first (it lies
// on top). Its line is its run joined with the runs that abut it on the same baseline and row,
// left and right (a word drawn in two calls, as a program draws a change of font in mid-word);
// a run that overlaps the line instead (the same text drawn twice) is left out.
TextAtPoint FindTextAt(std::vector<TextRun> const& runs, long x, long y);

}  // namespace wordcapture
