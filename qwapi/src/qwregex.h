// QWRegex: one compiled regular expression over characters, for the Advanced Search over the word
// list. It keeps the regular-expression library out of every other engine header.
//
// Semantics are those of POSIX extended expressions: leftmost-longest matching, "\<" and "\>" at
// word boundaries, bracket expressions with classes ("[[:alpha:]]") and equivalence classes
// ("[[=e=]]" finds "é"). Text is matched by code point, never by storage byte: "." and "[^ ]" are
// one letter ("stra.e" finds "straße") and match offsets are character indices.
//
// Character classes and case folding come from the engine's own tables (qwcharacters.h), so the
// result does not depend on the C library or on the width of wchar_t: below code point 128 the
// ASCII classes, from 128 on a letter is what qw_iswordchar calls a word character, and case is
// folded with qw_tolower, the folding the engine applies to the subject text itself.
//
// Failures are results, never exceptions: a pattern that does not compile leaves a nonzero
// status() and matches nothing; a search whose matching grows too complex (a chain of wildcards
// such as ".*a.*a.*a.*a.*a.*a.*a.*a.*b" on a long word) counts as no match.
//
// A QWRegex is immutable after compile and may be shared between the copies of an iterator; its
// scratch buffer makes search non-reentrant (the engine runs on one thread).
#ifndef QWREGEX_H
#define QWREGEX_H

#include "qwstring.h"

#include <memory>

class QWRegex {
public:
    // Compile flags, as the merged iterator keeps them: 1, or 3 when case is ignored.
    enum { kExtended = 1, kIgnoreCase = 2 };

    QWRegex();
    ~QWRegex();
    QWRegex(QWRegex const&) = delete;
    QWRegex& operator=(QWRegex const&) = delete;

    // Compiles the pattern as a POSIX extended expression, case-insensitive when flags holds
    // kIgnoreCase. Returns status(): 0 when it compiled.
    int compile(qwstring const& pattern, int flags);
    // 0 after a successful compile; a nonzero error code after a failed one or before any.
    int status() const { return mStatus; }
    bool isValid() const { return mStatus == 0; }

    // The leftmost-longest match in the text: true with start and end (end excluded) as
    // character indices. False, start and end untouched, when nothing matches, the expression is
    // not valid, or the matching grew too complex to finish.
    bool search(qwstring const& text, int& start, int& end) const;
    // The same on the text folded as it is read, without changing it: accents removed (qw_base)
    // and lower case (qw_tolower) as asked. Folding keeps every character where it is.
    bool searchFolded(qwstring const& text, bool removeAccents, bool lowerCase, int& start, int& end) const;
    // The same over code points already in memory.
    bool search(char32_t const* first, char32_t const* last, int& start, int& end) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    int mStatus;
};

#endif
