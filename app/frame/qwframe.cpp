#include "qwframe.h"

#include "classlib/strings.h"
#include "qwapp.h"
#include "qwdatamanager.h"
#include "qwhotkeynames.h"
#include "qwlocalized.h"
#include "qwmessagebox.h"
#include "qwproductflags.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

// The hot-key conflict protocol. Every running program whose frame knows the registered message
// "QWHotKeyConflicMessage" answers it with its hot-key code plus 0xFF00. BroadcastHotKeyConflict
// clears the list of codes heard so far and asks everyone with SendMessageCallbackW; each answer
// arrives at ConflictCallback on this thread while it pumps messages. Codes of others join the
// application object's list (the preferences dialog shows them as taken); an answer with our own
// code arms timer 5, whose first tick asks the user to pick another hot key or to quit. The
// conflict mutex is owned by this thread (created owned), so taking it here never waits; it
// keeps the list and the timer in one piece. While the question or the preferences dialog is up
// (their modal loops run callbacks and ticks) a new conflict only joins the list, so nobody is
// ever asked twice at once. A frame being destroyed answers 0 and asks nobody: a copy started
// while it winds down must not take it for a rival.

namespace {

QWFrameServices gServices;

constexpr int kMinTrackWidth = 200;
constexpr int kMinTrackHeight = 220;
constexpr UINT kConflictDelayMs = 500;
constexpr UINT kStrPreferences = 13240;
constexpr UINT kStrBetaOn = 13560;
constexpr UINT kStrBetaOff = 13570;
constexpr UINT kStrOtherChannel = 13580;
constexpr UINT kStrHotKeyInUse = 16550;
constexpr UINT kStrSelectHotKey = 16560;
constexpr int kBetaChannel = 1;
constexpr int kOtherChannel = 2;
constexpr wchar_t kMakerName[] = L"Kestrivanta";

std::wstring EnglishText(UINT id)
{
    return LoadLocalizedString(id, kQWEnglish);
}

// Replaces the maker's name in every item of `menu` and its submenus.
void ReplaceMakerName(HMENU menu)
{
    int const count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE;
        item.dwTypeData = text;
        item.cch = static_cast<UINT>(std::size(text));
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item)) continue;
        if (item.hSubMenu) ReplaceMakerName(item.hSubMenu);
        if (item.fType & MFT_SEPARATOR) continue;
        std::wstring label(text);
        if (classlib::ReplaceAll(label, kMakerName, GetProductName()) == 0) continue;
        MENUITEMINFOW changed{};
        changed.cbSize = sizeof changed;
        changed.fMask = MIIM_STRING;
        changed.dwTypeData = label.data();
        SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &changed);
    }
}

// The tooltip of a toolbar command: the short name after the prompt's line break.
std::wstring ToolTipText(UINT command)
{
    std::wstring const prompt = LoadLocalizedString(command);
    size_t const lineBreak = prompt.find(L'\n');
    return lineBreak == std::wstring::npos ? std::wstring() : prompt.substr(lineBreak + 1);
}

// The virtual screen, or the desktop window's client rectangle on a single monitor.
RECT VirtualScreen()
{
    if (GetSystemMetrics(SM_CMONITORS) > 1) {
        int const left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        int const top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    return desktop;
}

}  // namespace

// ---- Services and plain rules ----

void SetFrameServices(QWFrameServices services)
{
    gServices = std::move(services);
}

QWFrameServices const& FrameServices()
{
    return gServices;
}

bool DecodeConflictAnswer(LRESULT answer, uint32_t& code)
{
    // Any process may answer, so only the exact shape counts: 0xFF in bits 8-15, nothing above,
    // one of the six codes below.
    auto const bits = static_cast<unsigned long long>(answer);
    if ((bits & ~0xFFFFull) != 0 || (bits & 0xFF00u) != 0xFF00u) return false;
    uint32_t const low = static_cast<uint32_t>(bits & 0xFFu);
    if (low > 5) return false;
    code = low;
    return true;
}

void FillToolTipRequest(NMHDR* request, std::wstring const& text)
{
    if (request->code == TTN_NEEDTEXTW) {
        auto* const info = reinterpret_cast<NMTTDISPINFOW*>(request);
        size_t const length = std::min(text.size(), std::size(info->szText) - 1);
        std::wmemcpy(info->szText, text.data(), length);
        info->szText[length] = L'\0';
        info->lpszText = info->szText;
        return;
    }
    auto* const info = reinterpret_cast<NMTTDISPINFOA*>(request);
    int const capacity = static_cast<int>(std::size(info->szText)) - 1;
    // A converted text may need more bytes than characters: shorten it until it fits.
    std::wstring cut = text.substr(0, static_cast<size_t>(capacity));
    int written = 0;
    while (!cut.empty()) {
        written = WideCharToMultiByte(CP_ACP, 0, cut.c_str(), static_cast<int>(cut.size()), info->szText, capacity,
                                      nullptr, nullptr);
        if (written > 0) break;
        cut.pop_back();
    }
    info->szText[written > 0 ? written : 0] = '\0';
    info->lpszText = info->szText;
}

