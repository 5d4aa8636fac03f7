// The conjugator: every verb question of the engine, answered from one conjugation file (".qwc")
// at a time. doc/conjugation-format.md describes the file.
//
// A conjugator is unbound (no path), bound but closed (the path of a file whose header was
// accepted), or open (all nine segments open, the class and suffix tables built). setFile binds
// and checks the header; load opens and builds the tables; open does both, and is cheap when
// the file is already open, because the data manager calls it before every question. close
// keeps path and header, so the next open of the same path goes straight to load, which checks
// the header again (the file may have been replaced in between).
//
// The file is untrusted. Every record is decoded byte by byte from the segments with reads that
// never pass a segment's end; a broken record is reported through ReportAssertion and decoded as
// far as it goes. A file that is refused leaves the conjugator unbound, and every look-up then
// runs against empty segments: verbs are not found, lists stay empty.
//
// The conjugator is built in parts: this header declares the file and its records, the verb
// look-up (qwconjugatorverbs.cpp), and is where the stem search, the tense and person questions
// and the conjugation rules join as further members.
//
// One thread at a time: reading loads blocks into the segmented file.
#ifndef QWCONJUGATOR_H
#define QWCONJUGATOR_H

#include "qwconjugatorcodes.h"
#include "qwcontainers.h"
#include "qwlanguage.h"
#include "qwsegmentedfile.h"
#include "qwstem.h"
#include "qwstemmingmodel.h"
#include "qwstring.h"
#include "qwsuffixmodel.h"
#include "qwverb.h"
#include "qwverbmodel.h"

#include <cstdint>
#include <memory>

class QWCompressor;
class QWConjugatorStemSet;

// What the stemmed look-ups did apart from reading the file, for tests and benchmarks that bound
// their work: the comparisons of stems and of stemming models made to keep an answer in order and
// free of duplicates, and the forms conjugated to try candidate verbs.
struct QWConjugatorWork {
    uint64_t comparisons = 0;
    uint64_t conjugations = 0;
};

// Segment 0 as read; the three unused words stay 0.
struct QWConjugatorHeader {
    unsigned long mMagic;          // 16 bits in the file
    unsigned long mLanguage;       // 16 bits in the file
    unsigned long mReserved;       // kept, never interpreted
    unsigned long mVersion;        // top byte 0x70
    unsigned long mNVerbClasses;   // one more than the highest class ID, at most 256
    unsigned long mNSuffixModels;  // records in segment 7
    unsigned long mUnused[3];
};

class QWConjugator {
public:
    // A new, unbound conjugator, or null when memory runs out.
    static QWConjugator* create();

    QWConjugator();
    ~QWConjugator();
    QWConjugator(QWConjugator const&) = delete;
    QWConjugator& operator=(QWConjugator const&) = delete;

    // The data manager's compressor, shared by every container file; not owned.
    void setCompressor(QWCompressor* compressor);
    // Counts what later look-ups read from the file into count (null stops counting; not owned),
    // for tests and benchmarks that bound their work. It stays set across open and close.
    void setReadCount(QWReadCount* count) { mSegmentedFile.setReadCount(count); }
    // Counts the work of later stemmed look-ups into count (null stops counting; not owned).
    void setWorkCount(QWConjugatorWork* count) { mWork = count; }

    // ---- The file ----

    // Binds the conjugator to the file at path and checks its header: nine segments, a header
    // of 20 bytes, magic 0xDADA, a version word with top byte 0x70, at most 256 classes. True at
    // once when path is the bound path (compared by code points). A refused file leaves the
    // conjugator unbound, so it is checked, and refused, again on every later call.
    bool setFile(qwstring const& path);
    // Opens all nine segments of the bound file, checks the header again and builds the class
    // and suffix tables. True at once when already open. A header that no longer passes, or a
    // suffix count larger than segment 7, closes and unbinds.
    bool load();
    // setFile, then load.
    bool open(qwstring const& path);
    // Closes the file and frees both tables; the path and the header stay.
    void close();
    bool isOpen() const { return mSegmentedFile.isOpen(); }

