// The server's link to the helper of the other size: a process started once and kept for as long
// as the server's process lives (a process start per capture would cost more than a capture's
// second under Wine), which sets the reader's hook for each request and says how far it got. The
// request and the answer pass through a small section and two events named after the server's
// process id; the word itself goes from the reader straight into the capture's hand-off.
#pragma once

#include "hooksend.h"

#include <windows.h>

#include <string>

namespace wordcapture {

// The request block the helper reads; the same layout at both sizes.
struct HelperControl {
    DWORD magic;
    LONG quit;      // 1: the helper ends
    LONG window;    // HandleToLong of the window
    DWORD cookie;   // the capture's hand-off
    DWORD deadline; // a GetTickCount value
    DWORD doneCookie;  // written by the helper: the request it answered last ...
    LONG delivery;     // ... and how far it got (a Delivery)
};
inline constexpr DWORD kHelperControlMagic = 0x48435753;  // "SWCH"

// "Local\SorvoWordCaptureHelper.<server process>.<helper's bits>.<part>" (part: control, request,
// done): a server may link to helpers of both sizes.
std::wstring HelperObjectName(DWORD serverProcess, int helperBits, wchar_t const* part);

class HelperLink {
public:
    HelperLink(std::wstring helperPath, int helperBits);
    ~HelperLink();  // tells the helper to end and lets go of it
    HelperLink(HelperLink const&) = delete;
    HelperLink& operator=(HelperLink const&) = delete;

    // Starts the helper unless it runs already; false when it cannot be started.
    bool Start();
    // Has the helper hook `window`'s thread and send the read message naming the hand-off
    // `cookie`, by `deadline`. Starts the helper first when needed.
    Delivery Send(HWND window, DWORD cookie, DWORD deadline);
    // The helper's process while it runs (for the tests), or null.
    HANDLE Process() const { return process_; }

private:
    bool Running() const;

    std::wstring helperPath_;
    int helperBits_;
    HANDLE section_ = nullptr;
    HelperControl volatile* control_ = nullptr;
    HANDLE request_ = nullptr;
    HANDLE done_ = nullptr;
    HANDLE process_ = nullptr;
    LONG busy_ = 0;
};

}  // namespace wordcapture
