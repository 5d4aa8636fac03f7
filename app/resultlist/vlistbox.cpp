// VListBox: the result list window.
#include "vlistbox.h"

#include "classlib/ole.h"
#include "classlib/thread.h"
#include "qwlocalized.h"
#include "qwstring.h"

#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

namespace {

// Captions of the list, by slot: localized string ids (16250 is absent from the table, so the
// empty list shows nothing).
struct CaptionText {
    QWLCaptionID slot;
    UINT id;
};
CaptionText const kCaptions[] = {
    {kQWLEmptyListCaption, 16250},     {kQWLNoExactMatchCaption, 16270},   {kQWLSuggestionCaption, 16490},
    {kQWLRegexCompleteCaption, 16400}, {kQWLRegexRunningCaption, 16430},   {kQWLRegexMaxResultsCaption, 16420},
    {kQWLRegexCancelledCaption, 16410},
};

VListBoxSkinning gSkinning;

VListBox::DragStarter& CurrentDragStarter()
{
    static VListBox::DragStarter starter = &VListBox::StartDragWhenLeaving;
    return starter;
}

// The one advanced search of the process. The window and the stop flag are shared with the
// worker; the rest belongs to the user-interface thread.
struct AdvancedSearch {
    std::atomic<HWND> window{nullptr};  // the view that runs the slices; null: none (or forgotten)
    std::atomic<bool> stop{false};
    classlib::WorkerThread worker;
    VListBox const* list = nullptr;  // the list that started it
};

VListBox::WorkerStarter gStartWorker = &classlib::StartWorkerThread;

AdvancedSearch& Running()
{
    static AdvancedSearch search;
    return search;
}

// How long the worker waits before it asks again for a slice that was held back.
DWORD const kHeldSlicePauseMs = 50;

unsigned AdvancedSearchWorker(void*)
{
    AdvancedSearch& search = Running();
    for (;;) {
        HWND const window = search.window.load();
        if (!window) return 0;  // forgotten: no finished message
        LRESULT const answer = SendMessageW(window, VListBox::kSearchSliceMessage, 0, 0);
        if (!answer || search.stop.load()) break;
        // The pause is taken here, not on the user-interface thread, whose box stays responsive.
        if (answer == VListBox::kSearchSliceHeld) Sleep(kHeldSlicePauseMs);
    }
    if (HWND const window = search.window.exchange(nullptr)) PostMessageW(window, VListBox::kSearchDoneMessage, 0, 0);
    return 0;
}

// Waits for the worker, answering its sent slices meanwhile. Inside a slice (the worker waits for
// this very answer) it cannot wait: the worker then sees the flags as soon as the slice returns
// and ends on its own without another slice. A quit already queued (File > Exit posts it before
// the frame and its lists go) must not end the wait early: it is kept for after.
void JoinAdvancedSearch()
{
    AdvancedSearch& search = Running();
    if (search.worker && !InSendMessage()) classlib::WaitPumpingPastQuit(search.worker.Handle(), INFINITE);
    search.worker.Reset();
    search.list = nullptr;
}

bool InRect(QWLRectangle const& r, long x, long y)
{
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

}  // namespace

VListBoxSkinning SetVListBoxSkinning(VListBoxSkinning const& skinning)
{
    VListBoxSkinning const previous = gSkinning;
    gSkinning = skinning;
    return previous;
}

classlib::MessageMap const& VListBox::ClassMap()
{
    using On = classlib::Handlers<VListBox>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(WM_CREATE, &VListBox::OnCreate),
        On::Message(kSkinChangedMessage, &VListBox::OnSkinChanged),
        On::Message(WM_DESTROY, &VListBox::OnDestroy),
        On::Message(WM_SIZE, &VListBox::OnSize),
        On::Message(WM_PAINT, &VListBox::OnPaint),
        On::Message(WM_SETFOCUS, &VListBox::OnSetFocus),
        On::Message(WM_VSCROLL, &VListBox::OnVScroll),
        On::Message(WM_MOUSEWHEEL, &VListBox::OnMouseWheel),
        On::Message(WM_LBUTTONDOWN, &VListBox::OnLButtonDown),
        On::Message(WM_MOUSEMOVE, &VListBox::OnMouseMove),
        On::Message(WM_LBUTTONUP, &VListBox::OnLButtonUp),
        On::Message(WM_LBUTTONDBLCLK, &VListBox::OnLButtonDblClk),
        On::Message(WM_RBUTTONDOWN, &VListBox::OnRButtonDown),
        On::Message(WM_KEYDOWN, &VListBox::OnKeyDown),
        On::Message(WM_CAPTURECHANGED, &VListBox::OnCaptureChanged),
        On::Message(WM_SETCURSOR, &VListBox::OnSetCursor),
    });
    return map;
}

