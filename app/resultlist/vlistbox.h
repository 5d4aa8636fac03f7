// VListBox: the child window that shows one engine result list, and the entry point of every
// look-up (Search).
//
// It owns a QWWinListBox and turns the window's messages into the list's operations: size,
// paint, scroll bar and wheel, keys, pointer, double-click, clipboard copy and drag-out of the
// selected text. What it cannot decide itself it tells its owner (VListBoxOwner): the main view
// and the hot-key pop-up implement that interface, tests record it.
//
// Advanced (regular-expression) searches run in slices on the user-interface thread: a worker
// thread asks the view for one more slice with a sent WM_APP+0xC9 until the view answers 0 or
// the search is stopped, then posts WM_APP+0xC8. One advanced search runs in the process at a
// time; its window and stop flag are atomics shared with the worker. The view answers +0xC9
// through RunAdvancedSearchSlice, which steps the search for a bounded time, because a round trip
// between the threads costs far more than one word-list position.
//
// Lifetime: the object owns its window (the destructor destroys it). Destroying the list that
// started an advanced search, or cancelling it, waits for the worker while answering its sent
// messages, so no slice ever runs on a list, a view or modules that are gone.
#pragma once

#include "classlib/thread.h"
#include "classlib/window.h"
#include "qwlanguage.h"
#include "qwutilities.h"
#include "qwwinlistbox.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

class QWDataManager;

// What the list tells the window that owns it.
class VListBoxOwner {
public:
    // A word the user chose (double-click, or Enter outside stemming), with the direction to
    // look it up in: reversed when the word lies in a translation.
    struct WordChoice {
        std::wstring text;
        bool inTranslation = false;
        QWLanguage search = kQWNoLanguage;
        QWLanguage translation = kQWNoLanguage;
        unsigned long product = 0;
    };

    virtual ~VListBoxOwner() = default;
    // The selection moved (never for the pop-up's list).
    virtual void OnListSelectionChanged(UINT listId, std::wstring const& text, bool inTranslation) = 0;
    // A right click, in the owner's client coordinates (never for the pop-up's list).
    virtual void OnListRightClick(UINT listId, POINT point) = 0;
    // A stem was browsed to in stemming mode: the text goes into the search history (never for
    // the pop-up's list).
    virtual void OnListStemBrowsed(UINT listId, std::wstring const& text) = 0;
    // The view runs its look-up sequence with it, the pop-up its own look-up.
    virtual void OnListWordChosen(UINT listId, WordChoice const& choice) = 0;
};

// The skinning toolkit's entry points the list uses. Until the program binds them (skinning on,
// the toolkit loaded) the list draws unskinned; every entry may be null.
struct VListBoxSkinning {
    bool enabled = false;
    int (*addNotifyWindow)(HWND window, UINT message) = nullptr;
    int (*removeNotifyWindow)(HWND window) = nullptr;
    int (*attachScrollBars)(HWND window, int bars) = nullptr;
    int (*detachScrollBars)(HWND window) = nullptr;
    COLORREF (*systemColor)(int index) = nullptr;
};
// Installs the entries for lists created later and returns the previous ones.
VListBoxSkinning SetVListBoxSkinning(VListBoxSkinning const& skinning);

class VListBox : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

