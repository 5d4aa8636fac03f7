#include "qwsearchmenus.h"

#include "qwlocalized.h"
#include "qwproductflags.h"

namespace {

void Append(HMENU menu, UINT id, UINT string, bool checked = false)
{
    AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, LoadLocalizedString(string).c_str());
}

}  // namespace

int SearchTypeOfMode(int mode)
{
    switch (mode) {
    case 2: return 1;
    case 3: return 3;
    default: return 2;
    }
}

int ModeOfCommand(UINT command)
{
    switch (command) {
    case kQWCmdModeBrowse: return 2;
    case kQWCmdModeAdvanced: return 3;
    default: return 1;
    }
}

wchar_t const* PatternToken(UINT command)
{
    static wchar_t const* const kTokens[] = {L"^", L"$", L"?", L"*", L"+", L"\\b", L"\\B"};
    UINT const index = command - kQWCmdPatternFirst;
    return command >= kQWCmdPatternFirst && index < sizeof kTokens / sizeof kTokens[0] ? kTokens[index] : L"";
}

HMENU BuildModeMenu(int mode, uint32_t flags)
{
    HMENU const menu = CreatePopupMenu();
    if (!menu) return nullptr;
    Append(menu, kQWCmdModeStandard, kQWStrMenuStandard, mode == 1);
    if (flags & kQWFlagBrowseMode) Append(menu, kQWCmdModeBrowse, kQWStrMenuBrowse, mode == 2);
    Append(menu, kQWCmdModeAdvanced, kQWStrMenuAdvanced, mode == 3);
    return menu;
}

HMENU BuildWildcardMenu()
{
    HMENU const menu = CreatePopupMenu();
    if (!menu) return nullptr;
    Append(menu, kQWCmdPatternFirst + 2, kQWStrAnyCharacter);
    Append(menu, kQWCmdPatternFirst + 3, kQWStrAnyCharacters);
    Append(menu, kQWCmdPatternFirst + 4, kQWStrSomeCharacters);
    return menu;
}

HMENU BuildOptionsMenu(QWDMRegexOptions const& options, uint32_t flags)
{
    HMENU const menu = CreatePopupMenu();
    if (!menu) return nullptr;
    Append(menu, kQWCmdMatchCase, kQWStrMatchCase, options.mMatchCase);
    Append(menu, kQWCmdWholeWords, kQWStrWholeWords, options.mWholeWordsOnly);
    Append(menu, kQWCmdIgnoreAccents, kQWStrIgnoreAccents, options.mIgnoreAccents);
    Append(menu, kQWCmdSearchEntries, kQWStrSearchEntries, options.mSearchWithinEntries);
    if (flags & kQWFlagPosixOption) Append(menu, kQWCmdUsePosix, kQWStrUsePosix, options.mUsePosix);
    return menu;
}
