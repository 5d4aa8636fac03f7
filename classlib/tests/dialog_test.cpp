// Dialogs and data exchange on a dialog of the test resource script: push, change, read; the
// exact-item rule of list combo boxes; a bound edit; the maximum length through the message
// sink; modal dialogs driven through the dialog-up hook; the watchdog; where dialogs open.
#include "classlib/app.h"
#include "classlib/dialog.h"
#include "classlib/strings.h"

#include "test_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An edit that drops every character but digits (a bound control that subclasses).
class DigitsEdit : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

private:
    LRESULT OnChar(WPARAM wParam, LPARAM)
    {
        if ((wParam >= L'0' && wParam <= L'9') || wParam == VK_BACK) return Default();
        return 0;
    }
};

classlib::MessageMap const& DigitsEdit::ClassMap()
{
    using On = classlib::Handlers<DigitsEdit>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(WM_CHAR, &DigitsEdit::OnChar),
    });
    return map;
}

class ExchangeDialog : public classlib::Dialog {
    CLASSLIB_MESSAGE_MAP()
public:
    ExchangeDialog() : Dialog(IDD_EXCHANGE) {}

    std::wstring text = L"hello";
    std::wstring label = L"a label";
    int check = 1;
    std::wstring listChoice = L"F11";
    std::wstring editChoice = L"typed";
    std::wstring limited = L"short";
    DigitsEdit digits;

protected:
    bool OnInitDialog() override
    {
        for (UINT id : {IDC_LIST_COMBO, IDC_EDIT_COMBO}) {
            for (wchar_t const* item : {L"F2", L"F4", L"F11"})
                SendMessageW(Item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        return Dialog::OnInitDialog();
    }
    void DoDataExchange(classlib::DataExchange& dx) override
    {
        classlib::DdxText(dx, IDC_TEXT, text);
        classlib::DdxText(dx, IDC_STATIC_TEXT, label);
        classlib::DdxCheck(dx, IDC_CHECK, check);
        classlib::DdxCBString(dx, IDC_LIST_COMBO, listChoice);
        classlib::DdxCBString(dx, IDC_EDIT_COMBO, editChoice);
        classlib::DdxControl(dx, IDC_DIGITS, digits);
        classlib::DdxText(dx, IDC_LIMITED, limited);
        classlib::DdvMaxChars(dx, IDC_LIMITED, limited, 24);
    }

private:
    void OnOtherEnd() { EndDialog(IDC_OTHER_END); }
};

classlib::MessageMap const& ExchangeDialog::ClassMap()
{
    using On = classlib::Handlers<ExchangeDialog>;
    static classlib::MessageMap const map(&classlib::Dialog::ClassMap(), {
        On::Command(IDC_OTHER_END, &ExchangeDialog::OnOtherEnd),
    });
    return map;
}

LRESULT Selected(HWND combo)
{
    return SendMessageW(combo, CB_GETCURSEL, 0, 0);
}

TEST(DataExchangeTest, PushesMembersIntoTheControls)
{
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), nullptr);  // desktop parent: no owner
    EXPECT_EQ(classlib::GetWindowString(dialog.Item(IDC_TEXT)), L"hello");
    EXPECT_EQ(classlib::GetWindowString(dialog.Item(IDC_STATIC_TEXT)), L"a label");
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Selected(dialog.Item(IDC_LIST_COMBO)), 2);
    EXPECT_EQ(classlib::GetWindowString(dialog.Item(IDC_EDIT_COMBO)), L"typed");
    EXPECT_EQ(classlib::GetWindowString(dialog.Item(IDC_LIMITED)), L"short");
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_LIMITED), EM_GETLIMITTEXT, 0, 0), 24);
    EXPECT_EQ(dialog.digits.Handle(), dialog.Item(IDC_DIGITS));
}

TEST(DataExchangeTest, ListComboSelectsOnlyTheEqualItem)
{
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    struct Case {
        wchar_t const* value;
        LRESULT selected;
        wchar_t const* readBack;
    };
    Case const cases[] = {
        {L"F1", CB_ERR, L""},   // a prefix of F11 is not F11
        {L"F11", 2, L"F11"},
        {L"f4", CB_ERR, L""},   // case matters
        {L"F4", 1, L"F4"},
        {L"", CB_ERR, L""},
    };
    for (Case const& c : cases) {
        dialog.listChoice = c.value;
        ASSERT_TRUE(dialog.UpdateData(false));
        EXPECT_EQ(Selected(dialog.Item(IDC_LIST_COMBO)), c.selected) << c.value;
        ASSERT_TRUE(dialog.UpdateData(true));
        EXPECT_EQ(dialog.listChoice, c.readBack) << c.value;
    }
}

