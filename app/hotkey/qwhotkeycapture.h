// Hot key and word capture: how the hot-key pop-up learns that the user wants a word looked up,
// and how it reads the word under the pointer in another program through the word-capture
// server's COM objects.
//
// The trigger is chosen by the "Hotkey" setting: a system hot key (id 1 on the pop-up's window)
// or the server's mouse trigger, whose event reaches HotKeyCaptureSink and comes back to the
// window as a posted WM_APP+0x3E9 with a block of five values. Either way StartWordCapture reads
// the word at the capture context and hands it to the word handler (the pop-up's
// ShowCapturedWord); failures show string 16510.
//
// Seams: every server object comes from one replaceable creation function (CoCreateInstance by
// default), and RegisterHotKey goes through a replaceable function, so that tests run fakes.
// Everything runs on the user-interface thread, whose COM apartment QWHotKeyCapture opens.
#pragma once

#include "classlib/ole.h"
#include "qwcommands.h"
#include "wordcapture/wordcapture.h"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The preferences dialog sends kQWMsgEnableHotKey (wParam: nonzero enables) and
// kQWMsgReregisterHotKey (qwcommands.h); both answer 1.
enum QWHotKeyMessage : UINT {
    kQWMsgLookUpSelection = WM_APP + 0x3E8,  // the pop-up's history pick, looked up when it comes
    kQWMsgCapturedText = WM_APP + 0x3E9,     // lParam: a block of the sink
};
constexpr int kQWHotKeyId = 1;

enum QWHotKeyString : UINT {
    kQWStrHotKeyFailed = 13290,   // "Failed to register hot key."
    kQWStrNoWordDetected = 16510,  // "Unable to detect word."
};

// What a "Hotkey" setting asks for.
struct QWHotKeyTrigger {
    bool keyboard = false;  // RegisterHotKey, else the mouse trigger
    UINT modifiers = 0;
    UINT key = 0;
    LONG mode1 = 0;  // the mouse trigger's modes
    LONG mode2 = 0;
    bool operator==(QWHotKeyTrigger const& o) const
    {
        return keyboard == o.keyboard && modifiers == o.modifiers && key == o.key && mode1 == o.mode1 &&
               mode2 == o.mode2;
    }
};
// The trigger of a stored name, compared case-sensitively with the English texts; "F11" and
// "F12" register F2 (0x71), anything unknown takes Ctrl+right-click.
QWHotKeyTrigger HotKeyTriggerFor(std::wstring const& name);

// The capture seam: makes the engine, the mouse trigger and each request.
using QWCaptureCreate = std::function<HRESULT(REFCLSID clsid, REFIID iid, void** object)>;
QWCaptureCreate SetCaptureCreate(QWCaptureCreate create);  // empty: CoCreateInstance, CLSCTX_ALL

// RegisterHotKey's seam (tests make it fail with a chosen error through SetLastError).
using QWHotKeyRegister = std::function<BOOL(HWND window, int id, UINT modifiers, UINT key)>;
QWHotKeyRegister SetHotKeyRegister(QWHotKeyRegister registrar);

// The mouse trigger's event sink. Each event becomes a heap block of its five values posted to
// the window; only blocks the sink handed out and has not taken back are ever accepted, so a
// stray or foreign WM_APP+0x3E9 cannot make the receiver free memory it does not own.
class HotKeyCaptureSink final : public IDispatch {
public:
    using Block = std::array<LONG, 5>;

    static HotKeyCaptureSink* Create();  // with no reference: the owner adds one

    // IUnknown: IUnknown, IDispatch and WordCaptureEvents are the object itself.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch: no type information; Invoke takes DISPID 1 with five arguments converted to
    // VT_I4 and posts them; other DISPIDs are ignored.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT* argumentError) override;

    // The window events are posted to; set before Advise (without one nothing is posted).
    void SetWindow(HWND window) { window_ = window; }
    // Advises on the trigger's connection point of WordCaptureEvents; false when it fails.
    bool Advise(IUnknown* trigger);
    void Unadvise();
    // Takes back a posted block: null when `lParam` is not an outstanding block of this sink.
    std::unique_ptr<Block> TakeBlock(LPARAM lParam);
    size_t OutstandingBlocks() const { return blocks_.size(); }

private:
    HotKeyCaptureSink() = default;
    ~HotKeyCaptureSink();

    LONG references_ = 0;
    HWND window_ = nullptr;
    IConnectionPoint* point_ = nullptr;  // held while advised
    DWORD cookie_ = 0;
    std::vector<std::unique_ptr<Block>> blocks_;  // posted and not yet taken back
};

// The pop-up's side of capture: the COM apartment, the two server objects, the sink, the hot key
// or mouse trigger, and the capture itself.
class QWHotKeyCapture {
public:
    // Receives each captured word (the pop-up's ShowCapturedWord).
    using WordHandler = std::function<void(std::wstring const& word)>;

    // Opens the apartment and makes both server objects; capture is available only when both
    // exist, and the application is told so.
    QWHotKeyCapture();
    // Stops the trigger, unadvises and releases everything, frees the blocks still queued for
    // the window, and closes the apartment when this object opened it.
    ~QWHotKeyCapture();
    QWHotKeyCapture(QWHotKeyCapture const&) = delete;
    QWHotKeyCapture& operator=(QWHotKeyCapture const&) = delete;

    bool Available() const { return available_; }
    bool HotKeyRegistered() const { return hotKeyRegistered_; }
    bool TriggerActive() const { return triggerActive_; }
    bool Busy() const { return busy_; }
    HotKeyCaptureSink* Sink() const { return sink_; }

    // The window hot keys and events go to; creates the sink and advises it (capture available).
    void Attach(HWND window, WordHandler handler);

    // Registers the trigger of setting 10058; true when a hot key or the mouse trigger is on.
    bool RegisterConfiguredHotKey();
    void UnregisterConfiguredHotKey();
    // Setting 10059 "Hotkey Disabled" is 0: registers and writes 10059 back (1 when it failed).
    void RegisterIfEnabled();

    // Message handlers of the window.
    LRESULT OnEnableHotKey(WPARAM enable);  // then the caller applies its settings
    LRESULT OnReregisterHotKey();
    LRESULT OnHotKey();
    LRESULT OnCapturedText(LPARAM lParam);

    // Reads the word at the context (a, b, c) and hands it on, or shows 16510.
    void StartWordCapture(LONG a, LONG b, LONG c);

    // Takes the events still queued for the window out of the queue and frees their blocks: the
    // window's owner calls it before the window goes (the destructor does it too).
    void DrainCapturedText();

private:
    void Capture(LONG a, LONG b, LONG c);

    bool comInitialized_ = false;
    bool available_ = false;
    bool hotKeyRegistered_ = false;
    bool triggerActive_ = false;
    bool busy_ = false;
    HWND window_ = nullptr;
    WordHandler handler_;
    classlib::ComPtr<WordCaptureEngine> engine_;
    classlib::ComPtr<WordCaptureMouseTrigger> trigger_;
    HotKeyCaptureSink* sink_ = nullptr;  // one reference of ours
};
