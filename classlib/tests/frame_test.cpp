// The frame from the test resource script with its toolbar, status bar and form view: created
// hidden, laid out (toolbar top, status bar bottom, view between), bars hideable, status prompts
// on menu and toolbar hover.
#include "classlib/app.h"
#include "classlib/bars.h"
#include "classlib/docview.h"
#include "classlib/strings.h"

#include "test_resource.h"
#include "test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

class BarFrame : public classlib::FrameWindow {
    CLASSLIB_MESSAGE_MAP()
public:
    classlib::ToolBar toolBar;
    classlib::StatusBar statusBar;
    static inline bool quietIdle = false;

    std::wstring GetMessageString(UINT id) const override
    {
        if (quietIdle && id == kIdleMessageId) return std::wstring();
        return FrameWindow::GetMessageString(id);
    }

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam)
    {
        if (FrameWindow::OnCreate(wParam, lParam) != 0) return -1;
        if (!toolBar.Create(*this) || !toolBar.LoadToolBar(IDR_TEST_TOOLBAR)) return -1;
        if (!statusBar.Create(*this)) return -1;
        return 0;
    }
};

classlib::MessageMap const& BarFrame::ClassMap()
{
    using On = classlib::Handlers<BarFrame>;
    static classlib::MessageMap const map(&classlib::FrameWindow::ClassMap(), {
        On::Message(WM_CREATE, &BarFrame::OnCreate),
    });
    return map;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BarFrame::quietIdle = false;
        app.AddDocTemplate(std::make_unique<classlib::SingleDocTemplate>(
            IDR_TEST_FRAME, [] { return std::make_unique<classlib::Document>(); },
            [] { return std::make_unique<BarFrame>(); },
            [] { return std::make_unique<classlib::FormView>(IDR_TEST_FRAME); }));
        ASSERT_NE(app.OpenDocumentFile(L"nothing.qwd", SW_HIDE), nullptr);
        frame = static_cast<BarFrame*>(app.MainWindow());
        ASSERT_NE(frame, nullptr);
        SetWindowPos(frame->Handle(), nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (app.MainWindow()) app.MainWindow()->Destroy();
        classlib_test::DrainQuit();
    }
    RECT ClientRectOf(HWND window)
    {
        RECT rect;
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, frame->Handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    classlib::App app;
    BarFrame* frame = nullptr;
};

TEST_F(FrameTest, CreatedHiddenWithToolbarTopStatusBottomViewBetween)
{
    EXPECT_FALSE(IsWindowVisible(frame->Handle()));
    RECT client;
    GetClientRect(frame->Handle(), &client);
    RECT const tool = ClientRectOf(frame->toolBar.Handle());
    RECT const status = ClientRectOf(frame->statusBar.Handle());
    HWND const viewWindow = frame->GetActiveView()->Handle();
    RECT const view = ClientRectOf(viewWindow);

    EXPECT_EQ(tool.top, 0);
    EXPECT_GT(tool.bottom, tool.top);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_GT(status.bottom, status.top);
    EXPECT_EQ(view.top, tool.bottom);
    EXPECT_EQ(view.bottom, status.top);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(GetDlgCtrlID(viewWindow), static_cast<int>(classlib::FrameWindow::kViewId));
    // The form is the child dialog of template 500 with its controls.
    EXPECT_NE(GetDlgItem(viewWindow, IDC_FORM_EDIT), nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(viewWindow, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(GetWindowLongPtrW(viewWindow, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
}

TEST_F(FrameTest, ToolbarButtonsComeFromOurResource)
{
    ASSERT_EQ(frame->toolBar.ButtonCount(), 4);
    EXPECT_EQ(frame->toolBar.CommandAt(0), static_cast<UINT>(ID_VIEW_MANUAL));
    EXPECT_EQ(frame->toolBar.CommandAt(1), 0u);  // separator
    EXPECT_EQ(frame->toolBar.CommandAt(2), static_cast<UINT>(ID_DOC_OVER_FRAME));
    EXPECT_EQ(frame->toolBar.CommandAt(3), static_cast<UINT>(ID_FRAME_OVER_APP));
    EXPECT_EQ(frame->toolBar.IndexOf(ID_FRAME_OVER_APP), 3);
    frame->toolBar.HideButton(ID_DOC_OVER_FRAME, true);
    EXPECT_TRUE(frame->toolBar.IsButtonHidden(ID_DOC_OVER_FRAME));
    EXPECT_FALSE(frame->toolBar.LoadToolBar(4711));  // no such resource: buttons kept
    EXPECT_EQ(frame->toolBar.ButtonCount(), 4);
}

TEST_F(FrameTest, HiddenBarsGiveTheirSpaceToTheView)
{
    RECT client;
    GetClientRect(frame->Handle(), &client);
    frame->ShowControlBar(frame->toolBar, false);
    EXPECT_EQ(ClientRectOf(frame->GetActiveView()->Handle()).top, 0);
    frame->ShowControlBar(frame->statusBar, false);
    EXPECT_EQ(ClientRectOf(frame->GetActiveView()->Handle()).bottom, client.bottom);
    frame->ShowControlBar(frame->toolBar, true);
    EXPECT_EQ(ClientRectOf(frame->GetActiveView()->Handle()).top,
              ClientRectOf(frame->toolBar.Handle()).bottom);
}

TEST_F(FrameTest, StatusPromptFollowsMenuAndToolbarHover)
{
    HMENU const file = GetSubMenu(GetMenu(frame->Handle()), 0);
    ASSERT_NE(file, nullptr);
    SendMessageW(frame->Handle(), WM_MENUSELECT, MAKEWPARAM(ID_VIEW_MANUAL, MF_STRING | MF_HILITE),
                 reinterpret_cast<LPARAM>(file));
    EXPECT_EQ(frame->statusBar.PaneText(), L"Opens the user's manual");  // first line only
    SendMessageW(frame->Handle(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(frame->statusBar.PaneText(), L"Ready for a search");

    NMTBHOTITEM hot{};
    hot.hdr.hwndFrom = frame->toolBar.Handle();
    hot.hdr.idFrom = classlib::FrameWindow::kToolBarId;
    hot.hdr.code = TBN_HOTITEMCHANGE;
    hot.idNew = ID_DOC_OVER_FRAME;
    hot.dwFlags = HICF_MOUSE | HICF_ENTERING;
    SendMessageW(frame->Handle(), WM_NOTIFY, hot.hdr.idFrom, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(frame->statusBar.PaneText(), L"Runs the shared command");
    hot.idOld = ID_DOC_OVER_FRAME;
    hot.idNew = 0;
    hot.dwFlags = HICF_MOUSE | HICF_LEAVING;
    SendMessageW(frame->Handle(), WM_NOTIFY, hot.hdr.idFrom, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(frame->statusBar.PaneText(), L"Ready for a search");

    // A frame may say what its idle text is.
    BarFrame::quietIdle = true;
    SendMessageW(frame->Handle(), WM_MENUSELECT, MAKEWPARAM(ID_FRAME_OVER_APP, MF_STRING), reinterpret_cast<LPARAM>(file));
    EXPECT_EQ(frame->statusBar.PaneText(), L"Ends the program");
    SendMessageW(frame->Handle(), WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(frame->statusBar.PaneText(), L"");
}

TEST(ToolBarResourceTest, ParsesAndRefusesShortData)
{
    unsigned char const good[] = {24, 0, 22, 0, 2, 0, 0x10, 0x2E, 0, 0};
    SIZE size{};
    std::vector<UINT> commands;
    ASSERT_TRUE(classlib::ParseToolBarResource(good, sizeof good, size, commands));
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 22);
    EXPECT_EQ(commands, (std::vector<UINT>{11792, 0}));
    unsigned char const claimsMore[] = {24, 0, 22, 0, 3, 0, 0x10, 0x2E, 0, 0};
    EXPECT_FALSE(classlib::ParseToolBarResource(claimsMore, sizeof claimsMore, size, commands));
    EXPECT_FALSE(classlib::ParseToolBarResource(good, 5, size, commands));
    EXPECT_FALSE(classlib::ParseToolBarResource(nullptr, 0, size, commands));
}

}  // namespace
