// QWDMRegexOptions: the five switches of the Advanced Search, as the result list hands them to the
// data manager and the merged iterator keeps a copy of them while a search runs.
//
// Defaults (constructor and clear): wildcards rather than a POSIX pattern, case ignored, whole
// words only, accents ignored, entry content not searched. The application stores "Match Word
// Fragments" and "Match Accents" negated, so the defaults are what a new user sees.
#ifndef QWDMREGEXOPTIONS_H
#define QWDMREGEXOPTIONS_H

class QWDMRegexOptions {
public:
    QWDMRegexOptions() { clear(); }

    void clear()
    {
        mUsePosix = false;
        mMatchCase = false;
        mWholeWordsOnly = true;
        mIgnoreAccents = true;
        mSearchWithinEntries = false;
    }

    bool mUsePosix;             // the pattern is a POSIX extended expression; else wildcards * + ?
    bool mMatchCase;            // letter case is significant
    bool mWholeWordsOnly;       // the pattern must match whole words
    bool mIgnoreAccents;        // accents are removed from pattern and subject
    bool mSearchWithinEntries;  // a term whose text does not match is tested on its content
};

#endif