VListBox::DragStarter VListBox::SetDragStarter(DragStarter starter)
{
    DragStarter previous = CurrentDragStarter();
    CurrentDragStarter() = starter ? std::move(starter) : DragStarter(&VListBox::StartDragWhenLeaving);
    return previous;
}

DWORD VListBox::StartDragWhenLeaving(HWND window, RECT const& startRect, std::wstring const& text)
{
    classlib::ComPtr<classlib::TextDataObject> data(classlib::TextDataObject::Create(text));
    if (!data) return DROPEFFECT_NONE;
    return classlib::DragWhenLeaving(window, startRect, data.Get(), DROPEFFECT_COPY);
}

VListBox::VListBox(HWND parent, UINT id, QWDataManager* dataManager, bool inPopup, VListBoxOwner* owner,
                   std::wstring const& programFolder)
    : mListBox(std::make_unique<QWWinListBox>(this, dataManager, QWLRectangle())),
      mOwner(owner),
      mParent(parent),
      mInPopup(inPopup),
      mHasData(dataManager != nullptr),
      mSkinning(gSkinning)
{
    if (!parent) {
        mListBox.reset();
        return;
    }
    mListBox->SetProgramFolder(programFolder);
    std::wstring const windowClass = classlib::PlainWindowClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC);
    if (!CreateEx(WS_EX_CLIENTEDGE, windowClass.c_str(), L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP,
                  RECT{0, 0, 0, 0}, parent, id))
        mListBox.reset();
}

VListBox::~VListBox()
{
    if (Running().list == this) ForgetAdvancedSearch();
    // The window goes first: its last messages still find the list.
    Destroy();
}

COLORREF VListBox::CurrentTextColor() const
{
    if (mSkinning.enabled && mSkinning.systemColor) return mSkinning.systemColor(COLOR_WINDOWFRAME);
    return GetSysColor(COLOR_WINDOWFRAME);
}

// ---- Looking up ----

void VListBox::Search(std::wstring const& text, int type)
{
    if (!mListBox) return;
    if (type == kQWRegexSearch && text.empty()) return;
    // A search still stepping through this list would step the new results.
    if (Running().list == this) ForgetAdvancedSearch();
    if (type != 0) SetSearchType(static_cast<QWSearchType>(type));
    qwstring query(kQWSUCS2, kQWSLittleEndian);
    ToQWString(text, query);
    query.setEncoding(kQWSUTF8);
    mListBox->find(query, mListBox->getSearchLanguage());

    if (type == kQWRegexSearch) {
        AdvancedSearch& search = Running();
        if (search.list) ForgetAdvancedSearch();  // another list's search: one at a time
        search.stop = false;  // before the worker starts, so a stop pressed at once counts
        search.window = mParent;
        search.list = this;
        search.worker = gStartWorker(&AdvancedSearchWorker, nullptr);
        if (!search.worker) {
            // Left set, the window would make the view refuse every later look-up.
            search.window = nullptr;
            search.list = nullptr;
            PostMessageW(mParent, kSearchDoneMessage, 0, 0);
        }
    } else if (type == kQWStemmedSearch) {
        SetFocus(Handle());
    }
}

VListBox::WorkerStarter VListBox::SetAdvancedSearchStarter(WorkerStarter starter)
{
    WorkerStarter const previous = gStartWorker;
    gStartWorker = starter ? starter : &classlib::StartWorkerThread;
    return previous;
}

