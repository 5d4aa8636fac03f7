// Stems and infinitives for a typed word form. getStemsForForm strips endings with the stemming
// models (any word class: plurals, feminines); getInfinitivesForForm leads a verb form back to its
// infinitives: irregular forms from the stem segment first, then candidate verbs guessed from the
// word's first letters (with the spellings their stems take in conjugation: pued- for pod-),
// conjugated for the suffix models that the form's endings select.
//
// The candidate search is bounded: at most 100 verbs are conjugated per form, and once one matched
// the search ends after the eighth. The stemmer and the conjugation dialog's verb list rely on
// those limits and on addUniqueStem's identity (form, root and label) for their results.
//
// Any file, also one crafted to be slow, gets answers in time near-linear in what it holds: the
// answers are kept free of duplicates through a sorted index (QWConjugatorStemSet), the stemming
// models of a key are sorted once, and each candidate verb meets only the tenses and persons that
// the suffix models of its own class name, each once, within a cap on the conjugations of a look-up.
#include "qwconjugator.h"

#include "qwassert.h"
#include "qwcharacters.h"
#include "qwconjugatorstemset.h"
#include "qwutilities.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

int const kMaxCandidateVerbs = 100;
int const kVerbsAfterMatch = 8;

bool sameForm(qwstring const& a, qwstring const& b) { return a.compare(b, true, true, kQWNoLanguage) == 0; }


// word with n letters from start replaced by text, clamped to the letters the word has.
qwstring replaced(qwstring const& word, int start, int n, char const* text)
{
    qwstring s = word;
    if (start > s.length()) start = s.length();
    if (start + n > s.length()) n = s.length() - start;
    s.replace(start, n, text);
    return s;
}

qwstring removed(qwstring const& word, int at) { return replaced(word, at, 1, ""); }

// How many characters a and b share from their starts.
int sharedStart(qwstring const& a, qwstring const& b, bool lower, bool base)
{
    int n = 0;
    qwstring_iterator i = a.begin();
    qwstring_iterator j = b.begin();
    for (; !i.isAtEnd() && !j.isAtEnd(); ++i, ++j, ++n) {
        unsigned long x = *i;
        unsigned long y = *j;
        if (base) {
            x = qw_base(x);
            y = qw_base(y);
        }
        if (lower) {
            x = qw_tolower(x);
            y = qw_tolower(y);
        }
        if (x != y) break;
    }
    return n;
}

}  // namespace

void QWConjugator::addUniqueStem(QWStem const& stem, QWList<QWStem>& out)
{
    for (QWList<QWStem>::const_iterator it = out.begin(); !it.isAtEnd(); ++it) {
        if (it->mForm == stem.mForm && it->mRoot == stem.mRoot && it->mLabel == stem.mLabel) return;
    }
    out.push_back(stem);
}

// ---- Searches of the sorted tables ----

template <class Visit>
bool QWConjugator::forEachRecordOfForm(unsigned long segment, unsigned long skip, qwstring const& key, Visit visit)
{
    unsigned long const size = segmentSize(segment);
    if (size <= 1) return false;
    qwstring form;
    auto compare = [this, segment, skip, &key, &form](unsigned long start) {
        return compareFormAt(segment, skip, key, start, form);
    };
    bool found = false;
    for (unsigned long pos = lowerBound(segment, compare, 0, size); pos < size;
         pos = nextRecordStart(segment, pos, size)) {
        if (compare(pos) != 0) break;
        visit(pos);
        found = true;
    }
    return found;
}

int QWConjugator::compareFormAt(unsigned long segment, unsigned long skip, qwstring const& key, unsigned long start,
                                qwstring& scratch)
{
    // The form alone, bounded by the record's 0x00: the rest of the record is read only for the
    // records a search returns.
    unsigned long offset = start + skip;
    readText(segment, offset, recordEnd(segment, offset, segmentSize(segment)), 0x01, scratch);
    return key.compare(scratch, true, true, kQWNoLanguage);
}

bool QWConjugator::getStemmingModels(qwstring const& key, QWList<QWStemmingModel>& out)
{
    out.clear();
    QWStemmingModel model;
    bool const found =
        forEachRecordOfForm(kQWCStemmingModelSegment, 1, key, [&](unsigned long pos) {  // past the form type
            readStemmingModel(pos, model);
            out.push_back(model);
        });
    // In order and without repeats, as inserting them one by one in record order would leave
    // them, but sorted once: a key can have thousands of records.
    uint64_t* const comparisons = comparisonCount();
    out.sortUnique([comparisons](QWStemmingModel const& a, QWStemmingModel const& b) {
        if (comparisons) ++*comparisons;
        return a < b;
    });
    return found;
}

