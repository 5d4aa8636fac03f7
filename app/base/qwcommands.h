// The ids every area of the program shares: the messages other programs, the tray icon and the
// preferences dialog send to the frame and to the hot-key window, and the commands of the menus,
// the toolbar and the view's buttons. They live below every area so that a lower one can name a
// command a higher one handles without seeing it.
#pragma once

#include <windows.h>

// Messages other programs (and the tray icon) send to the frame.
enum QWFrameMessage : UINT {
    kQWMsgIdentify = WM_APP + 0x01,            // answers kQWFrameSignature
    kQWMsgPairAvailable = WM_APP + 0x02,       // (search, translation): nonzero when installed
    kQWMsgSearchLanguage = WM_APP + 0x03,      // the view's search language, 0 without a view
    kQWMsgTranslationLanguage = WM_APP + 0x04, // the view's translation language
    kQWMsgSetLanguagePair = WM_APP + 0x05,     // (search, translation or 0): 1 when switched
    kQWMsgTrayCallback = WM_APP + 0x07,        // the tray icon's callback (to the icon's window)
    kQWMsgQuit = WM_APP + 0x0E,                // ends the program
    // The update client's messages, which the frame hands to the update controller. These are
    // their only definition: the update client names them in update_client.h.
    kQWMsgUpdateResult = WM_APP + 0x64,        // wParam the result, lParam per result
    kQWMsgUpdateProgress = WM_APP + 0x65,      // a download's progress
    kQWMsgUpdateProgressLabel = WM_APP + 0x68, // lParam the number of the label left for the frame
    kQWMsgUpdateCloseProgress = WM_APP + 0x69, // the progress dialog's Cancel
};
constexpr LRESULT kQWFrameSignature = 0xC0C0FFEE;

// The credits (Ctrl+Shift+J), the application object's command.
constexpr UINT kQWCmdCredits = 400;

// Command ids of the frame's menus and toolbar.
enum QWFrameCommand : UINT {
    kQWCmdUpdateChannelBeta = 401,
    kQWCmdUpdateChannelOther = 402,
    kQWCmdExit = 11080,
    kQWCmdAbout = 11090,
    kQWCmdReverse = 11140,
    kQWCmdDownloadModules = 11300,
    kQWCmdCheckForUpdates = 11310,
    kQWCmdInterfaceEnglish = 11320,  // 11320 to 11370, handled by the view
    kQWCmdModeStandard = 11400,
    kQWCmdModeBrowse = 11420,
    kQWCmdModeAdvanced = 11440,
    kQWCmdChangeSearchLanguage = 11450,
    kQWCmdChangeModule = 11460,
    kQWCmdClearHistory = 11470,
    kQWCmdFont = 11480,
    kQWCmdConjugate = 11490,
    kQWCmdAddEntry = 11500,
    kQWCmdDeleteEntry = 11520,
    kQWCmdNumbers = 11530,
    kQWCmdWebTranslation = 11540,
    kQWCmdExampleSearch = 11550,
    kQWCmdPreferences = 11560,
    kQWCmdTopmost = 11570,
    kQWCmdNotTopmost = 11580,
    kQWCmdUsersManual = 11600,
    kQWCmdWebSite = 11610,       // the view's; its button is always hidden
    kQWCmdHelpMenu = 11620,      // the view's help menu
    kQWCmdUpgradePage = 11650,
    kQWCmdProductsPage = 11670,
    kQWCmdHistoryBackGrey = 11800,
    kQWCmdHistoryBack = 11810,
    kQWCmdHistoryForward = 11820,
    kQWCmdHistoryForwardGrey = 11830,
    kQWCmdTrayHide = 11840,
    kQWCmdTrayShow = 11850,
    kQWCmdGrammar = 16640,
    kQWCmdExpressionGuide = 16650,
};

// The title of the hot-key pop-up window, and its two messages: register the hot key from the
// settings again; enable (wParam 1) or disable (0) it.
constexpr wchar_t kQWHotKeyWindowTitle[] = L"Sorvo Hotkey";
constexpr UINT kQWMsgReregisterHotKey = WM_APP + 0xF;
constexpr UINT kQWMsgEnableHotKey = WM_APP + 0xD;
