// A stand-in for the visual-styles library in the image button's tests: the seven functions the
// loader looks up, each writing one line to a log the test reads back, and switches for what
// they answer. Loaded by the test and put in the library's place.
#include <windows.h>

#include <string>

// Not the system header: it declares these functions as imported.
using HTHEME = HANDLE;

namespace {

std::wstring theLog;
BOOL theThemeActive = TRUE;
BOOL theAppThemed = TRUE;
BOOL theOpenSucceeds = TRUE;
int theContentInset = 3;  // the content rectangle lies this far inside the background

HTHEME const kTheme = reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x7E11));

void Log(std::wstring const& line)
{
    theLog += line;
    theLog += L'\n';
}

std::wstring Rect(RECT const* rect)
{
    if (!rect) return L"null";
    return std::to_wstring(rect->left) + L"," + std::to_wstring(rect->top) + L"," + std::to_wstring(rect->right) +
           L"," + std::to_wstring(rect->bottom);
}

}  // namespace

extern "C" {

HTHEME WINAPI OpenThemeData(HWND, LPCWSTR classList)
{
    Log(std::wstring(L"OpenThemeData ") + (classList ? classList : L"null"));
    return theOpenSucceeds ? kTheme : nullptr;
}

HRESULT WINAPI CloseThemeData(HTHEME theme)
{
    Log(theme == kTheme ? L"CloseThemeData" : L"CloseThemeData foreign");
    return S_OK;
}

HRESULT WINAPI DrawThemeBackground(HTHEME, HDC, int part, int state, RECT const* rect, RECT const*)
{
    Log(L"DrawThemeBackground " + std::to_wstring(part) + L" " + std::to_wstring(state) + L" " + Rect(rect));
    return S_OK;
}

HRESULT WINAPI GetThemeBackgroundContentRect(HTHEME, HDC, int, int, RECT const* bounds, RECT* content)
{
    Log(L"GetThemeBackgroundContentRect " + Rect(bounds));
    if (!bounds || !content) return E_POINTER;
    *content = *bounds;
    InflateRect(content, -theContentInset, -theContentInset);
    return S_OK;
}

BOOL WINAPI IsThemeActive()
{
    return theThemeActive;
}

BOOL WINAPI IsAppThemed()
{
    return theAppThemed;
}

HRESULT WINAPI DrawThemeParentBackground(HWND, HDC, RECT const* rect)
{
    Log(L"DrawThemeParentBackground " + Rect(rect));
    return S_OK;
}

// The log so far (lines ending in '\n'); cleared by ThemeStubReset.
wchar_t const* WINAPI ThemeStubLog()
{
    return theLog.c_str();
}

void WINAPI ThemeStubReset(BOOL themeActive, BOOL appThemed, BOOL openSucceeds, int contentInset)
{
    theLog.clear();
    theThemeActive = themeActive;
    theAppThemed = appThemed;
    theOpenSucceeds = openSucceeds;
    theContentInset = contentInset;
}

}  // extern "C"
