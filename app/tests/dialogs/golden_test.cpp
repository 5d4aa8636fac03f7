// Golden pictures of the dialogs as people see them (skinning off): the client area of each,
// drawn in the test's virtual desktop, compared with a tolerance because text is antialiased. A
// failure writes <name>.actual.png and <name>.diff.png beside the golden. Goldens change
// only when SORVO_UPDATE_GOLDENS=1 is set; look at them before committing.
#include "dialogs_test_support.h"

#include "qwaddentrydialog.h"
#include "qwconjugationdialog.h"
#include "qwinternetsearchdialog.h"
#include "qwnumberdialog.h"
#include "qwpreferencesdialog.h"
#include "dialogs_ids.h"

#include "support/skincapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dialogs_test::ScopedInterfaceLanguage;

// The client area of `window` as it is on the screen, after every pending paint.
HtmlPicture Capture(HWND window)
{
    SetWindowPos(window, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    dialogs_test::Pump();
    return SkinReadClient(window);
}

// Tolerance 40 is the renderer goldens'; 1 % of the pixels may differ.
void Compare(std::string const& name, HtmlPicture const& actual)
{
    EXPECT_TRUE(SkinMatchesGolden(actual, SORVO_DIALOG_GOLDEN_DIR, name, 40, 10));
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
