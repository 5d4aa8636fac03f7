// The skinned animation control with the generated clips (make-test-clips.py): opening by
// resource id, resource name and path, the bad clips, playing with repeats, stopping, transparent
// frames, painting while playing, the temporary file, and threads and files balanced over many
// cycles with destroys and detaches while playing.
#include "staticsfixture.h"

#include "controls/skinanimate.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skincapture.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kAnimateId = 300;
// The clip's frame colours and its key colour at (0, 0) (make-test-clips.py).
constexpr COLORREF kFrames[4] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 200, 0)};
constexpr COLORREF kKey = RGB(255, 0, 255);

std::wstring ClipPath(wchar_t const* name)
{
    return std::wstring(SKIN_TEST_CLIPS) + L"\\" + name;
}

class AnimateTest : public StaticsTest {
protected:
    HWND MakeAnimate(DWORD style = 0)
    {
        HWND const control = Make(ANIMATE_CLASSW, L"", style, RECT{10, 10, 90, 70}, kAnimateId);
        EXPECT_TRUE(Skin(control, "Animate"));
        return control;
    }
    SkinAnimate* Object(HWND control) const { return dynamic_cast<SkinAnimate*>(SkinRegistry().FindObject(control)); }
    static LRESULT Open(HWND control, wchar_t const* name, HINSTANCE module = nullptr)
    {
        return SendMessageW(control, ACM_OPENW, reinterpret_cast<WPARAM>(module), reinterpret_cast<LPARAM>(name));
    }
    static bool Play(HWND control, int repeat, int first, int last)
    {
        return SendMessageW(control, ACM_PLAY, static_cast<WPARAM>(repeat), MAKELPARAM(first, last)) != 0;
    }
    bool WaitForStop(int stops)
    {
        return PumpUntil([&] { return CommandCount(kAnimateId, ACN_STOP) >= stops; });
    }
};

TEST_F(AnimateTest, OpensByResourceIdNameAndPath)
{
    HWND const control = MakeAnimate();
    SkinAnimate* const object = Object(control);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Open(control, MAKEINTRESOURCEW(101)), 1);
    EXPECT_FALSE(object->TempFile().empty());
    EXPECT_EQ(Open(control, L"CLIP"), 1);
    EXPECT_FALSE(object->TempFile().empty());
    EXPECT_EQ(Open(control, ClipPath(L"four.avi").c_str()), 1);
    EXPECT_TRUE(object->TempFile().empty()) << "a file of its own needs no copy";
    // Without ACS_CENTER the control takes the frame's size.
    RECT client;
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, 16);
    EXPECT_EQ(client.bottom, 12);
}

TEST_F(AnimateTest, BadClipsAreRefused)
{
    HWND const control = MakeAnimate();
    for (wchar_t const* name : {L"norate.avi", L"novideo.avi", L"missing.avi"})
        EXPECT_EQ(Open(control, ClipPath(name).c_str()), 0) << name;
    EXPECT_EQ(Open(control, MAKEINTRESOURCEW(999)), 0);
    EXPECT_EQ(Open(control, L"NOSUCHCLIP"), 0);
    EXPECT_FALSE(Play(control, 1, 0, -1)) << "nothing to play";
    EXPECT_EQ(CommandCount(kAnimateId, ACN_START), 0);
}

TEST_F(AnimateTest, ClipCutShortDrawsNoBrokenFrame)
{
    // Its headers are whole: the clip opens and its run ends; frames the decoder cannot give are
    // not drawn (no key pixel, no frame colour: the background only).
    HWND const control = MakeAnimate();
    ASSERT_EQ(Open(control, ClipPath(L"short.avi").c_str()), 1);
    ASSERT_TRUE(Play(control, 1, 0, -1));
    ASSERT_TRUE(WaitForStop(1));
    HtmlPicture const picture = Capture(control);
    int framePixels = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            COLORREF const pixel = PixelOf(picture, x, y);
            for (COLORREF frame : kFrames) framePixels += pixel == frame || pixel == kKey;
        }
    EXPECT_EQ(framePixels, 0);
}

