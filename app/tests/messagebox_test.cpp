// The program's message box: its layout and placements as plain functions, then real boxes,
// driven through the class library's dialog-up hook (every box ends by a posted key, click or
// close; a watchdog ends any box a test forgot), and the message functions through the sink.
#include "app_test_support.h"
#include "qwlocalized.h"
#include "qwmessagebox.h"

#include "classlib/gdi.h"
#include "classlib/modal.h"
#include "classlib/strings.h"
#include "support/testpointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using app_test::ScopedInterfaceLanguage;

int Width(RECT const& r)
{
    return r.right - r.left;
}

int Height(RECT const& r)
{
    return r.bottom - r.top;
}

// The control's own visibility (the box itself shows only once its loop is idle).
bool Shown(HWND control)
{
    return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool SameRect(RECT const& a, RECT const& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

QWMessageBoxMetrics TypicalMetrics()
{
    QWMessageBoxMetrics m;
    m.clientWidth = 390;
    m.frameHeight = 30;
    m.textWidth = 100;
    m.lineHeight = 13;
    m.staticWidth = 368;
    m.wrappedHeight = 13;
    m.buttonWidth = 112;
    m.buttonHeight = 23;
    m.hasText1 = true;
    return m;
}

TEST(MessageBoxLayoutTest, OneButtonTakesTheRoomOfTwo)
{
    QWMessageBoxLayout const layout = LayoutMessageBox(TypicalMetrics());
    EXPECT_TRUE(SameRect(layout.message, RECT{8, 8, 382, 27}));  // one line + 6
    EXPECT_TRUE(layout.button1.visible);
    EXPECT_FALSE(layout.button129.visible);
    EXPECT_FALSE(layout.button2.visible);
    EXPECT_TRUE(SameRect(layout.button1.rect, RECT{150, 35, 382, 58}));  // 2 x 112 + 8 wide, right-aligned
    EXPECT_EQ(layout.windowHeight, 35 + 23 + 30 + 8);
}

TEST(MessageBoxLayoutTest, ThreeButtonsRightToLeft)
{
    QWMessageBoxMetrics m = TypicalMetrics();
    m.hasText129 = true;
    m.hasText2 = true;
    QWMessageBoxLayout const layout = LayoutMessageBox(m);
    EXPECT_TRUE(SameRect(layout.button1.rect, RECT{270, 35, 382, 58}));
    EXPECT_TRUE(SameRect(layout.button129.rect, RECT{150, 35, 262, 58}));
    EXPECT_TRUE(SameRect(layout.button2.rect, RECT{30, 35, 142, 58}));
    EXPECT_TRUE(layout.button1.visible && layout.button129.visible && layout.button2.visible);

    m.hasText2 = false;  // Yes and No: the third slot stays empty
    QWMessageBoxLayout const two = LayoutMessageBox(m);
    EXPECT_TRUE(SameRect(two.button1.rect, RECT{270, 35, 382, 58}));
    EXPECT_FALSE(two.button2.visible);
}

TEST(MessageBoxLayoutTest, AMessageTwiceAsWideTakesThreeLines)
{
    QWMessageBoxMetrics m = TypicalMetrics();
    m.textWidth = 2 * m.staticWidth;
    m.wrappedHeight = 2 * m.lineHeight;  // the wrapped measure may find fewer
    QWMessageBoxLayout const layout = LayoutMessageBox(m);
    EXPECT_EQ(Height(layout.message), 3 * 13 + 6);
    EXPECT_EQ(layout.button1.rect.top, 3 * 13 + 6 + 16);
    EXPECT_EQ(layout.windowHeight, 3 * 13 + 6 + 16 + 23 + 30 + 8);
}

TEST(MessageBoxLayoutTest, HardLineBreaksAndWrappingAreNeverCut)
{
    QWMessageBoxMetrics m = TypicalMetrics();
    m.textWidth = 60;                     // short lines: the one-line estimate says 1
    m.wrappedHeight = 5 * m.lineHeight;   // five lines after the breaks
    QWMessageBoxLayout const layout = LayoutMessageBox(m);
    EXPECT_EQ(Height(layout.message), 5 * 13 + 6);
    EXPECT_EQ(layout.button1.rect.top, layout.message.bottom + 8);

    m.staticWidth = 0;  // a control without width does not divide by zero
    EXPECT_EQ(Height(LayoutMessageBox(m).message), 61 * 13 + 6);
}

TEST(MessageBoxPlacementTest, CentredOnThePointerAndTenPixelsInside)
{
    RECT const desktop{0, 0, 1024, 768};
    SIZE const size{300, 100};
    struct Case {
        POINT cursor;
        POINT expected;
    } const cases[] = {
        {{500, 400}, {350, 350}},   // centred
        {{1023, 767}, {714, 658}},  // bottom-right corner: 10 pixels inside
        {{0, 0}, {10, 10}},         // top-left corner
        {{1023, 0}, {714, 10}},
        {{160, 60}, {10, 10}},      // just too close
    };
    for (Case const& c : cases) {
        POINT const corner = PlaceMessageBoxAtCursor(size, c.cursor, desktop);
        EXPECT_EQ(corner.x, c.expected.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(corner.y, c.expected.y) << c.cursor.x << "," << c.cursor.y;
    }
    // Wider than the desktop: the left edge stays visible.
    POINT const wide = PlaceMessageBoxAtCursor(SIZE{2000, 100}, POINT{500, 400}, desktop);
    EXPECT_EQ(wide.x, 10);
}

TEST(MessageBoxPlacementTest, CentredOverItsOwnerInsideTheWorkArea)
{
    RECT const work{0, 0, 1024, 740};
    SIZE const size{300, 100};
    struct Case {
        RECT over;
        POINT expected;
    } const cases[] = {
        {work, {362, 320}},                      // no owner: the middle of the work area
        {{100, 100, 500, 400}, {150, 200}},      // over the owner's window
        {{900, 700, 1300, 900}, {724, 640}},     // an owner partly off the screen
        {{-400, -300, 0, 0}, {0, 0}},
    };
    for (Case const& c : cases) {
        POINT const corner = CenterMessageBox(size, c.over, work);
        EXPECT_EQ(corner.x, c.expected.x) << c.over.left << "," << c.over.top;
        EXPECT_EQ(corner.y, c.expected.y) << c.over.left << "," << c.over.top;
    }
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theApp.SetMainWindow(nullptr);
        classlib::SetModalWatchdog(5000);
    }
    void TearDown() override
    {
        classlib::SetDialogUpHook(nullptr);
        classlib::SetModalWatchdog(0);
    }

    // Runs `box` (with no sink) and calls `inspect` once it is up; `end` then ends it.
    static int Drive(QWMessageBox& box, std::function<void(classlib::Dialog&)> const& inspect,
                     std::function<void(classlib::Dialog&)> const& end)
    {
        int hookCalls = 0;
        classlib::SetDialogUpHook([&](classlib::Dialog& up) {
            ++hookCalls;
            if (inspect) inspect(up);
            end(up);
        });
        int const result = box.Show();
        classlib::SetDialogUpHook(nullptr);
        EXPECT_EQ(hookCalls, 1);
        return result;
    }
    static void PressKey(classlib::Dialog& up, WPARAM key)
    {
        PostMessageW(up.Item(IDOK), WM_KEYDOWN, key, 1);
    }
    static RECT ChildRect(classlib::Dialog& up, UINT id)
    {
        RECT rect{};
        GetWindowRect(up.Item(id), &rect);
        MapWindowPoints(nullptr, up.Handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

TEST_F(MessageBoxTest, EnterPressesButtonOne)
{
    QWMessageBox box(L"Yes", L"No", L"Cancel", GetDesktopWindow());
    box.SetMessage(L"Enter");
    EXPECT_EQ(Drive(box, nullptr, [](classlib::Dialog& up) { PressKey(up, VK_RETURN); }), 1);
}

TEST_F(MessageBoxTest, EscapeEndsWithTwo)
{
    QWMessageBox box(L"Yes", L"No", L"Cancel", GetDesktopWindow());
    box.SetMessage(L"Escape");
    EXPECT_EQ(Drive(box, nullptr, [](classlib::Dialog& up) { PressKey(up, VK_ESCAPE); }), 2);
}

TEST_F(MessageBoxTest, TheCloseBoxEndsWithTwo)
{
    QWMessageBox box(L"Yes", L"No", nullptr, GetDesktopWindow());
    box.SetMessage(L"Close");
    EXPECT_EQ(Drive(box, nullptr,
                    [](classlib::Dialog& up) { PostMessageW(up.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }),
              2);
}

TEST_F(MessageBoxTest, TheMiddleButtonEndsWith129)
{
    QWMessageBox box(L"Yes", L"No", L"Cancel", GetDesktopWindow());
    box.SetMessage(L"Middle");
    EXPECT_EQ(Drive(box, nullptr,
                    [](classlib::Dialog& up) { PostMessageW(up.Item(IDC_QW_MIDDLE_BUTTON), BM_CLICK, 0, 0); }),
              129);
}

TEST_F(MessageBoxTest, ThreeButtonsShowTheirTextsRightToLeft)
{
    QWMessageBox box(L"Yes", L"No", L"Cancel", GetDesktopWindow());
    box.SetMessage(L"Three");
    box.SetTitle(L"A title");
    Drive(box,
          [&](classlib::Dialog& up) {
              EXPECT_EQ(classlib::GetWindowString(up.Handle()), L"A title");
              EXPECT_EQ(classlib::GetWindowString(up.Item(IDOK)), L"Yes");
              EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_MIDDLE_BUTTON)), L"No");
              EXPECT_EQ(classlib::GetWindowString(up.Item(IDCANCEL)), L"Cancel");
              EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_MESSAGE)), L"Three");
              RECT const one = ChildRect(up, IDOK);
              RECT const middle = ChildRect(up, IDC_QW_MIDDLE_BUTTON);
              RECT const two = ChildRect(up, IDCANCEL);
              RECT client{};
              GetClientRect(up.Handle(), &client);
              EXPECT_EQ(one.right, client.right - 8);
              EXPECT_EQ(middle.right, one.left - 8);
              EXPECT_EQ(two.right, middle.left - 8);
              EXPECT_EQ(one.top, middle.top);
              EXPECT_EQ(one.top, two.top);
              EXPECT_TRUE(Shown(up.Item(IDCANCEL)));
          },
          [](classlib::Dialog& up) { PressKey(up, VK_ESCAPE); });
}

