#include "qwhotkeywnd.h"

#include "classlib/app.h"
#include "classlib/strings.h"
#include "qwapp.h"
#include "qwdatamanager.h"
#include "qwhelp.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "qwskintable.h"
#include "qwmenus.h"
#include "qwviewlayout.h"
#include "qwwinlistbox.h"

#include <algorithm>

namespace {

constexpr wchar_t kOwnerTitle[] = L"sorvohotkey";
constexpr UINT kHideInterval = 200;  // ms
constexpr long kDefaultFontSize = 100;  // the pop-up's own default, a little larger than the view's
constexpr wchar_t kDefaultFontFace[] = L"Verdana";
constexpr UINT kStrOtherModulesPage = 9005;

bool SkinningOn()
{
    return !QWProductFlags::Has(kQWFlagSkinningOff);
}

// Products 0 and 2 name the same modules, as in the main view's matching.
bool PairInstalled(QWList<QWModuleType> const& modules, QWLanguage search, QWLanguage translation,
                   unsigned long product)
{
    auto const normal = [](unsigned long p) { return p == 2 ? 0ul : p; };
    for (QWModuleType const& module : modules) {
        bool const pair = (module.mFirstLanguage == search && module.mSecondLanguage == translation) ||
                          (module.mFirstLanguage == translation && module.mSecondLanguage == search);
        if (pair && normal(module.mProduct) == normal(product)) return true;
    }
    return false;
}

std::wstring Trimmed(std::wstring const& text)
{
    auto const space = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::wstring WindowText(HWND window)
{
    if (!window) return std::wstring();
    int const length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
    int const copied = GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

QWPopupRect ToPopupRect(RECT const& r)
{
    return QWPopupRect{r.left, r.top, r.right, r.bottom};
}

// The pair, checked against the installed modules as the main view checks it.
void PairFromSettings(QWLanguage& search, QWLanguage& translation, unsigned long& product)
{
    search = LanguageFromDisplayName(theApp.GetSettingString(kQWSettingSearchLanguage), kQWEnglish);
    translation = LanguageFromDisplayName(theApp.GetSettingString(kQWSettingTranslationLanguage), kQWEnglish);
    product = static_cast<unsigned long>(theApp.GetSettingInt(kQWSettingProduct));
    QWList<QWModuleType> modules;
    if (QWDataManager* const data = theApp.DataManager()) data->getDictionaryList(modules);
    if (PairInstalled(modules, search, translation, product)) return;
    if (modules.empty()) {
        search = translation = kQWNoLanguage;
        product = 0;
    } else {
        search = modules.begin()->mFirstLanguage;
        translation = modules.begin()->mSecondLanguage;
        product = modules.begin()->mProduct;
    }
}

}  // namespace

const classlib::MessageMap& QWHotKeyWnd::ClassMap()
{
    using On = classlib::Handlers<QWHotKeyWnd>;
    static const classlib::MessageMap map(&classlib::Window::ClassMap(), {
        On::Message(WM_PAINT, &QWHotKeyWnd::OnPaint),
        On::Message(WM_DRAWITEM, &QWHotKeyWnd::OnDrawItem),
        On::Message(WM_TIMER, &QWHotKeyWnd::OnTimer),
        On::Message(WM_MOVE, &QWHotKeyWnd::OnMove),
        On::Message(WM_MOVING, &QWHotKeyWnd::OnMoving),
        On::Message(WM_CLOSE, &QWHotKeyWnd::OnClose),
        On::Control(kQWIdPopupSearchBox, CBN_SELCHANGE, &QWHotKeyWnd::OnSearchBoxSelChange),
        On::Command(kQWIdPopupLeftRadio, &QWHotKeyWnd::OnLeftLanguageRadio),
        On::Command(kQWIdPopupRightRadio, &QWHotKeyWnd::OnRightLanguageRadio),
        On::Command(kQWIdPopupModuleButton, &QWHotKeyWnd::OnLanguageMenu),
        On::CommandRange(kQWFirstModuleCommand, kQWLastModuleCommand, &QWHotKeyWnd::OnLinkCommand),
        On::Message(kQWMsgEnableHotKey, &QWHotKeyWnd::OnEnableHotKey),
        On::Message(kQWMsgReregisterHotKey, &QWHotKeyWnd::OnReregisterHotKey),
        On::Message(WM_HOTKEY, &QWHotKeyWnd::OnHotKey),
        On::Message(kQWMsgCapturedText, &QWHotKeyWnd::OnCapturedText),
    });
    return map;
}

QWHotKeyWnd::QWHotKeyWnd(QWHistoryOwner* history, HFONT searchBoxFont, HFONT radioFont, PairFollower follower)
    : history_(history), follower_(std::move(follower))
{
    DWORD style = WS_POPUP | WS_BORDER;
    // The skinned caption's close button works only with a system menu to close by.
    if (SkinningOn()) style |= WS_DLGFRAME | WS_SYSMENU;
    if (!CreateEx(WS_EX_TOPMOST, nullptr, kQWHotKeyWindowTitle, style, RECT{}, nullptr, 0)) return;
    CreateControls(searchBoxFont, radioFont);
    ApplySettings();
    // The sink gets the window before the trigger can fire, then the configured trigger starts.
    capture_.Attach(Handle(), [this](std::wstring const& word) { ShowCapturedWord(word); });
    capture_.RegisterIfEnabled();
    if (SkinningOn()) {
        qwskin::SkinAttachDialog(Handle(), L"HotKeyDialog");
        qwskin::SkinAttachControl(Item(kQWIdPopupLeftRadio), L"HotKeyLeftLanguageRadio", L"HotKeyDialog");
        qwskin::SkinAttachControl(Item(kQWIdPopupRightRadio), L"HotKeyRightLanguageRadio", L"HotKeyDialog");
        qwskin::SkinAttachControl(Item(kQWIdPopupModuleButton), L"HotKeyLanguageSelector", L"HotKeyDialog");
    }
}

QWHotKeyWnd::~QWHotKeyWnd()
{
    if (Handle()) KillTimer(Handle(), kQWPopupHideTimer);
    capture_.UnregisterConfiguredHotKey();
    capture_.DrainCapturedText();  // queued events die with the window: free their blocks first
    list_.reset();
    Destroy();
    owner_.Destroy();
}

bool QWHotKeyWnd::PreCreateWindow(CREATESTRUCTW& create)
{
    if (!classlib::Window::PreCreateWindow(create)) return false;
    if (!owner_.Handle() &&
        !owner_.CreateEx(0, classlib::PlainWindowClass(0).c_str(), kOwnerTitle, WS_OVERLAPPEDWINDOW, RECT{}, nullptr, 0))
        return false;
    create.hwndParent = owner_.Handle();
    return true;
}

void QWHotKeyWnd::CreateControls(HFONT searchBoxFont, HFONT radioFont)
{
    HINSTANCE const instance = GetModuleHandleW(nullptr);
    list_ = std::make_unique<VListBox>(Handle(), kQWIdPopupList, theApp.DataManager(), true, this,
                                       theApp.ProgramFolder());
    if (QWWinListBox* const box = list_->ListBox()) box->setMaxLinesPerTerm(3);
    list_->SetSearchType(kQWStemmedSearch);
    if (list_->Handle())
        SetWindowLongPtrW(list_->Handle(), GWL_EXSTYLE,
                          GetWindowLongPtrW(list_->Handle(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);

    searchBox_.CreateEx(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                        RECT{}, Handle(), kQWIdPopupSearchBox);
    if (searchBox_.Handle() && searchBoxFont) searchBox_.Send(WM_SETFONT, reinterpret_cast<WPARAM>(searchBoxFont), TRUE);

    DWORD radioStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_CENTER;
    if (!SkinningOn()) radioStyle |= BS_PUSHLIKE;
    for (UINT id : {kQWIdPopupLeftRadio, kQWIdPopupRightRadio}) {
        HWND const radio = CreateWindowExW(0, L"BUTTON", L"", radioStyle, 0, 0, 0, 0, Handle(),
                                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, nullptr);
        if (radio && radioFont) SendMessageW(radio, WM_SETFONT, reinterpret_cast<WPARAM>(radioFont), TRUE);
    }
    if (moduleButton_.CreateEx(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_ICON, RECT{}, Handle(),
                               kQWIdPopupModuleButton)) {
        HANDLE const icon = LoadImageW(classlib::ResourceModule(), MAKEINTRESOURCEW(kQWModuleIcon), IMAGE_ICON, 16, 16,
                                       LR_SHARED);
        moduleButton_.Send(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }
    picture_.Reset(static_cast<HBITMAP>(
        LoadImageW(classlib::ResourceModule(), MAKEINTRESOURCEW(kQWPopupBitmap), IMAGE_BITMAP, 0, 0, 0)));
    // A button that does nothing when pressed: the picture is drawn in WM_DRAWITEM.
    CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, Handle(),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kQWIdPopupPicture)), instance, nullptr);
}

LRESULT QWHotKeyWnd::OnDrawItem(WPARAM wParam, LPARAM lParam)
{
    auto const* const item = reinterpret_cast<DRAWITEMSTRUCT const*>(lParam);
    if (wParam != kQWIdPopupPicture || !item || item->CtlType != ODT_BUTTON) return Default();
    RECT const& area = item->rcItem;
    FillRect(item->hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
    BITMAP header{};
    if (!picture_ || !GetObjectW(picture_.Get(), sizeof header, &header)) return TRUE;
    classlib::MemoryDC source(item->hDC);
    classlib::SelectScope select(source.Get(), picture_.Get());
    // Centred, cut to the button when larger.
    int const width = std::min<int>(header.bmWidth, area.right - area.left);
    int const height = std::min<int>(header.bmHeight, area.bottom - area.top);
    BitBlt(item->hDC, area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2,
           width, height, source.Get(), (header.bmWidth - width) / 2, (header.bmHeight - height) / 2, SRCCOPY);
    return TRUE;
}

void QWHotKeyWnd::ApplySettings()
{
    if (!Handle()) return;
    QWLanguage search = kQWNoLanguage;
    QWLanguage translation = kQWNoLanguage;
    unsigned long product = 0;
    PairFromSettings(search, translation, product);
    SetLanguagePair(search, translation, product);

    std::wstring face = theApp.GetSettingString(kQWSettingFont);
    if (face.empty()) {
        face = kDefaultFontFace;
        theApp.SetSettingString(kQWSettingFont, face);
    }
    long size = theApp.GetSettingInt(kQWSettingFontSize);
    if (size == 0) {
        size = kDefaultFontSize;
        theApp.SetSettingInt(kQWSettingFontSize, static_cast<int>(size));
    }
    if (list_) {
        list_->Relayout(size, face.c_str());
        list_->Refresh();
    }

    struct Place {
        UINT id;
        int x, y, width, height;
    };
    Place const places[] = {
        {kQWIdPopupPicture, 4, 1, 40, 48},       {kQWIdPopupLeftRadio, 48, 35, 85, 26},
        {kQWIdPopupRightRadio, 133, 35, 85, 26}, {kQWIdPopupModuleButton, 220, 35, 21, 26},
        {kQWIdPopupList, 4, 66, 239, 233},
    };
    for (Place const& p : places)
        if (HWND const control = Item(p.id)) MoveWindow(control, p.x, p.y, p.width, p.height, FALSE);
    if (HWND const box = searchBox_.Handle()) {
        SendMessageW(box, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 16);
        int const item = static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, 0, 0));
        MoveWindow(box, 49, 4, 190, 16 + 10 * std::max(item, 1) + 26, FALSE);
    }
    width_ = 273;
    height_ = 330;
}

void QWHotKeyWnd::SetLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product)
{
    // The product counts too: another module of the same pair is another dictionary.
    if (search == search_ && translation == translation_ && product == product_) return;
    if (search > 13 || (translation > 13 && translation != kQWSynonyms)) return;
    search_ = search;
    translation_ = translation;
    product_ = product;
    theApp.SetSettingString(kQWSettingSearchLanguage, LanguageDisplayName(search, kQWEnglish));
    theApp.SetSettingString(kQWSettingTranslationLanguage, LanguageDisplayName(translation, kQWEnglish));
    theApp.SetSettingInt(kQWSettingProduct, static_cast<int>(product));
    SetRadioTexts();
    if (list_) {
        list_->SetCaptions(true);
        list_->SetLanguages(search, translation, product, true);
    }
    std::wstring const text = Trimmed(SearchText());
    if (IsVisible()) {
        Look(text, kQWStemmedSearch);
        RecordLookup();
        if (follower_) follower_(search, translation, product);
    }
}

