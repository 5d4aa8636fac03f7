// The geometry of drawn text over plain data: where a call's characters land, nested calls
// recorded once, runs followed through a copy from an off-screen bitmap, and the character (and
// line) under a point.
#include "runlayout.h"
#include "runrecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wordcapture::CellRect;
using wordcapture::FindTextAt;
using wordcapture::HorizontalAlign;
using wordcapture::PlaceCells;
using wordcapture::RunPlacement;
using wordcapture::RunRecorder;
using wordcapture::TextRun;
using wordcapture::VerticalAlign;

std::string Show(std::vector<CellRect> const& cells)
{
    std::string out;
    for (CellRect const& c : cells)
        out += "(" + std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.right) + "," +
               std::to_string(c.bottom) + ")";
    return out;
}

// Three characters 10, 6 and 8 wide from (100, 50), ascent 12, descent 3, unless a case changes it.
RunPlacement Base()
{
    RunPlacement p;
    p.x = 100;
    p.y = 50;
    p.ascent = 12;
    p.descent = 3;
    p.advanceX = {10, 6, 8};
    return p;
}

TEST(PlaceCells, AlignmentAdvancesClippingAndOrigin)
{
    struct Case {
        char const* what;
        void (*change)(RunPlacement&);
        char const* cells;
    } const table[] = {
        {"left, top", [](RunPlacement&) {}, "(100,50,110,65)(110,50,116,65)(116,50,124,65)"},
        {"right: the text ends at the point", [](RunPlacement& p) { p.horizontal = HorizontalAlign::kRight; },
         "(76,50,86,65)(86,50,92,65)(92,50,100,65)"},
        {"centred on the point", [](RunPlacement& p) { p.horizontal = HorizontalAlign::kCenter; },
         "(88,50,98,65)(98,50,104,65)(104,50,112,65)"},
        {"baseline at the point", [](RunPlacement& p) { p.vertical = VerticalAlign::kBaseline; },
         "(100,38,110,53)(110,38,116,53)(116,38,124,53)"},
        {"bottom at the point", [](RunPlacement& p) { p.vertical = VerticalAlign::kBottom; },
         "(100,35,110,50)(110,35,116,50)(116,35,124,50)"},
        {"on the surface: moved by the origin",
         [](RunPlacement& p) {
             p.originX = 1000;
             p.originY = -20;
         },
         "(1100,30,1110,45)(1110,30,1116,45)(1116,30,1124,45)"},
        {"clipped: a cell cut, one gone",
         [](RunPlacement& p) {
             p.clipped = true;
             p.clip = CellRect{0, 0, 113, 60};
         },
         "(100,50,110,60)(110,50,113,60)(0,0,0,0)"},
        {"clip moves with the origin too",
         [](RunPlacement& p) {
             p.clipped = true;
             p.clip = CellRect{0, 0, 113, 60};
             p.originX = 5;
         },
         "(105,50,115,60)(115,50,118,60)(0,0,0,0)"},
        {"advances going up (the y pair)",
         [](RunPlacement& p) { p.advanceY = {4, 4, 0}; },
         "(100,50,110,65)(110,46,116,61)(116,42,124,57)"},
        {"a negative advance keeps its cell left to right",
         [](RunPlacement& p) { p.advanceX = {10, -6, 8}; },
         "(100,50,110,65)(104,50,110,65)(104,50,112,65)"},
        {"fractional advances round at each edge",
         [](RunPlacement& p) { p.advanceX = {2.5, 2.5, 2.5}; },
         "(100,50,103,65)(103,50,105,65)(105,50,108,65)"},
    };
    for (auto const& c : table) {
        RunPlacement p = Base();
        c.change(p);
        EXPECT_EQ(Show(PlaceCells(p)), c.cells) << c.what;
    }
}

TEST(PlaceCells, ScaleIsTheExtentsRatioTimesTheWorldScale)
{
    struct Case {
        long wx, wy, vx, vy;
        double worldX, worldY;
        double x, y;
    } const table[] = {
        {1, 1, 1, 1, 1, 1, 1, 1},
        {100, 100, 200, 50, 1, 1, 2, 0.5},
        {100, -100, 100, 100, 1, 1, 1, 1},  // y axis up: the magnitude only
        {2, 2, 1, 1, 3, 4, 1.5, 2},
        {0, 0, 5, 5, 1, 1, 1, 1},           // a broken extent leaves the scale alone
    };
    for (auto const& c : table) {
        wordcapture::DcScale const s = wordcapture::ScaleOf(c.wx, c.wy, c.vx, c.vy, c.worldX, c.worldY);
        EXPECT_DOUBLE_EQ(s.x, c.x) << c.wx << "/" << c.vx;
        EXPECT_DOUBLE_EQ(s.y, c.y) << c.wy << "/" << c.vy;
    }
}

