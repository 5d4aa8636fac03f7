// Start-up and shutdown of the program: QWApp::InitInstance and ExitInstance, the single running
// copy and the engine's assertion handler.
#include "qwstartup.h"

#include "qwapp.h"
#include "qwdoc.h"
#include "qwframe.h"
#include "qwhelp.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "qwskintable.h"
#include "qwview.h"
#include "vlistbox.h"

#include "classlib/docview.h"
#include "classlib/modal.h"
#include "classlib/strings.h"
#include "qwassert.h"
#include "qwdatamanager.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwctype>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring gProgramFolderOverride;
QWViewFactory gViewFactory;
QWStartupServices gStartupServices;

// The thread that ran start-up: the user-interface thread.
std::atomic<DWORD> gInterfaceThread{0};
// Set while an assertion box is up, on whichever thread.
std::atomic<bool> gAssertionBoxUp{false};

constexpr DWORD kLongestPath = 32767;
constexpr UINT kIdentifyTimeoutMs = 2000;
constexpr wchar_t kLayerClassPrefix[] = L"SorvoWnd:";

// The title as the window system keeps it: never a message to the window, so a window of a
// hung thread cannot hold the search up.
std::wstring WindowText(HWND window)
{
    wchar_t text[256] = {};
    int const length = InternalGetWindowText(window, text, 256);
    return std::wstring(text, length > 0 ? static_cast<size_t>(length) : 0);
}

bool IsLayerClass(HWND window)
{
    wchar_t name[256] = {};
    if (!GetClassNameW(window, name, 256)) return false;
    return std::wstring(name).compare(0, std::wstring(kLayerClassPrefix).size(), kLayerClassPrefix) == 0;
}

// Whether `window` is the frame of a running copy: ours by class and title, and it says so. A
// hung copy does not hold this one up.
bool IsRunningFrame(HWND window, std::wstring const& title)
{
    if (!IsLayerClass(window) || WindowText(window) != title) return false;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, kQWMsgIdentify, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kIdentifyTimeoutMs,
                             &answer))
        return false;
    return static_cast<LRESULT>(answer) == kQWFrameSignature;
}

struct FrameSearch {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK FindFrameProc(HWND window, LPARAM data)
{
    auto* const search = reinterpret_cast<FrameSearch*>(data);
    if (!IsRunningFrame(window, search->title)) return TRUE;
    search->found = window;
    return FALSE;
}

// The reports shown in a box in this run, by source file and line.
std::mutex gShownLock;
std::set<std::pair<std::string, int>> gShownReports;

// Records the report as shown; false when it was shown before.
bool MarkShown(char const* file, int line)
{
    std::lock_guard<std::mutex> guard(gShownLock);
    return gShownReports.insert(std::make_pair(std::string(file ? file : ""), line)).second;
}

// The common controls' subclassing functions, found at run time: the version of the library
// that comes without a manifest exports them by ordinal only on some systems, and a missing
// import would keep the program from starting at all. All three or none.
struct SubclassFunctions {
    using Set = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    using Remove = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR);
    using Default = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
    Set set = nullptr;
    Remove remove = nullptr;
    Default callDefault = nullptr;
};

SubclassFunctions const& Subclassing()
{
    static SubclassFunctions const functions = [] {
        SubclassFunctions f;
        HMODULE const library = LoadLibraryW(L"comctl32.dll");
        if (!library) return f;
        auto const find = [library](char const* name, WORD ordinal) {
            FARPROC const byName = GetProcAddress(library, name);
            return reinterpret_cast<void*>(byName ? byName : GetProcAddress(library, MAKEINTRESOURCEA(ordinal)));
        };
        f.set = reinterpret_cast<SubclassFunctions::Set>(find("SetWindowSubclass", 410));
        f.remove = reinterpret_cast<SubclassFunctions::Remove>(find("RemoveWindowSubclass", 412));
        f.callDefault = reinterpret_cast<SubclassFunctions::Default>(find("DefSubclassProc", 413));
        if (!f.set || !f.remove || !f.callDefault) f = SubclassFunctions();
        return f;
    }();
    return functions;
}

