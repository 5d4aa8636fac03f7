// Statics, link windows, month calendars, date-time pickers and animations with the default skin:
// golden pictures per class and state, the mended static bitmap, and GDI objects balanced over
// many cycles of create, paint, skin change and destroy.
#include "staticsfixture.h"

#include "api/vellumkit.h"
#include "controls/skinmonthcalendar.h"
#include "controls/skinstatic.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skincapture.h"
#include "win/skingdi.h"

#include <commctrl.h>

#include <string>

namespace {

constexpr int kStaticId = 320;

// A w x h bitmap: the left half red, the right half blue.
HBITMAP TwoColourBitmap(int w, int h)
{
    HDC const screen = GetDC(nullptr);
    HBITMAP const bitmap = CreateCompatibleBitmap(screen, w, h);
    HDC const mem = CreateCompatibleDC(screen);
    HGDIOBJ const old = SelectObject(mem, bitmap);
    RECT left{0, 0, w / 2, h}, right{w / 2, 0, w, h};
    HBRUSH const red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH const blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(mem, &left, red);
    FillRect(mem, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

class SkinnedClassesTest : public StaticsTest {};

TEST_F(SkinnedClassesTest, StaticTextEnabledAndDisabled)
{
    HWND const control = Make(L"Static", L"Skinned static text", SS_LEFT, RECT{10, 10, 170, 30}, kStaticId);
    ASSERT_TRUE(Skin(control, "Static"));
    EXPECT_TRUE(GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "the record's transparent flag";
    EXPECT_TRUE(SkinMatchesGolden(Capture(control), SKIN_GOLDEN_DIR, "static_text"));
    EnableWindow(control, FALSE);
    EXPECT_TRUE(SkinMatchesGolden(Capture(control), SKIN_GOLDEN_DIR, "static_disabled"));
    ASSERT_TRUE(SkinRegistry().Detach(control, false));
    EXPECT_FALSE(GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "taken away again";
}

TEST_F(SkinnedClassesTest, StaticTransparentBeforeSkinningStaysSo)
{
    HWND const control = Make(L"Static", L"Transparent already", SS_LEFT, RECT{10, 10, 170, 30}, kStaticId);
    SetWindowLongPtrW(control, GWL_EXSTYLE, GetWindowLongPtrW(control, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    ASSERT_TRUE(Skin(control, "Static"));
    ASSERT_TRUE(SkinRegistry().Detach(control, false));
    EXPECT_TRUE(GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "the window's own flag is kept";
}

TEST_F(SkinnedClassesTest, StaticCentredBitmapCopiesOnlyTheBitmap)
{
    HWND const control = Make(L"Static", L"", SS_BITMAP | SS_CENTERIMAGE, RECT{10, 40, 70, 80}, kStaticId);
    HBITMAP const bitmap = TwoColourBitmap(16, 8);
    SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    // The native control sizes itself to the image; the test wants room around it.
    SetWindowPos(control, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(Skin(control, "Static"));
    HtmlPicture const picture = Capture(control);
    EXPECT_EQ(PixelOf(picture, 24, 20), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(picture, 34, 20), RGB(0, 0, 255));
    EXPECT_NE(PixelOf(picture, 5, 5), RGB(0, 0, 0)) << "nothing copied beside the bitmap";
    EXPECT_NE(PixelOf(picture, 55, 35), RGB(0, 0, 0));
    EXPECT_TRUE(SkinMatchesGolden(picture, SKIN_GOLDEN_DIR, "static_bitmap_centred"));
    DestroyWindow(control);
    DeleteObject(bitmap);
}

TEST_F(SkinnedClassesTest, StaticIcon)
{
    HWND const control = Make(L"Static", L"", SS_ICON, RECT{10, 90, 50, 130}, kStaticId);
    SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION))), 0);
    ASSERT_TRUE(Skin(control, "Static"));
    EXPECT_TRUE(SkinMatchesGolden(Capture(control), SKIN_GOLDEN_DIR, "static_icon"));
}

TEST_F(SkinnedClassesTest, StaticsThatStayNative)
{
    HWND const simple = Make(L"Static", L"Simple", SS_SIMPLE, RECT{10, 10, 100, 30}, kStaticId);
    EXPECT_FALSE(Skin(simple, "Static"));
    HWND const owner = Make(L"Static", L"", SS_OWNERDRAW, RECT{10, 40, 100, 60}, kStaticId + 1);
    EXPECT_FALSE(Skin(owner, "Static"));
    // An etched line is skinned but painted by the control itself: it does not vanish.
    HWND const etched = Make(L"Static", L"", SS_ETCHEDHORZ, RECT{10, 70, 100, 72}, kStaticId + 2);
    ASSERT_TRUE(Skin(etched, "Static"));
    HtmlPicture const picture = Capture(etched);
    EXPECT_EQ(PixelOf(picture, 20, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(PixelOf(picture, 20, 1), GetSysColor(COLOR_3DHIGHLIGHT));
}

TEST_F(SkinnedClassesTest, LinkWindowOverTheParentsBackground)
{
    HWND const control = Make(L"Link Window", L"Open the link", 0, RECT{10, 140, 130, 160}, kStaticId);
    ASSERT_TRUE(Skin(control, "Static"));
    EXPECT_NE(dynamic_cast<SkinControl*>(SkinRegistry().FindObject(control)), nullptr);
    EXPECT_EQ(SkinRegistry().FindObject(control)->TypeId(), 41u);
    HtmlPicture const picture = Capture(control);
    POINT origin{0, 0};
    MapWindowPoints(control, Parent(), &origin, 1);
    EXPECT_EQ(PixelOf(picture, 118, 1), PatternAt(origin.x + 118, origin.y + 1)) << "no window colour left";
    EXPECT_TRUE(SkinMatchesGolden(picture, SKIN_GOLDEN_DIR, "link_window"));
}

TEST_F(SkinnedClassesTest, MonthCalendarWithItsButtonPressed)
{
    HWND const control = Make(MONTHCAL_CLASSW, L"", MCS_NOTODAY, RECT{10, 10, 10, 10}, kStaticId);
    SYSTEMTIME day{2024, 3, 0, 10, 0, 0, 0, 0};
    SendMessageW(control, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&day));
    SendMessageW(control, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
    RECT size{};
    SendMessageW(control, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
    SetWindowPos(control, nullptr, 0, 0, size.right, size.bottom, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(Skin(control, "MonthCalendar"));
    auto* const object = dynamic_cast<SkinMonthCalendar*>(SkinRegistry().FindObject(control));
    ASSERT_NE(object, nullptr);
    auto const* record = dynamic_cast<SkinMonthCalendarObject const*>(SkinRegistry().CurrentSkin()->FindObjectByType(35));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(control, MCM_GETCOLOR, MCSC_BACKGROUND, 0)), static_cast<COLORREF>(record->mColor1));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(control, MCM_GETCOLOR, MCSC_TEXT, 0)), static_cast<COLORREF>(record->mColor2));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(control, MCM_GETCOLOR, MCSC_TITLEBK, 0)), static_cast<COLORREF>(record->mColors[1]));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(control, MCM_GETCOLOR, MCSC_TRAILINGTEXT, 0)), static_cast<COLORREF>(record->mColors[3]));
    RECT const previous = object->PreviousButton();
    ASSERT_FALSE(IsRectEmpty(&previous));
    EXPECT_TRUE(SkinMatchesGolden(Capture(control), SKIN_GOLDEN_DIR, "monthcal"));
    LPARAM const at = MAKELPARAM((previous.left + previous.right) / 2, (previous.top + previous.bottom) / 2);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(object->Pressed(), 1);
    EXPECT_TRUE(SkinMatchesGolden(Capture(control), SKIN_GOLDEN_DIR, "monthcal_pressed"));
    SendMessageW(control, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(object->Pressed(), 0);
}

TEST_F(SkinnedClassesTest, DateTimePickerClosedOpenAndDisabled)
{
    HWND const control = Make(DATETIMEPICK_CLASSW, L"", DTS_SHORTDATEFORMAT, RECT{10, 200, 170, 222}, kStaticId);
    SYSTEMTIME date{2024, 3, 0, 10, 13, 45, 30, 0};
    SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    ASSERT_TRUE(Skin(control, "DateTime"));
    EXPECT_TRUE(SkinMatchesGolden(Capture(control), SKIN_GOLDEN_DIR, "datetime_closed"));
    HtmlPicture open;
    OnParentMessage([&] {
        open = Capture(control);
        PostMessageW(Parent(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 250));
    });
    PostToParent();
    RECT client;
    GetClientRect(control, &client);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 8, client.bottom / 2));
    EXPECT_TRUE(SkinMatchesGolden(open, SKIN_GOLDEN_DIR, "datetime_open"));
    EnableWindow(control, FALSE);
    EXPECT_TRUE(SkinMatchesGolden(Capture(control), SKIN_GOLDEN_DIR, "datetime_disabled"));
}

