// The names of the hot keys: the "Hotkey" setting holds a hot key's English name, the frame runs
// the hot key it names and the view shows it in the user's language.
#pragma once

#include <cstdint>
#include <string>

// The hot-key code of a "Hotkey" setting (its English name): "Ctrl + right-click" 0,
// "Alt + left-click" 1, "F2", "F11" and "F12" 2, "F4" 3, "Windows Key + C" 4,
// "Windows Key + G" 5, anything else 0.
uint32_t HotKeyCode(std::wstring const& name);
// The localized name of a "Hotkey" setting; an unknown one is named as "Ctrl + right-click".
std::wstring HotKeyDisplayName(std::wstring const& name);
