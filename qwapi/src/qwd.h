// QWD: one dictionary module file (".qwd"): the entries of one language pair and one product,
// a sorted list of headwords per language and, behind each headword, its terms with their
// definitions and features. doc/module-format.md gives the byte layout.
//
// The file is a segmented container of 7 segments (5 for the modules the engine writes itself):
// header, parts of speech, headwords (red language first, then green), check value, terms, and
// optionally an index over the red and one over the green headwords. A module is used in three
// steps: setFile reads and checks the header and closes the file again; open opens the segments
// (the terms through a cache of blocks, the rest whole, each block inflated when first read); the finds,
// iterators and the additions writer then read through it, reopening on demand after close().
//
// Everything in the file is untrusted. Every walk over the headword or term segment stops at the
// segment's end (or its language's range), the header's counts are checked against the segments
// they size, and a part-of-speech byte outside the table reads as an empty name, number 8.
//
// Sort orders: headword records are sorted by qwstring::compare(other, 0) within each language;
// a headword's terms stand in QWTerm order (operator<). Lookups fold the searched headword to
// upper-case base letters and step over the headwords that fold alike to the exact one.
//
// The user-additions module (modifiable check value) is changed by rewriting the whole file:
// addTerms, deleteTerm and writeTerms (qwdadditions.cpp). Iterators positioned on the module
// before such a change must be positioned again afterwards.
//
// A module belongs to the one engine thread: even reading changes its block caches and the phrase
// walks it keeps (QWDPhraseTexts), and the edit distance matrix is a member.
#ifndef QWD_H
#define QWD_H

#include "qwcontainers.h"
#include "qwlanguage.h"
#include "qwsegmentedfile.h"
#include "qwstring.h"
#include "qwterm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QWCompressor;
class QWDIterator;
class QWTokenizer;

enum {
    kQWDHeaderSegment = 0,
    kQWDPartOfSpeechSegment = 1,
    kQWDHeadwordSegment = 2,
    kQWDCheckSegment = 3,
    kQWDTermSegment = 4,
    kQWDRedIndexSegment = 5,
    kQWDGreenIndexSegment = 6
};

// Term records refer to a part-of-speech record by its position + 4 (bytes 0-3 are structure).
unsigned long const kQWPartOfSpeechIndexBase = 4;

// The header fields (segment 0) and the check value (segment 3), as read.
struct QWDHeader {
    uint32_t mMagic = 0;
    uint32_t mFileSize = 0;
    uint32_t mVersion = 0;  // bits 24-31 the format version, bits 0-7 the product
    uint32_t mRedLanguage = 0;
    uint32_t mGreenLanguage = 0;
    uint32_t mNRedHeadwords = 0;
    uint32_t mNGreenHeadwords = 0;
    uint32_t mGreenHeadwordStart = 0;  // offset in segment 2 of the first green headword record
    uint32_t mNPartsOfSpeech = 0;
    uint32_t mDefinitionRank = 0;
    uint32_t mCheckValue = 0;
};

// The texts of the terms one long phrase walk passed (QWDManager::find): from the term of the
// record it started at, over the records whose headword compared equal, as the walk decoded them
// (the headword for each byte 2) and folded to upper-case base letters, each text ended by a zero
// byte. Kept by the module for the next walk from the same term, so that the common words that
// start many phrases are walked once; only walks whose every text was plain are kept.
struct QWDPhraseTexts {
    struct Record {
        size_t firstTerm;  // its first term's index below
        qwstring headword;
    };
    unsigned long position = 0;  // the record and term the walk started at
    unsigned long termOffset = 0;
    std::vector<Record> records;
    bool stoppedAtRecord = false;  // the walk stopped at a record (not at the range's end), and
    qwstring stopHeadword;         // that record's headword
    std::vector<unsigned long> termPositions;  // per term: its record's position and its offset
    std::vector<unsigned long> termOffsets;
    std::string texts;  // the decoded texts
    std::vector<unsigned long> textStarts;
    std::string folded;  // the folded texts
    std::vector<unsigned long> foldedStarts;

