#include "classlib/ole.h"

#include "classlib/app.h"

#include <shlobj.h>

#include <cstring>

namespace classlib {

namespace {

bool IsUnicodeText(FORMATETC const* format)
{
    return format && format->cfFormat == CF_UNICODETEXT && (format->tymed & TYMED_HGLOBAL) &&
           format->dwAspect == DVASPECT_CONTENT;
}

}  // namespace

// --- TextDataObject

TextDataObject* TextDataObject::Create(std::wstring const& text)
{
    return new TextDataObject(text);
}

STDMETHODIMP TextDataObject::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) TextDataObject::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

STDMETHODIMP_(ULONG) TextDataObject::Release()
{
    LONG const left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP TextDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!medium) return E_POINTER;
    if (!IsUnicodeText(format)) return DV_E_FORMATETC;
    size_t const bytes = (text_.size() + 1) * sizeof(wchar_t);
    HGLOBAL const memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return E_OUTOFMEMORY;
    void* const target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return E_OUTOFMEMORY;
    }
    std::memcpy(target, text_.c_str(), bytes);
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP TextDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP TextDataObject::QueryGetData(FORMATETC* format)
{
    return IsUnicodeText(format) ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP TextDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP TextDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP TextDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator)
{
    if (!enumerator) return E_POINTER;
    *enumerator = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &format, enumerator);
}

STDMETHODIMP TextDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TextDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TextDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

bool TextFromDataObject(IDataObject* data, std::wstring& text)
{
    text.clear();
    if (!data) return false;
    for (CLIPFORMAT format : {static_cast<CLIPFORMAT>(CF_UNICODETEXT), static_cast<CLIPFORMAT>(CF_TEXT)}) {
        FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&request, &medium))) continue;
        bool ok = false;
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
            SIZE_T const size = GlobalSize(medium.hGlobal);
            if (void const* memory = GlobalLock(medium.hGlobal)) {
                // The block may lack its terminator: never read past its size.
                if (format == CF_UNICODETEXT) {
                    auto const* chars = static_cast<wchar_t const*>(memory);
                    size_t const count = size / sizeof(wchar_t);
                    size_t length = 0;
                    while (length < count && chars[length]) ++length;
                    text.assign(chars, length);
                } else {
                    auto const* bytes = static_cast<unsigned char const*>(memory);
                    size_t length = 0;
                    while (length < size && bytes[length]) ++length;
                    text.assign(bytes, bytes + length);
                }
                GlobalUnlock(medium.hGlobal);
                ok = true;
            }
        }
        ReleaseStgMedium(&medium);
        if (ok) return true;
    }
    return false;
}

// --- DropSource

STDMETHODIMP DropSource::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) DropSource::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

STDMETHODIMP_(ULONG) DropSource::Release()
{
    LONG const left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP DropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed) return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
}

STDMETHODIMP DropSource::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

DWORD DragWhenLeaving(HWND window, RECT const& startRect, IDataObject* data, DWORD allowedEffects,
                      IDropSource* source)
{
    if (!data) return DROPEFFECT_NONE;
    SetCapture(window);
    bool leave = false;
    for (;;) {
        if (GetCapture() != window) break;
        MSG message;
        if (!GetMessageW(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (message.message == WM_LBUTTONUP || message.message == WM_RBUTTONDOWN ||
            (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE))
            break;
        if (message.message == WM_MOUSEMOVE) {
            POINT point;
            GetCursorPos(&point);
            if (!PtInRect(&startRect, point)) {
                leave = (GetKeyState(VK_LBUTTON) & 0x8000) != 0 || (message.wParam & MK_LBUTTON);
                break;
            }
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (GetCapture() == window) ReleaseCapture();
    if (!leave) return DROPEFFECT_NONE;
    DropSource* own = nullptr;
    if (!source) source = own = new DropSource();
    DWORD effect = DROPEFFECT_NONE;
    HRESULT const result = DoDragDrop(data, source, allowedEffects, &effect);
    if (own) own->Release();
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// --- DropTarget

DropTarget::~DropTarget() = default;

bool DropTarget::Register(HWND window)
{
    if (window_ || !window) return false;
    if (FAILED(RegisterDragDrop(window, this))) return false;
    window_ = window;
    return true;
}

void DropTarget::Revoke()
{
    if (window_) RevokeDragDrop(window_);
    window_ = nullptr;
}

STDMETHODIMP DropTarget::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) DropTarget::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

STDMETHODIMP_(ULONG) DropTarget::Release()
{
    LONG const left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP DropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    DWORD const chosen = OnDragEnter(data, keyState, POINT{point.x, point.y});
    if (effect) *effect &= chosen;
    return S_OK;
}

STDMETHODIMP DropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    DWORD const chosen = OnDragOver(keyState, POINT{point.x, point.y});
    if (effect) *effect &= chosen;
    return S_OK;
}

STDMETHODIMP DropTarget::DragLeave()
{
    OnDragLeave();
    return S_OK;
}

STDMETHODIMP DropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    DWORD const chosen = OnDrop(data, keyState, POINT{point.x, point.y});
    if (effect) *effect &= chosen;
    return S_OK;
}

DWORD DropTarget::OnDragEnter(IDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

DWORD DropTarget::OnDragOver(DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

void DropTarget::OnDragLeave()
{
}

DWORD DropTarget::OnDrop(IDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

}  // namespace classlib
