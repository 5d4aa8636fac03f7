// The word-capture server's interfaces: what a program calls to read the word under the mouse
// pointer in another program's window, and the event the mouse trigger fires.
//
// One header serves the server (wordcapture.dll) and its callers, at both pointer sizes. Every
// interface is dual (derived from IDispatch) but the server ships no type library: its
// GetTypeInfoCount answers 0 and GetTypeInfo and GetIDsOfNames answer E_NOTIMPL, so callers use
// the vtables below. The declaration order of the methods is the contract: do not reorder.
//
// Creation: CoCreateInstance(CLSID_WordCaptureEngine, ..., IID_WordCaptureEngine) and the same
// for the mouse trigger and the request, after the DLL registered itself (regsvr32; see
// doc/wordcapture.md). The result object is only ever returned by the engine.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>

// Class and interface ids.
inline constexpr CLSID CLSID_WordCaptureEngine = {
    0x8f267988, 0x0ca4, 0x418c, {0x8f, 0x94, 0xb4, 0xbc, 0x58, 0x62, 0xb3, 0x90}};
inline constexpr IID IID_WordCaptureEngine = {
    0xc8c5926e, 0x1113, 0x4a03, {0xb8, 0x95, 0x82, 0x0f, 0xfa, 0xe4, 0xe7, 0x7a}};
inline constexpr CLSID CLSID_WordCaptureMouseTrigger = {
    0xc7e06d1d, 0x4099, 0x43d4, {0x8c, 0x22, 0x71, 0x8e, 0x39, 0x71, 0x37, 0x73}};
inline constexpr IID IID_WordCaptureMouseTrigger = {
    0xcdbef6d7, 0x0ffb, 0x4330, {0xaa, 0x62, 0x14, 0xb0, 0xc1, 0x1d, 0xda, 0x3e}};
inline constexpr CLSID CLSID_WordCaptureRequest = {
    0x4b484cce, 0x9120, 0x49b7, {0xa5, 0xf2, 0xb8, 0xb1, 0x83, 0xbf, 0xd8, 0x08}};
inline constexpr IID IID_WordCaptureRequest = {
    0x9544b959, 0x24ec, 0x477e, {0x81, 0x6e, 0xdd, 0x14, 0x31, 0x41, 0x69, 0x62}};
inline constexpr IID IID_WordCaptureResult = {
    0x6629a892, 0x8148, 0x4501, {0xb9, 0xfa, 0x30, 0xa1, 0xf3, 0xe6, 0x98, 0x3c}};
// The mouse trigger's outgoing dispatch interface (its one connection point).
inline constexpr IID DIID_WordCaptureEvents = {
    0xbb283cbf, 0xeb78, 0x4438, {0xbc, 0x3a, 0x75, 0x63, 0xed, 0x7f, 0xed, 0xbf}};

// WordCaptureEvents has one event: DISPID 1 with five VT_I4 arguments, in declaration order
// (window, x, y, mode1, mode2; in DISPPARAMS::rgvarg from [4] to [0]). Its first three values
// are the engine's capture context (GetContext), to be written into a request.
inline constexpr DISPID kWordCaptureDispidCaptured = 1;
inline constexpr UINT kWordCaptureEventArgs = 5;

// Mouse trigger modes (Start's mode1 and mode2 are equal): the click that fires the event.
inline constexpr LONG kWordCaptureAltLeftClick = 1;    // Alt + left button
inline constexpr LONG kWordCaptureCtrlRightClick = 2;  // Ctrl + right button

// The server's file name, as registered under InprocServer32.
inline constexpr wchar_t kWordCaptureDllName[] = L"wordcapture.dll";

// An exported count of the server's live COM objects (engines, triggers, requests and results;
// class factories excluded): tests prove every capture balances. Look it up with
// GetProcAddress(GetModuleHandleW(kWordCaptureDllName), "WordCaptureLiveObjects").
typedef LONG(WINAPI* WordCaptureLiveObjectsFn)();

// An exported count of the captures from a program of the other pointer size that found no helper
// of that size beside the server, so that the program was read from outside only (edits and
// static texts): "WordCaptureWithoutHelper", looked up the same way.
typedef LONG(WINAPI* WordCaptureWithoutHelperFn)();