TEST_F(MessageBoxTest, LongAndBrokenMessagesAreNeverCut)
{
    std::wstring const message =
        L"first line\nsecond line\nthird line\n"
        L"and a long last paragraph that has to wrap at least once inside the box because it keeps going "
        L"well past the width of the message area";
    QWMessageBox box(L"OK", nullptr, nullptr, GetDesktopWindow());
    box.SetMessage(message);
    Drive(box,
          [&](classlib::Dialog& up) {
              HWND const text = up.Item(IDC_QW_MESSAGE);
              RECT textClient{};
              GetClientRect(text, &textClient);
              classlib::WindowDC dc(text);
              classlib::SelectScope font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(text, WM_GETFONT, 0, 0)));
              RECT needed{0, 0, Width(textClient), 0};
              DrawTextW(dc.Get(), message.c_str(), static_cast<int>(message.size()), &needed,
                        DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
              TEXTMETRICW metrics{};
              GetTextMetricsW(dc.Get(), &metrics);
              EXPECT_GE(Height(needed), 5 * metrics.tmHeight);  // three breaks and a wrap
              EXPECT_GE(Height(textClient), Height(needed));

              RECT const one = ChildRect(up, IDOK);
              RECT const messageRect = ChildRect(up, IDC_QW_MESSAGE);
              EXPECT_EQ(messageRect.left, 8);
              EXPECT_EQ(messageRect.top, 8);
              EXPECT_EQ(one.top, messageRect.bottom + 8);
              RECT client{};
              GetClientRect(up.Handle(), &client);
              EXPECT_EQ(client.bottom, one.bottom + 8);
              EXPECT_EQ(messageRect.right, client.right - 8);
          },
          [](classlib::Dialog& up) { PressKey(up, VK_RETURN); });
}