// While an assertion box is up, its message loop runs inside the engine call that made the
// report. Whatever else that loop would hand to the program's windows could start engine work
// again in the middle of that call: a timer, the pop-up's hot key, a posted command, a paint of a
// result list, a slice of the advanced search sent by its worker. BoxGuard holds all of it back
// for the windows of this thread that existed before the box came up (the box's own windows are
// newer and go on as usual):
//   - paints: the window is validated and painted again once the box is gone;
//   - timers and input (keys, mouse, hot keys): dropped; timers come again by themselves, and
//     input to windows under a modal box is not wanted;
//   - other posted messages, also those posted to the thread: kept, and posted again in order
//     once the box is gone. So are the pointer's leave messages: the system posts each only once
//     per tracking, and a control that never got its leave stays hot (its tip up) after the box;
//   - the advanced search's slices, sent from its worker: answered "held" without running, and
//     the worker asks again after a pause.
// One guard at a time, on the thread that shows the box.
class BoxGuard {
public:
    BoxGuard()
    {
        current_ = this;
        EnumThreadWindows(GetCurrentThreadId(), &BoxGuard::Collect, 0);
        std::vector<HWND> const topLevel = windows_;
        for (HWND window : topLevel) EnumChildWindows(window, &BoxGuard::Collect, 0);
        std::sort(windows_.begin(), windows_.end());
        if (SubclassFunctions::Set const subclass = Subclassing().set) {
            for (HWND window : windows_) {
                if (subclass(window, &BoxGuard::HoldSlices, kSubclassId, 0)) subclassed_.push_back(window);
            }
        }
        hook_ = SetWindowsHookExW(WH_GETMESSAGE, &BoxGuard::FilterMessage, nullptr, GetCurrentThreadId());
    }

    ~BoxGuard()
    {
        // What was posted while the box went away (after its loop took its last message) waits in
        // the queue ahead of where the kept messages go back: it goes through the filter too, so
        // that everything is posted again in the order it came. Receivers match a worker's
        // results in the order they were posted. A quit request stays the last.
        bool quit = false;
        WPARAM quitCode = 0;
        MSG message;
        for (int n = 0; hook_ && n < kMaxDrained && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE);
             ++n) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = message.wParam;
                break;
            }
            if (message.message == WM_NULL) continue;  // held back or dropped by the filter
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (hook_) UnhookWindowsHookEx(hook_);
        for (HWND window : subclassed_) {
            if (IsWindow(window)) Subclassing().remove(window, &BoxGuard::HoldSlices, kSubclassId);
        }
        current_ = nullptr;
        for (HWND window : unpainted_) {
            if (IsWindow(window)) InvalidateRect(window, nullptr, TRUE);
        }
        for (MSG const& kept : kept_) {
            if (kept.hwnd)
                PostMessageW(kept.hwnd, kept.message, kept.wParam, kept.lParam);
            else
                PostThreadMessageW(GetCurrentThreadId(), kept.message, kept.wParam, kept.lParam);
        }
        if (quit) PostQuitMessage(static_cast<int>(quitCode));
    }

    BoxGuard(BoxGuard const&) = delete;
    BoxGuard& operator=(BoxGuard const&) = delete;

