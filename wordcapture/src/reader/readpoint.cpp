#include "readpoint.h"

namespace wordcapture {
namespace {

PointConversion SystemConversion(char const* name)
{
    HMODULE const user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<PointConversion>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

BOOL CALLBACK TakeFirstWindow(HWND window, LPARAM found)
{
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

POINT ConvertPoint(PointConversion convert, HWND window, POINT point)
{
    POINT converted = point;
    if (!convert || !window || !convert(window, &converted)) return point;
    return converted;
}

POINT PhysicalPoint(POINT own)
{
    PointConversion const convert = SystemConversion("LogicalToPhysicalPointForPerMonitorDPI");
    if (!convert) return own;
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &TakeFirstWindow, reinterpret_cast<LPARAM>(&window));
    return ConvertPoint(convert, window, own);
}

POINT TargetPoint(HWND window, POINT physical)
{
    return ConvertPoint(SystemConversion("PhysicalToLogicalPointForPerMonitorDPI"), window, physical);
}

}  // namespace wordcapture
