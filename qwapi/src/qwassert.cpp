#include "qwassert.h"

#include <cstdio>

namespace {

void reportToStandardError(char const* expression, char const* file, int line)
{
    std::fprintf(stderr, "Assertion (%s, line %d): %s\n", file ? file : "?", line,
                 expression ? expression : "?");
}

QWAssertionHandler gHandler = nullptr;

}  // namespace

void ReportAssertion(char const* expression, char const* file, int line)
{
    QWAssertionHandler handler = gHandler ? gHandler : reportToStandardError;
    handler(expression, file, line);
}

QWAssertionHandler qwSetAssertionHandler(QWAssertionHandler handler)
{
    QWAssertionHandler previous = gHandler;
    gHandler = handler;
    return previous;
}
