// Puts a package's files into the target folder, all of them or none.
//
// A file already present with the same bytes is left as it is: a program may hold it loaded (the
// word-capture readers stay loaded in every program they read from), and such a file can be
// neither overwritten nor deleted. A file that differs is first written whole as "<name>.part"
// and flushed; then the old file is renamed aside to "<name>.old" (a file held loaded can still be
// renamed) and the part takes its name. When a file cannot be written or put in place, every file
// already put in place is taken out again and the old ones get their names back, so the folder is
// as it was. Files set aside are deleted once all are in place; one that a program still holds
// stays until a later install removes it (RemoveOldFiles).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace installer {

struct FileToPlace {
    std::wstring name;
    unsigned char const* data = nullptr;
    std::size_t length = 0;
};

// False when a file could not be put in place: `failed` then names it, and the folder holds what
// it held before.
bool PlaceFiles(std::wstring const& folder, std::vector<FileToPlace> const& files, std::wstring& failed);

// The word-capture readers carry a version in their names ("wordreader32-<version>.dll"), so a new
// reader goes beside the old ones. After a program install the readers the package did not carry
// are old: each that no program holds any more is deleted with the files earlier installs set
// aside; one still held stays for the next install.
void RemoveOldFiles(std::wstring const& folder, std::vector<FileToPlace> const& installed);

}  // namespace installer
