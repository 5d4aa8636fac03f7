// The skinned date-time picker's drop-down loop, driven by messages posted before the click on
// the drop button: a click elsewhere, a day picked in the calendar, WM_QUIT, the picker
// destroyed inside the loop; the calendar takes the picker's range and opens on today for a
// picker without a date.
#include "staticsfixture.h"

#include "controls/skindatetimepicker.h"
#include "registry/skinregistry.h"

#include <commctrl.h>

namespace {

constexpr int kPickerId = 310;

class DateTimeTest : public StaticsTest {
protected:
    void SetUp() override
    {
        StaticsTest::SetUp();
        mPicker = Make(DATETIMEPICK_CLASSW, L"", DTS_SHORTDATEFORMAT | DTS_SHOWNONE, RECT{10, 100, 170, 122}, kPickerId);
        SYSTEMTIME date{2024, 3, 0, 10, 13, 45, 30, 0};
        SendMessageW(mPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
        ASSERT_TRUE(Skin(mPicker, "DateTime"));
        mObject = dynamic_cast<SkinDateTimePicker*>(SkinRegistry().FindObject(mPicker));
        ASSERT_NE(mObject, nullptr);
        Notifies().clear();
    }
    // A press on the drop button; returns when the loop has ended.
    void ClickDropButton()
    {
        RECT const button = mObject->DropButton();
        SendMessageW(mPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    }
    SYSTEMTIME Date() const
    {
        SYSTEMTIME date{};
        SendMessageW(mPicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
        return date;
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (Notice const& n : Notifies())
            if (n.id == kPickerId) codes.push_back(static_cast<UINT>(n.code));
        return codes;
    }
    // Posts a click on the open calendar's day `day` of the shown month.
    static bool ClickDay(HWND calendar, int day)
    {
        RECT r;
        GetClientRect(calendar, &r);
        for (int y = r.top + 1; y < r.bottom; y += 2)
            for (int x = r.left + 1; x < r.right; x += 2) {
                MCHITTESTINFO hit{};
                hit.cbSize = MCHITTESTINFO_V1_SIZE;
                hit.pt = POINT{x, y};
                SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
                if (hit.uHit == MCHT_CALENDARDATE && hit.st.wDay == day) {
                    PostMessageW(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                    PostMessageW(calendar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                    return true;
                }
            }
        return false;
    }

    HWND mPicker = nullptr;
    SkinDateTimePicker* mObject = nullptr;
};

TEST_F(DateTimeTest, ClickElsewhereClosesWithoutAPick)
{
    PostMessageW(Parent(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 250));
    ClickDropButton();
    EXPECT_EQ(SendMessageW(mPicker, DTM_GETMONTHCAL, 0, 0), 0);
    EXPECT_EQ(Date().wDay, 10);
    EXPECT_EQ(ParentClicks(), 0) << "the closing click is not passed on";
    EXPECT_EQ(Codes(), (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP}));
}

TEST_F(DateTimeTest, DayPickedKeepsTheTimeOfDay)
{
    bool clicked = false;
    OnParentMessage([&] {
        auto const calendar = reinterpret_cast<HWND>(SendMessageW(mPicker, DTM_GETMONTHCAL, 0, 0));
        clicked = calendar && ClickDay(calendar, 15);
    });
    PostToParent();
    ClickDropButton();
    ASSERT_TRUE(clicked);
    SYSTEMTIME const date = Date();
    EXPECT_EQ(date.wYear, 2024);
    EXPECT_EQ(date.wMonth, 3);
    EXPECT_EQ(date.wDay, 15);
    EXPECT_EQ(date.wHour, 13);
    EXPECT_EQ(date.wMinute, 45);
    EXPECT_EQ(date.wSecond, 30);
    EXPECT_EQ(Codes(), (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP, DTN_DATETIMECHANGE}));
    EXPECT_EQ(SendMessageW(mPicker, DTM_GETMONTHCAL, 0, 0), 0);
}

TEST_F(DateTimeTest, QuitLeavesTheLoopAndStaysQueued)
{
    PostQuitMessage(5);
    ClickDropButton();
    EXPECT_EQ(SendMessageW(mPicker, DTM_GETMONTHCAL, 0, 0), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(Date().wDay, 10);
}

TEST_F(DateTimeTest, PickerDestroyedInsideTheLoop)
{
    OnParentMessage([&] { DestroyWindow(mPicker); });
    PostToParent();
    ClickDropButton();
    EXPECT_FALSE(IsWindow(mPicker));
    Pump();
}

TEST_F(DateTimeTest, CalendarTakesThePickersRange)
{
    SYSTEMTIME range[2] = {{2024, 3, 0, 1, 0, 0, 0, 0}, {2024, 3, 0, 20, 0, 0, 0, 0}};
    SendMessageW(mPicker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    SYSTEMTIME seen[2]{};
    DWORD limits = 0;
    OnParentMessage([&] {
        auto const calendar = reinterpret_cast<HWND>(SendMessageW(mPicker, DTM_GETMONTHCAL, 0, 0));
        if (calendar) limits = static_cast<DWORD>(SendMessageW(calendar, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(seen)));
        PostMessageW(Parent(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 250));
    });
    PostToParent();
    ClickDropButton();
    EXPECT_EQ(limits, static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(seen[0].wDay, 1);
    EXPECT_EQ(seen[1].wMonth, 3);
    EXPECT_EQ(seen[1].wDay, 20);
}

TEST_F(DateTimeTest, PickerWithoutADateOpensOnToday)
{
    SYSTEMTIME none{};
    SendMessageW(mPicker, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&none));
    ASSERT_EQ(SendMessageW(mPicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&none)), GDT_NONE);
    SYSTEMTIME selected{};
    SYSTEMTIME today{};
    OnParentMessage([&] {
        auto const calendar = reinterpret_cast<HWND>(SendMessageW(mPicker, DTM_GETMONTHCAL, 0, 0));
        GetLocalTime(&today);
        if (calendar) SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
        PostMessageW(Parent(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 250));
    });
    PostToParent();
    ClickDropButton();
    EXPECT_EQ(selected.wYear, today.wYear);
    EXPECT_EQ(selected.wMonth, today.wMonth);
    EXPECT_EQ(selected.wDay, today.wDay);
}

}  // namespace
