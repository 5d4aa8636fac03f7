// The engine's one assertion hook.
//
// The engine never throws. Where one of its invariants is broken or an argument is out of range
// it calls ReportAssertion with the failed condition, the source file and the line, and then takes
// the fallback branch written at the check (return false, an empty result, stop a layout). The
// application decides what a report means: the Windows program asks the user whether to quit,
// tests record the reports, and without an installed handler the report goes to standard error.
#ifndef QWASSERT_H
#define QWASSERT_H

// Reports a broken invariant. Returns unless the installed handler ends the process.
void ReportAssertion(char const* expression, char const* file, int line);

// The function ReportAssertion hands each report to; null restores the default (standard error).
typedef void (*QWAssertionHandler)(char const* expression, char const* file, int line);

// Installs a handler and returns the one it replaces.
QWAssertionHandler qwSetAssertionHandler(QWAssertionHandler handler);

// Checks a condition and reports it when it fails; evaluates to the condition, so that the
// fallback can follow directly:  if (!QW_CHECK(index < size)) return false;
#define QW_CHECK(condition) \
    ((condition) ? true : (ReportAssertion(#condition, __FILE__, __LINE__), false))

#endif