UINT MenuResourceFor(QWLanguage language)
{
    if (language >= kQWFrench && language <= kQWPortuguese)
        return kQWFirstLanguageMenu + static_cast<UINT>(language - kQWFrench);
    return kQWFrameResource;
}

// ---- The conflict mutex ----

class QWFrame::ConflictLock {
public:
    explicit ConflictLock(HANDLE mutex) : mutex_(mutex)
    {
        if (mutex_) WaitForSingleObject(mutex_, INFINITE);
    }
    ~ConflictLock() { Release(); }
    void Release()
    {
        if (mutex_) ReleaseMutex(mutex_);
        mutex_ = nullptr;
    }
    ConflictLock(ConflictLock const&) = delete;
    ConflictLock& operator=(ConflictLock const&) = delete;

private:
    HANDLE mutex_;
};

// ---- The frame ----

classlib::MessageMap const& QWFrame::ClassMap()
{
    using On = classlib::Handlers<QWFrame>;
    static classlib::MessageMap const map(&classlib::FrameWindow::ClassMap(), {
        On::Message(WM_CREATE, &QWFrame::OnCreate),
        On::Message(WM_DESTROY, &QWFrame::OnDestroy),
        On::Message(WM_CLOSE, &QWFrame::OnClose),
        On::Message(WM_MOVE, &QWFrame::OnMove),
        On::Message(WM_ENTERSIZEMOVE, &QWFrame::OnEnterSizeMove),
        On::Message(WM_EXITSIZEMOVE, &QWFrame::OnExitSizeMove),
        On::Message(WM_GETMINMAXINFO, &QWFrame::OnGetMinMaxInfo),
        On::Message(WM_PASTE, &QWFrame::OnPaste),
        On::Message(WM_TIMER, &QWFrame::OnTimer),
        On::Message(kQWMsgIdentify, &QWFrame::OnIdentify),
        On::Message(kQWMsgPairAvailable, &QWFrame::OnPairAvailable),
        On::Message(kQWMsgSearchLanguage, &QWFrame::OnGetSearchLanguage),
        On::Message(kQWMsgTranslationLanguage, &QWFrame::OnGetTranslationLanguage),
        On::Message(kQWMsgSetLanguagePair, &QWFrame::OnSetLanguagePair),
        On::Message(kQWMsgQuit, &QWFrame::OnQuitMessage),
        On::Message(kQWMsgUpdateResult, &QWFrame::OnUpdateResult),
        On::Message(kQWMsgUpdateProgress, &QWFrame::OnUpdateProgress),
        On::Message(kQWMsgUpdateProgressLabel, &QWFrame::OnUpdateMessage68),
        On::Message(kQWMsgUpdateCloseProgress, &QWFrame::OnUpdateMessage69),
        On::Command(kQWCmdDownloadModules, &QWFrame::OnDownloadModules),
        On::Command(kQWCmdCheckForUpdates, &QWFrame::OnCheckForUpdates),
        On::Command(kQWCmdUpdateChannelBeta, &QWFrame::OnUpdateChannelBeta),
        On::Command(kQWCmdUpdateChannelOther, &QWFrame::OnUpdateChannelOther),
        On::Command(kQWCmdHistoryBack, &QWFrame::OnHistoryBack),
        On::Command(kQWCmdHistoryForward, &QWFrame::OnHistoryForward),
        On::Command(kQWCmdHistoryBackGrey, &QWFrame::OnNothing),
        On::Command(kQWCmdHistoryForwardGrey, &QWFrame::OnNothing),
        On::Command(kQWCmdTopmost, &QWFrame::OnTopmost),
        On::Command(kQWCmdNotTopmost, &QWFrame::OnNotTopmost),
        On::CommandRange(kQWCmdModeStandard, kQWCmdModeStandard, &QWFrame::OnSearchMode),
        On::CommandRange(kQWCmdModeBrowse, kQWCmdModeBrowse, &QWFrame::OnSearchMode),
        On::CommandRange(kQWCmdModeAdvanced, kQWCmdModeAdvanced, &QWFrame::OnSearchMode),
        On::Command(kQWCmdPreferences, &QWFrame::OnPreferences),
        On::Command(classlib::FrameWindow::kToolBarId, &QWFrame::OnToggleToolBar),
        On::Command(kQWCmdExit, &QWFrame::OnExit),
        On::Command(kQWCmdTrayShow, &QWFrame::OnTrayShow),
        On::Command(kQWCmdTrayHide, &QWFrame::OnTrayHide),
        On::Update(kQWCmdTrayShow, &QWFrame::OnUpdateTrayShow),
        On::Update(kQWCmdTrayHide, &QWFrame::OnUpdateTrayHide),
        On::Update(kQWCmdExit, &QWFrame::OnUpdateExit),
        On::Update(kQWCmdPreferences, &QWFrame::OnUpdatePreferences),
        On::Update(kQWCmdDownloadModules, &QWFrame::OnUpdateNeedsController),
        On::Update(kQWCmdCheckForUpdates, &QWFrame::OnUpdateNeedsController),
    });
    return map;
}

