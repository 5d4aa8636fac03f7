// One verb of a conjugation file: its class, its infinitive as stored and its own properties.
//
// The conjugator fills a QWVerb from a verb record (QWConjugator::readVerb, getVerb) and the
// application hands it back to every conjugation question, so it is a plain value type that
// the caller may construct, copy and destroy. The infinitive keeps the stored markers ("+", "·",
// "¼"); QWConjugator::removeVerbMarkers makes the display form.
//
// What must hold: the property list is ascending by key and holds each key at most once.
// Keys 1..72 are properties; a key of 73 or more holds the verb's own forms for that tense.
#ifndef QWVERB_H
#define QWVERB_H

#include "qwcontainers.h"
#include "qwstring.h"

class QWVerb {
public:
    typedef QWPair<unsigned long, qwstring> Property;
    typedef QWList<Property> PropertyList;

    QWVerb();  // class 0 (no verb), empty UTF-8 infinitive, no properties

    // Back to the state of a new verb.
    void reset();

    unsigned long getClassID() const { return mClassID; }
    void setClassID(unsigned long classID) { mClassID = classID; }
    qwstring const& getInfinitive() const { return mInfinitive; }
    void setInfinitive(qwstring const& infinitive) { mInfinitive = infinitive; }
    PropertyList const& getProperties() const { return mProperties; }

    // Inserts the pair at its place in key order; false, with the list unchanged, when the key
    // is already present (so the first value read for a key wins).
    bool addProperty(unsigned long key, qwstring const& value);
    bool hasProperty(unsigned long key) const;
    // Empties value; copies the property's value into it and returns true when the key is present.
    bool getProperty(unsigned long key, qwstring& value) const;

private:
    unsigned long mClassID;  // 0 = no verb
    qwstring mInfinitive;    // UTF-8, markers as stored
    PropertyList mProperties;
};

#endif
