#include "qwsegmentedfile.h"

#include "qwassert.h"
#include "qwcompressor.h"
#include "qwfile.h"

#include <cstring>
#include <new>

namespace {

typedef unsigned char uint8;

// Deflate cannot do better than 258 bytes per two bits of output (one length and one distance
// code of a single bit each), so no block inflates to more than 1032 times its stored length.
// A segment claiming more than that is lying about its size; refusing it at open keeps a tiny
// hostile file from making the reader allocate a huge segment buffer.
uint64_t const kMaxInflateRatio = 1032;

uint32_t readBigEndian32(unsigned char const* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void writeBigEndian32(unsigned char* p, uint32_t value)
{
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}

// Whether an entry's sizes fit the file: its data must lie inside the file, a compressed
// segment's table and blocks included, and its uncompressed size must be reachable from its
// stored bytes. Sums are 64-bit, so no claimed size can wrap.
bool entryFitsFile(uint32_t start, uint32_t uncompressedSize, uint32_t storedSize, uint32_t blockWord,
                   uint64_t fileSize)
{
    uint32_t const blockSize = blockWord & ~QWSegment::kCompressedFlag;
    if (blockSize > QWSegment::kMaxBlockSize) return false;
    if (uncompressedSize == 0 || blockSize == 0) return true;  // nothing will be read
    if ((blockWord & QWSegment::kCompressedFlag) == 0) return uint64_t(start) + uncompressedSize <= fileSize;
    uint64_t const nBlocks = (uint64_t(uncompressedSize) + blockSize - 1) / blockSize;
    if (uint64_t(start) + 3 * nBlocks + storedSize > fileSize) return false;
    return uncompressedSize <= kMaxInflateRatio * storedSize;
}

size_t const kPlainChunkSize = 256;

// Whether the bytes are UTF-8 that decoding and encoding again would reproduce byte for byte
// (complete sequences in their shortest form) and, when asked, hold no zero byte: such text can
// be taken as it stands. Runs of ASCII are checked eight bytes at a time.
bool isPlainText(unsigned char const* bytes, size_t n, bool checkZero)
{
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char const lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t nFollowing;
        unsigned char minSecond = 0x80;  // the smallest second byte that is not an overlong form
        if (lead >= 0xC2 && lead <= 0xDF) {
            nFollowing = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            nFollowing = 2;
            if (lead == 0xE0) minSecond = 0xA0;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            nFollowing = 3;
            if (lead == 0xF0) minSecond = 0x90;
        } else if (lead >= 0xF8 && lead <= 0xFB) {
            nFollowing = 4;
            if (lead == 0xF8) minSecond = 0x88;
        } else if (lead >= 0xFC && lead <= 0xFD) {
            nFollowing = 5;
            if (lead == 0xFC) minSecond = 0x84;
        } else {
            return false;  // a stray continuation byte, an overlong two-byte lead, 0xFE or 0xFF
        }
        if (n - i <= nFollowing || bytes[i + 1] < minSecond) return false;
        for (size_t k = 1; k <= nFollowing; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        i += nFollowing + 1;
    }
    return !checkZero || std::memchr(bytes, 0, n) == nullptr;
}

// Whether the byte at offset, which read as 0, lies in a block that failed to load: its failure
// was reported when it failed, and what reads into it stops there without a report of its own.
bool inFailedBlock(QWSegment const& segment, unsigned long offset)
{
    uint32_t const blockSize = segment.getBlockSize();
    return blockSize > 0 && segment.hasBlockFailed(static_cast<uint32_t>(offset / blockSize));
}

// Decodes one UTF-8 character of a segment; see QWSegmentedFile::readChar.
bool readCharFrom(QWSegment& segment, unsigned long& offset, unsigned long limit, unsigned long& codePoint)
{
    static char const* const kContinuationChecks[] = {"(c2 & 0xc0) == 0x80", "(c3 & 0xc0) == 0x80",
                                                      "(c4 & 0xc0) == 0x80", "(c5 & 0xc0) == 0x80",
                                                      "(c6 & 0xc0) == 0x80"};
    codePoint = 0;
    if (limit > segment.getUncompressedSize()) limit = segment.getUncompressedSize();
    if (offset >= limit) return false;
    unsigned char const lead = segment.getByte(offset);
    if (lead == 0 && inFailedBlock(segment, offset)) return false;
    ++offset;
    if (lead < 0x80) {
        codePoint = lead;
        return true;
    }
    int nFollowing;
    unsigned long value;
    if (lead < 0xE0) {  // 0x80-0xBF, a stray continuation byte, is read as a lead of two
        nFollowing = 1;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        nFollowing = 2;
        value = lead & 0x0F;
    } else if (lead < 0xF8) {
        nFollowing = 3;
        value = lead & 0x07;
    } else if (lead < 0xFC) {
        nFollowing = 4;
        value = lead & 0x03;
    } else if (lead < 0xFE) {
        nFollowing = 5;
        value = lead & 0x01;
    } else {
        ReportAssertion("false", __FILE__, __LINE__);
        codePoint = 0xFFFD;  // no character: the replacement character marks the spot
        return true;
    }
    unsigned long const end = offset + nFollowing;
    if (end > limit) {
        // The sequence runs past the limit: read none of it, and move past where it would end.
        offset = end;
        return false;
    }
    for (int k = 0; k < nFollowing; ++k) {
        unsigned char const c = segment.getByte(offset);
        if (c == 0 && inFailedBlock(segment, offset)) return false;  // the character is cut there
        ++offset;
        if ((c & 0xC0) != 0x80) ReportAssertion(kContinuationChecks[k], __FILE__, __LINE__);
        value = (value << 6) | (c & 0x3F);
    }
    codePoint = value;
    return true;
}

}  // namespace

QWSegmentedFile::QWSegmentedFile() : mCompressor(nullptr), mNSegments(0), mReadCount(nullptr), mWriteFailed(false) {}

QWSegmentedFile::QWSegmentedFile(QWCompressor* compressor)
    : mCompressor(compressor), mNSegments(0), mReadCount(nullptr), mWriteFailed(false)
{
}

QWSegmentedFile::~QWSegmentedFile()
{
    close();
}

bool QWSegmentedFile::isOpen() const
{
    return mFile && mFile->isOpen();
}

bool QWSegmentedFile::isWriting() const
{
    return isOpen() && mFile->getOpenMode() == QWFile::kQWWriteOnly;
}

int64_t QWSegmentedFile::seek(int64_t offset, int whence)
{
    return mFile ? mFile->seek(offset, whence) : -1;
}

bool QWSegmentedFile::close()
{
    mSegments.reset();
    mNSegments = 0;
    bool ok = true;
    if (mFile) {
        if (isWriting() && mWriteFailed) {
            mFile->discard();
            ok = false;
        } else {
            ok = mFile->close();
        }
        mFile.reset();
    }
    mWriteFailed = false;
    return ok;
}

bool QWSegmentedFile::open(qwstring const& path, int mode, uint32_t nSegments, uint32_t const* loadFlags,
                           uint32_t const* cacheSizes)
{
    close();
    mFile.reset(new (std::nothrow) QWFile);
    if (!mFile || !mFile->open(path, mode)) {
        if (mFile) mFile->discard();
        mFile.reset();
        return false;
    }
    bool ok;
    if (mode == QWFile::kQWWriteOnly) {
        mNSegments = nSegments;
        ok = QW_CHECK(mNSegments != 0);
        if (ok) {
            mSegments.reset(new (std::nothrow) std::unique_ptr<QWSegment>[mNSegments]);
            ok = mSegments != nullptr;
        }
        for (uint32_t i = 0; ok && i < mNSegments; ++i) {
            uint32_t const flag = loadFlags ? loadFlags[i] : uint32_t(QWSegment::kQWLoadWhole);
            if (flag == QWSegment::kQWLoadNone) continue;
            mSegments[i].reset(new (std::nothrow) QWSegment);
            ok = mSegments[i] && mSegments[i]->init(mFile.get(), mCompressor, 0, 0, 0, kDefaultBlockSize,
                                                    flag, cacheSizes ? cacheSizes[i] : kDefaultCacheSize);
        }
    } else {
        ok = readEntries(nSegments, loadFlags, cacheSizes);
    }
    if (!ok) {
        mWriteFailed = true;  // a half-opened file for writing must not replace anything
        close();
    }
    return ok;
}

bool QWSegmentedFile::readEntries(uint32_t nSegmentsGiven, uint32_t const* loadFlags, uint32_t const* cacheSizes)
{
    int64_t const fileSize = mFile->seek(0, 3);
    if (fileSize < 0 || mFile->seek(0, 1) != 0) return false;
    unsigned char header[kHeaderSize];
    if (mFile->read(header, kHeaderSize) != int32_t(kHeaderSize)) return false;
    if (readBigEndian32(header) != kMagic) return false;
    uint32_t const nSegments = readBigEndian32(header + 4);
    if (nSegments == 0) return false;
    // The entry table must fit the file before anything is allocated for it.
    uint64_t const tableBytes = uint64_t(nSegments) * kEntrySize;
    if (kHeaderSize + tableBytes > uint64_t(fileSize)) return false;

    std::unique_ptr<unsigned char[]> entries(new (std::nothrow) unsigned char[tableBytes]);
    mSegments.reset(new (std::nothrow) std::unique_ptr<QWSegment>[nSegments]);
    if (!entries || !mSegments) return false;
    if (mFile->read(entries.get(), int32_t(tableBytes)) != int32_t(tableBytes)) return false;
    mNSegments = nSegments;

    for (uint32_t i = 0; i < nSegments; ++i) {
        unsigned char const* entry = &entries[size_t(i) * kEntrySize];
        uint32_t const start = readBigEndian32(entry);
        uint32_t const uncompressedSize = readBigEndian32(entry + 4);
        uint32_t const storedSize = readBigEndian32(entry + 8);
        uint32_t const blockWord = readBigEndian32(entry + 12);
        if (!entryFitsFile(start, uncompressedSize, storedSize, blockWord, uint64_t(fileSize))) return false;
        // The caller's count bounds its arrays only; segments beyond it take the defaults.
        uint32_t const flag = loadFlags && i < nSegmentsGiven ? loadFlags[i] : uint32_t(QWSegment::kQWLoadWhole);
        uint32_t const cacheSize = cacheSizes && i < nSegmentsGiven ? cacheSizes[i] : kDefaultCacheSize;
        if (flag == QWSegment::kQWLoadNone) continue;
        mSegments[i].reset(new (std::nothrow) QWSegment);
        if (!mSegments[i]) return false;
        if (!mSegments[i]->init(mFile.get(), mCompressor, start, uncompressedSize, storedSize, blockWord, flag,
                                cacheSize))
            return false;
    }
    return true;
}

QWSegment* QWSegmentedFile::reportMissingSegment(unsigned long segmentIndex)
{
    if (QW_CHECK(segmentIndex < mNSegments)) QW_CHECK(mSegments != 0 && mSegments[segmentIndex] != 0);
    return nullptr;
}

unsigned short QWSegmentedFile::getInt16(unsigned long segmentIndex, unsigned long offset)
{
    QWSegment* segment = segmentAt(segmentIndex);
    if (!segment) return 0;
    if (mReadCount) mReadCount->bytes += 2;
    return static_cast<unsigned short>((segment->getByte(offset) << 8) | segment->getByte(offset + 1));
}

unsigned long QWSegmentedFile::getInt32(unsigned long segmentIndex, unsigned long offset)
{
    QWSegment* segment = segmentAt(segmentIndex);
    if (!segment) return 0;
    if (mReadCount) mReadCount->bytes += 4;
    uint32_t value = 0;
    for (unsigned long i = 0; i < 4; ++i) value = (value << 8) | segment->getByte(offset + i);
    return value;
}

unsigned long QWSegmentedFile::getBase255Int(unsigned long segmentIndex, unsigned long offset)
{
    QWSegment* segment = segmentAt(segmentIndex);
    if (!segment) return 0;
    if (mReadCount) mReadCount->bytes += 4;
    uint8 const ch1 = segment->getByte(offset);
    uint8 const ch2 = segment->getByte(offset + 1);
    uint8 const ch3 = segment->getByte(offset + 2);
    uint8 const ch4 = segment->getByte(offset + 3);
    // A zero digit is reported; the value is still computed, in 32-bit arithmetic.
    QW_CHECK(ch1 >= uint8(1));
    QW_CHECK(ch2 >= uint8(1));
    QW_CHECK(ch3 >= uint8(1));
    QW_CHECK(ch4 >= uint8(1));
    return uint32_t(ch1 - 1) * 16581375u + uint32_t(ch2 - 1) * 65025u + uint32_t(ch3 - 1) * 255u + uint32_t(ch4 - 1);
}

unsigned long QWSegmentedFile::getSegmentSize(unsigned long segmentIndex)
{
    QWSegment* segment = segmentAt(segmentIndex);
    return segment ? segment->getUncompressedSize() : 0;
}

bool QWSegmentedFile::readChar(unsigned long segmentIndex, unsigned long& offset, unsigned long limit,
                               unsigned long& codePoint)
{
    codePoint = 0;
    QWSegment* segment = segmentAt(segmentIndex);
    if (!segment) return false;
    unsigned long const from = offset;
    bool const ended = readCharFrom(*segment, offset, limit, codePoint);
    if (mReadCount) mReadCount->bytes += offset - from;
    return ended;
}

bool QWSegmentedFile::getString(qwstring& s, unsigned long segmentIndex, unsigned long& offset,
                                unsigned long terminator)
{
    return getString(s, segmentIndex, offset, terminator, 0xFFFFFFFFul);
}

bool QWSegmentedFile::getString(qwstring& s, unsigned long segmentIndex, unsigned long& offset,
                                unsigned long terminator, unsigned long limit)
{
    unsigned long const from = offset;
    bool const ended = readString(s, segmentIndex, offset, terminator, limit);
    if (mReadCount && offset > from) mReadCount->bytes += offset - from;
    return ended;
}

bool QWSegmentedFile::readString(qwstring& s, unsigned long segmentIndex, unsigned long& offset,
                                 unsigned long terminator, unsigned long limit)
{
    if (!QW_CHECK(s.getEncoding() == kQWSUTF8)) s = qwstring();
    QWSegment* segment = segmentAt(segmentIndex);
    unsigned long const size = segment ? segment->getUncompressedSize() : 0;
    if (!segment || !QW_CHECK(offset < size)) {
        s.clear();
        return false;
    }
    if (limit > size) limit = size;
    if (offset >= limit) {
        s.clear();
        offset = limit;
        return false;
    }

    // The usual record: well-formed text with its terminator inside the loaded block. A
    // terminator 0 ends it in place, so the string takes the bytes straight from the block.
    unsigned long firstSpanLength = 0;
    if (unsigned char const* span = segment->getSpan(offset, firstSpanLength)) {
        if (firstSpanLength > limit - offset) firstSpanLength = limit - offset;
        if (terminator < 0x80) {
            unsigned char const* end =
                static_cast<unsigned char const*>(std::memchr(span, static_cast<int>(terminator), firstSpanLength));
            size_t const length = end ? static_cast<size_t>(end - span) : 0;
            if (end && isPlainText(span, length, terminator != 0)) {
                s.clear();  // then append: assigning would first scan the old text
                if (terminator == 0) {
                    s += reinterpret_cast<char const*>(span);
                    offset += length + 1;
                    return true;
                }
                if (length < kPlainChunkSize) {
                    char copy[kPlainChunkSize];
                    std::memcpy(copy, span, length);
                    copy[length] = 0;
                    s += copy;
                    offset += length + 1;
                    return true;
                }
            }
        }
    }

    s.clear();

    // Characters gather in a chunk that is appended as one zero-terminated text, and runs of
    // plain ASCII are copied straight from the loaded block: module readers read every record
    // through here, so it must cost little more than inflating the blocks. Everything else (a
    // multi-byte character, a zero byte, the terminator, a block boundary) goes through
    // readChar's decoding.
    size_t const kChunkSize = 512;
    char chunk[kChunkSize + 8];
    size_t used = 0;
    auto flush = [&] {
        if (used == 0) return;
        chunk[used] = 0;
        s += chunk;
        used = 0;
    };
    while (offset < limit) {
        unsigned long spanLength = 0;
        unsigned char const* span = segment->getSpan(offset, spanLength);
        if (!span) break;  // the block cannot be loaded (reported): the string cannot be read
        if (spanLength > limit - offset) spanLength = limit - offset;
        unsigned long const maxRun = spanLength < kChunkSize - used ? spanLength : kChunkSize - used;
        unsigned long run = 0;
        while (run < maxRun && span[run] < 0x80 && span[run] != 0 && span[run] != terminator) ++run;
        std::memcpy(chunk + used, span, run);
        used += run;
        offset += run;
        if (terminator < 0x80 && run < maxRun && span[run] == terminator) {  // the usual end of a record
            ++offset;
            flush();
            return true;
        }
        if (used >= kChunkSize) flush();
        if (run > 0) continue;
        unsigned long codePoint;
        if (!readCharFrom(*segment, offset, limit, codePoint)) break;
        if (codePoint == terminator) {
            flush();
            return true;
        }
        if (codePoint == 0) {  // a character of the text, which a zero-terminated chunk cannot hold
            flush();
            s += 0ul;
            continue;
        }
        used += static_cast<size_t>(qwstring::encodeCharacter(chunk + used, codePoint, kQWSUTF8, kQWSBigEndian));
        if (used >= kChunkSize) flush();
    }
    // The segment ended first (the string is unterminated, or its last character cut short), or
    // a block of it could not be loaded.
    flush();
    offset = limit;
    return false;
}

bool QWSegmentedFile::getPlainBytes(std::string& out, unsigned long segmentIndex, unsigned long& offset,
                                    unsigned char terminator)
{
    out.clear();
    QWSegment* segment = segmentAt(segmentIndex);
    if (!segment || terminator >= 0x80) return false;
    unsigned long const limit = segment->getUncompressedSize();
    while (offset < limit) {
        unsigned long length = 0;
        unsigned char const* span = segment->getSpan(offset, length);
        if (!span) return false;
        if (length > limit - offset) length = limit - offset;
        unsigned char const* end = static_cast<unsigned char const*>(std::memchr(span, terminator, length));
        size_t const n = end ? static_cast<size_t>(end - span) : length;
        out.append(reinterpret_cast<char const*>(span), n);
        offset += n;
        if (mReadCount) mReadCount->bytes += n + (end ? 1 : 0);
        if (end) {
            ++offset;
            return isPlainBytes(reinterpret_cast<unsigned char const*>(out.data()), out.size());
        }
    }
    return false;
}

bool QWSegmentedFile::isPlainBytes(unsigned char const* bytes, size_t size)
{
    // ASCII without a zero byte, eight bytes a step: most texts, which are then plain.
    uint64_t const kOnes = 0x0101010101010101ull;
    uint64_t const kHighs = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if ((word & kHighs) != 0 || ((word - kOnes) & kHighs) != 0) break;
    }
    while (i < size && bytes[i] != 0 && bytes[i] < 0x80) ++i;
    if (i == size) return true;
    // A lead byte 0xED or above starts a character from U+D000 on (surrogates and the long forms
    // among them), which byte searches and getString need not agree on.
    for (; i < size; ++i)
        if (bytes[i] >= 0xED) return false;
    return isPlainText(bytes, size, true);
}

