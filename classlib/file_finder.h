// FileFinder: the files matching a pattern ("folder/*.qwd"), in the order the file system
// returns them. Forward and back slashes are both accepted in the pattern.
//
//   FileFinder finder(L"C:/Program/dictionaries/*.qwd");
//   while (finder.Next()) use(finder.FilePath());
#pragma once

#include <windows.h>

#include <string>

namespace classlib {

class FileFinder {
public:
    explicit FileFinder(std::wstring const& pattern);
    ~FileFinder();
    FileFinder(FileFinder const&) = delete;
    FileFinder& operator=(FileFinder const&) = delete;

    // Moves to the next match; false when there is none (or the pattern matched nothing).
    bool Next();

    std::wstring FileName() const { return data_.cFileName; }
    // The folder part of the pattern (up to its last slash) followed by the file name.
    std::wstring FilePath() const { return folder_ + FileName(); }
    bool IsDirectory() const { return (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // "." and "..".
    bool IsDots() const;
    unsigned long long Size() const
    {
        return (static_cast<unsigned long long>(data_.nFileSizeHigh) << 32) | data_.nFileSizeLow;
    }

private:
    std::wstring pattern_;
    std::wstring folder_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool started_ = false;
    WIN32_FIND_DATAW data_{};
};

}  // namespace classlib
