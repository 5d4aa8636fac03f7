// OLE text transfer: a data object holding one Unicode text, a drag that starts only when the
// pointer leaves a rectangle, and a drop target that forwards to virtual functions.
//
// All of it needs OLE on the calling thread (App::InitOle). The COM objects count their
// references; create them with `new` and Release them (or let ComPtr do it).
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>

namespace classlib {

// An owning COM pointer (Release on destruction).
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(T* adopted) : p_(adopted) {}
    ~ComPtr() { Reset(); }
    ComPtr(ComPtr const&) = delete;
    ComPtr& operator=(ComPtr const&) = delete;
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void Reset()
    {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

// An IDataObject with one CF_UNICODETEXT item (an HGLOBAL copy of the text with its terminating
// zero), for the clipboard (OleSetClipboard) or a drag.
class TextDataObject : public IDataObject {
public:
    // Starts with one reference; null when the text cannot be copied into global memory.
    static TextDataObject* Create(std::wstring const& text);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override;
    STDMETHODIMP DUnadvise(DWORD) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override;

private:
    explicit TextDataObject(std::wstring const& text) : text_(text) {}
    virtual ~TextDataObject() = default;
    LONG references_ = 1;
    std::wstring text_;
};

// A drop source: the drag continues while the left button is down and ends with a drop when it
// is released; Escape cancels. Derive to change it.
class DropSource : public IDropSource {
public:
    DropSource() = default;
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;

protected:
    virtual ~DropSource() = default;

private:
    LONG references_ = 1;
};

// Waits, with the mouse captured by `window`, until the pointer leaves `startRect` (screen
// coordinates) with the left button still down, then runs the platform's drag of `data`.
// Releasing the button inside the rectangle (or losing the capture) ends without a drag.
// Returns the drop effect (DROPEFFECT_NONE when no drop happened). `source` null: a DropSource.
DWORD DragWhenLeaving(HWND window, RECT const& startRect, IDataObject* data, DWORD allowedEffects,
                      IDropSource* source = nullptr);

// The text of `data`: CF_UNICODETEXT, else CF_TEXT widened one byte a character. False when
// neither format is offered.
bool TextFromDataObject(IDataObject* data, std::wstring& text);

// A drop target registered on one window; the virtual functions decide the effects.
class DropTarget : public IDropTarget {
public:
    DropTarget() = default;
    // RegisterDragDrop / RevokeDragDrop for `window`.
    bool Register(HWND window);
    void Revoke();
    HWND Window() const { return window_; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

protected:
    virtual ~DropTarget();
    // Points are in screen coordinates; each returns the effect the drop would have.
    virtual DWORD OnDragEnter(IDataObject* data, DWORD keyState, POINT point);
    virtual DWORD OnDragOver(DWORD keyState, POINT point);
    virtual void OnDragLeave();
    virtual DWORD OnDrop(IDataObject* data, DWORD keyState, POINT point);

private:
    LONG references_ = 1;
    HWND window_ = nullptr;
};

}  // namespace classlib
