#include "qwd.h"

#include "qwassert.h"
#include "qwditerator.h"
#include "qwfile.h"
#include "qwtokenizer.h"

#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace {

uint32_t const kSegments = 7;
uint32_t const kHeaderOnlyFlags[kSegments] = {1, 0, 0, 1, 0, 0, 0};
// The headword segment is read whole, block by block as the searches reach them: every look-up
// binary-searches it, a few hundred bytes of headwords decide, and a block once inflated serves
// every later search in it (only the blocks read take memory). The term segment, tens of times
// larger, goes through a cache of blocks whose size the module set chooses (setTermCacheBlocks).
uint32_t const kOpenFlags[kSegments] = {1, 1, 1, 1, 2, 1, 1};
// The fewest segments a module has: header, parts of speech, headwords, check value, terms.
uint32_t const kMinSegments = 5;

// The kept walks' index key: a record's position and a term's offset, each below 2^32.
uint64_t phraseKey(unsigned long position, unsigned long termOffset)
{
    return (static_cast<uint64_t>(position) << 32) | static_cast<uint32_t>(termOffset);
}

unsigned long upperBase(unsigned long c) { return qw_toupper(qw_base(c)); }

// Upper-case base letters: the form in which lookups compare headwords (tobase, then toupper, in
// one pass).
qwstring folded(qwstring const& s)
{
    qwstring f(s);
    f.mapCharacters(upperBase);
    return f;
}

}  // namespace

QWD::QWD(QWCompressor* compressor, QWTokenizer* tokenizer)
    : mSegmentedFile(compressor),
      mPath(),
      mHeader(),
      mTokenizer(tokenizer),
      mCompressor(compressor),
      mPartOfSpeechNames(),
      mNPartOfSpeechNames(0),
      mPartOfSpeechTable(),
      mListPosition(0),
      mTermCacheBlocks(kDefaultTermCacheBlocks),
      mPhraseTexts(),
      mPhraseIndex(),
      mPhraseTextBytes(0),
      mMatrix()
{
    mPartOfSpeechTable.resize(kPartOfSpeechTableSize);
}

QWD::~QWD()
{
    close();
    freePartsOfSpeech();
}

void QWD::freePartsOfSpeech()
{
    mPartOfSpeechNames.reset();
    mNPartOfSpeechNames = 0;
    mPartOfSpeechTable.clear();
}

bool QWD::setFile(qwstring const& path)
{
    close();
    freePartsOfSpeech();
    mPath = path;
    mHeader = QWDHeader();

    if (!mSegmentedFile.open(path, QWFile::kQWReadOnly, kSegments, kHeaderOnlyFlags, nullptr)) return false;
    // Short header or check segments would make every field read below a report; refuse them.
    if (mSegmentedFile.getNSegments() < kMinSegments || mSegmentedFile.getSegmentSize(kQWDHeaderSegment) < 40 ||
        mSegmentedFile.getSegmentSize(kQWDCheckSegment) < 4) {
        mSegmentedFile.close();
        return false;
    }
    QWDHeader h;
    h.mMagic = mSegmentedFile.getInt32(kQWDHeaderSegment, 0);
    h.mFileSize = mSegmentedFile.getInt32(kQWDHeaderSegment, 4);
    h.mVersion = mSegmentedFile.getInt32(kQWDHeaderSegment, 8);
    h.mRedLanguage = mSegmentedFile.getInt16(kQWDHeaderSegment, 12);
    h.mGreenLanguage = mSegmentedFile.getInt16(kQWDHeaderSegment, 14);
    h.mNRedHeadwords = mSegmentedFile.getInt32(kQWDHeaderSegment, 16);
    h.mNGreenHeadwords = mSegmentedFile.getInt32(kQWDHeaderSegment, 20);
    h.mGreenHeadwordStart = mSegmentedFile.getInt32(kQWDHeaderSegment, 24);
    h.mNPartsOfSpeech = mSegmentedFile.getInt32(kQWDHeaderSegment, 32);
    h.mDefinitionRank = mSegmentedFile.getInt32(kQWDHeaderSegment, 36);
    h.mCheckValue = mSegmentedFile.getInt32(kQWDCheckSegment, 0);
    mSegmentedFile.close();

    uint32_t const version = h.mVersion >> 24;
    bool const checkValueKnown = h.mCheckValue == modifiableCheckValue(h.mRedLanguage, h.mGreenLanguage) ||
                                 h.mCheckValue == readOnlyCheckValue(h.mRedLanguage, h.mGreenLanguage);
    if (h.mMagic != kMagic || version < kMinVersion || version > kMaxVersion || !checkValueKnown) return false;
    mHeader = h;
    return true;
}

