// The seams of everything modal: every message box of the program goes through one replaceable
// message sink, and every modal dialog of the layer tells an optional hook when it is up, so a
// test can drive it with posted messages and a watchdog can end one that nobody drives.
//
// Production code installs nothing here: the sink then shows each message with the given
// default presenter (the platform's MessageBoxW for ShowPlatformMessage). Tests install a
// recording sink (ScopedMessageSink) and never see a box.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace classlib {

class Dialog;

// One modal message as the program asks for it.
struct ModalMessage {
    HWND owner = nullptr;      // the owner window, null for none
    std::wstring text;         // the text shown
    std::wstring caption;      // the title
    UINT style = MB_OK;        // MB_* flags of the platform box; the program's own box maps its
                               // buttons onto them as it sees fit
    UINT stringId = 0;         // the string-table id the text came from, 0 when composed
};

// Decides a modal message: returns the button id the user "pressed" (IDOK, IDYES, 129, ...).
using MessageSink = std::function<int(ModalMessage const&)>;

// Installs `sink` for every later modal message and returns the previous one (empty: none).
MessageSink SetMessageSink(MessageSink sink);

// Shows `message`: through the installed sink when there is one, else through `presenter`
// (the program's own message box, for instance). Every modal message of the program goes
// through here.
int RouteModalMessage(ModalMessage const& message,
                      std::function<int(ModalMessage const&)> const& presenter);

// The platform's message box, through the sink. The caption defaults to the application name.
int ShowPlatformMessage(std::wstring const& text, UINT style = MB_OK, HWND owner = nullptr,
                        UINT stringId = 0);
// The same with the text of string `stringId` from the resource module.
int ShowPlatformMessage(UINT stringId, UINT style = MB_OK, HWND owner = nullptr);

// Installs a sink for the lifetime of the object and puts the previous one back after.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink sink) : previous_(SetMessageSink(std::move(sink))) {}
    ~ScopedMessageSink() { SetMessageSink(std::move(previous_)); }
    ScopedMessageSink(ScopedMessageSink const&) = delete;
    ScopedMessageSink& operator=(ScopedMessageSink const&) = delete;

private:
    MessageSink previous_;
};

// Called once per modal dialog, on its thread, after WM_INITDIALOG, from inside the dialog's
// modal loop (the dialog is up and its loop takes posted messages). Tests post WM_KEYDOWN or
// WM_COMMAND to it from here; the hook must not block.
using DialogUpHook = std::function<void(Dialog& dialog)>;
DialogUpHook SetDialogUpHook(DialogUpHook hook);

// A modal dialog still up `milliseconds` after it came up ends with kWatchdogEndCode.
// 0 (the default) switches the watchdog off. WatchdogFirings counts the dialogs it ended.
constexpr int kWatchdogEndCode = -2;
void SetModalWatchdog(UINT milliseconds);
UINT ModalWatchdog();
int WatchdogFirings();

namespace detail {
DialogUpHook const& CurrentDialogUpHook();
void CountWatchdogFiring();
}  // namespace detail

}  // namespace classlib
