// Approximate matching in one module: the headwords that share the searched text's first letters,
// have about its length and lie within a small weighted edit distance, best first.
//
// Only the block of headwords that begin with the prefix is read (the scan stops at the first
// that does not), the length filter spares most distance computations, and the distance runs in
// the module's fixed 16 x 16 matrix without allocating.
#include "qwd.h"

#include "qwfile.h"

namespace {

qwstring foldedForMatching(qwstring const& s)
{
    qwstring f(s);
    f.tobase();
    f.toupper();
    return f;
}

}  // namespace

uint16_t QWD::editDistance(qwstring const& a, qwstring const& b)
{
    unsigned long const aLength = static_cast<unsigned long>(a.length());
    unsigned long const bLength = static_cast<unsigned long>(b.length());
    unsigned long const n = aLength + 1 < kEditDistanceLimit ? aLength + 1 : kEditDistanceLimit;
    unsigned long const m = bLength + 1 < kEditDistanceLimit ? bLength + 1 : kEditDistanceLimit;
    for (unsigned long i = 0; i < n; ++i) mMatrix[i][0] = static_cast<uint16_t>(i);
    for (unsigned long j = 0; j < m; ++j) mMatrix[0][j] = static_cast<uint16_t>(j);
    if (m < 2) return mMatrix[n - 1][m - 1];

    // The code points of a, decoded once.
    unsigned long aChars[kEditDistanceLimit];
    qwstring_iterator ai = a.begin();
    for (unsigned long i = 1; i < n; ++i, ++ai) aChars[i] = *ai;
    qwstring_iterator bj = b.begin();
    for (unsigned long j = 1; j < m; ++j, ++bj) {
        unsigned long const bChar = *bj;
        for (unsigned long i = 1; i < n; ++i) {
            unsigned int const cost = aChars[i] == bChar ? 0 : 2;  // a substitution = delete + insert
            unsigned int best = mMatrix[i - 1][j] + 1u;
            if (mMatrix[i][j - 1] + 1u < best) best = mMatrix[i][j - 1] + 1u;
            if (mMatrix[i - 1][j - 1] + cost < best) best = mMatrix[i - 1][j - 1] + cost;
            mMatrix[i][j] = static_cast<uint16_t>(best);
        }
    }
    return mMatrix[n - 1][m - 1];
}

void QWD::getApproximateMatches(qwstring const& text, QWLanguage language, unsigned long prefixLength,
                                QWList<qwstring>& out)
{
    out.clear();
    if (!open(QWFile::kQWReadOnly)) return;
    qwstring const key = foldedForMatching(text);
    qwstring const prefix = key.substr(0, static_cast<int>(prefixLength == 0 ? 2 : prefixLength));

    qwstring headword;
    unsigned long min, max, position;
    searchHeadword(prefix, language, headword, min, max, position);

    QWList<QWPair<unsigned long, qwstring>> ranked;
    unsigned long accepted = 0;
    long const keyLength = key.length();
    while (position < max && accepted < kMaxApproximateMatches) {
        readHeadword(headword, position);
        qwstring const candidate = foldedForMatching(headword);
        if (!qw_startswith(candidate, prefix)) break;
        long const difference = candidate.length() - keyLength;
        if (difference >= -1 && difference <= 1) {
            unsigned long const distance = editDistance(candidate, key);
            if (distance <= 2) {
                ranked.insert(QWPair<unsigned long, qwstring>(distance, headword));
                ++accepted;
            }
        }
        position = nextRecord(kQWDHeadwordSegment, position, max);
    }
    for (QWList<QWPair<unsigned long, qwstring>>::const_iterator it = ranked.begin(); !it.isAtEnd(); ++it)
        out.push_back(it->mSecond);
}