bool QWConjugator::getStemsForKey(qwstring const& key, QWList<QWStem>& out)
{
    QWConjugatorStemSet set(out, comparisonCount());
    return collectStemsForKey(key, set);
}

bool QWConjugator::collectStemsForKey(qwstring const& key, QWConjugatorStemSet& out)
{
    QWStem stem;
    return forEachRecordOfForm(kQWCStemSegment, 2, key, [&](unsigned long pos) {  // past tense and person
        stem.mLabel = "v.";
        stem.mPartOfSpeech = 6;
        readStem(pos, stem);
        out.add(stem);
    });
}

bool QWConjugator::findSuffixRun(qwstring const& key, unsigned long& hit, unsigned long& first, unsigned long& last)
{
    QWSuffixModel const* models = mSuffixModels.get();
    if (!models) return false;
    // Signed bounds over the models actually read: an empty table, or a key before the first
    // model, must end the search instead of wrapping.
    long lo = 0;
    long hi = static_cast<long>(mNSuffixModelsRead) - 1;
    while (lo <= hi) {
        long const mid = lo + (hi - lo) / 2;
        int const r = key.compare(models[mid].mSuffix, true, true, kQWNoLanguage);
        if (r < 0) {
            hi = mid - 1;
        } else if (r > 0) {
            lo = mid + 1;
        } else {
            long below = mid;
            while (below > 0 && sameForm(key, models[below - 1].mSuffix)) --below;
            long above = mid;
            while (above + 1 < static_cast<long>(mNSuffixModelsRead) && sameForm(key, models[above + 1].mSuffix))
                ++above;
            hit = static_cast<unsigned long>(mid);
            first = static_cast<unsigned long>(below);
            last = static_cast<unsigned long>(above);
            return true;
        }
    }
    return false;
}

bool QWConjugator::getSuffixModels(qwstring const& key, QWList<QWSuffixModel>& out)
{
    out.clear();
    unsigned long hit = 0;
    unsigned long first = 0;
    unsigned long last = 0;
    if (!findSuffixRun(key, hit, first, last)) return false;
    // The model hit first, then the equal ones below it, then those above it.
    QWSuffixModel const* const models = mSuffixModels.get();
    out.push_back(models[hit]);
    for (unsigned long i = hit; i > first; --i) out.push_back(models[i - 1]);
    for (unsigned long i = hit + 1; i <= last; ++i) out.push_back(models[i]);
    return true;
}

// ---- Stems through the stemming models ----

void QWConjugator::getStemsForForm(qwstring const& form, QWList<QWStem>& out)
{
    QWStem stem;
    stem.mType = kQWStemmingStemType;
    stem.mForm = form;
    normalizeVerbKey(stem.mForm, false, false);

    // R is the reversed word, shortened letter by letter into a reversed ending with a hyphen;
    // the letters taken off go to P, the part of the word in front of the ending.
    qwstring r = stem.mForm;
    QWUtilities::reverse(r);
    qwstring p;
    QWList<QWStemmingModel> models;
    QWConjugatorStemSet stems(out, comparisonCount());
    while (r.length() > 1) {
        getStemmingModels(r, models);
        for (QWList<QWStemmingModel>::const_iterator m = models.begin(); !m.isAtEnd(); ++m) {
            if (m->mRoot.empty())
                stem.mRoot = p;
            else if (m->mRoot[0] == '-')
                stem.mRoot = p + m->mRoot.substr(1);
            else
                stem.mRoot = m->mRoot;
            stem.mFormType = m->mFormType;
            stem.mGender = m->mGender;
            stem.mLabel = m->mLabel;
            stem.mPartOfSpeech = m->mPartOfSpeech;
            stems.add(stem);
        }
        if (r.length() > 0 && r[r.length() - 1] == '-') {
            r.erase(r.length() - 1, 1);
            p += r[r.length() - 1];
            r.erase(r.length() - 1, 1);
        }
        r += static_cast<unsigned long>('-');
    }
}

// ---- Candidate verbs ----

