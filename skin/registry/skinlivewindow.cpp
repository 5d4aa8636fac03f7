#include "registry/skinlivewindow.h"

#include "registry/skinregistry.h"
#include "win/skinwindow.h"

wchar_t const kSkinObjectProperty[] = L"OBJECT";

namespace {

// The procedure under SkinWindowProc on a window whose object let go while a later subclass sat
// on top: SkinWindowProc stays in the chain and passes every message on to it.
wchar_t const kPassThroughProperty[] = L"SkinPassThrough";

}  // namespace

SkinLiveWindow::SkinLiveWindow(std::uint32_t typeId, SkinLiveWindow* owner) : mTypeId(typeId), mOwner(owner) {}

SkinLiveWindow::~SkinLiveWindow()
{
    // An object deleted while still subclassing (toolkit exit without a Detach) must not leave its
    // procedure pointing at freed memory.
    if (mSavedProc) Unsubclass();
}

void SkinLiveWindow::Destroy(SkinLiveWindow* object)
{
    if (!object) return;
    if (object->mDepth > 0) {
        object->mDeletePending = true;
        return;
    }
    delete object;
}

bool SkinLiveWindow::Attach(HWND window)
{
    return Subclass(window);
}

void SkinLiveWindow::Detach()
{
    Unsubclass();
}

LRESULT SkinLiveWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY) {
        OnNcDestroy();
        return 0;
    }
    return CallSaved(message, wParam, lParam);
}

void SkinLiveWindow::OnNcDestroy()
{
    MarkDestroyed();
    HWND const window = mWindow;
    WNDPROC const saved = mSavedProc;
    SkinRegistry().Detach(window, true);
    if (saved) CallWindowProcW(saved, window, WM_NCDESTROY, 0, 0);
}

SkinLiveWindow* SkinLiveWindow::FindChild(HWND child) const
{
    auto const it = mChildren.find(child);
    return it == mChildren.end() ? nullptr : it->second;
}

void SkinLiveWindow::DropChildObject(SkinLiveWindow const* object)
{
    for (auto it = mChildren.begin(); it != mChildren.end();) {
        if (it->second == object)
            it = mChildren.erase(it);
        else
            ++it;
    }
}

bool SkinLiveWindow::Subclass(HWND window)
{
    if (mSavedProc || !SkinIsWindowOfThisProcess(window)) return false;
    if (GetPropW(window, kSkinObjectProperty) || GetPropW(window, kPassThroughProperty)) return false;
    if (!SetPropW(window, kSkinObjectProperty, this)) return false;
    mWindow = window;
    SetLastError(0);
    LONG_PTR const previous =
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinWindowProc));
    if (!previous && GetLastError() != 0) {
        RemovePropW(window, kSkinObjectProperty);
        mWindow = nullptr;
        return false;
    }
    mSavedProc = reinterpret_cast<WNDPROC>(previous);
    mCallWindow = window;
    mCallProc = mSavedProc;
    return true;
}

void SkinLiveWindow::Unsubclass()
{
    HWND const window = mWindow;
    if (window && mSavedProc && IsWindow(window)) {
        if (GetPropW(window, kSkinObjectProperty) == this) RemovePropW(window, kSkinObjectProperty);
        bool const outermost =
            GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SkinWindowProc);
        if (outermost)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mSavedProc));
        else
            SetPropW(window, kPassThroughProperty, reinterpret_cast<HANDLE>(mSavedProc));
    }
    mWindow = nullptr;
    mSavedProc = nullptr;
}

LRESULT SkinLiveWindow::CallSaved(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (mCallProc) return CallWindowProcW(mCallProc, mCallWindow, message, wParam, lParam);
    return DefWindowProcW(mCallWindow, message, wParam, lParam);
}

LRESULT CALLBACK SkinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* const object = static_cast<SkinLiveWindow*>(GetPropW(window, kSkinObjectProperty));
    if (object && object->mWindow == window) {
        ++object->mDepth;
        LRESULT const result = object->WindowProc(message, wParam, lParam);
        if (--object->mDepth == 0 && object->mDeletePending) delete object;
        return result;
    }
    auto const passThrough = reinterpret_cast<WNDPROC>(GetPropW(window, kPassThroughProperty));
    if (passThrough) {
        LRESULT const result = CallWindowProcW(passThrough, window, message, wParam, lParam);
        if (message == WM_NCDESTROY) RemovePropW(window, kPassThroughProperty);
        return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
