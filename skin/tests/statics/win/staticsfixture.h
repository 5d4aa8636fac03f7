// The test bench of the skinned statics, link windows, calendars, date-time pickers and
// animations: a plain parent window that is the message sink (it records WM_COMMAND and
// WM_NOTIFY, counts its own button presses, answers the background request 0x1795 with a known
// pattern and the attach question 0x83E8 as a test sets it), controls on it attached through the
// registry's AttachControl with the default skin current, and a fixture that checks at the end
// that no object, GDI object, animation worker or temporary clip is left.
#ifndef SORVO_SKIN_TESTS_STATICS_WIN_STATICSFIXTURE_H
#define SORVO_SKIN_TESTS_STATICS_WIN_STATICSFIXTURE_H

#include "htmlpng.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

// The parent's background pattern: 4-pixel stripes of these two colours, by parent x + y.
constexpr COLORREF kPatternA = RGB(40, 120, 200);
constexpr COLORREF kPatternB = RGB(230, 230, 120);
COLORREF PatternAt(int parentX, int parentY);

struct Notice {
    int id;
    int code;
};

class StaticsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND Parent() const { return mParent; }
    // A child of the parent (its id `id`), not yet skinned.
    HWND Make(wchar_t const* className, wchar_t const* text, DWORD style, RECT const& at, int id);
    // Attaches a control through the registry with the record `record`; runs posted messages.
    bool Skin(HWND control, char const* record);

    static std::vector<Notice>& Commands();
    static std::vector<Notice>& Notifies();
    static int CommandCount(int id, int code);
    static int ParentClicks();
    // Runs on the parent's private message (posted to it with PostToParent).
    static void OnParentMessage(std::function<void()> action);
    void PostToParent();
    // "SM*.AVI" files in the temporary folder.
    static int TempClips();

private:
    HWND mParent = nullptr;
    long mGdi = 0;
    int mClips = 0;
};

// Runs the thread's messages until none is left.
void Pump();
// Runs messages until done() or about 10 seconds have passed; false on the time-out.
bool PumpUntil(std::function<bool()> done);
// A window's pixels (SkinCaptureWindow) after its paints ran.
HtmlPicture Capture(HWND window);
// One pixel of a capture as COLORREF.
COLORREF PixelOf(HtmlPicture const& picture, int x, int y);

#endif