void QWHotKeyWnd::SetRadioTexts()
{
    QWLanguage const smaller = std::min(search_, translation_);
    QWLanguage const larger = std::max(search_, translation_);
    SetDlgItemTextW(Handle(), kQWIdPopupLeftRadio, LanguageDisplayName(smaller).c_str());
    SetDlgItemTextW(Handle(), kQWIdPopupRightRadio, LanguageDisplayName(larger).c_str());
    bool const left = search_ == smaller;
    CheckDlgButton(Handle(), kQWIdPopupLeftRadio, left ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Handle(), kQWIdPopupRightRadio, left ? BST_UNCHECKED : BST_CHECKED);
}

void QWHotKeyWnd::ApplyInterfaceLanguage()
{
    SetRadioTexts();
    if (list_) {
        list_->SetCaptions(true);
        if (QWWinListBox* const box = list_->ListBox()) box->rebuild();
    }
}

std::wstring QWHotKeyWnd::SearchText() const
{
    return WindowText(searchBox_.Handle());
}

void QWHotKeyWnd::Look(std::wstring const& text, int type)
{
    if (!list_ || released_) return;
    lookType_ = type;
    list_->Search(text, type);
    list_->Refresh();
}

void QWHotKeyWnd::RecordLookup()
{
    if (!list_ || !history_) return;
    int const type = static_cast<int>(list_->GetSearchType());
    history_->addHistoryRecord(new QWLookupRecord(search_, translation_, product_, Trimmed(SearchText()), type));
    // The drop-down mirrors the history's texts; the records stay the history's, and no pointer
    // to them is kept (the history frees them whenever it likes).
    HWND const box = searchBox_.Handle();
    if (!box) return;
    std::wstring const shown = SearchText();
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    QWList<QWLookupRecord*> records;
    history_->getHistory(records);
    for (QWLookupRecord* const record : records)
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record->text.c_str()));
    SetWindowTextW(box, shown.c_str());
}