TEST_F(SkinnedClassesTest, AnimationFramesPlainAndTransparent)
{
    for (DWORD style : {DWORD{0}, DWORD{ACS_TRANSPARENT}}) {
        HWND const control = Make(ANIMATE_CLASSW, L"", style | ACS_CENTER, RECT{10, 240, 50, 270}, kStaticId);
        ASSERT_TRUE(Skin(control, "Animate"));
        ASSERT_EQ(SendMessageW(control, ACM_OPENW, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(101))), 1);
        ASSERT_EQ(SendMessageW(control, ACM_PLAY, 1, MAKELPARAM(1, 1)), 1);
        ASSERT_TRUE(PumpUntil([&] { return CommandCount(kStaticId, ACN_STOP) > (style ? 1 : 0); }));
        EXPECT_TRUE(SkinMatchesGolden(Capture(control), SKIN_GOLDEN_DIR, style ? "animate_transparent" : "animate_plain"));
        DestroyWindow(control);
    }
}

// Every class: create, paint, a skin change, destroy, many times over; no GDI object stays.
TEST_F(SkinnedClassesTest, GdiBalancedOverManyCycles)
{
    struct Kind {
        wchar_t const* className;
        DWORD style;
        char const* record;
        bool clip;
    } const kinds[] = {
        {L"Static", SS_LEFT, "Static", false},
        {L"Static", SS_ICON, "Static", false},
        {L"Link Window", 0, "Static", false},
        {MONTHCAL_CLASSW, 0, "MonthCalendar", false},
        {DATETIMEPICK_CLASSW, 0, "DateTime", false},
        {ANIMATE_CLASSW, ACS_TRANSPARENT, "Animate", true},
    };
    long const before = SkinGdiLiveObjects();
    for (Kind const& kind : kinds) {
        for (int cycle = 0; cycle < 50; ++cycle) {
            HWND const control = Make(kind.className, L"Text", kind.style, RECT{10, 10, 200, 170}, kStaticId);
            ASSERT_TRUE(Skin(control, kind.record));
            if (kind.clip) SendMessageW(control, ACM_OPENW, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(101)));
            RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            if (cycle % 10 == 0) {
                ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
            }
            RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            DestroyWindow(control);
            Pump();
        }
        EXPECT_EQ(SkinGdiLiveObjects(), before) << "after the " << kind.record << " cycles";
    }
}

}  // namespace
