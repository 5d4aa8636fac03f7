// One segment of a segmented container file: its bytes, stored plain or as zlib-compressed
// blocks, loaded block by block when a byte in them is first needed.
//
// A segment read from a file lives in one of two load modes:
//   1 (kQWLoadWhole): one buffer of the whole uncompressed segment and a state per block;
//     loaded blocks stay until close, and stand one after the other in that buffer.
//   2 (kQWLoadCache): a cache of blocks; a miss evicts the least recently used entry. A block is
//     found through a table from block to entry, so a cache of thousands of blocks costs a hit
//     no more than one of four; an entry's buffer is allocated when it first takes a block.
// A segment of a file opened for writing holds the growing buffer of the segment being built.
//
// The file's bytes are untrusted. The container checks an entry's sizes against the file before
// it creates the segment; the segment itself reads and checks its table of block offsets at
// init (strictly increasing, every block at most twice the block size, the last inside the
// stored size) and inflates every block into exactly the room it has, so a lying length can
// neither overrun a buffer nor pass as a shorter block.
//
// A block that cannot be read or inflated is reported once and remembered as failed until the
// segment is initialised again (its file reopened): a damaged file costs one failed inflation per
// block, however often readers come back to it, and later reads of the block fail at once
// without a report.
//
// The file and compressor belong to the container and must outlive the segment.
#ifndef QWSEGMENT_H
#define QWSEGMENT_H

#include <cstdint>
#include <memory>

class QWCompressor;
class QWFile;

class QWSegment {
public:
    enum LoadMode { kQWLoadNone = 0, kQWLoadWhole = 1, kQWLoadCache = 2 };

    // Bit 31 of an entry's block word marks compressed blocks; bits 0-30 are the block size.
    static uint32_t const kCompressedFlag = 0x80000000u;
    // The largest block size a file may declare: twice it sizes the inflate buffer, and a cache
    // holds its size times this many bytes. The writer uses 1024.
    static uint32_t const kMaxBlockSize = 1024 * 1024;
    // Block offsets are stored in 3 bytes, modulo this: a reader adds the multiples back from
    // the order of the blocks (see readBlockTable), so a segment's compressed data may pass it.
    static uint64_t const kBlockOffsetModulus = uint64_t(1) << 24;

    QWSegment();
    ~QWSegment();
    QWSegment(QWSegment const&) = delete;
    QWSegment& operator=(QWSegment const&) = delete;

    // Takes the segment's entry and allocates its buffers. For a compressed segment of a file
    // opened for reading it also reads and checks the block offset table. False when the table
    // is broken or memory runs out; the segment is then released.
    bool init(QWFile* file, QWCompressor* compressor, uint32_t start, uint32_t uncompressedSize,
              uint32_t storedSize, uint32_t blockWord, uint32_t loadMode, uint32_t cacheSize);
    // Frees every buffer and cache entry; the segment then holds nothing.
    void release();

    // The byte at offset of the uncompressed segment; 0 after a report when the offset lies
    // outside, or when its block cannot be read or inflated (reported the first time only: the
    // block is then remembered as failed).
    unsigned char getByte(unsigned long offset)
    {
        unsigned long const relative = offset - mHotBegin;
        if (relative < mHotLength) return mHotData[relative];
        return getByteSlow(offset);
    }
    // The loaded bytes from offset to the end of its block (loading the block), for readers that
    // scan runs of bytes; length receives their number. Null, after the report getByte would
    // make, when offset lies outside the segment or its block cannot be loaded.
    unsigned char const* getSpan(unsigned long offset, unsigned long& length)
    {
        unsigned long relative = 0;
        if (!locate(offset, relative)) return nullptr;
        length = mHotLength - relative;
        return mHotData + relative;
    }
    // The same, backwards: the loaded byte at offset, with length receiving the number of bytes
    // from its block's start up to and including it, for scans towards the segment's start.
    unsigned char const* getSpanBackwards(unsigned long offset, unsigned long& length)
    {
        unsigned long relative = 0;
        if (!locate(offset, relative)) return nullptr;
        length = relative + 1;
        return mHotData + relative;
    }
    // The bytes from offset up to the segment's end, or up to the first block that cannot be
    // loaded, loading every block on the way, as one run of memory; length receives their number.
    // Only load mode 1 keeps its blocks side by side: in load mode 2 the run is offset's block
    // alone, as getSpan gives it. Null when offset's own block cannot be loaded.
    unsigned char const* getRun(unsigned long offset, unsigned long& length);
    // The first offset of offset's block and the offset behind its last byte, for readers that
    // step over a block that cannot be loaded as a whole. Both are offset itself when the
    // segment has no blocks.
    unsigned long blockBegin(unsigned long offset) const
    {
        return mBlockSize > 0 ? offset - offset % mBlockSize : offset;
    }
    unsigned long blockEnd(unsigned long offset) const;
    // Whether the block is in memory; in load mode 2 a hit moves to the front of the cache.
    bool isBlockLoaded(uint32_t block);
    // Whether the block failed to load since init.
    bool hasBlockFailed(uint32_t block) const;
    // Reads (and inflates) the block; false after a report when it cannot, and false at once,
    // without reading or reporting again, for a block that failed before.
    bool loadBlock(uint32_t block);

