// The user-additions module: creating it, adding and deleting entries. Every change reads all
// terms, changes the list in memory and rewrites the whole file (qwdwriter), then reads the
// header back; success is reported only once the new file was read back.
#include "qwd.h"

#include "qwassert.h"
#include "qwdwriter.h"
#include "qwfile.h"
#include "qwutilities.h"

namespace {

int termOrder(QWTerm const& a, QWTerm const& b, void*)
{
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}

// Appends a part of speech the module does not know yet, once.
void notePartOfSpeech(qwstring const& name, unsigned long number, QWPartOfSpeechList& list,
                      QWHashTable<qwstring, unsigned long>& index)
{
    if (index.find(name)) return;
    index.add(name, list.size());
    list.push_back(QWPair<qwstring, unsigned long>(name, number & 63));
}

void noteTermPartsOfSpeech(QWTerm const& term, QWPartOfSpeechList& list, QWHashTable<qwstring, unsigned long>& index)
{
    notePartOfSpeech(term.mPartOfSpeech, term.mPartOfSpeechNumber, list, index);
    for (QWList<QWDefinition>::const_iterator d = term.mDefinitions.begin(); !d.isAtEnd(); ++d)
        notePartOfSpeech(d->mPartOfSpeech, d->mPartOfSpeechNumber, list, index);
}

bool sameEntry(QWTerm const& a, QWTerm const& b)
{
    return a.mSearchLanguage == b.mSearchLanguage && a.mTranslationLanguage == b.mTranslationLanguage &&
           a.mProduct == b.mProduct && a.mText == b.mText && a.mPartOfSpeech == b.mPartOfSpeech;
}

// Removes from every stored entry like key the definitions like key's one definition. Terms
// that this leaves without definitions and features are removed; true when anything went.
bool deleteDefinitions(QWList<QWTerm>& terms, QWTerm const& key)
{
    QWDefinition const& target = *key.mDefinitions.begin();
    bool deleted = false;
    QWList<QWTerm> remaining;
    for (QWList<QWTerm>::const_iterator t = terms.begin(); !t.isAtEnd(); ++t) {
        if (!sameEntry(*t, key)) {
            remaining.push_back(*t);
            continue;
        }
        QWTerm term(*t);
        term.mDefinitions.clear();
        bool removedHere = false;
        for (QWList<QWDefinition>::const_iterator d = t->mDefinitions.begin(); !d.isAtEnd(); ++d) {
            if (d->mText == target.mText && d->mPartOfSpeech == target.mPartOfSpeech)
                removedHere = true;
            else
                term.mDefinitions.push_back(*d);
        }
        deleted = deleted || removedHere;
        // Only an entry this delete emptied goes; bare entries stored on purpose stay.
        if (!removedHere || !term.mDefinitions.empty() || !term.mFeatures.empty()) remaining.push_back(term);
    }
    terms = remaining;
    return deleted;
}

}  // namespace

void QWD::partsOfSpeechForWriting(QWPartOfSpeechList& list, QWHashTable<qwstring, unsigned long>& index)
{
    list.clear();
    index.resize(kPartOfSpeechTableSize);
    index.clear();
    for (unsigned long i = 0; i < mNPartOfSpeechNames; ++i) {
        unsigned long code = 0;
        mPartOfSpeechTable.find(mPartOfSpeechNames[i], code);
        index.add(mPartOfSpeechNames[i], list.size());
        list.push_back(QWPair<qwstring, unsigned long>(mPartOfSpeechNames[i], code));
    }
}

bool QWD::createFile(qwstring const& path, QWLanguage language1, QWLanguage language2, unsigned long product,
                     QWCompressor* compressor)
{
    {
        QWFile existing;
        if (existing.open(path, QWFile::kQWReadOnly)) return false;  // never replace a module
    }
    QWUtilities::sortLanguages(language1, language2);
    QWDWriteOptions options;
    options.mRedLanguage = language1;
    options.mGreenLanguage = language2;
    options.mVersion = (kMaxVersion << 24) | (product & 0xFF);
    options.mCheckValue = modifiableCheckValue(language1, language2);
    options.mDefinitionRank = kDefaultDefinitionRank;
    options.mCompressTerms = false;

    QWPartOfSpeechList partsOfSpeech;
    partsOfSpeech.push_back(QWPair<qwstring, unsigned long>(qwstring(), 1));
    QWHashTable<qwstring, unsigned long> index(kPartOfSpeechTableSize);
    index.add(qwstring(), 0);
    if (!qwdWriteModule(path, compressor, options, QWList<QWTerm>(), partsOfSpeech, index)) return false;

    QWD check(compressor, nullptr);
    return check.setFile(path);
}

