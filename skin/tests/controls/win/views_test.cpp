// List views, tree views, headers and tab controls drawn from the default skin, in a plain test
// parent that answers the background request with a known pattern.
#include "viewsfixture.h"

#include "api/vellumkit.h"
#include "controls/skinheader.h"
#include "controls/skinlistview.h"
#include "controls/skintabcontrol.h"
#include "controls/skintreeview.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skincapture.h"
#include "win/skingdi.h"

#include <commctrl.h>

#include <string>

namespace {

std::string const kGoldens = SKIN_GOLDEN_DIR;

COLORREF PixelOf(HtmlPicture const& p, int x, int y)
{
    std::uint32_t const v = p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

template <typename Record>
Record* CurrentRecord(char const* name)
{
    SkinDataManager* skin = SkinRegistry().CurrentSkin();
    return skin ? dynamic_cast<Record*>(skin->FindObject(name)) : nullptr;
}

void AddTab(HWND tab, int index, wchar_t const* text, int image = -1)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<wchar_t*>(text);
    item.iImage = image;
    SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void AddHeaderItem(HWND header, int index, wchar_t const* text, int width, int format)
{
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<wchar_t*>(text);
    item.cxy = width;
    item.fmt = format | HDF_STRING;
    SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// A 16 x 16 image list of one solid picture (its own colour on every machine).
HIMAGELIST SolidImageList(COLORREF colour)
{
    HIMAGELIST const list = ImageList_Create(16, 16, ILC_COLOR24, 1, 0);
    HDC const screen = GetDC(nullptr);
    HDC const mem = CreateCompatibleDC(screen);
    HBITMAP const bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ const old = SelectObject(mem, bitmap);
    HBRUSH const brush = CreateSolidBrush(colour);
    RECT r{0, 0, 16, 16};
    FillRect(mem, &r, brush);
    DeleteObject(brush);
    SelectObject(mem, old);
    ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return list;
}

// ---- list view and tree view colours

TEST_F(ViewsTest, ListViewTakesItsColoursFromTheRecordAndGivesThemBack)
{
    HWND const list = Make(WC_LISTVIEWW, LVS_REPORT, {10, 10, 210, 160}, nullptr, WS_EX_CLIENTEDGE);
    SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(1, 2, 3));
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, RGB(4, 5, 6));
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, RGB(7, 8, 9));
    ASSERT_EQ(SkinAttachControl(list, L"ListView", nullptr), 1);
    auto const* record = CurrentRecord<SkinScrollControlObject>("ListView");
    ASSERT_NE(record, nullptr);
    // Sent during the attach: in place before any message runs.
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(record->mColor1));
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0), static_cast<LRESULT>(record->mColor1));
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(record->mColor2));

    auto skin = DefaultSkin();
    auto* changed = dynamic_cast<SkinScrollControlObject*>(skin->FindObject("ListView"));
    ASSERT_NE(changed, nullptr);
    changed->mColor1 = RGB(200, 210, 220);
    changed->mColor2 = RGB(90, 0, 40);
    UseSkin(std::move(skin));
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(200, 210, 220)));
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(200, 210, 220)));
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(90, 0, 40)));

    ASSERT_TRUE(SkinRegistry().Detach(list, false));
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(1, 2, 3)));
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(4, 5, 6)));
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(7, 8, 9)));
}

TEST_F(ViewsTest, TreeViewTakesItsColoursWhenThePostedSetUpRuns)
{
    HWND const tree = Make(WC_TREEVIEWW, TVS_HASLINES, {10, 10, 210, 160}, nullptr, WS_EX_CLIENTEDGE);
    SendMessageW(tree, TVM_SETTEXTCOLOR, 0, RGB(7, 8, 9));
    ASSERT_EQ(SkinAttachControl(tree, L"TreeView", nullptr), 1);
    auto const* record = CurrentRecord<SkinTreeViewObject>("TreeView");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(7, 8, 9))) << "posted, not yet run";
    PumpViews();
    EXPECT_EQ(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(record->mColor2));
    EXPECT_EQ(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(record->mColor1));
    EXPECT_EQ(SendMessageW(tree, TVM_GETLINECOLOR, 0, 0), static_cast<LRESULT>(record->mValue));

    auto skin = DefaultSkin();
    auto* changed = dynamic_cast<SkinTreeViewObject*>(skin->FindObject("TreeView"));
    ASSERT_NE(changed, nullptr);
    changed->mColor1 = RGB(10, 20, 30);
    changed->mColor2 = RGB(240, 230, 220);
    changed->mValue = RGB(1, 99, 1);
    UseSkin(std::move(skin));
    EXPECT_EQ(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(10, 20, 30)));
    EXPECT_EQ(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(240, 230, 220)));
    EXPECT_EQ(SendMessageW(tree, TVM_GETLINECOLOR, 0, 0), static_cast<LRESULT>(RGB(1, 99, 1)));

    ASSERT_TRUE(SkinRegistry().Detach(tree, false));
    EXPECT_EQ(SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(7, 8, 9)));
}

