// What the main view looks like, compared with golden pictures: a look-up in each edition and
// the reverse list showing the reverse look-up of the main list's selection. The view is sized to
// a 640 x 480 client area and drawn in a fixed font, with skinning off (the platform's look, the
// radios pushed like buttons); the pictures are read from the view's rectangle on the screen.
#include "capture_test_support.h"
#include "qwhotkeycapture.h"
#include "resultlist_test_support.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

using namespace frame_test;

namespace {

class ViewGoldenTest : public ViewTest {
protected:
    // The hot-key line shows only while word capture is available: a fake server that always
    // answers keeps the pictures independent of what the machine has registered.
    void SetUp() override
    {
        capture_test::gScript = &script_;
        previousCapture_ = SetCaptureCreate(capture_test::FakeCreate);
        ViewTest::SetUp();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        SetCaptureCreate(previousCapture_);
        capture_test::gScript = nullptr;
    }
    QWView* OpenSized(uint32_t flags)
    {
        theApp.SetSettingString(kQWSettingFont, L"DejaVu Sans");
        theApp.SetSettingInt(kQWSettingFontSize, 90);
        theApp.SetSettingInt(kQWSettingShowHotkey, 1);  // the full edition's hot-key line shows
        QWView* const view = Open(flags | kQWFlagSkinningOff);
        if (!view) return nullptr;
        // Grow the frame by what the view's client area lacks of 640 x 480.
        RECT client{};
        GetClientRect(view->Handle(), &client);
        RECT frame{};
        GetWindowRect(frame_->Handle(), &frame);
        SetWindowPos(frame_->Handle(), nullptr, 0, 0, frame.right - frame.left + 640 - client.right,
                     frame.bottom - frame.top + 480 - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
        GetClientRect(view->Handle(), &client);
        EXPECT_EQ(client.right, 640);
        EXPECT_EQ(client.bottom, 480);
        return view;
    }
    capture_test::ServerScript script_;
    QWCaptureCreate previousCapture_;
    // Looks `word` up as a user would (typed, then Enter), then leaves the focus on the main list
    // so that no caret blinks in the picture.
    void LookUp(QWView* view, std::wstring const& word)
    {
        SetFocus(view->Item(kQWIdSearchBox));
        Type(word);
        Key(VK_RETURN);
        SetFocus(view->MainList()->Handle());
        RedrawWindow(view->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
    }
};

TEST_F(ViewGoldenTest, ALookUpInEachEdition)
{
    struct Case {
        uint32_t flags;
        char const* golden;
    };
    Case const cases[] = {
        {kQWFullEditionFlags, "view-full-house"},
        {kQWBasicEditionFlags, "view-basic-house"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.golden);
        QWView* view = OpenSized(c.flags);
        ASSERT_NE(view, nullptr);
        LookUp(view, L"house");
        ASSERT_NE(Visible(view->MainList()).find(L"house"), std::wstring::npos);
        resultlist_test::ExpectMatchesGolden(resultlist_test::Capture(view->Handle()), c.golden);
        EXPECT_TRUE(DestroyFrame(frame_));
        Pump();
    }
}

TEST_F(ViewGoldenTest, TheReverseListShowsTheSelectionsReverseLookUp)
{
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    QWView* view = OpenSized(kQWFullEditionFlags);
    ASSERT_NE(view, nullptr);
    // "praised" stems to two headwords: the top one is selected and looked up in reverse.
    LookUp(view, L"praised");
    ASSERT_FALSE(view->MainList()->GetSelectedText().empty());
    ASSERT_TRUE(view->ReverseList()->IsVisible());
    ASSERT_NE(Visible(view->ReverseList()).find(view->MainList()->GetSelectedText()), std::wstring::npos);
    resultlist_test::ExpectMatchesGolden(resultlist_test::Capture(view->Handle()), "view-full-reverse");
}

}  // namespace