bool QWD::addTerm(QWTerm const& term)
{
    QWList<QWTerm> terms;
    terms.push_back(term);
    return addTerms(terms);
}

bool QWD::addTerms(QWList<QWTerm> const& newTerms)
{
    if (!QW_CHECK(isModifiable())) return false;
    if (!open(QWFile::kQWReadOnly)) return false;

    // The file orders headwords by compare(…, 0); the merge needs operator< order.
    QWList<QWTerm> existing;
    getAllTerms(existing);
    existing.mergeSort(termOrder, nullptr);
    QWList<QWTerm>::const_iterator previous = newTerms.begin();
    for (QWList<QWTerm>::const_iterator it = newTerms.begin(); !it.isAtEnd(); previous = it, ++it) {
        if (it == newTerms.begin()) continue;
        QWTerm const& previousTerm = *previous;
        QW_CHECK(previousTerm < *it || previousTerm == *it);
    }

    QWPartOfSpeechList partsOfSpeech;
    QWHashTable<qwstring, unsigned long> index;
    partsOfSpeechForWriting(partsOfSpeech, index);

    QWList<QWTerm> merged;
    QWList<QWTerm>::iterator e = existing.begin();
    QWList<QWTerm>::const_iterator n = newTerms.begin();
    while (!e.isAtEnd() || !n.isAtEnd()) {
        if (n.isAtEnd() || (!e.isAtEnd() && *e < *n)) {
            merged.push_back(*e);
            ++e;
        } else if (!e.isAtEnd() && *n == *e) {
            if (e->canBeMergedWith(*n)) {
                e->merge(*n);
                noteTermPartsOfSpeech(*n, partsOfSpeech, index);
            }
            ++n;
        } else if (!merged.empty() && *merged.back() == *n && merged.back()->canBeMergedWith(*n)) {
            merged.back()->merge(*n);  // the same new entry given twice
            noteTermPartsOfSpeech(*n, partsOfSpeech, index);
            ++n;
        } else {
            noteTermPartsOfSpeech(*n, partsOfSpeech, index);
            merged.push_back(*n);
            ++n;
        }
    }
    return writeTerms(merged, partsOfSpeech, index);
}

bool QWD::deleteTerm(QWTerm const& termToDelete)
{
    if (!isModifiable() || !open(QWFile::kQWReadOnly)) return false;
    if (!QW_CHECK(termToDelete.mDefinitions.size() == 1)) return false;

    QWList<QWTerm> terms;
    getAllTerms(terms);
    QWPartOfSpeechList partsOfSpeech;
    QWHashTable<qwstring, unsigned long> index;
    partsOfSpeechForWriting(partsOfSpeech, index);

    QWTerm key(termToDelete);
    bool deleted = deleteDefinitions(terms, key);
    // The mirror entry: the definition's text filed in the other language.
    QWDefinition& definition = *key.mDefinitions.begin();
    key.mText.swap(definition.mText);
    key.mPartOfSpeech.swap(definition.mPartOfSpeech);
    unsigned long const number = key.mPartOfSpeechNumber;
    key.mPartOfSpeechNumber = definition.mPartOfSpeechNumber;
    definition.mPartOfSpeechNumber = number;
    QWLanguage const language = key.mSearchLanguage;
    key.mSearchLanguage = key.mTranslationLanguage;
    key.mTranslationLanguage = language;
    if (deleteDefinitions(terms, key)) deleted = true;

    if (!deleted) return false;
    return writeTerms(terms, partsOfSpeech, index);
}

bool QWD::writeTerms(QWList<QWTerm> const& terms, QWPartOfSpeechList const& partsOfSpeech,
                     QWHashTable<qwstring, unsigned long> const& partOfSpeechIndex)
{
    QWDWriteOptions options;
    options.mRedLanguage = getRedLanguage();
    options.mGreenLanguage = getGreenLanguage();
    options.mVersion = mHeader.mVersion;
    options.mCheckValue = mHeader.mCheckValue;
    options.mDefinitionRank = mHeader.mDefinitionRank;
    close();
    bool const written = qwdWriteModule(mPath, mCompressor, options, terms, partsOfSpeech, partOfSpeechIndex);
    // Whatever happened, read the module as the file now is.
    freePartsOfSpeech();
    qwstring const path(mPath);
    bool const readBack = setFile(path) && open(QWFile::kQWReadOnly);
    return written && readBack;
}
