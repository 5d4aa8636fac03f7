// The segmented container file under every data file of the engine (dictionary modules, the
// user-additions module, conjugation files): a header, one 16-byte entry per numbered segment,
// and each segment's bytes, plain or as zlib-compressed blocks. doc/container-format.md gives
// the byte layout.
//
// Reading: open with kQWReadOnly, then address bytes by (segment, offset into the segment's
// uncompressed bytes). The file stays open while the reader works; blocks load on first use.
// Files come from downloads and copies, so everything in them is untrusted: open checks the
// header and every entry against the file's size and refuses what cannot be right, and every
// read checks its offset against the segment, so a hostile file yields false, 0 or an empty
// string, never a read outside a buffer.
//
// Writing: open with kQWWriteOnly and the number of segments, fill the segments with the put
// operations, mark some compressed, writeFile(), then close(). The new file replaces the old one
// only at a close that follows error-free writing (see QWFile); any failure on the way, reported
// by writeFile, writeSegment or close, leaves the old file as it was.
//
// The compressor is shared and not owned; it must outlive the open file.
#ifndef QWSEGMENTEDFILE_H
#define QWSEGMENTEDFILE_H

#include "qwsegment.h"
#include "qwstring.h"

#include <cstdint>
#include <memory>
#include <string>

class QWCompressor;
class QWFile;

// What readers took from a container's segments, for tests and benchmarks that bound the work of
// a look-up: the bytes decoded (getByte, the integers, readChar, getString, getPlainBytes), and
// apart from them the spans handed out for scans (getSpan, getSpanBackwards, getRun), each at most
// a block that the reader searches with memchr and may stop in anywhere.
struct QWReadCount {
    uint64_t bytes = 0;
    uint64_t spans = 0;
};

class QWSegmentedFile {
public:
    static uint32_t const kMagic = 0x05E9F17E;
    static uint32_t const kHeaderSize = 16;
    static uint32_t const kEntrySize = 16;
    // The block size of every segment this engine writes.
    static uint32_t const kDefaultBlockSize = 1024;
    // Cache entries of a load-mode-2 segment when the caller names none.
    static uint32_t const kDefaultCacheSize = 8;

    QWSegmentedFile();
    explicit QWSegmentedFile(QWCompressor* compressor);
    ~QWSegmentedFile();
    QWSegmentedFile(QWSegmentedFile const&) = delete;
    QWSegmentedFile& operator=(QWSegmentedFile const&) = delete;

    void setCompressor(QWCompressor* compressor) { mCompressor = compressor; }
    // Counts every later read into count (null stops counting); the count is not owned.
    void setReadCount(QWReadCount* count) { mReadCount = count; }

    // mode: QWFile::kQWReadOnly or QWFile::kQWWriteOnly. Reading takes the segment count from the
    // file; nSegments only bounds the two arrays. Writing makes nSegments empty plain segments.
    // loadFlags (0 leave out, 1 whole segment, 2 block cache; default 1) and cacheSizes (default
    // 8) may be null. False, with everything closed, when the file does not open or is refused.
    bool open(qwstring const& path, int mode, uint32_t nSegments, uint32_t const* loadFlags = nullptr,
              uint32_t const* cacheSizes = nullptr);
    // Releases every segment and closes the file. After writing, false when the new file could
    // not replace the old one (which is then kept); true otherwise.
    bool close();
    bool isOpen() const;
    // QWFile::seek on the container's file; -1 when none is open.
    int64_t seek(int64_t offset, int whence);
    uint32_t getNSegments() const { return mNSegments; }