void VListBox::ReleaseResults()
{
    if (Running().list == this) ForgetAdvancedSearch();
    if (!mListBox || !mHasData) return;
    // Without a pair the list empties its results and selection; a look-up of nothing then drops
    // the advanced search's position as well and lays out the empty list's caption alone.
    mListBox->setLanguages(kQWNoLanguage, kQWNoLanguage, 0, false);
    mListBox->find(qwstring(), kQWNoLanguage);
    mListBox->resetScrollBar();
    if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

bool VListBox::AdvancedSearchRunning()
{
    return Running().window.load() != nullptr;
}

void VListBox::CancelAdvancedSearch()
{
    Running().stop = true;
    JoinAdvancedSearch();
}

void VListBox::ForgetAdvancedSearch()
{
    Running().window = nullptr;
    Running().stop = true;
    JoinAdvancedSearch();
}

bool VListBox::RunAdvancedSearchSlice(DWORD milliseconds, unsigned long maxPositions)
{
    if (!mListBox) return false;
    using Clock = std::chrono::steady_clock;
    Clock::time_point const end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (unsigned long done = 0;;) {
        if (Running().stop.load()) return false;
        if (!mListBox->continueRegexSearch()) return false;
        if (maxPositions != 0 && ++done >= maxPositions) return true;
        if (Clock::now() >= end) return true;
    }
}

// ---- Forwarders ----

void VListBox::SetCaptions(bool set)
{
    if (!mListBox || !set) return;
    for (CaptionText const& caption : kCaptions) {
        qwstring text;
        ToQWString(LoadLocalizedString(caption.id), text);
        mListBox->setCaption(caption.slot, text);
    }
}

void VListBox::SetSearchType(QWSearchType type)
{
    if (mListBox && mListBox->getSearchType() != type) mListBox->setSearchType(type);
}

QWSearchType VListBox::GetSearchType() const
{
    return mListBox ? mListBox->getSearchType() : kQWStemmedSearch;
}

void VListBox::SetMaxLinesPerTerm(unsigned long lines)
{
    if (mListBox) mListBox->setMaxLinesPerTerm(lines);
}

void VListBox::SetLanguages(QWLanguage search, QWLanguage translation, unsigned long product, bool redraw)
{
    if (mListBox) mListBox->setLanguages(search, translation, product, redraw);
}

bool VListBox::DeleteSelectedDefinition()
{
    return mListBox && mListBox->deleteSelectedDefinition();
}

bool VListBox::IsSelectedDefinitionModifiable() const
{
    return !mListBox || mListBox->isSelectedDefinitionModifiable();
}

QWLanguage VListBox::GetSelectionLanguage() const
{
    if (!mListBox) return kQWNoLanguage;
    return mListBox->isSelectionInATranslation() ? mListBox->getTranslationLanguage() : mListBox->getSearchLanguage();
}

void VListBox::SelectTopResult()
{
    if (!mListBox) return;
    mListBox->selectTopResult();
    NotifySelectionChanged();
}

void VListBox::Relayout(long fontSize, wchar_t const* faceName)
{
    if (mListBox) mListBox->Relayout(fontSize, faceName);
}

std::wstring VListBox::GetSelectedText() const
{
    if (!mListBox) return std::wstring();
    qwstring text;
    mListBox->getSelectedString(text);
    return FromQWString(text);
}

void VListBox::ResumePainting()
{
    mPaintingSuspended = false;
    InvalidateRect(Handle(), nullptr, TRUE);
}

void VListBox::SetBackgroundIntoDC()
{
    classlib::WindowDC dc(Handle());
    if (dc.Get()) SetBkColor(dc.Get(), mBackground);
}

void VListBox::Refresh()
{
    if (!mListBox) return;
    SetBackgroundIntoDC();
    mListBox->refresh();
}

void VListBox::Rebuild()
{
    if (!mListBox) return;
    SetBackgroundIntoDC();
    mListBox->rebuild();
}

void VListBox::NotifySelectionChanged()
{
    if (mInPopup || !mOwner || !mListBox) return;
    mOwner->OnListSelectionChanged(ControlId(), GetSelectedText(), mListBox->isSelectionInATranslation());
}

void VListBox::CopySelectionToClipboard()
{
    if (!mListBox) return;
    std::wstring const text = GetSelectedText();
    // Nothing selected: the user's clipboard keeps what it holds.
    if (text.empty()) return;
    wchar_t const* failure = nullptr;
    if (!OpenClipboard(Handle())) {
        failure = L"Cannot open the Clipboard";
    } else {
        if (!EmptyClipboard()) {
            failure = L"Cannot empty the Clipboard";
        } else {
            size_t const bytes = (text.size() + 1) * sizeof(wchar_t);
            HGLOBAL const block = GlobalAlloc(GMEM_MOVEABLE, bytes);
            void* const data = block ? GlobalLock(block) : nullptr;
            if (data) {
                std::memcpy(data, text.c_str(), bytes);
                GlobalUnlock(block);
            }
            // The clipboard owns the block only once SetClipboardData took it.
            if (!data || !SetClipboardData(CF_UNICODETEXT, block)) {
                if (block) GlobalFree(block);
                failure = L"Unable to set Clipboard data";
            }
        }
        CloseClipboard();
    }
    if (failure) ShowMessageText(failure);
}

void VListBox::DragSelection(RECT const* startRect)
{
    if (!mListBox) return;
    std::wstring const text = GetSelectedText();
    if (text.empty()) return;
    RECT area{};
    if (startRect)
        area = *startRect;
    else
        GetClientRect(Handle(), &area);
    MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
    DragStarter const starter = CurrentDragStarter();
    starter(Handle(), area, text);
}

// ---- Messages ----

LRESULT VListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == QWSpokenWordCache::DoneMessage()) {
        if (mListBox) mListBox->SpokenWordDownloaded(wParam, lParam);
        return 0;
    }
    return classlib::Window::WindowProc(message, wParam, lParam);
}