TEST(DataExchangeTest, ReadsChangedControlsBack)
{
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    SetWindowTextW(dialog.Item(IDC_TEXT), L"changed");
    SendMessageW(dialog.Item(IDC_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(dialog.Item(IDC_LIST_COMBO), CB_SETCURSEL, 0, 0);
    SetWindowTextW(dialog.Item(IDC_EDIT_COMBO), L"free text");
    SetWindowTextW(dialog.Item(IDC_LIMITED), std::wstring(24, L'x').c_str());
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.text, L"changed");
    EXPECT_EQ(dialog.check, 0);
    EXPECT_EQ(dialog.listChoice, L"F2");
    EXPECT_EQ(dialog.editChoice, L"free text");
    EXPECT_EQ(dialog.limited, std::wstring(24, L'x'));
}

TEST(DataExchangeTest, BoundEditDropsLetters)
{
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    HWND const edit = dialog.Item(IDC_DIGITS);
    for (wchar_t c : std::wstring(L"a1b2c3"))
        SendMessageW(edit, WM_CHAR, c, 1);
    EXPECT_EQ(classlib::GetWindowString(edit), L"123");
}

TEST(DataExchangeTest, TooLongTextFailsOnceThroughTheSinkAndKeepsEveryMember)
{
    classlib_test::RecordingSink sink;
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    SetWindowTextW(dialog.Item(IDC_TEXT), L"edited before the long one");
    SetWindowTextW(dialog.Item(IDC_LIMITED), std::wstring(25, L'y').c_str());
    EXPECT_FALSE(dialog.UpdateData(true));
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].stringId, 19000u);
    EXPECT_EQ(sink.Messages()[0].text, L"No more than 24 characters here.");
    EXPECT_EQ(dialog.limited, L"short");
    EXPECT_EQ(dialog.text, L"hello");  // written before the failure, then put back
    EXPECT_EQ(GetFocus(), dialog.Item(IDC_LIMITED));
}

TEST(DataExchangeTest, ModelessCancelAndOkOnlyHide)
{
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    ShowWindow(dialog.Handle(), SW_SHOW);
    SendMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(dialog.Handle()));
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
    EXPECT_EQ(dialog.EndCode(), IDCANCEL);

    ShowWindow(dialog.Handle(), SW_SHOW);
    SetWindowTextW(dialog.Item(IDC_TEXT), L"kept");
    SendMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
    EXPECT_EQ(dialog.EndCode(), IDOK);
    EXPECT_EQ(dialog.text, L"kept");
}

// --- modal dialogs, driven through the dialog-up hook

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override { classlib::SetModalWatchdog(5000); }
    void TearDown() override
    {
        classlib::SetDialogUpHook(nullptr);
        classlib::SetModalWatchdog(0);
    }
    void PostKey(classlib::Dialog& dialog, UINT id, WPARAM key)
    {
        PostMessageW(dialog.Item(id), WM_KEYDOWN, key, 1);
    }
};

TEST_F(ModalTest, EnterEndsWithOneAfterReadingTheMembers)
{
    ExchangeDialog dialog;
    int hookCalls = 0;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        ++hookCalls;
        EXPECT_EQ(&up, &dialog);
        SetWindowTextW(up.Item(IDC_TEXT), L"entered");
        PostKey(up, IDC_TEXT, VK_RETURN);
    });
    int const firings = classlib::WatchdogFirings();
    EXPECT_EQ(dialog.DoModal(GetDesktopWindow()), IDOK);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(dialog.text, L"entered");
    EXPECT_EQ(dialog.Handle(), nullptr);
    EXPECT_EQ(classlib::WatchdogFirings(), firings);
}

TEST_F(ModalTest, EscapeEndsWithTwoAndLeavesTheMembers)
{
    ExchangeDialog dialog;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        SetWindowTextW(up.Item(IDC_TEXT), L"discarded");
        PostKey(up, IDC_TEXT, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(GetDesktopWindow()), IDCANCEL);
    EXPECT_EQ(dialog.text, L"hello");
}

