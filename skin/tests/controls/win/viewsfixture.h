// The bench of the list view, tree view, header and tab control tests: the toolkit started with
// the default skin, a plain visible test parent that records WM_NOTIFY and answers the background
// request (0x1795) with a known pattern and the attach question (0x83E8) as each case sets, and
// a check at the end that no object, window or GDI object is left.
#ifndef SORVO_SKIN_TESTS_CONTROLS_WIN_VIEWSFIXTURE_H
#define SORVO_SKIN_TESTS_CONTROLS_WIN_VIEWSFIXTURE_H

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

class SkinDataManager;
class SkinLiveWindow;

// The pattern the test parent paints for a background request: 4 x 4 squares of these two
// colours, in the parent's client coordinates.
constexpr COLORREF kPatternA = RGB(0, 160, 80);
constexpr COLORREF kPatternB = RGB(250, 220, 0);
COLORREF PatternAt(int parentX, int parentY);

struct ViewsParentLog {
    std::vector<UINT> notifyCodes;
    int backgroundRequests = 0;
    LRESULT vetoAnswer = 0;  // the answer to 0x83E8
};
ViewsParentLog& ViewsParent();

// Runs the thread's messages until none is left.
void PumpViews();

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The visible top-level test parent at (30, 30), 460 x 320 client, made on first use.
    HWND ParentWindow();
    // A child control of the parent, made and, with a record name, attached through the registry.
    HWND Make(wchar_t const* className, DWORD style, RECT const& at, wchar_t const* record, DWORD exStyle = 0);
    SkinLiveWindow* Object(HWND window) const;
    // The default skin read again from its file, changed by the caller and made current.
    static std::unique_ptr<SkinDataManager> DefaultSkin();
    static void UseSkin(std::unique_ptr<SkinDataManager> skin);

private:
    HWND mParent = nullptr;
    long mGdi = 0;
};

#endif