    QWConjugatorHeader const& getHeader() const { return mHeader; }
    QWLanguage getLanguage() const { return static_cast<QWLanguage>(mHeader.mLanguage); }
    unsigned long getVersion() const { return mHeader.mVersion; }
    qwstring const& getPath() const { return mPath; }

    // ---- Records ----

    // The class with that ID, or null ("no class") for 0, an ID past the class table (both
    // reported), or when the file is not open.
    QWVerbModel const* getVerbModel(unsigned long classID) const;
    // The suffix table, in file order (sorted by suffix); null when the file is not open.
    QWSuffixModel const* getSuffixModels() const { return mSuffixModels.get(); }
    unsigned long getNSuffixModels() const { return mSuffixModels ? mHeader.mNSuffixModels : 0; }

    // The stemming-model record (segment 6) that starts at offset.
    void readStemmingModel(unsigned long offset, QWStemmingModel& model);
    // The stem record (segment 8) that starts at offset: sets mType (verb stem), tense, person,
    // form and root; the caller presets label, part of speech, form type and gender. At or past
    // the segment's end the stem is cleared instead.
    void readStem(unsigned long offset, QWStem& stem);

    // ---- Verb look-up (qwconjugatorverbs.cpp) ----

    // -1, 0 or 1 as key sorts before, equal to or after the stored infinitive. Markers ("+",
    // "·", "¼") and spaces never count, also at the end of either text. Pass 1 compares base
    // letters (lower-cased when lower); unless baseOnly, a tie there is decided by the letters
    // themselves.
    static int compareVerbKeys(qwstring const& key, qwstring const& infinitive, bool lower, bool baseOnly);
    // The search form of a typed text: lower-cased and/or reduced to base letters, markers,
    // spaces and other non-word characters dropped, and an elided front part ("l'", "s'") cut
    // when its apostrophe stands in the first half.
    static void normalizeVerbKey(qwstring& s, bool lower, bool base);
    // The display form of a stored infinitive: "+" and "·" removed, "¼" shown as a space.
    static void removeVerbMarkers(qwstring& s);

    // The verb record (segment 5) that starts at offset.
    void readVerb(unsigned long offset, QWVerb& verb);
    // Binary search for key (lower-case, base letters). Found: true; among records equal that
    // way the one that matches exactly (case and accents) is preferred, with offset on it;
    // without an exact one, verb is the record first hit and offset the first of the equal run.
    // Not found: false; offset is where the key would stand and verb the record there (reset
    // at the segment's end).
    bool findVerb(qwstring const& key, unsigned long& offset, QWVerb& verb);
    // findVerb without the offset.
    bool getVerb(qwstring const& infinitive, QWVerb& verb);
    // Appends, in the file's order, the display form of every infinitive that begins with
    // prefix (both compared in search form). Empties out first when clear; max 0 means no
    // limit, otherwise nothing is appended once out holds max entries.
    void getVerbsByPrefix(qwstring const& prefix, QWList<qwstring>& out, bool clear, unsigned long max);

    // ---- Tenses, persons, conjugation and display texts (qwconjugatordisplay.cpp) ----

    // The language's last tense (73 for a language without rules).
    static int getLastTense(QWLanguage language);
    // The tenses whose forms are stored and asked for under person 37 alone.
    static bool isNonFiniteTense(int tense, QWLanguage language);
    // The tenses the language builds with an auxiliary.
    static bool isCompoundTense(int tense, QWLanguage language);

    // The tenses of the verb's class, ascending, without the non-finite ones unless all.
    void getTenses(QWVerb const& verb, QWList<int>& out, bool all);
    // 73 to the language's last tense, without the non-finite ones unless all.
    void getAllTenses(QWList<int>& out, bool all);
    // Names from the file (tense names, person names); empty for a code out of range.
    void getTenseName(int tense, qwstring& out);
    void getPersonName(int person, qwstring& out);
    // Fixed English descriptions of persons 37..43 ("1st person singular", ...); out keeps its
    // text for a person out of range.
    void getEnglishPersonDescription(int person, qwstring& out);
    // The persons of the tense in the verb's class, in file order; [39] for a verb that has only
    // the third person singular.
    void getPersons(QWVerb const& verb, int tense, QWList<int>& out);

