// The skinned controls' test bench: a dialog of every kind of control the toolkit skins (from
// controls_tests.rc, font "DejaVu Sans"), attached to a test container on the window core that
// skins its children through the real factory and paints the dialog's background under them, a
// dialog procedure that records WM_COMMAND and vetoes one list box, and a fixture that starts the
// toolkit with the default skin and checks at the end that no object, window or GDI object is
// left.
#ifndef SORVO_SKIN_TESTS_CONTROLS_WIN_CONTROLSFIXTURE_H
#define SORVO_SKIN_TESTS_CONTROLS_WIN_CONTROLSFIXTURE_H

#include "controlids.h"
#include "core/skinwindowcore.h"
#include "registry/skinfactory.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class SkinDataManager;
class SkinLiveWindow;

// A dialog container on the window core: it keeps the dialog's own frame and look, and answers
// the background request of its controls with the dialog's own background.
class TestDialogHost : public SkinWindowCore {
public:
    TestDialogHost();
    ~TestDialogHost() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    static int BackgroundRequests();
    static int Live();
};

// WM_COMMAND the dialog procedure saw: (control id, notification code).
std::vector<std::pair<int, int>>& Commands();
int CommandCount(int id, int code);

// Runs the thread's messages until none is left.
void Pump();

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the dialog at (20, 20), runs `before` on it, attaches it with the record "Dialog"
    // and runs the posted messages.
    HWND OpenDialog(std::function<void(HWND)> before = nullptr);
    void CloseDialog();
    HWND Dialog() const { return mDialog; }
    HWND Item(int id) const { return GetDlgItem(mDialog, id); }
    SkinLiveWindow* Object(int id) const;
    template <typename T>
    T* ObjectAs(int id) const
    {
        return dynamic_cast<T*>(Object(id));
    }
    // Makes a skin built in memory current (linked first).
    void UseSkin(std::unique_ptr<SkinDataManager> skin);
    // The default skin read again from its file.
    static std::unique_ptr<SkinDataManager> DefaultSkin();

private:
    HWND mDialog = nullptr;
    long mGdi = 0;
    SkinObjectMaker mPrevious = nullptr;
    HMODULE mRichEdit = nullptr;
};

#endif

#include "htmlpng.h"

// The dialog's client area as 0x00RRGGBB pixels, read through its window DC after its paints ran
// (sent, not queued: posted mouse-leave messages stay in the queue).
HtmlPicture CaptureClient(HWND dialog);
