#include "qwpreferencesdialog.h"

#include "qwlanguagelist.h"
#include "qwpreferenceslayout.h"

#include "qwapp.h"
#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include "qwdatamanager.h"

#include <algorithm>

QWHotKeyMethod const kQWHotKeyMethods[6] = {
    {0, 13140},  // "Ctrl + right-click"
    {1, 13130},  // "Alt + left-click"
    {2, 13150},  // "F2"
    {3, 13160},  // "F4"
    {4, 13390},  // "Windows Key + C"
    {5, 13400},  // "Windows Key + G"
};

namespace {

constexpr UINT kStrTitle = 13240;
constexpr UINT kStrHotkey = 13110;
constexpr UINT kStrExplanation = 13250;
constexpr UINT kStrActivation = 13120;
constexpr UINT kStrEnabled = 13190;
constexpr UINT kStrNeedsWindows2000 = 13230;
constexpr UINT kStrShowHotkey = 13260;
constexpr UINT kStrInterfaceLanguage = 13100;
constexpr UINT kStrUseWindowsTheme = 13270;
constexpr UINT kStrModulesInstalled = 13210;
constexpr UINT kStrRestartNeeded = 13280;

// The module list's one tab stop, in dialog units.
constexpr int kModuleTabStop = 120;

int Height(RECT const& r)
{
    return r.bottom - r.top;
}

int Width(RECT const& r)
{
    return r.right - r.left;
}

void Place(HWND control, QWLayoutRect const& r)
{
    if (control) MoveWindow(control, r.x, r.y, r.width, r.height, FALSE);
}

// A check box value read from the settings: anything nonzero ticks it.
int Ticked(int value)
{
    return value != 0 ? 1 : 0;
}

}  // namespace

classlib::MessageMap const& QWPreferencesDialog::ClassMap()
{
    static classlib::MessageMap const map(&classlib::Dialog::ClassMap(), {});
    return map;
}

QWPreferencesDialog::QWPreferencesDialog(HWND parent, QWDataManager* dataManager, QWPreferencesContext context)
    : Dialog(IDD_QW_PREFERENCES), parent_(parent), dataManager_(dataManager), context_(std::move(context))
{
}

bool QWPreferencesDialog::Taken(unsigned long code) const
{
    return std::find(context_.takenHotKeys.begin(), context_.takenHotKeys.end(), code) !=
           context_.takenHotKeys.end();
}

void QWPreferencesDialog::DoDataExchange(classlib::DataExchange& exchange)
{
    classlib::DdxCheck(exchange, IDC_QW_HOTKEY_ENABLED, hotKeyEnabled_);
    classlib::DdxCheck(exchange, IDC_QW_SHOW_HOTKEY, showHotkey_);
    classlib::DdxCheck(exchange, IDC_QW_SKINNING_OFF, skinningOff_);
}

