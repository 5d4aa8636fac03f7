// Records the engine's assertion reports for the life of the object, so that a test can check
// that bad input was reported (and that good input was not).
#ifndef ASSERTION_RECORDER_H
#define ASSERTION_RECORDER_H

#include "qwassert.h"

#include <string>
#include <vector>

struct AssertionReport {
    std::string expression;
    std::string file;  // base name, without folders
    int line = 0;
};

class AssertionRecorder {
public:
    AssertionRecorder();
    ~AssertionRecorder();
    AssertionRecorder(AssertionRecorder const&) = delete;
    AssertionRecorder& operator=(AssertionRecorder const&) = delete;

    std::vector<AssertionReport> const& reports() const;
    bool empty() const { return reports().empty(); }
    void clear();

private:
    QWAssertionHandler mPrevious;
};

#endif
