// Text helpers of the class-library layer: the shell keeps its texts in std::wstring (UTF-16,
// what the wide Win32 calls take) and needs printf-style formatting, replace-all, trimming,
// strict UTF-8 conversion and string-table loading.
//
// Everything here is plain data in, plain data out; nothing keeps state between calls.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>
#include <string_view>

namespace classlib {

// printf-style formatting into a new string ("%s" takes a wide text, "%d" an int, as the
// platform's wide printf family does). A format error yields the empty string.
std::wstring Format(const wchar_t* format, ...);
std::wstring FormatV(const wchar_t* format, va_list args);

// Replaces every occurrence of `from` in `text` by `to`, scanning left to right and never
// re-reading replaced text. Returns the number of replacements; an empty `from` replaces nothing.
size_t ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to);

// White space here is what the platform's iswspace calls space (blank, tab, CR, LF, VT, FF, and
// the other Unicode spaces it knows).
std::wstring TrimLeft(std::wstring_view text);
std::wstring TrimRight(std::wstring_view text);
std::wstring Trim(std::wstring_view text);

// Strict UTF-8 to UTF-16: refuses overlong forms, surrogate code points, values above U+10FFFF
// and truncated sequences. On failure returns false and leaves `out` empty.
bool Utf8ToWide(std::string_view utf8, std::wstring& out);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::wstring_view text);

// The text up to (not including) the first '\n', or all of it when there is none.
std::wstring FirstLine(std::wstring_view text);

// A string-table entry of `module` (the resource module when null, see ResourceModule), or the
// empty string when the entry does not exist.
std::wstring LoadResourceString(UINT id, HMODULE module = nullptr);

// The module whose resources the layer loads (string table, menus, dialogs, toolbars): the
// executable unless SetResourceModule chose another.
HMODULE ResourceModule();
void SetResourceModule(HMODULE module);

// The whole text of a window (GetWindowTextW without a length limit).
std::wstring GetWindowString(HWND window);

}  // namespace classlib
