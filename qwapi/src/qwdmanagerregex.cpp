// The module set's part of the Advanced Search: one merged iterator over the pair's modules,
// from which the iterator's own set-up narrows and compiles.
#include "qwdmanager.h"

void QWDManager::initRegex(qwstring const& pattern, QWLanguage search, QWLanguage translation, unsigned long product,
                           QWDMRegexOptions const& options, QWDMIterator& it)
{
    setUp(kRegex, search, translation, product, nullptr, it);
    // Ordered and merged before the search is set up: without a prefix to narrow to, the first
    // position is tested as it stands, and it must already show the first term.
    it.setUpDone();
    it.initRegexSearch(pattern, search, options, mTokenizer);
}
