#include "qwhotkeynames.h"

#include "qwlocalized.h"

namespace {

// Hot-key names: the English text of each string is what the "Hotkey" setting holds.
struct HotKeyName {
    UINT stringId;
    uint32_t code;
};
constexpr HotKeyName kHotKeyNames[] = {
    {13140, 0},  // "Ctrl + right-click"
    {13130, 1},  // "Alt + left-click"
    {13150, 2},  // "F2"
    {13160, 3},  // "F4"
    {13170, 2},  // "F11"
    {13180, 2},  // "F12"
    {13390, 4},  // "Windows Key + C"
    {13400, 5},  // "Windows Key + G"
};
constexpr UINT kDefaultHotKeyName = 13140;

std::wstring EnglishText(UINT id)
{
    return LoadLocalizedString(id, kQWEnglish);
}

}  // namespace

uint32_t HotKeyCode(std::wstring const& name)
{
    for (HotKeyName const& hotKey : kHotKeyNames)
        if (name == EnglishText(hotKey.stringId)) return hotKey.code;
    return 0;
}

std::wstring HotKeyDisplayName(std::wstring const& name)
{
    for (HotKeyName const& hotKey : kHotKeyNames)
        if (name == EnglishText(hotKey.stringId)) return LoadLocalizedString(hotKey.stringId);
    return LoadLocalizedString(kDefaultHotKeyName);
}
