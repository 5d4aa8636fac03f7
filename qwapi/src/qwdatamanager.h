// QWDataManager: the one object through which a program uses the dictionary engine.
//
// It owns the engine's components (stemmer, conjugator, module set, compressor, tokenizer) and
// the string pool of renderer labels; it registers the module files the program finds on disk
// (dictionary modules ".qwd", conjugation modules ".qwc"), lists them, and answers every
// look-up: exact, stemmed, approximate and regular-expression searches, browsing, conjugation,
// numbers in words, the user's own entries, XHTML answers and headword matches.
//
// Product rule (the whole engine's): a module serves a request for a language pair (in either
// order) and a product when its product byte equals the product, or when one of the two is 0
// (the general dictionary) and the other 2 (its clinical add-on).
//
// Copies of a data manager share the component objects and the registered modules; the last
// copy destroyed deletes them. Each copy has its own list of conjugation modules and its own
// labels. All calls come from one thread.
//
// Results: registration codes (addDictionaryModule) 0 accepted, 3 a file of the older catalogue
// format, 4 a dictionary module of a format too old to read, 5 anything else, 7 no module set or
// a file that cannot be opened. Look-ups without a module set clear the caller's iterator;
// conjugation questions without a conjugator answer false or an empty output.
#ifndef QWDATAMANAGER_H
#define QWDATAMANAGER_H

#include "qwcontainers.h"
#include "qwdmanager.h"
#include "qwdmiterator.h"
#include "qwdmregexoptions.h"
#include "qwheadwordmatch.h"
#include "qwlanguage.h"
#include "qwrendereroptions.h"
#include "qwstem.h"
#include "qwstring.h"
#include "qwstringpool.h"
#include "qwterm.h"
#include "qwverb.h"

#include <memory>

class QWCompressor;
class QWConjugator;
class QWD;
class QWStemmer;
class QWTokenizer;

class QWDataManager {
public:
    // Registration results of addDictionaryModule.
    enum : int {
        kQWDMModuleAccepted = 0,
        kQWDMOldCatalogue = 3,       // first word 0x0CC0D1C0
        kQWDMOldModuleFormat = 4,    // first word 0xC0C0FFEE, format version byte 0x50 to 0x53
        kQWDMUnknownFile = 5,        // any other file
        kQWDMCannotOpen = 7          // no module set, or the file does not open
    };

    // ---- Life cycle ----

    // A new, initialised data manager, or null (nothing left allocated) when a component cannot
    // be created.
    static QWDataManager* create();

    // No components: only init creates them.
    QWDataManager();
    // Shares the components and modules of other; copies its conjugation-module list and labels.
    QWDataManager(QWDataManager const& other);
    QWDataManager& operator=(QWDataManager const& other);
    // The last copy deletes the modules, then the module set, tokenizer, compressor, conjugator
    // and stemmer.
    ~QWDataManager();

    // Creates and wires the components; false, with none left, when one cannot be created.
    bool init();
    // Deletes every dictionary module (the module set stays, empty) and forgets the registered
    // conjugation modules.
    void clear();

    unsigned long getPlatform() const { return mPlatform; }
    void setPlatform(unsigned long platform) { mPlatform = platform; }

    QWDManager* getQWDManager() const { return mQWDManager; }
    QWCompressor* getCompressor() const { return mCompressor; }
    QWTokenizer* getTokenizer() const { return mTokenizer; }
    // The labels the XHTML writers use.
    QWStringPool const& getStringPool() const { return mStringPool; }

    // ---- Modules ----

    // Registers one dictionary module file; a result code above.
    int addDictionaryModule(qwstring const& path);
    // Registers one conjugation (stemming) module file; false when the conjugator refuses it.
    bool addStemmingModule(qwstring const& path);
    // The languages and type (version word, low 20 bits cleared) of a module file. False for
    // a file that is not a dictionary module (the outputs untouched) and without a module set.
    bool getDictionaryModuleInfo(qwstring const& path, QWLanguage& first, QWLanguage& second,
                                 unsigned long& type);
    // The language and version word of a conjugation file; false when it does not open. The
    // conjugator stays bound to that file.
    bool getStemmingModuleInfo(qwstring const& path, QWLanguage& language, unsigned long& version);
    // Reads every module's header again from its path and closes its file.
    void attachAllModules();
    // Closes the conjugator's file and every module's file; the modules stay registered.
    void closeAllDictionaries();

