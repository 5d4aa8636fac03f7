// Puts a package's files into the target folder, all of them or none.
//
// A file already present with the same bytes is left as it is: a program may hold it loaded (the
// word-capture readers stay loaded in every program they read from), and such a file can be
// neither overwritten nor deleted. A file that differs is first written whole as "<name>.part"
// and flushed; then the old file is renamed aside to "<name>.old" (a file held loaded can still be
// renamed) and the part takes its name. When a file cannot be written or put in place, every file
// already put in place is taken out again and the old ones get their names back, so the folder is
// as it was. Once all are in place the install either keeps them (the files set aside are deleted;
// one that a program still holds stays until a later install removes it, RemoveOldFiles) or takes
// them all back the same way.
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

class PlacedFiles;

// Puts the files in place, setting the old ones aside: false when a file could not be, `failed`
// then names it and the folder holds what it held before. On success `placed` holds what was
// done until the install keeps it or takes it back.
bool PlaceFiles(std::wstring const& folder, std::vector<FileToPlace> const& files, PlacedFiles& placed,
                std::wstring& failed);

// The files one PlaceFiles put in place, with the names their old files lie aside under. An
// install that must still do more (register a server) keeps them only once that worked.
class PlacedFiles {
public:
    // Deletes the old files set aside; one a program still holds stays (RemoveOldFiles).
    void Commit();
    // Takes the new files out again, last first, and gives the old ones their names back: the
    // folder holds what it held before PlaceFiles. A new file that cannot be deleted (a program
    // loaded it meanwhile) is set aside under a name of its own.
    void Revert();

private:
    friend bool PlaceFiles(std::wstring const&, std::vector<FileToPlace> const&, PlacedFiles&, std::wstring&);
    struct Entry {
        std::wstring target;
        std::wstring aside;  // the old file's name now; empty when there was none
    };
    std::vector<Entry> entries_;
};

// The word-capture readers carry a version in their names ("wordreader32-<version>.dll"), so a new
// reader goes beside the old ones. After a program install the readers the package did not carry
// are old: each that no program holds any more is deleted with the files earlier installs set
// aside; one still held stays for the next install.
void RemoveOldFiles(std::wstring const& folder, std::vector<FileToPlace> const& installed);

}  // namespace installer
