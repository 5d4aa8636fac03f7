// Help topics, web pages and the About box.
//
// Help topics are pages of the compiled help file "sorvohelp.chm" beside the program; string ids
// 9500 to 9599 hold their paths inside the file ("::/sorvohelp/Manuals/manualhome.html"). The
// help viewer and the browser are seams: the default viewer loads "hhctrl.ocx" once and keeps it
// loaded for the life of the process (its windows live in our process; unloading it under an
// open help window would pull the code from under it), the default URL opener is ShellExecuteW.
// Tests install recorders.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// String ids of the help file and the web pages.
enum QWHelpString : UINT {
    kQWStrHelpFile = 8010,        // "sorvohelp.chm"
    kQWStrWebSite = 9001,
    kQWStrProductsPage = 9005,
    kQWStrUpgradePage = 9006,
    kQWFirstHelpTopic = 9500,     // 9500 the manual ... 9599
    kQWLastHelpTopic = 9599,
    kQWStrFileMissing = 16000,    // "<FILE>" and "<FOLDER>"
    kQWStrHelpNotShown = 16570,   // "<FILE>": the file is there, the viewer failed
};

// Shows `address` ("C:\...\sorvohelp.chm::/sorvohelp/...") and answers the viewer's window,
// or null when nothing was shown.
using QWHelpViewer = std::function<HWND(std::wstring const& address)>;
// Opens `address` in the default browser.
using QWUrlOpener = std::function<void(std::wstring const& address)>;

// Installs a viewer or opener; an empty one puts the default back.
void SetHelpViewer(QWHelpViewer viewer);
void SetUrlOpener(QWUrlOpener opener);

// The address of help topic `id` (program folder + "\" + help file + topic), or empty when the
// topic has no string. A topic without "sorvohelp" is placed under "::/sorvohelp".
std::wstring HelpTopicAddress(UINT id);
// Shows help topic `id`; a topic without string does nothing; a missing file or a viewer that
// shows nothing gives a message.
void ShowHelpTopic(UINT id);
// Closes every help window (shutdown calls it before the toolkit exits). Does nothing when the
// viewer library was never loaded.
void CloseAllHelp();

// Opens an address through the URL opener.
void OpenUrl(std::wstring const& address);
// The product's web site (string 9001).
void OpenWebSite();

// The About box, modal over `owner`: product name, version, what the program is, where its data
// come from, the web site. Its dialog template is kQWAboutDialog.
constexpr UINT kQWAboutDialog = 2500;
void ShowAboutBox(HWND owner);