    // Every form of the verb in that tense and person (empties out first); false when none.
    bool getConjugation(QWVerb const& verb, int tense, int person, QWList<qwstring>& out);
    // The first of those forms; out empty and false when none.
    bool getConjugation(QWVerb const& verb, int tense, int person, qwstring& out);
    // One cell of the conjugation table: the pronoun text, the separator (a code point; the
    // dialog passes a tab) and the forms joined by ", ".
    void getConjugationDisplayText(QWVerb const& verb, unsigned long separator, int tense, int person,
                                   qwstring& out);
    // The verb's principal forms and auxiliary, one "name: form" line each.
    void getVerbDetails(QWVerb const& verb, qwstring& out);

    // The English rule's source of a form: the verb's own form for the tense, else the class
    // ending (person 37 in a non-finite tense).
    bool getEnglishEnding(int tense, int person, QWVerb const& verb, QWVerbModel const& model, qwstring& out);
    // The variants for a tense and person: the verb's own forms, else the class endings (with
    // the participle falling back to tense 75 in the Romance languages), split.
    void getFormList(int tense, int person, QWVerb const& verb, QWList<qwstring>& out);
    // Splits a comma-separated variant list; always yields at least one (possibly empty) item.
    static void splitForms(qwstring const& text, QWList<qwstring>& out);

    // ---- Stems and infinitives for a typed form (qwconjugatorstems.cpp) ----

    // Appends the stems (type kQWStemmingStemType) that the stemming models give for form.
    void getStemsForForm(qwstring const& form, QWList<QWStem>& out);
    // Appends the verb stems (type kQWVerbStemType) of form: irregular forms of the stem segment
    // first, then the conjugation matches of at most 100 candidate verbs. mode 0: stop at the
    // first match; 1: at most one match per verb; otherwise all matches. A candidate verb is
    // conjugated once for each tense and person that the suffix models of its class name, and a
    // look-up conjugates no more than kMaxModelConjugations times for suffix models: more than
    // the real files ever need (at most 100 verbs times the tenses and persons that one form's
    // endings name in one class), reached only by files crafted to make a look-up slow.
    void getInfinitivesForForm(qwstring const& form, QWList<QWStem>& out, int mode);
    static int const kMaxModelConjugations = 2000;
    // Empties out, then adds every stemming model whose form string equals key; true when found.
    bool getStemmingModels(qwstring const& key, QWList<QWStemmingModel>& out);
    // Adds (unique) a verb stem for every stem record whose form equals key; true when found.
    bool getStemsForKey(qwstring const& key, QWList<QWStem>& out);
    // Empties out, then adds every suffix model whose suffix equals key; true when found.
    bool getSuffixModels(qwstring const& key, QWList<QWSuffixModel>& out);
    // Spelling variants of the first letters of a normalized word (the word itself first).
    void getCandidateStems(qwstring const& word, QWList<qwstring>& out);
    // The comparator that orders candidate verbs by the longest beginning they share with one of
    // the candidate spellings; context is a CandidateContext.
    static int compareByMatch(qwstring const& a, qwstring const& b, void* context);
    // Appends stem unless a stem with the same form, root and label is already in out.
    static void addUniqueStem(QWStem const& stem, QWList<QWStem>& out);

