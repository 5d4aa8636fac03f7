// A stem: one way to read a typed word form as a form of a dictionary word. The conjugator
// produces stems (from the verb data, kQWVerbStemType, or from the stemming models,
// kQWStemmingStemType); the stemmer pairs each with the dictionary entry of its root.
//
// A verb stem can also be written as one record of the stem segment of a conjugation file
// (writeVerbForm); QWConjugator::readStem reads such a record back.
#ifndef QWSTEM_H
#define QWSTEM_H

#include "qwconjugatorcodes.h"
#include "qwstring.h"

class QWStem {
public:
    // Strings empty, part of speech 0, tense 72, person 37, form type 3, gender 13; mType 0
    // (no producer yet: every producer sets it).
    QWStem();

    // The state of a new stem, except mType, which stays as it is.
    void clear();

    // Equal gender, form type, tense, person, form, root and label; mType and mPartOfSpeech
    // do not count.
    bool operator==(QWStem const& other) const;
    // Part of speech, label, form, root, tense, person, gender, form type.
    bool operator<(QWStem const& other) const;

    // The bytes writeVerbForm writes: the UTF-8 sizes of form and root plus 5.
    unsigned long verbFormSize() const;
    // Writes the stem as a stem-segment record with its 0x00 separator: tense, person, form,
    // 0x01, root, 0x01, 0x00, the texts in UTF-8 whatever their encoding. Returns the position
    // behind the last byte. The buffer needs verbFormSize() bytes. A stem that is not a verb
    // stem, or whose tense or person is out of range, is reported and written all the same.
    unsigned char* writeVerbForm(unsigned char* buffer) const;

    int mType;
    qwstring mForm;   // the word form as searched
    qwstring mRoot;   // the dictionary form to look up
    qwstring mLabel;  // "v." for verb stems, else a stemming model's label
    unsigned long mPartOfSpeech;
    int mTense;
    int mPerson;
    int mFormType;
    int mGender;
};

#endif