    unsigned long bytes() const
    {
        return static_cast<unsigned long>(texts.size() + folded.size() +
                                          4 * sizeof(unsigned long) * termOffsets.size());
    }
};

// (name, code byte or number) of parts of speech.
typedef QWList<QWPair<qwstring, unsigned long>> QWPartOfSpeechList;

class QWD {
public:
    static uint32_t const kMagic = 0xC0C0FFEE;
    static uint32_t const kMinVersion = 0x54;  // accepted format versions (top byte of the version word)
    static uint32_t const kMaxVersion = 0x70;  // the version this engine writes
    static unsigned long const kDefaultDefinitionRank = 100;
    static uint32_t const kHeaderSize = 48;
    static unsigned long const kPartOfSpeechTableSize = 397;
    // At most this many headwords are offered by getApproximateMatches.
    static unsigned long const kMaxApproximateMatches = 5;
    // The edit distance compares the first kEditDistanceLimit - 1 characters of each string.
    static unsigned long const kEditDistanceLimit = 16;

    // The check value of a module the engine may change (the user-additions module) and of a
    // read-only one.
    static uint32_t modifiableCheckValue(uint32_t red, uint32_t green) { return red * 67u + green * 23u; }
    static uint32_t readOnlyCheckValue(uint32_t red, uint32_t green) { return ~((green & 0xFFFFu) | (red << 16)); }

    // Neither is owned; both must outlive the module. The tokenizer may be null (then find by
    // text finds nothing).
    QWD(QWCompressor* compressor, QWTokenizer* tokenizer);
    ~QWD();
    QWD(QWD const&) = delete;
    QWD& operator=(QWD const&) = delete;

    // Reads and checks the header of the file at path, then closes the file (the header stays in
    // memory). False for a file that does not open, lacks the magic, has a format version outside
    // 0x54..0x70, a wrong check value, or header fields that contradict the file.
    bool setFile(qwstring const& path);
    // Opens the segments (mode QWFile::kQWReadOnly) and loads the parts of speech; true at once
    // when already open. False when the file does not open, has fewer than 5 segments, or its
    // header contradicts the segments it sizes (a part-of-speech count above half of segment 1's
    // size, a green start beyond segment 2's size).
    bool open(int mode);
    void close();
    bool isOpen() const { return mSegmentedFile.isOpen(); }
    // The blocks of the term segment kept in memory (at least 1), from the next open on.
    static uint32_t const kDefaultTermCacheBlocks = 2048;
    void setTermCacheBlocks(uint32_t blocks) { mTermCacheBlocks = blocks > 0 ? blocks : 1; }
    uint32_t getTermCacheBlocks() const { return mTermCacheBlocks; }
    qwstring const& getPath() const { return mPath; }

    QWLanguage getRedLanguage() const { return static_cast<QWLanguage>(mHeader.mRedLanguage); }
    QWLanguage getGreenLanguage() const { return static_cast<QWLanguage>(mHeader.mGreenLanguage); }
    // The other side's language; 0 (after a report) for a language of neither side.
    QWLanguage getOtherLanguage(QWLanguage language) const;
    bool isModifiable() const;
    QWDHeader const& getHeader() const { return mHeader; }
    unsigned long getVersion() const { return mHeader.mVersion; }
    unsigned long getProduct() const { return mHeader.mVersion & 0xFF; }
    unsigned long getFileSize() const { return mHeader.mFileSize; }
    unsigned long getDefinitionRank() const { return mHeader.mDefinitionRank; }
    // The module's 1-based place in the module set, kept here for the set (0 when not listed).
    unsigned long getListPosition() const { return mListPosition; }
    void setListPosition(unsigned long position) { mListPosition = position; }

    // The parts of speech offered for entries of that language, as (name, number), ascending.
    void getPartsOfSpeech(QWPartOfSpeechList& out, QWLanguage language);