void QWSegmentedFile::putByte(unsigned long segmentIndex, unsigned long& offset, unsigned char byte)
{
    if (!isWriting()) return;
    QWSegment* segment = segmentAt(segmentIndex);
    if (!segment) return;
    segment->setByte(byte, offset);
    ++offset;
}

void QWSegmentedFile::putInt16(unsigned long segmentIndex, unsigned long& offset, unsigned long value)
{
    putByte(segmentIndex, offset, static_cast<unsigned char>(value >> 8));
    putByte(segmentIndex, offset, static_cast<unsigned char>(value));
}

void QWSegmentedFile::putInt32(unsigned long segmentIndex, unsigned long& offset, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        putByte(segmentIndex, offset, static_cast<unsigned char>(value >> shift));
}

void QWSegmentedFile::putString(unsigned long segmentIndex, unsigned long& offset, qwstring const& s)
{
    if (!isWriting()) return;
    QWSegment* segment = segmentAt(segmentIndex);
    if (!segment) return;
    // Records are byte-terminated: a two- or four-byte text would put zero bytes inside them,
    // so whatever the string's encoding, its UTF-8 form is written.
    qwstring converted;
    qwstring const* text = &s;
    if (!QW_CHECK(s.getEncoding() == kQWSUTF8)) {
        converted = s;
        converted.setEncoding(kQWSUTF8);
        text = &converted;
    }
    char const* bytes = text->c_str();
    if (!QW_CHECK(s.c_str() != 0)) return;
    int const n = text->size();
    for (int i = 0; i < n; ++i) segment->setByte(static_cast<unsigned char>(bytes[i]), offset++);
}

