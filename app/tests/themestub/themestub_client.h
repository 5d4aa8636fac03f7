// The test side of the visual-styles stand-in (themestub.cpp): loads it and reads its log.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace themestub {

// The stand-in library's switches and log.
struct ThemeStub {
    HMODULE module = nullptr;
    wchar_t const*(WINAPI* log)() = nullptr;
    void(WINAPI* reset)(BOOL, BOOL, BOOL, int) = nullptr;

    bool Load()
    {
        module = LoadLibraryW(L"Z:" SORVO_THEME_STUB_W);
        if (!module) return false;
        log = reinterpret_cast<decltype(log)>(reinterpret_cast<void*>(GetProcAddress(module, "ThemeStubLog")));
        reset = reinterpret_cast<decltype(reset)>(reinterpret_cast<void*>(GetProcAddress(module, "ThemeStubReset")));
        return log && reset;
    }
    std::vector<std::wstring> Lines() const
    {
        std::vector<std::wstring> lines;
        std::wstring line;
        for (wchar_t const* c = log(); *c; ++c) {
            if (*c == L'\n') lines.push_back(std::exchange(line, std::wstring()));
            else line += *c;
        }
        return lines;
    }
};

}  // namespace themestub
