// Golden pictures of the dialogs as people see them (skinning off): the client area of each,
// drawn in the test's virtual desktop, compared with a tolerance because text is antialiased. A
// failure writes <name>.actual.png and <name>.diff.png into the working folder. Goldens change
// only when SORVO_UPDATE_GOLDENS=1 is set; look at them before committing.
#include "dialogs_test_support.h"

#include "qwaddentrydialog.h"
#include "qwconjugationdialog.h"
#include "qwinternetsearchdialog.h"
#include "qwnumberdialog.h"
#include "qwpreferencesdialog.h"
#include "res/dialogs_ids.h"

#include "classlib/gdi.h"

#include "htmlpng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using dialogs_test::ScopedInterfaceLanguage;

std::string GoldenPath(std::string const& name)
{
    return std::string(SORVO_DIALOG_GOLDEN_DIR) + "/" + name + ".png";
}

bool Updating()
{
    char const* flag = std::getenv("SORVO_UPDATE_GOLDENS");
    return flag && std::string(flag) == "1";
}

// The client area of `window` as it is on the screen, after every pending paint.
HtmlPicture Capture(HWND window)
{
    SetWindowPos(window, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    dialogs_test::Pump();
    RECT client{};
    GetClientRect(window, &client);
    HtmlPicture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    classlib::WindowDC screen(window);
    classlib::MemoryDC memory(screen.Get());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    classlib::Bitmap dib(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || !bits) return picture;
    {
        classlib::SelectScope select(memory.Get(), dib.Get());
        BitBlt(memory.Get(), 0, 0, picture.width, picture.height, screen.Get(), 0, 0, SRCCOPY);
        GdiFlush();
    }
    auto const* source = static_cast<std::uint32_t const*>(bits);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = source[i] & 0xFFFFFF;
    return picture;
}

void Compare(std::string const& name, HtmlPicture const& actual)
{
    std::string const path = GoldenPath(name);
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
            std::uint32_t const a = actual.at(x, y);
            std::uint32_t const g = sameSize ? golden.at(x, y) : 0xFFFFFFFF;
            int worst = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                int const d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((g >> shift) & 0xFF);
                worst = std::max(worst, d < 0 ? -d : d);
            }
            bool const bad = worst > 40;  // the renderer goldens' tolerance
            differing += bad ? 1 : 0;
            diff.pixels[static_cast<size_t>(y) * static_cast<size_t>(actual.width) + static_cast<size_t>(x)] =
                bad ? 0xFF0000 : (a & 0xFEFEFE) / 2 + 0x7F7F7F;
        }
    }
    int const allowed = actual.width * actual.height / 100;
    if (!sameSize || differing > allowed) {
        htmlWritePng(name + ".actual.png", actual);
        htmlWritePng(name + ".diff.png", diff);
    }
    EXPECT_TRUE(sameSize) << "golden " << golden.width << "x" << golden.height << ", drawn " << actual.width << "x"
                          << actual.height;
    EXPECT_LE(differing, allowed) << differing << " pixels differ from " << path;
}

class DialogGoldenTest : public ::testing::Test {
protected:
    void SetUp() override { classlib::SetModalWatchdog(10000); }
    void TearDown() override
    {
        classlib::SetDialogUpHook(nullptr);
        classlib::SetModalWatchdog(0);
    }
    // Runs a modal dialog and captures it once it is up.
    static void CaptureModal(std::string const& name, std::function<INT_PTR()> const& run,
                             std::function<void(classlib::Dialog&)> const& prepare = nullptr)
    {
        int hookCalls = 0;
        classlib::SetDialogUpHook([&](classlib::Dialog& up) {
            ++hookCalls;
            if (prepare) prepare(up);
            Compare(name, Capture(up.Handle()));
            PostMessageW(up.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
        run();
        EXPECT_EQ(hookCalls, 1);
    }

    dialogs_test::FreshSettings settings;
    dialogs_test::DataFixture data;
    ScopedInterfaceLanguage english{kQWEnglish};
};

TEST_F(DialogGoldenTest, PreferencesInEnglish)
{
    std::uint32_t flags = (1u << 1) | (1u << 21);
    QWPreferencesContext context;
    context.productFlags = &flags;
    CaptureModal("preferences", [&] {
        QWPreferencesDialog dialog(GetDesktopWindow(), &data.Manager(), context);
        return dialog.Run();
    });
}

TEST_F(DialogGoldenTest, AddEntryEnglishFrench)
{
    CaptureModal("add-entry", [&] {
        QWAddEntryDialog dialog(kQWEnglish, kQWFrench, 0, GetDesktopWindow(), &data.Manager(), {});
        return dialog.Run();
    }, [](classlib::Dialog& up) {
        SetDlgItemTextW(up.Handle(), IDC_QW_ADD_KEYWORD, L"teapot");
        SetDlgItemTextW(up.Handle(), IDC_QW_ADD_SECOND, L"th\u00E9i\u00E8re");
    });
}

TEST_F(DialogGoldenTest, InternetSearch)
{
    CaptureModal("internet-search", [&] {
        QWInternetSearchDialog dialog(GetDesktopWindow(), nullptr);
        return dialog.Run();
    }, [](classlib::Dialog& up) { SetDlgItemTextW(up.Handle(), IDC_QW_SEARCH_EXPRESSION, L"caf\u00E9 au lait"); });
}

TEST_F(DialogGoldenTest, ConjugationOfParler)
{
    data.AddRealConjugation({"fr"});
    QWConjugationDialog dialog(kQWFrench, &data.Manager(), nullptr);
    dialog.SetVerb(L"parler");
    Compare("conjugation-parler", Capture(dialog.Handle()));
}

TEST_F(DialogGoldenTest, NumberWordsOf133InFrench)
{
    data.AddRealConjugation({"fr"});
    QWNumberDialog dialog(kQWFrench, &data.Manager());
    SetDlgItemTextW(dialog.Handle(), IDC_QW_NUMBER, L"133");
    SendMessageW(dialog.Item(IDC_QW_NUMBER), EM_SETSEL, 3, 3);
    Compare("numbers-133-french", Capture(dialog.Handle()));
}

}  // namespace
