#include "engine.h"

#include "objects.h"
#include "reader/capture.h"
#include "targetread.h"

#include <new>
#include <string>

namespace wordcapture {

Engine::Engine()
{
    PrepareCaptureHelper();
}

STDMETHODIMP Engine::GetContext(LONG* window, LONG* x, LONG* y)
{
    if (!window || !x || !y) return E_POINTER;
    POINT pointer{};
    if (!GetCursorPos(&pointer)) return HRESULT_FROM_WIN32(GetLastError());
    HWND const control = ControlAtPoint(pointer);
    *window = HandleToLong(control);
    *x = pointer.x;
    *y = pointer.y;
    // Every window is worth a capture: the reader asks it in its own program for what it shows.
    return control ? S_OK : S_FALSE;
}

STDMETHODIMP Engine::Capture(WordCaptureRequest* request, WordCaptureResult** result)
{
    if (!result) return E_POINTER;
    *result = nullptr;
    if (!request) return E_INVALIDARG;
    LONG window = 0, x = 0, y = 0, endX = 0, endY = 0, mode = 0, flags = 0, reserved = 0;
    for (auto const& [read, value] : {std::pair{&WordCaptureRequest::get_Window, &window},
                                      {&WordCaptureRequest::get_X, &x},
                                      {&WordCaptureRequest::get_Y, &y},
                                      {&WordCaptureRequest::get_EndX, &endX},
                                      {&WordCaptureRequest::get_EndY, &endY},
                                      {&WordCaptureRequest::get_Mode, &mode},
                                      {&WordCaptureRequest::get_Flags, &flags},
                                      {&WordCaptureRequest::get_Reserved, &reserved}}) {
        HRESULT const hr = (request->*read)(value);
        if (FAILED(hr)) return hr;
    }
    // One word at one point: a range or any option is more than this engine does.
    if (endX != x || endY != y || mode != 0 || flags != 0 || reserved != 0) return E_INVALIDARG;
    std::wstring word;
    HRESULT const hr = CaptureWord(static_cast<HWND>(LongToHandle(window)), POINT{x, y}, word);
    if (FAILED(hr)) return hr;
    Result* const created = new (std::nothrow) Result(std::move(word));
    if (!created) return E_OUTOFMEMORY;
    *result = created;
    return S_OK;
}

}  // namespace wordcapture
