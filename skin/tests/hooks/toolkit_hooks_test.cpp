// The entry points drive the redirection on a system that needs it: set-up installs it, every
// skin load publishes the skin's colours and scroll-bar look, attaching scroll bars gives a window
// skinned bars sized from the skin, and take-down removes it all again.
#include "hookfixture.h"

#include "api/vellumkit.h"
#include "win/skindraw.h"

namespace {

struct Window {
    HWND handle = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0, 0, 200, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ~Window() { DestroyWindow(handle); }
};

}  // namespace

TEST(ToolkitHooks, SetUpLoadAttachAndTakeDownDriveTheRedirection)
{
    ASSERT_EQ(SkinOsClass(), 6) << "the harness must run this program as Windows 2000";
    COLORREF const systemFace = GetSysColor(COLOR_BTNFACE);

    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
    for (int i = 0; i < kHookFunctionCount; ++i)
        EXPECT_TRUE(SkinApiHooked(static_cast<SkinHookedFunction>(i))) << kSkinHookedNames[i];

    // The default skin's SysColorTable has a face colour of its own.
    ASSERT_EQ(SkinLoadFromFile(L"" SKIN_DEFAULT_SKIN), 1);
    EXPECT_NE(SkinSystemColor(COLOR_BTNFACE), systemFace);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), SkinSystemColor(COLOR_BTNFACE));

    {
        Window window;
        ASSERT_NE(window.handle, nullptr);
        EXPECT_EQ(SkinAttachScrollBars(window.handle, SB_VERT), 1);
        EXPECT_TRUE(SkinNcHasScrollBars(window.handle));
        // Attaching twice keeps the bars and is no failure.
        EXPECT_EQ(SkinAttachScrollBars(window.handle, SB_VERT), 1);
        EXPECT_EQ(SkinDetachScrollBars(window.handle), 1);
        EXPECT_FALSE(SkinNcHasScrollBars(window.handle));
    }

    SkinLibExit();
    for (int i = 0; i < kHookFunctionCount; ++i)
        EXPECT_FALSE(SkinApiHooked(static_cast<SkinHookedFunction>(i))) << kSkinHookedNames[i];
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), systemFace);
}
