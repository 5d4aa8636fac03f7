// Golden pictures of the two dialogs' client areas as people see them (skinning is not involved
// here), compared with the renderer's tolerance. A failure writes <name>.actual.png beside the
// test. Goldens change only when SORVO_UPDATE_GOLDENS=1 is set; look at them before committing.
#include "controller_test_support.h"
#include "htmlpng.h"
#include "module_dialog.h"
#include "progress_dialog.h"
#include "test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using update_test::ScopedDialogHook;

std::string GoldenPath(char const* name)
{
    // The golden folder is a path of the build machine; Wine sees it under drive Z:.
    return std::string("Z:") + SORVO_UPDATE_GOLDEN_DIR + "/" + name + ".png";
}

// The client area of `window` as it is on the screen.
HtmlPicture Capture(HWND window)
{
    UpdateWindow(window);
    classlib_test::PumpUntil([] { return false; }, 200);
    RECT client{};
    GetClientRect(window, &client);
    HtmlPicture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC const screen = GetDC(window);
    HDC const memory = CreateCompatibleDC(screen);
    HBITMAP const bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ const old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    auto const* pixels = static_cast<std::uint32_t const*>(bits);
    picture.pixels.assign(pixels, pixels + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (std::uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return picture;
}

void ExpectGolden(char const* name, HtmlPicture const& actual)
{
    std::string const path = GoldenPath(name);
    char const* flag = std::getenv("SORVO_UPDATE_GOLDENS");
    if (flag && std::string(flag) == "1") {
        ASSERT_TRUE(htmlWritePng(path, actual)) << path;
        return;
    }
    HtmlPicture golden;
    ASSERT_TRUE(htmlReadPng(path, golden)) << "no golden " << path << " (SORVO_UPDATE_GOLDENS=1 writes it)";
    bool const sameSize = golden.width == actual.width && golden.height == actual.height;
    int differing = 0;
    for (int y = 0; sameSize && y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            std::uint32_t const a = actual.at(x, y);
            std::uint32_t const g = golden.at(x, y);
            int worst = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                int const d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((g >> shift) & 0xFF);
                worst = std::max(worst, d < 0 ? -d : d);
            }
            differing += worst > 40 ? 1 : 0;  // antialiasing may shift edges a little
        }
    }
    int const allowed = actual.width * actual.height / 100;  // 1 % of the pixels
    if (!sameSize || differing > allowed) htmlWritePng(std::string(name) + ".actual.png", actual);
    EXPECT_TRUE(sameSize) << "golden " << golden.width << "x" << golden.height << ", drawn " << actual.width << "x"
                          << actual.height;
    EXPECT_LE(differing, allowed) << differing << " pixels differ from " << path;
}

TEST(UpdateGolden, ProgressDialog)
{
    update_test::Sink sink;
    QWProgressDialog dialog(nullptr, GetDesktopWindow());
    std::wstring const label = L"Downloading freedict-eng-fra.exe...";
    SendMessageW(dialog.Handle(), QWProgressDialog::kLabelMessage, 0, reinterpret_cast<LPARAM>(label.c_str()));
    SendMessageW(dialog.Handle(), QWProgressDialog::kStepMessage, 140, 400);
    SetWindowPos(dialog.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ExpectGolden("progress-dialog", Capture(dialog.Handle()));
}

TEST(UpdateGolden, ModuleDownloadDialog)
{
    update_test::Sink sink;
    std::wstring const list =
        L"<plist><array>"
        L"<dict><key>URL</key><string>http://h/en-fr.exe</string><key>type</key><string>dictionary</string>"
        L"<key>language1</key><string>English</string><key>language2</key><string>French</string>"
        L"<key>product</key><integer>0</integer><key>uncompressedsize</key><integer>1000</integer>"
        L"<key>downloadsize</key><integer>1572864</integer></dict>"
        L"<dict><key>URL</key><string>http://h/en-de.exe</string><key>type</key><string>dictionary</string>"
        L"<key>language1</key><string>English</string><key>language2</key><string>German</string>"
        L"<key>product</key><integer>0</integer><key>uncompressedsize</key><integer>5</integer>"
        L"<key>downloadsize</key><integer>734003</integer></dict>"
        L"</array></plist>";
    HtmlPicture picture;
    ScopedDialogHook hook([&](classlib::Dialog& dialog) {
        SetWindowPos(dialog.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
        picture = Capture(dialog.Handle());
        PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    QWModuleDownloadDialog dialog(list, {{1, 2, 0, 999}}, {});
    dialog.DoModal(GetDesktopWindow());
    ExpectGolden("module-download-dialog", picture);
}

}  // namespace