    // The context of compareByMatch: the candidate spellings and how characters compare.
    struct CandidateContext {
        QWList<qwstring> mCandidates;
        bool mLower;
        bool mBase;
    };

private:
    // ---- Conjugation rules by language (qwconjugatorrules*.cpp) ----
    void conjugateEnglish(QWVerb const& verb, int tense, int person, QWList<qwstring>& out);
    void conjugateFrench(QWVerb const& verb, int tense, int person, QWList<qwstring>& out);
    void conjugateSpanish(QWVerb const& verb, int tense, int person, QWList<qwstring>& out);
    void conjugateGerman(QWVerb const& verb, int tense, int person, QWList<qwstring>& out);
    void conjugateItalian(QWVerb const& verb, int tense, int person, QWList<qwstring>& out);
    void conjugatePortuguese(QWVerb const& verb, int tense, int person, QWList<qwstring>& out);

    // ---- What the Romance rules share (qwconjugatorromance.cpp) ----

    // Changes a stem (and, in German, the ending) for one stem-change type.
    typedef void (QWConjugator::*StemChanger)(qwstring& ending, int type, int tense, int person, qwstring& stem);
    // What sets one Romance language's rules apart.
    struct RomanceRules {
        int lastNonFinite = 79;                       // non-finite tenses are 74..this
        int (*auxiliaryTense)(int tense) = nullptr;    // a compound tense's auxiliary tense, or 0
        unsigned long (*auxiliaryClass)(QWVerb const& verb) = nullptr;
        StemChanger changer = nullptr;
        bool everyType = true;     // every class property 16 acts, not only the first
        bool sections = false;     // verbs may spell persons out in "<Np>...</Np>" sections
        bool genderNotes = false;  // compound forms of essere verbs note the feminine
    };

    // The class of the verb, or an empty class when the file lacks it (reported).
    QWVerbModel const& classOf(QWVerb const& verb) const;
    QWVerbModel const& classByID(unsigned long classID) const;
    // The raw variant text getFormList splits; false when neither verb nor class holds the tense
    // and person.
    bool getFormText(int tense, int person, QWVerb const& verb, qwstring& text);
    // The display infinitive less the class's infinitive ending (property 27).
    void romanceStem(QWVerb const& verb, QWVerbModel const& model, qwstring& stem);
    // The verb's own forms for tense (74 falling back to 75); false when it has none.
    static bool getOwnForms(QWVerb const& verb, int tense, QWList<qwstring>& out);
    // Adds, once each, the stem changed for each ending followed by that ending.
    void buildStemForms(QWVerb const& verb, QWVerbModel const& model, int tense, int person,
                        QWList<qwstring> const& endings, StemChanger changer, bool everyType, QWList<qwstring>& out);
    void conjugateRomance(QWVerb const& verb, int tense, int person, RomanceRules const& rules, QWList<qwstring>& out);
    // Italian per-person sections: true with the person's whole forms added to forms; otherwise
    // false with the endings to build forms from.
    bool sectionForms(QWVerb const& verb, int tense, int person, QWList<qwstring>& forms, QWList<qwstring>& endings);
    void changeStemFrench(qwstring& ending, int type, int tense, int person, qwstring& stem);

    // ---- German and English helpers (qwconjugatorgerman.cpp, qwconjugatorenglish.cpp) ----
    // The verb proper (after its last separable-prefix mark) less the class ending named by
    // endingKey.
    void germanStemLessEnding(QWVerb const& verb, unsigned long endingKey, qwstring& stem);
    // The auxiliary verb's first form for tense and person; empty (reported) when the file lacks
    // the auxiliary.
    void germanAuxiliary(char const* infinitive, int tense, int person, qwstring& out);
    void englishPastForms(QWVerb const& verb, int person, qwstring const& infinitive, QWList<qwstring>& out);
    void englishIngForms(QWVerb const& verb, qwstring const& infinitive, QWList<qwstring>& out);

    // ---- Typed-form helpers (qwconjugatorstems.cpp) ----
    // Adds a verb stem (root infinitive, tense, person) to out for every form of verb in tense
    // and person that equals stem.mForm (case and accents aside); true when one did.
    bool matchForms(QWVerb const& verb, int tense, int person, qwstring const& infinitive, QWStem& stem,
                    QWConjugatorStemSet& out);
    // The run of suffix models whose suffix equals key (as getSuffixModels compares): the model
    // the binary search hit and the first and last of the run, positions in the suffix table.
    bool findSuffixRun(qwstring const& key, unsigned long& hit, unsigned long& first, unsigned long& last);
    // getStemsForKey into an answer already being collected.
    bool collectStemsForKey(qwstring const& key, QWConjugatorStemSet& out);
    uint64_t* comparisonCount() { return mWork ? &mWork->comparisons : nullptr; }

