// Verb look-up: comparing typed texts with stored infinitives, decoding verb records, and the
// binary search over the verb segment, which is searched in place (no index is built). A probe
// compares the key with a record's infinitive character by character where it stands and stops
// at the first character that decides; record starts are found from the 0x00 separators around
// it, never looking past the search's bounds. Only the record a look-up returns is decoded, so a
// damaged segment (a text without its terminator, records without separators) costs a look-up
// the same few probes as a sound one.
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

unsigned long foldLetter(unsigned long c, bool lower, bool base)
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
        while (!a.isAtEnd() && isSkipped(ca = foldLetter(*a, lower, base))) ++a;
        while (!b.isAtEnd() && isSkipped(cb = foldLetter(*b, lower, base))) ++b;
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
        unsigned long c = foldLetter(*it, lower, base);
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
    unsigned long const segmentEnd = segmentSize(kQWCVerbSegment);
    verb.reset();
    if (offset >= segmentEnd) {
        ReportAssertion("offset < mSegmentedFile.getSegmentSize( kQWCVerbSegment )", __FILE__, __LINE__);
        return;
    }
    // The record ends at its 0x00: a text that lacks its 0x01 stops there instead of running on
    // through every record behind it. The class ID is read whatever it is (a 0 there is reported).
    unsigned long const size = recordEnd(kQWCVerbSegment, offset + 1, segmentEnd);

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

void QWConjugator::readInfinitive(unsigned long start, qwstring& out)
{
    unsigned long const segmentEnd = segmentSize(kQWCVerbSegment);
    unsigned long offset = start + 1;  // past the class ID
    readText(kQWCVerbSegment, offset, recordEnd(kQWCVerbSegment, offset, segmentEnd), 0x01, out);
}

int QWConjugator::compareVerbPassAt(qwstring const& key, unsigned long start, bool lower, bool base, bool& bothEnded)
{
    unsigned long const size = segmentSize(kQWCVerbSegment);
    unsigned long offset = start + 1;  // past the class ID
    // The infinitive's next character; false at its 0x01, at the record's 0x00 or at the
    // segment's end. Decoded as readVerb decodes it, but without reports: a damaged record is
    // reported once, when a look-up returns it and reads it whole.
    auto next = [&](unsigned long& c) -> bool {
        if (offset >= size) return false;
        unsigned char const lead = mSegmentedFile.getByte(kQWCVerbSegment, offset);
        if (lead <= 0x01) return false;
        ++offset;
        if (lead < 0x80) {
            c = lead;
            return true;
        }
        int n;
        unsigned long value;
        if (lead < 0xE0) {
            n = 1;
            value = lead & 0x1F;
        } else if (lead < 0xF0) {
            n = 2;
            value = lead & 0x0F;
        } else if (lead < 0xF8) {
            n = 3;
            value = lead & 0x07;
        } else if (lead < 0xFC) {
            n = 4;
            value = lead & 0x03;
        } else if (lead < 0xFE) {
            n = 5;
            value = lead & 0x01;
        } else {
            c = 0xFFFD;
            return true;
        }
        for (int i = 0; i < n; ++i) {
            // A character cut short by the record's or the segment's end is not one.
            if (offset >= size) return false;
            unsigned char const following = mSegmentedFile.getByte(kQWCVerbSegment, offset);
            if (following == 0) return false;
            ++offset;
            value = (value << 6) | (following & 0x3F);
        }
        c = value;
        return true;
    };

    qwstring_iterator a = key.begin();
    unsigned long ca = 0;
    unsigned long cb = 0;
    bool infinitiveEnded = false;
    for (;;) {
        while (!a.isAtEnd() && isSkipped(ca = foldLetter(*a, lower, base))) ++a;
        for (;;) {
            unsigned long raw = 0;
            if (!next(raw)) {
                infinitiveEnded = true;
                break;
            }
            if (!isSkipped(cb = foldLetter(raw, lower, base))) break;
        }
        if (a.isAtEnd() || infinitiveEnded || ca != cb) break;
        ++a;
    }
    bothEnded = a.isAtEnd() && infinitiveEnded;
    if (a.isAtEnd()) return infinitiveEnded ? 0 : -1;
    if (infinitiveEnded) return 1;
    unsigned long const ra = qw_rank(ca, kQWNoLanguage);
    unsigned long const rb = qw_rank(cb, kQWNoLanguage);
    return ra < rb ? -1 : (ra == rb ? 0 : 1);
}

int QWConjugator::compareVerbAt(qwstring const& key, unsigned long start, bool lower, bool baseOnly)
{
    bool bothEnded = false;
    int const byBase = compareVerbPassAt(key, start, lower, true, bothEnded);
    if (baseOnly || !bothEnded) return byBase;
    return compareVerbPassAt(key, start, lower, false, bothEnded);
}

bool QWConjugator::findVerb(qwstring const& key, unsigned long& offset, QWVerb& verb)
{
    auto compare = [this, &key](unsigned long start) { return compareVerbAt(key, start, true, true); };
    unsigned long firstOfRun;
    unsigned long hit;
    unsigned long insertion;
    unsigned long const size = segmentSize(kQWCVerbSegment);
    if (!searchSortedSegment(kQWCVerbSegment, compare, firstOfRun, hit, insertion)) {
        offset = insertion;
        // The verb where the key would stand, or none past the last record (or in a segment too
        // short to hold one).
        if (size > 1 && insertion < size)
            readVerb(insertion, verb);
        else
            verb.reset();
        return false;
    }

    // Prefer the record that matches exactly, case and accents and all.
    for (unsigned long pos = firstOfRun; pos < size; pos = nextRecordStart(kQWCVerbSegment, pos, size)) {
        if (compareVerbAt(key, pos, true, true) != 0) break;
        if (compareVerbAt(key, pos, false, false) == 0) {
            offset = pos;
            readVerb(pos, verb);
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
    // record that k does not sort after: the first of the run equal to k, or where k would stand.
    unsigned long const size = segmentSize(kQWCVerbSegment);
    auto compare = [this, &k](unsigned long start) { return compareVerbAt(k, start, true, true); };
    unsigned long pos = size > 1 ? lowerBound(kQWCVerbSegment, compare, 0, size) : size;

    unsigned long count = max > 0 ? out.size() : 0;
    qwstring infinitive;
    qwstring text;
    for (; pos < size; pos = nextRecordStart(kQWCVerbSegment, pos, size)) {
        readInfinitive(pos, infinitive);
        text = infinitive;
        normalizeVerbKey(text, true, true);
        if (!qw_startswith(text, k)) break;
        if (max > 0 && count >= max) break;
        removeVerbMarkers(infinitive);
        out.push_back(infinitive);
        ++count;
    }
}
