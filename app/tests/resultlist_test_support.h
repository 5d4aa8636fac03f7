// Helpers of the result list's tests: a top-level window that hosts a list and records what the
// list tells its owner, a recording spoken-word player, and the test dictionaries.
#pragma once

#include "classlib/window.h"
#include "support/skincapture.h"
#include "vlistbox.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace resultlist_test {

constexpr UINT kListId = 1012;

// What the owner was told, one entry per call ("selection 1012 maison tr=0").
class RecordingOwner : public classlib::Window, public VListBoxOwner {
    CLASSLIB_MESSAGE_MAP()

public:
    // A visible top-level window with the given client size at (x, y).
    RecordingOwner(int x = 40, int y = 40, int width = 440, int height = 320);
    // A child window of `parent` filling its client area (a view inside a frame).
    explicit RecordingOwner(HWND parent);
    ~RecordingOwner() override;

    void OnListSelectionChanged(UINT listId, std::wstring const& text, bool inTranslation) override;
    void OnListRightClick(UINT listId, POINT point) override;
    void OnListStemBrowsed(UINT listId, std::wstring const& text) override;
    void OnListWordChosen(UINT listId, WordChoice const& choice) override;

    std::vector<std::wstring> const& Calls() const { return mCalls; }
    void ClearCalls() { mCalls.clear(); }

    // The list whose advanced search this window steps, and how far per slice (0: no count).
    void StepList(VListBox* list, unsigned long positionsPerSlice = 1)
    {
        mStepped = list;
        mPositionsPerSlice = positionsPerSlice;
    }
    int Slices() const { return mSlices; }
    void ResetCounts() { mSlices = mFinished = 0; }
    // A slow view: each slice sleeps this long first.
    void SetSliceDelay(DWORD milliseconds) { mSliceDelay = milliseconds; }
    // The next n slices are answered "held" without stepping, as under an assertion box.
    void HoldSlices(int n) { mHeldSlices = n; }
    // Every slice after the nth is answered "held": the search stays under way, its worker asking
    // again and again, and steps no further (0: no such limit).
    void HoldSlicesAfter(int n) { mHoldAfter = n; }
    int Finished() const { return mFinished; }

private:
    LRESULT OnSlice(WPARAM, LPARAM);
    LRESULT OnFinished(WPARAM, LPARAM);

    std::vector<std::wstring> mCalls;
    VListBox* mStepped = nullptr;
    unsigned long mPositionsPerSlice = 1;
    int mSlices = 0;
    int mFinished = 0;
    DWORD mSliceDelay = 0;
    int mHeldSlices = 0;
    int mHoldAfter = 0;
};

// The owner window the tests share, its records cleared (see the source for why).
RecordingOwner& SharedOwner();

// Records every play and close.
class RecordingPlayer : public QWSpokenWordPlayer {
public:
    struct Log {
        std::vector<std::wstring> played;
        int closes = 0;
    };
    explicit RecordingPlayer(std::shared_ptr<Log> log) : mLog(std::move(log)) {}
    void Play(HWND, std::wstring const& file) override { mLog->played.push_back(file); }
    void Close() override { ++mLog->closes; }
    void Forget() override {}

private:
    std::shared_ptr<Log> mLog;
};

// A client point as a mouse message's lParam.
LPARAM PointParam(POINT p);

// The client point in the middle of the first character of `word` as the list shows it (kind 0:
// any kind; 1 search-language word, 2 translation). False when the word is not visible.
bool WordPoint(QWListBox const& box, std::string const& word, unsigned long kind, POINT& point);

// The clipboard's Unicode text, opened for `window` ("(not opened)" when it cannot be).
std::wstring ClipboardText(HWND window);

// Runs posted and sent messages for a while (the list's answers to posted input).
void Pump(unsigned milliseconds = 0);

// Posts a message to `window` and runs the queue until it was handled.
void PostAndPump(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// A folder of the dictionaries the freedict conversion wrote, seen from Wine ("Z:..."), or empty
// when they were not converted.
std::wstring FreeDictFolder();

// Registers the dictionaries of `folder` whose names start with `prefix`, and every conjugation
// file there, with `manager`. False when one was refused or none was found.
bool AddModules(QWDataManager* manager, std::wstring const& folder, std::wstring const& prefix);

// A fresh, empty temporary folder (removed with the object).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(TempFolder const&) = delete;
    TempFolder& operator=(TempFolder const&) = delete;
    std::wstring const& Path() const { return mPath; }

private:
    std::wstring mPath;
};

bool FileExists(std::wstring const& path);

// The client area of `window` as its DC holds it (BitBlt from the window's DC).
inline HtmlPicture Capture(HWND window)
{
    return SkinReadClient(window);
}
// The box around the pixels of `area` that differ from `background` by more than a third of the
// scale in some channel; empty (all 0) when there are none.
RECT InkBox(HtmlPicture const& picture, RECT const& area, std::uint32_t background = 0xFFFFFF);

// Compares `actual` with the golden PNG `name` of the test goldens folder within a tolerance;
// writes <name>.actual.png and <name>.diff.png beside the golden on failure, and the golden
// itself when SORVO_UPDATE_GOLDENS=1. Adds the failure to the running test.
void ExpectMatchesGolden(HtmlPicture const& actual, char const* name);
// The names in a folder and every folder under it, relative to it, sorted.
std::vector<std::wstring> FolderTree(std::wstring const& folder);

}  // namespace resultlist_test
