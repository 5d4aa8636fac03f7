// The GDI object count and the wrappers' out-of-line parts.
#include "htmlgdiobjects.h"

namespace {

long gLiveObjects = 0;

}  // namespace

long htmlGdiLiveObjects() { return gLiveObjects; }

namespace htmlgdi {

void noteCreated(void const* handle)
{
    if (handle) ++gLiveObjects;
}

void noteFreed() { --gLiveObjects; }

MemoryDC::MemoryDC(HDC compatible) : mDC(CreateCompatibleDC(compatible)) { noteCreated(mDC); }

MemoryDC::~MemoryDC()
{
    if (mDC) {
        DeleteDC(mDC);
        noteFreed();
    }
}

Icon::~Icon()
{
    if (mIcon) {
        DestroyIcon(mIcon);
        noteFreed();
    }
}

Section::Section(HDC dc, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return;
    mBitmap = Bitmap(bitmap);
    mBits = static_cast<DWORD*>(bits);
    mWidth = width;
    mHeight = height;
}

}  // namespace htmlgdi