    unsigned long getNModules() const;
    // Some module has the language as either of its languages.
    bool isLanguageAvailable(QWLanguage language) const;
    // Some module has exactly that pair, in either order.
    bool isLanguagePairAvailable(QWLanguage first, QWLanguage second) const;

    // Listings; each empties out first. Dictionaries: a product-0 module and a product-2 module of
    // one pair list as one entry of product 2; file size 0.
    void getDictionaryList(QWList<QWModuleType>& out) const;
    // One entry per distinct (pair, product), with the file size.
    void getProductList(QWList<QWModuleType>& out) const;
    // Every module but the user-additions modules, with the file size.
    void getModuleList(QWList<QWModuleType>& out) const;
    // One entry per registered conjugation module that opens (both languages the file's).
    void getConjugationModuleList(QWList<QWModuleType>& out);

    // ---- Look-up ----

    void begin(QWLanguage searchLanguage, QWLanguage translationLanguage, unsigned long product,
               QWDMIterator& it);
    void end(QWLanguage searchLanguage, QWLanguage translationLanguage, unsigned long product,
             QWDMIterator& it);
    void find(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
              unsigned long product, QWDMIterator& it);
    void find(QWTerm const& searchTerm, unsigned long product, QWDMIterator& it);
    // Sets up a regular-expression search; drive it with QWDMIterator::isRegexMatch and ++.
    void initRegex(qwstring const& pattern, QWLanguage searchLanguage, QWLanguage translationLanguage,
                   unsigned long product, QWDMRegexOptions const& options, QWDMIterator& it);
    // The stemmed search (QWStemmer::getStems); out unchanged without a stemmer.
    void getStems(QWList<QWPair<QWStem, QWDMIterator>>& out, qwstring const& text, QWLanguage searchLanguage,
                  QWLanguage translationLanguage, unsigned long product, int stemStrategy);
    // Headwords near text (in spelling) from every module of the pair, first appearance first.
    void getApproximateMatches(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
                               unsigned long product, unsigned long prefixLength, QWList<qwstring>& out);
    // Candidate headwords for a typed text: stem matches, then the word list from the text on
    // (options: result limit and match mode).
    void getMatchingHeadwords(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
                              unsigned long product, QWRendererOptions& options, QWList<QWHeadwordMatch>& out);
    // Numbers in words for a text such as "8-11, 3": (number, words) pairs, at most maximum.
    void getTranslatedNumbers(QWList<QWPair<qwstring, qwstring>>& out, qwstring const& text, QWLanguage language,
                              unsigned long maximum);

    // ---- XHTML answers (qwdatamanagerxhtml.cpp) ----

    // The whole answer to a query: empties xhtml and terms, sets matchIndex to -1, then writes
    // the terms; terms receives the iterator of every term written, matchIndex the index of the
    // first whose text begins with the query.
    void getDictionaryXHTML(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
                            unsigned long product, QWRendererOptions& options, qwstring& xhtml,
                            QWList<QWDMIterator>& terms, long& matchIndex);
    // Appends the terms of the headword at it (the first only, unless the options ask for the
    // whole headword), skipping those in written.
    void appendTermXHTML(QWDMIterator const& it, qwstring const& text, QWLanguage searchLanguage,
                         QWLanguage translationLanguage, unsigned long product, QWRendererOptions& options,
                         qwstring& xhtml, long& matchIndex, QWList<QWDMIterator>& terms,
                         QWHashTable<QWDMIterator, unsigned long>& written, unsigned long& count);

    // ---- Renderer labels ----

    // Eight empty label slots (ids 0 to 7).
    void clearRendererStrings();
    void setRendererString(int index, qwstring const& text);

    // ---- The user's own entries (qwdatamanageradditions.cpp) ----

