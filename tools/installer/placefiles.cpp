#include "placefiles.h"

#include "handle.h"

#include <algorithm>
#include <cwctype>

namespace installer {

namespace {

bool Exists(std::wstring const& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// True when `path` holds exactly these bytes. Read with every kind of sharing: a program may hold
// the file loaded.
bool SameContent(std::wstring const& path, unsigned char const* data, std::size_t length)
{
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size) || static_cast<unsigned long long>(size.QuadPart) != length)
        return false;
    unsigned char buffer[65536];
    std::size_t done = 0;
    while (done < length) {
        DWORD got = 0;
        DWORD const want = static_cast<DWORD>(std::min<std::size_t>(length - done, sizeof buffer));
        if (!ReadFile(file.get(), buffer, want, &got, nullptr) || got != want) return false;
        if (!std::equal(buffer, buffer + got, data + done)) return false;
        done += got;
    }
    return true;
}

// Writes "<target>.part" and flushes it; nothing of it is left on failure.
bool WritePart(std::wstring const& part, unsigned char const* data, std::size_t length)
{
    Handle file(CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < length) {
        DWORD put = 0;
        DWORD const want = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 24));
        ok = WriteFile(file.get(), data + done, want, &put, nullptr) && put == want;
        done += put;
    }
    ok = ok && FlushFileBuffers(file.get());
    ok = file.Close() && ok;
    if (!ok) DeleteFileW(part.c_str());
    return ok;
}

// A free name to set `target` aside under: "<target>.old", or "<target>.old2" and on when an
// earlier one is still held or is `keep`; empty when none is free.
std::wstring AsideName(std::wstring const& target, std::wstring const& keep = std::wstring())
{
    for (int n = 1; n < 100; ++n) {
        std::wstring const name = target + L".old" + (n == 1 ? std::wstring() : std::to_wstring(n));
        if (_wcsicmp(name.c_str(), keep.c_str()) == 0) continue;
        if (!Exists(name) || DeleteFileW(name.c_str())) return name;
    }
    return std::wstring();
}

bool Rename(std::wstring const& from, std::wstring const& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool LowerStartsWith(std::wstring const& text, wchar_t const* prefix)
{
    std::size_t const length = wcslen(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

// "<name>.old", "<name>.old2", ...: what AsideName gives for `name`.
bool IsAsideOf(std::wstring const& file, std::wstring const& name)
{
    std::wstring const stem = name + L".old";
    if (!LowerStartsWith(file, stem.c_str())) return false;
    return std::all_of(file.begin() + static_cast<long>(stem.size()), file.end(),
                       [](wchar_t c) { return std::iswdigit(c) != 0; });
}

}  // namespace

bool PlaceFiles(std::wstring const& folder, std::vector<FileToPlace> const& files, PlacedFiles& placed,
                std::wstring& failed)
{
    failed.clear();
    placed.entries_.clear();
    std::vector<FileToPlace const*> changed;
    for (FileToPlace const& file : files) {
        std::wstring const target = folder + L"\\" + file.name;
        if (Exists(target) && SameContent(target, file.data, file.length)) continue;
        if (!WritePart(target + L".part", file.data, file.length)) {
            failed = file.name;
            break;
        }
        changed.push_back(&file);
    }
    for (std::size_t i = 0; failed.empty() && i < changed.size(); ++i) {
        PlacedFiles::Entry entry{folder + L"\\" + changed[i]->name, std::wstring()};
        if (Exists(entry.target)) {
            entry.aside = AsideName(entry.target);
            if (entry.aside.empty() || !MoveFileExW(entry.target.c_str(), entry.aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
                failed = changed[i]->name;
                break;
            }
        }
        if (!Rename(entry.target + L".part", entry.target)) {
            if (!entry.aside.empty()) Rename(entry.aside, entry.target);
            failed = changed[i]->name;
            break;
        }
        placed.entries_.push_back(entry);
    }
    if (!failed.empty()) {
        placed.Revert();
        for (FileToPlace const* file : changed) DeleteFileW((folder + L"\\" + file->name + L".part").c_str());
        return false;
    }
    return true;
}

void PlacedFiles::Commit()
{
    for (Entry const& entry : entries_)
        if (!entry.aside.empty()) DeleteFileW(entry.aside.c_str());  // one still held stays
    entries_.clear();
}

void PlacedFiles::Revert()
{
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (!DeleteFileW(entry->target.c_str())) {
            // Not under the old file's aside name: that would delete the old file.
            std::wstring const away = AsideName(entry->target, entry->aside);
            if (!away.empty()) Rename(entry->target, away);
        }
        if (!entry->aside.empty()) Rename(entry->aside, entry->target);
    }
    entries_.clear();
}

void RemoveOldFiles(std::wstring const& folder, std::vector<FileToPlace> const& installed)
{
    WIN32_FIND_DATAW data;
    HANDLE const find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> old;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring const name = data.cFileName;
        bool const carried = std::any_of(installed.begin(), installed.end(), [&](FileToPlace const& file) {
            return _wcsicmp(file.name.c_str(), name.c_str()) == 0;
        });
        bool const aside = std::any_of(installed.begin(), installed.end(),
                                       [&](FileToPlace const& file) { return IsAsideOf(name, file.name); });
        bool const reader = LowerStartsWith(name, L"wordreader32-") || LowerStartsWith(name, L"wordreader64-");
        if ((reader && !carried) || aside) old.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    for (std::wstring const& name : old) DeleteFileW((folder + L"\\" + name).c_str());  // a held one stays
}

}  // namespace installer
