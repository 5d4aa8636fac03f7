// One verb class of a conjugation file (QWVerbModel) and one tense of it (QWTenseInfo): the
// class properties and, per tense, the ending of each person.
//
// The conjugator decodes every class record of the file into a QWVerbModel once per load
// (QWConjugator::loadVerbModels); the conjugation rules then read endings and properties from
// it. Both are plain value types.
//
// Lists keep file order. Class property keys may repeat (a class may hold several stem-change
// types under key 16); the getters answer with the first match, getNumericProperty counts them.
#ifndef QWVERBMODEL_H
#define QWVERBMODEL_H

#include "qwconjugatorcodes.h"
#include "qwcontainers.h"
#include "qwstring.h"

class QWTenseInfo {
public:
    typedef QWPair<unsigned long, qwstring> PersonEnding;  // person code, ending text
    typedef QWList<PersonEnding> PersonList;

    QWTenseInfo() : mTense(kQWCNoTense), mPersons() {}
    explicit QWTenseInfo(unsigned long tense) : mTense(tense), mPersons() {}

    unsigned long getTense() const { return mTense; }
    void setTense(unsigned long tense) { mTense = tense; }
    PersonList const& getPersons() const { return mPersons; }
    void addPerson(unsigned long person, qwstring const& ending) { mPersons.push_back(PersonEnding(person, ending)); }

    // Tenses compare by their code, so that a list of them can be kept ordered.
    bool operator==(QWTenseInfo const& other) const { return mTense == other.mTense; }
    bool operator<(QWTenseInfo const& other) const { return mTense < other.mTense; }

private:
    unsigned long mTense;  // kQWCNoTense while being built
    PersonList mPersons;   // file order
};

class QWVerbModel {
public:
    typedef QWPair<unsigned long, qwstring> Property;
    typedef QWList<Property> PropertyList;
    typedef QWList<QWTenseInfo> TenseList;

    QWVerbModel() : mClassID(0), mProperties(), mTenses() {}

    unsigned long getClassID() const { return mClassID; }
    void setClassID(unsigned long classID) { mClassID = classID; }
    PropertyList const& getProperties() const { return mProperties; }
    TenseList const& getTenses() const { return mTenses; }

    // Loading appends in file order; a class ID met twice in the file appends to the same model.
    void addProperty(unsigned long key, qwstring const& value) { mProperties.push_back(Property(key, value)); }
    void addTense(QWTenseInfo const& tense) { mTenses.push_back(tense); }

    // Empties value, then copies the first property with the key into it; false when none.
    bool getProperty(unsigned long key, qwstring& value) const;
    bool hasProperty(unsigned long key) const;
    // The ending of the first entry of person in the first tense entry of tense. False when
    // either is missing; value is then left as it was.
    bool getEnding(int tense, int person, qwstring& value) const;
    // The (n+1)-th stem-change property (key 16) in list order: its first character minus 2;
    // 0 when the class has fewer, or when n is negative.
    int getNumericProperty(int n) const;

private:
    unsigned long mClassID;
    PropertyList mProperties;  // file order, keys may repeat
    TenseList mTenses;         // file order
};

#endif