bool QWD::open(int mode)
{
    if (isOpen()) return true;
    if (mPath.empty()) return false;
    uint32_t const cacheSizes[kSegments] = {0, 0, 0, 0, mTermCacheBlocks, 1, 1};
    if (!mSegmentedFile.open(mPath, mode, kSegments, kOpenFlags, cacheSizes)) return false;

    // The header sizes what open allocates and bounds what the searches read: check it against the
    // segments before trusting it. A part-of-speech record takes at least two bytes.
    if (mSegmentedFile.getNSegments() < kMinSegments ||
        mHeader.mNPartsOfSpeech > mSegmentedFile.getSegmentSize(kQWDPartOfSpeechSegment) / 2 ||
        mHeader.mGreenHeadwordStart > mSegmentedFile.getSegmentSize(kQWDHeadwordSegment)) {
        mSegmentedFile.close();
        return false;
    }

    freePartsOfSpeech();
    if (mHeader.mNPartsOfSpeech != 0) {
        mPartOfSpeechNames.reset(new (std::nothrow) qwstring[mHeader.mNPartsOfSpeech]);
        if (!mPartOfSpeechNames) {
            mSegmentedFile.close();
            return false;
        }
        mNPartOfSpeechNames = mHeader.mNPartsOfSpeech;
        unsigned long const size = mSegmentedFile.getSegmentSize(kQWDPartOfSpeechSegment);
        unsigned long offset = 0;
        for (unsigned long i = 0; i < mNPartOfSpeechNames && offset < size; ++i) {
            unsigned long const code = mSegmentedFile.getByte(kQWDPartOfSpeechSegment, offset++);
            if (offset < size) mSegmentedFile.getString(mPartOfSpeechNames[i], kQWDPartOfSpeechSegment, offset, 0);
            mPartOfSpeechTable.add(mPartOfSpeechNames[i], code);
        }
    }
    return true;
}

void QWD::close()
{
    mSegmentedFile.close();
    // The file may change before it opens again (the additions module).
    mPhraseIndex.clear();
    mPhraseTexts.clear();
    mPhraseTextBytes = 0;
    for (IndexTable& table : mIndexTables) table = IndexTable();
}

QWDPhraseTexts const* QWD::phraseTexts(unsigned long position, unsigned long termOffset) const
{
    auto const it = mPhraseIndex.find(phraseKey(position, termOffset));
    return it == mPhraseIndex.end() ? nullptr : it->second;
}

void QWD::keepPhraseTexts(std::unique_ptr<QWDPhraseTexts> texts)
{
    if (!texts || !isOpen() || texts->bytes() > kPhraseTextBytes) return;
    size_t dropped = 0;
    while (dropped < mPhraseTexts.size() && mPhraseTextBytes + texts->bytes() > kPhraseTextBytes) {
        QWDPhraseTexts const* const old = mPhraseTexts[dropped++].get();
        auto const entry = mPhraseIndex.find(phraseKey(old->position, old->termOffset));
        if (entry != mPhraseIndex.end() && entry->second == old) mPhraseIndex.erase(entry);
        mPhraseTextBytes -= old->bytes();
    }
    mPhraseTexts.erase(mPhraseTexts.begin(), mPhraseTexts.begin() + static_cast<std::ptrdiff_t>(dropped));
    mPhraseTextBytes += texts->bytes();
    // A walk kept again (its texts no longer served) replaces the older one in the index.
    mPhraseIndex[phraseKey(texts->position, texts->termOffset)] = texts.get();
    mPhraseTexts.push_back(std::move(texts));
}

QWLanguage QWD::getOtherLanguage(QWLanguage language) const
{
    if (!QW_CHECK(language == getRedLanguage() || language == getGreenLanguage())) return kQWNoLanguage;
    return language == getRedLanguage() ? getGreenLanguage() : getRedLanguage();
}

bool QWD::isModifiable() const
{
    return mHeader.mMagic == kMagic &&
           mHeader.mCheckValue == modifiableCheckValue(mHeader.mRedLanguage, mHeader.mGreenLanguage);
}

