#include "win/skindraw.h"

#include <vector>

void SkinTextHolder::SetNarrow(char const* narrow)
{
    mWide.clear();
    mNarrow.clear();
    if (!narrow || !*narrow) return;
    int const n = MultiByteToWideChar(CP_ACP, 0, narrow, -1, nullptr, 0);
    if (n <= 1) return;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, narrow, -1, buffer.data(), n);
    mWide.assign(buffer.data());
}

void SkinTextHolder::SetWide(wchar_t const* wide)
{
    mNarrow.clear();
    mWide = wide ? wide : L"";
}

char const* SkinTextHolder::Narrow()
{
    if (mWide.empty()) return "";
    int const n = WideCharToMultiByte(CP_ACP, 0, mWide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> buffer(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0);
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, mWide.c_str(), -1, buffer.data(), n, nullptr, nullptr);
    mNarrow.assign(buffer.data());
    return mNarrow.c_str();
}
