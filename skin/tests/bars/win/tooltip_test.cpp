// The shared tooltip: its states and timers (sent by hand, never waited for), placement on the
// work area, records and style sheets, what it forgets, its pictures and its GDI balance.
#include "barsfixture.h"

#include "api/vellumkit.h"
#include "core/skinslots.h"
#include "htmlgdiobjects.h"
#include "registry/skinnedwindow.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skincapture.h"
#include "tooltip/skintooltipwindow.h"
#include "tooltip/tooltipplacement.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"
#include "support/testpointer.h"

#include <string>

namespace {

// An object that can own the tip (what frame parts and controls are to it).
class TipOwner : public SkinnedWindow {};

int gSourceCalls = 0;

class TextSource : public SkinnedWindow, public SkinTipSource {
public:
    explicit TextSource(std::wstring text) : mText(std::move(text)) {}
    std::wstring GetTipText(POINT) override
    {
        ++gSourceCalls;
        return mText;
    }

private:
    std::wstring mText;
};

bool TimerRuns(HWND window, UINT_PTR id)
{
    // KillTimer answers whether one ran (and stops it).
    return KillTimer(window, id) != FALSE;
}

void Tick(HWND tip, UINT_PTR id)
{
    SendMessageW(tip, WM_TIMER, id, 0);
}

RECT WindowRectOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

SkinObject* TooltipRecord()
{
    SkinDataManager* skin = SkinRegistry().CurrentSkin();
    return skin ? const_cast<SkinObject*>(skin->FindObjectByType(42)) : nullptr;
}

class TooltipTest : public BarsTest {
protected:
    SkinTooltipWindow& tip = SkinSharedTooltip();
};

TEST_F(TooltipTest, WindowOfTheToolkitClass)
{
    wchar_t name[64] = {};
    GetClassNameW(Tip(), name, 64);
    EXPECT_STREQ(name, L"VellumKitTooltip32");
    EXPECT_EQ(GetClassLongPtrW(Tip(), GCL_STYLE), 0x840);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(Tip(), GWL_EXSTYLE)) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              static_cast<DWORD>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    EXPECT_TRUE(GetWindowLongPtrW(Tip(), GWL_STYLE) & WS_POPUP);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_EQ(SendMessageW(Tip(), WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
}

TEST_F(TooltipTest, EmptyTextStartsNothing)
{
    POINT const at{300, 200};
    tip.Show(L"", &at);
    EXPECT_FALSE(TimerRuns(Tip(), kTipShowTimer));
    tip.Show(nullptr, &at);
    EXPECT_FALSE(TimerRuns(Tip(), kTipShowTimer));
}

TEST_F(TooltipTest, TheDelayShowsAtThePlacedRectangleThenTheDisplayTimeHides)
{
    tip.SetSkinObject(TooltipRecord());
    POINT const at{300, 200};
    tip.Show(L"<b>Bold</b> first line<br>second line", &at);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    ASSERT_TRUE(TimerRuns(Tip(), kTipShowTimer));
    Tick(Tip(), kTipShowTimer);
    EXPECT_FALSE(IsWindowVisible(Tip())) << "a tick of a stopped delay shows nothing";
    SetTimer(Tip(), kTipShowTimer, 1000, nullptr);
    Tick(Tip(), kTipShowTimer);
    ASSERT_TRUE(IsWindowVisible(Tip()));

    SIZE const size = tip.Measure();
    RECT const r = WindowRectOf(Tip());
    SkinRect const expected = SkinTipRectForPlacement(300, 200, size.cx, size.cy, tip.Placement());
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(r.bottom - r.top, size.cy);

    // The client area is exactly the measured content: Measure inverts WM_NCCALCSIZE.
    RECT client;
    GetClientRect(Tip(), &client);
    HDC dc = GetDC(Tip());
    SIZE const content = tip.Renderer().measure(dc, tip.Text().c_str());
    ReleaseDC(Tip(), dc);
    EXPECT_EQ(client.right, content.cx);
    EXPECT_EQ(client.bottom, content.cy);
    EXPECT_GT(size.cx, content.cx) << "the default skin's tooltip has a frame";

    EXPECT_FALSE(TimerRuns(Tip(), kTipShowTimer)) << "the delay is one-shot";
    EXPECT_TRUE(TimerRuns(Tip(), kTipHideTimer));
    SetTimer(Tip(), kTipHideTimer, 8000, nullptr);
    Tick(Tip(), kTipHideTimer);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_FALSE(TimerRuns(Tip(), kTipHideTimer));
}

TEST_F(TooltipTest, TheSecondShowWinsAndAGivenPointIsKept)
{
    POINT const first{100, 100}, second{400, 300};
    tip.Show(L"first", &first);
    tip.Show(L"second", &second);
    MovePointerTo(POINT{700, 600});
    Tick(Tip(), kTipShowTimer);
    ASSERT_TRUE(IsWindowVisible(Tip()));
    EXPECT_EQ(tip.Text(), L"second");
    EXPECT_EQ(tip.Anchor().x, 400);
    EXPECT_EQ(tip.Anchor().y, 300);
    EXPECT_EQ(WindowRectOf(Tip()).left, 402);
    tip.Hide();
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_FALSE(TimerRuns(Tip(), kTipHideTimer));
}

TEST_F(TooltipTest, WithoutAPointTheCursorIsTheAnchor)
{
    MovePointerTo(POINT{500, 450});
    tip.Show(L"at the cursor", nullptr);
    Tick(Tip(), kTipShowTimer);
    EXPECT_EQ(tip.Anchor().x, 500);
    EXPECT_EQ(tip.Anchor().y, 450);
    tip.Hide();
}

TEST_F(TooltipTest, ASourceAnsweringNothingShowsNothingAndStopsTheDelay)
{
    gSourceCalls = 0;
    TextSource source(L"");
    tip.SetTipSource(&source, &source);
    POINT const at{300, 200};
    tip.Show(L"TB", &at);
    Tick(Tip(), kTipShowTimer);
    EXPECT_EQ(gSourceCalls, 1);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_FALSE(TimerRuns(Tip(), kTipShowTimer)) << "an empty answer must not be asked for again every delay";
    tip.SetTipSource(nullptr, nullptr);
}

TEST_F(TooltipTest, ASourceTextReplacesThePlaceholder)
{
    gSourceCalls = 0;
    TextSource source(L"from the source");
    tip.SetTipSource(&source, &source);
    POINT const at{300, 200};
    tip.Show(L"TB", &at);
    Tick(Tip(), kTipShowTimer);
    EXPECT_EQ(gSourceCalls, 1);
    EXPECT_TRUE(IsWindowVisible(Tip()));
    EXPECT_EQ(tip.Text(), L"from the source");
    tip.SetTipSource(nullptr, nullptr);
    tip.Hide();
}

TEST_F(TooltipTest, AnEndedSourceIsForgottenBeforeTheTick)
{
    gSourceCalls = 0;
    auto* source = new TextSource(L"stale");
    tip.SetTipSource(source, source);
    tip.SetOwner(source);
    POINT const at{300, 200};
    tip.Show(L"TB", &at);
    delete source;
    EXPECT_EQ(tip.TipSource(), nullptr);
    EXPECT_EQ(tip.TipOwner(), nullptr);
    EXPECT_FALSE(TimerRuns(Tip(), kTipShowTimer));
    Tick(Tip(), kTipShowTimer);  // a tick already queued
    EXPECT_EQ(gSourceCalls, 0);
    EXPECT_FALSE(IsWindowVisible(Tip()));
}

TEST_F(TooltipTest, AnObjectHidesOnlyItsOwnTipAndItsEndHidesIt)
{
    TipOwner a;
    auto* b = new TipOwner;
    SkinShowTip(b, L"owned by b", nullptr);
    EXPECT_EQ(tip.TipOwner(), b);
    Tick(Tip(), kTipShowTimer);
    ASSERT_TRUE(IsWindowVisible(Tip()));
    SkinHideTip(&a);
    EXPECT_TRUE(IsWindowVisible(Tip()));
    delete b;
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_EQ(tip.TipOwner(), nullptr);
    SkinShowTip(&a, L"owned by a", nullptr);
    Tick(Tip(), kTipShowTimer);
    SkinHideTip(&a);
    EXPECT_FALSE(IsWindowVisible(Tip()));
}

TEST_F(TooltipTest, MovingOntoTheTipAndOffHidesIt)
{
    POINT const at{300, 200};
    tip.Show(L"leave me", &at);
    Tick(Tip(), kTipShowTimer);
    ASSERT_TRUE(IsWindowVisible(Tip()));
    PostMessageW(Tip(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    PostMessageW(Tip(), WM_MOUSELEAVE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(Tip()));
}

TEST_F(TooltipTest, ALateLeaveOfAHiddenTipLeavesTheNextDelayRunning)
{
    POINT const at{300, 200};
    tip.Show(L"first", &at);
    Tick(Tip(), kTipShowTimer);
    ASSERT_TRUE(IsWindowVisible(Tip()));
    SendMessageW(Tip(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    tip.Hide();
    tip.Show(L"second", &at);
    SendMessageW(Tip(), WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(TimerRuns(Tip(), kTipShowTimer));
}

TEST_F(TooltipTest, TheSkinsRecordBringsItsSheetAnotherObjectTheEmbeddedDefault)
{
    SkinObject* record = TooltipRecord();
    ASSERT_NE(record, nullptr);
    auto const* tooltip = static_cast<SkinTooltipObject const*>(record);
    EXPECT_EQ(tooltip->mValue6, 1000u);
    EXPECT_EQ(tooltip->mValue7, 8000u);
    tip.Renderer().setStyleSheet(nullptr);
    HDC dc = GetDC(Tip());
    wchar_t const* text = L"<b>Sheet</b> in force";
    SIZE const plain = tip.Renderer().measure(dc, text);
    tip.SetSkinObject(record);
    EXPECT_EQ(&tip.Record(), record);
    SIZE const sheet = tip.Renderer().measure(dc, text);
    EXPECT_NE(plain.cx, sheet.cx) << "the record's 9pt DejaVu Sans sheet sizes the text";

    SkinObject* other = SkinRegistry().CurrentSkin()->FindObjectByType(1);
    tip.SetSkinObject(other);
    EXPECT_NE(&tip.Record(), record);
    EXPECT_EQ(tip.Record().mClientFill, GetSysColor(COLOR_INFOBK));
    SIZE const kept = tip.Renderer().measure(dc, text);
    EXPECT_EQ(kept.cx, sheet.cx) << "the sheet stays as it was";
    ReleaseDC(Tip(), dc);
}

TEST_F(TooltipTest, ZeroDelayAndDisplayTimeReadAsTheDefaults)
{
    SkinTooltipObject bare;
    tip.SetSkinObject(&bare);
    EXPECT_EQ(tip.ShowDelay(), 1000u);
    EXPECT_EQ(tip.DisplayTime(), 8000u);
    bare.mValue6 = 250;
    bare.mValue7 = 3000;
    EXPECT_EQ(tip.ShowDelay(), 250u);
    EXPECT_EQ(tip.DisplayTime(), 3000u);
    tip.SetSkinObject(nullptr);
}

TEST_F(TooltipTest, ASkinLoadWhileShownHidesAndDropsTheOldRecord)
{
    SkinObject* record = TooltipRecord();
    SkinShowTip(nullptr, L"before the load", record);
    Tick(Tip(), kTipShowTimer);
    ASSERT_TRUE(IsWindowVisible(Tip()));
    ASSERT_EQ(&tip.Record(), record);
    ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_NE(&tip.Record(), record);
    EXPECT_EQ(tip.Record().Owner(), nullptr) << "the embedded default until the next show";
    // The next show with the new skin's record paints from it.
    SkinShowTip(nullptr, L"after the load", TooltipRecord());
    Tick(Tip(), kTipShowTimer);
    UpdateWindow(Tip());
    EXPECT_EQ(&tip.Record(), TooltipRecord());
    tip.Hide();
}

TEST_F(TooltipTest, NeverPartlyOutsideTheWorkArea)
{
    RECT const work = SkinMonitorAreaOfPoint(POINT{1279, 1023}, true);
    std::wstring longText;
    for (int i = 0; i < 30; ++i) longText += L"a long line of tip text that runs on and on<br>";
    POINT const corners[] = {{work.right - 1, work.bottom - 1}, {work.left, work.top}, {work.right - 5, work.top + 3}};
    for (wchar_t const* text : {L"short", longText.c_str()}) {
        for (POINT const& at : corners) {
            tip.Show(text, &at);
            Tick(Tip(), kTipShowTimer);
            RECT const r = WindowRectOf(Tip());
            bool const fitsHeight = r.bottom - r.top <= work.bottom - work.top;
            EXPECT_GE(r.left, work.left);
            EXPECT_GE(r.top, work.top);
            EXPECT_LE(r.right, work.right);
            if (fitsHeight) {
                EXPECT_LE(r.bottom, work.bottom);
            }
        }
    }
    tip.Hide();
}

TEST_F(TooltipTest, HostileTextsNeitherCrashNorOverrun)
{
    std::wstring huge(5000, L'x');
    for (std::size_t i = 100; i < huge.size(); i += 100) huge[i] = L' ';
    wchar_t const* texts[] = {huge.c_str(), L"<b><i>unbalanced <table><tr><td>cell", L"</b></td></table>", L"<", L"&#;&amp"};
    POINT const at{200, 200};
    for (wchar_t const* text : texts) {
        tip.Show(text, &at);
        Tick(Tip(), kTipShowTimer);
        EXPECT_TRUE(IsWindowVisible(Tip()));
        UpdateWindow(Tip());
    }
    tip.Hide();
}

TEST_F(TooltipTest, ShowPopUpAndHideCyclesLeaveNoGdiObject)
{
    POINT const at{300, 200};
    // One cycle first: caches filled once (fonts of the sheet) are not leaks.
    tip.Show(L"<b>warm</b> up", &at);
    Tick(Tip(), kTipShowTimer);
    UpdateWindow(Tip());
    tip.Hide();
    long const gdi = SkinGdiLiveObjects();
    long const html = htmlGdiLiveObjects();
    for (int i = 0; i < 100; ++i) {
        std::wstring const text = L"<b>Cycle</b> " + std::to_wstring(i) + (i % 2 ? L"<br>two lines" : L"");
        SkinShowTip(nullptr, text.c_str(), i % 3 ? TooltipRecord() : nullptr);
        Tick(Tip(), kTipShowTimer);
        UpdateWindow(Tip());
        Tick(Tip(), kTipHideTimer);
    }
    EXPECT_EQ(SkinGdiLiveObjects(), gdi);
    EXPECT_EQ(htmlGdiLiveObjects(), html);
}

// ---- pictures

struct TipPicture {
    char const* name;
    wchar_t const* text;
    bool record;  // the skin's Tooltip record, else the embedded default
};

TEST_F(TooltipTest, Pictures)
{
    TipPicture const cases[] = {
        {"tip-two-lines", L"<b>Zurück</b> zur vorigen Suche<br>Alt+Left", true},
        {"tip-table", L"<table><tr><td><b>Key</b></td><td>Ctrl+F</td></tr><tr><td><b>Menu</b></td><td>Edit</td></tr></table>", true},
        {"tip-embedded-default", L"<b>Default</b> style sheet<br>second line", false},
    };
    for (auto const& c : cases) {
        SkinShowTip(nullptr, c.text, c.record ? TooltipRecord() : nullptr);
        if (!c.record) tip.Renderer().setStyleSheet(nullptr);
        POINT const at{200, 200};
        tip.Show(c.text, &at);
        Tick(Tip(), kTipShowTimer);
        RedrawWindow(Tip(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(Tip()), SKIN_GOLDEN_DIR, c.name)) << c.name;
        tip.Hide();
    }
}

}  // namespace