    // Binary search of the language's headwords (through its index segment when the file has
    // 7 segments). min and max receive the language's range of the headword segment. True with
    // position at the record when a headword compares equal (compare(…, 0)) and found that
    // headword, or the index's key when the index holds the text; otherwise false,
    // position at the insertion point (the first record that sorts after text, max at the end)
    // and found the headword there (empty at the end), also when the index alone places the text
    // before its first key. Opens the module when it is closed.
    bool searchHeadword(qwstring const& text, QWLanguage language, qwstring& found, unsigned long& min,
                        unsigned long& max, unsigned long& position);

    // Position an iterator: on the key's headword (the first record folding alike whose headword
    // is exactly the key's, else the insertion point), on the first significant token of a text,
    // or at the beginning or the end of a language.
    void find(QWTerm const& key, QWDIterator& it);
    void find(qwstring const& text, QWLanguage language, QWDIterator& it);
    void begin(QWLanguage language, QWDIterator& it);
    void end(QWLanguage language, QWDIterator& it);

    // Decodes the term record at termOffset of the headword record at headwordOffset.
    void readTerm(QWTerm& term, unsigned long headwordOffset, unsigned long termOffset);
    // Decodes what orders and merges terms: languages, product, headword, part of speech and
    // text, leaving the features and definitions empty. With headwordKnown the term's headword
    // is already the record's and is kept. Walking a headword's terms compares them by these
    // alone, so the rest is decoded only for the terms a caller reads. Returns whether the rest
    // is still to be read (readTermBody from bodyOffset); false when the record is complete
    // already: at the segment's end, or for the brand products, whose order also compares a
    // feature.
    bool readTermKey(QWTerm& term, unsigned long headwordOffset, unsigned long termOffset, bool headwordKnown,
                     unsigned long& bodyOffset);
    // Decodes the features and definitions that follow the text, from the bodyOffset that
    // readTermKey gave, into the term readTermKey decoded.
    void readTermBody(QWTerm& term, unsigned long bodyOffset);
    // The text of the term record at termOffset as stored (the headword standing as byte 2), and
    // the headword of the record at offset: false where getPlainBytes would be false, and for a
    // record outside its segment. For walks over many terms that decode the few they settle on.
    bool storedTermText(std::string& bytes, unsigned long termOffset);
    // The stored text of the term record at termOffset where it stands, for a record that lies
    // whole in one loaded block and is sound there (its text ended by byte 1, then the 3 that
    // ends the record, no 0 before it): text and length, and the offset of that 3. False
    // otherwise; storedTermText and findTermEnd read such a record.
    bool termTextInPlace(unsigned long termOffset, char const*& text, size_t& length, unsigned long& end);
    // The headword of the record at offset (empty when the record lies outside the segment).
    void readHeadword(qwstring& out, unsigned long offset);
    bool storedHeadword(std::string& bytes, unsigned long offset);
    // The texts a walk from the term at termOffset of the record at position kept (null when
    // none), and keeping a walk's: at most kPhraseTextBytes of them a module, the oldest dropped.
    QWDPhraseTexts const* phraseTexts(unsigned long position, unsigned long termOffset) const;
    void keepPhraseTexts(std::unique_ptr<QWDPhraseTexts> texts);
    static unsigned long const kPhraseTextBytes = 8ul << 20;
    // Every term of the module in file order: the red side, then the green side unless the green
    // language is the red one or Synonyms (255).
    void getAllTerms(QWList<QWTerm>& out);

    // Approximate matching (qwdapproximate.cpp): at most 5 headwords of the language that share
    // the text's first prefixLength characters (0 means 2), differ in length by at most one and
    // lie within edit distance 2, compared folded to upper-case base letters; best first.
    void getApproximateMatches(qwstring const& text, QWLanguage language, unsigned long prefixLength,
                               QWList<qwstring>& out);
    // Insertions and deletions cost 1, a substitution 2; only the first 15 characters count.
    uint16_t editDistance(qwstring const& a, qwstring const& b);