public:
    static constexpr UINT kSkinChangedMessage = WM_APP + 0x35;
    static constexpr UINT kSearchDoneMessage = WM_APP + 0xC8;
    static constexpr UINT kSearchSliceMessage = WM_APP + 0xC9;
    // The answer to kSearchSliceMessage while no slice may run on the user-interface thread (an
    // assertion box is up there): the worker pauses, then asks again.
    static constexpr LRESULT kSearchSliceHeld = 2;

    // Starts a drag of `text` from `startRect` (screen coordinates), copy only; returns the drop
    // effect. The program's starter waits until the pointer leaves the rectangle.
    using DragStarter = std::function<DWORD(HWND window, RECT const& startRect, std::wstring const& text)>;
    static DragStarter SetDragStarter(DragStarter starter);
    static DWORD StartDragWhenLeaving(HWND window, RECT const& startRect, std::wstring const& text);

    // Creates the window as child `id` of `parent`. Without a parent nothing is created and the
    // list box stays null. `programFolder` holds the spoken-word cache.
    VListBox(HWND parent, UINT id, QWDataManager* dataManager, bool inPopup, VListBoxOwner* owner,
             std::wstring const& programFolder = std::wstring());
    ~VListBox() override;

    QWWinListBox* ListBox() const { return mListBox.get(); }
    bool InPopup() const { return mInPopup; }

    // ---- Looking up ----
    // `type`: a QWSearchType, or 0 to keep the list's. An empty advanced search does nothing.
    void Search(std::wstring const& text, int type);
    // Lets go of every result, the selection and an advanced search of this list (its worker
    // ended first), and shows the empty list: nothing is left that points into a module, so the
    // modules may be closed and deleted. The pair is forgotten too; the next SetLanguages sets it
    // afresh whatever it was.
    void ReleaseResults();
    virtual void Disable() { EnableWindow(Handle(), FALSE); }
    virtual void Enable() { EnableWindow(Handle(), TRUE); }

    // ---- Advanced search, for the view ----
    static bool AdvancedSearchRunning();
    // How the worker is started (tests make it fail); returns the previous starter.
    using WorkerStarter = classlib::WorkerThread (*)(classlib::WorkerFunction function, void* param);
    static WorkerStarter SetAdvancedSearchStarter(WorkerStarter starter);
    // Stops the running search and waits for its worker (answering its messages meanwhile); the
    // finished message still comes.
    static void CancelAdvancedSearch();
    // Ends the worker without the finished message.
    static void ForgetAdvancedSearch();
    // One slice for the view's WM_APP+0xC9: steps the search until `milliseconds` passed or
    // `maxPositions` positions were searched (0: no count limit). True while more remains.
    bool RunAdvancedSearchSlice(DWORD milliseconds = 10, unsigned long maxPositions = 0);

    // ---- Forwarders to the list ----
    void SetCaptions(bool set);
    void SetSearchType(QWSearchType type);
    QWSearchType GetSearchType() const;
    void SetMaxLinesPerTerm(unsigned long lines);
    void SetLanguages(QWLanguage search, QWLanguage translation, unsigned long product, bool redraw);
    bool DeleteSelectedDefinition();
    bool IsSelectedDefinitionModifiable() const;
    QWLanguage GetSelectionLanguage() const;
    void SelectTopResult();
    void Relayout(long fontSize, wchar_t const* faceName);
    std::wstring GetSelectedText() const;

    // While suspended (the view is being sized) painting only erases.
    void SuspendPainting() { mPaintingSuspended = true; }
    void ResumePainting();
    bool PaintingSuspended() const { return mPaintingSuspended; }
    // How often a WM_SIZE laid the results out again (only a new size does): a seam for tests.
    long LayoutsForSize() const { return mLayoutsForSize; }
    void Refresh();
    // Lays the results out again (new captions, new measures), then draws them.
    void Rebuild();
    // The text colour: the window-frame colour, the skin's when skinning is on.
    COLORREF TextColor() const { return mTextColor; }
    void NotifySelectionChanged();
    void CopySelectionToClipboard();
    // A drag of the selected text from `startRect` (client coordinates; null: the client area).
    void DragSelection(RECT const* startRect);

    bool PreTranslateMessage(MSG& message) override;

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnSkinChanged(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
    LRESULT OnVScroll(WPARAM, LPARAM);
    LRESULT OnMouseWheel(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnLButtonDblClk(WPARAM, LPARAM);
    LRESULT OnRButtonDown(WPARAM, LPARAM);
    LRESULT OnKeyDown(WPARAM, LPARAM);
    LRESULT OnCaptureChanged(WPARAM, LPARAM);
    LRESULT OnSetCursor(WPARAM, LPARAM);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Scroll(QWLEvent event, unsigned long position = 0);
    void ScrollToMaximum();
    void BrowseToStem();
    // The background colour into the window's own device context, which the list draws on.
    void SetBackgroundIntoDC();
    void ChooseSelectedWord();
    COLORREF CurrentTextColor() const;

    std::unique_ptr<QWWinListBox> mListBox;
    VListBoxOwner* mOwner;  // not owned; may be null
    HWND mParent;
    bool mInPopup;
    bool mHasData;  // a data manager was given: the list can look up, and so has results to drop
    bool mPaintingSuspended = false;
    long mLayoutsForSize = 0;
    bool mMouseCaptured = false;
    COLORREF mBackground = RGB(255, 255, 255);
    COLORREF mTextColor = 0;
    VListBoxSkinning mSkinning;  // as it was when the window was created
};
