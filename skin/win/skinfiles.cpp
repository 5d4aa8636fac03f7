#include "win/skinfiles.h"

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool SkinResourceToFile(wchar_t const* path, HMODULE module, wchar_t const* name, wchar_t const* type)
{
    if (!path || !name || !type) return false;
    HRSRC const info = FindResourceW(module, name, type);
    if (!info) return false;
    HGLOBAL const handle = LoadResource(module, info);
    DWORD const size = SizeofResource(module, info);
    void const* bytes = handle ? LockResource(handle) : nullptr;
    if (!bytes) return false;
    bool written = false;
    {
        std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path, L"w+b"));
        if (!file) return false;
        written = std::fwrite(bytes, 1, size, file.get()) == size && std::fflush(file.get()) == 0;
    }
    if (!written) DeleteFileW(path);  // a cut file would pass for the resource
    return written;
}

std::wstring SkinTempFileName(wchar_t const* fallbackName, wchar_t const* folder, wchar_t const* extension)
{
    wchar_t temp[MAX_PATH + 1] = {};
    DWORD const n = GetTempPathW(MAX_PATH + 1, temp);
    std::wstring dir = n > 0 && n <= MAX_PATH ? std::wstring(temp, n) : std::wstring(folder ? folder : L"");
    wchar_t unique[MAX_PATH] = {};
    std::wstring name;
    bool reserved = false;
    if (!dir.empty() && GetTempFileNameW(dir.c_str(), L"SM", 0, unique) != 0) {
        name = unique;
        reserved = true;
    } else {
        bool const slash = !dir.empty() && dir.back() == L'\\';
        name = dir + (slash || dir.empty() ? L"" : L"\\") + (fallbackName ? fallbackName : L"");
    }
    if (extension) {
        // GetTempFileNameW made an empty file to reserve the bare name; the caller uses another.
        if (reserved) DeleteFileW(name.c_str());
        name += L'.';
        name += extension;
    }
    return name;
}
