// What the tool dialogs need of the rest of the program, handed to them through their
// constructors so that each dialog is built and tested on its own: opening a web address,
// opening a help topic, the edition's product-flags word and the hot-key state of the
// application object. The program binds them to the frame's OpenUrl and help viewer and to
// theApp; tests bind recorders.
#pragma once

#include "qwcommands.h"
#include "qwproductflags.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Opens an address in the user's browser.
using QWUrlOpener = std::function<void(std::wstring const& address)>;
// Opens a help topic (9500 to 9599) of the program's help.
using QWHelpTopicOpener = std::function<void(UINT topic)>;

// The preferences dialog's view of the application object.
struct QWPreferencesContext {
    // The product-flags word: the dialog reads the edition bits and sets or clears bit 20.
    std::uint32_t* productFlags = nullptr;
    // Hot-key method codes (0 to 5) that other running copies of the program use.
    std::vector<unsigned long> takenHotKeys;
    // Whether this copy may offer its hot key at all.
    bool hotKeyUsable = true;
    // Whether the system can run the hot key (Windows 2000 or later).
    bool hotKeySystem = true;
};

// Bits of the product-flags word the dialogs and the view's dialog commands read: the shell's
// own names (skinning off, no reverse, no tools, no conjugation), and the dialogs' names for two
// more of its bits.
constexpr std::uint32_t kQWFlagNoInternetSearch = kQWFlagNoExampleSearch;
constexpr std::uint32_t kQWFlagShowHotkey = kQWFlagHotKeyShown;
