// One dictionary entry as the engine passes it around: a headword in a search language, the
// entry's own text, its part of speech, its features and its definitions (translations) into the
// translation language. Terms are values: copied into lists, compared, ordered and merged when
// several modules hold the same entry.
//
// Order and equality (the merged word list depends on both):
//   - equality: languages, product, headword, text and part of speech (collation equality,
//     language 0); definitions and features are not compared, except that for the brand products
//     8 to 16 the texts of feature 142 must also agree;
//   - operator<: languages and product, the headword by the search language's collation, then a
//     text without a space before one with a space, the part-of-speech number, the text, the
//     part of speech, and for brand products the feature-142 text.
// A module stores its terms in this order, each headword's terms one after another.
#ifndef QWTERM_H
#define QWTERM_H

#include "qwdefinition.h"
#include "qwlanguage.h"

#include <iosfwd>

class QWTerm {
public:
    // The feature whose text sets apart entries of the brand products that share a text.
    static unsigned long const kBrandDistinctionFeature = 142;

    QWTerm();
    QWTerm(QWTerm const& other);
    QWTerm& operator=(QWTerm const& other);
    ~QWTerm();

    // Languages and product 0, empty strings, part-of-speech number 1, empty lists.
    void clear();
    // The hash of mText.
    unsigned long hash(unsigned long modulus) const;
    // The text of the first feature with that code and true; otherwise text cleared and false.
    bool getFeature(unsigned long code, qwstring& text) const;
    void addFeature(unsigned long code, qwstring const& text);
    // Whether merge may combine the two: same languages, product, text, headword and part of
    // speech, and for brand products the same feature-142 text.
    bool canBeMergedWith(QWTerm const& other) const;
    // Adds the features and definitions of other that this term lacks. A definition equal in text
    // and part of speech to one of ours only adds its missing features; a new one goes in front
    // of the last of ours whose rank is greater than its own, or at the end when none is.
    void merge(QWTerm const& other);
    // For diagnostics: one line for the term ("[en-->fr (sorvo)] text <headword> [pos:n]" and its
    // features), then one indented line per definition, to the standard output or a stream.
    void print() const;
    void print(std::ostream& stream) const;

    // Products 8 to 16 are the brand content.
    static bool isBrandProduct(unsigned long product) { return product >= 8 && product <= 16; }

    QWLanguage mSearchLanguage;
    QWLanguage mTranslationLanguage;
    unsigned long mProduct;
    qwstring mHeadword;      // the headword under which the term is filed
    qwstring mText;          // the entry's text, which contains the headword
    qwstring mPartOfSpeech;  // the part-of-speech name
    // 1 when there is no part of speech, 8 for a name the module's table does not hold.
    unsigned long mPartOfSpeechNumber;
    QWFeatureList mFeatures;
    QWList<QWDefinition> mDefinitions;
};

bool operator==(QWTerm const& a, QWTerm const& b);
bool operator!=(QWTerm const& a, QWTerm const& b);
bool operator<(QWTerm const& a, QWTerm const& b);
bool operator<=(QWTerm const& a, QWTerm const& b);

#endif
