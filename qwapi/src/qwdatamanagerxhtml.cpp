// The data manager's XHTML answers: a whole query (stem results, then the run of the word list
// from the query on) and the terms of one headword (qwdatamanager.h). One term is written by
// QWDMIterator::toXHTML, or for the brand products by the brand writer with a stack of elements
// that may span the terms of a headword.
#include "qwdatamanager.h"

#include "qwdatamanagerxhtml.h"
#include "qwstemmer.h"
#include "qwutilities.h"

namespace {

// The table of written terms: one chain per result, within bounds, so that a limit of 0 still
// gives a usable table and an unbounded limit no huge one.
unsigned long writtenTableSize(unsigned long limit)
{
    if (limit < 1) return 1;
    if (limit > 1024) return 1024;
    return limit;
}

}  // namespace

void QWDataManager::getDictionaryXHTML(qwstring const& text, QWLanguage searchLanguage,
                                       QWLanguage translationLanguage, unsigned long product,
                                       QWRendererOptions& options, qwstring& xhtml, QWList<QWDMIterator>& terms,
                                       long& matchIndex)
{
    xhtml.clear();
    xhtml.setEncoding(kQWSUTF8);
    terms.clear();
    matchIndex = -1;
    unsigned long count = 0;
    QWHashTable<QWDMIterator, unsigned long> written(writtenTableSize(options.getMaxResults()));
    qwstring const query = QWUtilities::prepareSearchString(text);
    if (query.empty()) return;

    qwstring const& filter = options.getPartOfSpeech();
    bool filterPassed = filter.empty();
    unsigned long stemmedLookUps = 0;
    auto writeStems = [&](qwstring const& word, bool filtered) {
        QWList<QWDMIterator> iterators;
        stemIterators(word, searchLanguage, translationLanguage, product, iterators);
        for (QWList<QWDMIterator>::const_iterator it = iterators.begin(); !it.isAtEnd(); ++it) {
            if (it->isAtEnd()) continue;
            if (filtered && !filterPassed) {
                if (!((*it)->mPartOfSpeech == filter)) continue;
                filterPassed = true;
            }
            appendTermXHTML(*it, query, searchLanguage, translationLanguage, product, options, xhtml, matchIndex,
                            terms, written, count);
        }
        ++stemmedLookUps;
    };
    if (options.getStemFirst() && mStemmer) writeStems(query, true);

    QWDMIterator it;
    find(query, searchLanguage, translationLanguage, product, it);
    // The term the look-up landed on is taken without tests when it begins with the query; the
    // mark stays with that term, whatever the filter skips before it.
    QWDMIterator noted;
    bool hasNoted = false;
    if (!it.isAtEnd()) {
        hasNoted = qw_beginsfolded(it->mText, query, searchLanguage);
        if (hasNoted) noted = it;
        it.stepBack();
    }
    unsigned long const limit = options.getMaxResults();
    unsigned long const mode = options.getMatchMode();
    while (!it.isAtEnd() && count < limit) {
        QWTerm const& term = *it;
        bool const begins = qw_beginsfolded(term.mHeadword, query, searchLanguage) ||
                            qw_beginsfolded(term.mText, query, searchLanguage);
        if (!filterPassed) {
            if (!(term.mPartOfSpeech == filter)) {
                // Skipping ends with the query's run: past it no term can be an answer.
                if (!begins) break;
                ++it;
                continue;
            }
            filterPassed = true;
        }
        if (hasNoted && it == noted) {
            hasNoted = false;
        } else {
            if ((mode == QWRendererOptions::kQWRPrefixMatch || count == 0) && !begins) break;
            if (mode == QWRendererOptions::kQWRExactMatch && !qw_equalfolded(term.mHeadword, query, searchLanguage) &&
                !qw_equalfolded(term.mText, query, searchLanguage))
                break;
        }
        appendTermXHTML(it, query, searchLanguage, translationLanguage, product, options, xhtml, matchIndex, terms,
                        written, count);
        if (stemmedLookUps < options.getMaxStemmedTerms() && mStemmer) {
            qwstring const headword = term.mHeadword;  // the walk below does not move it
            writeStems(headword, false);
        }
        ++it;
    }
}

void QWDataManager::appendTermXHTML(QWDMIterator const& it, qwstring const& text, QWLanguage searchLanguage,
                                    QWLanguage, unsigned long product, QWRendererOptions& options, qwstring& xhtml,
                                    long& matchIndex, QWList<QWDMIterator>& terms,
                                    QWHashTable<QWDMIterator, unsigned long>& written, unsigned long& count)
{
    xhtml.setEncoding(kQWSUTF8);
    unsigned long n = terms.size();
    bool const brand = QWTerm::isBrandProduct(product);
    QWXHTMLText::OpenElements open;
    if (brand) {
        open.open(xhtml, "Tolvern", "<div class=\"Tolvern\">\n", "</div>\n", true);
        open.open(xhtml, "entry", "<div class=\"entry\">\n", "</div>\n", true);
    }
    bool headingWritten = false;
    for (QWDMIterator current(it); !current.isAtEnd();) {
        if (!written.find(current)) {
            written.add(current, n);
            QWTerm const& term = *current;
            if (!brand && !headingWritten && !current.isAtFirstTermOfHeadword() && qw_hasspace(term.mText)) {
                headingWritten = true;
                qwstring label;
                if (!options.getNoPhraseHeading() && mStringPool.getString(1, label)) {
                    xhtml += "<h3>";
                    xhtml += QWXHTMLText::label(label);
                    xhtml += "</h3>";
                }
            }
            if (matchIndex == -1 && qw_beginsfolded(term.mText, text, searchLanguage)) matchIndex = static_cast<long>(n);
            qwstring id;
            id.appendFormat("%d", static_cast<int>(n));
            options.setTermID(id);
            if (brand) {
                qwstring one;
                QWXHTMLText::writeTolvernTerm(current, mStringPool, options, open, one);
                xhtml += one;
            } else {
                xhtml += current.toXHTML(mStringPool, options);
            }
            terms.push_back(current);
            ++n;
            ++count;
        }
        if (!options.getWholeHeadword() || current.isAtLastTermOfHeadword()) break;
        ++current;
    }
    open.closeAll(xhtml);
}
