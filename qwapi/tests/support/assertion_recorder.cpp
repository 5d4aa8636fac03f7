#include "assertion_recorder.h"

#include <cstring>

namespace {

std::vector<AssertionReport>& recorded()
{
    static std::vector<AssertionReport> reports;
    return reports;
}

void record(char const* expression, char const* file, int line)
{
    char const* base = file ? file : "";
    for (char const* p = base; *p; ++p) {
        if (*p == '/' || *p == '\\') base = p + 1;
    }
    recorded().push_back({expression ? expression : "", base, line});
}

}  // namespace

AssertionRecorder::AssertionRecorder() : mPrevious(qwSetAssertionHandler(record))
{
    recorded().clear();
}

AssertionRecorder::~AssertionRecorder()
{
    qwSetAssertionHandler(mPrevious);
    recorded().clear();
}

std::vector<AssertionReport> const& AssertionRecorder::reports() const { return recorded(); }

void AssertionRecorder::clear() { recorded().clear(); }