LRESULT VListBox::OnCreate(WPARAM, LPARAM)
{
    LRESULT const result = Default();
    mBackground = RGB(255, 255, 255);
    mTextColor = CurrentTextColor();
    if (mSkinning.enabled) {
        if (mSkinning.addNotifyWindow) mSkinning.addNotifyWindow(Handle(), kSkinChangedMessage);
        if (mSkinning.attachScrollBars) mSkinning.attachScrollBars(Handle(), SB_VERT);
    }
    return result;
}

LRESULT VListBox::OnSkinChanged(WPARAM, LPARAM)
{
    mBackground = RGB(255, 255, 255);
    mTextColor = CurrentTextColor();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 1;
}

LRESULT VListBox::OnDestroy(WPARAM, LPARAM)
{
    if (mSkinning.enabled) {
        if (mSkinning.detachScrollBars) mSkinning.detachScrollBars(Handle());
        if (mSkinning.removeNotifyWindow) mSkinning.removeNotifyWindow(Handle());
    }
    // The player's media window is our child and goes with us.
    if (mListBox) mListBox->OwnerDestroyed();
    if (Running().list == this) ForgetAdvancedSearch();
    return Default();
}

LRESULT VListBox::OnSize(WPARAM, LPARAM lParam)
{
    LRESULT const result = Default();
    if (mListBox) {
        long const width = std::max<long>(LOWORD(lParam), 6);
        long const height = std::max<long>(HIWORD(lParam), 10);
        // Laid out again only for a new size (a move alone, or the same size placed again, keeps
        // its layout), and not drawn here: the class redraws on any size change, so the WM_PAINT
        // that follows draws the list once, and only if it still shows.
        QWLRectangle const rect(0, 0, width, height);
        if (!(rect == mListBox->getRect())) {
            mListBox->setRect(rect);
            ++mLayoutsForSize;
        }
        mListBox->resetScrollBar();
        InvalidateRect(Handle(), nullptr, TRUE);
    }
    return result;
}