void QWConjugator::getCandidateStems(qwstring const& word, QWList<qwstring>& out)
{
    out.clear();
    out.push_back(word);
    int p = -1;
    for (int at = 0; at < 2 && at < word.length(); ++at) {
        if (qw_isvowel(word[at])) p = at;
    }
    if (p < 0) return;
    unsigned long const v = word[p];
    unsigned long const prev = qw_charat(word, p - 1);
    unsigned long const next = qw_charat(word, p + 1);
    // Replacing letters from p - 1 needs a letter there.
    auto before = [p]() { return QW_CHECK(p > 0); };

    switch (getLanguage()) {
    case kQWFrench:
        if (qw_tolower(v) == 'i') {
            qwstring s = replaced(word, p, 1, v == 'i' ? "y" : "Y");
            normalizeVerbKey(s, true, true);
            out.add(s);
        }
        break;
    case kQWSpanish:
        if (v == 'e' && prev == 'u') {
            if (before()) {
                out.add(replaced(word, p - 1, 2, "o"));
                out.add(replaced(word, p - 1, 2, "u"));
            }
        } else if (v == 'e' && prev == 'i') {
            if (before()) out.add(removed(word, p - 1));
        } else if (v == 'i') {
            out.add(replaced(word, p, 1, "e"));
            if (next == 'e') out.add(removed(word, p));
        } else if (v == 'u') {
            out.add(replaced(word, p, 1, "o"));
            if (next == 'e') {
                out.add(replaced(word, p, 2, "o"));
                out.add(replaced(word, p, 2, "u"));
                if (prev == 'h' && before()) out.add(replaced(word, p - 1, 3, "o"));
            }
        }
        break;
    case kQWGerman:
        if (v == 'i') {
            out.add(replaced(word, p, 1, "e"));
            if (prev == 'b') {
                if (next != 'e') break;
                if (qw_charat(word, p + 2) == 'r' && before()) out.add(replaced(word, p - 1, 4, "bar"));
                out.add(removed(word, p));
            } else if (next == 'e') {
                out.add(removed(word, p));
            }
        } else if (v == 'e' && prev == 'i') {
            if (before()) out.add(removed(word, p - 1));
        }
        break;
    case kQWItalian:
        if (v == 'e') {
            out.add(replaced(word, p, 1, "u"));
            if (prev == 'i' && before()) out.add(removed(word, p - 1));
        } else if (v == 'i' && next == 'e') {
            out.add(removed(word, p));
        }
        break;
    case kQWPortuguese:
        if (v == 'i') out.add(replaced(word, p, 1, "e"));
        else if (v == 'o') out.add(replaced(word, p, 1, "u"));
        else if (v == 'u') out.add(replaced(word, p, 1, "o"));
        break;
    default: break;
    }
}

namespace {

// The longest beginning text shares with one of the candidate spellings.
int matchScore(qwstring const& text, QWConjugator::CandidateContext const& context)
{
    int best = 0;
    for (QWList<qwstring>::const_iterator r = context.mCandidates.begin(); !r.isAtEnd(); ++r) {
        int const shared = sharedStart(text, *r, context.mLower, context.mBase);
        if (shared > best) best = shared;
    }
    return best;
}

// Higher score first; equal scores in text order.
int compareScores(int ma, int mb, qwstring const& a, qwstring const& b)
{
    if (ma < mb) return 1;
    if (mb < ma) return -1;
    if (a == b) return 0;
    return a < b ? -1 : 1;
}

// A candidate verb with its score, computed once: sorting hundreds of verbs (every verb in dé-)
// would otherwise recompute both scores in every comparison.
struct ScoredVerb {
    qwstring mInfinitive;
    int mScore = 0;
};

int compareScoredVerbs(ScoredVerb const& a, ScoredVerb const& b, void*)
{
    return compareScores(a.mScore, b.mScore, a.mInfinitive, b.mInfinitive);
}

// A tense and person that the suffix models of the typed form name for a class, and where the
// first model naming them stands in the list of those models.
struct ModelUse {
    unsigned long mClassID;
    int mTense;
    int mPerson;
    unsigned long mIndex;
};

// The models of the typed form, in list order, grouped by class: each class's tenses and persons
// in the order of their first models, each once. A verb is conjugated for a tense and person the
// same way whichever model names them, so a repeat can only find again what the first found.
// Built in time linear in the models: classes, tenses and persons are bytes.
class ModelUses {
public:
    // Takes the models' positions in the suffix table, in list order. False without memory.
    bool build(QWSuffixModel const* table, unsigned long const* positions, unsigned long count)
    {
        mCount = count;
        if (count == 0) return true;
        mUses.reset(new (std::nothrow) ModelUse[count]);
        if (!mUses) return false;
        // Where each class's uses start: a counting sort keeps list order within a class. Only
        // the classes from the lowest to the highest named are visited.
        mLow = kClasses;
        mHigh = 0;
        for (unsigned long i = 0; i < count; ++i) {
            unsigned long const id = classOf(table[positions[i]]);
            if (id < mLow) mLow = id;
            if (id > mHigh) mHigh = id;
        }
        for (unsigned long id = mLow; id <= mHigh + 1; ++id) mStart[id] = 0;
        for (unsigned long i = 0; i < count; ++i) ++mStart[classOf(table[positions[i]]) + 1];
        for (unsigned long id = mLow; id <= mHigh; ++id) mStart[id + 1] += mStart[id];
        unsigned long next[kClasses];
        for (unsigned long id = mLow; id <= mHigh; ++id) next[id] = mStart[id];
        for (unsigned long i = 0; i < count; ++i) {
            QWSuffixModel const& m = table[positions[i]];
            mUses[next[classOf(m)]++] = ModelUse{m.mClassID, m.mTense, m.mPerson, i};
        }
        // Repeats dropped class by class: by a look at the uses kept so far while a class has
        // few, else with one bit per tense and person (cleared after the class).
        std::unique_ptr<unsigned char[]> seen;
        for (unsigned long id = mLow; id <= mHigh; ++id) {
            unsigned long kept = mStart[id];
            bool const many = next[id] - mStart[id] > kFewUses;
            if (many && !seen) {
                seen.reset(new (std::nothrow) unsigned char[65536 / 8]());
                if (!seen) return false;
            }
            for (unsigned long i = mStart[id]; i < next[id]; ++i) {
                unsigned const bit = pairOf(mUses[i]);
                bool repeat = false;
                if (many) {
                    repeat = (seen[bit / 8] & (1u << (bit % 8))) != 0;
                    seen[bit / 8] = static_cast<unsigned char>(seen[bit / 8] | (1u << (bit % 8)));
                } else {
                    for (unsigned long k = mStart[id]; k < kept && !repeat; ++k) repeat = pairOf(mUses[k]) == bit;
                }
                if (!repeat) mUses[kept++] = mUses[i];
            }
            if (many)
                for (unsigned long i = mStart[id]; i < kept; ++i) seen[pairOf(mUses[i]) / 8] = 0;
            mEnd[id] = kept;
        }
        return true;
    }

