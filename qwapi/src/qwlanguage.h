// The engine's language codes.
//
// Every dictionary module names its two languages with these numbers, the collation picks its rank
// table by them, and the conjugator dispatches on them. The values are stored in files: never
// renumber. 0 means no particular language. Names, abbreviations and the parsing of language
// texts live with the other code tables in QWUtilities.
#ifndef QWLANGUAGE_H
#define QWLANGUAGE_H

// A fixed 32-bit underlying type: a code read from a file that is not listed here is still a
// valid value (it simply matches no language).
enum QWLanguage : int {
    kQWNoLanguage = 0,
    kQWEnglish = 1,
    kQWFrench = 2,
    kQWSpanish = 3,
    kQWGerman = 4,
    kQWItalian = 5,
    kQWPortuguese = 6,
    kQWNorwegian = 7,
    kQWLatin = 8,
    kQWEsperanto = 9,
    kQWRussian = 10,
    kQWDutch = 11,
    kQWPolish = 12,
    kQWChinese = 13,
    kQWSynonyms = 255  // the thesaurus, which the engine treats as a language of its own
};

#endif
