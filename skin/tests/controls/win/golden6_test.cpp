// What the skinned test dialog looks like where the toolkit draws the scroll bars (class 6): the
// lists and edits were filled before their bars were attached.
#include "controlsfixture.h"

#include "controls/skinborderedcontrol.h"
#include "support/skincapture.h"
#include "win/skindraw.h"

namespace {

TEST_F(ControlsTest, RunsOnClassSix)
{
    EXPECT_EQ(SkinOsClass(), 6);
}

TEST_F(ControlsTest, GoldenWithSkinnedBars)
{
    OpenDialog();
    for (int id : {IDC_LIST, IDC_EDIT_MULTI}) {
        auto* const object = ObjectAs<SkinBorderedControl>(id);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_TRUE(object->BarsAttached()) << id;
    }
    EXPECT_TRUE(SkinMatchesGolden(CaptureClient(Dialog()), SKIN_GOLDEN_DIR, "dialog_class6"));
}

}  // namespace