TextRun MakeRun(std::wstring text, long left, long top, long width = 10, std::uintptr_t surface = 0)
{
    TextRun run;
    run.text = std::move(text);
    run.surface = surface;
    for (size_t i = 0; i < run.text.size(); ++i)
        run.cells.push_back(CellRect{left + static_cast<long>(i) * width, top, left + static_cast<long>(i + 1) * width, top + 16});
    return run;
}

std::vector<std::wstring> Texts(std::vector<TextRun> const& runs)
{
    std::vector<std::wstring> out;
    for (TextRun const& r : runs) out.push_back(r.text);
    return out;
}

TEST(RunRecorder, ANestedCallIsRecordedOnceByTheInnermostThatRecords)
{
    // A formatted call drawing two lines through the plain call: the plain call's runs only.
    RunRecorder recorder;
    size_t const outer = recorder.Enter();
    for (wchar_t const* line : {L"one", L"two"}) {
        size_t const inner = recorder.Enter();
        EXPECT_EQ(recorder.Depth(), 2);
        recorder.Leave(inner, {MakeRun(line, 0, 0)});
    }
    recorder.Leave(outer, {MakeRun(L"one two as laid out outside", 0, 0)});
    EXPECT_EQ(Texts(recorder.Runs()), (std::vector<std::wstring>{L"one", L"two"}));
    EXPECT_EQ(recorder.Depth(), 0);

    // An inner call that could not map its characters (glyph indices) records nothing: the
    // outer call's own layout stands.
    size_t const outer2 = recorder.Enter();
    size_t const inner2 = recorder.Enter();
    recorder.Leave(inner2, {});
    recorder.Leave(outer2, {MakeRun(L"outer", 0, 20)});
    EXPECT_EQ(Texts(recorder.Runs()), (std::vector<std::wstring>{L"one", L"two", L"outer"}));

    // A run whose cells do not match its text is refused.
    size_t const bad = recorder.Enter();
    TextRun broken = MakeRun(L"abc", 0, 40);
    broken.cells.pop_back();
    recorder.Leave(bad, {broken});
    EXPECT_EQ(recorder.Runs().size(), 3u);
}

TEST(RunRecorder, ACopyBringsOffScreenRunsToTheTargetMovedAndClipped)
{
    RunRecorder recorder;
    std::uintptr_t const bitmap = 0x1234, other = 0x5678;
    recorder.Leave(recorder.Enter(), {MakeRun(L"hidden", 0, 0, 10, bitmap)});
    recorder.Leave(recorder.Enter(), {MakeRun(L"elsewhere", 0, 0, 10, other)});
    recorder.Leave(recorder.Enter(), {MakeRun(L"below", 0, 40, 10, bitmap)});
    // Copy x 15..45, y 0..20 of the bitmap to the screen at (200, 100).
    recorder.Copy(bitmap, CellRect{15, 0, 45, 20}, 0, 200 - 15, 100);
    ASSERT_EQ(recorder.Runs().size(), 4u);  // "below" lies outside the area; "elsewhere" on another bitmap
    TextRun const& copied = recorder.Runs().back();
    EXPECT_EQ(copied.text, L"hidden");
    EXPECT_EQ(copied.surface, 0u);
    EXPECT_EQ(Show(copied.cells), "(0,0,0,0)(200,100,205,116)(205,100,215,116)(215,100,225,116)(225,100,230,116)(0,0,0,0)");

    // A copy onto another bitmap, then to the screen: followed through both.
    recorder.Copy(other, CellRect{0, 0, 100, 20}, bitmap, 0, 60);
    recorder.Copy(bitmap, CellRect{0, 60, 100, 80}, 0, 500, 0);
    EXPECT_EQ(Texts(recorder.Runs()).back(), L"elsewhere");
    EXPECT_EQ(recorder.Runs().back().cells[0].left, 500);
    EXPECT_EQ(recorder.Runs().back().cells[0].top, 60);

    // One bitmap drawn item after item, each copied out before the next: a later copy brings
    // only what was drawn since, not the longer item's end where the shorter one now stands.
    RunRecorder items;
    std::uintptr_t const buffer = 0x4321;
    items.Leave(items.Enter(), {MakeRun(L"longer", 0, 0, 10, buffer)});
    items.Copy(buffer, CellRect{0, 0, 100, 16}, 0, 100, 0);
    items.Leave(items.Enter(), {MakeRun(L"two", 0, 0, 10, buffer)});
    items.Copy(buffer, CellRect{0, 0, 100, 16}, 0, 100, 40);
    EXPECT_EQ(Texts(items.Runs()), (std::vector<std::wstring>{L"longer", L"longer", L"two", L"two"}));
    EXPECT_EQ(Show(items.Runs().back().cells), "(100,40,110,56)(110,40,120,56)(120,40,130,56)");
    // Copied in two strips, a line's characters cut by the first strip reach the second.
    items.Leave(items.Enter(), {MakeRun(L"cut", 0, 0, 10, buffer)});
    items.Copy(buffer, CellRect{0, 0, 100, 8}, 0, 100, 80);
    items.Copy(buffer, CellRect{0, 8, 100, 16}, 0, 100, 80);
    ASSERT_EQ(items.Runs().size(), 7u);
    EXPECT_EQ(Show(items.Runs().back().cells), "(100,88,110,96)(110,88,120,96)(120,88,130,96)");

    // Nothing on screen is copied as if it were off screen.
    size_t const before = recorder.Runs().size();
    recorder.Copy(0, CellRect{0, 0, 1000, 1000}, bitmap, 0, 0);
    EXPECT_EQ(recorder.Runs().size(), before);
}