    // Reading. Each yields 0 (after a report) for a segment that is out of range or was not
    // loaded, and for an offset outside the segment.
    unsigned char getByte(unsigned long segmentIndex, unsigned long offset)
    {
        QWSegment* segment = segmentAt(segmentIndex);
        if (mReadCount) ++mReadCount->bytes;
        return segment ? segment->getByte(offset) : 0;
    }
    // The loaded bytes from offset to the end of their block, for scans over runs of bytes;
    // length receives their number. Null (after the report getByte makes) when there are none.
    unsigned char const* getSpan(unsigned long segmentIndex, unsigned long offset, unsigned long& length)
    {
        QWSegment* segment = segmentAt(segmentIndex);
        length = 0;
        unsigned char const* const bytes = segment ? segment->getSpan(offset, length) : nullptr;
        if (mReadCount) ++mReadCount->spans;
        return bytes;
    }
    // The loaded byte at offset and length, the number of bytes from the start of its block up to
    // and including it, for scans backwards. Null (after the report getByte makes) when none.
    unsigned char const* getSpanBackwards(unsigned long segmentIndex, unsigned long offset, unsigned long& length)
    {
        QWSegment* segment = segmentAt(segmentIndex);
        length = 0;
        unsigned char const* const bytes = segment ? segment->getSpanBackwards(offset, length) : nullptr;
        if (mReadCount) ++mReadCount->spans;
        return bytes;
    }
    // The loaded bytes from offset on across the blocks that follow, up to the segment's end or
    // the first block that cannot be loaded (see QWSegment::getRun: in a segment loaded whole
    // only; otherwise the span of offset's block); length receives their number. Null (after the
    // report getByte makes) when offset's block cannot be loaded.
    unsigned char const* getRun(unsigned long segmentIndex, unsigned long offset, unsigned long& length)
    {
        QWSegment* segment = segmentAt(segmentIndex);
        length = 0;
        unsigned char const* const bytes = segment ? segment->getRun(offset, length) : nullptr;
        if (mReadCount) ++mReadCount->spans;
        return bytes;
    }
    // The offset behind the block that holds offset (the segment's size for its last block; offset
    // itself for a segment that is out of range or not loaded): where a scan that found offset's
    // block unreadable goes on, instead of trying it again byte by byte.
    unsigned long getBlockEnd(unsigned long segmentIndex, unsigned long offset)
    {
        QWSegment* segment = segmentAt(segmentIndex);
        return segment ? segment->blockEnd(offset) : offset;
    }
    // The first offset of the block that holds offset (offset itself for a segment that is out of
    // range or not loaded), for scans backwards.
    unsigned long getBlockBegin(unsigned long segmentIndex, unsigned long offset)
    {
        QWSegment* segment = segmentAt(segmentIndex);
        return segment ? segment->blockBegin(offset) : offset;
    }
    // Whether the block that holds offset failed to load since the file was opened (its failure
    // was reported then): readers that land in it give an empty result without a further report.
    // False for a segment that is out of range or not loaded, and for an offset outside it.
    bool hasBlockFailed(unsigned long segmentIndex, unsigned long offset)
    {
        QWSegment* segment = segmentIndex < mNSegments && mSegments ? mSegments[segmentIndex].get() : nullptr;
        if (!segment || segment->getBlockSize() == 0 || offset >= segment->getUncompressedSize()) return false;
        return segment->hasBlockFailed(static_cast<uint32_t>(offset / segment->getBlockSize()));
    }
    // Whether the segment is read into one buffer of the whole segment (load mode 1), where a run
    // of getRun stays valid until the file closes; false for a segment out of range or not loaded.
    bool isLoadedWhole(unsigned long segmentIndex) const
    {
        QWSegment const* segment = segmentIndex < mNSegments && mSegments ? mSegments[segmentIndex].get() : nullptr;
        return segment && segment->getLoadMode() == QWSegment::kQWLoadWhole;
    }
    unsigned short getInt16(unsigned long segmentIndex, unsigned long offset);  // big-endian
    unsigned long getInt32(unsigned long segmentIndex, unsigned long offset);   // big-endian
    // Four digits 1..255, most significant first, each stored plus 1.
    unsigned long getBase255Int(unsigned long segmentIndex, unsigned long offset);
    unsigned long getSegmentSize(unsigned long segmentIndex);
    // The bytes the segment takes in the file (its compressed blocks and their table, or its
    // plain bytes); 0 for a segment that is out of range or was not loaded.
    unsigned long getStoredSize(unsigned long segmentIndex)
    {
        QWSegment* segment = segmentAt(segmentIndex);
        return segment ? segment->getStoredSize() : 0;
    }
    // Reads UTF-8 characters into s (emptied first; it must be a UTF-8 string) up to the terminator code point, which is
    // consumed and not stored; offset ends behind the last byte read. False when the segment ends
    // before a terminator or a block of the string cannot be loaded (s then holds the whole
    // characters read before, none cut by that block, and no report beyond the block's own;
    // offset is the segment's size).
    bool getString(qwstring& s, unsigned long segmentIndex, unsigned long& offset, unsigned long terminator);
    // The same, reading no byte at or beyond limit (a record's end): the string ends there as it
    // would at the segment's end.
    bool getString(qwstring& s, unsigned long segmentIndex, unsigned long& offset, unsigned long terminator,
                   unsigned long limit);
    // The bytes of a string from offset up to the terminator (an ASCII byte), as stored, into out;
    // offset then behind the terminator. Only for text that getString would take byte for byte:
    // false (out and offset then unspecified) unless the bytes are well-formed UTF-8 of characters
    // below U+D000 without a zero byte, ended by the terminator before the segment's end. Walks
    // that test many texts with byte searches read them here and leave the rest to getString.
    bool getPlainBytes(std::string& out, unsigned long segmentIndex, unsigned long& offset, unsigned char terminator);
    // Whether bytes are such text (getPlainBytes's test, for bytes read in place).
    static bool isPlainBytes(unsigned char const* bytes, size_t size);
    // Decodes one UTF-8 character at offset and advances offset past it. Bytes at or beyond
    // limit (or the segment's end) are never read; the result is false when the character does
    // not end by limit. A bad continuation byte is reported and used; a lead byte 0xFE or 0xFF
    // is reported and read as U+FFFD. A character that runs into a block that failed to load
    // (reported once, when it failed) is cut there without a further report: false, code point
    // 0, offset at the byte that could not be read.
    bool readChar(unsigned long segmentIndex, unsigned long& offset, unsigned long limit,
                  unsigned long& codePoint);