void QWD::getPartsOfSpeech(QWPartOfSpeechList& out, QWLanguage language)
{
    if (!open(QWFile::kQWReadOnly)) return;
    for (unsigned long i = 0; i < mNPartOfSpeechNames; ++i) {
        unsigned long code;
        if (!mPartOfSpeechTable.find(mPartOfSpeechNames[i], code)) continue;
        bool const offered = (language == getRedLanguage() && (code & 0x40)) ||
                             (language == getGreenLanguage() && (code & 0x80));
        if (offered) out.insert(QWPair<qwstring, unsigned long>(mPartOfSpeechNames[i], code & 63));
    }
}

// ---- Walking records ----

QWD::ScanStop QWD::scanForZero(unsigned long segment, unsigned long& p, unsigned long limit)
{
    while (p < limit) {
        unsigned long length = 0;
        unsigned char const* span = mSegmentedFile.getSpan(segment, p, length);
        if (!span) return kScanFailed;
        if (length > limit - p) length = limit - p;
        if (void const* zero = std::memchr(span, 0, length)) {
            p += static_cast<unsigned long>(static_cast<unsigned char const*>(zero) - span);
            return kScanZero;
        }
        p += length;
    }
    p = limit;
    return kScanBound;
}

QWD::ScanStop QWD::scanBackForZero(unsigned long segment, unsigned long& p, unsigned long lower)
{
    while (p > lower) {
        unsigned long length = 0;
        unsigned char const* at = mSegmentedFile.getSpanBackwards(segment, p - 1, length);
        if (!at) {
            --p;
            return kScanFailed;
        }
        if (length > p - lower) length = p - lower;
        unsigned long passed = 0;
        while (passed < length && *(at - passed) != 0) ++passed;
        if (passed < length) {
            p -= passed + 1;
            return kScanZero;
        }
        p -= length;
    }
    p = lower;
    return kScanBound;
}

unsigned long QWD::afterNextZero(unsigned long segment, unsigned long p, unsigned long limit)
{
    for (;;) {
        ScanStop const stop = scanForZero(segment, p, limit);
        if (stop == kScanZero) return p + 1;
        if (stop == kScanBound) return limit;
        // A failed block is passed whole: its reads were reported once, when it failed.
        unsigned long const next = mSegmentedFile.getBlockEnd(segment, p);
        if (next <= p) return limit;  // a segment without blocks: nothing further can be read
        p = next;
    }
}

unsigned long QWD::wholeRecordFrom(unsigned long segment, unsigned long start, unsigned long limit)
{
    while (start < limit) {
        unsigned long p = start;
        if (scanForZero(segment, p, limit) != kScanFailed) return start;
        start = afterNextZero(segment, p, limit);
    }
    return limit;
}

unsigned long QWD::wholeRecordAt(unsigned long segment, unsigned long p, unsigned long lower, unsigned long limit)
{
    if (p >= limit) return limit;
    unsigned long length = 0;
    unsigned char const* const at = mSegmentedFile.getSpan(segment, p, length);
    if (!at) return nextRecord(segment, p, limit);  // p lies in a failed block
    if (*at == 0) return wholeRecordFrom(segment, p + 1, limit);
    // From p on the record must read up to its 0, most often found in p's own block (looked at
    // before the scan back, which may make another block the one in memory); its bytes before p
    // are read on the way back.
    unsigned long end = p + (length < limit - p ? length : limit - p);
    bool const endsInBlock = std::memchr(at, 0, end - p) != nullptr;
    unsigned long start = p;
    ScanStop const stop = scanBackForZero(segment, start, lower);
    // Where a record that starts in a failed block begins is unknown: the next one is taken.
    if (stop == kScanFailed) return nextRecord(segment, p, limit);
    if (!endsInBlock && scanForZero(segment, end, limit) == kScanFailed)
        return wholeRecordFrom(segment, afterNextZero(segment, end, limit), limit);
    return stop == kScanZero ? start + 1 : lower;
}

unsigned long QWD::nextRecord(unsigned long segment, unsigned long p, unsigned long limit)
{
    return wholeRecordFrom(segment, afterNextZero(segment, p, limit), limit);
}