QWFrame::QWFrame() : conflictMutex_(CreateMutexW(nullptr, TRUE, nullptr))
{
    SetCurrent(this);
}

QWFrame::~QWFrame()
{
    if (QWFrameInterface::Current() == this) SetCurrent(nullptr);
    tray_.reset();
    updateController_.reset();
    // The toolbar window went with the frame's children, so nothing uses its images now.
    if (images_) ImageList_Destroy(images_);
    if (toolBarBitmap_) DeleteObject(toolBarBitmap_);
    if (conflictMutex_) {
        ReleaseMutex(conflictMutex_);
        CloseHandle(conflictMutex_);
    }
}

QWFrame* QWFrame::Current()
{
    // Only the frame names itself the current one.
    return static_cast<QWFrame*>(QWFrameInterface::Current());
}

LRESULT QWFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    UINT const conflictMessage = theApp.GetHotKeyConflictMessage();
    if (conflictMessage != 0 && message == conflictMessage)
        return closing_ ? 0 : static_cast<LRESULT>(HotKeyCode(theApp.GetSettingString(kQWSettingHotkey)) + 0xFF00u);
    return FrameWindow::WindowProc(message, wParam, lParam);
}

QWViewInterface* QWFrame::GetView() const
{
    if (!Handle()) return nullptr;
    classlib::Window* const child = classlib::Window::FromHandle(GetWindow(Handle(), GW_CHILD));
    return dynamic_cast<QWViewInterface*>(child);
}

std::wstring QWFrame::GetSearchText() const
{
    QWViewInterface* const view = GetView();
    return view ? view->GetSearchText() : std::wstring();
}

// ---- Creation and destruction ----

LRESULT QWFrame::OnCreate(WPARAM wParam, LPARAM lParam)
{
    if (FrameWindow::OnCreate(wParam, lParam) == -1) return -1;

    if (!toolBar_.Create(*this) || !toolBar_.LoadToolBar(kQWToolBarResource)) return -1;
    HMODULE const module = classlib::ResourceModule();
    toolBarBitmap_ = LoadBitmapW(module, MAKEINTRESOURCEW(kQWToolBarBitmap));
    SIZE const size = toolBar_.ButtonSize();
    images_ = ImageList_Create(size.cx, size.cy, ILC_COLORDDB | ILC_MASK, 13, 1);
    if (images_ && toolBarBitmap_) ImageList_AddMasked(images_, toolBarBitmap_, kQWToolBarMaskColor);
    toolBar_.Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));

    if (!statusBar_.Create(*this)) return -1;

    if (QWProductFlags::Has(kQWFlagTrayMode) && gServices.makeTray) {
        // A start at logon may come before the shell's tray: the frame lives on without the
        // icon, and the tray adds it when the taskbar announces itself. The default item is set
        // either way, so that a double click on an icon that came late hides the window too.
        tray_ = gServices.makeTray();
        if (tray_) {
            HICON const icon = LoadIconW(module, MAKEINTRESOURCEW(kQWFrameResource));
            tray_->Create(kQWMsgTrayCallback, LoadLocalizedString(kQWStrProductName), icon, kQWTrayMenu);
            tray_->SetMenuDefaultItem(kQWCmdTrayHide, false);
        }
    }
    if (gServices.makeUpdateController) updateController_ = gServices.makeUpdateController(*this);

    BuildMenus();
    return 0;
}

LRESULT QWFrame::OnDestroy(WPARAM, LPARAM)
{
    // The wait for the workers below may last as long as a network wait.
    EndForTheUser();
    // Workers post to this window: they finish before it goes.
    if (updateController_) updateController_->CancelAndWait();
    return Default();
}