    // How many models the list held, repeats included.
    unsigned long count() const { return mCount; }

    // The uses of one class: [begin, end).
    ModelUse const* begin(unsigned long classID) const { return named(classID) ? mUses.get() + mStart[classID] : nullptr; }
    ModelUse const* end(unsigned long classID) const { return named(classID) ? mUses.get() + mEnd[classID] : nullptr; }

private:
    // Class IDs, tenses and persons are read from single bytes.
    static unsigned long const kClasses = 256;
    // A class with more uses than this drops its repeats through a bitmap.
    static unsigned long const kFewUses = 16;
    bool named(unsigned long classID) const { return mUses && classID >= mLow && classID <= mHigh; }
    static unsigned long classOf(QWSuffixModel const& m) { return m.mClassID < kClasses ? m.mClassID : 0; }
    static unsigned pairOf(ModelUse const& u)
    {
        return (static_cast<unsigned>(u.mTense) & 0xFF) << 8 | (static_cast<unsigned>(u.mPerson) & 0xFF);
    }

    std::unique_ptr<ModelUse[]> mUses;
    unsigned long mCount = 0;
    unsigned long mLow = 1;   // the lowest and highest class named; none when mLow > mHigh
    unsigned long mHigh = 0;
    unsigned long mStart[kClasses + 1];  // set from mLow to mHigh + 1
    unsigned long mEnd[kClasses];        // set from mLow to mHigh
};

}  // namespace

int QWConjugator::compareByMatch(qwstring const& a, qwstring const& b, void* context)
{
    int ma = 0;
    int mb = 0;
    if (QW_CHECK(context != 0)) {
        CandidateContext const& c = *static_cast<CandidateContext const*>(context);
        ma = matchScore(a, c);
        mb = matchScore(b, c);
    }
    return compareScores(ma, mb, a, b);
}

// ---- Infinitives of a verb form ----

bool QWConjugator::matchForms(QWVerb const& verb, int tense, int person, qwstring const& infinitive, QWStem& stem,
                              QWConjugatorStemSet& out)
{
    if (mWork) ++mWork->conjugations;
    QWList<qwstring> forms;
    getConjugation(verb, tense, person, forms);
    bool matched = false;
    for (QWList<qwstring>::const_iterator f = forms.begin(); !f.isAtEnd(); ++f) {
        if (!sameForm(stem.mForm, *f)) continue;
        matched = true;
        stem.mRoot = infinitive;
        stem.mTense = tense;
        stem.mPerson = person;
        out.add(stem);
    }
    return matched;
}

