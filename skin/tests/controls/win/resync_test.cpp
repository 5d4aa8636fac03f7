// On systems where the toolkit cannot see the scroll-bar calls a list box or an edit makes
// (operating-system class 3), the skinned bars are brought in step after every message that may
// change the control's scroll state.
#include "controlsfixture.h"

#include "controls/skinborderedcontrol.h"
#include "hooks/realuser32.h"
#include "scrollbars/ncscrollbar.h"
#include "win/skindraw.h"

#include <string>

namespace {

struct Bar {
    int min, max;
    UINT page;
    int pos;
};

Bar Skinned(HWND window)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    SkinNcGetScrollInfo(window, SB_VERT, &info);
    return {info.nMin, info.nMax, info.nPage, info.nPos};
}

Bar Own(HWND window)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    skinreal::GetScrollInfo(window, SB_VERT, &info);
    return {info.nMin, info.nMax, info.nPage, info.nPos};
}

::testing::AssertionResult InStep(HWND window)
{
    Bar const s = Skinned(window), o = Own(window);
    if (s.min == o.min && s.max == o.max && s.page == o.page && s.pos == o.pos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "skinned " << s.min << ".." << s.max << " page " << s.page << " pos " << s.pos
                                         << ", own " << o.min << ".." << o.max << " page " << o.page << " pos " << o.pos;
}

TEST_F(ControlsTest, RunsOnClassThree)
{
    EXPECT_EQ(SkinOsClass(), 3);
}

TEST_F(ControlsTest, ListBarFollowsItemsKeysAndSize)
{
    OpenDialog();
    HWND const list = Item(IDC_LIST);
    auto* const object = ObjectAs<SkinBorderedControl>(IDC_LIST);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->BarsAttached());
    EXPECT_TRUE(InStep(list));
    for (int i = 0; i < 10; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"More"));
    Pump();
    EXPECT_TRUE(InStep(list)) << "after LB_ADDSTRING";
    EXPECT_EQ(Skinned(list).max, 39);
    SendMessageW(list, LB_SETCURSEL, 39, 0);
    Pump();
    EXPECT_TRUE(InStep(list)) << "after LB_SETCURSEL";
    EXPECT_GT(Own(list).pos, 0);
    SetFocus(list);
    SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(list, WM_KEYUP, VK_HOME, 0);
    Pump();
    EXPECT_TRUE(InStep(list)) << "after Home";
    RECT r;
    GetWindowRect(list, &r);
    SetWindowPos(list, nullptr, 0, 0, r.right - r.left, (r.bottom - r.top) * 2, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_TRUE(InStep(list)) << "after WM_SIZE";
}

TEST_F(ControlsTest, EmptiedListKeepsItsBarUntilTheNextListedMessage)
{
    OpenDialog();
    HWND const list = Item(IDC_LIST);
    Bar const before = Skinned(list);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    Pump();
    EXPECT_EQ(Skinned(list).max, before.max);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Only"));
    Pump();
    EXPECT_TRUE(InStep(list));
}

TEST_F(ControlsTest, TypingIntoAMultiLineEditKeepsItsBarInStep)
{
    OpenDialog();
    HWND const edit = Item(IDC_EDIT_MULTI);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0x7FFF, 0x7FFF);
    for (int i = 0; i < 20; ++i) {
        for (wchar_t c : std::wstring(L"word\r")) SendMessageW(edit, WM_CHAR, c, 1);
    }
    Pump();
    EXPECT_TRUE(InStep(edit));
    SendMessageW(edit, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(edit, WM_KEYUP, VK_UP, 0);
    Pump();
    EXPECT_TRUE(InStep(edit));
}

}  // namespace