void QWFrame::EndForTheUser()
{
    closing_ = true;
    {
        // No conflict question comes up while the program goes.
        ConflictLock lock(conflictMutex_);
        if (conflictTimer_) {
            KillTimer(Handle(), kQWConflictTimer);
            conflictTimer_ = 0;
        }
    }
    // The user sees the program end at once, and a copy started meanwhile starts as the only
    // one, with the hot key and the capture trigger.
    ShowWindow(Handle(), SW_HIDE);
    tray_.reset();
    theApp.ReleaseRunningCopy();
    if (QWViewInterface* const view = GetView()) view->StopHotKeyPopup();
}

void QWFrame::CloseFrame()
{
    // Every caller posted the quit first.
    EndForTheUser();
    // While modules install, the controller waits inside one of this window's handlers: it
    // waits on past the quit for the installer that runs, starts no further one and returns, and
    // the program's loop then ends and destroys the frame.
    if (updateController_ && updateController_->Installing()) return;
    DestroyWindow(Handle());
}

LRESULT QWFrame::OnClose(WPARAM, LPARAM)
{
    SaveWindowPlacement();
    if (QWProductFlags::Has(kQWFlagTrayMode) && TrayIconShown()) {
        tray_->MinimizeToTray(Handle(), false);
        tray_->SetMenuDefaultItem(kQWCmdTrayShow, false);
        return 0;
    }
    PostQuitMessage(0);
    CloseFrame();
    return 0;
}

bool QWFrame::TrayIconShown() const
{
    return tray_ && tray_->IsIconShown();
}

// ---- Menus ----

void QWFrame::BuildMenus()
{
    HMENU const bar = LoadMenuW(classlib::ResourceModule(),
                                MAKEINTRESOURCEW(MenuResourceFor(theApp.InterfaceLanguage())));
    if (!bar) return;
    ReplaceMakerName(bar);
    uint32_t const flags = QWProductFlags::Get();
    auto const has = [flags](uint32_t mask) { return (flags & mask) != 0; };
    constexpr UINT kFile = 0, kView = 2, kTools = 3, kHelp = 4;

    // Higher positions first, so that the positions below stay what they were.
    while (GetMenuItemCount(bar) > 5) DeleteMenu(bar, 5, MF_BYPOSITION);

    HMENU const help = GetSubMenu(bar, kHelp);
    if (help && has(kQWFlagNoUpgradePage)) DeleteMenu(help, kQWCmdUpgradePage, MF_BYCOMMAND);
    if (help && has(kQWFlagNoProductsPage)) DeleteMenu(help, kQWCmdProductsPage, MF_BYCOMMAND);

    if (has(kQWFlagNoTools)) {
        DeleteMenu(bar, kTools, MF_BYPOSITION);
    } else if (HMENU const tools = GetSubMenu(bar, kTools)) {
        if (has(kQWFlagNoWebTranslation)) DeleteMenu(tools, kQWCmdWebTranslation, MF_BYCOMMAND);
        if (has(kQWFlagNoUserEntries)) {
            DeleteMenu(tools, 2, MF_BYPOSITION);  // the separator below the two entry items
            DeleteMenu(tools, kQWCmdAddEntry, MF_BYCOMMAND);
            DeleteMenu(tools, kQWCmdDeleteEntry, MF_BYCOMMAND);
        }
        if (has(kQWFlagNoWebTranslation) || has(kQWFlagNoUserEntries)) {
            DeleteMenu(tools, kQWCmdGrammar, MF_BYCOMMAND);
            DeleteMenu(tools, kQWCmdExpressionGuide, MF_BYCOMMAND);
        }
    }

    if (HMENU const view = GetSubMenu(bar, kView)) {
        constexpr UINT kInterfaceLanguage = 3, kSearchMode = 4, kSeparator = 2;
        if (has(kQWFlagNoSearchModes)) {
            DeleteMenu(view, kSearchMode, MF_BYPOSITION);
        } else if (!has(kQWFlagBrowseMode)) {
            if (HMENU const modes = GetSubMenu(view, kSearchMode)) DeleteMenu(modes, kQWCmdModeBrowse, MF_BYCOMMAND);
        }
        if (has(kQWFlagOneInterfaceLanguage)) DeleteMenu(view, kInterfaceLanguage, MF_BYPOSITION);
        if (has(kQWFlagNoTools)) {
            DeleteMenu(view, kSeparator, MF_BYPOSITION);
            DeleteMenu(view, classlib::FrameWindow::kToolBarId, MF_BYCOMMAND);
        }
        if (has(kQWFlagNoReverse)) DeleteMenu(view, kQWCmdReverse, MF_BYCOMMAND);
    }

    if (HMENU const file = GetSubMenu(bar, kFile)) {
        if (has(kQWFlagNoModuleDownload)) DeleteMenu(file, kQWCmdDownloadModules, MF_BYCOMMAND);
        if (has(kQWFlagNoUpdateCheck)) DeleteMenu(file, kQWCmdCheckForUpdates, MF_BYCOMMAND);
        if (has(kQWFlagNoModuleDownload) && has(kQWFlagNoUpdateCheck)) DeleteMenu(file, 0, MF_BYPOSITION);
    }

    HMENU const old = GetMenu(Handle());
    SetMenu(Handle(), bar);
    if (old && old != bar) DestroyMenu(old);
}