    // ---- Display helpers (qwconjugatordisplay.cpp) ----
    // The n-th zero-terminated name of a name segment; empty (reported) past its end.
    void readNthName(unsigned long segment, unsigned long n, qwstring& out);
    void appendDetailLine(int tense, qwstring const& forms, qwstring& out);

    // ---- Stem changes (qwconjugatorstemchanges.cpp) ----
    void changeStemSpanish(qwstring& ending, int type, int tense, int person, qwstring& stem);
    void changeStemGerman(qwstring& ending, int type, int tense, int person, qwstring& stem);
    void changeStemItalian(qwstring& ending, int type, int tense, int person, qwstring& stem);
    void changeStemPortuguese(qwstring& ending, int type, int tense, int person, qwstring& stem);

    // A segment's size; 0 when the file is not open.
    unsigned long segmentSize(unsigned long segment);
    // The byte at offset, or 0 at and past size (the segment's size given by the caller).
    unsigned char byteAt(unsigned long segment, unsigned long offset, unsigned long size);
    // Reads a UTF-8 text up to the terminator (consumed) or the segment's end into out (made
    // UTF-8); offset ends behind what was read. Empty out when offset is already at the end.
    void readText(unsigned long segment, unsigned long& offset, unsigned long size,
                  unsigned long terminator, qwstring& out);
    // The start of the record that a binary-search probe at pos lands in: the byte after the
    // nearest 0x00 at or before pos, looking back no further than floor (a record start, or 0).
    // A byte that cannot be read counts as the 0x00 getByte gives for it.
    unsigned long probeRecordStart(unsigned long segment, unsigned long pos, unsigned long floor);
    // The byte after the 0x00 that ends the record starting at start, looking no further than
    // limit (then limit + 1).
    unsigned long nextRecordStart(unsigned long segment, unsigned long start, unsigned long limit);
    // The offset of the first 0x00 at or after from, which ends the record that holds from, or
    // size when there is none. No record holds a 0x00, so nothing of a record is read past it.
    unsigned long recordEnd(unsigned long segment, unsigned long from, unsigned long size);

    // Reads segment 0 of the open file into mHeader; false when the file is not one this
    // conjugator can read (segment count, header size, magic, version, class count).
    bool readAndCheckHeader();
    // Forgets the bound file: closed, no path, header as new.
    void unbind();
    void resetHeader();
    void loadVerbModels();
    void loadSuffixModels();

    // Binary search over a sorted segment of records separated by single 0x00 bytes (segments
    // 5, 6 and 8). compare(offset) compares the key with the record that starts at offset and
    // answers -1, 0 or 1 as the key sorts before, equal to or after it; it should read no more of
    // the record than decides. Found: true, hit is the record the search met first and firstOfRun
    // the first of the records before it that compare 0. Not found: false, insertion is where the
    // key would stand (the segment's size after the last record).
    // The bounds are signed: a key before the first record ends the search at offset 0.
    template <class Compare>
    bool searchSortedSegment(unsigned long segment, Compare compare, unsigned long& firstOfRun, unsigned long& hit,
                             unsigned long& insertion);
    // The first record starting in [from, to) that the key does not sort after (compare <= 0), or
    // to when there is none; from must be a record start, and in the range every record the key
    // sorts after must stand before every one it does not.
    template <class Compare>
    unsigned long lowerBound(unsigned long segment, Compare compare, unsigned long from, unsigned long to);
    // Calls visit(offset) for every record of a form table (segments 6 and 8) whose form, `skip`
    // bytes into the record, equals key under compareFormAt, in file order; true when there was one.
    template <class Visit>
    bool forEachRecordOfForm(unsigned long segment, unsigned long skip, qwstring const& key, Visit visit);

