// Feature markup tables: what each feature of an entry looks like in the result list and in XHTML.
//
// Renderers wrap each piece of an entry in feature marks ("\M"f ... "\m"f, see qwtaggedtext.h);
// the list text replaces every mark by the tagged-text commands of the list table, and the XHTML
// renderers put the XHTML table's tags round feature texts. The tables are constant data: every
// character of them is part of what the user sees (trailing spaces, quotes, the line feed after
// feature 104), so they are only ever read, never built or edited at run time.
//
// The list table has three parts: the own table (features 0 to 31 of the engine's own products),
// the Tolvern low table (features 0 to 31 of Tolvern content, products 8 to 16) and the Tolvern
// table (features 32 to 164, entry f - 32). Its flag is the main-feature flag: a definition of
// Tolvern content that carries a flagged feature gets that feature's markup round its text.
//
// The XHTML table has the own part (32 entries) and the Tolvern part (165 entries, ids 0 to 164);
// the Tolvern part's flag is the generic mark: 1 for the features the XHTML renderer treats itself.
//
// The module set owns a QWFeatureCodeTable (it binds it when it is created) and answers its
// buildFeatureCodeTable and hasMainFeatureFlag members with the functions below.
#ifndef QWFEATURETABLES_H
#define QWFEATURETABLES_H

#include "qwtaggedtext.h"

// One table entry: opening and closing text (zero-terminated UTF-8) and a flag.
struct QWFeatureMarkup {
    char const* mOpen;
    char const* mClose;
    unsigned long mFlag;
};

enum {
    kQWNTolvernFeatureTypes = kQWNFeatureTypes - kQWNKestrivantaFeatureTypes,  // 133
    kQWFMainFeatureFlag = 1,    // list table: the feature becomes a definition's main feature
    kQWFXHTMLSpecialFlag = 1    // XHTML Tolvern part: not rendered generically from the table
};

// The constant tables.
extern QWFeatureMarkup const kQWOwnFeatureTable[kQWNKestrivantaFeatureTypes];
extern QWFeatureMarkup const kQWTolvernLowFeatureTable[kQWNKestrivantaFeatureTypes];
extern QWFeatureMarkup const kQWTolvernFeatureTable[kQWNTolvernFeatureTypes];
extern QWFeatureMarkup const kQWXHTMLOwnFeatureTable[kQWNKestrivantaFeatureTypes];
extern QWFeatureMarkup const kQWXHTMLTolvernFeatureTable[kQWNFeatureTypes];

// The list table as the module set holds it: three pointers, all null until bound.
struct QWFeatureCodeTable {
    QWFeatureMarkup const* mOwn = nullptr;         // 32 entries
    QWFeatureMarkup const* mTolvernLow = nullptr;  // 32 entries
    QWFeatureMarkup const* mTolvern = nullptr;     // 133 entries, feature f at f - 32

    bool isBound() const { return mOwn != nullptr && mTolvern != nullptr && mTolvernLow != nullptr; }
};

class QWFeatureTables {
public:
    // Binds the list table to the constant data; true (binding cannot fail: nothing is allocated).
    static bool buildFeatureCodeTable(QWFeatureCodeTable& table);

    // True for products 8 to 16, the Tolvern content, whose features 0 to 31 have markup of their own.
    static bool isTolvernProduct(unsigned long product) { return product >= 8 && product <= 16; }

    // The list markup of a feature for content of one kind (tolvern: products 8 to 16). Null,
    // after a report "feature < kQWNFeatureTypes", for 165 or more or an unbound table.
    static QWFeatureMarkup const* listMarkup(QWFeatureCodeTable const& table, unsigned long feature,
                                             bool tolvern);

    // The main-feature flag: for feature < 32 from the Tolvern low table when product is 8 to 16,
    // else from the own table; for feature >= 32 from the Tolvern table. Reports
    // "feature < kQWNFeatureTypes" and answers false for 165 or more.
    static bool hasMainFeatureFlag(QWFeatureCodeTable const& table, unsigned long feature,
                                   unsigned long product);
};

#endif