TEST(RunRecorder, HoldsNoMoreThanItsBoundsHoweverMuchIsDrawn)
{
    // Runs: the last that fits is kept, the next refused, and a copy adds none.
    RunRecorder recorder;
    std::uintptr_t const bitmap = 0x1234;
    for (size_t i = 0; i < RunRecorder::kMaxRuns; ++i) recorder.Leave(recorder.Enter(), {MakeRun(L"a", 0, 0, 10, bitmap)});
    EXPECT_EQ(recorder.Runs().size(), RunRecorder::kMaxRuns);
    EXPECT_FALSE(recorder.Fits(1, 1));
    EXPECT_TRUE(recorder.Fits(0, 0));
    recorder.Leave(recorder.Enter(), {MakeRun(L"b", 0, 0)});
    recorder.Copy(bitmap, CellRect{0, 0, 100, 100}, 0, 0, 0);
    EXPECT_EQ(recorder.Runs().size(), RunRecorder::kMaxRuns);
    EXPECT_EQ(recorder.Runs().back().surface, bitmap);

    // Characters: a run that would pass the bound is refused whole, a smaller one still fits.
    RunRecorder characters;
    std::wstring const half(RunRecorder::kMaxCharacters / 2, L'x');
    characters.Leave(characters.Enter(), {MakeRun(half, 0, 0, 1)});
    EXPECT_TRUE(characters.Fits(1, half.size()));
    EXPECT_FALSE(characters.Fits(1, half.size() + 1));
    characters.Leave(characters.Enter(), {MakeRun(half + L"y", 0, 20, 1)});
    characters.Leave(characters.Enter(), {MakeRun(L"z", 0, 40)});
    EXPECT_EQ(Texts(characters.Runs()), (std::vector<std::wstring>{half, L"z"}));
}

TEST(FindTextAt, TheCellUnderThePointAndItsLine)
{
    struct Case {
        char const* what;
        std::vector<TextRun> runs;
        long x, y;
        bool found;
        std::wstring line;
        size_t index;
    };
    std::vector<Case> const table = {
        {"inside the third character", {MakeRun(L"word", 100, 10)}, 125, 12, true, L"word", 2},
        {"left edge belongs to the cell", {MakeRun(L"word", 100, 10)}, 110, 10, true, L"word", 1},
        {"right and bottom edges do not", {MakeRun(L"word", 100, 10)}, 140, 26, false, L"", 0},
        {"left of the run", {MakeRun(L"word", 100, 10)}, 99, 12, false, L"", 0},
        {"off-screen runs are not on the screen", {MakeRun(L"word", 100, 10, 10, 0x99)}, 105, 12, false, L"", 0},
        {"the last drawn lies on top", {MakeRun(L"under", 100, 10), MakeRun(L"over", 100, 10)}, 105, 12, true, L"over", 0},
        {"abutting runs join, right then left",
         {MakeRun(L"ball", 140, 10), MakeRun(L"foot", 100, 10), MakeRun(L" game", 180, 10)}, 145, 12, true, L"football game", 4},
        {"within a pixel still abuts", {MakeRun(L"foot", 100, 10), MakeRun(L"ball", 141, 10)}, 105, 12, true, L"football", 0},
        {"runs joined on the left keep their order",
         {MakeRun(L"ex", 80, 10), MakeRun(L"ball", 140, 10), MakeRun(L"foot", 100, 10)}, 145, 12, true, L"exfootball", 6},
        {"a gap does not join", {MakeRun(L"foot", 100, 10), MakeRun(L"ball", 145, 10)}, 105, 12, true, L"foot", 0},
        {"another row does not join", {MakeRun(L"foot", 100, 10), MakeRun(L"ball", 140, 30)}, 105, 12, true, L"foot", 0},
        {"the same text drawn twice does not double", {MakeRun(L"word", 100, 10), MakeRun(L"word", 100, 10)}, 115, 12, true,
         L"word", 1},
    };
    for (Case const& c : table) {
        wordcapture::TextAtPoint const at = FindTextAt(c.runs, c.x, c.y);
        EXPECT_EQ(at.found, c.found) << c.what;
        EXPECT_EQ(at.line, c.line) << c.what;
        EXPECT_EQ(at.index, c.index) << c.what;
    }
}

}  // namespace