bool QWD::wholeRecordBefore(unsigned long segment, unsigned long end, unsigned long lower, unsigned long& start)
{
    unsigned long p = end;  // the record looked at ends at p - 1
    while (p > lower) {
        unsigned long failed = p - 1;
        unsigned long length = 0;
        if (mSegmentedFile.getSpanBackwards(segment, p - 1, length)) {
            unsigned long q = p - 1;
            ScanStop const stop = scanBackForZero(segment, q, lower);
            if (stop != kScanFailed) {
                start = stop == kScanZero ? q + 1 : lower;
                return true;
            }
            failed = q;
        }
        // The record runs into a failed block: the one before it ends at the last 0 before that
        // block that can be read (records between are cut by it).
        for (;;) {
            if (mSegmentedFile.getBlockEnd(segment, failed) <= failed) return false;  // no blocks
            unsigned long q = mSegmentedFile.getBlockBegin(segment, failed);
            if (q <= lower) return false;
            ScanStop const stop = scanBackForZero(segment, q, lower);
            if (stop == kScanBound) return false;  // one record from lower, cut by the block
            if (stop == kScanZero) {
                p = q + 1;
                break;
            }
            failed = q;
        }
    }
    return false;
}

unsigned long QWD::findTermEnd(unsigned long p, unsigned long limit, unsigned char& byte)
{
    while (p < limit) {
        unsigned long length = 0;
        unsigned char const* span = mSegmentedFile.getSpan(kQWDTermSegment, p, length);
        if (!span) {
            byte = 0;
            return p;
        }
        if (length > limit - p) length = limit - p;
        // The 3 first, then a 0 before it (only a corrupt record has one): two memchr passes
        // over a term's few hundred bytes cost less than one pass testing each byte twice.
        unsigned char const* three = static_cast<unsigned char const*>(std::memchr(span, 3, length));
        size_t const before = three ? static_cast<size_t>(three - span) : length;
        if (unsigned char const* zero = static_cast<unsigned char const*>(std::memchr(span, 0, before))) {
            byte = 0;
            return p + static_cast<unsigned long>(zero - span);
        }
        if (three) {
            byte = 3;
            return p + static_cast<unsigned long>(before);
        }
        p += length;
    }
    return limit;
}

void QWD::readHeadword(qwstring& out, unsigned long offset)
{
    out.clear();
    unsigned long p = offset + 4;
    if (p < mSegmentedFile.getSegmentSize(kQWDHeadwordSegment))
        mSegmentedFile.getString(out, kQWDHeadwordSegment, p, 0);
}

bool QWD::readable(unsigned long segment, unsigned long offset, unsigned long n)
{
    // Reading a byte loads its block; a block that cannot load is reported then, once per open.
    unsigned long const last = offset + n - 1;
    mSegmentedFile.getByte(segment, offset);
    if (last != offset) mSegmentedFile.getByte(segment, last);
    return !mSegmentedFile.hasBlockFailed(segment, offset) && !mSegmentedFile.hasBlockFailed(segment, last);
}

unsigned long QWD::termOffsetOf(unsigned long offset, unsigned long max)
{
    unsigned long const termSize = mSegmentedFile.getSegmentSize(kQWDTermSegment);
    if (offset >= max || offset + 4 > mSegmentedFile.getSegmentSize(kQWDHeadwordSegment)) return termSize;
    // A record in a block that failed to load has no terms: its digits would read as zeros, each
    // reported, on every step over it.
    if (!readable(kQWDHeadwordSegment, offset, 4)) return termSize;
    unsigned long const termOffset = mSegmentedFile.getBase255Int(kQWDHeadwordSegment, offset);
    return termOffset < termSize ? termOffset : termSize;
}

void QWD::rangeOf(QWLanguage language, unsigned long& min, unsigned long& max)
{
    unsigned long const size = mSegmentedFile.getSegmentSize(kQWDHeadwordSegment);
    unsigned long const greenStart = mHeader.mGreenHeadwordStart < size ? mHeader.mGreenHeadwordStart : size;
    if (language == getRedLanguage()) {
        min = 0;
        max = greenStart;
    } else {
        min = greenStart;
        max = size;
    }
}

// ---- Headword search ----

QWD::IndexTable const& QWD::indexTable(unsigned long indexSegment)
{
    IndexTable& table = mIndexTables[indexSegment == kQWDRedIndexSegment ? 0 : 1];
    if (table.read) return table;
    table.read = true;
    try {
        readIndexTable(indexSegment, table);
    } catch (std::bad_alloc const&) {
        // The segment is already in memory once; without room for its table the search goes
        // without the index, which only narrows it.
        table = IndexTable();
        table.read = true;
    }
    return table;
}