TEST_F(ViewsTest, OwnerDrawnListViewsAndTabControlsStayNative)
{
    HWND const list = Make(WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDRAWFIXED, {10, 10, 210, 160}, nullptr);
    HWND const tab = Make(WC_TABCONTROLW, TCS_OWNERDRAWFIXED, {220, 10, 420, 160}, nullptr);
    EXPECT_EQ(SkinAttachControl(list, L"ListView", nullptr), 0);
    EXPECT_EQ(SkinAttachControl(tab, L"Tab", nullptr), 0);
    EXPECT_EQ(Object(list), nullptr);
    EXPECT_EQ(Object(tab), nullptr);
}

// ---- pictures

TEST_F(ViewsTest, ListAndTreeViewPictures)
{
    HWND const list = Make(WC_LISTVIEWW, LVS_REPORT, {10, 10, 210, 130}, nullptr, WS_EX_CLIENTEDGE);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 90;
    column.pszText = const_cast<wchar_t*>(L"Word");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.pszText = const_cast<wchar_t*>(L"Meaning");
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 4; ++i) {
        std::wstring const text = L"Entry " + std::to_wstring(i + 1);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(text.c_str());
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ASSERT_EQ(SkinAttachControl(list, L"ListView", nullptr), 1);
    HWND const header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(SkinAttachControl(header, L"Header", nullptr), 1);

    HWND const tree = Make(WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, {220, 10, 420, 130}, nullptr,
                           WS_EX_CLIENTEDGE);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(L"Nouns");
    auto const root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.hParent = root;
    for (wchar_t const* text : {L"house", L"tree", L"word"}) {
        insert.item.pszText = const_cast<wchar_t*>(text);
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    ASSERT_EQ(SkinAttachControl(tree, L"TreeView", nullptr), 1);
    PumpViews();
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(list), kGoldens, "listview"));
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(tree), kGoldens, "treeview"));
}

TEST_F(ViewsTest, HeaderAlignsAndCutsItsTexts)
{
    HWND const header = Make(WC_HEADERW, HDS_HORZ | HDS_BUTTONS, {10, 10, 410, 34}, nullptr);
    AddHeaderItem(header, 0, L"Left", 80, HDF_LEFT);
    AddHeaderItem(header, 1, L"Centre", 90, HDF_CENTER);
    AddHeaderItem(header, 2, L"Right aligned and far too long", 110, HDF_RIGHT);
    AddHeaderItem(header, 3, L"Both", 90, HDF_CENTER | HDF_RIGHT);
    ASSERT_EQ(SkinAttachControl(header, L"Header", nullptr), 1);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(header), kGoldens, "header"));
}

TEST(HeaderTextFormat, AlignmentBits)
{
    UINT const base = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    EXPECT_EQ(SkinHeaderTextFormat(HDF_LEFT), base);
    EXPECT_EQ(SkinHeaderTextFormat(HDF_CENTER), base | DT_CENTER);
    EXPECT_EQ(SkinHeaderTextFormat(HDF_RIGHT), base | DT_RIGHT);
    EXPECT_EQ(SkinHeaderTextFormat(HDF_CENTER | HDF_RIGHT), base | DT_CENTER | DT_RIGHT);
    EXPECT_EQ(SkinHeaderTextFormat(HDF_RIGHT | HDF_STRING | HDF_IMAGE), base | DT_RIGHT);
}

struct TabCase {
    char const* golden;
    DWORD style;
    RECT at;
};

