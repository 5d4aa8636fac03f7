#include "classlib/file_finder.h"

namespace classlib {

FileFinder::FileFinder(std::wstring const& pattern) : pattern_(pattern)
{
    size_t const slash = pattern.find_last_of(L"/\\");
    if (slash != std::wstring::npos) folder_ = pattern.substr(0, slash + 1);
}

FileFinder::~FileFinder()
{
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
}

bool FileFinder::Next()
{
    if (!started_) {
        started_ = true;
        handle_ = FindFirstFileW(pattern_.c_str(), &data_);
        return handle_ != INVALID_HANDLE_VALUE;
    }
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    if (FindNextFileW(handle_, &data_)) return true;
    FindClose(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return false;
}

bool FileFinder::IsDots() const
{
    std::wstring const name = data_.cFileName;
    return name == L"." || name == L"..";
}

}  // namespace classlib
