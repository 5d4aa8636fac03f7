// The window core's test bench: a test-only class on the core that paints and hit-tests the
// non-client area with the core's operations alone (it is no frame skin), a test window whose own
// procedure records what the core sends and posts it, recorders in the tip, system-menu and clock
// slots, and a fixture that starts the toolkit with the default skin and checks that every case
// ends balanced.
#ifndef SORVO_SKIN_TESTS_CORE_WIN_COREHOST_H
#define SORVO_SKIN_TESTS_CORE_WIN_COREHOST_H

#include "core/skinwindowcore.h"
#include "registry/skinfactory.h"
#include "support/testpointer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SkinDataManager;

// Answers WM_NCCALCSIZE, WM_NCPAINT, WM_NCACTIVATE, WM_NCHITTEST and the non-client mouse
// messages from the core: a memory bitmap of the window size, copied out around the client area.
class CoreHost : public SkinWindowCore {
public:
    CoreHost();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    SkinObject* SetSkinObject(SkinObject* record) override
    {
        mRegionSize = SIZE{};
        return SkinWindowCore::SetSkinObject(record);
    }
    void PaintNonClient();
    static int Live();
    CoreHost(CoreHost const&) = delete;
    CoreHost& operator=(CoreHost const&) = delete;
    ~CoreHost() override;

private:
    RECT ClientInWindow(int width, int height);
    SIZE mRegionSize{};  // the window size the region was built for
};

// What the test window's own procedure saw.
struct SeenMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
};
std::vector<SeenMessage>& Seen();
void ClearSeen();
// The messages of one kind, in order.
std::vector<SeenMessage> SeenOf(UINT message);
// The last WM_DRAWITEM's structure.
DRAWITEMSTRUCT const& LastDrawItem();
// How the window answers 3032: fills the request block.
void SetTipAnswer(std::function<void(NMTTDISPINFOW&)> answer);

// Recorders in the slots.
struct SlotLog {
    std::vector<std::wstring> shown;  // tip texts, in order
    std::vector<void*> shownFor;
    int hidden = 0;
    void* tipOwner = nullptr;  // the object the tip shows for, or null
    std::vector<HWND> systemMenus;
};
SlotLog& Slots();
// The tick clock the caption buttons read.
extern DWORD gTestTicks;

// A top-level test window of the class the recorder procedure belongs to.
HWND CoreTestWindow(DWORD style, int width, int height, DWORD exStyle = 0, wchar_t const* title = L"Sorvo");
// The host attached to a window (null when the window has none).
CoreHost* HostOf(HWND window);
// Runs the thread's messages for at least `ms` milliseconds or until done() holds.
void PumpFor(int ms, std::function<bool()> done = nullptr);
// Places the cursor at a window point and sends the non-client mouse message there.
void NcMouse(HWND window, UINT message, POINT windowPoint);

// Starts the toolkit with the default skin and the host maker, fills the slots with recorders,
// parks the pointer and drops the desktop's stale moves of it for the whole test (see
// support/testpointer.h); at the end checks that no object, window, timer cell or GDI object is
// left, and destroys the windows Frame made that a failed case left behind.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes a skin built in memory current (linked first).
    void UseSkin(std::unique_ptr<SkinDataManager> skin);
    // A window attached as a frame with the record `name`.
    HWND Frame(wchar_t const* name, DWORD style, int width, int height, DWORD exStyle = 0);

private:
    long mGdi = 0;
    SkinObjectMaker mPreviousMaker = nullptr;
    std::unique_ptr<StaleMoveFilter> mPointerFilter;
    std::vector<HWND> mWindows;  // made by Frame
};

// A popup with a system menu and both sizing boxes: every caption button has its place.
constexpr DWORD kCaptioned = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The window's caption button of that kind, or null.
SkinCaptionButton* ButtonOfKind(HWND window, std::uint32_t kind);

// The centre of a frame part's rectangle.
POINT Centre(SkinFramePart const& part);

#endif
