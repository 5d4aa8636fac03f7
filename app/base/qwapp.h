// QWApp: the program's one application object, held in the global `theApp`.
//
// This header holds the parts of it that the whole shell leans on: the interface language
// (the language of menus and texts, read by LoadLocalizedString) and the settings store.
//
// Settings are named values in one registry key of the current user,
//   HKEY_CURRENT_USER\Software\<registry key>\<application name>\<string 10001>
// which start-up makes HKEY_CURRENT_USER\Software\Sorvo\Sorvo\Settings (the product name,
// string 8001, as both registry key and application name). Each setting is known by a
// string-table id whose language-independent text is the value name ("Window Top"). Integers
// are REG_DWORD values holding the int's bits (so -1200, a window left of the primary monitor,
// comes back as -1200); strings are REG_SZ of any length. A missing value reads 0 or empty; the
// reading code puts its own default in place of that. Every call loads both names afresh and
// reads the registry: nothing is cached, so two writers never see stale values.
//
// Beside them the application object keeps what the frame, the hot-key window and the
// preferences dialog share: the registered hot-key conflict message and the codes other running
// programs answered with, whether the hot key is usable, the program folder and the engine's
// data manager. Its command map handles the help, web-page and About commands (qwhelp.h).
#pragma once

#include "classlib/app.h"
#include "classlib/strings.h"
#include "qwlanguage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWDataManager;

// Strings of the credits command (language-independent).
enum QWCreditsString : UINT {
    kQWStrAccessPhrase = 8004,  // the text that, in the search field, opens the credits
    kQWStrCreditsName = 8005,   // name and version
    kQWStrCredits = 8006,       // who made it
};

// String-table ids of the settings; the string's text is the registry value name.
enum QWSetting : UINT {
    kQWSettingsSection = 10001,  // "Settings": the subkey all values live in
    kQWSettingWindowTop = 10002,
    kQWSettingWindowLeft = 10003,
    kQWSettingWindowHeight = 10004,
    kQWSettingWindowWidth = 10005,
    kQWSettingSearchLanguage = 10008,       // English display name of the language
    kQWSettingTranslationLanguage = 10009,  // English display name of the language
    kQWSettingInterfaceLanguage = 10010,    // English display name of the language
    kQWSettingProduct = 10011,
    kQWSettingFont = 10024,
    kQWSettingFontSize = 10025,  // tenths of a point
    kQWSettingMaximize = 10037,
    kQWSettingTopmost = 10038,
    kQWSettingHideToolbar = 10039,
    kQWSettingShowReverse = 10040,
    kQWSettingSearchDefs = 10047,
    kQWSettingMatchWordFragments = 10048,
    kQWSettingMatchCase = 10049,
    kQWSettingMatchAccents = 10050,
    kQWSettingUsePosix = 10051,
    kQWSettingDisplayMode = 10055,
    kQWSettingLastUpdate = 10056,
    kQWSettingUseBetaUpdater = 10057,
    kQWSettingHotkey = 10058,
    kQWSettingHotkeyDisabled = 10059,
    kQWSettingMainListPercent = 10061,
    kQWSettingShowUpgradePage = 10062,
    kQWSettingShowHotkey = 10063,
    kQWSettingSkinningDisabled = 10064,
    kQWSettingUpdateServer = 10065,  // "http://host[:port]"; empty: the default server (string 9011)
};

class QWApp : public classlib::App {
    CLASSLIB_MESSAGE_MAP()

public:
    // Registers the hot-key conflict message "QWHotKeyConflicMessage".
    QWApp();
    // Defined in qwapp.cpp, so that the class's virtual table lives in base with it.
    ~QWApp() override;

    // Start-up: the toolkit, the single running copy (a second start brings the first forward and
    // returns false), the engine with every installed module, the main window. It and
    // ExitInstance are the only members defined above base, in startup/qwstartup.cpp: starting
    // the program is building the frame and the view (layers_allowed_symbols.txt names them).
    bool InitInstance() override;
    // Shutdown, after the main window and the update workers are gone: help windows, the
    // document, the toolkit (its last call), the mutex, the engine, the assertion handler.
    int ExitInstance() override;
    // The program is ending: the single-running-copy mutex is let go of now, so that a copy
    // started while this one still winds down starts as the only one. ExitInstance does it too.
    void ReleaseRunningCopy();

    // ---- Hot-key conflicts (callers on the user-interface thread hold the frame's conflict
    // mutex while they touch the list) ----
    UINT GetHotKeyConflictMessage() const { return hotKeyConflictMessage_; }
    // The hot-key codes other programs answered with, in the order they came, each once.
    std::vector<uint32_t> const& GetConflictingHotKeys() const { return conflictingHotKeys_; }
    void AddConflictingHotKey(uint32_t code);
    void ClearConflictingHotKeys() { conflictingHotKeys_.clear(); }