void QWHotKeyWnd::SearchBoxLookUp(bool record)
{
    std::wstring const text = Trimmed(SearchText());
    Look(text, kQWStemmedSearch);
    if (record) RecordLookup();
}

bool QWHotKeyWnd::PreTranslateMessage(MSG& message)
{
    bool const enter = message.message == WM_KEYDOWN && message.wParam == VK_RETURN;
    bool const pick = message.message == kQWMsgLookUpSelection && message.hwnd == Handle();
    if (enter || pick) {
        // Only Enter is a look-up of the user's own: a pick from the history is one already.
        SearchBoxLookUp(enter);
        return true;
    }
    return classlib::Window::PreTranslateMessage(message);
}

LRESULT QWHotKeyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A sent WM_APP+0x3E8 is the skinning toolkit's query, not the posted history pick.
    if (message == kQWMsgLookUpSelection) return 0;
    return classlib::Window::WindowProc(message, wParam, lParam);
}

void QWHotKeyWnd::OnSearchBoxSelChange()
{
    // The edit field still shows the old text now: look the pick up once it has taken it.
    Post(kQWMsgLookUpSelection);
}

void QWHotKeyWnd::ShowCapturedWord(std::wstring const& word)
{
    if (released_) return;  // no module to look it up in
    std::wstring const trimmed = Trimmed(word);
    std::u16string const cut = TrimToWord(std::u16string(trimmed.begin(), trimmed.end()));
    text_.assign(cut.begin(), cut.end());
    bool const browse = theApp.GetSettingInt(kQWSettingDisplayMode) == 2;
    if (searchBox_.Handle()) SetWindowTextW(searchBox_.Handle(), text_.c_str());
    Look(text_, browse ? kQWBrowsingSearch : kQWStemmedSearch);
    RecordLookup();
    PlaceNearCursor();
    SetTimer(Handle(), kQWPopupHideTimer, kHideInterval, nullptr);
    timerRunning_ = true;
}