void QWD::readIndexTable(unsigned long indexSegment, IndexTable& table)
{
    // A record runs to its 0 byte; its key starts 4 bytes in and runs to the next 0 (in a record
    // cut short, the next record's) or the end. A block that cannot be read ends the segment.
    unsigned long const segmentSize = mSegmentedFile.getSegmentSize(indexSegment);
    // The table keeps a pointer into the segment's bytes, which stay where they are only in a
    // segment read into one buffer; a block cache would move them. Without that the search goes
    // without the index, which only narrows it.
    if (segmentSize == 0 || !QW_CHECK(mSegmentedFile.isLoadedWhole(indexSegment))) return;
    unsigned long length = 0;
    unsigned char const* const bytes = mSegmentedFile.getRun(indexSegment, 0, length);
    if (!bytes) return;
    if (length > segmentSize) length = segmentSize;
    table.bytes = bytes;
    table.size = length;
    size_t const size = length;
    // The first 0 at or after from, or size.
    auto zeroFrom = [&](size_t from) {
        if (from >= size) return size;
        void const* const zero = std::memchr(bytes + from, 0, size - from);
        return zero ? static_cast<size_t>(static_cast<unsigned char const*>(zero) - bytes) : size;
    };
    for (size_t p = 0; p < size;) {
        size_t const end = zeroFrom(p);
        size_t const keyStart = p + 4 < size ? p + 4 : size;
        size_t const keyEnd = end < keyStart ? zeroFrom(keyStart) : end;
        table.recordStarts.push_back(static_cast<uint32_t>(p));
        table.keyStarts.push_back(static_cast<uint32_t>(keyStart));
        table.keyLengths.push_back(static_cast<uint32_t>(keyEnd - keyStart));
        if (end == size) break;
        p = end + 1;
    }
}

bool QWD::searchIndex(qwstring const& text, unsigned long indexSegment, unsigned long min, unsigned long max,
                      qwstring& found, unsigned long& position, unsigned long& low, unsigned long& high)
{
    // The keys are 8-bit text taken as UTF-8. A UTF-8 text compares with a key's bytes as they
    // stand; only a text in another encoding needs the key as a string of its own.
    IndexTable const& table = indexTable(indexSegment);
    // The offset stored in the index record at p, kept inside the language's range. The table
    // holds the bytes that loaded: an offset cut by a block that failed (reported when it
    // failed) is not read again, as zeros, on every search.
    auto storedOffset = [&](unsigned long p, unsigned long outside) {
        if (p + 4 > table.size) return outside;
        unsigned long const offset = mSegmentedFile.getBase255Int(indexSegment, p);
        return offset < min ? min : (offset > max ? max : offset);
    };

    auto keyOf = [&](size_t record) { return reinterpret_cast<char const*>(table.bytes + table.keyStarts[record]); };
    // The key as a string of its own: the loaded bytes need not end in a 0 behind it.
    auto keyString = [&](size_t record) { return qwstring(std::string(keyOf(record), table.keyLengths[record]).c_str()); };
    auto compareWith = [&](size_t record) {
        if (text.getEncoding() != kQWSUTF8) return text.compare(keyString(record), kQWNoLanguage);
        // A key too long for an int is reported and taken as empty, as compare(char const*) takes it.
        uint32_t const length = table.keyLengths[record];
        return text.compare(keyOf(record), QW_CHECK(length <= INT_MAX) ? static_cast<int>(length) : 0);
    };
    // The first record whose key sorts after the text (the records before it sort before).
    size_t lower = 0;
    size_t upper = table.recordStarts.size();
    while (lower < upper) {
        size_t const middle = lower + (upper - lower) / 2;
        int const comparison = compareWith(middle);
        if (comparison == 0) {
            position = storedOffset(table.recordStarts[middle], min);
            found = keyString(middle);
            return true;
        }
        if (comparison > 0)
            lower = middle + 1;
        else
            upper = middle;
    }
    // The headwords between the indexed records that bracket the text.
    low = lower > 0 ? storedOffset(table.recordStarts[lower - 1], min) : min;
    high = lower < table.recordStarts.size() ? storedOffset(table.recordStarts[lower], max) : max;
    return false;
}

int QWD::compareHeadword(qwstring const& text, unsigned long offset, qwstring& scratch)
{
    unsigned long const size = mSegmentedFile.getSegmentSize(kQWDHeadwordSegment);
    unsigned long const start = offset + 4;  // past the term offset
    unsigned long n = 0;
    unsigned char const* const bytes = start < size ? mSegmentedFile.getSpan(kQWDHeadwordSegment, start, n) : nullptr;
    if (bytes && n > size - start) n = size - start;
    unsigned char const* const zero = bytes ? static_cast<unsigned char const*>(std::memchr(bytes, 0, n)) : nullptr;
    // Plain text whole in its block compares as it stands; anything else as readHeadword reads it.
    if (zero && text.getEncoding() == kQWSUTF8 && QWSegmentedFile::isPlainBytes(bytes, static_cast<size_t>(zero - bytes)))
        return text.compare(reinterpret_cast<char const*>(bytes), static_cast<int>(zero - bytes));
    readHeadword(scratch, offset);
    return text.compare(scratch, kQWNoLanguage);
}

