#include "cvisualstylesloader.h"

#include <string>

namespace {

// The process's visual-styles library: loaded with the program's globals, freed at exit.
class VisualStylesLibrary {
public:
    VisualStylesLibrary()
    {
        wchar_t folder[MAX_PATH] = {};
        UINT const length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return;  // no system folder: the fallbacks apply
        std::wstring const path = std::wstring(folder, length) + L"\\UxTheme.dll";
        loaded_ = LoadLibraryW(path.c_str());
        current_ = loaded_;
    }
    ~VisualStylesLibrary()
    {
        if (loaded_) FreeLibrary(loaded_);
        loaded_ = current_ = nullptr;
    }
    VisualStylesLibrary(VisualStylesLibrary const&) = delete;
    VisualStylesLibrary& operator=(VisualStylesLibrary const&) = delete;

    HMODULE current_ = nullptr;

private:
    HMODULE loaded_ = nullptr;
};

VisualStylesLibrary theVisualStyles;

template <class Function>
Function Find(char const* name)
{
    HMODULE const module = theVisualStyles.current_;
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

HMODULE CVisualStylesLoader::Module()
{
    return theVisualStyles.current_;
}

HMODULE CVisualStylesLoader::ReplaceModule(HMODULE module)
{
    HMODULE const previous = theVisualStyles.current_;
    theVisualStyles.current_ = module;
    return previous;
}

HTHEME CVisualStylesLoader::OpenThemeData(HWND window, wchar_t const* classList)
{
    using Fn = HTHEME(WINAPI*)(HWND, LPCWSTR);
    auto const fn = Find<Fn>("OpenThemeData");
    return fn ? fn(window, classList) : nullptr;
}

HRESULT CVisualStylesLoader::CloseThemeData(HTHEME theme)
{
    using Fn = HRESULT(WINAPI*)(HTHEME);
    auto const fn = Find<Fn>("CloseThemeData");
    return fn ? fn(theme) : E_FAIL;
}

HRESULT CVisualStylesLoader::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, RECT const* rect,
                                                 RECT const* clip)
{
    using Fn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, RECT const*, RECT const*);
    auto const fn = Find<Fn>("DrawThemeBackground");
    return fn ? fn(theme, dc, part, state, rect, clip) : E_FAIL;
}

HRESULT CVisualStylesLoader::GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state,
                                                           RECT const* bounds, RECT* content)
{
    using Fn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, RECT const*, RECT*);
    auto const fn = Find<Fn>("GetThemeBackgroundContentRect");
    return fn ? fn(theme, dc, part, state, bounds, content) : E_FAIL;
}

bool CVisualStylesLoader::IsThemeActive()
{
    using Fn = BOOL(WINAPI*)();
    auto const fn = Find<Fn>("IsThemeActive");
    return fn && fn() != FALSE;
}

bool CVisualStylesLoader::IsAppThemed()
{
    using Fn = BOOL(WINAPI*)();
    auto const fn = Find<Fn>("IsAppThemed");
    return fn && fn() != FALSE;
}

HRESULT CVisualStylesLoader::DrawThemeParentBackground(HWND window, HDC dc, RECT const* rect)
{
    using Fn = HRESULT(WINAPI*)(HWND, HDC, RECT const*);
    auto const fn = Find<Fn>("DrawThemeParentBackground");
    return fn ? fn(window, dc, rect) : E_FAIL;
}
