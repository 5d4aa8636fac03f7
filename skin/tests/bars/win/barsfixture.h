// The bar tests' bench: the toolkit started with the default skin, a plain test parent that
// records WM_COMMAND and WM_NOTIFY and answers tooltip text requests as each case sets, and
// checks at the end that no object, window or GDI object (the toolkit's and the renderer's) is
// left.
#ifndef SORVO_SKIN_TESTS_BARS_WIN_BARSFIXTURE_H
#define SORVO_SKIN_TESTS_BARS_WIN_BARSFIXTURE_H

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

// Runs the thread's messages until none is left.
void Pump();

// What the test parent saw and answers.
struct ParentLog {
    std::vector<UINT> notifyCodes;         // WM_NOTIFY codes, in order
    std::vector<UINT_PTR> tipRequests;     // idFrom of each TTN_GETDISPINFOW
    std::vector<HWND> tipRequestFrom;      // hwndFrom of each
    std::wstring tipAnswer;                // copied into szText when not empty
};
ParentLog& Parent();

class BarsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level test parent at (40, 40), 600 x 300 client, made on first use.
    HWND ParentWindow();
    HWND Tip() const;

private:
    HWND mParent = nullptr;
    long mGdi = 0;
    long mHtmlGdi = 0;
};

#endif