LRESULT VListBox::OnPaint(WPARAM, LPARAM)
{
    classlib::PaintDC dc(Handle());
    RECT client{};
    GetClientRect(Handle(), &client);
    // The background is always white: a stock brush, nothing to make or free.
    FillRect(dc.Get(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!mPaintingSuspended && mListBox) {
        QWWinListBox::PaintScope const scope(*mListBox, dc.Get());
        mListBox->draw(true);
    }
    return 0;
}

LRESULT VListBox::OnSetFocus(WPARAM, LPARAM)
{
    InvalidateRect(Handle(), nullptr, TRUE);
    return 0;
}

void VListBox::Scroll(QWLEvent event, unsigned long position)
{
    if (!mListBox) return;
    mListBox->handleScrollEvent(event, position);
    mListBox->refresh();
}

void VListBox::ScrollToMaximum()
{
    if (!mListBox) return;
    long position = 0, min = 0, max = 0, page = 0;
    mListBox->getScrollBar(position, min, max, page);
    Scroll(kQWLThumbPosition, static_cast<unsigned long>(max));
}

LRESULT VListBox::OnVScroll(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0) return 0;  // a scroll-bar control's, not ours
    switch (LOWORD(wParam)) {
    case SB_LINEUP: Scroll(kQWLLineUp); break;
    case SB_LINEDOWN: Scroll(kQWLLineDown); break;
    case SB_PAGEUP: Scroll(kQWLPageUp); break;
    case SB_PAGEDOWN: Scroll(kQWLPageDown); break;
    case SB_THUMBTRACK: {
        // The message carries 16 bits of the position; the bar knows all of it while tracking.
        unsigned long position = HIWORD(wParam);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(Handle(), SB_VERT, &info) && (static_cast<unsigned>(info.nTrackPos) & 0xFFFF) == position)
            position = static_cast<unsigned long>(info.nTrackPos);
        Scroll(kQWLThumbPosition, position);
        break;
    }
    case SB_TOP: Scroll(kQWLThumbPosition, 0); break;
    case SB_BOTTOM: ScrollToMaximum(); break;
    default: break;  // SB_THUMBPOSITION, SB_ENDSCROLL: the track already moved the list
    }
    return 0;
}

