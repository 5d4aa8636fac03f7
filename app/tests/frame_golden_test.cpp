// The toolbar as people see it: the full edition in English, drawn on the screen, compared with
// a golden picture within a tolerance. A failure writes toolbar.actual.png and toolbar.diff.png
// beside the golden; SORVO_UPDATE_GOLDENS=1 writes the golden (look at it before
// committing).
#include "frame_test_support.h"

#include "support/skincapture.h"

#include <windows.h>
#include <commctrl.h>

using namespace frame_test;

namespace {

class FrameGoldenTest : public FrameTest {};

TEST_F(FrameGoldenTest, TheToolbarLooksAsDrawn)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->RestoreWindowPlacement();
    frame->SetHistoryButtons(true, true);  // an empty history: both arrows grey
    // The toolbar spans the frame: a fixed width keeps the picture independent of the screen
    // size the default placement is computed from (a virtual desktop makes it smaller).
    SetWindowPos(frame->Handle(), HWND_TOPMOST, 0, 0, 320, 240, SWP_NOMOVE);
    UpdateWindow(frame->Handle());
    Pump();
    HWND const toolbar = frame->GetToolBar().Handle();
    // The picture is the toolbar at rest. The pointer rests where an earlier program left it (Wine
    // moves the X pointer only when it can grab it, so a test cannot always put it elsewhere), and
    // a frame shown under it makes a button hot when Wine reports the pointer entering: the
    // toolbar is told the pointer has left until no report comes after. Wine hands what was
    // drawn to the X server when the queue is next read, so the last repaint is pumped too.
    for (int attempt = 0; attempt < 20; ++attempt) {
        SendMessageW(toolbar, WM_MOUSELEAVE, 0, 0);
        UpdateWindow(toolbar);
        Sleep(50);
        Pump();
        if (SendMessageW(toolbar, TB_GETHOTITEM, 0, 0) < 0) break;
    }
    GdiFlush();
    Sleep(200);  // the X server shows what was drawn
    RECT rect{};
    GetWindowRect(toolbar, &rect);
    HtmlPicture const actual = SkinReadScreen(rect);
    EXPECT_TRUE(DestroyFrame(frame));

    // 0.5 % of the pixels may differ by more than 24 in a channel.
    EXPECT_TRUE(SkinMatchesGolden(actual, SORVO_APP_GOLDEN_DIR, "toolbar", 24, 5));
}

}  // namespace
