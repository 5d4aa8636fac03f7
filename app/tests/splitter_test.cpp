// The splitter bar between two panes, dragged with posted mouse messages, and the search box's
// remembered selection.
#include "csplitterbar.h"
#include "frame_test_support.h"
#include "qwsearchtextcombobox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Visible child with the clip styles, as the view makes it. (0x50C00000 would add a caption,
// leaving a bar a few pixels high no client area to press on.)
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// A parent that counts the bar's "moved" messages.
class Host : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

public:
    Host()
    {
        CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, RECT{40, 40, 360, 380},
                 nullptr, 0);
    }
    int moved = 0;

private:
    LRESULT OnMoved(WPARAM wParam, LPARAM lParam)
    {
        if (wParam == 0 && lParam == 0) ++moved;
        return 0;
    }
};

classlib::MessageMap const& Host::ClassMap()
{
    using On = classlib::Handlers<Host>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(CSplitterBar::kSplitterMovedMessage, &Host::OnMoved),
    });
    return map;
}

RECT InParent(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void RunPending()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.Handle());
        SetWindowPos(host_.Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        MakePanes(RECT{0, 0, 300, 150}, RECT{0, 152, 300, 300});
    }
    void TearDown() override
    {
        if (top_) DestroyWindow(top_);
        if (bottom_) DestroyWindow(bottom_);
    }
    void MakePanes(RECT const& top, RECT const& bottom)
    {
        if (top_) DestroyWindow(top_);
        if (bottom_) DestroyWindow(bottom_);
        auto const make = [this](RECT const& r) {
            return CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, host_.Handle(), nullptr, nullptr, nullptr);
        };
        top_ = make(top);
        bottom_ = make(bottom);
        bar_ = std::make_unique<CSplitterBar>();
        ASSERT_TRUE(bar_->Create(kBarStyle, RECT{0, 0, 0, 0}, host_.Handle(), 998));
        bar_->SetMinPaneSize(30);
        bar_->SetPanes(top_, bottom_);
    }
    // A mouse message at the parent's client point, in the bar's client coordinates.
    void Mouse(UINT message, int parentY)
    {
        RECT const bar = InParent(bar_->Handle());
        PostMessageW(bar_->Handle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                     MAKELPARAM(10, static_cast<WORD>(static_cast<short>(parentY - bar.top))));
        RunPending();
    }

    Host host_;
    HWND top_ = nullptr;
    HWND bottom_ = nullptr;
    std::unique_ptr<CSplitterBar> bar_;
};

TEST_F(SplitterTest, TheBarSitsOnTheFirstPaneAndTheLimitsKeepMinimumPanes)
{
    int const half = GetSystemMetrics(SM_CXFRAME) / 2;
    RECT const bar = InParent(bar_->Handle());
    EXPECT_EQ(bar.top, 150 - half);
    EXPECT_EQ(bar.bottom - bar.top, 2 * half);
    EXPECT_EQ(bar_->LowerLimit(), 30);
    EXPECT_EQ(bar_->UpperLimit(), 270);
    int const border = GetSystemMetrics(SM_CXBORDER);
    EXPECT_EQ(InParent(top_).bottom, bar.top + border);
    EXPECT_EQ(InParent(bottom_).top, bar.bottom - border);
}

TEST_F(SplitterTest, AReleasePastALimitLandsAtItAndMovesThePanes)
{
    struct Case {
        int release;
        int landed;
    };
    Case const cases[] = {{100, 100}, {290, 270}, {5, 30}, {-40, 30}};
    int expectedMoves = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.release);
        RECT const before = InParent(bar_->Handle());
        Mouse(WM_LBUTTONDOWN, before.top + 1);
        EXPECT_TRUE(bar_->Dragging());
        Mouse(WM_MOUSEMOVE, (before.top + c.release) / 2);
        Mouse(WM_LBUTTONUP, c.release);
        EXPECT_FALSE(bar_->Dragging());
        RECT const after = InParent(bar_->Handle());
        EXPECT_EQ(after.top, c.landed);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        int const border = GetSystemMetrics(SM_CXBORDER);
        EXPECT_EQ(InParent(top_).bottom, after.top + border);
        EXPECT_EQ(InParent(bottom_).top, after.bottom - border);
        EXPECT_EQ(InParent(bottom_).bottom, 300);
        EXPECT_EQ(host_.moved, ++expectedMoves);
    }
}

