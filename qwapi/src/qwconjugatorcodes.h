// The numbers of the conjugation file: segment numbers, header values, tense and person codes,
// the bytes that structure its records, and the stem types.
//
// These values are stored in every conjugation file and in the stems handed to the stemmer:
// never renumber them. doc/conjugation-format.md describes the file they belong to.
#ifndef QWCONJUGATORCODES_H
#define QWCONJUGATORCODES_H

// The nine segments of a conjugation file.
enum {
    kQWCHeaderSegment = 0,
    kQWCUnusedSegment = 1,  // opened with the others, never read
    kQWCPersonNameSegment = 2,
    kQWCTenseNameSegment = 3,
    kQWCVerbClassSegment = 4,
    kQWCVerbSegment = 5,
    kQWCStemmingModelSegment = 6,
    kQWCSuffixModelSegment = 7,
    kQWCStemSegment = 8,
    kQWCNSegments = 9
};

// Header (segment 0): magic, language, reserved word, version word, class count, suffix count.
enum : unsigned long {
    kQWCMagic = 0xDADA,
    kQWCDefaultVersion = 0x70000000,  // the top byte 0x70 is what a reader requires
    kQWCVersionMask = 0xFF000000,
    kQWCHeaderSize = 20,  // bytes of segment 0 that are read
    // Class IDs are one byte, so a class table never needs more than 256 elements.
    kQWCMaxVerbClasses = 256
};

// Tense and person codes. A key byte 1..kQWCLastPropertyKey names a property; from
// kQWCFirstTense on it names a tense.
enum {
    kQWCLastPropertyKey = 72,
    kQWCNoTense = 72,
    kQWCFirstTense = 73,
    kQWCFirstPerson = 37,
    kQWC1p = 37,  // first person singular
    kQWC2p = 38,
    kQWC3p = 39,
    kQWC4p = 40,  // first person plural
    kQWC5p = 41,
    kQWC6p = 42,
    kQWC7p = 43,  // a seventh person, used by German only
    kQWCLastPerson = 43
};

// The last tense of each language with conjugation rules.
enum {
    kQWCENLastTense = 87,
    kQWCFRLastTense = 94,
    kQWCSPLastTense = 98,
    kQWCGELastTense = 89,
    kQWCITLastTense = 95,
    kQWCPOLastTense = 98
};

// Property keys the conjugation rules read (verb or class, as noted).
enum {
    kQWCAspirateHProperty = 18,     // verb, French: an initial h does not elide
    kQWCReflexiveProperty = 24,     // verb, French: reflexive
    kQWCInfinitiveEndingProperty = 27,  // class: the ending cut off the infinitive to give the stem
    kQWCThirdPersonOnlyProperty = 29,   // verb: only the third person singular
    kQWCGermanSeinProperty = 30,    // verb, German: auxiliary sein
    kQWCGermanSeinHabenProperty = 31,
    kQWCItalianEssereProperty = 32, // verb, Italian: auxiliary essere (with gender notes)
    kQWCItalianAvereEssereProperty = 33,
    kQWCFrenchEtreProperty = 34,    // verb, French: auxiliary être
    kQWCFrenchEtreAvoirProperty = 35,
    kQWCGermanPrefixProperty = 46,  // verb: separable prefix
    kQWCGermanTrailingWordProperty = 47,
    kQWCGermanPastStemProperty = 48,
    kQWCGermanSubjunctiveEndingProperty = 49,  // class: ending cut off for tense 82
    kQWCGermanSubjunctiveStemProperty = 50,
    kQWCGermanPastSubjunctiveProperty = 51,    // class switches for tense 83
    kQWCGermanOwnSubjunctiveProperty = 52
};

// Class property 16: a stem-change type stored as one character (its code point minus 2).
enum { kQWCStemChangeProperty = 16 };

// Stemming-model records (segment 6).
enum {
    kQWCStemmingRoot = 1,           // the byte in front of the root string
    kQWCStemmingPartOfSpeech = 2,   // the byte in front of the part-of-speech code
    kQWCStemmingFirstForm = 3,
    kQWCStemmingLastForm = 11,
    kQWCStemmingFirstGender = 12,
    kQWCStemmingLastGender = 15
};

// QWStem::mType: how a stem was found.
enum {
    kQWVerbStemType = 1,      // through the verb data (stems and conjugation)
    kQWStemmingStemType = 2   // through the stemming models
};

#endif