    // The user-additions module (qwdadditions.cpp).
    //
    // Writes a new, empty modifiable module of the pair (stored in ascending order) and product.
    // False when a file already exists at path, or when the new file cannot be written and read
    // back.
    static bool createFile(qwstring const& path, QWLanguage language1, QWLanguage language2,
                           unsigned long product, QWCompressor* compressor);
    // Adds terms given in ascending order (operator<), merging each into an equal stored term.
    // True when the module was rewritten and read back; false for a read-only module, a term
    // with a feature code outside 4..255, or a failed write (the old file then stays).
    bool addTerm(QWTerm const& term);
    bool addTerms(QWList<QWTerm> const& terms);
    // Deletes the one definition of the term in both directions; true when something was
    // deleted and the rewritten module was read back.
    bool deleteTerm(QWTerm const& termToDelete);
    // Rewrites the module file (5 segments) from the terms, the part-of-speech list (name, code
    // byte) and the index from name to position in that list. The terms may come in any order;
    // they are written in file order. True when the new file was written and read back.
    bool writeTerms(QWList<QWTerm> const& terms, QWPartOfSpeechList const& partsOfSpeech,
                    QWHashTable<qwstring, unsigned long> const& partOfSpeechIndex);

private:
    friend class QWDIterator;

    // Walking the records of a range [lower, limit) of the headword segment. A record is whole
    // when it can be read and also where it starts can be: the bytes from the 0 that ends the
    // record before it (or from the range's start) up to its own 0 (or the range's end) all lie in
    // blocks that load. Records cut by a block that failed to load are passed over as if absent,
    // so a damaged stretch costs a walk one step, not a step per zero byte read from it. A record
    // that starts right at a failed block's end is passed too: the 0 that would mark its start is
    // the block's last byte, which cannot be read.
    //
    // The first whole record at or after start, where start is lower or follows a 0 that was read;
    // limit when there is none.
    unsigned long wholeRecordFrom(unsigned long segment, unsigned long start, unsigned long limit);
    // The whole record that contains p, or the first whole one after it (the next one when p is a
    // record's closing 0); limit when there is none.
    unsigned long wholeRecordAt(unsigned long segment, unsigned long p, unsigned long lower, unsigned long limit);
    // The first whole record after the one that contains p; limit when there is none.
    unsigned long nextRecord(unsigned long segment, unsigned long p, unsigned long limit);
    // The last whole record that ends before end (a record's start, or the range's end), into
    // start; false when there is none.
    bool wholeRecordBefore(unsigned long segment, unsigned long end, unsigned long lower, unsigned long& start);
    // Where a scan for a 0 byte stopped: at a 0, at the bound, or at a byte whose block failed.
    enum ScanStop { kScanZero, kScanBound, kScanFailed };
    // From p up to limit, p receiving the 0's or the unreadable byte's offset (limit at the bound).
    ScanStop scanForZero(unsigned long segment, unsigned long& p, unsigned long limit);
    // From p - 1 down to lower, p receiving the 0's or the unreadable byte's offset (lower at the
    // bound).
    ScanStop scanBackForZero(unsigned long segment, unsigned long& p, unsigned long lower);
    // The byte after the first 0 at or after p that can be read (passing failed blocks whole);
    // limit when there is none.
    unsigned long afterNextZero(unsigned long segment, unsigned long p, unsigned long limit);
    // The first byte 3 or 0 (the end of a term record, or of a headword's terms) at or after p in
    // the term segment, before limit: its offset and, through byte, its value; limit (byte
    // unchanged) when there is none. A block that cannot be read counts as a 0, as getByte
    // reads it.
    unsigned long findTermEnd(unsigned long p, unsigned long limit, unsigned char& byte);
    // The term offset stored in the headword record at offset; the term segment's size at or
    // past the end of the range, and for a record in a block that failed to load.
    unsigned long termOffsetOf(unsigned long offset, unsigned long max);
    // Whether the n bytes at offset (n at most a block) lie in blocks that load; reading them
    // loads their blocks, so a block that cannot load is reported here the first time only.
    bool readable(unsigned long segment, unsigned long offset, unsigned long n);
    // The range of the language in the headword segment.
    void rangeOf(QWLanguage language, unsigned long& min, unsigned long& max);
    // Reads one string of the term segment ended by byte 1; false at the segment's end.
    bool readTermString(qwstring& out, unsigned long& offset, unsigned long size);
    // Reads features up to and over the byte 2 that closes them.
    void readFeatures(QWFeatureList& features, unsigned long& offset, unsigned long size);
    // The part-of-speech name and number of a term or definition byte.
    void partOfSpeechOf(unsigned char byte, qwstring& name, unsigned long& number);
    // An index segment's records as read once: where each record and its key start in the
    // segment, and the key's length. The index segment is loaded whole, its blocks side by side in
    // one buffer, so the table points at the loaded bytes (from the segment's start up to its end
    // or to the first block that cannot be loaded) and the search compares each key where it
    // stands, also a key that spans two blocks, instead of stepping back to a record start and
    // gathering its key at every step. A key is ended by a 0 or by the loaded bytes' end; the
    // keys of records cut short run on into the next record, as they stand there, and every offset
    // in the table is below the segment's 32-bit size. The bytes stay valid while the module is
    // open; close empties the table.
    struct IndexTable {
        bool read = false;
        unsigned char const* bytes = nullptr;  // the segment's loaded bytes, where they stand
        size_t size = 0;
        std::vector<uint32_t> recordStarts;
        std::vector<uint32_t> keyStarts;
        std::vector<uint32_t> keyLengths;
    };
    // The table of the index segment, read on first use (empty when memory ran out).
    IndexTable const& indexTable(unsigned long indexSegment);
    void readIndexTable(unsigned long indexSegment, IndexTable& table);
    // text compared (compare(…, 0)) with the headword of the record at offset; scratch may
    // receive the headword.
    int compareHeadword(qwstring const& text, unsigned long offset, qwstring& scratch);
    // searchHeadword, telling also whether found holds the index's key (after an exact index
    // hit) rather than the headword of the record at position.
    bool searchHeadword(qwstring const& text, QWLanguage language, qwstring& found, unsigned long& min,
                        unsigned long& max, unsigned long& position, bool& foundIsKey);
    // Index search; see searchHeadword. True (with position and found) on an exact key.
    bool searchIndex(qwstring const& text, unsigned long indexSegment, unsigned long min, unsigned long max,
                     qwstring& found, unsigned long& position, unsigned long& low, unsigned long& high);
    void freePartsOfSpeech();
    // Builds the part-of-speech list (name, code byte) in file order and its index.
    void partsOfSpeechForWriting(QWPartOfSpeechList& list, QWHashTable<qwstring, unsigned long>& index);

    QWSegmentedFile mSegmentedFile;
    qwstring mPath;
    QWDHeader mHeader;
    QWTokenizer* mTokenizer;  // not owned
    QWCompressor* mCompressor;  // not owned; kept for the rewrite of the additions module
    // mHeader.mNPartsOfSpeech names in file order, loaded by open.
    std::unique_ptr<qwstring[]> mPartOfSpeechNames;
    unsigned long mNPartOfSpeechNames;
    // Name to code byte.
    QWHashTable<qwstring, unsigned long> mPartOfSpeechTable;
    unsigned long mListPosition;
    uint32_t mTermCacheBlocks;
    // The kept walks (phraseTexts), oldest first, and where each starts; emptied when the module
    // closes.
    std::vector<std::unique_ptr<QWDPhraseTexts>> mPhraseTexts;
    std::unordered_map<uint64_t, QWDPhraseTexts const*> mPhraseIndex;
    // The red and the green index segments' tables; emptied when the module closes.
    IndexTable mIndexTables[2];
    unsigned long mPhraseTextBytes;
    uint16_t mMatrix[kEditDistanceLimit][kEditDistanceLimit];
};

#endif
