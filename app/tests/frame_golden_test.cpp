// The toolbar as people see it: the full edition in English, drawn on the screen, compared with
// a golden picture within a tolerance. A failure writes toolbar.actual.png and toolbar.diff.png
// into the working folder; SORVO_UPDATE_GOLDENS=1 writes the golden (look at it before
// committing).
#include "frame_test_support.h"

#include "htmlpng.h"

#include <cstdlib>

using namespace frame_test;

namespace {

bool Updating()
{
    char const* flag = std::getenv("SORVO_UPDATE_GOLDENS");
    return flag && std::string(flag) == "1";
}

// The screen's pixels inside `rect`.
HtmlPicture Capture(RECT const& rect)
{
    HtmlPicture picture;
    picture.width = rect.right - rect.left;
    picture.height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC const screen = GetDC(nullptr);
    HDC const memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP const bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ const old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    auto const* pixels = static_cast<uint32_t const*>(bits);
    picture.pixels.assign(pixels, pixels + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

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
    UpdateWindow(toolbar);
    GdiFlush();
    Sleep(200);  // the X server shows what was drawn
    RECT rect{};
    GetWindowRect(toolbar, &rect);
    HtmlPicture const actual = Capture(rect);
    EXPECT_TRUE(DestroyFrame(frame));

    std::string const path = std::string("Z:") + SORVO_APP_GOLDEN_DIR + "/toolbar.png";
    if (Updating()) {
        ASSERT_TRUE(htmlWritePng(path, actual)) << path;
        return;
    }
    HtmlPicture golden;
    ASSERT_TRUE(htmlReadPng(path, golden)) << "no golden " << path << " (SORVO_UPDATE_GOLDENS=1 writes it)";
    bool const sameSize = golden.width == actual.width && golden.height == actual.height;
    int differing = 0;
    HtmlPicture diff = actual;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            uint32_t const a = actual.at(x, y);
            uint32_t const g = sameSize ? golden.at(x, y) : 0xFFFFFFFF;
            int worst = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                int const d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((g >> shift) & 0xFF);
                worst = std::max(worst, d < 0 ? -d : d);
            }
            bool const bad = worst > 24;
            differing += bad ? 1 : 0;
            diff.pixels[static_cast<size_t>(y) * static_cast<size_t>(actual.width) + static_cast<size_t>(x)] =
                bad ? 0xFF0000 : (a & 0xFEFEFE) / 2 + 0x7F7F7F;
        }
    }
    int const allowed = actual.width * actual.height / 200;  // half a percent of the pixels
    if (!sameSize || differing > allowed) {
        htmlWritePng("toolbar.actual.png", actual);
        htmlWritePng("toolbar.diff.png", diff);
    }
    EXPECT_TRUE(sameSize) << "golden " << golden.width << "x" << golden.height << ", drawn " << actual.width << "x"
                          << actual.height;
    EXPECT_LE(differing, allowed) << differing << " pixels differ from " << path;
}

}  // namespace
