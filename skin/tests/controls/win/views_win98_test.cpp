// A list view run as Windows 98 (operating-system class 3), where the toolkit cannot see the
// control's scroll-bar calls: its skinned bars are kept in step by the list view class itself.
#include "viewsfixture.h"

#include "api/vellumkit.h"
#include "controls/skinlistview.h"
#include "hooks/realuser32.h"
#include "registry/skinregistry.h"
#include "scrollbars/ncscrollbar.h"
#include "win/skindraw.h"

#include <commctrl.h>

#include <string>

namespace {

struct Bar {
    int min, max;
    UINT page;
    int pos;
};

Bar Skinned(HWND window, int bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    SkinNcGetScrollInfo(window, bar, &info);
    return {info.nMin, info.nMax, info.nPage, info.nPos};
}

// The list view's own state: in its skinned bars when its calls reach them, else in the system's.
Bar Own(HWND window, int bar)
{
    SCROLLINFO info;
    SkinReadOwnScrollInfo(window, bar, SkinControlCallsReachBars(window), info);
    return {info.nMin, info.nMax, info.nPage, info.nPos};
}

::testing::AssertionResult InStep(HWND window, int bar)
{
    Bar const s = Skinned(window, bar), o = Own(window, bar);
    if (s.min == o.min && s.max == o.max && s.page == o.page && s.pos == o.pos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "skinned " << s.min << ".." << s.max << " page " << s.page << " pos " << s.pos
                                         << ", own " << o.min << ".." << o.max << " page " << o.page << " pos " << o.pos;
}

class ListViewWin98 : public ViewsTest {
protected:
    // A report view of `rows` items 17 pixels high (a small image list 16 pixels high) and
    // `columns` columns 80 pixels wide, skinned.
    HWND MakeReport(int rows, int columns)
    {
        HWND const list = Make(WC_LISTVIEWW, LVS_REPORT, {10, 10, 210, 210}, nullptr, WS_EX_CLIENTEDGE);
        mImages = ImageList_Create(1, 16, ILC_COLOR24, 1, 0);
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(mImages));
        for (int c = 0; c < columns; ++c) {
            std::wstring const text = L"Column " + std::to_wstring(c + 1);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 80;
            column.pszText = const_cast<wchar_t*>(text.c_str());
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
        for (int i = 0; i < rows; ++i) {
            std::wstring const text = L"Row " + std::to_wstring(i);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<wchar_t*>(text.c_str());
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        EXPECT_EQ(SkinAttachControl(list, L"ListView", nullptr), 1);
        PumpViews();
        return list;
    }
    void TearDown() override
    {
        ViewsTest::TearDown();
        if (mImages) ImageList_Destroy(mImages);
    }

    HIMAGELIST mImages = nullptr;
};

TEST_F(ListViewWin98, RunsOnClassThree)
{
    EXPECT_EQ(SkinOsClass(), 3);
}

TEST_F(ListViewWin98, ThumbDraggedTenLinesShowsItemTenOnTop)
{
    HWND const list = MakeReport(100, 1);
    auto* const object = dynamic_cast<SkinListView*>(Object(list));
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->BarsAttached());
    // The common controls module imports the scroll-bar functions like any module: patched.
    EXPECT_TRUE(object->CallsReachBars());
    RECT item{};
    item.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)));
    ASSERT_EQ(item.bottom - item.top, 17);
    EXPECT_EQ(object->VerticalUnit(), 17);
    EXPECT_TRUE(InStep(list, SB_VERT));

    // Pressed on the thumb, just below the up arrow, and moved down until it stands at line 10.
    RECT client;
    GetClientRect(list, &client);
    POINT top{client.right, 0};
    ClientToScreen(list, &top);
    int const half = GetSystemMetrics(SM_CXVSCROLL) / 2;
    int const arrow = GetSystemMetrics(SM_CYVSCROLL);
    POINT at{top.x + half, top.y + arrow + 2};
    SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(at.x, at.y));
    SCROLLINFO track{};
    track.cbSize = sizeof track;
    track.fMask = SIF_TRACKPOS;
    for (int step = 0; step < client.bottom && track.nTrackPos < 10; ++step) {
        ++at.y;
        POINT p = at;
        ScreenToClient(list, &p);
        SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y)));
        SkinNcGetScrollInfo(list, SB_VERT, &track);
    }
    ASSERT_EQ(track.nTrackPos, 10) << "the drag never reached line 10";
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 10) << "while dragging";
    SendMessageW(list, WM_LBUTTONUP, 0, 0);
    PumpViews();
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 10);
    EXPECT_EQ(Own(list, SB_VERT).pos, 10);
    EXPECT_TRUE(InStep(list, SB_VERT));
}

TEST_F(ListViewWin98, AThumbTrackMessageOfItsOwnScrollsToItsPosition)
{
    HWND const list = MakeReport(100, 1);
    // A message whose 16 bits disagree with the bar's track position: the message's bits win.
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 5);
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    PumpViews();
    EXPECT_TRUE(InStep(list, SB_VERT));
}

TEST_F(ListViewWin98, AHorizontalThumbDragScrollsByPixels)
{
    HWND const list = MakeReport(5, 4);  // 320 pixels of columns in a narrower client
    ASSERT_GT(Skinned(list, SB_HORZ).max, 250);
    SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
    EXPECT_EQ(Own(list, SB_HORZ).pos, 50);
    RECT item{};
    item.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.left, -50) << "the items moved by 50 pixels";
    SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(Own(list, SB_HORZ).pos, 7);
    SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    PumpViews();
    EXPECT_TRUE(InStep(list, SB_HORZ));
}

TEST_F(ListViewWin98, AColumnWidenedThroughTheHeaderKeepsTheBarInStep)
{
    HWND const list = MakeReport(5, 2);
    HWND const header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    RECT first{};
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
    Bar const before = Own(list, SB_HORZ);
    // The divider after the first column dragged 150 pixels to the right.
    int const y = (first.bottom - first.top) / 2;
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.right - 1, y));
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.right + 60, y));
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.right + 150, y));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(first.right + 150, y));
    PumpViews();
    ASSERT_GT(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 200) << "the header drag did not widen the column";
    Bar const after = Own(list, SB_HORZ);
    int const total = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0) + SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    RECT client;
    GetClientRect(list, &client);
    EXPECT_GT(after.max, before.max);
    EXPECT_TRUE(InStep(list, SB_HORZ));
    // The skinned bar spans the columns and shows the client's width of them.
    Bar const skinned = Skinned(list, SB_HORZ);
    EXPECT_EQ(skinned.max + 1, total);
    EXPECT_EQ(static_cast<LONG>(skinned.page), client.right);
}

}  // namespace
