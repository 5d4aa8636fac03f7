// Command routing over frame, view, document and application; update handlers on a real popup;
// control notifications and reflection; subclassing under a foreign subclass; the single-document
// template's creation order.
#include "classlib/app.h"
#include "classlib/docview.h"
#include "classlib/frame.h"
#include "classlib/strings.h"

#include "test_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using classlib::CmdUI;

namespace {

std::vector<std::wstring> gLog;

class TestApp : public classlib::App {
    CLASSLIB_MESSAGE_MAP()
    void OnAppOnly() { gLog.push_back(L"app:150"); }
    void OnFrameOverApp() { gLog.push_back(L"app:100"); }
    void OnShared() { gLog.push_back(L"app:300"); }
    void OnManual() { gLog.push_back(L"app:11600"); }
    void OnHelp(UINT id) { gLog.push_back(L"app:" + std::to_wstring(id)); }
};

classlib::MessageMap const& TestApp::ClassMap()
{
    using On = classlib::Handlers<TestApp>;
    static classlib::MessageMap const map(&classlib::App::ClassMap(), {
        On::Command(ID_APP_ONLY, &TestApp::OnAppOnly),
        On::Command(ID_FRAME_OVER_APP, &TestApp::OnFrameOverApp),
        On::Command(ID_DOC_OVER_FRAME, &TestApp::OnShared),
        On::Command(ID_VIEW_MANUAL, &TestApp::OnManual),
        On::CommandRange(9500, 9599, &TestApp::OnHelp),
    });
    return map;
}

class TestDoc : public classlib::Document {
    CLASSLIB_MESSAGE_MAP()
public:
    TestDoc() { gLog.push_back(L"document"); }
    bool OnOpenDocument(std::wstring const& path) override
    {
        gLog.push_back(L"open:" + path);
        return openSucceeds;
    }
    static inline bool openSucceeds = true;

private:
    void OnShared() { gLog.push_back(L"doc:300"); }
    void OnFormEdit() { gLog.push_back(L"doc:1001"); }
    void OnUpdateDoc(CmdUI& ui)
    {
        ui.SetText(L"From the document");
        ui.Enable(false);
    }
};

classlib::MessageMap const& TestDoc::ClassMap()
{
    using On = classlib::Handlers<TestDoc>;
    static classlib::MessageMap const map(&classlib::Document::ClassMap(), {
        On::Command(ID_DOC_OVER_FRAME, &TestDoc::OnShared),
        // Must never run: control notifications stay with the control's parent.
        On::Command(IDC_FORM_EDIT, &TestDoc::OnFormEdit),
        On::Update(ID_DOC_UPDATE, &TestDoc::OnUpdateDoc),
    });
    return map;
}

class TestView : public classlib::FormView {
    CLASSLIB_MESSAGE_MAP()
public:
    TestView() : FormView(IDR_TEST_FRAME) { gLog.push_back(L"view"); }
    void OnInitialUpdate() override
    {
        gLog.push_back(L"initial-update");
        FormView::OnInitialUpdate();
    }

private:
    void OnManual() { gLog.push_back(L"view:11600"); }
    void OnHelp(UINT id) { gLog.push_back(L"view:" + std::to_wstring(id)); }
    void OnEditChange() { gLog.push_back(L"view:edit-change"); }
    void OnGo() { gLog.push_back(L"view:go"); }
};

classlib::MessageMap const& TestView::ClassMap()
{
    using On = classlib::Handlers<TestView>;
    static classlib::MessageMap const map(&classlib::FormView::ClassMap(), {
        On::Command(ID_VIEW_MANUAL, &TestView::OnManual),
        On::CommandRange(9500, 9599, &TestView::OnHelp),
        On::Control(IDC_FORM_EDIT, EN_CHANGE, &TestView::OnEditChange),
        On::Command(IDC_FORM_GO, &TestView::OnGo),
    });
    return map;
}

class TestFrame : public classlib::FrameWindow {
    CLASSLIB_MESSAGE_MAP()
public:
    TestFrame() { gLog.push_back(L"frame"); }

private:
    void OnFrameOverApp() { gLog.push_back(L"frame:100"); }
    void OnShared() { gLog.push_back(L"frame:300"); }
    void OnUpdateFrame(CmdUI& ui)
    {
        ui.SetCheck(1);
        ui.SetText(ui.GetText() + L" (checked)");
    }
};

classlib::MessageMap const& TestFrame::ClassMap()
{
    using On = classlib::Handlers<TestFrame>;
    static classlib::MessageMap const map(&classlib::FrameWindow::ClassMap(), {
        On::Command(ID_FRAME_OVER_APP, &TestFrame::OnFrameOverApp),
        On::Command(ID_DOC_OVER_FRAME, &TestFrame::OnShared),
        On::Update(ID_FRAME_UPDATE, &TestFrame::OnUpdateFrame),
    });
    return map;
}

// An edit that handles its own EN_SETFOCUS as a reflected notification.
class ReflectingEdit : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()
public:
    int reflected = 0;

private:
    bool OnReflectedFocus(classlib::Message&)
    {
        ++reflected;
        return true;
    }
};