    // compareVerbKeys(key, infinitive, lower, baseOnly) against the infinitive of the verb record
    // at start, read in place: characters are decoded from the segment one at a time, and reading
    // stops at the first that decides, at the infinitive's 0x01 or at the record's 0x00.
    int compareVerbAt(qwstring const& key, unsigned long start, bool lower, bool baseOnly);
    // One pass of compareVerbAt; bothEnded tells whether key and infinitive matched to their ends.
    int compareVerbPassAt(qwstring const& key, unsigned long start, bool lower, bool base, bool& bothEnded);
    // The infinitive of the verb record at start, without its properties; empty past the segment.
    void readInfinitive(unsigned long start, qwstring& out);
    // key.compare(form, true, true, language 0) against the form of the record at start of
    // segment 6 or 8, whose form text begins skip bytes into the record; scratch takes the form.
    int compareFormAt(unsigned long segment, unsigned long skip, qwstring const& key, unsigned long start,
                      qwstring& scratch);

    QWConjugatorHeader mHeader;
    QWSegmentedFile mSegmentedFile;
    qwstring mPath;  // the bound file; empty while unbound
    // Indexed by class ID, mHeader.mNVerbClasses elements (element 0 unused); null when closed.
    std::unique_ptr<QWVerbModel[]> mVerbModels;
    // mHeader.mNSuffixModels elements in file order; null when closed.
    std::unique_ptr<QWSuffixModel[]> mSuffixModels;
    // The suffix models actually read (segment 7 may end before the header's count); the search
    // looks at these only, since the rest are not in sorted order.
    unsigned long mNSuffixModelsRead;
    unsigned long mUnusedCount;  // kept at 0
    QWConjugatorWork* mWork;     // not owned; null when the work is not counted
};

template <class Compare>
bool QWConjugator::searchSortedSegment(unsigned long segment, Compare compare, unsigned long& firstOfRun,
                                       unsigned long& hit, unsigned long& insertion)
{
    unsigned long const size = segmentSize(segment);
    firstOfRun = hit = insertion = 0;
    if (size <= 1) return false;

    long long lo = 0;
    long long hi = static_cast<long long>(size) - 1;
    bool found = false;
    while (lo < hi) {
        // lo is a record start: the walk back from the middle need go no further.
        unsigned long const start = probeRecordStart(segment, static_cast<unsigned long>((lo + hi) / 2),
                                                     static_cast<unsigned long>(lo));
        int const r = compare(start);
        if (r == 0) {
            found = true;
            hit = start;
            break;
        }
        if (r < 0)
            hi = static_cast<long long>(start) - 1;
        else
            lo = static_cast<long long>(nextRecordStart(segment, start, static_cast<unsigned long>(hi)));
    }
    if (!found) {
        insertion = static_cast<unsigned long>(lo);
        return false;
    }
    // Every record before lo sorts before the key, so the first of the equal records around the
    // hit stands between lo and the hit: a second binary search finds it, where a walk back
    // record by record would cost a probe per equal record.
    firstOfRun = lowerBound(segment, compare, static_cast<unsigned long>(lo), hit);
    return true;
}

template <class Compare>
unsigned long QWConjugator::lowerBound(unsigned long segment, Compare compare, unsigned long from, unsigned long to)
{
    unsigned long lo = from;
    unsigned long hi = to;
    while (lo < hi) {
        unsigned long const mid = lo + (hi - lo) / 2;
        unsigned long const start = probeRecordStart(segment, mid, lo);
        if (start >= hi) {
            // The probe met a 0x00 just before hi (two in a row, in a damaged segment): no record
            // starts behind it in the range.
            hi = mid;
            continue;
        }
        if (compare(start) > 0)
            lo = nextRecordStart(segment, start, hi);
        else
            hi = start;
    }
    // A damaged record that runs past to leaves lo behind it.
    return lo < to ? lo : to;
}

#endif