void QWSegmentedFile::setCompressed(unsigned long segmentIndex, bool compressed)
{
    if (!isWriting()) return;
    if (QWSegment* segment = segmentAt(segmentIndex)) segment->setCompressed(compressed);
}

void QWSegmentedFile::setBlockSize(unsigned long segmentIndex, uint32_t blockSize)
{
    if (!isWriting()) return;
    if (QWSegment* segment = segmentAt(segmentIndex)) segment->setBlockSize(blockSize);
}

bool QWSegmentedFile::writeFile()
{
    if (!isWriting()) return false;
    unsigned char header[kHeaderSize] = {};
    writeBigEndian32(header, kMagic);
    writeBigEndian32(header + 4, mNSegments);
    bool ok = mFile->seek(0, 1) == 0 && mFile->write(header, kHeaderSize);
    int64_t const dataStart = kHeaderSize + int64_t(mNSegments) * kEntrySize;
    ok = ok && mFile->seek(dataStart, 1) == dataStart;
    for (uint32_t i = 0; ok && i < mNSegments; ++i) ok = writeSegment(i);
    if (!ok) mWriteFailed = true;
    return ok;
}

bool QWSegmentedFile::writeSegment(unsigned long index)
{
    if (!isWriting()) return false;
    if (!QW_CHECK(index < mNSegments)) return false;
    QWSegment* segment = mSegments[index].get();
    bool ok = true;
    int64_t const start = mFile->seek(0, 2);
    ok = start >= 0 && start <= 0xFFFFFFFF;
    uint32_t uncompressedSize = 0, storedSize = 0, blockWord = kDefaultBlockSize;
    if (ok && segment) {
        // A segment left out at open is written as an empty entry.
        segment->setStart(static_cast<uint32_t>(start));
        ok = segment->write();
        uncompressedSize = segment->getUncompressedSize();
        storedSize = segment->getStoredSize();
        blockWord = segment->getBlockWord();
    }
    int64_t const end = ok ? mFile->seek(0, 2) : -1;
    ok = ok && end >= 0 && end <= 0xFFFFFFFF;
    if (ok) {
        unsigned char entry[kEntrySize];
        writeBigEndian32(entry, static_cast<uint32_t>(start));
        writeBigEndian32(entry + 4, uncompressedSize);
        writeBigEndian32(entry + 8, storedSize);
        writeBigEndian32(entry + 12, blockWord);
        int64_t const entryPosition = kHeaderSize + int64_t(index) * kEntrySize;
        ok = mFile->seek(entryPosition, 1) == entryPosition && mFile->write(entry, kEntrySize) &&
             mFile->seek(end, 1) == end;
    }
    if (!ok) mWriteFailed = true;
    return ok;
}
