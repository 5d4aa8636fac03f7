// The mouse trigger: a low-level mouse hook on a thread of its own watches for the configured
// click (Alt + left or Ctrl + right), eats its press and release, and posts the click to the
// trigger's message-only window, created on the thread that started the trigger; there
// WordCaptureEvents' DISPID 1 fires to the advised sinks. However long a sink or its capture
// takes, the hook answers at once.
#pragma once

#include "module.h"

#include <utility>
#include <vector>

namespace wordcapture {

class MouseTrigger : public DualObject<WordCaptureMouseTrigger>, public IConnectionPointContainer {
public:
    MouseTrigger();

    // IUnknown, for both bases.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override { return DualObject::QueryInterface(iid, object); }
    STDMETHODIMP_(ULONG) AddRef() override { return DualObject::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return DualObject::Release(); }

    STDMETHODIMP Start(LONG mode1, LONG mode2, LONG reserved) override;
    STDMETHODIMP Stop() override;

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // Called by the mouse hook on the hook thread, the hook registry locked, with the modifiers
    // as the trigger believes them: true when the message is to be eaten.
    bool OnMouse(WPARAM message, POINT at, bool ctrlDown, bool altDown);
    // The posted click, handled on the trigger's thread.
    void OnClick(POINT at);

private:
    ~MouseTrigger() override;
    void* QueryOther(REFIID iid) override;
    void Fire(LONG window, LONG x, LONG y);

    // The one connection point, for WordCaptureEvents; its lifetime is the trigger's.
    class EventPoint : public IConnectionPoint {
    public:
        explicit EventPoint(MouseTrigger& owner) : owner_(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
        STDMETHODIMP_(ULONG) AddRef() override { return owner_.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return owner_.Release(); }
        STDMETHODIMP GetConnectionInterface(IID* iid) override;
        STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
        STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
        STDMETHODIMP Unadvise(DWORD cookie) override;
        STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

    private:
        MouseTrigger& owner_;
    };

    EventPoint point_;
    std::vector<std::pair<DWORD, IDispatch*>> sinks_;  // each holds one reference
    DWORD nextCookie_ = 1;
    HWND window_ = nullptr;  // message-only, created by the first Start on the starting thread
    // Both guarded by the hook registry's lock.
    LONG mode_ = 0;          // 0: stopped
    bool pressEaten_ = false;  // the configured press was eaten: eat its release too
};

// Window class of the triggers' message-only windows; unregistered when the DLL is unloaded.
void UnregisterTriggerWindowClass();

}  // namespace wordcapture