TEST_F(ModalTest, AnyEndCodeAndTheOwner)
{
    classlib::Window owner;
    RECT const rect{0, 0, 50, 50};
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, rect, nullptr, 0));
    ExchangeDialog dialog;
    HWND seenOwner = nullptr;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        seenOwner = GetWindow(up.Handle(), GW_OWNER);
        PostMessageW(up.Handle(), WM_COMMAND, MAKEWPARAM(IDC_OTHER_END, BN_CLICKED),
                     reinterpret_cast<LPARAM>(up.Item(IDC_OTHER_END)));
    });
    EXPECT_EQ(dialog.DoModal(owner.Handle()), IDC_OTHER_END);
    EXPECT_EQ(seenOwner, owner.Handle());
}

TEST_F(ModalTest, TooLongTextKeepsTheDialogUpUntilCancel)
{
    classlib_test::RecordingSink sink;
    ExchangeDialog dialog;
    classlib::SetDialogUpHook([&](classlib::Dialog& up) {
        SetWindowTextW(up.Item(IDC_LIMITED), std::wstring(25, L'z').c_str());
        PostKey(up, IDC_TEXT, VK_RETURN);   // fails: the dialog stays
        PostKey(up, IDC_TEXT, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(GetDesktopWindow()), IDCANCEL);
    EXPECT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(dialog.limited, L"short");
}

TEST_F(ModalTest, WatchdogEndsAForgottenDialog)
{
    classlib::SetModalWatchdog(200);
    ExchangeDialog dialog;
    int const firings = classlib::WatchdogFirings();
    EXPECT_EQ(dialog.DoModal(GetDesktopWindow()), classlib::kWatchdogEndCode);
    EXPECT_EQ(classlib::WatchdogFirings(), firings + 1);
}

// --- placement

TEST(DialogPlacement, CenteredInsideKeepsToTheWorkArea)
{
    RECT const work{0, 0, 1000, 700};
    struct Case {
        RECT over;
        SIZE size;
        POINT expected;
    };
    Case const cases[] = {
        {{100, 100, 500, 400}, {200, 100}, {200, 200}},    // centred
        {{800, 500, 1200, 900}, {300, 200}, {700, 500}},   // pushed back from the right and bottom
        {{-300, -200, 100, 100}, {200, 200}, {0, 0}},      // and from the left and top
        {{0, 0, 1000, 700}, {1200, 900}, {0, 0}},          // too large: its corner stays inside
        {{50, 50, 51, 51}, {100, 100}, {1, 1}},            // odd halves round towards the corner
    };
    for (Case const& c : cases) {
        POINT const corner = classlib::CenteredInside(c.size, c.over, work);
        EXPECT_EQ(corner.x, c.expected.x) << c.over.left << "," << c.over.top;
        EXPECT_EQ(corner.y, c.expected.y) << c.over.left << "," << c.over.top;
    }
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT WorkAreaOf(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Centres agree within a pixel (odd differences of size round down).
void ExpectCentredOn(RECT const& dialog, RECT const& over)
{
    EXPECT_NEAR((dialog.left + dialog.right) / 2, (over.left + over.right) / 2, 1);
    EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (over.top + over.bottom) / 2, 1);
}

// An exchange dialog that moves itself in its set-up, and may say it placed itself.
class SelfPlacingDialog : public ExchangeDialog {
public:
    explicit SelfPlacingDialog(bool placesItself) : placesItself_(placesItself) {}

protected:
    bool OnInitDialog() override
    {
        SetWindowPos(Handle(), nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return ExchangeDialog::OnInitDialog();
    }
    bool PlacesItself() const override { return placesItself_; }

private:
    bool placesItself_;
};

class PlacementTest : public ModalTest {
protected:
    void SetUp() override
    {
        ModalTest::SetUp();
        ASSERT_TRUE(owner_.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, RECT{60, 50, 460, 350}, nullptr, 0));
        ASSERT_TRUE(main_.CreateEx(0, nullptr, L"main", WS_POPUP | WS_VISIBLE, RECT{200, 120, 700, 520}, nullptr, 0));
        app_.SetMainWindow(&main_);
    }
    void TearDown() override
    {
        app_.SetMainWindow(nullptr);
        ModalTest::TearDown();
    }
    // The modal dialog's window rectangle once it is up.
    RECT ModalRect(classlib::Dialog& dialog, HWND parent)
    {
        RECT seen{};
        classlib::SetDialogUpHook([&](classlib::Dialog& up) {
            seen = WindowRect(up.Handle());
            up.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(parent), IDCANCEL);
        return seen;
    }

    classlib::App app_;
    classlib::Window owner_;
    classlib::Window main_;
};

TEST_F(PlacementTest, AModalDialogOpensCentredOnItsOwnerOrTheMainWindow)
{
    ExchangeDialog owned;
    ExpectCentredOn(ModalRect(owned, owner_.Handle()), WindowRect(owner_.Handle()));
    // The desktop as parent: no owner, yet it opens over the main window.
    ExchangeDialog unowned;
    ExpectCentredOn(ModalRect(unowned, GetDesktopWindow()), WindowRect(main_.Handle()));
    // A hidden owner (the main window in the tray) is passed over.
    ShowWindow(owner_.Handle(), SW_HIDE);
    ExchangeDialog hiddenOwner;
    ExpectCentredOn(ModalRect(hiddenOwner, owner_.Handle()), WindowRect(main_.Handle()));
}

TEST_F(PlacementTest, ADialogStaysInsideTheWorkArea)
{
    RECT const work = WorkAreaOf(main_.Handle());
    SetWindowPos(main_.Handle(), nullptr, work.right - 40, work.bottom - 30, 400, 300, SWP_NOZORDER);
    ExchangeDialog dialog;
    RECT const rect = ModalRect(dialog, nullptr);
    EXPECT_EQ(rect.right, work.right);
    EXPECT_EQ(rect.bottom, work.bottom);
}

TEST_F(PlacementTest, AModelessDialogIsPlacedWhenShownNotWhenCreatedHidden)
{
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    ASSERT_FALSE(IsWindowVisible(dialog.Handle()));
    // The main window moves between the dialog's creation and its showing.
    SetWindowPos(main_.Handle(), nullptr, 260, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(dialog.Handle(), SW_SHOW);
    ExpectCentredOn(WindowRect(dialog.Handle()), WindowRect(main_.Handle()));
}

TEST_F(PlacementTest, ADialogThatPlacesItselfKeepsItsPlace)
{
    for (bool const placesItself : {true, false}) {
        SelfPlacingDialog dialog(placesItself);
        RECT const rect = ModalRect(dialog, owner_.Handle());
        if (placesItself) {
            EXPECT_EQ(rect.left, 3);
            EXPECT_EQ(rect.top, 4);
        } else {
            ExpectCentredOn(rect, WindowRect(owner_.Handle()));
        }
    }
}

// Two monitors side by side, through the placement's seam: a rectangle belongs to the work
// area it overlaps most, the nearer one when it overlaps neither.
class TwoWorkAreas {
public:
    static constexpr RECT kLeft{0, 0, 640, 1000};
    static constexpr RECT kRight{640, 0, 1280, 1000};

    TwoWorkAreas()
        : previous_(classlib::SetWorkAreaFinder([](RECT const& rect) {
              auto const overlap = [&rect](RECT const& area) {
                  RECT common{};
                  if (!IntersectRect(&common, &rect, &area)) return 0L;
                  return (common.right - common.left) * (common.bottom - common.top);
              };
              long const left = overlap(kLeft), right = overlap(kRight);
              if (left != right) return left > right ? kLeft : kRight;
              return (rect.left + rect.right) / 2 < kLeft.right ? kLeft : kRight;
          }))
    {
    }
    ~TwoWorkAreas() { classlib::SetWorkAreaFinder(std::move(previous_)); }
    TwoWorkAreas(TwoWorkAreas const&) = delete;
    TwoWorkAreas& operator=(TwoWorkAreas const&) = delete;

private:
    classlib::WorkAreaFinder previous_;
};

TEST_F(PlacementTest, OverAMainWindowOnAnotherMonitorTheDialogStaysInItsWorkArea)
{
    TwoWorkAreas monitors;
    // Over the right monitor's left edge: centred on the main window, it would reach into the
    // left one.
    SetWindowPos(main_.Handle(), nullptr, 650, 300, 100, 80, SWP_NOZORDER);
    ExchangeDialog dialog;
    RECT const rect = ModalRect(dialog, GetDesktopWindow());
    EXPECT_EQ(rect.left, TwoWorkAreas::kRight.left);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, 340, 1);
}

// A minimised main window stands at its icon's place and a main window in the tray is hidden:
// the dialog opens on the monitor the main window comes back on, centred in its work area.
TEST_F(PlacementTest, OverAMinimisedOrHiddenMainWindowTheDialogTakesItsMonitor)
{
    TwoWorkAreas monitors;
    struct Case {
        char const* name;
        bool minimise;
        bool hide;
        bool underTrayOwner;  // as the tray hides it: a child of a hidden window at (0, 0)
    };
    Case const cases[] = {
        {"minimised", true, false, false},
        {"hidden", false, true, false},
        {"minimised, then hidden", true, true, false},
        {"hidden under the tray's window", false, true, true},
        {"minimised, then hidden under the tray's window", true, true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        classlib::Window main;
        classlib::Window trayOwner;
        ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                                  RECT{800, 200, 1200, 500}, nullptr, 0));
        ASSERT_TRUE(trayOwner.CreateEx(0, nullptr, L"tray", WS_POPUP, RECT{}, nullptr, 0));
        app_.SetMainWindow(&main);
        if (c.minimise) {
            ShowWindow(main.Handle(), SW_MINIMIZE);
            ASSERT_TRUE(IsIconic(main.Handle()));
        }
        if (c.hide && c.underTrayOwner) {
            SetParent(main.Handle(), trayOwner.Handle());
            SetWindowLongPtrW(main.Handle(), GWL_STYLE, GetWindowLongPtrW(main.Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VISIBLE));
        } else if (c.hide) {
            ShowWindow(main.Handle(), SW_HIDE);
        }
        ASSERT_FALSE(IsWindowVisible(main.Handle()) && !IsIconic(main.Handle()));
        RECT const restored = classlib::RestoredWindowRect(main.Handle());
        EXPECT_EQ(restored.left, 800);
        EXPECT_EQ(restored.top, 200);

        ExchangeDialog modal;
        ExpectCentredOn(ModalRect(modal, GetDesktopWindow()), TwoWorkAreas::kRight);
        ExchangeDialog modeless;
        ASSERT_TRUE(modeless.CreateModeless(GetDesktopWindow()));
        ShowWindow(modeless.Handle(), SW_SHOW);
        ExpectCentredOn(WindowRect(modeless.Handle()), TwoWorkAreas::kRight);
        modeless.Destroy();
        app_.SetMainWindow(&main_);
        SetParent(main.Handle(), nullptr);
        main.Destroy();
        trayOwner.Destroy();
    }
}

TEST_F(PlacementTest, AModelessDialogOpensAgainWhereItWasLeftInsideItsWorkArea)
{
    TwoWorkAreas monitors;
    SetWindowPos(main_.Handle(), nullptr, 60, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // on the left monitor
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    ShowWindow(dialog.Handle(), SW_SHOW);
    ExpectCentredOn(WindowRect(dialog.Handle()), WindowRect(main_.Handle()));
    RECT const first = WindowRect(dialog.Handle());
    int const w = first.right - first.left, h = first.bottom - first.top;
    ASSERT_LT(w, 640);
    ASSERT_LT(h, 1000);

    struct Case {
        char const* name;
        POINT leftAt;    // where the user moved it before closing it
        POINT opensAt;   // where it opens again
    };
    Case const cases[] = {
        {"moved", {30, 40}, {30, 40}},
        {"half below the left monitor", {100, 1000 - h / 2}, {100, 1000 - h}},
        {"half off the right monitor's right edge", {1280 - w / 2, 60}, {1280 - w, 60}},
        {"mostly on the right monitor, across the edge", {640 - w / 3, 70}, {640, 70}},
        {"above and left of everything", {-w / 2, -h / 2}, {0, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowPos(dialog.Handle(), nullptr, c.leftAt.x, c.leftAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SendMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);  // the close box, Escape
        ASSERT_FALSE(IsWindowVisible(dialog.Handle()));
        // The main window moving meanwhile changes nothing.
        SetWindowPos(main_.Handle(), nullptr, 300, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(dialog.Handle(), SW_SHOW);
        RECT const rect = WindowRect(dialog.Handle());
        EXPECT_EQ(rect.left, c.opensAt.x);
        EXPECT_EQ(rect.top, c.opensAt.y);
    }
    // Created anew, it is centred again.
    SetWindowPos(main_.Handle(), nullptr, 60, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.Destroy();
    ASSERT_TRUE(dialog.CreateModeless(GetDesktopWindow()));
    ShowWindow(dialog.Handle(), SW_SHOW);
    ExpectCentredOn(WindowRect(dialog.Handle()), WindowRect(main_.Handle()));
}

}  // namespace