void QWHotKeyWnd::LookUp(std::wstring const& text, QWLanguage search, QWLanguage translation, unsigned long product)
{
    text_ = Trimmed(text);
    if (searchBox_.Handle()) SetWindowTextW(searchBox_.Handle(), text_.c_str());
    SetLanguagePair(search, translation, product);
    Look(text_, kQWStemmedSearch);
    RecordLookup();
}

void QWHotKeyWnd::OnListWordChosen(UINT, WordChoice const& choice)
{
    LookUp(choice.text, choice.search, choice.translation, choice.product);
}

void QWHotKeyWnd::PlaceNearCursor()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor);
    QWPopupPlacement const place =
        PlaceNearPointer(QWPopupPoint{cursor.x, cursor.y}, ToPopupRect(monitor.rcMonitor), width_, height_);
    hide_.marginAbove = place.marginAbove;
    hide_.marginBelow = place.marginBelow;
    hide_.dragging = false;
    SetWindowPos(Handle(), HWND_TOPMOST, place.x, place.y, width_, height_, SWP_SHOWWINDOW);
    UpdateWindow(Handle());
}

bool QWHotKeyWnd::PrimaryButtonDown() const
{
    int const key = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

LRESULT QWHotKeyWnd::OnTimer(WPARAM wParam, LPARAM)
{
    if (wParam != kQWPopupHideTimer) return 0;
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT window{};
    GetWindowRect(Handle(), &window);
    if (AutoHideTick(hide_, ToPopupRect(window), QWPopupPoint{cursor.x, cursor.y}, PrimaryButtonDown())) return 0;
    Hide();
    return 0;
}

LRESULT QWHotKeyWnd::OnClose(WPARAM, LPARAM)
{
    // The caption's close button (or Alt+F4) hides the pop-up at once, wherever the pointer is;
    // the window stays for the next capture: the view owns it.
    Hide();
    return 0;
}

void QWHotKeyWnd::Hide()
{
    KillTimer(Handle(), kQWPopupHideTimer);
    timerRunning_ = false;
    hide_.dragging = false;
    ShowWindow(Handle(), SW_HIDE);
}

LRESULT QWHotKeyWnd::OnMove(WPARAM, LPARAM)
{
    if (hide_.dragging && !PrimaryButtonDown()) hide_.dragging = false;
    return Default();
}

LRESULT QWHotKeyWnd::OnMoving(WPARAM, LPARAM)
{
    hide_.dragging = true;
    return Default();
}

LRESULT QWHotKeyWnd::OnPaint(WPARAM, LPARAM)
{
    if (SkinningOn()) return Default();
    PAINTSTRUCT paint;
    HDC const dc = BeginPaint(Handle(), &paint);
    RECT client{};
    GetClientRect(Handle(), &client);
    // The system's own brush: nothing to create or free.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(Handle(), &paint);
    return 0;
}

void QWHotKeyWnd::ChooseDirection(bool smallerFirst)
{
    QWLanguage const smaller = std::min(search_, translation_);
    QWLanguage const larger = std::max(search_, translation_);
    QWLanguage const search = smallerFirst ? smaller : larger;
    if (search == search_) return;
    SetLanguagePair(search, smallerFirst ? larger : smaller,
                    static_cast<unsigned long>(theApp.GetSettingInt(kQWSettingProduct)));
}

void QWHotKeyWnd::OnLeftLanguageRadio()
{
    ChooseDirection(true);
}

void QWHotKeyWnd::OnRightLanguageRadio()
{
    ChooseDirection(false);
}

void QWHotKeyWnd::OnLanguageMenu()
{
    QWModuleChoice current;
    current.search = LanguageFromDisplayName(theApp.GetSettingString(kQWSettingSearchLanguage), kQWEnglish);
    current.translation = LanguageFromDisplayName(theApp.GetSettingString(kQWSettingTranslationLanguage), kQWEnglish);
    current.product = static_cast<unsigned long>(theApp.GetSettingInt(kQWSettingProduct));
    TrackModuleMenu(Item(kQWIdPopupModuleButton), current, TPM_LEFTALIGN | TPM_TOPALIGN, Handle());
}

void QWHotKeyWnd::OnLinkCommand(UINT id)
{
    QWModuleChoice const choice = DecodeModuleCommand(id);
    if (choice.search == 0 && choice.translation == 0) {
        // "Other...": the page of further modules.
        OpenUrl(LoadLocalizedString(kStrOtherModulesPage));
        return;
    }
    SetLanguagePair(choice.search, choice.translation, choice.product);
}

LRESULT QWHotKeyWnd::OnEnableHotKey(WPARAM wParam, LPARAM)
{
    LRESULT const result = capture_.OnEnableHotKey(wParam);
    ApplySettings();
    return result;
}

LRESULT QWHotKeyWnd::OnReregisterHotKey(WPARAM, LPARAM)
{
    return capture_.OnReregisterHotKey();
}

LRESULT QWHotKeyWnd::OnHotKey(WPARAM wParam, LPARAM)
{
    if (static_cast<int>(wParam) != kQWHotKeyId || released_) return 0;
    text_.clear();
    return capture_.OnHotKey();
}

LRESULT QWHotKeyWnd::OnCapturedText(WPARAM, LPARAM lParam)
{
    return capture_.OnCapturedText(lParam);
}

void QWHotKeyWnd::ReleaseModules()
{
    released_ = true;
    if (list_) list_->ReleaseResults();
    if (Handle()) EnableWindow(Handle(), FALSE);
}

void QWHotKeyWnd::RefreshModules()
{
    released_ = false;
    if (!Handle()) return;
    EnableWindow(Handle(), TRUE);
    PairFromSettings(search_, translation_, product_);
    SetRadioTexts();
    if (!list_) return;
    list_->SetCaptions(true);
    // The released list has no pair: this sets it whatever it was before.
    list_->SetLanguages(search_, translation_, product_, false);
    std::wstring const text = Trimmed(SearchText());
    if (!text.empty())
        Look(text, lookType_);
    else
        list_->Refresh();
    InvalidateRect(list_->Handle(), nullptr, TRUE);
}