bool QWPreferencesDialog::OnInitDialog()
{
    std::uint32_t const flags = Flags();
    SetText(LoadLocalizedString(kStrTitle));
    struct {
        UINT control;
        UINT text;
    } const texts[] = {
        {IDC_QW_HOTKEY_GROUP, kStrHotkey},
        {IDC_QW_HOTKEY_EXPLANATION, kStrExplanation},
        {IDC_QW_HOTKEY_METHOD_LABEL, kStrActivation},
        {IDC_QW_SHOW_HOTKEY, kStrShowHotkey},
        {IDC_QW_INTERFACE_LANGUAGE_LABEL, kStrInterfaceLanguage},
        {IDC_QW_SKINNING_OFF, kStrUseWindowsTheme},
        {IDC_QW_MODULES_GROUP, kStrModulesInstalled},
        {IDCANCEL, kQWStrCancel},
    };
    for (auto const& t : texts) SetDlgItemTextW(Handle(), static_cast<int>(t.control), LoadLocalizedString(t.text).c_str());

    FillMethods();

    HWND const enabled = Item(IDC_QW_HOTKEY_ENABLED);
    if (context_.hotKeySystem) {
        hotKeyEnabled_ = theApp.GetSettingInt(kQWSettingHotkeyDisabled) > 0 ? 0 : 1;
        SetWindowTextW(enabled, LoadLocalizedString(kStrEnabled).c_str());
    } else {
        hotKeyEnabled_ = 0;
        SetWindowTextW(enabled, LoadLocalizedString(kStrNeedsWindows2000).c_str());
        EnableWindow(enabled, FALSE);
    }

    if (flags & kQWFlagHotKeyFollowsSetting) showHotkey_ = Ticked(theApp.GetSettingInt(kQWSettingShowHotkey));
    ShowWindow(Item(IDC_QW_SHOW_HOTKEY), (flags & kQWFlagHotKeyFollowsSetting) ? SW_SHOWNA : SW_HIDE);

    if (!context_.hotKeyUsable) {
        EnableWindow(enabled, FALSE);
        EnableWindow(Item(IDC_QW_SHOW_HOTKEY), FALSE);
        EnableWindow(Item(IDC_QW_HOTKEY_METHOD), FALSE);
    }

    if (flags & kQWFlagSkinningSwitchable) skinningOff_ = Ticked(theApp.GetSettingInt(kQWSettingSkinningDisabled));
    skinningShownAtStart_ = skinningOff_;
    ShowWindow(Item(IDC_QW_SKINNING_OFF), (flags & kQWFlagSkinningSwitchable) ? SW_SHOWNA : SW_HIDE);

    FillLanguages();
    FillModules();
    UpdateData(false);
    Layout();
    return true;
}

void QWPreferencesDialog::FillMethods()
{
    HWND const list = Item(IDC_QW_HOTKEY_METHOD);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    std::wstring const stored = theApp.GetSettingString(kQWSettingHotkey);
    long chosen = -1;
    for (QWHotKeyMethod const& method : kQWHotKeyMethods) {
        if (Taken(method.code)) continue;
        AddComboItem(list, LoadLocalizedString(method.stringId).c_str(), static_cast<LPARAM>(method.code));
        if (chosen < 0 && !stored.empty() && stored == LoadLocalizedString(method.stringId, kQWEnglish))
            chosen = static_cast<long>(method.code);
    }
    if (chosen < 0 || !SelectItemData(list, chosen)) SendMessageW(list, CB_SETCURSEL, 0, 0);
}

void QWPreferencesDialog::FillLanguages()
{
    HWND const list = Item(IDC_QW_INTERFACE_LANGUAGE);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int code = kQWEnglish; code <= kQWPortuguese; ++code)
        AddComboItem(list, LanguageDisplayName(static_cast<QWLanguage>(code)).c_str(), code);
    QWLanguage stored = LanguageFromDisplayName(theApp.GetSettingString(kQWSettingInterfaceLanguage), kQWEnglish);
    if (stored < kQWEnglish || stored > kQWPortuguese) stored = kQWEnglish;
    if (!SelectItemData(list, stored)) SendMessageW(list, CB_SETCURSEL, 0, 0);
}