    // Writing: overwrites a byte or appends one at the end. A byte beyond the end is reported and
    // the gap filled with zeros.
    void setByte(unsigned char byte, unsigned long offset);
    void setCompressed(bool compressed) { mCompressed = compressed; }
    // The block size the segment is written with (1 to kMaxBlockSize; others are reported and
    // ignored). Readers take any size up to kMaxBlockSize from the block word.
    void setBlockSize(uint32_t blockSize);
    // Writes the segment's data at the file's current position and sets the stored size. False
    // when anything could not be built or written.
    bool write();

    uint32_t getStart() const { return mStart; }
    void setStart(uint32_t start) { mStart = start; }
    uint32_t getUncompressedSize() const { return mUncompressedSize; }
    uint32_t getStoredSize() const { return mStoredSize; }
    uint32_t getBlockSize() const { return mBlockSize; }
    uint32_t getNBlocks() const { return mNBlocks; }
    uint32_t getBlockWord() const { return mBlockSize | (mCompressed ? kCompressedFlag : 0); }
    bool isCompressed() const { return mCompressed; }
    uint32_t getLoadMode() const { return mLoadMode; }

private:
    // Makes offset's block the hot one (loading it when needed) and gives offset's place in it;
    // false, after the report getByte makes, when offset lies outside the segment or its block
    // cannot be loaded.
    bool locate(unsigned long offset, unsigned long& relative)
    {
        relative = offset - mHotBegin;
        if (relative < mHotLength) return true;
        getByteSlow(offset);
        relative = offset - mHotBegin;
        return relative < mHotLength;
    }
    static uint32_t const kNoEntry = 0xFFFFFFFFu;
    static uint32_t const kFailedBlock = 0xFFFFFFFEu;  // in mEntryOfBlock: the block failed to load
    // The states of mBlockValid's bytes.
    enum BlockState : unsigned char { kBlockNotLoaded = 0, kBlockLoaded = 1, kBlockFailed = 2 };
    struct CacheEntry {
        static uint32_t const kEmpty = 0xFFFFFFFFu;
        uint32_t block = kEmpty;
        uint32_t nValid = 0;
        uint32_t older = kNoEntry;              // the neighbours in the order of use; kNoEntry
        uint32_t newer = kNoEntry;              // past either end
        std::unique_ptr<unsigned char[]> data;  // mBlockSize bytes, from the first block it takes
    };

    unsigned char getByteSlow(unsigned long offset);
    uint32_t blockLength(uint32_t block) const;
    bool readBlockTable();
    bool readBlockInto(uint32_t block, unsigned char* destination);
    void setHotFromEntry(CacheEntry const* entry);
    // Marks the entry as the most recently used and makes its block the hot one.
    void useEntry(CacheEntry* entry);
    // Moves the entry to the newest end of the use order.
    void makeNewest(uint32_t slot);
    void clearHot()
    {
        mHotData = nullptr;
        mHotBegin = 0;
        mHotLength = 0;
    }
    bool writePlain();
    bool writeCompressed();

    QWFile* mFile;               // the container's, not owned
    QWCompressor* mCompressor;   // shared, not owned
    uint32_t mLoadMode;
    uint32_t mStart;             // absolute file offset of the segment's data
    uint32_t mUncompressedSize;
    uint32_t mStoredSize;        // plain: the uncompressed size; compressed: the blocks' bytes
    uint32_t mBlockSize;         // 0: the segment has no buffers and cannot be read
    bool mCompressed;
    uint32_t mNBlocks;           // uncompressed size / block size, rounded up

    // Compressed segments read from a file: mNBlocks + 1 offsets from the end of the table, the
    // last one the stored size, checked to increase strictly by at most twice the block size.
    std::unique_ptr<uint32_t[]> mBlockOffsets;
    std::unique_ptr<unsigned char[]> mTmpBuffer;  // compressed: one stored block, 2 x block size

    // Load mode 1: a BlockState per block, kBlockLoaded only once the block is in mSegmentBuffer
    // with exactly its length. In a file opened for writing mSegmentBuffer is the growing segment
    // (capacity mWriteCapacity) and mBlockValid stays null.
    std::unique_ptr<unsigned char[]> mBlockValid;
    std::unique_ptr<unsigned char[]> mSegmentBuffer;

    // Load mode 2: mCacheSize entries, and per block the entry that holds it (kNoEntry when none,
    // kFailedBlock when the block failed to load).
    // The entries form a list in order of use, the least recently used (or never used, in slot
    // order) at mOldest: a block that misses takes that entry without a search.
    std::unique_ptr<CacheEntry[]> mCacheEntries;
    std::unique_ptr<uint32_t[]> mEntryOfBlock;
    uint32_t mCacheSize;
    uint32_t mOldest;
    uint32_t mNewest;

    uint32_t mWriteCapacity;
    bool mWriteFailed;  // a byte could not be stored: the segment must not be written

    // The bytes of the block last used (load mode 1) or of the last cache entry used (load mode 2),
    // so that a run of reads in one block costs a compare each. Empty (length 0) when no block is
    // known good.
    unsigned char const* mHotData;
    unsigned long mHotBegin;
    unsigned long mHotLength;
};

#endif
