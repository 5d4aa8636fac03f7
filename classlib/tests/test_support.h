// Helpers of the layer's tests: pumping messages until something happened, and a recording
// message sink.
#pragma once

#include "classlib/modal.h"

#include <functional>
#include <vector>

namespace classlib_test {

// Runs the thread's messages (through the layer's pump) until `done` says true or `timeoutMs`
// passed; returns `done()`.
bool PumpUntil(std::function<bool()> const& done, unsigned timeoutMs = 5000);

// Removes a WM_QUIT left in the queue (destroying a main window posts one).
void DrainQuit();

// Records every modal message and answers each with `answer`.
class RecordingSink {
public:
    explicit RecordingSink(int answer = IDOK);
    std::vector<classlib::ModalMessage> const& Messages() const { return messages_; }

private:
    std::vector<classlib::ModalMessage> messages_;
    int answer_;
    classlib::ScopedMessageSink scope_;
};

}  // namespace classlib_test