TEST_F(SplitterTest, APressOutsideALostCaptureAndAnEmptyRangeMoveNothing)
{
    RECT const start = InParent(bar_->Handle());
    // A press outside the bar (another window may hold the capture).
    PostMessageW(bar_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 200));
    RunPending();
    EXPECT_FALSE(bar_->Dragging());

    // The capture lost mid-drag ends it unmoved.
    Mouse(WM_LBUTTONDOWN, start.top + 1);
    ASSERT_TRUE(bar_->Dragging());
    ReleaseCapture();
    RunPending();
    EXPECT_FALSE(bar_->Dragging());
    Mouse(WM_LBUTTONUP, 100);
    EXPECT_EQ(InParent(bar_->Handle()).top, start.top);
    EXPECT_EQ(host_.moved, 0);

    // Panes lower than two minimum panes leave no range: no drag.
    MakePanes(RECT{0, 0, 300, 20}, RECT{0, 22, 300, 40});
    EXPECT_GT(bar_->LowerLimit(), bar_->UpperLimit());
    Mouse(WM_LBUTTONDOWN, InParent(bar_->Handle()).top + 1);
    EXPECT_FALSE(bar_->Dragging());
}

TEST_F(SplitterTest, WithSkinningTheBarJoinsAndLeavesTheToolkit)
{
    ScopedProductFlags flags(kQWFullEditionFlags);
    static std::vector<std::wstring> calls;
    calls.clear();
    QWSkinTable table = frame_test::RecordingSkinTable();
    table.addNotifyWindow = [](HWND, UINT message) {
        calls.push_back(L"SkinAddNotifyWindow " + std::to_wstring(message));
        return 1;
    };
    table.removeNotifyWindow = [](HWND) {
        calls.push_back(L"SkinRemoveNotifyWindow");
        return 1;
    };
    ScopedSkinTable skin(table);
    {
        CSplitterBar bar;
        ASSERT_TRUE(bar.Create(kBarStyle, RECT{0, 0, 10, 4}, host_.Handle(), 997));
        EXPECT_EQ(bar.Background(), GetSysColor(COLOR_BTNFACE));  // no "Splitter" in the skin
    }
    std::vector<std::wstring> const expected = {L"SkinAddNotifyWindow " + std::to_wstring(WM_APP + 0x34),
                                                L"SkinRemoveNotifyWindow"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SplitterTest, HundredDragsLeaveNoObjectBehind)
{
    frame_test::ObjectCounts const before = frame_test::CountObjects();
    for (int i = 0; i < 100; ++i) {
        Mouse(WM_LBUTTONDOWN, InParent(bar_->Handle()).top + 1);
        Mouse(WM_MOUSEMOVE, 60 + i);
        Mouse(WM_LBUTTONUP, 80 + i);
    }
    EXPECT_EQ(frame_test::CountObjects(), before);
    EXPECT_EQ(host_.moved, 100);
}

// ---- The search box ----

class SearchBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo_ = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, 4, 4, 200,
                                 120, host_.Handle(), reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        button_ = CreateWindowExW(0, L"Button", L"Go", WS_CHILD | WS_VISIBLE, 210, 4, 40, 24, host_.Handle(),
                                  reinterpret_cast<HMENU>(1003), nullptr, nullptr);
        ASSERT_TRUE(box_.Subclass(combo_));
        RedrawWindow(combo_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RunPending();
    }

    Host host_;
    HWND combo_ = nullptr;
    HWND button_ = nullptr;
    QWSearchTextComboBox box_;
};

TEST_F(SearchBoxTest, TheEditKeepsItsSelectionWhenTheFocusLeaves)
{
    ASSERT_NE(box_.Edit().Handle(), nullptr) << "the edit was not taken over at its first paint";
    int start = -1;
    int end = -1;
    box_.Edit().RememberedSelection(start, end);
    EXPECT_EQ(start, 0);  // no loss of focus yet
    EXPECT_EQ(end, 0);

    SetWindowTextW(combo_, L"houses");
    SetFocus(box_.Edit().Handle());
    SendMessageW(box_.Edit().Handle(), EM_SETSEL, 3, 3);
    SetFocus(button_);
    box_.Edit().RememberedSelection(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);

    SetFocus(box_.Edit().Handle());
    SendMessageW(box_.Edit().Handle(), EM_SETSEL, 2, 6);
    SetFocus(button_);
    SetWindowTextW(combo_, L"hou");  // a shorter text since: the positions are held to it
    box_.Edit().RememberedSelection(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 3);
}

TEST_F(SearchBoxTest, DestroyingTheBoxLetsTheEditGo)
{
    ASSERT_NE(box_.Edit().Handle(), nullptr);
    DestroyWindow(combo_);
    EXPECT_EQ(box_.Edit().Handle(), nullptr);
    EXPECT_EQ(box_.Handle(), nullptr);
}

}  // namespace