    // Whether this program may offer its hot key (the hot-key window says so). With product
    // flag bit 21, bit 20 (hot key shown) is then "Show Hotkey" nonzero and usable.
    bool IsHotKeyUsable() const { return hotKeyUsable_; }
    void SetHotKeyUsable(bool usable);

    // Reads "Interface Language" (an English language name) into the interface language: only
    // the six interface languages count, anything else (and product flag bit 24) is English.
    void ReadInterfaceLanguage();
    // Stores the language and writes its English name into "Interface Language".
    void SetInterfaceLanguage(QWLanguage language);

    // The main frame's status line (nothing without a frame).
    void SetStatusText(std::wstring const& text);

    // The folder of the executable, without a trailing separator (start-up sets it).
    std::wstring const& ProgramFolder() const { return programFolder_; }
    void SetProgramFolder(std::wstring const& folder) { programFolder_ = folder; }

    // The engine's data manager: owned by start-up, null before it is created and after it is
    // deleted.
    QWDataManager* DataManager() const { return dataManager_; }
    void SetDataManager(QWDataManager* dataManager) { dataManager_ = dataManager; }

    // The language of menus and texts: 1 English to 6 Portuguese (QWLanguage codes). English
    // until start-up reads the setting.
    QWLanguage InterfaceLanguage() const { return interfaceLanguage_; }
    void StoreInterfaceLanguage(QWLanguage language) { interfaceLanguage_ = language; }

    // The string setting `id`; empty when it is missing (or not a string).
    std::wstring GetSettingString(UINT id) const
    {
        std::wstring const name = ValueName(id);
        return name.empty() ? std::wstring() : GetProfileString(SectionName(), name);
    }
    // The integer setting `id`; 0 when it is missing (or not a REG_DWORD).
    int GetSettingInt(UINT id) const
    {
        std::wstring const name = ValueName(id);
        return name.empty() ? 0 : GetProfileInt(SectionName(), name, 0);
    }
    // Write the setting; false when the key cannot be created or the value not written.
    bool SetSettingString(UINT id, std::wstring const& value)
    {
        std::wstring const name = ValueName(id);
        return !name.empty() && WriteProfileString(SectionName(), name, value);
    }
    bool SetSettingInt(UINT id, int value)
    {
        std::wstring const name = ValueName(id);
        return !name.empty() && WriteProfileInt(SectionName(), name, value);
    }

private:
    void OnAppAbout();
    void OnUsersManual();
    void OnProductsPage();
    void OnUpgradePage();
    void OnHelpTopic(UINT id);
    void OnDownloadModules();
    void OnUpdateAbout(classlib::CmdUI& ui);
    void OnUpdateProductsPage(classlib::CmdUI& ui);
    // Command 400: the credits, when the search box holds the access phrase.
    void OnCredits();

    // Plain string-table loads: value names are never localized. An id without a string has
    // no value name; it must never fall through to the key's unnamed default value.
    static std::wstring SectionName() { return classlib::LoadResourceString(kQWSettingsSection); }
    static std::wstring ValueName(UINT id) { return classlib::LoadResourceString(id); }

    QWLanguage interfaceLanguage_ = kQWEnglish;
    std::wstring programFolder_;
    UINT hotKeyConflictMessage_ = 0;
    std::vector<uint32_t> conflictingHotKeys_;
    bool hotKeyUsable_ = true;
    QWDataManager* dataManager_ = nullptr;
    // The single running copy's mutex (start-up takes it).
    HANDLE mutex_ = nullptr;
    bool mutexOwned_ = false;
    // Start-up's own state.
    bool skinStarted_ = false;
    bool assertionHandlerInstalled_ = false;
    void (*previousAssertionHandler_)(char const*, char const*, int) = nullptr;
};

// The one application object of the process; it is defined by the program's start-up code
// (and by each test program of the shell).
extern QWApp theApp;

// ---- Seam for the start-up tests ----

// What start-up calls to bring up OLE on its thread and to make the engine; an empty member
// takes the real one (App::InitOle, QWDataManager::create). Neither can be made to fail for
// real inside a test process, where OLE, once up, stays up.
struct QWStartupServices {
    std::function<bool()> initOle;
    std::function<QWDataManager*()> makeDataManager;
};
// Replaces the start-up services; a default-made value puts the real ones back.
void SetStartupServices(QWStartupServices services);