bool QWD::searchHeadword(qwstring const& text, QWLanguage language, qwstring& found, unsigned long& min,
                         unsigned long& max, unsigned long& position)
{
    bool foundIsKey = false;
    return searchHeadword(text, language, found, min, max, position, foundIsKey);
}

bool QWD::searchHeadword(qwstring const& text, QWLanguage language, qwstring& found, unsigned long& min,
                         unsigned long& max, unsigned long& position, bool& foundIsKey)
{
    foundIsKey = false;
    found.clear();
    min = max = position = 0;
    if (!open(QWFile::kQWReadOnly)) return false;
    rangeOf(language, min, max);
    position = min;

    unsigned long low = min;
    unsigned long high = max;
    if (mSegmentedFile.getNSegments() == 7) {
        unsigned long const indexSegment = language == getRedLanguage() ? kQWDRedIndexSegment : kQWDGreenIndexSegment;
        // An index key need not be the headword of the record it points at (it may be folded, or
        // the index inconsistent); find decides on the key, as the search found it.
        if (searchIndex(text, indexSegment, min, max, found, position, low, high)) {
            // A record that a failed block cuts is no entry: the search goes on without the index.
            if (wholeRecordAt(kQWDHeadwordSegment, position, min, max) == position) {
                foundIsKey = true;
                return true;
            }
            found.clear();
            low = min;
            high = max;
        } else if (high <= low) {
            // The text sorts before the first indexed headword (or the index is inconsistent):
            // the insertion point is the range's first record.
            position = wholeRecordFrom(kQWDHeadwordSegment, min, max);
            if (position < max) readHeadword(found, position);
            return false;
        }
    } else if (max <= min) {
        return false;
    }

    // Binary search between the bounds over the whole records; low is always a record start, and
    // every whole record before low sorts before the text.
    while (low <= high && low < max) {
        unsigned long const probe = low + (high - low) / 2;
        unsigned long const middle = wholeRecordAt(kQWDHeadwordSegment, probe, low, max);
        if (middle > high || middle >= max) {
            // No whole record from the probe's up to high: what is left lies before the probe.
            if (probe == low) break;
            high = probe - 1;
            continue;
        }
        int const comparison = compareHeadword(text, middle, found);
        if (comparison == 0) {
            position = middle;
            readHeadword(found, position);
            return true;
        }
        if (comparison > 0) {
            low = nextRecord(kQWDHeadwordSegment, middle, max);
        } else {
            if (middle == low) break;  // the record at low sorts after the text
            high = middle - 1;
        }
    }
    position = low < max ? wholeRecordFrom(kQWDHeadwordSegment, low, max) : max;
    found.clear();
    if (position < max) readHeadword(found, position);
    return false;
}

// ---- Positioning iterators ----

void QWD::find(QWTerm const& key, QWDIterator& it)
{
    it.clear();
    it.mQWD = this;
    qwstring const foldedKey = folded(key.mHeadword);
    qwstring found;
    unsigned long min, max, position;
    bool foundIsKey = false;
    searchHeadword(foldedKey, key.mSearchLanguage, found, min, max, position, foundIsKey);
    it.mMinPosition = min;
    it.mMaxPosition = max;

    // The folded search lands on the first headword that folds alike; the exact headword is
    // among the records that follow while they still fold alike.
    if (position < max && found.compare(key.mHeadword, key.mSearchLanguage) != 0) {
        qwstring headword;
        for (unsigned long p = position; p < max; p = nextRecord(kQWDHeadwordSegment, p, max)) {
            readHeadword(headword, p);
            if (!(folded(headword) == foldedKey)) break;
            if (headword.compare(key.mHeadword, kQWNoLanguage) == 0) {
                position = p;
                found.swap(headword);
                foundIsKey = false;
                break;
            }
        }
    }
    it.mPosition = position;
    it.mTermOffset = it.mMinTermOffset = termOffsetOf(position, max);
    // At the end, or where found is an index's key rather than the record's headword, the term
    // reads its headword itself.
    if (position >= max || foundIsKey) {
        if (position >= max) it.mPosition = max;
        it.readCurrentTerm();
        return;
    }
    // found is the headword of the record at position: the term's key keeps it.
    it.mTerm.mHeadword.swap(found);
    it.readCurrentTerm(true);
}