class TabPictures : public ViewsTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabPictures, EverySideAndState)
{
    TabCase const c = GetParam();
    HWND const tab = Make(WC_TABCONTROLW, c.style, c.at, nullptr);
    HIMAGELIST const images = SolidImageList(RGB(200, 40, 40));
    SendMessageW(tab, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    AddTab(tab, 0, L"One", 0);
    AddTab(tab, 1, L"Two");
    AddTab(tab, 2, L"Three");
    AddTab(tab, 3, L"Four");
    SendMessageW(tab, TCM_SETCURSEL, 1, 0);
    SendMessageW(tab, TCM_HIGHLIGHTITEM, 2, MAKELPARAM(TRUE, 0));
    if (c.style & TCS_BUTTONS) {
        TCITEMW item{};
        item.mask = TCIF_STATE;
        item.dwStateMask = TCIS_BUTTONPRESSED;
        item.dwState = TCIS_BUTTONPRESSED;
        SendMessageW(tab, TCM_SETITEMW, 3, reinterpret_cast<LPARAM>(&item));
    }
    if (c.style & WS_DISABLED) EnableWindow(tab, FALSE);
    ASSERT_EQ(SkinAttachControl(tab, L"Tab", nullptr), 1);
    PumpViews();
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(tab), kGoldens, c.golden));
    DestroyWindow(tab);
    ImageList_Destroy(images);
}

INSTANTIATE_TEST_SUITE_P(Sides, TabPictures,
                         ::testing::Values(TabCase{"tab_top", 0, {10, 10, 300, 130}},
                                           TabCase{"tab_bottom", TCS_BOTTOM, {10, 10, 300, 130}},
                                           TabCase{"tab_left", TCS_VERTICAL | TCS_MULTILINE, {10, 10, 200, 250}},
                                           TabCase{"tab_right", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, {10, 10, 200, 250}},
                                           TabCase{"tab_buttons", TCS_BUTTONS, {10, 10, 300, 130}},
                                           TabCase{"tab_disabled", WS_DISABLED, {10, 10, 300, 130}}));

// ---- the tab page behind the controls on it

LRESULT CALLBACK PageChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC const dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The control asks the tab control under it, as a transparent control of the toolkit does.
        auto const painter = reinterpret_cast<HWND>(GetWindowLongPtrW(window, GWLP_USERDATA));
        SendMessageW(painter, 0x1795, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakePageChild(HWND parent, HWND tab, RECT const& at)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PageChildProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SorvoPageChild";
    RegisterClassW(&wc);
    HWND const child = CreateWindowExW(0, L"SorvoPageChild", L"", WS_CHILD | WS_VISIBLE, at.left, at.top, at.right - at.left,
                                       at.bottom - at.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tab));
    return child;
}

TEST_F(ViewsTest, AControlOnAPageShowsThePageBehindIt)
{
    HWND const tab = Make(WC_TABCONTROLW, WS_CLIPSIBLINGS, {10, 10, 250, 170}, L"Tab");
    AddTab(tab, 0, L"Page");
    HWND const child = MakePageChild(ParentWindow(), tab, {40, 60, 120, 100});
    ASSERT_EQ(SendMessageW(tab, 0x1795, 0, reinterpret_cast<LPARAM>(child)), 0) << "no context: nothing painted";
    InvalidateRect(child, nullptr, TRUE);
    PumpViews();
    HtmlPicture const picture = SkinCaptureWindow(child);
    ASSERT_EQ(picture.width, 80);
    // The page's fill everywhere: the child lies inside the page frame.
    EXPECT_EQ(PixelOf(picture, 0, 0), RGB(247, 248, 250));
    EXPECT_EQ(PixelOf(picture, 40, 20), RGB(247, 248, 250));
    EXPECT_EQ(PixelOf(picture, 79, 39), RGB(247, 248, 250));
    DestroyWindow(child);
}

// What the tab control hands a control over its tabs, read into a 32-bit picture.
COLORREF BackgroundPixel(HWND tab, HWND control, int x, int y)
{
    RECT r;
    GetClientRect(control, &r);
    HDC const screen = GetDC(nullptr);
    HDC const mem = CreateCompatibleDC(screen);
    HBITMAP const bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ const old = SelectObject(mem, bitmap);
    COLORREF pixel = CLR_INVALID;
    if (SendMessageW(tab, 0x1795, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(control)) == 1) pixel = GetPixel(mem, x, y);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return pixel;
}

