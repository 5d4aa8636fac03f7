#include "classlib/modal.h"

#include "classlib/app.h"
#include "classlib/strings.h"
#include "classlib/window.h"

namespace classlib {

namespace {
// The sink and hook belong to the user-interface thread; worker threads report through
// messages and never show a box themselves.
MessageSink gSink;
DialogUpHook gDialogUpHook;
UINT gWatchdogMilliseconds = 0;
int gWatchdogFirings = 0;
}  // namespace

MessageSink SetMessageSink(MessageSink sink)
{
    MessageSink previous = std::move(gSink);
    gSink = std::move(sink);
    return previous;
}

int RouteModalMessage(ModalMessage const& message,
                      std::function<int(ModalMessage const&)> const& presenter)
{
    if (gSink) return gSink(message);
    return presenter ? presenter(message) : IDCANCEL;
}

int ShowPlatformMessage(std::wstring const& text, UINT style, HWND owner, UINT stringId)
{
    ModalMessage message;
    message.owner = owner;
    if (!message.owner && App::Current() && App::Current()->MainWindow())
        message.owner = App::Current()->MainWindow()->Handle();
    message.text = text;
    message.caption = App::Current() ? App::Current()->AppName() : std::wstring();
    message.style = style;
    message.stringId = stringId;
    return RouteModalMessage(message, [](ModalMessage const& m) {
        return MessageBoxW(m.owner, m.text.c_str(), m.caption.c_str(), m.style);
    });
}

int ShowPlatformMessage(UINT stringId, UINT style, HWND owner)
{
    return ShowPlatformMessage(LoadResourceString(stringId), style, owner, stringId);
}

DialogUpHook SetDialogUpHook(DialogUpHook hook)
{
    DialogUpHook previous = std::move(gDialogUpHook);
    gDialogUpHook = std::move(hook);
    return previous;
}

void SetModalWatchdog(UINT milliseconds)
{
    gWatchdogMilliseconds = milliseconds;
}

UINT ModalWatchdog()
{
    return gWatchdogMilliseconds;
}

int WatchdogFirings()
{
    return gWatchdogFirings;
}

namespace detail {
DialogUpHook const& CurrentDialogUpHook()
{
    return gDialogUpHook;
}

void CountWatchdogFiring()
{
    ++gWatchdogFirings;
}
}  // namespace detail

}  // namespace classlib
