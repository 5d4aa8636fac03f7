// Golden pictures of the two dialogs' client areas as people see them (skinning is not involved
// here), compared with the renderer's tolerance. A failure writes <name>.actual.png and <name>.diff.png
// beside the golden. Goldens change only when SORVO_UPDATE_GOLDENS=1 is set; look at them before committing.
#include "controller_test_support.h"
#include "module_dialog.h"
#include "progress_dialog.h"
#include "support/skincapture.h"
#include "test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

using update_test::ScopedDialogHook;

// The client area of `window` as it is on the screen.
HtmlPicture Capture(HWND window)
{
    UpdateWindow(window);
    classlib_test::PumpUntil([] { return false; }, 200);
    return SkinReadClient(window);
}

// 40 lets antialiasing shift edges a little; 1 % of the pixels may differ.
void ExpectGolden(char const* name, HtmlPicture const& actual)
{
    EXPECT_TRUE(SkinMatchesGolden(actual, SORVO_UPDATE_GOLDEN_DIR, name, 40, 10));
}

TEST(UpdateGolden, ProgressDialog)
{
    update_test::Sink sink;
    QWProgressDialog dialog(nullptr, GetDesktopWindow());
    std::wstring const label = L"Downloading freedict-eng-fra.exe...";
    dialog.SetLabel(label);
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