    // Adds one entry in both directions to the additions module of the pair and product in
    // folder, creating "<folder>/<name>-additions.qwd" when needed. True when it was written.
    bool addTerm(qwstring const& text, qwstring const& partOfSpeech, unsigned long partOfSpeechNumber,
                 qwstring const& translation, qwstring const& translationPartOfSpeech,
                 unsigned long translationPartOfSpeechNumber, QWLanguage language,
                 QWLanguage translationLanguage, unsigned long product, qwstring const& folder);
    // Writes prepared terms into the additions module of the first term's pair. True when written.
    bool addTerms(QWList<QWTerm> const& terms, unsigned long product, qwstring const& folder);
    // The parts of speech (name, number) offered for a new entry of the pair and product.
    void getAdditionsPartsOfSpeech(QWList<QWPair<qwstring, unsigned long>>& out, QWLanguage language,
                                   QWLanguage otherLanguage, unsigned long product);

    // ---- Conjugation (qwdatamanagerconjugation.cpp) ----

    bool getVerb(QWLanguage language, qwstring const& text, QWVerb& verb);
    bool getConjugation(QWLanguage language, QWVerb const& verb, int tense, int person, qwstring& out);
    bool getConjugation(QWLanguage language, QWVerb const& verb, int tense, int person, QWList<qwstring>& out);
    void getVerbDetails(QWLanguage language, QWVerb const& verb, qwstring& out);
    void getTenses(QWLanguage language, QWVerb const& verb, QWList<int>& out, bool all);
    void getAllTenses(QWLanguage language, QWList<int>& out, bool all);
    void getTenseName(QWLanguage language, int tense, qwstring& out);
    void getPersons(QWLanguage language, QWVerb const& verb, int tense, QWList<int>& out);
    void getPersonName(QWLanguage language, int person, qwstring& out);
    void getEnglishPersonDescription(QWLanguage language, int person, qwstring& out);
    // separator: the code point written after the pronoun (9, a tab, splits a table's columns).
    void getConjugationDisplayText(QWLanguage language, QWVerb const& verb, unsigned long separator, int tense,
                                   int person, qwstring& out);
    // The language of every registered conjugation module, in registration order (a language
    // registered twice is listed twice); empty without a conjugator.
    void getConjugationLanguageList(QWList<QWLanguage>& out) const;
    bool isConjugationLanguageAvailable(QWLanguage language) const;
    // The infinitives that begin with text and, when withInfinitivesOfForm, first the infinitives
    // of which text is a form, then an empty separator string; at most maximum + 1 entries.
    void getMatchingVerbs(QWLanguage language, qwstring const& text, QWList<qwstring>& out, bool clearFirst,
                          unsigned long maximum, bool removeRepeats, bool withInfinitivesOfForm);

private:
    struct Components;

    // Binds the conjugator to the first registered conjugation module of the language.
    bool openConjugator(QWLanguage language);
    // Closes the files of the pair's modules of a matching product.
    void closeDictionary(QWLanguage first, QWLanguage second, unsigned long product);
    // Removes and deletes every module of the module set, front first.
    void deleteDictionaryModules();
    // The product rule over two module records.
    static bool mergeable(QWModuleType const& a, QWModuleType const& b);
    // Finds or creates the user-additions module of the pair and product in folder.
    QWD* getAdditionsQWD(QWLanguage first, QWLanguage second, unsigned long product, qwstring const& folder);
    // The stem results as iterators: each result's for the general products, the distinct
    // headword positions for the brand products.
    void stemIterators(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
                       unsigned long product, QWList<QWDMIterator>& out);
    // Points the component fields at the shared components (or at nothing).
    void adopt(std::shared_ptr<Components> const& components);

    // (path, language) of every accepted conjugation module, in registration order.
    QWList<QWPair<qwstring, QWLanguage>> mStemmingModules;
    QWStringPool mStringPool;
    // The shared owner of the components below; copies hold the same one.
    std::shared_ptr<Components> mComponents;
    QWStemmer* mStemmer;
    QWConjugator* mConjugator;
    QWDManager* mQWDManager;
    QWCompressor* mCompressor;
    QWTokenizer* mTokenizer;
    unsigned long mPlatform;
};

#endif