classlib::MessageMap const& ReflectingEdit::ClassMap()
{
    using On = classlib::Handlers<ReflectingEdit>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Reflected(WM_COMMAND, EN_SETFOCUS, &ReflectingEdit::OnReflectedFocus),
    });
    return map;
}

std::unique_ptr<classlib::SingleDocTemplate> MakeTemplate()
{
    return std::make_unique<classlib::SingleDocTemplate>(
        IDR_TEST_FRAME, [] { return std::make_unique<TestDoc>(); }, [] { return std::make_unique<TestFrame>(); },
        [] { return std::make_unique<TestView>(); });
}

class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        TestDoc::openSucceeds = true;
        app.AddDocTemplate(MakeTemplate());
        document = app.OpenDocumentFile(L"nothing.qwd", SW_HIDE);
        ASSERT_NE(document, nullptr);
        frame = static_cast<classlib::FrameWindow*>(app.MainWindow());
        ASSERT_NE(frame, nullptr);
        view = frame->GetActiveView();
        ASSERT_NE(view, nullptr);
        gLog.clear();
    }
    void TearDown() override
    {
        if (app.MainWindow()) app.MainWindow()->Destroy();
        classlib_test::DrainQuit();
    }
    std::vector<std::wstring> Command(HWND target, UINT id)
    {
        gLog.clear();
        SendMessageW(target, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        return gLog;
    }

    TestApp app;
    classlib::Document* document = nullptr;
    classlib::FrameWindow* frame = nullptr;
    classlib::View* view = nullptr;
};

using Log = std::vector<std::wstring>;

TEST(DocTemplateTest, OpensDocumentThenHiddenFrameThenViewThenOpenThenInitialUpdate)
{
    gLog.clear();
    TestApp app;
    app.AddDocTemplate(MakeTemplate());
    classlib::Document* document = app.OpenDocumentFile(L"nothing.qwd", SW_HIDE);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(gLog, (Log{L"document", L"frame", L"view", L"open:nothing.qwd", L"initial-update"}));
    auto* frame = static_cast<classlib::FrameWindow*>(app.MainWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(IsWindowVisible(frame->Handle()));
    EXPECT_EQ(frame->Text(), L"Classlib Test Frame");
    ASSERT_NE(frame->GetActiveView(), nullptr);
    EXPECT_EQ(frame->GetActiveView()->GetDocument(), document);
    EXPECT_EQ(GetParent(frame->GetActiveView()->Handle()), frame->Handle());
    EXPECT_NE(frame->Accelerators(), nullptr);
    EXPECT_NE(GetMenu(frame->Handle()), nullptr);

    // Destroying the main window ends the pump.
    frame->Destroy();
    EXPECT_EQ(app.MainWindow(), nullptr);
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(document->GetFirstView(), nullptr);
}

TEST(DocTemplateTest, FailedOpenDestroysTheFrame)
{
    gLog.clear();
    TestApp app;
    app.AddDocTemplate(MakeTemplate());
    TestDoc::openSucceeds = false;
    EXPECT_EQ(app.OpenDocumentFile(L"bad.qwd", SW_HIDE), nullptr);
    TestDoc::openSucceeds = true;
    EXPECT_EQ(app.MainWindow(), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, L"Classlib Test Frame"), nullptr);
    classlib_test::DrainQuit();
}

