#include "test_support.h"

#include "classlib/app.h"

namespace classlib_test {

bool PumpUntil(std::function<bool()> const& done, unsigned timeoutMs)
{
    DWORD const start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start >= timeoutMs) return done();
        classlib::PumpPendingMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void DrainQuit()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

RecordingSink::RecordingSink(int answer)
    : answer_(answer), scope_([this](classlib::ModalMessage const& message) {
          messages_.push_back(message);
          return answer_;
      })
{
}

}  // namespace classlib_test
