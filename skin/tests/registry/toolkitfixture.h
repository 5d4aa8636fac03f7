// What the toolkit's window tests stand on: recording live objects made by a test maker in place
// of the real factory, a logging test window class, dialogs from in-memory templates, skins built
// by the test and loaded through the entry points, and a fixture that starts the toolkit and
// checks at the end that every object, hook, window and GDI object is gone.
#ifndef SORVO_SKIN_TESTS_REGISTRY_TOOLKITFIXTURE_H
#define SORVO_SKIN_TESTS_REGISTRY_TOOLKITFIXTURE_H

#include "registry/skinfactory.h"
#include "registry/skinlivewindow.h"
#include "skindatamanager.h"
#include "skinrecords.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One line per event of every recording object and test window, in order ("attach Edit 1001").
std::vector<std::string>& EventLog();
std::string WindowTag(HWND window);  // the window's control id, or its class name

// A live object that records what the registry does with it. Containers (frames, dialogs, and
// objects of type 1) skin their children as the window core does.
class Recorder : public SkinLiveWindow {
public:
    Recorder(SkinMakeKind kind, std::uint32_t type, SkinLiveWindow* owner);
    ~Recorder() override;

    bool Attach(HWND window) override;
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    bool MayStayWithoutRecord() const override { return mayStay; }

    static int Live();  // recording objects not yet deleted

    SkinMakeKind kind;
    bool container;
    bool mayStay = false;
    std::vector<UINT> messages;  // every message WindowProc saw
    // Runs inside WindowProc for this message, before the saved procedure gets it; the object
    // logs "returned <type>" when its WindowProc is done with the message.
    UINT hookMessage = 0;
    std::function<void(HWND)> hook;
};

// What the test maker does: which kinds and types get an object, which objects refuse to attach
// (as a control vetoed by its parent does), which may stay without a record.
struct MakerRules {
    std::set<std::uint32_t> noObject;  // control types without a live class
    std::set<std::uint32_t> refuse;    // types whose Attach fails
    std::set<std::uint32_t> mayStay;   // types that may stay without a record
    bool frames = true, dialogs = true, toolbars = true;
};
MakerRules& Rules();
Recorder* AsRecorder(SkinLiveWindow* object);

// Test windows: class "SkinTestWnd", whose procedure logs "own <message> <tag>" for the messages
// of interest and runs a per-window handler first.
HWND TestWindow(DWORD style, HWND parent = nullptr, int id = 0, DWORD exStyle = 0, wchar_t const* cls = L"SkinTestWnd");
HWND Control(wchar_t const* cls, DWORD style, HWND parent, int id, wchar_t const* text = L"");
// A handler run by the test window procedure before its own handling; return true to answer.
using TestHandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
void SetTestHandler(HWND window, TestHandler handler);
// How often the test window procedure saw a message.
int OwnCount(HWND window, UINT message);
WNDPROC TestWindowProc();
void RegisterTestClass(wchar_t const* name);

// A dialog box ("#32770") from an in-memory template: the given controls, each (class, style, id).
struct DialogItem {
    wchar_t const* cls;
    DWORD style;
    int id;
};
HWND TestDialog(std::vector<DialogItem> const& items, HWND parent = nullptr);

// Skins built by the test.
std::unique_ptr<SkinObject> Rec(std::uint32_t type, char const* name, std::uint32_t controlId = 0);
struct SkinRecipe {
    std::vector<std::unique_ptr<SkinObject>> records;
    SkinRecipe& Add(std::unique_ptr<SkinObject> record)
    {
        records.push_back(std::move(record));
        return *this;
    }
};
// The container bytes of a skin holding the records.
std::vector<std::uint8_t> PackSkin(SkinRecipe& recipe, std::uint8_t minor = kSkinMinor);
// A file in the temporary folder, removed when the holder goes.
class TempFile {
public:
    explicit TempFile(std::vector<std::uint8_t> const& bytes, wchar_t const* name = L"skintest.smf");
    ~TempFile();
    TempFile(TempFile const&) = delete;
    TempFile& operator=(TempFile const&) = delete;
    wchar_t const* Path() const { return mPath.c_str(); }

private:
    std::wstring mPath;
};
// Loads a skin through SkinLoadFromFile; its result.
int LoadSkin(SkinRecipe& recipe);
// A skin with a FrameWnd "MainFrame", a FrameWnd "Dialog" and one control record of each type
// the tests use, control ids 0.
SkinRecipe StandardSkin();

// Starts the toolkit with the recording maker; at the end checks that the case left no object,
// registry entry, recording object, GDI object or hook behind.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Destroys the windows the case made (TearDown does it for those left).
    void Keep(HWND window) { mWindows.push_back(window); }

private:
    long mGdi = 0;
    std::vector<HWND> mWindows;
    SkinObjectMaker mPrevious = nullptr;
};

// Sends WM_NULL to a window and pumps the thread's queue.
void Pump();

#endif