TEST_F(ViewsTest, TheKeptPictureFollowsEveryChangeOfTheTabs)
{
    HWND const tab = Make(WC_TABCONTROLW, WS_CLIPSIBLINGS, {10, 10, 250, 170}, L"Tab");
    AddTab(tab, 0, L"First");
    AddTab(tab, 1, L"Second");
    PumpViews();
    RECT second{};
    ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    // A control lying over the second tab.
    HWND const child = MakePageChild(ParentWindow(), tab, {10 + second.left, 10 + second.top, 10 + second.right, 10 + second.bottom});
    PumpViews();
    int const x = (second.right - second.left) / 2, y = 1;  // the selected image's accent row
    COLORREF const normal = BackgroundPixel(tab, child, x, y);
    EXPECT_EQ(BackgroundPixel(tab, child, x, y), normal) << "kept: the same picture again";
    // Each change is seen at once, without waiting for the tab control's own paint.
    SendMessageW(tab, TCM_SETCURSEL, 1, 0);
    COLORREF const selected = BackgroundPixel(tab, child, x, y);
    EXPECT_NE(selected, normal);
    ValidateRect(tab, nullptr);
    SendMessageW(tab, TCM_SETCURSEL, 0, 0);
    EXPECT_EQ(BackgroundPixel(tab, child, x, y), normal);
    ValidateRect(tab, nullptr);
    EnableWindow(tab, FALSE);
    EXPECT_NE(BackgroundPixel(tab, child, x, y), normal) << "disabled";
    EnableWindow(tab, TRUE);
    ValidateRect(tab, nullptr);
    auto skin = DefaultSkin();
    auto* record = dynamic_cast<SkinTabObject*>(skin->FindObject("Tab"));
    ASSERT_NE(record, nullptr);
    record->mTabs[0] = record->mTabs[1];  // normal tabs look selected
    UseSkin(std::move(skin));
    ValidateRect(tab, nullptr);
    EXPECT_EQ(BackgroundPixel(tab, child, x, y), selected) << "after a skin change";
    DestroyWindow(child);
}

TEST_F(ViewsTest, SiblingsOverTheTabControlAreNotPaintedOver)
{
    HWND const tab = Make(WC_TABCONTROLW, WS_CLIPSIBLINGS, {10, 10, 250, 170}, L"Tab");
    AddTab(tab, 0, L"Page");
    HWND const child = MakePageChild(ParentWindow(), tab, {40, 60, 120, 100});
    // A black child under the tab control in the z-order: only the tab control's own clip region
    // keeps it from being painted over.
    SetWindowLongPtrW(child, GWLP_USERDATA, 0);
    SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    InvalidateRect(child, nullptr, TRUE);
    PumpViews();
    InvalidateRect(tab, nullptr, FALSE);
    UpdateWindow(tab);
    HtmlPicture const picture = SkinCaptureWindow(ParentWindow());
    RECT parentOnScreen, clientOnScreen{0, 0, 0, 0};
    GetWindowRect(ParentWindow(), &parentOnScreen);
    MapWindowPoints(ParentWindow(), nullptr, reinterpret_cast<POINT*>(&clientOnScreen), 1);
    int const dx = clientOnScreen.left - parentOnScreen.left, dy = clientOnScreen.top - parentOnScreen.top;
    EXPECT_EQ(PixelOf(picture, dx + 80, dy + 80), RGB(0, 0, 0)) << "the sibling over the page";
    EXPECT_EQ(PixelOf(picture, dx + 20, dy + 150), RGB(247, 248, 250)) << "the page beside it";
    DestroyWindow(child);
}

TEST_F(ViewsTest, ATransparentTabBackgroundIsTheParents)
{
    auto skin = DefaultSkin();
    auto* record = dynamic_cast<SkinTabObject*>(skin->FindObject("Tab"));
    ASSERT_NE(record, nullptr);
    record->mValue6 = 1;
    UseSkin(std::move(skin));
    HWND const tab = Make(WC_TABCONTROLW, 0, {10, 10, 250, 130}, L"Tab");
    AddTab(tab, 0, L"One");
    HtmlPicture const picture = SkinCaptureWindow(tab);
    EXPECT_GT(ViewsParent().backgroundRequests, 0);
    // Right of the only tab, above the page: the parent's pattern.
    for (int x : {200, 201, 202, 203, 204, 205, 206, 207})
        EXPECT_EQ(PixelOf(picture, x, 4), PatternAt(10 + x, 10 + 4)) << "x " << x;
}

// ---- bad input and balance