    // Writing (file open with kQWWriteOnly). Each put advances offset by the bytes it wrote.
    void putByte(unsigned long segmentIndex, unsigned long& offset, unsigned char byte);
    void putInt16(unsigned long segmentIndex, unsigned long& offset, unsigned long value);
    void putInt32(unsigned long segmentIndex, unsigned long& offset, unsigned long value);
    // The text's UTF-8 bytes, without a terminator (the caller writes that).
    void putString(unsigned long segmentIndex, unsigned long& offset, qwstring const& s);
    void setCompressed(unsigned long segmentIndex, bool compressed);
    // The block size a compressed segment is written with (kDefaultBlockSize unless set).
    void setBlockSize(unsigned long segmentIndex, uint32_t blockSize);
    // The header, then every segment in order from behind the entry table. False on any failure;
    // close() will then keep the old file.
    bool writeFile();
    // The segment's data at the current file position, then its entry. False on failure, as above.
    bool writeSegment(unsigned long index);

private:
    QWSegment* segmentAt(unsigned long segmentIndex)
    {
        if (segmentIndex < mNSegments && mSegments && mSegments[segmentIndex]) return mSegments[segmentIndex].get();
        return reportMissingSegment(segmentIndex);
    }
    QWSegment* reportMissingSegment(unsigned long segmentIndex);
    bool readString(qwstring& s, unsigned long segmentIndex, unsigned long& offset, unsigned long terminator,
                    unsigned long limit);
    bool readEntries(uint32_t nSegmentsGiven, uint32_t const* loadFlags, uint32_t const* cacheSizes);
    bool isWriting() const;

    std::unique_ptr<QWFile> mFile;
    QWCompressor* mCompressor;                   // shared, not owned
    std::unique_ptr<std::unique_ptr<QWSegment>[]> mSegments;  // mNSegments; null = not loaded
    uint32_t mNSegments;
    QWReadCount* mReadCount;  // not owned; null when reads are not counted
    bool mWriteFailed;  // sticky: some write failed, the old file must stay
};

#endif