void QWConjugator::getInfinitivesForForm(qwstring const& form, QWList<QWStem>& out, int mode)
{
    qwstring f = form;
    normalizeVerbKey(f, true, true);
    if (f.empty()) return;
    QWConjugatorStemSet stems(out, comparisonCount());
    // Irregular forms listed in the stem segment come first.
    collectStemsForKey(f, stems);
    if (f.length() == 1) return;

    CandidateContext context;
    context.mLower = true;
    context.mBase = true;
    getCandidateStems(f, context.mCandidates);
    QWList<qwstring> listed;
    for (QWList<qwstring>::const_iterator c = context.mCandidates.begin(); !c.isAtEnd(); ++c)
        getVerbsByPrefix(c->substr(0, 2), listed, false, 0);
    // The order of a merge sort by compareByMatch, with each verb's score computed once.
    QWList<ScoredVerb> verbs;
    for (QWList<qwstring>::const_iterator v = listed.begin(); !v.isAtEnd(); ++v) {
        ScoredVerb scored;
        scored.mInfinitive = *v;
        scored.mScore = matchScore(*v, context);
        verbs.push_back(scored);
    }
    verbs.mergeSort(compareScoredVerbs, nullptr);

    // The suffix models of the empty ending, then of ever longer endings of the form, each run
    // in getSuffixModels's order; first the runs, then the positions they hold.
    int const nKeys = f.length() + 1;
    std::unique_ptr<unsigned long[]> runs(new (std::nothrow) unsigned long[3 * static_cast<unsigned long>(nKeys)]);
    if (!runs) return;
    unsigned long nModels = 0;
    for (int k = 0; k < nKeys; ++k) {
        qwstring key = f.substr(f.length() - k);
        QWUtilities::reverse(key);
        unsigned long* const run = &runs[3 * static_cast<unsigned long>(k)];
        if (findSuffixRun(key, run[0], run[1], run[2])) {
            nModels += run[2] - run[1] + 1;
        } else {
            run[1] = 1;  // empty
            run[2] = 0;
        }
    }
    std::unique_ptr<unsigned long[]> positions(new (std::nothrow) unsigned long[nModels ? nModels : 1]);
    if (!positions) return;
    unsigned long n = 0;
    for (int k = 0; k < nKeys; ++k) {
        unsigned long const* const run = &runs[3 * static_cast<unsigned long>(k)];
        if (run[1] > run[2]) continue;
        positions[n++] = run[0];
        for (unsigned long i = run[0]; i > run[1]; --i) positions[n++] = i - 1;
        for (unsigned long i = run[0] + 1; i <= run[2]; ++i) positions[n++] = i;
    }
    ModelUses uses;
    if (!uses.build(mSuffixModels.get(), positions.get(), nModels)) return;

    QWStem stem;
    stem.mType = kQWVerbStemType;
    stem.mForm = f;
    stem.mLabel = "v.";
    stem.mPartOfSpeech = 6;
    stem.mFormType = kQWCStemmingFirstForm;
    stem.mGender = 13;

    QWLanguage const language = getLanguage();
    int tried = 0;
    int matches = 0;
    int modelConjugations = 0;
    QWVerb verb;
    unsigned long offset = 0;
    for (QWList<ScoredVerb>::const_iterator scored = verbs.begin(); !scored.isAtEnd() && tried < kMaxCandidateVerbs;
         ++scored) {
        qwstring const* const v = &scored->mInfinitive;
        ++tried;
        findVerb(*v, offset, verb);
        bool nextVerb = false;
        for (int t = 74; isNonFiniteTense(t, language) && !nextVerb; ++t) {
            if (!matchForms(verb, t, kQWC1p, *v, stem, stems)) continue;
            ++matches;
            if (mode == 0) return;
            if (mode == 1) nextVerb = true;
        }
        if (nextVerb || uses.count() == 0) continue;
        // The search ends at the first model a verb meets, of whatever class, once a verb
        // matched and more than eight were tried.
        if (matches > 0 && tried > kVerbsAfterMatch) return;
        for (ModelUse const* u = uses.begin(verb.getClassID()); u != uses.end(verb.getClassID()); ++u) {
            if (modelConjugations >= kMaxModelConjugations) return;
            ++modelConjugations;
            if (!matchForms(verb, u->mTense, u->mPerson, *v, stem, stems)) continue;
            ++matches;
            if (mode == 0) return;
            if (mode == 1) break;
            // All matches: the model behind this one, whatever its class, meets the end above.
            if (tried > kVerbsAfterMatch && u->mIndex + 1 < uses.count()) return;
        }
    }
}