TEST_F(RoutingTest, EachCommandLandsWithTheFirstTargetOnTheRoute)
{
    struct Case {
        UINT id;
        Log expected;
    };
    Case const cases[] = {
        {ID_VIEW_MANUAL, {L"view:11600"}},         // view beats app
        {ID_HELP_TOPIC, {L"view:9550"}},           // view's range beats app's range
        {9500, {L"view:9500"}},
        {ID_DOC_OVER_FRAME, {L"doc:300"}},         // document beats frame and app
        {ID_FRAME_OVER_APP, {L"frame:100"}},       // frame beats app
        {ID_APP_ONLY, {L"app:150"}},
        {ID_NOBODY, {}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Command(frame->Handle(), c.id), c.expected) << "command " << c.id;
    }
}

TEST_F(RoutingTest, CommandPostedToTheViewGoesViewThenDocumentOnly)
{
    gLog.clear();
    PostMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(ID_VIEW_MANUAL, 0), 0);
    PostMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(ID_DOC_OVER_FRAME, 0), 0);
    PostMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(ID_FRAME_OVER_APP, 0), 0);
    ASSERT_TRUE(classlib_test::PumpUntil([] { return gLog.size() >= 2; }));
    classlib::PumpPendingMessages();
    EXPECT_EQ(gLog, (Log{L"view:11600", L"doc:300"}));
}

TEST_F(RoutingTest, AcceleratorOfTheFrameReachesTheViewFromInsideTheForm)
{
    HWND const edit = view->Item(IDC_FORM_EDIT);
    ASSERT_NE(edit, nullptr);
    gLog.clear();
    // Ctrl+M: the form's pre-translation gives the frame's accelerators the first word.
    MSG message{};
    message.hwnd = edit;
    message.message = WM_KEYDOWN;
    message.wParam = 'M';
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    bool const translated = app.PreTranslateAlongParents(message);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_TRUE(translated);
    classlib::PumpPendingMessages();
    EXPECT_EQ(gLog, (Log{L"view:11600"}));
}

TEST_F(RoutingTest, UpdateHandlersRunOnARealPopup)
{
    HMENU popup = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, ID_VIEW_MANUAL, L"Manual");
    AppendMenuW(popup, MF_STRING, ID_DOC_UPDATE, L"Doc item");
    AppendMenuW(popup, MF_STRING, ID_FRAME_UPDATE, L"Frame item");
    AppendMenuW(popup, MF_STRING, ID_NOBODY, L"Nobody");
    AppendMenuW(popup, MF_STRING | MF_GRAYED, ID_APP_ONLY, L"App item");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub");

    SendMessageW(frame->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);

    auto const state = [&](UINT id) { return GetMenuState(popup, id, MF_BYCOMMAND); };
    auto const text = [&](UINT id) {
        wchar_t buffer[128] = {};
        GetMenuStringW(popup, id, buffer, 128, MF_BYCOMMAND);
        return std::wstring(buffer);
    };
    EXPECT_FALSE(state(ID_VIEW_MANUAL) & MF_GRAYED);     // a command handler on the route
    EXPECT_TRUE(state(ID_DOC_UPDATE) & MF_GRAYED);        // the document's update disabled it
    EXPECT_EQ(text(ID_DOC_UPDATE), L"From the document");
    EXPECT_TRUE(state(ID_FRAME_UPDATE) & MF_CHECKED);
    EXPECT_EQ(text(ID_FRAME_UPDATE), L"Frame item (checked)");
    EXPECT_TRUE(state(ID_NOBODY) & MF_GRAYED);            // no handler anywhere: grey
    EXPECT_FALSE(state(ID_APP_ONLY) & MF_GRAYED);         // the application's handler enables it
    DestroyMenu(popup);
}

