// What the skinned test dialog looks like on the default system (class 1: the system's own scroll
// bars): as opened, with a check box held down, a push button hovered and the combo box's drop
// button hot, and with every control disabled.
#include "controlsfixture.h"

#include "controls/skinborderedcontrol.h"
#include "support/skincapture.h"
#include "win/skindraw.h"
#include "support/testpointer.h"

namespace {

TEST_F(ControlsTest, RunsOnTheDefaultSystemClass)
{
    EXPECT_EQ(SkinOsClass(), 1);
}

TEST_F(ControlsTest, ListsAndEditsKeepTheSystemsBarsHere)
{
    OpenDialog();
    for (int id : {IDC_LIST, IDC_EDIT_MULTI}) {
        auto* const object = ObjectAs<SkinBorderedControl>(id);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_FALSE(object->BarsAttached()) << id;
    }
}

TEST_F(ControlsTest, GoldenAsOpened)
{
    OpenDialog();
    EXPECT_TRUE(SkinMatchesGolden(CaptureClient(Dialog()), SKIN_GOLDEN_DIR, "dialog_class1"));
}

TEST_F(ControlsTest, GoldenPressedHoveredAndHot)
{
    OpenDialog();
    HWND const combo = Item(IDC_COMBO_LIST);
    RECT client;
    GetClientRect(combo, &client);
    POINT at{client.right - 6, client.bottom / 2};
    ClientToScreen(combo, &at);
    MovePointerTo(at);
    SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 6, client.bottom / 2));
    SendMessageW(Item(IDC_PUSH), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    SendMessageW(Item(IDC_CHECK), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(SkinMatchesGolden(CaptureClient(Dialog()), SKIN_GOLDEN_DIR, "dialog_class1_pressed"));
    SendMessageW(Item(IDC_CHECK), WM_LBUTTONUP, 0, MAKELPARAM(-50, 5));
}

TEST_F(ControlsTest, GoldenAllDisabled)
{
    OpenDialog();
    for (HWND child = GetWindow(Dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) EnableWindow(child, FALSE);
    EXPECT_TRUE(SkinMatchesGolden(CaptureClient(Dialog()), SKIN_GOLDEN_DIR, "dialog_class1_disabled"));
}

}  // namespace