LRESULT VListBox::OnMouseWheel(WPARAM wParam, LPARAM)
{
    // One line per message, whatever the delta.
    short const delta = GET_WHEEL_DELTA_WPARAM(wParam);
    OnVScroll(delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return TRUE;
}

LRESULT VListBox::OnLButtonDown(WPARAM, LPARAM lParam)
{
    SetFocus(Handle());
    if (!mListBox) return 0;
    long const x = GET_X_LPARAM(lParam);
    long const y = GET_Y_LPARAM(lParam);
    QWLRectangle selected;
    mListBox->getSelectedRect(selected);
    if (InRect(selected, x, y) && mListBox->getSearchType() != kQWStemmedSearch) {
        RECT const area{selected.left, selected.top, selected.left + selected.width, selected.top + selected.height};
        DragSelection(&area);
        return 0;
    }
    SetCapture(Handle());
    mMouseCaptured = true;
    mListBox->onPenDown(x, y);
    return 0;
}

LRESULT VListBox::OnMouseMove(WPARAM, LPARAM lParam)
{
    if (mListBox && mListBox->onPenMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) return Default();
    return 0;
}

void VListBox::BrowseToStem()
{
    mListBox->browseToSelectedStem();
    mListBox->refresh();
}

LRESULT VListBox::OnLButtonUp(WPARAM, LPARAM lParam)
{
    bool const captured = mMouseCaptured;
    // Cleared first: giving the capture back is not a capture lost.
    mMouseCaptured = false;
    if (GetCapture() == Handle()) ReleaseCapture();
    if (!mListBox || !captured || !mListBox->onPenUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) return Default();
    if (mListBox->getSearchType() == kQWStemmedSearch) {
        std::wstring const text = GetSelectedText();
        BrowseToStem();
        NotifySelectionChanged();
        if (!mInPopup && mOwner) mOwner->OnListStemBrowsed(ControlId(), text);
    } else {
        NotifySelectionChanged();
    }
    return 0;
}

LRESULT VListBox::OnCaptureChanged(WPARAM, LPARAM)
{
    // The press was taken away (a box came up, Alt+Tab): end it without acting on it, so the
    // next release finds nothing to finish. A point outside the list ends a press untouched.
    if (mMouseCaptured && mListBox) mListBox->onPenUp(-1, -1);
    mMouseCaptured = false;
    return 0;
}

void VListBox::ChooseSelectedWord()
{
    std::wstring const text = GetSelectedText();
    if (text.empty() || !mOwner) return;
    VListBoxOwner::WordChoice choice;
    choice.text = text;
    choice.inTranslation = mListBox->isSelectionInATranslation();
    choice.search = choice.inTranslation ? mListBox->getTranslationLanguage() : mListBox->getSearchLanguage();
    choice.translation = choice.inTranslation ? mListBox->getSearchLanguage() : mListBox->getTranslationLanguage();
    choice.product = mListBox->getProduct();
    mOwner->OnListWordChosen(ControlId(), choice);
}

LRESULT VListBox::OnLButtonDblClk(WPARAM, LPARAM)
{
    if (mListBox) ChooseSelectedWord();
    return 0;
}

LRESULT VListBox::OnRButtonDown(WPARAM, LPARAM lParam)
{
    if (mInPopup || !mOwner) return 0;
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    MapWindowPoints(Handle(), mParent, &point, 1);
    mOwner->OnListRightClick(ControlId(), point);
    return 0;
}

LRESULT VListBox::OnKeyDown(WPARAM wParam, LPARAM)
{
    if (!mListBox) return Default();
    switch (wParam) {
    case VK_RETURN:
        if (GetSelectedText().empty()) break;
        if (mListBox->getSearchType() == kQWStemmedSearch) {
            std::wstring const text = GetSelectedText();
            BrowseToStem();
            if (!mInPopup && mOwner) mOwner->OnListStemBrowsed(ControlId(), text);
        } else {
            ChooseSelectedWord();
        }
        break;
    case VK_PRIOR: Scroll(kQWLPageUp); break;
    case VK_NEXT: Scroll(kQWLPageDown); break;
    case VK_END: ScrollToMaximum(); break;
    case VK_HOME: Scroll(kQWLThumbPosition, 0); break;
    case VK_UP: OnVScroll(SB_LINEUP, 0); break;
    case VK_DOWN: Scroll(kQWLLineDown); break;
    default: return Default();
    }
    return 0;
}

LRESULT VListBox::OnSetCursor(WPARAM, LPARAM lParam)
{
    if (mListBox && mListBox->SpokenWords().Pending() && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT while a word downloads
        return TRUE;
    }
    return Default();
}

bool VListBox::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN || message.hwnd != Handle() || !mListBox) return false;
    bool (QWListBox::*move)() = nullptr;
    switch (message.wParam) {
    case VK_RETURN:
        // Dialog navigation would take Enter for the default button.
        SendMessageW(Handle(), WM_KEYDOWN, message.wParam, message.lParam);
        return true;
    case VK_PRIOR: Scroll(kQWLPageUp); return true;
    case VK_NEXT: Scroll(kQWLPageDown); return true;
    case VK_END: move = &QWListBox::goToBottom; break;
    case VK_HOME: move = &QWListBox::goToTop; break;
    case VK_LEFT: move = &QWListBox::goLeft; break;
    case VK_UP: move = &QWListBox::goUp; break;
    case VK_RIGHT: move = &QWListBox::goRight; break;
    case VK_DOWN: move = &QWListBox::goDown; break;
    default: return false;
    }
    // The list's moves answer whether they scrolled; a move within the page answers false but
    // still changed the selection, which the owner must hear about.
    QWLRectangle before;
    mListBox->getSelectedRect(before);
    bool const scrolled = (mListBox.get()->*move)();
    QWLRectangle after;
    mListBox->getSelectedRect(after);
    if (scrolled || after != before) {
        mListBox->refresh();
        NotifySelectionChanged();
    }
    return true;
}