struct WordCaptureRequest;
struct WordCaptureResult;

// The capture engine.
struct WordCaptureEngine : public IDispatch {
    // Reads the word the request describes. S_OK with a result (whose text may be empty when no
    // word lies at the point); E_POINTER for a null result pointer; E_INVALIDARG for a null or
    // unsupported request; a failing HRESULT when the target window is gone, hung or does not
    // answer within 500 ms. *result is null on failure.
    virtual HRESULT STDMETHODCALLTYPE Capture(WordCaptureRequest* request, WordCaptureResult** result) = 0;
    // The capture context at the pointer now: *window is the deepest visible control under it
    // (HandleToLong), *x and *y the pointer in screen coordinates. S_OK when that control is
    // one the engine reads (an edit box or a static text), S_FALSE otherwise (the values are
    // still filled in).
    virtual HRESULT STDMETHODCALLTYPE GetContext(LONG* window, LONG* x, LONG* y) = 0;
};

// The mouse trigger: watches the mouse through a low-level hook on the thread that called Start
// (which must pump messages) and fires WordCaptureEvents' DISPID 1 to every advised sink after
// the configured click, which it eats (press and release). Also implements
// IConnectionPointContainer (FindConnectionPoint of DIID_WordCaptureEvents; the enumerators
// answer E_NOTIMPL).
struct WordCaptureMouseTrigger : public IDispatch {
    // (kWordCaptureAltLeftClick, same, 0) or (kWordCaptureCtrlRightClick, same, 0); anything
    // else E_INVALIDARG. Starting again replaces the mode.
    virtual HRESULT STDMETHODCALLTYPE Start(LONG mode1, LONG mode2, LONG reserved) = 0;
    // Stops watching (S_OK also when not started).
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
};

// One capture's parameters: eight LONG properties, each read method before its write method.
struct WordCaptureRequest : public IDispatch {
    // 1: the window to read (a context's window value).
    virtual HRESULT STDMETHODCALLTYPE get_Window(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Window(LONG value) = 0;
    // 2, 3: the point, screen coordinates.
    virtual HRESULT STDMETHODCALLTYPE get_X(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_X(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Y(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Y(LONG value) = 0;
    // 4, 5: the end of the range to read; the engine reads one word, so it must equal the point
    // (Capture answers E_INVALIDARG otherwise).
    virtual HRESULT STDMETHODCALLTYPE get_EndX(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_EndX(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_EndY(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_EndY(LONG value) = 0;
    // 6-8: reserved; only 0 is accepted (E_INVALIDARG otherwise).
    virtual HRESULT STDMETHODCALLTYPE get_Mode(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Mode(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Flags(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Flags(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Reserved(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Reserved(LONG value) = 0;
};

// A capture's result.
struct WordCaptureResult : public IDispatch {
    // The word (a new BSTR the caller frees; empty, never null, when there was no word).
    virtual HRESULT STDMETHODCALLTYPE get_Text(BSTR* text) = 0;
};

#ifdef __CRT_UUID_DECL
// __uuidof for MinGW (IID_PPV_ARGS and the like).
__CRT_UUID_DECL(WordCaptureEngine, 0xc8c5926e, 0x1113, 0x4a03, 0xb8, 0x95, 0x82, 0x0f, 0xfa, 0xe4, 0xe7, 0x7a)
__CRT_UUID_DECL(WordCaptureMouseTrigger, 0xcdbef6d7, 0x0ffb, 0x4330, 0xaa, 0x62, 0x14, 0xb0, 0xc1, 0x1d, 0xda,
                0x3e)
__CRT_UUID_DECL(WordCaptureRequest, 0x9544b959, 0x24ec, 0x477e, 0x81, 0x6e, 0xdd, 0x14, 0x31, 0x41, 0x69, 0x62)
__CRT_UUID_DECL(WordCaptureResult, 0x6629a892, 0x8148, 0x4501, 0xb9, 0xfa, 0x30, 0xa1, 0xf3, 0xe6, 0x98, 0x3c)
#endif