private:
    static constexpr UINT_PTR kSubclassId = 0x53A5;
    // A worker that posts without pause cannot keep the guard from ending.
    static constexpr int kMaxDrained = 10000;

    static BOOL CALLBACK Collect(HWND window, LPARAM)
    {
        current_->windows_.push_back(window);
        return TRUE;
    }

    // Whether the window is one of the program's, not the box's.
    bool IsHeld(HWND window) const
    {
        HWND const root = GetAncestor(window, GA_ROOT);
        return std::binary_search(windows_.begin(), windows_.end(), root ? root : window);
    }

    // Input that is dropped. The leave messages are not among it: they end a hover that began
    // before the box and are kept.
    static bool IsInput(UINT message)
    {
        return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
               (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
               (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_HOTKEY ||
               message == WM_MOUSEHOVER || message == WM_NCMOUSEHOVER;
    }

    void Filter(MSG& message)
    {
        if (message.message == WM_NULL || message.message == WM_QUIT) return;
        if (message.hwnd && !IsHeld(message.hwnd)) return;
        if (message.message == WM_PAINT && message.hwnd) {
            ValidateRect(message.hwnd, nullptr);
            if (std::find(unpainted_.begin(), unpainted_.end(), message.hwnd) == unpainted_.end())
                unpainted_.push_back(message.hwnd);
        } else if (message.message != WM_TIMER && !IsInput(message.message)) {
            kept_.push_back(message);
        }
        message.message = WM_NULL;
    }

    static LRESULT CALLBACK FilterMessage(int code, WPARAM removal, LPARAM data)
    {
        if (code == HC_ACTION && removal == PM_REMOVE && current_) current_->Filter(*reinterpret_cast<MSG*>(data));
        return CallNextHookEx(nullptr, code, removal, data);
    }

    static LRESULT CALLBACK HoldSlices(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
    {
        if (message == VListBox::kSearchSliceMessage && InSendMessage() && current_)
            return VListBox::kSearchSliceHeld;
        return Subclassing().callDefault(window, message, wParam, lParam);
    }

    static BoxGuard* current_;
    HHOOK hook_ = nullptr;
    std::vector<HWND> windows_;     // sorted once collected
    std::vector<HWND> subclassed_;
    std::vector<HWND> unpainted_;
    std::vector<MSG> kept_;
};

BoxGuard* BoxGuard::current_ = nullptr;

void Widen(char const* text, std::wstring& out)
{
    // The engine's texts here are source names and C expressions: one byte, one character.
    for (; text && *text; ++text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
}

}  // namespace

// ---- Plain pieces ----

std::wstring ProgramFolderFromModulePath(std::wstring const& path)
{
    size_t const slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    std::wstring folder = path.substr(0, slash);
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    size_t first = 0;
    while (first < folder.size() && std::iswspace(folder[first])) ++first;
    return folder.substr(first);
}

std::wstring ReadModulePath(std::function<DWORD(wchar_t* buffer, DWORD size)> const& read, DWORD initialSize)
{
    DWORD size = initialSize ? initialSize : 1;
    for (;;) {
        std::vector<wchar_t> buffer(size + 1, L'\0');
        DWORD const length = read(buffer.data(), size);
        if (length == 0) return std::wstring();
        // A path that filled the buffer may have been cut, and then be unterminated.
        if (length < size) return std::wstring(buffer.data(), length);
        if (size >= kLongestPath) return std::wstring();
        size = size * 2 > kLongestPath ? kLongestPath : size * 2;
    }
}

void SetStartupProgramFolder(std::wstring folder)
{
    gProgramFolderOverride = std::move(folder);
}

void SetStartupViewFactory(QWViewFactory factory)
{
    gViewFactory = std::move(factory);
}

void SetStartupServices(QWStartupServices services)
{
    gStartupServices = std::move(services);
}

// ---- The assertion handler ----

void QWAssertionBox(char const* expression, char const* file, int line)
{
    char debugText[512];
    std::snprintf(debugText, sizeof debugText, "Assertion (%s, line %d): %s\n", file ? file : "", line,
                  expression ? expression : "");
    bool expected = false;
    if (!gAssertionBoxUp.compare_exchange_strong(expected, true)) {
        // One box at a time: a paint under the box, or another thread, meeting the same fault.
        OutputDebugStringA(debugText);
        return;
    }
    if (!MarkShown(file, line)) {
        // Asked once: a damaged file meets the same check again and again, and the answer
        // stands.
        gAssertionBoxUp.store(false);
        OutputDebugStringA(debugText);
        return;
    }
    std::wstring text = L"Assertion (";
    Widen(file, text);
    text += L", line " + std::to_wstring(line) + L"): ";
    Widen(expression, text);
    text += L"\r\nDo you want to quit " + GetProductName() + L" now?";

    classlib::ModalMessage message;
    classlib::App* const app = classlib::App::Current();
    if (GetCurrentThreadId() == gInterfaceThread.load() && app && app->MainWindow())
        message.owner = app->MainWindow()->Handle();
    message.text = text;
    message.caption = GetProductName();
    message.style = MB_YESNO;
    int answer;
    {
        BoxGuard const guard;
        answer = classlib::RouteModalMessage(message, [](classlib::ModalMessage const& m) {
            return MessageBoxW(m.owner, m.text.c_str(), m.caption.c_str(), m.style);
        });
    }
    // The process ends here and now: the fault may sit on another thread, and the globals'
    // destructors must not run under it.
    if (answer == IDYES) ExitProcess(1);
    gAssertionBoxUp.store(false);
}

void ForgetShownAssertions()
{
    std::lock_guard<std::mutex> guard(gShownLock);
    gShownReports.clear();
}

// ---- The running copy ----

HWND FindRunningFrame()
{
    FrameSearch search;
    search.title = GetProductName();
    EnumWindows(&FindFrameProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void BringRunningCopyForward()
{
    std::wstring const product = GetProductName();
    if (QWProductFlags::Has(kQWFlagTrayMode)) {
        // Hidden in the tray, the frame is a child of the copy's tray owner. That copy restores
        // it itself, so that its tray menu knows the window is shown again. Sent, not posted:
        // only once it is a top-level window again can it be found and brought to the front
        // below, by this copy, which the system lets take the foreground.
        if (HWND const owner = FindWindowW(nullptr, (product + L"_tray").c_str())) {
            HWND const frame = FindWindowExW(owner, nullptr, nullptr, product.c_str());
            if (frame && IsRunningFrame(frame, product)) {
                DWORD process = 0;
                GetWindowThreadProcessId(frame, &process);
                AllowSetForegroundWindow(process);
                DWORD_PTR answer = 0;
                SendMessageTimeoutW(frame, WM_COMMAND, kQWCmdTrayShow, 0, SMTO_ABORTIFHUNG, 5000, &answer);
            }
        }
    }
    HWND const frame = FindRunningFrame();
    if (!frame) return;
    if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    SetForegroundWindow(frame);
}

// ---- Start-up and shutdown ----

bool QWApp::InitInstance()
{
    gInterfaceThread.store(GetCurrentThreadId());
    std::wstring const product = classlib::LoadResourceString(kQWStrProductName);
    SetAppName(product);
    SetRegistryKey(product);

    if (QWProductFlags::Has(kQWFlagSkinningSwitchable))
        QWProductFlags::Assign(kQWFlagSkinningOff, GetSettingInt(kQWSettingSkinningDisabled) != 0);
    HINSTANCE const instance = GetModuleHandleW(nullptr);
    if (!QWProductFlags::Has(kQWFlagSkinningOff)) {
        qwskin::SkinLibInit(instance);
        skinStarted_ = true;
        if (GetFileAttributesW(L"skin.smf") != INVALID_FILE_ATTRIBUTES)
            qwskin::SkinLoadFromFile(L"skin.smf");
        else
            qwskin::SkinLoadFromResource(instance, L"SKIN", L"VELLUMKIT");
        // Result lists made from now on take their scroll bars and colours from the toolkit.
        VListBoxSkinning skinning;
        skinning.enabled = true;
        skinning.addNotifyWindow = &qwskin::SkinAddNotifyWindow;
        skinning.removeNotifyWindow = &qwskin::SkinRemoveNotifyWindow;
        skinning.attachScrollBars = &qwskin::SkinAttachScrollBars;
        skinning.detachScrollBars = &qwskin::SkinDetachScrollBars;
        skinning.systemColor = &qwskin::SkinSystemColor;
        SetVListBoxSkinning(skinning);
    }
    if (QWProductFlags::Has(kQWFlagHotKeyFollowsSetting))
        QWProductFlags::Assign(kQWFlagHotKeyShown, GetSettingInt(kQWSettingShowHotkey) != 0);

    mutex_ = CreateMutexW(nullptr, TRUE, kQWMutexName);
    if (!mutex_ || GetLastError() == ERROR_ALREADY_EXISTS) {
        BringRunningCopyForward();
        return false;
    }
    mutexOwned_ = true;

    bool const oleUp = gStartupServices.initOle ? gStartupServices.initOle() : InitOle();
    if (!oleUp) return false;
    InitCommonControls();
    ReadInterfaceLanguage();

    if (!gProgramFolderOverride.empty()) {
        SetProgramFolder(gProgramFolderOverride);
    } else {
        SetProgramFolder(ProgramFolderFromModulePath(ReadModulePath([](wchar_t* buffer, DWORD size) {
            return GetModuleFileNameW(nullptr, buffer, size);
        })));
    }

    // Installed before the engine exists: its construction may already report.
    previousAssertionHandler_ = qwSetAssertionHandler(&QWAssertionBox);
    assertionHandlerInstalled_ = true;
    QWDataManager* const data =
        gStartupServices.makeDataManager ? gStartupServices.makeDataManager() : QWDataManager::create();
    if (!data) return false;
    SetDataManager(data);

    QWViewFactory const makeView = gViewFactory;
    AddDocTemplate(std::make_unique<classlib::SingleDocTemplate>(
        kQWFrameResource, [] { return std::make_unique<QWDoc>(); },
        [] { return std::make_unique<QWFrame>(); },
        [makeView]() -> std::unique_ptr<classlib::View> {
            return makeView ? makeView() : std::make_unique<QWView>();
        }));
    if (!OpenDocumentFile(L"nothing.qwd", SW_HIDE)) return false;
    QWFrame* const frame = QWFrame::Current();
    if (!frame) return false;

    if (skinStarted_) {
        qwskin::SkinAttachFrame(frame->Handle(), L"MainFrame");
        qwskin::SkinSetDefaultDialogSkin(L"Dialog");
    }
    SetWindowTextW(frame->Handle(), product.c_str());

    frame->RestoreWindowPlacement();
    if (QWUpdateController* const updates = frame->UpdateController()) updates->AutoCheckForUpdate();
    frame->BroadcastHotKeyConflict();

    if (GetSettingInt(kQWSettingShowUpgradePage) != 0) {
        SetSettingInt(kQWSettingShowUpgradePage, 0);
        OnHelpTopic(InterfaceLanguage() == kQWFrench ? 9502 : 9501);
    }
    return true;
}

int QWApp::ExitInstance()
{
    // The frame is gone by now, and with it the update controller's workers.
    CloseAllHelp();
    // The document goes with its template, before the engine it fills.
    ClearDocTemplates();
    if (skinStarted_) {
        SetVListBoxSkinning(VListBoxSkinning());
        qwskin::SkinLibExit();
        skinStarted_ = false;
    }
    ReleaseRunningCopy();
    if (QWDataManager* const data = DataManager()) {
        SetDataManager(nullptr);
        delete data;
    }
    if (assertionHandlerInstalled_) {
        qwSetAssertionHandler(previousAssertionHandler_);
        previousAssertionHandler_ = nullptr;
        assertionHandlerInstalled_ = false;
    }
    return classlib::App::ExitInstance();
}