void QWD::find(qwstring const& text, QWLanguage language, QWDIterator& it)
{
    if (!QW_CHECK(mTokenizer != 0)) {
        it.clear();
        return;
    }
    QWTerm key;
    key.mSearchLanguage = language;
    key.mTranslationLanguage = getOtherLanguage(language);
    key.mProduct = getProduct();
    key.mText = text;
    if (!mTokenizer->getHeadwordToken(language, text, key.mHeadword)) key.mHeadword = text;
    find(key, it);
}

void QWD::begin(QWLanguage language, QWDIterator& it)
{
    it.clear();
    if (!QW_CHECK(language == getRedLanguage() || language == getGreenLanguage())) return;
    if (!QW_CHECK(isOpen())) return;
    it.mQWD = this;
    rangeOf(language, it.mMinPosition, it.mMaxPosition);
    it.mPosition = wholeRecordFrom(kQWDHeadwordSegment, it.mMinPosition, it.mMaxPosition);
    it.mTermOffset = it.mMinTermOffset = termOffsetOf(it.mPosition, it.mMaxPosition);
    it.readCurrentTerm();
}

void QWD::end(QWLanguage language, QWDIterator& it)
{
    it.clear();
    if (!QW_CHECK(language == getRedLanguage() || language == getGreenLanguage())) return;
    if (!QW_CHECK(isOpen())) return;
    it.mQWD = this;
    rangeOf(language, it.mMinPosition, it.mMaxPosition);
    it.mPosition = it.mMaxPosition;
    it.mTermOffset = it.mMinTermOffset = mSegmentedFile.getSegmentSize(kQWDTermSegment);
    it.readCurrentTerm();
}

// ---- Decoding terms ----

void QWD::partOfSpeechOf(unsigned char byte, qwstring& name, unsigned long& number)
{
    name.clear();
    if (!QW_CHECK(byte >= kQWPartOfSpeechIndexBase && byte - kQWPartOfSpeechIndexBase < mNPartOfSpeechNames)) {
        number = 8;  // as for a name the table does not hold
        return;
    }
    name = mPartOfSpeechNames[byte - kQWPartOfSpeechIndexBase];
    unsigned long code;
    if (name.empty())
        number = 1;
    else if (mPartOfSpeechTable.find(name, code))
        number = code & 63;
    else
        number = 8;
}

bool QWD::readTermString(qwstring& out, unsigned long& offset, unsigned long size)
{
    out.clear();
    if (offset >= size) return false;
    return mSegmentedFile.getString(out, kQWDTermSegment, offset, 1);
}

void QWD::readFeatures(QWFeatureList& features, unsigned long& offset, unsigned long size)
{
    while (offset < size) {
        unsigned char const code = mSegmentedFile.getByte(kQWDTermSegment, offset++);
        if (code == 2) return;
        // Read straight into the list, no copy of the text; a feature that cannot be added is
        // still read past, into a string made only then (an empty one takes a buffer).
        QWListIterator<QWFeature> const last = features.back();
        features.push_back(QWFeature(qwstring(), code));
        std::optional<qwstring> dropped;
        if (features.back() == last) dropped.emplace();
        readTermString(dropped ? *dropped : features.back()->mFirst, offset, size);
    }
}

bool QWD::storedTermText(std::string& bytes, unsigned long termOffset)
{
    unsigned long offset = termOffset + 1;  // past the part-of-speech byte
    if (offset >= mSegmentedFile.getSegmentSize(kQWDTermSegment)) return false;
    return mSegmentedFile.getPlainBytes(bytes, kQWDTermSegment, offset, 1);
}

bool QWD::termTextInPlace(unsigned long termOffset, char const*& text, size_t& length, unsigned long& end)
{
    unsigned long const size = mSegmentedFile.getSegmentSize(kQWDTermSegment);
    if (termOffset >= size) return false;
    unsigned long n = 0;
    unsigned char const* const record = mSegmentedFile.getSpan(kQWDTermSegment, termOffset, n);
    if (!record) return false;
    if (n > size - termOffset) n = size - termOffset;
    // Past the part-of-speech byte to the text's 1; the record's 3 behind it, as findTermEnd
    // finds it from the record's start, and no 0 before that.
    unsigned char const* const one = n > 1 ? static_cast<unsigned char const*>(std::memchr(record + 1, 1, n - 1)) : nullptr;
    unsigned char const* const three = static_cast<unsigned char const*>(std::memchr(record, 3, n));
    if (!one || !three || three < one || std::memchr(record, 0, static_cast<size_t>(three - record))) return false;
    text = reinterpret_cast<char const*>(record + 1);
    length = static_cast<size_t>(one - record - 1);
    end = termOffset + static_cast<unsigned long>(three - record);
    return true;
}