TEST_F(ViewsTest, LongTextsAreCutNotOverrun)
{
    std::wstring const longText(5000, L'W');
    HWND const tab = Make(WC_TABCONTROLW, 0, {10, 10, 250, 130}, L"Tab");
    AddTab(tab, 0, longText.c_str());
    AddTab(tab, 1, L"Short");
    HWND const header = Make(WC_HEADERW, HDS_HORZ, {10, 140, 410, 164}, L"Header");
    AddHeaderItem(header, 0, longText.c_str(), 200, HDF_RIGHT);
    AddHeaderItem(header, 1, L"Short", 100, HDF_LEFT);
    HtmlPicture const tabPicture = SkinCaptureWindow(tab);
    HtmlPicture const headerPicture = SkinCaptureWindow(header);
    EXPECT_EQ(tabPicture.width, 240);
    EXPECT_EQ(headerPicture.width, 400);
    EXPECT_NE(Object(tab), nullptr);
    EXPECT_NE(Object(header), nullptr);
}

TEST_F(ViewsTest, WithoutARecordTheControlsPaintThemselves)
{
    HWND const tab = Make(WC_TABCONTROLW, 0, {10, 10, 250, 130}, nullptr);
    AddTab(tab, 0, L"One");
    HWND const header = Make(WC_HEADERW, HDS_HORZ, {10, 140, 410, 164}, nullptr);
    AddHeaderItem(header, 0, L"One", 100, HDF_LEFT);
    HtmlPicture const nativeTab = SkinCaptureWindow(tab);
    HtmlPicture const nativeHeader = SkinCaptureWindow(header);
    {
        SkinTabControl tabObject(nullptr);
        SkinHeader headerObject(nullptr);
        ASSERT_TRUE(tabObject.Attach(tab));
        ASSERT_TRUE(headerObject.Attach(header));
        EXPECT_EQ(SendMessageW(tab, 0x1795, 0, reinterpret_cast<LPARAM>(header)), 0);
        InvalidateRect(tab, nullptr, TRUE);
        InvalidateRect(header, nullptr, TRUE);
        EXPECT_TRUE(SkinCaptureWindow(tab).pixels == nativeTab.pixels);
        EXPECT_TRUE(SkinCaptureWindow(header).pixels == nativeHeader.pixels);
        tabObject.Detach();
        headerObject.Detach();
    }
}

TEST_F(ViewsTest, EraseNeverErasesTabsOrHeaders)
{
    HWND const tab = Make(WC_TABCONTROLW, 0, {10, 10, 250, 130}, L"Tab");
    HWND const header = Make(WC_HEADERW, HDS_HORZ, {10, 140, 410, 164}, L"Header");
    HDC const screen = GetDC(nullptr);
    HDC const mem = CreateCompatibleDC(screen);
    HBITMAP const bitmap = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ const old = SelectObject(mem, bitmap);
    for (HWND window : {tab, header}) {
        SetPixelV(mem, 2, 2, RGB(1, 2, 3));
        EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0), 1);
        EXPECT_EQ(GetPixel(mem, 2, 2), RGB(1, 2, 3));
    }
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST_F(ViewsTest, FiftyCyclesOfEachClassLeaveNoGdiObject)
{
    long const before = SkinGdiLiveObjects();
    struct Kind {
        wchar_t const* className;
        DWORD style;
        wchar_t const* record;
    } const kinds[] = {
        {WC_LISTVIEWW, LVS_REPORT, L"ListView"},
        {WC_TREEVIEWW, TVS_HASLINES, L"TreeView"},
        {WC_HEADERW, HDS_HORZ, L"Header"},
        {WC_TABCONTROLW, TCS_VERTICAL | TCS_MULTILINE, L"Tab"},
        {WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, L"Tab"},
    };
    for (Kind const& kind : kinds) {
        for (int cycle = 0; cycle < 50; ++cycle) {
            HWND const window = Make(kind.className, kind.style, {10, 10, 250, 170}, kind.record, WS_EX_CLIENTEDGE);
            if (lstrcmpW(kind.className, WC_TABCONTROLW) == 0) {
                AddTab(window, 0, L"One");
                AddTab(window, 1, L"Two");
            } else if (lstrcmpW(kind.className, WC_HEADERW) == 0) {
                AddHeaderItem(window, 0, L"One", 60, HDF_CENTER);
            }
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
            UseSkin(DefaultSkin());
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
            ASSERT_NE(Object(window), nullptr);
            DestroyWindow(window);
            PumpViews();
        }
    }
    EXPECT_EQ(SkinGdiLiveObjects(), before);
}

}  // namespace