void QWFrame::ApplyInterfaceLanguage(QWLanguage language)
{
    theApp.SetInterfaceLanguage(language);
    BuildMenus();
    SetMessageText(std::wstring());
    UpdateToolTips();
    if (QWViewInterface* const view = GetView()) view->ReloadTexts();
}

void QWFrame::UpdateToolTips()
{
    // The tips are asked for again (TTN_NEEDTEXT) in the new language.
    HWND const tips = reinterpret_cast<HWND>(toolBar_.Send(TB_GETTOOLTIPS));
    if (!tips) return;
    int const count = toolBar_.ButtonCount();
    for (int i = 0; i < count; ++i) {
        UINT const command = toolBar_.CommandAt(i);
        if (command == 0) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = toolBar_.Handle();
        tool.uId = command;
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::wstring QWFrame::GetMessageString(UINT id) const
{
    if (id == kIdleMessageId) return std::wstring();
    return classlib::FirstLine(LoadLocalizedString(id));
}

bool QWFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    auto* const header = reinterpret_cast<NMHDR*>(lParam);
    if (header && (header->code == TTN_NEEDTEXTW || header->code == TTN_NEEDTEXTA)) {
        // The tool is a command id, or a window when the tip was added with TTF_IDISHWND.
        UINT_PTR id = header->idFrom;
        bool const isWindow = header->code == TTN_NEEDTEXTW
                                  ? (reinterpret_cast<NMTTDISPINFOW*>(header)->uFlags & TTF_IDISHWND) != 0
                                  : (reinterpret_cast<NMTTDISPINFOA*>(header)->uFlags & TTF_IDISHWND) != 0;
        if (isWindow) id = static_cast<UINT_PTR>(GetDlgCtrlID(reinterpret_cast<HWND>(id)));
        std::wstring const text = id != 0 && id <= 0xFFFF ? ToolTipText(static_cast<UINT>(id)) : std::wstring();
        FillToolTipRequest(header, text);
        if (header->hwndFrom && IsWindow(header->hwndFrom))
            SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        result = 0;
        return true;
    }
    return FrameWindow::OnNotify(wParam, lParam, result);
}

// ---- Placement ----

void QWFrame::RestoreWindowPlacement()
{
    RECT const rect = ChooseWindowPlacement(theApp.GetSettingInt(kQWSettingWindowLeft),
                                            theApp.GetSettingInt(kQWSettingWindowTop),
                                            theApp.GetSettingInt(kQWSettingWindowWidth),
                                            theApp.GetSettingInt(kQWSettingWindowHeight), VirtualScreen());
    MoveWindow(Handle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    placementRestored_ = true;

    SetTopmost(theApp.GetSettingInt(kQWSettingTopmost) != 0);

    toolBar_.HideButton(kQWCmdWebSite, true);
    if (QWProductFlags::Has(kQWFlagNoExampleSearch)) toolBar_.HideButton(kQWCmdExampleSearch, true);
    if (QWProductFlags::Has(kQWFlagNoWebTranslation)) toolBar_.HideButton(kQWCmdWebTranslation, true);
    if (QWProductFlags::Has(kQWFlagNoUserEntries)) toolBar_.HideButton(kQWCmdAddEntry, true);

    ShowControlBar(toolBar_, theApp.GetSettingInt(kQWSettingHideToolbar) == 0 && !QWProductFlags::Has(kQWFlagNoTools));
    ShowControlBar(statusBar_, !QWProductFlags::Has(kQWFlagNoStatusBar));

    ShowWindow(Handle(), theApp.GetSettingInt(kQWSettingMaximize) != 0 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    SaveWindowPlacement();
}

void QWFrame::SaveWindowPlacement()
{
    if (!placementRestored_ || !Handle()) return;
    // Hidden in the tray the window is a child of the tray owner; its coordinates are then
    // the owner's, not the screen's.
    if (GetAncestor(Handle(), GA_PARENT) != GetDesktopWindow()) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(Handle(), &placement)) return;
    RECT const& normal = placement.rcNormalPosition;
    theApp.SetSettingInt(kQWSettingWindowLeft, normal.left);
    theApp.SetSettingInt(kQWSettingWindowTop, normal.top);
    theApp.SetSettingInt(kQWSettingWindowHeight, normal.bottom - normal.top);
    theApp.SetSettingInt(kQWSettingWindowWidth, normal.right - normal.left);
    theApp.SetSettingInt(kQWSettingMaximize, placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
}

LRESULT QWFrame::OnMove(WPARAM, LPARAM)
{
    SaveWindowPlacement();
    return Default();
}

LRESULT QWFrame::OnEnterSizeMove(WPARAM, LPARAM)
{
    if (QWViewInterface* const view = GetView()) view->OnSizeMoveStart();
    return 0;
}

LRESULT QWFrame::OnExitSizeMove(WPARAM, LPARAM)
{
    if (QWViewInterface* const view = GetView()) view->OnSizeMoveEnd();
    SaveWindowPlacement();
    return 0;
}

LRESULT QWFrame::OnGetMinMaxInfo(WPARAM, LPARAM lParam)
{
    auto* const info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = kMinTrackWidth;
    info->ptMinTrackSize.y = kMinTrackHeight;
    return Default();
}

LRESULT QWFrame::OnPaste(WPARAM, LPARAM)
{
    if (QWViewInterface* const view = GetView()) {
        view->ClearSearchText();
        view->PasteSearchText();
    }
    return 1;
}

// ---- Messages from other programs ----

LRESULT QWFrame::OnIdentify(WPARAM, LPARAM)
{
    // A frame on its way out is no running copy to bring forward.
    return closing_ ? 0 : kQWFrameSignature;
}

LRESULT QWFrame::OnPairAvailable(WPARAM wParam, LPARAM lParam)
{
    QWDataManager* const data = theApp.DataManager();
    // Codes travel in full machine words; anything outside the language range is no pair.
    if (!data || wParam > 0xFF || static_cast<ULONG_PTR>(lParam) > 0xFF) return 0;
    return data->isLanguagePairAvailable(static_cast<QWLanguage>(wParam), static_cast<QWLanguage>(lParam)) ? 1 : 0;
}

LRESULT QWFrame::OnGetSearchLanguage(WPARAM, LPARAM)
{
    QWViewInterface* const view = GetView();
    return view ? static_cast<LRESULT>(view->SearchLanguage()) : 0;
}

LRESULT QWFrame::OnGetTranslationLanguage(WPARAM, LPARAM)
{
    QWViewInterface* const view = GetView();
    return view ? static_cast<LRESULT>(view->TranslationLanguage()) : 0;
}

LRESULT QWFrame::OnSetLanguagePair(WPARAM wParam, LPARAM lParam)
{
    constexpr ULONG_PTR kLastLanguage = 13;
    if (wParam > kLastLanguage || static_cast<ULONG_PTR>(lParam) > kLastLanguage) return 0;
    auto const search = static_cast<QWLanguage>(wParam);
    auto const translation = static_cast<QWLanguage>(lParam);  // 0: any
    QWViewInterface* const view = GetView();
    if (!view) return 0;

    QWLanguage const viewSearch = view->SearchLanguage();
    QWLanguage const viewTranslation = view->TranslationLanguage();
    if (search == viewTranslation && (translation == viewSearch || translation == kQWNoLanguage)) {
        view->SwitchLanguagePair(viewTranslation, viewSearch, view->Product());
        return 1;
    }
    if (search == viewSearch && (translation == viewTranslation || translation == kQWNoLanguage)) return 0;

    QWDataManager* const data = theApp.DataManager();
    if (!data) return 0;
    QWList<QWModuleType> modules;
    data->getDictionaryList(modules);
    QWModuleType const* match = nullptr;
    QWModuleType const* fallback = nullptr;
    for (QWModuleType const& module : modules) {
        QWLanguage const first = module.mFirstLanguage;
        QWLanguage const second = module.mSecondLanguage;
        bool const pairMatches = (first == search && (translation == kQWNoLanguage || second == translation)) ||
                                 (first == translation && second == search);
        if (pairMatches) {
            match = &module;
            break;
        }
        if (!fallback && (first == search || second == search)) fallback = &module;
    }
    QWModuleType const* const chosen = match ? match : fallback;
    if (!chosen) return 0;
    QWLanguage const other = chosen->mFirstLanguage == search ? chosen->mSecondLanguage : chosen->mFirstLanguage;
    view->SwitchLanguagePair(search, other, chosen->mProduct);
    return 1;
}

LRESULT QWFrame::OnQuitMessage(WPARAM, LPARAM)
{
    PostQuitMessage(0);
    return 1;
}

LRESULT QWFrame::ForwardUpdateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return updateController_ ? updateController_->OnMessage(message, wParam, lParam) : 0;
}

LRESULT QWFrame::OnUpdateResult(WPARAM wParam, LPARAM lParam)
{
    return ForwardUpdateMessage(kQWMsgUpdateResult, wParam, lParam);
}

LRESULT QWFrame::OnUpdateProgress(WPARAM wParam, LPARAM lParam)
{
    return ForwardUpdateMessage(kQWMsgUpdateProgress, wParam, lParam);
}

LRESULT QWFrame::OnUpdateMessage68(WPARAM wParam, LPARAM lParam)
{
    return ForwardUpdateMessage(kQWMsgUpdateProgressLabel, wParam, lParam);
}

LRESULT QWFrame::OnUpdateMessage69(WPARAM wParam, LPARAM lParam)
{
    return ForwardUpdateMessage(kQWMsgUpdateCloseProgress, wParam, lParam);
}

// ---- Commands ----

void QWFrame::OnDownloadModules()
{
    if (updateController_) updateController_->DownloadModules();
}

void QWFrame::OnCheckForUpdates()
{
    if (updateController_) updateController_->CheckForUpdates();
}

void QWFrame::OnUpdateNeedsController(classlib::CmdUI& ui)
{
    ui.Enable(updateController_ != nullptr);
}

void QWFrame::OnUpdateChannelBeta()
{
    bool const on = theApp.GetSettingInt(kQWSettingUseBetaUpdater) != kBetaChannel;
    theApp.SetSettingInt(kQWSettingUseBetaUpdater, on ? kBetaChannel : 0);
    ShowMessage(on ? kStrBetaOn : kStrBetaOff);
}

void QWFrame::OnUpdateChannelOther()
{
    bool const on = theApp.GetSettingInt(kQWSettingUseBetaUpdater) != kOtherChannel;
    theApp.SetSettingInt(kQWSettingUseBetaUpdater, on ? kOtherChannel : 0);
    ShowMessage(on ? kStrOtherChannel : kStrBetaOff);
}

void QWFrame::OnHistoryBack()
{
    if (QWViewInterface* const view = GetView()) view->StepHistory(1);
}

void QWFrame::OnHistoryForward()
{
    if (QWViewInterface* const view = GetView()) view->StepHistory(-1);
}

void QWFrame::OnNothing() {}

void QWFrame::SetTopmost(bool topmost)
{
    SetWindowPos(Handle(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    theApp.SetSettingInt(kQWSettingTopmost, topmost ? 1 : 0);
    toolBar_.HideButton(kQWCmdTopmost, topmost);
    toolBar_.HideButton(kQWCmdNotTopmost, !topmost);
}

void QWFrame::OnTopmost()
{
    SetTopmost(true);
}

void QWFrame::OnNotTopmost()
{
    SetTopmost(false);
}

void QWFrame::OnSearchMode(UINT id)
{
    QWViewInterface* const view = GetView();
    if (!view) return;
    if (id == kQWCmdModeStandard) view->SetSearchMode(1);
    else if (id == kQWCmdModeBrowse) view->SetSearchMode(2);
    else view->SetSearchMode(3);
}

void QWFrame::OnToggleToolBar()
{
    bool const wasVisible = toolBar_.IsVisible();
    theApp.SetSettingInt(kQWSettingHideToolbar, wasVisible ? 1 : 0);
    ShowControlBar(toolBar_, !wasVisible && !QWProductFlags::Has(kQWFlagNoTools));
}

void QWFrame::OnExit()
{
    PostQuitMessage(0);
    CloseFrame();
}

void QWFrame::OnTrayShow()
{
    if (!TrayIconShown()) return;
    tray_->RestoreFromTray(Handle(), false);
    tray_->SetMenuDefaultItem(kQWCmdTrayHide, false);
}

void QWFrame::OnTrayHide()
{
    if (!TrayIconShown()) return;
    tray_->MinimizeToTray(Handle(), false);
    tray_->SetMenuDefaultItem(kQWCmdTrayShow, false);
}

void QWFrame::OnUpdateTrayShow(classlib::CmdUI& ui)
{
    ui.Enable(TrayIconShown() && !IsIconic(Handle()) && !IsWindowVisible(Handle()));
    ui.SetText(LoadLocalizedString(kQWCmdTrayShow));
}

void QWFrame::OnUpdateTrayHide(classlib::CmdUI& ui)
{
    ui.Enable(TrayIconShown() && IsWindowVisible(Handle()) && !IsIconic(Handle()));
    ui.SetText(LoadLocalizedString(kQWCmdTrayHide));
}

void QWFrame::OnUpdateExit(classlib::CmdUI& ui)
{
    std::wstring const text = LoadLocalizedString(kQWCmdExit);
    size_t const lineBreak = text.find(L'\n');
    ui.SetText(lineBreak == std::wstring::npos ? text : text.substr(lineBreak + 1));
}

void QWFrame::OnUpdatePreferences(classlib::CmdUI& ui)
{
    ui.Enable(static_cast<bool>(gServices.runPreferences));
    ui.SetText(LoadLocalizedString(kStrPreferences));
}

void QWFrame::SetHistoryButtons(bool noPrevious, bool noNext)
{
    if (QWProductFlags::Has(kQWFlagNoTools)) return;
    toolBar_.HideButton(kQWCmdHistoryBack, noPrevious);
    toolBar_.HideButton(kQWCmdHistoryBackGrey, !noPrevious);
    toolBar_.HideButton(kQWCmdHistoryForward, noNext);
    toolBar_.HideButton(kQWCmdHistoryForwardGrey, !noNext);
}

void QWFrame::OnPreferences()
{
    if (gServices.runPreferences) {
        bool const wasAsking = asking_;
        asking_ = true;
        bool const ok = gServices.runPreferences(Handle());
        asking_ = wasAsking;
        if (ok) {
            ApplyInterfaceLanguage(
                LanguageFromDisplayName(theApp.GetSettingString(kQWSettingInterfaceLanguage), kQWEnglish));
        }
    }
    BroadcastHotKeyConflict();
}

// ---- The hot-key conflict protocol ----

void QWFrame::BroadcastHotKeyConflict()
{
    {
        ConflictLock lock(conflictMutex_);
        theApp.ClearConflictingHotKeys();
    }
    if (!SendMessageCallbackW(HWND_BROADCAST, theApp.GetHotKeyConflictMessage(), 0, 0, &QWFrame::ConflictCallback,
                              reinterpret_cast<ULONG_PTR>(this)))
        ShowMessageText(L"Failed to initiate callback");
}

std::vector<uint32_t> QWFrame::ConflictingHotKeys() const
{
    ConflictLock lock(conflictMutex_);
    return theApp.GetConflictingHotKeys();
}

void CALLBACK QWFrame::ConflictCallback(HWND window, UINT message, ULONG_PTR, LRESULT result)
{
    QWFrame* const frame = Current();
    uint32_t code = 0;
    if (!DecodeConflictAnswer(result, code)) return;
    if (message == 0 || message != theApp.GetHotKeyConflictMessage()) return;
    if (!frame || !frame->Handle() || window == frame->Handle()) return;

    ConflictLock lock(frame->conflictMutex_);
    theApp.AddConflictingHotKey(code);
    if (code == HotKeyCode(theApp.GetSettingString(kQWSettingHotkey))) frame->ArmConflictTimer();
}

void QWFrame::ArmConflictTimer()
{
    // While the user is being asked, a conflict only joins the list.
    if (asking_ || conflictTimer_ || closing_) return;
    conflictTimer_ = SetTimer(Handle(), kQWConflictTimer, kConflictDelayMs, nullptr);
}

LRESULT QWFrame::OnTimer(WPARAM wParam, LPARAM)
{
    if (wParam != kQWConflictTimer) return Default();
    ConflictLock lock(conflictMutex_);
    // One question per armed timer: the timer goes on its first tick.
    KillTimer(Handle(), kQWConflictTimer);
    if (!conflictTimer_) return 0;
    conflictTimer_ = 0;
    lock.Release();
    AskAboutConflict();
    return 0;
}

void QWFrame::AskAboutConflict()
{
    ConflictLock lock(conflictMutex_);
    asking_ = true;
    std::wstring const hotKey = theApp.GetSettingString(kQWSettingHotkey);
    if (hotKey == EnglishText(13170) || hotKey == EnglishText(13180)) theApp.SetSettingString(kQWSettingHotkey, EnglishText(13150));

    std::wstring text = LoadLocalizedString(kStrHotKeyInUse);
    classlib::ReplaceAll(text, L"<HOTKEY>", HotKeyDisplayName(hotKey));
    std::wstring const select = LoadLocalizedString(kStrSelectHotKey);
    std::wstring const cancel = LoadLocalizedString(kQWStrCancel);
    QWMessageBox box(select.c_str(), cancel.c_str(), nullptr, Handle(), false, true);
    box.SetMessage(text);
    box.SetTitle(GetProductName());
    int const answer = box.Show(kStrHotKeyInUse);
    if (answer == 1) {
        OnPreferences();
        asking_ = false;
        return;
    }
    asking_ = false;
    lock.Release();
    PostQuitMessage(0);
    CloseFrame();
}
