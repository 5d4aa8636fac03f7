// File helpers of the toolkit (Windows only): a resource written to a file, and temporary file
// names (the animation control plays its video from such a file).
#ifndef SORVO_SKIN_WIN_SKINFILES_H
#define SORVO_SKIN_WIN_SKINFILES_H

#include <windows.h>

#include <string>

// Writes the bytes of resource (name, type) of module to path (created or truncated). False when
// the resource cannot be found or loaded or the file not written whole; a partly written file
// is removed.
bool SkinResourceToFile(wchar_t const* path, HMODULE module, wchar_t const* name, wchar_t const* type);

// A new temporary file name: in the system's temporary folder (or `folder` when the system names
// none), made unique by GetTempFileNameW with the prefix "SM"; when that fails, the folder joined
// with fallbackName. With an extension the name gets "." and the extension; the extensionless
// file that GetTempFileNameW created to reserve the name is then removed again.
std::wstring SkinTempFileName(wchar_t const* fallbackName, wchar_t const* folder, wchar_t const* extension = nullptr);

#endif
