// Verb look-up: comparing typed texts with stored infinitives, decoding verb records, and the
// binary search over the verb segment, which is searched in place (no index is built): every
// probe decodes one record, and record starts are found from the 0x00 separators around it.
#include "qwconjugator.h"

#include "qwassert.h"
#include "qwcharacters.h"

namespace {

unsigned long const kMiddleDot = 0xB7;   // "·", dropped for display
unsigned long const kOneQuarter = 0xBC;  // "¼", shown as a space
unsigned long const kPlus = '+';         // dropped for display
unsigned long const kApostrophe = '\'';

// Characters that never count when infinitives are compared.
bool isSkipped(unsigned long c) { return c == kOneQuarter || c == kMiddleDot || c == kPlus || c == ' '; }

unsigned long fold(unsigned long c, bool lower, bool base)
{
    if (base) c = qw_base(c);
    if (lower) c = qw_tolower(c);
    return c;
}

// One comparison pass; bothEnded tells whether the two texts matched to their ends. Skipped
// characters are passed over wherever they stand, also behind the last letter of either text,
// so that "parler " and "parler" are equal.
int comparePass(qwstring const& key, qwstring const& infinitive, bool lower, bool base, bool& bothEnded)
{
    qwstring_iterator a = key.begin();
    qwstring_iterator b = infinitive.begin();
    unsigned long ca = 0;
    unsigned long cb = 0;
    for (;;) {
        while (!a.isAtEnd() && isSkipped(ca = fold(*a, lower, base))) ++a;
        while (!b.isAtEnd() && isSkipped(cb = fold(*b, lower, base))) ++b;
        if (a.isAtEnd() || b.isAtEnd() || ca != cb) break;
        ++a;
        ++b;
    }
    bothEnded = a.isAtEnd() && b.isAtEnd();
    if (a.isAtEnd()) return b.isAtEnd() ? 0 : -1;
    if (b.isAtEnd()) return 1;
    unsigned long const ra = qw_rank(ca, kQWNoLanguage);
    unsigned long const rb = qw_rank(cb, kQWNoLanguage);
    return ra < rb ? -1 : (ra == rb ? 0 : 1);
}

// Whether text begins with prefix, character for character.
bool startsWith(qwstring const& text, qwstring const& prefix)
{
    if (prefix.length() > text.length()) return false;
    qwstring_iterator t = text.begin();
    for (qwstring_iterator p = prefix.begin(); !p.isAtEnd(); ++p, ++t) {
        if (*p != *t) return false;
    }
    return true;
}

}  // namespace

int QWConjugator::compareVerbKeys(qwstring const& key, qwstring const& infinitive, bool lower, bool baseOnly)
{
    bool bothEnded = false;
    int const byBase = comparePass(key, infinitive, lower, true, bothEnded);
    if (baseOnly || !bothEnded) return byBase;
    return comparePass(key, infinitive, lower, false, bothEnded);
}

void QWConjugator::normalizeVerbKey(qwstring& s, bool lower, bool base)
{
    qwstring out(s.getEncoding(), s.getByteOrder());
    int apostrophe = -1;
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) {
        unsigned long c = fold(*it, lower, base);
        if (c == kPlus) continue;
        if (c == kMiddleDot || c == kOneQuarter) c = ' ';
        if (c == kApostrophe && apostrophe < 0) apostrophe = out.length();
        if (qw_iswordchar(c)) out += c;
    }
    // An apostrophe in the first half ends an elided article or pronoun ("l'homme",
    // "s'asseoir"); one further on belongs to the word ("aujourd'hui").
    if (apostrophe >= 0 && apostrophe < out.length() / 2)
        s = out.substr(apostrophe + 1);
    else
        s = out;
}

void QWConjugator::removeVerbMarkers(qwstring& s)
{
    qwstring out(s.getEncoding(), s.getByteOrder());
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) {
        unsigned long const c = *it;
        if (c == kPlus || c == kMiddleDot) continue;
        out += c == kOneQuarter ? static_cast<unsigned long>(' ') : c;
    }
    s = out;
}