TEST_F(MessageBoxTest, ShowMessageTextIsOneDoubleWidthOkButtonUnderTheProductName)
{
    ScopedInterfaceLanguage spanish(kQWSpanish);
    int hookCalls = 0;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        ++hookCalls;
        EXPECT_EQ(classlib::GetWindowString(up.Handle()), L"Sorvo");
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDOK)), L"Aceptar");
        EXPECT_EQ(classlib::GetWindowString(up.Item(IDC_QW_MESSAGE)), L"Hola");
        EXPECT_TRUE(Shown(up.Item(IDOK)));
        EXPECT_FALSE(Shown(up.Item(IDC_QW_MIDDLE_BUTTON)));
        EXPECT_FALSE(Shown(up.Item(IDCANCEL)));
        RECT const one = ChildRect(up, IDOK);
        RECT const hidden = ChildRect(up, IDC_QW_MIDDLE_BUTTON);
        EXPECT_EQ(Width(one), 2 * Width(hidden) + 8);
        EXPECT_EQ(GetWindowLongPtrW(up.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        PressKey(up, VK_RETURN);
    });
    ShowMessageText(L"Hola");
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(MessageBoxTest, WithoutThePointerFlagTheBoxIsCentred)
{
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    QWMessageBox box(L"OK", nullptr, nullptr, GetDesktopWindow());
    box.SetMessage(L"Centred");
    Drive(box,
          [&](classlib::Dialog& up) {
              RECT window{};
              GetWindowRect(up.Handle(), &window);
              EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
              EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);
          },
          [](classlib::Dialog& up) { PressKey(up, VK_RETURN); });
}