bool QWD::storedHeadword(std::string& bytes, unsigned long offset)
{
    unsigned long p = offset + 4;
    if (p >= mSegmentedFile.getSegmentSize(kQWDHeadwordSegment)) return false;
    return mSegmentedFile.getPlainBytes(bytes, kQWDHeadwordSegment, p, 0);
}

void QWD::readTerm(QWTerm& term, unsigned long headwordOffset, unsigned long termOffset)
{
    unsigned long bodyOffset = 0;
    if (readTermKey(term, headwordOffset, termOffset, false, bodyOffset)) readTermBody(term, bodyOffset);
}

bool QWD::readTermKey(QWTerm& term, unsigned long headwordOffset, unsigned long termOffset, bool headwordKnown,
                      unsigned long& bodyOffset)
{
    if (headwordKnown) {
        // Keep the headword (and its buffer) across the clear.
        qwstring headword;
        headword.swap(term.mHeadword);
        term.clear();
        term.mHeadword.swap(headword);
    } else {
        term.clear();
    }
    bool const red = headwordOffset < mHeader.mGreenHeadwordStart;
    term.mSearchLanguage = red ? getRedLanguage() : getGreenLanguage();
    term.mTranslationLanguage = red ? getGreenLanguage() : getRedLanguage();
    term.mProduct = getProduct();
    if (!headwordKnown) readHeadword(term.mHeadword, headwordOffset);

    unsigned long const size = mSegmentedFile.getSegmentSize(kQWDTermSegment);
    unsigned long offset = termOffset;
    bodyOffset = size;
    if (offset >= size) return false;
    unsigned char const partOfSpeech = mSegmentedFile.getByte(kQWDTermSegment, offset++);
    // A term in a block that failed to load reads as zeros. The block's failure was reported when
    // it failed; the term stays empty (its key only) without a report of its own, however often
    // look-ups come back to it.
    if (mSegmentedFile.hasBlockFailed(kQWDTermSegment, termOffset)) return false;
    partOfSpeechOf(partOfSpeech, term.mPartOfSpeech, term.mPartOfSpeechNumber);
    readTermString(term.mText, offset, size);
    term.mText.replace(2ul, term.mHeadword);
    bodyOffset = offset;
    if (!QWTerm::isBrandProduct(term.mProduct)) return true;
    readTermBody(term, bodyOffset);
    return false;
}

void QWD::readTermBody(QWTerm& term, unsigned long bodyOffset)
{
    unsigned long const size = mSegmentedFile.getSegmentSize(kQWDTermSegment);
    unsigned long offset = bodyOffset;
    readFeatures(term.mFeatures, offset, size);

    while (offset < size) {
        unsigned char const byte = mSegmentedFile.getByte(kQWDTermSegment, offset);
        if (byte == 3 || byte == 0) break;  // a 0 here is a corrupt record: the headword's end
        ++offset;
        // As a feature is read: in place, or past when it cannot be added.
        QWListIterator<QWDefinition> const last = term.mDefinitions.back();
        term.mDefinitions.push_back(QWDefinition());
        std::optional<QWDefinition> dropped;
        if (term.mDefinitions.back() == last) dropped.emplace();
        QWDefinition& definition = dropped ? *dropped : *term.mDefinitions.back();
        partOfSpeechOf(byte, definition.mPartOfSpeech, definition.mPartOfSpeechNumber);
        definition.mRank = mHeader.mDefinitionRank;
        readTermString(definition.mText, offset, size);
        readFeatures(definition.mFeatures, offset, size);
    }
}

void QWD::getAllTerms(QWList<QWTerm>& out)
{
    out.clear();
    if (!open(QWFile::kQWReadOnly)) return;
    QWLanguage const sides[2] = {getRedLanguage(), getGreenLanguage()};
    int const nSides = (getGreenLanguage() == getRedLanguage() || getGreenLanguage() == kQWSynonyms) ? 1 : 2;
    for (int side = 0; side < nSides; ++side) {
        QWDIterator it;
        begin(sides[side], it);
        for (; !it.isAtEnd(); ++it) out.push_back(*it);
    }
}
