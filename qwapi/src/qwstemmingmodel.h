// A stemming model (one record of segment 6 of a conjugation file): an ending, written reversed
// and followed by a hyphen, or a whole reversed word form, together with what a word carrying it
// is (part of speech, label, form type, gender) and how its dictionary form is made (root).
//
// The values of mFormType, mGender and the part-of-speech code mean nothing to the conjugator;
// it carries them from the file into the stems it hands to the stemmer.
#ifndef QWSTEMMINGMODEL_H
#define QWSTEMMINGMODEL_H

#include "qwconjugatorcodes.h"
#include "qwstring.h"

class QWStemmingModel {
public:
    QWStemmingModel()
        : mFormType(kQWCStemmingFirstForm), mForm(), mLabel(), mPartOfSpeech(1),
          mGender(kQWCStemmingFirstGender), mRoot()
    {
    }

    // Form, part of speech, label, form type, gender, root: the order of an ordered list of
    // found models.
    bool operator<(QWStemmingModel const& other) const;
    bool operator==(QWStemmingModel const& other) const;

    int mFormType;               // kQWCStemmingFirstForm .. kQWCStemmingLastForm
    qwstring mForm;              // reversed ending and "-", or a whole reversed form
    qwstring mLabel;             // becomes the stem's label
    unsigned long mPartOfSpeech;
    int mGender;                 // kQWCStemmingFirstGender .. kQWCStemmingLastGender
    // Empty: the stem is the word without the ending; "-rest": the stem followed by "rest";
    // anything else: the dictionary form itself.
    qwstring mRoot;
};

#endif