TEST_F(AnimateTest, TemporaryFileLivesWhileTheClipIsOpen)
{
    HWND const control = MakeAnimate();
    ASSERT_EQ(Open(control, MAKEINTRESOURCEW(101)), 1);
    std::wstring const temp = Object(control)->TempFile();
    EXPECT_NE(GetFileAttributesW(temp.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Open(control, nullptr), 1);
    EXPECT_EQ(GetFileAttributesW(temp.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(AnimateTest, PlaysWithRepeatsAndEndsOnTheLastFrame)
{
    HWND const control = MakeAnimate();
    ASSERT_EQ(Open(control, ClipPath(L"four.avi").c_str()), 1);
    ASSERT_TRUE(Play(control, 2, 0, -1));
    EXPECT_EQ(CommandCount(kAnimateId, ACN_START), 1);
    EXPECT_EQ(SendMessageW(control, ACM_ISPLAYING, 0, 0), 1);
    ASSERT_TRUE(WaitForStop(1));
    EXPECT_EQ(CommandCount(kAnimateId, ACN_STOP), 1);
    EXPECT_FALSE(Object(control)->Playing());
    EXPECT_EQ(SkinAnimate::LiveWorkers(), 0);
    HtmlPicture const picture = Capture(control);
    EXPECT_EQ(PixelOf(picture, 8, 6), kFrames[3]);
    EXPECT_EQ(PixelOf(picture, 0, 0), kKey) << "not transparent: the key pixel is drawn";
}

TEST_F(AnimateTest, FramesPastTheClipAreClamped)
{
    HWND const control = MakeAnimate();
    ASSERT_EQ(Open(control, ClipPath(L"four.avi").c_str()), 1);
    ASSERT_TRUE(Play(control, 1, 10, 20));
    ASSERT_TRUE(WaitForStop(1));
    EXPECT_EQ(PixelOf(Capture(control), 8, 6), kFrames[3]);
}

TEST_F(AnimateTest, StopEndsAnEndlessRun)
{
    HWND const control = MakeAnimate();
    ASSERT_EQ(Open(control, ClipPath(L"four.avi").c_str()), 1);
    ASSERT_TRUE(Play(control, -1, 1, 2));
    EXPECT_EQ(SkinAnimate::LiveWorkers(), 1);
    EXPECT_EQ(SendMessageW(control, ACM_STOP, 0, 0), 1);
    EXPECT_EQ(SkinAnimate::LiveWorkers(), 0) << "Stop waits for the worker";
    EXPECT_EQ(CommandCount(kAnimateId, ACN_START), 1);
    EXPECT_EQ(CommandCount(kAnimateId, ACN_STOP), 1);
    EXPECT_EQ(SendMessageW(control, ACM_ISPLAYING, 0, 0), 0);
    Pump();
    EXPECT_EQ(CommandCount(kAnimateId, ACN_STOP), 1) << "no second stop";
}

TEST_F(AnimateTest, PaintWhilePlayingShowsTheCurrentFrame)
{
    HWND const control = MakeAnimate();
    ASSERT_EQ(Open(control, ClipPath(L"slow.avi").c_str()), 1);  // a frame every two seconds
    ASSERT_TRUE(Play(control, -1, 0, -1));
    InvalidateRect(control, nullptr, TRUE);
    EXPECT_EQ(PixelOf(Capture(control), 8, 6), kFrames[0]);
    SendMessageW(control, ACM_STOP, 0, 0);
}

TEST_F(AnimateTest, TransparentFramesShowTheParentUnderTheKey)
{
    HWND const control = MakeAnimate(ACS_TRANSPARENT);
    ASSERT_EQ(Open(control, ClipPath(L"four.avi").c_str()), 1);
    ASSERT_TRUE(Play(control, 1, 2, 2));
    ASSERT_TRUE(WaitForStop(1));
    HtmlPicture const picture = Capture(control);
    POINT origin{0, 0};
    MapWindowPoints(control, Parent(), &origin, 1);
    EXPECT_EQ(PixelOf(picture, 0, 0), PatternAt(origin.x, origin.y));
    EXPECT_EQ(PixelOf(picture, 8, 6), kFrames[2]);
}

TEST_F(AnimateTest, CentredFramesInALargerControl)
{
    HWND const control = MakeAnimate(ACS_CENTER);
    ASSERT_EQ(Open(control, ClipPath(L"four.avi").c_str()), 1);
    RECT client;
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, 80) << "ACS_CENTER keeps the control's size";
    HtmlPicture const picture = Capture(control);
    EXPECT_EQ(PixelOf(picture, 40, 30), kFrames[0]);
    EXPECT_EQ(PixelOf(picture, 32, 24), kKey);
    EXPECT_NE(PixelOf(picture, 2, 2), kFrames[0]) << "the background around the frame";
}

TEST_F(AnimateTest, TheRecordsOwnImageIsTheBorder)
{
    auto* const record = dynamic_cast<SkinAnimateObject*>(SkinRegistry().CurrentSkin()->FindObject("Animate"));
    ASSERT_NE(record, nullptr);
    // One pixel of the caption's blue, stretched over the whole ring.
    SkinImageRef border;
    std::snprintf(border.name, sizeof border.name, "%s", "frame");
    border.source = SkinRect{20, 10, 21, 11};
    border.mode = 2;
    COLORREF const blue = SkinImagePixel(SkinRegistry().CurrentSkin(), border);
    ASSERT_NE(blue, CLR_INVALID);
    record->mImage = border;

    HWND const control = Make(ANIMATE_CLASSW, L"", 0, RECT{10, 10, 90, 70}, kAnimateId);
    SetWindowLongPtrW(control, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    SetWindowPos(control, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ASSERT_TRUE(Skin(control, "Animate"));
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    HtmlPicture const skinned = Capture(control);
    int const w = skinned.width, h = skinned.height;
    for (POINT p : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}, POINT{1, h / 2}, POINT{w / 2, h - 2}})
        EXPECT_EQ(PixelOf(skinned, p.x, p.y), blue) << p.x << ", " << p.y;
    EXPECT_NE(PixelOf(skinned, w / 2, h / 2), blue) << "the client area is the control's own";

    // Without an image the control keeps its own border.
    record->mImage = SkinImageRef{};
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    HtmlPicture const own = Capture(control);
    EXPECT_NE(PixelOf(own, 0, 0), blue);
    EXPECT_NE(PixelOf(own, w - 1, h - 1), blue);
}

TEST_F(AnimateTest, ThreadsAndFilesBalanceOverManyCycles)
{
    for (int cycle = 0; cycle < 20; ++cycle) {
        HWND const control = MakeAnimate();
        ASSERT_EQ(Open(control, MAKEINTRESOURCEW(101)), 1);
        ASSERT_TRUE(Play(control, -1, 0, -1));
        SendMessageW(control, ACM_STOP, 0, 0);
        ASSERT_TRUE(Play(control, -1, 0, -1));
        EXPECT_EQ(Open(control, nullptr), 1);
        ASSERT_EQ(Open(control, L"CLIP"), 1);
        ASSERT_TRUE(Play(control, -1, 0, -1));
        if (cycle % 2) {
            DestroyWindow(control);  // while playing
        } else {
            SkinRegistry().Detach(control, false);  // the toolkit lets go while playing
            DestroyWindow(control);
        }
        Pump();
        EXPECT_EQ(SkinAnimate::LiveWorkers(), 0) << cycle;
    }
    EXPECT_EQ(CommandCount(kAnimateId, ACN_START), 60);
    EXPECT_EQ(CommandCount(kAnimateId, ACN_STOP), 60);
}

TEST_F(AnimateTest, AutoplayStartsOnOpen)
{
    HWND const control = MakeAnimate(ACS_AUTOPLAY);
    ASSERT_EQ(Open(control, ClipPath(L"four.avi").c_str()), 1);
    EXPECT_EQ(CommandCount(kAnimateId, ACN_START), 1);
    EXPECT_EQ(SkinAnimate::LiveWorkers(), 1);
    DestroyWindow(control);
    EXPECT_EQ(CommandCount(kAnimateId, ACN_STOP), 1);
}

}  // namespace