TEST_F(RoutingTest, ControlNotificationsStayWithTheParentAfterReflection)
{
    HWND const edit = view->Item(IDC_FORM_EDIT);
    ASSERT_NE(edit, nullptr);
    gLog.clear();
    SendMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(IDC_FORM_EDIT, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    SendMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(IDC_FORM_EDIT, EN_UPDATE), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(gLog, (Log{L"view:edit-change"}));  // EN_UPDATE has no handler and goes nowhere

    // A click of a button is a command.
    gLog.clear();
    SendMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(IDC_FORM_GO, BN_CLICKED),
                 reinterpret_cast<LPARAM>(view->Item(IDC_FORM_GO)));
    EXPECT_EQ(gLog, (Log{L"view:go"}));

    ReflectingEdit reflecting;
    ASSERT_TRUE(reflecting.Subclass(edit));
    SendMessageW(view->Handle(), WM_COMMAND, MAKEWPARAM(IDC_FORM_EDIT, EN_SETFOCUS), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(reflecting.reflected, 1);
    EXPECT_EQ(reflecting.Unsubclass(), edit);
}

// --- subclassing

LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC gForeignPrevious = nullptr;
int gForeignMessages = 0;

LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++gForeignMessages;
    return CallWindowProcW(gForeignPrevious, window, message, wParam, lParam);
}

class CountingWindow : public classlib::Window {
public:
    int messages = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        ++messages;
        return Window::WindowProc(message, wParam, lParam);
    }
};

HWND MakeEdit()
{
    return CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

TEST(SubclassTest, UnsubclassRestoresTheProcedureWhenOursIsOutermost)
{
    HWND const edit = MakeEdit();
    ASSERT_NE(edit, nullptr);
    LONG_PTR const original = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    CountingWindow window;
    ASSERT_TRUE(window.Subclass(edit));
    EXPECT_EQ(classlib::Window::FromHandle(edit), &window);
    SetWindowTextW(edit, L"abc");
    EXPECT_GT(window.messages, 0);
    EXPECT_EQ(window.Unsubclass(), edit);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);
    EXPECT_EQ(classlib::Window::FromHandle(edit), nullptr);
    DestroyWindow(edit);
}

TEST(SubclassTest, UnsubclassUnderAForeignSubclassLeavesTheChainIntact)
{
    HWND const edit = MakeEdit();
    ASSERT_NE(edit, nullptr);
    CountingWindow window;
    ASSERT_TRUE(window.Subclass(edit));
    gForeignMessages = 0;
    gForeignPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc)));
    window.Unsubclass();
    // The foreign procedure stays outermost; ours below it passes everything on.
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&ForeignProc));
    int const seen = window.messages;
    SetWindowTextW(edit, L"still works");
    EXPECT_EQ(classlib::GetWindowString(edit), L"still works");
    EXPECT_GT(gForeignMessages, 0);
    EXPECT_EQ(window.messages, seen);
    DestroyWindow(edit);
}

TEST(PlainClassTest, NameDependsOnlyOnStyleCursorBrushAndIcon)
{
    std::wstring const name = classlib::PlainWindowClass(0);
    EXPECT_EQ(name, L"SorvoWnd:0:0:0:0");
    EXPECT_EQ(classlib::PlainWindowClass(0), name);
    EXPECT_NE(classlib::PlainWindowClass(CS_DBLCLKS), name);

    // A hidden owner window of this class is found by class and title, as a second copy of the
    // program finds the first one's tray owner.
    classlib::Window owner;
    RECT const rect{0, 0, 10, 10};
    ASSERT_TRUE(owner.CreateEx(0, name.c_str(), L"Sorvo_tray", WS_POPUP, rect, nullptr, 0));
    EXPECT_EQ(FindWindowW(name.c_str(), L"Sorvo_tray"), owner.Handle());
}

}  // namespace
