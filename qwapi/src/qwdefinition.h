// One definition (translation) of a dictionary entry: its text, part of speech, rank and
// features. Definitions are values, copied with the terms that hold them.
//
// Features are (text, feature code) pairs in file order. Codes 0 to 31 are the engine's own
// features, 32 to 164 those of the brand content; a module file stores codes 4 to 255 (the bytes
// below 4 mark its record structure).
#ifndef QWDEFINITION_H
#define QWDEFINITION_H

#include "qwcontainers.h"
#include "qwstring.h"

typedef QWPair<qwstring, unsigned long> QWFeature;  // (text, code)
typedef QWList<QWFeature> QWFeatureList;

class QWDefinition {
public:
    QWDefinition();
    QWDefinition(QWDefinition const& other);
    QWDefinition& operator=(QWDefinition const& other);
    ~QWDefinition();

    // Empty strings and features, part-of-speech number 0, rank 1.
    void clear();
    // The text of the first feature with that code and true; otherwise text cleared and false.
    bool getFeature(unsigned long code, qwstring& text) const;
    void addFeature(unsigned long code, qwstring const& text);
    // Appends each feature of other that this definition does not have (same text and code).
    void mergeFeatures(QWDefinition const& other);

    // The rank of a definition the user wrote; renderers show edit and delete buttons for it.
    static unsigned long const kUserRank = 100;

    qwstring mText;
    qwstring mPartOfSpeech;
    unsigned long mPartOfSpeechNumber;
    unsigned long mRank;  // the module's definition rank
    QWFeatureList mFeatures;
};

// Helpers on feature lists, shared by terms and definitions.
bool qwGetFeature(QWFeatureList const& features, unsigned long code, qwstring& text);
// Appends each feature of from that into lacks (equal text and equal code).
void qwMergeFeatures(QWFeatureList& into, QWFeatureList const& from);

#endif
