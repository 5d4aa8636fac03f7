// QWDManager: the set of dictionary modules behind the data manager, and QWModuleType, the plain
// record by which the engine describes a module to the application.
//
// The set lists the modules in ascending order of their definition rank (the user-additions
// module, rank 100, after the dictionaries; equal ranks in registration order) and numbers them
// 1, 2, 3 ... in each module's list-position field. It does not own the modules: the data manager
// deletes them after removeQWD. It sets up merged iterators over the modules of one language pair
// and product; every set-up closes the files of the modules of other pairs, so that only the
// pair in use keeps files open (modules reopen on demand).
//
// It also owns the feature-code table the tagged-text renderers read, and offers the renderer
// entry points over a merged iterator's current term (qwdmanagerrender.cpp).
#ifndef QWDMANAGER_H
#define QWDMANAGER_H

#include "qwcontainers.h"
#include "qwdmiterator.h"
#include "qwdmregexoptions.h"
#include "qwfeaturetables.h"
#include "qwlanguage.h"
#include "qwstring.h"

#include <cstdint>

class QWD;
class QWTokenizer;

class QWModuleType {
public:
    QWModuleType();
    QWModuleType(QWLanguage first, QWLanguage second, unsigned long product, unsigned long type,
                 unsigned long fileSize, qwstring const& name);

    // Both languages and the product; type, size and name do not count.
    bool operator==(QWModuleType const& other) const;
    bool operator!=(QWModuleType const& other) const { return !(*this == other); }

    QWLanguage mFirstLanguage;   // the module's red language
    QWLanguage mSecondLanguage;  // the module's green language
    uint32_t mProduct;
    uint32_t mType;      // the version word with its low 20 bits cleared
    uint32_t mFileSize;  // 0 in the dictionary listing
    qwstring mName;      // the file path
};

class QWDManager {
public:
    // A new set with its feature-code table built, or null.
    static QWDManager* create();
    ~QWDManager();
    QWDManager(QWDManager const&) = delete;
    QWDManager& operator=(QWDManager const&) = delete;

    // The tokenizer for look-ups by text (not owned).
    void setTokenizer(QWTokenizer* tokenizer) { mTokenizer = tokenizer; }
    QWTokenizer* getTokenizer() const { return mTokenizer; }

    // Ordered insertion by definition rank; a null module is reported, one already listed ignored.
    void addDictionary(QWD* qwd);
    unsigned long size() const { return mQWDList.size(); }
    // The n-th module (0-based); null after a report when n is out of range.
    QWD* getQWD(unsigned long n);
    // Unlinks the n-th module and returns it (the caller deletes it); null, nothing unlinked, after
    // a report when n is out of range. The others are numbered anew.
    QWD* removeQWD(unsigned long n);
    // Closes the files of the pair's modules whose product matches (0 and 2 match each other).
    void closeDictionary(QWLanguage language1, QWLanguage language2, unsigned long product);
    void closeAllDictionaries();

    // Merged iterators over the modules of the pair (search, translation) and product.
    void begin(QWLanguage search, QWLanguage translation, unsigned long product, QWDMIterator& it);
    void end(QWLanguage search, QWLanguage translation, unsigned long product, QWDMIterator& it);
    // By text: the first significant token is the headword (the whole text for the brand
    // products, and for a text without word characters, such as Chinese); empty text: begin.
    void find(qwstring const& text, QWLanguage search, QWLanguage translation, unsigned long product,
              QWDMIterator& it);
    // By term: positioned on the term's headword; a text with a space is then refined to the
    // entry that contains it (see the .cpp).
    void find(QWTerm const& searchTerm, unsigned long product, QWDMIterator& it);
    // Regular-expression search set up from the first term of every module of the pair.
    void initRegex(qwstring const& pattern, QWLanguage search, QWLanguage translation, unsigned long product,
                   QWDMRegexOptions const& options, QWDMIterator& it);

    // True when a module of product p serves a request for product requested.
    static bool productMatches(unsigned long p, unsigned long requested);

    // Feature markup and tagged text (qwdmanagerrender.cpp and the render files).
    bool buildFeatureCodeTable();
    bool hasMainFeatureFlag(unsigned long feature, unsigned long product) const;
    void appendFeatureText(qwstring& out, qwstring const& text, unsigned long options, qwstring const& open,
                           qwstring const& close) const;
    void toTaggedText(QWDMIterator const& it, qwstring& out, unsigned long options) const;
    void getListBoxText(QWDMIterator const& it, qwstring& out, unsigned long options) const;
    void toKestrivantaTaggedText(QWDMIterator const& it, qwstring& out, unsigned long options) const;
    void toTolvernTaggedText(QWDMIterator const& it, qwstring& out, unsigned long options) const;
    QWFeatureCodeTable const& getFeatureCodeTable() const { return mFeatureCodeTable; }

private:
    QWDManager();
    enum SetUp { kBegin, kEnd, kFindTerm, kRegex };
    // The common set-up: clears it, adds one per-module iterator per matching module positioned
    // as asked, closes the modules of other pairs.
    void setUp(SetUp how, QWLanguage search, QWLanguage translation, unsigned long product,
               QWTerm const* key, QWDMIterator& it);
    void renumber();

    QWList<QWD*> mQWDList;
    QWTokenizer* mTokenizer;  // not owned
    QWFeatureCodeTable mFeatureCodeTable;
};

#endif
