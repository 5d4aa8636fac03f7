// Owning wrappers for the GDI objects, device contexts and icons the renderer creates, and the
// count of those still alive.
//
// Every object the renderer makes goes through one of these types, so an early return can
// never leak it or leave it selected, and htmlGdiLiveObjects() tells tests whether a render
// freed everything it made (GetGuiResources cannot be trusted for that under every system).
#pragma once

#include <windows.h>

#include <utility>

// Objects created through the wrappers below and not yet freed.
long htmlGdiLiveObjects();

namespace htmlgdi {

void noteCreated(void const* handle);
void noteFreed();

// A pen, brush, font or bitmap, deleted with DeleteObject.
template <typename Handle>
class Object {
public:
    Object() = default;
    explicit Object(Handle handle) : mHandle(handle) { noteCreated(handle); }
    ~Object() { reset(); }
    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;
    Object(Object&& other) noexcept : mHandle(other.mHandle) { other.mHandle = nullptr; }
    Object& operator=(Object&& other) noexcept
    {
        if (this != &other) {
            reset();
            mHandle = other.mHandle;
            other.mHandle = nullptr;
        }
        return *this;
    }
    void reset()
    {
        if (mHandle) {
            DeleteObject(mHandle);
            noteFreed();
            mHandle = nullptr;
        }
    }
    Handle get() const { return mHandle; }
    explicit operator bool() const { return mHandle != nullptr; }

private:
    Handle mHandle = nullptr;
};

using Font = Object<HFONT>;
using Pen = Object<HPEN>;
using Brush = Object<HBRUSH>;
using Bitmap = Object<HBITMAP>;

// A memory device context compatible with another one.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatible);
    ~MemoryDC();
    MemoryDC(MemoryDC const&) = delete;
    MemoryDC& operator=(MemoryDC const&) = delete;
    HDC get() const { return mDC; }
    explicit operator bool() const { return mDC != nullptr; }

private:
    HDC mDC = nullptr;
};

// Selects an object into a device context for the wrapper's lifetime.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : mDC(dc), mOld(object ? SelectObject(dc, object) : nullptr) {}
    ~Selection()
    {
        if (mOld) SelectObject(mDC, mOld);
    }
    Selection(Selection const&) = delete;
    Selection& operator=(Selection const&) = delete;

private:
    HDC mDC;
    HGDIOBJ mOld;
};

// An icon, destroyed with DestroyIcon.
class Icon {
public:
    Icon() = default;
    explicit Icon(HICON icon) : mIcon(icon) { noteCreated(icon); }
    ~Icon();
    Icon(Icon const&) = delete;
    Icon& operator=(Icon const&) = delete;
    HICON get() const { return mIcon; }

private:
    HICON mIcon = nullptr;
};

// A 32-bit top-down device-independent section; bits() is width × height pixels 0x00RRGGBB.
class Section {
public:
    Section(HDC dc, int width, int height);
    HBITMAP get() const { return mBitmap.get(); }
    DWORD* bits() const { return mBits; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    explicit operator bool() const { return mBits != nullptr; }
    // Hands the bitmap to the caller; the section is empty afterwards.
    Bitmap take()
    {
        mBits = nullptr;
        mWidth = mHeight = 0;
        return std::move(mBitmap);
    }

private:
    Bitmap mBitmap;
    DWORD* mBits = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace htmlgdi