TEST_F(MessageBoxTest, TopmostAndAtThePointer)
{
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    MovePointerToAndHold(POINT{desktop.right - 1, desktop.bottom - 1});
    int hookCalls = 0;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        ++hookCalls;
        EXPECT_NE(GetWindowLongPtrW(up.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        RECT window{};
        GetWindowRect(up.Handle(), &window);
        EXPECT_EQ(window.right, desktop.right - 10);
        EXPECT_EQ(window.bottom, desktop.bottom - 10);
        PressKey(up, VK_RETURN);
    });
    ShowMessage(16530, true, true);
    EXPECT_EQ(hookCalls, 1);
}

// Records every message the sink is asked and answers with a fixed button.
struct RecordingSink {
    explicit RecordingSink(int answer)
        : scope([this, answer](classlib::ModalMessage const& m) {
              messages.push_back(m);
              return answer;
          })
    {
    }
    std::vector<classlib::ModalMessage> messages;
    classlib::ScopedMessageSink scope;
};

TEST_F(MessageBoxTest, MessagesGoThroughTheSinkFirst)
{
    ScopedInterfaceLanguage french(kQWFrench);
    classlib::SetDialogUpHook([](classlib::Dialog&) { ADD_FAILURE() << "a box came up"; });
    RecordingSink sink(IDOK);
    ShowMessage(16530);
    ShowMessageText(L"composed", true, true);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].text, L"\x00C0 &propos de Sorvo...");
    EXPECT_EQ(sink.messages[0].caption, L"Sorvo");
    EXPECT_EQ(sink.messages[0].style, static_cast<UINT>(MB_OK));
    EXPECT_EQ(sink.messages[0].stringId, 16530u);
    EXPECT_EQ(sink.messages[0].owner, nullptr);
    EXPECT_EQ(sink.messages[1].text, L"composed");
    EXPECT_EQ(sink.messages[1].stringId, 0u);
}

TEST_F(MessageBoxTest, TheSinksAnswersMapOntoTheBoxsResults)
{
    classlib::SetDialogUpHook([](classlib::Dialog&) { ADD_FAILURE() << "a box came up"; });
    struct Case {
        int answer;
        int expected;
    } const cases[] = {{IDYES, 1}, {IDOK, 1}, {IDNO, 129}, {129, 129}, {IDCANCEL, 2}};
    for (Case const& c : cases) {
        RecordingSink sink(c.answer);
        QWMessageBox box(L"Yes", L"No", nullptr, GetDesktopWindow());
        box.SetMessage(L"Download?");
        EXPECT_EQ(box.Show(13550), c.expected) << c.answer;
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].style, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(sink.messages[0].stringId, 13550u);
    }
    RecordingSink sink(IDCANCEL);
    QWMessageBox three(L"Yes", L"No", L"Cancel", GetDesktopWindow());
    three.Show();
    QWMessageBox okCancel(L"OK", nullptr, L"Cancel", GetDesktopWindow());
    okCancel.Show();
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].style, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(sink.messages[1].style, static_cast<UINT>(MB_OKCANCEL));
}

}  // namespace
