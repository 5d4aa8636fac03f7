// The pop-up menus of the main view's search buttons: the search mode (button 1005), the
// wildcards (button 1011) and the advanced-search options (button 1010). Each is built fresh by
// its own function, which the caller tracks and then destroys; what a menu offers depends on the
// edition's product flags.
#pragma once

#include "qwdmregexoptions.h"
#include "qwcommands.h"

#include <windows.h>

#include <cstdint>

// The mode commands 11400-11440, 11470 (clear history) and 11520 (delete entry) are the frame's.
enum QWSearchCommand : UINT {
    kQWCmdPatternFirst = 11700,  // 11700-11707: the tokens of QWPatternToken
    kQWCmdPatternLast = 11707,
    kQWCmdMatchCase = 11708,
    kQWCmdUsePosix = 11709,
    kQWCmdWholeWords = 11710,
    kQWCmdIgnoreAccents = 11711,
    kQWCmdSearchEntries = 11712,
    kQWCmdPassOptions = 11713,
};

enum QWSearchString : UINT {
    kQWStrMenuStandard = 14400,
    kQWStrMenuBrowse = 14420,
    kQWStrMenuAdvanced = 14440,
    kQWStrAnyCharacter = 14160,
    kQWStrAnyCharacters = 14170,
    kQWStrSomeCharacters = 14180,
    kQWStrMatchCase = 14210,
    kQWStrUsePosix = 14220,
    kQWStrWholeWords = 14330,
    kQWStrIgnoreAccents = 14340,
    kQWStrSearchEntries = 14350,
    kQWStrNotDeletable = 13010,
};

// The engine search type of a mode: 1 Standard -> 2 stemming, 2 Browse -> 1 browsing,
// 3 Advanced -> 3 regex, any other mode -> 2.
int SearchTypeOfMode(int mode);
// The mode a mode command chooses: 11400 -> 1, 11420 -> 2, 11440 -> 3, anything else -> 1.
int ModeOfCommand(UINT command);
// The text a pattern command inserts (11707 and anything else: none).
wchar_t const* PatternToken(UINT command);

// Standard, Browse (only with product-flags bit 18), Advanced Search; `mode` checked.
HMENU BuildModeMenu(int mode, uint32_t flags);
// "?", "*" and "+".
HMENU BuildWildcardMenu();
// Match case, whole words, ignore accents, search within entries, and with bit 16 POSIX; each
// checked when on.
HMENU BuildOptionsMenu(QWDMRegexOptions const& options, uint32_t flags);
