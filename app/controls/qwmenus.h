// The menus the main view and the hot-key pop-up share: every popup menu of the program opens
// through TrackShellMenu; the module menu and the help menu are built here, and the module
// button's icon is named here.
#pragma once

#include "qwviewlayout.h"

#include <windows.h>

#include <cstdint>
#include <functional>

class QWModuleType;
template <class T> class QWList;

// The module button's icon (the view's and the pop-up's).
constexpr UINT kQWModuleIcon = 802;

// Every popup menu of the program opens through here: skinning on, through the toolkit (flags 0,
// the owner given); off, TrackPopupMenuEx with `flags` and `owner`. Tests install a tracker that
// records the menu and returns at once (it may post a command to the owner).
using QWMenuTracker = std::function<void(HMENU menu, UINT flags, POINT point, HWND owner)>;
QWMenuTracker SetMenuTracker(QWMenuTracker tracker);
void TrackShellMenu(HMENU menu, UINT flags, POINT point, HWND owner);

// The module menu (one item per installed module, checked when it is `current`; with bit 25 the
// directional names and an item for the opposite direction; "Other..." unless bits 12 or 13).
// The caller destroys it. Modules whose id cannot be formed get no item.
HMENU BuildModuleMenu(QWList<QWModuleType> const& modules, QWModuleChoice const& current, uint32_t flags);

// The module menu of the installed modules and the current edition word, opened at the top right
// corner of `button` with `trackFlags`; its commands go to `owner`. The view's module button and
// the pop-up's both open it; what "Other..." does is each owner's own.
void TrackModuleMenu(HWND button, QWModuleChoice const& current, UINT trackFlags, HWND owner);

// The help menu: "User's manual", the correspondence pages of the installed languages that have
// one (English to Portuguese), and the grammars of the installed pairs; each item only when its
// topic exists, each submenu only when it has items. The caller destroys it.
HMENU BuildHelpMenu(QWList<QWModuleType> const& modules);