void QWConjugator::readVerb(unsigned long offset, QWVerb& verb)
{
    unsigned long const size = segmentSize(kQWCVerbSegment);
    verb.reset();
    if (offset >= size) {
        ReportAssertion("offset < mSegmentedFile.getSegmentSize( kQWCVerbSegment )", __FILE__, __LINE__);
        return;
    }

    verb.setClassID(byteAt(kQWCVerbSegment, offset++, size));
    QW_CHECK(verb.getClassID() != 0);
    qwstring s;
    readText(kQWCVerbSegment, offset, size, 0x01, s);
    if (!QW_CHECK(s.length() > 0)) return;
    verb.setInfinitive(s);

    qwstring value;
    for (unsigned long key = byteAt(kQWCVerbSegment, offset++, size); key != 0;
         key = byteAt(kQWCVerbSegment, offset++, size)) {
        readText(kQWCVerbSegment, offset, size, 0x01, value);
        verb.addProperty(key, value);
    }
}

bool QWConjugator::searchVerb(qwstring const& key, QWVerb& verb, unsigned long& firstOfRun, unsigned long& hit,
                              unsigned long& insertion)
{
    bool const found = searchSortedSegment(
        kQWCVerbSegment,
        [this, &key, &verb](unsigned long offset) {
            readVerb(offset, verb);
            return compareVerbKeys(key, verb.getInfinitive(), true, true);
        },
        firstOfRun, hit, insertion);
    if (!found) {
        // The verb where the key would stand, or none past the last record (or in a segment
        // too short to hold one).
        unsigned long const size = segmentSize(kQWCVerbSegment);
        if (size > 1 && insertion < size)
            readVerb(insertion, verb);
        else
            verb.reset();
    }
    return found;
}

bool QWConjugator::findVerb(qwstring const& key, unsigned long& offset, QWVerb& verb)
{
    unsigned long firstOfRun;
    unsigned long hit;
    unsigned long insertion;
    if (!searchVerb(key, verb, firstOfRun, hit, insertion)) {
        offset = insertion;
        return false;
    }

    // Prefer the record that matches exactly, case and accents and all.
    unsigned long const size = segmentSize(kQWCVerbSegment);
    for (unsigned long pos = firstOfRun; pos < size; pos = nextRecordStart(kQWCVerbSegment, pos, size)) {
        readVerb(pos, verb);
        if (compareVerbKeys(key, verb.getInfinitive(), true, true) != 0) break;
        if (compareVerbKeys(key, verb.getInfinitive(), false, false) == 0) {
            offset = pos;
            return true;
        }
    }
    // No exact match: the record the search hit stands for the run.
    readVerb(hit, verb);
    offset = firstOfRun;
    return true;
}

bool QWConjugator::getVerb(qwstring const& infinitive, QWVerb& verb)
{
    unsigned long offset = 0;
    return findVerb(infinitive, offset, verb);
}

void QWConjugator::getVerbsByPrefix(qwstring const& prefix, QWList<qwstring>& out, bool clear, unsigned long max)
{
    if (clear) out.clear();
    qwstring k = prefix;
    normalizeVerbKey(k, true, true);
    if (k.empty()) return;

    // Every infinitive that begins with k sorts at or after k, so the listing starts at the first
    // record of the run equal to k, or where k would stand.
    QWVerb verb;
    unsigned long firstOfRun;
    unsigned long hit;
    unsigned long insertion;
    unsigned long pos = searchVerb(k, verb, firstOfRun, hit, insertion) ? firstOfRun : insertion;

    unsigned long const size = segmentSize(kQWCVerbSegment);
    unsigned long count = max > 0 ? out.size() : 0;
    qwstring text;
    for (; pos < size; pos = nextRecordStart(kQWCVerbSegment, pos, size)) {
        readVerb(pos, verb);
        text = verb.getInfinitive();
        normalizeVerbKey(text, true, true);
        if (!startsWith(text, k)) break;
        if (max > 0 && count >= max) break;
        text = verb.getInfinitive();
        removeVerbMarkers(text);
        out.push_back(text);
        ++count;
    }
}
