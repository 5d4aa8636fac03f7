// The per-capture request (eight LONG properties) and the result the engine returns.
#pragma once

#include "module.h"

#include <string>

namespace wordcapture {

class Request : public DualObject<WordCaptureRequest> {
public:
    Request() = default;

    STDMETHODIMP get_Window(LONG* value) override { return Get(window_, value); }
    STDMETHODIMP put_Window(LONG value) override { return Put(window_, value); }
    STDMETHODIMP get_X(LONG* value) override { return Get(x_, value); }
    STDMETHODIMP put_X(LONG value) override { return Put(x_, value); }
    STDMETHODIMP get_Y(LONG* value) override { return Get(y_, value); }
    STDMETHODIMP put_Y(LONG value) override { return Put(y_, value); }
    STDMETHODIMP get_EndX(LONG* value) override { return Get(endX_, value); }
    STDMETHODIMP put_EndX(LONG value) override { return Put(endX_, value); }
    STDMETHODIMP get_EndY(LONG* value) override { return Get(endY_, value); }
    STDMETHODIMP put_EndY(LONG value) override { return Put(endY_, value); }
    // The reserved properties hold 0 for ever.
    STDMETHODIMP get_Mode(LONG* value) override { return Get(0, value); }
    STDMETHODIMP put_Mode(LONG value) override { return PutReserved(value); }
    STDMETHODIMP get_Flags(LONG* value) override { return Get(0, value); }
    STDMETHODIMP put_Flags(LONG value) override { return PutReserved(value); }
    STDMETHODIMP get_Reserved(LONG* value) override { return Get(0, value); }
    STDMETHODIMP put_Reserved(LONG value) override { return PutReserved(value); }

private:
    static HRESULT Get(LONG field, LONG* value)
    {
        if (!value) return E_POINTER;
        *value = field;
        return S_OK;
    }
    static HRESULT Put(LONG& field, LONG value)
    {
        field = value;
        return S_OK;
    }
    static HRESULT PutReserved(LONG value) { return value == 0 ? S_OK : E_INVALIDARG; }

    LONG window_ = 0;
    LONG x_ = 0;
    LONG y_ = 0;
    LONG endX_ = 0;
    LONG endY_ = 0;
};

class Result : public DualObject<WordCaptureResult> {
public:
    explicit Result(std::wstring text) : text_(std::move(text)) {}

    STDMETHODIMP get_Text(BSTR* text) override
    {
        if (!text) return E_POINTER;
        *text = SysAllocStringLen(text_.data(), static_cast<UINT>(text_.size()));
        return *text ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::wstring const text_;
};

}  // namespace wordcapture
