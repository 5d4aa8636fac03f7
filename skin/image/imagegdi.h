// Owning wrappers for the GDI objects and device contexts that the toolkit's drawing helpers make,
// and the count of those still alive.
//
// Every object a helper creates goes through one of these types, so an early return can never
// leak it or leave it selected, and SkinGdiLiveObjects() tells the tests whether a helper freed
// everything it made (GetGuiResources answers nothing useful under every system). An object
// handed to a caller (a region, a detached bitmap) leaves the count when it is released.
#ifndef SORVO_SKIN_IMAGE_IMAGEGDI_H
#define SORVO_SKIN_IMAGE_IMAGEGDI_H

#include <windows.h>

// Objects and contexts created through the wrappers below and neither freed nor released.
long SkinGdiLiveObjects();

namespace skingdi {

void NoteCreated(void const* handle);
void NoteGone(void const* handle);

// A pen, brush, bitmap or region, deleted with DeleteObject.
template <typename Handle>
class Object {
public:
    Object() = default;
    explicit Object(Handle handle) : mHandle(handle) { NoteCreated(handle); }
    ~Object() { Reset(); }
    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;
    Object(Object&& other) noexcept : mHandle(other.mHandle) { other.mHandle = nullptr; }
    Object& operator=(Object&& other) noexcept
    {
        if (this != &other) {
            Reset();
            mHandle = other.mHandle;
            other.mHandle = nullptr;
        }
        return *this;
    }
    void Reset(Handle handle = nullptr)
    {
        if (mHandle) {
            DeleteObject(mHandle);
            NoteGone(mHandle);
        }
        mHandle = handle;
        NoteCreated(handle);
    }
    // Hands the object to the caller, who deletes it.
    Handle Release()
    {
        Handle const h = mHandle;
        NoteGone(h);
        mHandle = nullptr;
        return h;
    }
    Handle Get() const { return mHandle; }
    explicit operator bool() const { return mHandle != nullptr; }

private:
    Handle mHandle = nullptr;
};

using Brush = Object<HBRUSH>;
using Pen = Object<HPEN>;
using Bitmap = Object<HBITMAP>;
using Region = Object<HRGN>;

// A device context deleted with DeleteDC: a memory context compatible with another one, or an
// information context.
class DC {
public:
    explicit DC(HDC dc) : mDC(dc) { NoteCreated(dc); }
    static DC Compatible(HDC with) { return DC(CreateCompatibleDC(with)); }
    ~DC()
    {
        if (mDC) {
            DeleteDC(mDC);
            NoteGone(mDC);
        }
    }
    DC(DC&& other) noexcept : mDC(other.mDC) { other.mDC = nullptr; }
    DC(DC const&) = delete;
    DC& operator=(DC const&) = delete;
    HDC Get() const { return mDC; }
    explicit operator bool() const { return mDC != nullptr; }

private:
    HDC mDC = nullptr;
};

// The screen's context, released at the end of the scope.
class ScreenDC {
public:
    ScreenDC() : mDC(GetDC(nullptr)) {}
    ~ScreenDC()
    {
        if (mDC) ReleaseDC(nullptr, mDC);
    }
    ScreenDC(ScreenDC const&) = delete;
    ScreenDC& operator=(ScreenDC const&) = delete;
    HDC Get() const { return mDC; }

private:
    HDC mDC;
};

// Selects an object into a context for the wrapper's lifetime.
class Select {
public:
    Select(HDC dc, HGDIOBJ object) : mDC(dc), mOld(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~Select()
    {
        if (mOld) SelectObject(mDC, mOld);
    }
    Select(Select const&) = delete;
    Select& operator=(Select const&) = delete;

private:
    HDC mDC;
    HGDIOBJ mOld;
};

// SaveDC at construction, RestoreDC at the end of the scope.
class SavedState {
public:
    explicit SavedState(HDC dc) : mDC(dc), mSaved(SaveDC(dc)) {}
    ~SavedState()
    {
        if (mSaved) RestoreDC(mDC, mSaved);
    }
    SavedState(SavedState const&) = delete;
    SavedState& operator=(SavedState const&) = delete;

private:
    HDC mDC;
    int mSaved;
};

}  // namespace skingdi

#endif