void QWPreferencesDialog::FillModules()
{
    HWND const list = Item(IDC_QW_MODULES);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int stop = kModuleTabStop;
    SendMessageW(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    if (!dataManager_) return;
    QWList<QWModuleType> products;
    dataManager_->getProductList(products);
    for (QWList<QWModuleType>::const_iterator it = products.begin(); !it.isAtEnd(); ++it) {
        std::wstring const name = ModuleDisplayName(it->mFirstLanguage, it->mSecondLanguage, it->mProduct);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void QWPreferencesDialog::Layout()
{
    RECT window{};
    RECT client{};
    GetWindowRect(Handle(), &window);
    GetClientRect(Handle(), &client);
    RECT enabled{};
    RECT explanation{};
    RECT modules{};
    RECT ok{};
    GetWindowRect(Item(IDC_QW_HOTKEY_ENABLED), &enabled);
    GetWindowRect(Item(IDC_QW_HOTKEY_EXPLANATION), &explanation);
    GetWindowRect(Item(IDC_QW_MODULES), &modules);
    GetWindowRect(Item(IDOK), &ok);

    QWPreferencesMetrics metrics;
    metrics.width = Width(window);
    metrics.lineHeight = Height(enabled);
    metrics.explanationHeight = Height(explanation);
    metrics.moduleListHeight = Height(modules);
    metrics.buttonWidth = Width(ok);
    metrics.buttonHeight = Height(ok);
    metrics.flags = Flags();
    QWPreferencesLayout const layout = LayoutPreferences(metrics);

    Place(Item(IDC_QW_HOTKEY_EXPLANATION), layout.explanation);
    ShowWindow(Item(IDC_QW_HOTKEY_EXPLANATION), layout.explanationShown ? SW_SHOWNA : SW_HIDE);
    Place(Item(IDC_QW_HOTKEY_METHOD), layout.methodList);
    Place(Item(IDC_QW_HOTKEY_METHOD_LABEL), layout.methodLabel);
    Place(Item(IDC_QW_HOTKEY_ENABLED), layout.enabledBox);
    if (layout.showHotkeyShown) Place(Item(IDC_QW_SHOW_HOTKEY), layout.showHotkeyBox);
    Place(Item(IDC_QW_HOTKEY_GROUP), layout.hotkeyGroup);
    if (layout.skinningShown) Place(Item(IDC_QW_SKINNING_OFF), layout.skinningBox);
    Place(Item(IDC_QW_INTERFACE_LANGUAGE), layout.languageList);
    Place(Item(IDC_QW_INTERFACE_LANGUAGE_LABEL), layout.languageLabel);
    Place(Item(IDC_QW_MODULES), layout.moduleList);
    Place(Item(IDC_QW_MODULES_GROUP), layout.moduleGroup);
    Place(Item(IDCANCEL), layout.cancel);
    Place(Item(IDOK), layout.ok);

    int const nonClient = Height(window) - Height(client);
    SetWindowPos(Handle(), nullptr, 0, 0, layout.windowWidth, layout.clientHeight + nonClient,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void QWPreferencesDialog::OnOK()
{
    if (!UpdateData(true)) return;
    std::uint32_t const flags = Flags();

    if (flags & kQWFlagSkinningSwitchable) {
        theApp.SetSettingInt(kQWSettingSkinningDisabled, skinningOff_ ? 1 : 0);
        if (Ticked(skinningOff_) != skinningShownAtStart_) {
            ShowMessage(kStrRestartNeeded);
            // A second OK in the same run compares with what is stored now.
            skinningShownAtStart_ = Ticked(skinningOff_);
        }
    }
    if ((flags & kQWFlagHotKeyFollowsSetting) && context_.productFlags) {
        theApp.SetSettingInt(kQWSettingShowHotkey, showHotkey_ ? 1 : 0);
        // The same rule as the application object's: shown only when it may be offered at all.
        if (showHotkey_ && context_.hotKeyUsable) *context_.productFlags |= kQWFlagShowHotkey;
        else *context_.productFlags &= ~kQWFlagShowHotkey;
    }

    auto const language = static_cast<QWLanguage>(SelectedItemData(Item(IDC_QW_INTERFACE_LANGUAGE), kQWEnglish));
    theApp.SetSettingString(kQWSettingInterfaceLanguage, LanguageDisplayName(language, kQWEnglish));

    LPARAM const code = SelectedItemData(Item(IDC_QW_HOTKEY_METHOD), 0);
    UINT methodName = kQWHotKeyMethods[0].stringId;
    for (QWHotKeyMethod const& method : kQWHotKeyMethods)
        if (static_cast<LPARAM>(method.code) == code) methodName = method.stringId;
    theApp.SetSettingString(kQWSettingHotkey, LoadLocalizedString(methodName, kQWEnglish));

    if (HWND const popUp = FindWindowW(nullptr, kQWHotKeyWindowTitle)) {
        SendMessageW(popUp, kQWMsgReregisterHotKey, 0, 0);
        SendMessageW(popUp, kQWMsgEnableHotKey, hotKeyEnabled_ ? 1 : 0, 0);
    }
    EndDialog(IDOK);
}
