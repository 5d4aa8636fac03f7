#include "qwsegment.h"

#include "qwassert.h"
#include "qwcompressor.h"
#include "qwfile.h"

#include <cstring>
#include <new>

namespace {

// An array of n elements, or null when it cannot be had. Numbers and bytes are left
// uninitialised (buffers are filled before they are read); use allocateZeroed for flags.
template <class T> std::unique_ptr<T[]> allocateArray(uint64_t n)
{
    if (n == 0 || n > SIZE_MAX / sizeof(T)) return nullptr;
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(n)]);
}

template <class T> std::unique_ptr<T[]> allocateZeroed(uint64_t n)
{
    if (n == 0 || n > SIZE_MAX / sizeof(T)) return nullptr;
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(n)]());
}

uint32_t const kFirstWriteCapacity = 128;

}  // namespace

QWSegment::QWSegment()
    : mFile(nullptr),
      mCompressor(nullptr),
      mLoadMode(kQWLoadWhole),
      mStart(0),
      mUncompressedSize(0),
      mStoredSize(0),
      mBlockSize(0),
      mCompressed(false),
      mNBlocks(0),
      mCacheSize(0),
      mOldest(kNoEntry),
      mNewest(kNoEntry),
      mWriteCapacity(0),
      mWriteFailed(false),
      mHotData(nullptr),
      mHotBegin(0),
      mHotLength(0)
{
}

QWSegment::~QWSegment() = default;

void QWSegment::release()
{
    clearHot();
    mBlockOffsets.reset();
    mTmpBuffer.reset();
    mBlockValid.reset();
    mSegmentBuffer.reset();
    mEntryOfBlock.reset();
    mCacheEntries.reset();
    mCacheSize = 0;
    mOldest = mNewest = kNoEntry;
    mWriteCapacity = 0;
    mWriteFailed = false;
    mNBlocks = 0;
}

bool QWSegment::init(QWFile* file, QWCompressor* compressor, uint32_t start, uint32_t uncompressedSize,
                     uint32_t storedSize, uint32_t blockWord, uint32_t loadMode, uint32_t cacheSize)
{
    release();
    mFile = file;
    mCompressor = compressor;
    mStart = start;
    mUncompressedSize = uncompressedSize;
    mStoredSize = storedSize;
    mCompressed = (blockWord & kCompressedFlag) != 0;
    mBlockSize = blockWord & ~kCompressedFlag;
    mLoadMode = loadMode;
    if (mBlockSize == 0) return true;  // nothing can be read; every getByte reports
    if (mBlockSize > kMaxBlockSize) {
        release();
        return false;
    }
    mNBlocks = static_cast<uint32_t>((uint64_t(mUncompressedSize) + mBlockSize - 1) / mBlockSize);

    if (mFile && mFile->getOpenMode() == QWFile::kQWWriteOnly) {
        mSegmentBuffer = allocateArray<unsigned char>(kFirstWriteCapacity);
        mWriteCapacity = mSegmentBuffer ? kFirstWriteCapacity : 0;
        mWriteFailed = !mSegmentBuffer;
        return true;
    }

    if (mCompressed && mNBlocks > 0) {
        mTmpBuffer = allocateArray<unsigned char>(2 * uint64_t(mBlockSize));
        if (!mTmpBuffer || !readBlockTable()) {
            release();
            return false;
        }
    }

    if (mLoadMode == kQWLoadCache) {
        mCacheSize = cacheSize;
        if (!QW_CHECK(mCacheSize > 0)) return true;  // every read will fail, cleanly
        if (mNBlocks > 0 && mCacheSize > mNBlocks) mCacheSize = mNBlocks;  // more could never be used
        if (mCacheSize >= kFailedBlock) mCacheSize = kFailedBlock - 1;     // slots stay below the marks
        mCacheEntries = allocateArray<CacheEntry>(mCacheSize);
        mEntryOfBlock = allocateArray<uint32_t>(mNBlocks > 0 ? mNBlocks : 1);
        if (!mCacheEntries || !mEntryOfBlock) {
            release();
            return false;
        }
        for (uint32_t b = 0; b < mNBlocks; ++b) mEntryOfBlock[b] = kNoEntry;
        for (uint32_t i = 0; i < mCacheSize; ++i) {
            mCacheEntries[i].older = i > 0 ? i - 1 : kNoEntry;
            mCacheEntries[i].newer = i + 1 < mCacheSize ? i + 1 : kNoEntry;
        }
        mOldest = 0;
        mNewest = mCacheSize - 1;
    } else if (mNBlocks > 0) {
        mBlockValid = allocateZeroed<unsigned char>(mNBlocks);
        mSegmentBuffer = allocateArray<unsigned char>(mUncompressedSize);
        if (!mBlockValid || !mSegmentBuffer) {
            release();
            return false;
        }
    }
    return true;
}

// The table lies at the segment's start: one 3-byte big-endian offset per block, counted from
// the end of the table and stored modulo 16 MiB. Offsets increase strictly by at most twice the
// block size (at most 2 MiB), far less than 16 MiB: an offset stored smaller than the one before
// it has passed a multiple of 16 MiB, and one wrap more is added from there on. A table whose
// offsets really decrease then makes a block of nearly 16 MiB, which the length check refuses
// as before. Reading the table once here lets every block be checked before any is trusted, and
// spares a block load two extra reads.
bool QWSegment::readBlockTable()
{
    if (!mFile) return false;
    uint64_t const tableBytes = 3 * uint64_t(mNBlocks);
    std::unique_ptr<unsigned char[]> table = allocateArray<unsigned char>(tableBytes);
    mBlockOffsets = allocateArray<uint32_t>(uint64_t(mNBlocks) + 1);
    if (!table || !mBlockOffsets) return false;
    if (mFile->seek(mStart, 1) != int64_t(mStart)) return false;
    if (mFile->read(table.get(), static_cast<int32_t>(tableBytes)) != int32_t(tableBytes)) return false;

    uint64_t const maxBlockBytes = 2 * uint64_t(mBlockSize);
    uint64_t wraps = 0;
    for (uint32_t b = 0; b < mNBlocks; ++b) {
        unsigned char const* p = &table[3 * size_t(b)];
        uint64_t offset = wraps + ((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        if (b > 0 && offset < mBlockOffsets[b - 1]) {
            wraps += kBlockOffsetModulus;
            offset += kBlockOffsetModulus;
        }
        if (offset >= mStoredSize) return false;  // every block starts inside the stored data
        mBlockOffsets[b] = static_cast<uint32_t>(offset);
    }
    mBlockOffsets[mNBlocks] = mStoredSize;
    for (uint32_t b = 0; b < mNBlocks; ++b) {
        // Strictly increasing: a block of no bytes cannot be a zlib stream, and a decreasing
        // offset would make a negative length.
        if (mBlockOffsets[b + 1] <= mBlockOffsets[b]) return false;
        if (mBlockOffsets[b + 1] - mBlockOffsets[b] > maxBlockBytes) return false;
    }
    return true;
}

uint32_t QWSegment::blockLength(uint32_t block) const
{
    if (block + 1 < mNBlocks) return mBlockSize;
    return mUncompressedSize - block * mBlockSize;  // the last block holds the rest
}

unsigned char QWSegment::getByteSlow(unsigned long offset)
{
    if (!QW_CHECK(offset < mUncompressedSize)) return 0;
    if (!QW_CHECK(mBlockSize > 0)) return 0;
    uint32_t const block = static_cast<uint32_t>(offset / mBlockSize);
    if (!isBlockLoaded(block) && !loadBlock(block)) return 0;
    if (mLoadMode == kQWLoadCache) {
        // isBlockLoaded or loadBlock made the block's entry the hot one.
        if (mHotLength == 0 || offset - mHotBegin >= mHotLength) return 0;
    } else {
        mHotBegin = uint64_t(block) * mBlockSize;
        mHotData = mSegmentBuffer.get() + mHotBegin;
        mHotLength = blockLength(block);
    }
    return mHotData[offset - mHotBegin];
}

void QWSegment::setHotFromEntry(CacheEntry const* entry)
{
    if (!entry || entry->block == CacheEntry::kEmpty) {
        clearHot();
        return;
    }
    mHotData = entry->data.get();
    mHotBegin = uint64_t(entry->block) * mBlockSize;
    mHotLength = entry->nValid;
}

void QWSegment::useEntry(CacheEntry* entry)
{
    makeNewest(static_cast<uint32_t>(entry - mCacheEntries.get()));
    setHotFromEntry(entry);
}

void QWSegment::makeNewest(uint32_t slot)
{
    if (slot == mNewest) return;
    CacheEntry& entry = mCacheEntries[slot];
    // Out of its place (it has a newer neighbour, not being the newest)...
    mCacheEntries[entry.newer].older = entry.older;
    if (entry.older != kNoEntry)
        mCacheEntries[entry.older].newer = entry.newer;
    else
        mOldest = entry.newer;
    // ...and in behind the newest.
    entry.older = mNewest;
    entry.newer = kNoEntry;
    mCacheEntries[mNewest].newer = slot;
    mNewest = slot;
}

bool QWSegment::isBlockLoaded(uint32_t block)
{
    if (mLoadMode == kQWLoadCache) {
        if (mCacheSize == 0 || block >= mNBlocks) return false;
        uint32_t const slot = mEntryOfBlock[block];
        if (slot == kNoEntry || slot == kFailedBlock) return false;
        useEntry(&mCacheEntries[slot]);
        return true;
    }
    if (!QW_CHECK(mBlockValid != 0) || !QW_CHECK(mSegmentBuffer != 0)) return false;
    if (block >= mNBlocks) return false;
    return mBlockValid[block] == kBlockLoaded;
}

bool QWSegment::hasBlockFailed(uint32_t block) const
{
    if (block >= mNBlocks) return false;
    if (mLoadMode == kQWLoadCache) return mEntryOfBlock && mEntryOfBlock[block] == kFailedBlock;
    return mBlockValid && mBlockValid[block] == kBlockFailed;
}

unsigned long QWSegment::blockEnd(unsigned long offset) const
{
    if (mBlockSize == 0) return offset;
    uint64_t const end = uint64_t(blockBegin(offset)) + mBlockSize;
    return end < mUncompressedSize ? static_cast<unsigned long>(end) : mUncompressedSize;
}

unsigned char const* QWSegment::getRun(unsigned long offset, unsigned long& length)
{
    length = 0;
    unsigned long relative = 0;
    if (!locate(offset, relative)) return nullptr;
    unsigned char const* const run = mHotData + relative;
    unsigned long end = mHotBegin + mHotLength;
    if (mLoadMode != kQWLoadCache) {
        // The blocks stand side by side in the segment's buffer: the run goes on while they load.
        while (end < mUncompressedSize) {
            uint32_t const block = static_cast<uint32_t>(end / mBlockSize);
            if (!isBlockLoaded(block) && !loadBlock(block)) break;
            end += blockLength(block);
        }
    }
    length = end - offset;
    return run;
}

bool QWSegment::loadBlock(uint32_t block)
{
    if (block >= mNBlocks) return false;
    // Reading a damaged block again would only fail again, at the cost of a read and an inflation
    // each time: walks that come back to it byte by byte would take minutes.
    if (hasBlockFailed(block)) return false;
    if (mLoadMode == kQWLoadCache) {
        if (!QW_CHECK(mCacheSize > 0)) return false;
        // The least recently used entry takes the block (an entry never used first).
        uint32_t const slot = mOldest;
        CacheEntry* entry = &mCacheEntries[slot];
        if (entry->block != CacheEntry::kEmpty) mEntryOfBlock[entry->block] = kNoEntry;
        entry->block = CacheEntry::kEmpty;
        entry->nValid = 0;
        makeNewest(slot);
        clearHot();
        if (!entry->data) entry->data = allocateArray<unsigned char>(mBlockSize);
        if (!entry->data) return false;  // out of memory: not the block's fault, tried again
        if (!readBlockInto(block, entry->data.get())) {
            mEntryOfBlock[block] = kFailedBlock;
            return false;
        }
        entry->block = block;
        entry->nValid = blockLength(block);
        mEntryOfBlock[block] = slot;
        setHotFromEntry(entry);
        return true;
    }
    if (!QW_CHECK(mBlockValid != 0) || !QW_CHECK(mSegmentBuffer != 0)) return false;
    if (!readBlockInto(block, mSegmentBuffer.get() + uint64_t(block) * mBlockSize)) {
        mBlockValid[block] = kBlockFailed;
        return false;
    }
    mBlockValid[block] = kBlockLoaded;
    return true;
}

bool QWSegment::readBlockInto(uint32_t block, unsigned char* destination)
{
    if (!QW_CHECK(mFile != 0)) return false;
    uint32_t const uncompressedBlockSize = blockLength(block);
    if (mCompressed) {
        if (!QW_CHECK(mCompressor != 0)) return false;
        if (!QW_CHECK(mTmpBuffer != 0) || !mBlockOffsets) return false;
        uint32_t nBytes = mBlockOffsets[block + 1] - mBlockOffsets[block];
        int64_t const position = int64_t(mStart) + 3 * int64_t(mNBlocks) + mBlockOffsets[block];
        uint32_t nBytesRead = 0;
        if (mFile->seek(position, 1) == position) nBytesRead = uint32_t(mFile->read(mTmpBuffer.get(), int32_t(nBytes)));
        if (!QW_CHECK(nBytesRead == nBytes)) return false;
        // Exactly the block's room: a stream that would inflate longer fails instead of writing
        // past the block, one that inflates shorter fails the length check.
        nBytes = mCompressor->uncompress(mTmpBuffer.get(), nBytes, destination, uncompressedBlockSize);
        return QW_CHECK(nBytes == uncompressedBlockSize);
    }
    uint32_t const nBytes = uncompressedBlockSize;
    int64_t const position = int64_t(mStart) + int64_t(block) * mBlockSize;
    uint32_t nBytesRead = 0;
    if (mFile->seek(position, 1) == position) nBytesRead = uint32_t(mFile->read(destination, int32_t(nBytes)));
    return QW_CHECK(nBytesRead == nBytes);
}

void QWSegment::setByte(unsigned char byte, unsigned long offset)
{
    if (mWriteCapacity == 0) {
        mWriteFailed = true;  // not a segment being written, or its first buffer failed
        return;
    }
    if (!QW_CHECK(offset <= mUncompressedSize)) {
        // Keep going: the gap is filled with zeros below.
    }
    if (offset >= 0xFFFFFFFFul) {
        mWriteFailed = true;  // the size would not fit the entry's 32 bits
        return;
    }
    if (offset >= mWriteCapacity) {
        uint64_t capacity = mWriteCapacity;
        while (capacity <= offset) capacity *= 2;
        if (capacity > 0xFFFFFFFFull) capacity = 0xFFFFFFFFull;
        std::unique_ptr<unsigned char[]> grown = allocateArray<unsigned char>(capacity);
        if (!grown) {
            mWriteFailed = true;  // the byte is dropped: the segment must not be written
            return;
        }
        std::memcpy(grown.get(), mSegmentBuffer.get(), mUncompressedSize);
        mSegmentBuffer = std::move(grown);
        mWriteCapacity = static_cast<uint32_t>(capacity);
    }
    if (offset > mUncompressedSize) std::memset(&mSegmentBuffer[mUncompressedSize], 0, offset - mUncompressedSize);
    mSegmentBuffer[offset] = byte;
    if (offset >= mUncompressedSize) mUncompressedSize = static_cast<uint32_t>(offset + 1);
}

bool QWSegment::write()
{
    if (!QW_CHECK(mFile != 0 && mFile->getOpenMode() == QWFile::kQWWriteOnly)) return false;
    if (mWriteFailed) return false;
    mStoredSize = 0;
    if (mUncompressedSize == 0) return true;  // an empty segment has no data
    if (!QW_CHECK(mSegmentBuffer != 0)) return false;
    return mCompressed ? writeCompressed() : writePlain();
}

bool QWSegment::writePlain()
{
    if (!mFile->write(mSegmentBuffer.get(), int32_t(mUncompressedSize))) return false;
    mStoredSize = mUncompressedSize;
    return true;
}

// The blocks are compressed into the file directly behind a table of their offsets; the table
// is filled in as the blocks go and written last, so the data is written in one pass.
void QWSegment::setBlockSize(uint32_t blockSize)
{
    if (!QW_CHECK(blockSize > 0 && blockSize <= kMaxBlockSize)) return;
    mBlockSize = blockSize;
}

bool QWSegment::writeCompressed()
{
    if (!QW_CHECK(mCompressor != 0) || !QW_CHECK(mBlockSize > 0)) return false;
    // The block count follows the final size, not the size the segment had at init.
    mNBlocks = static_cast<uint32_t>((uint64_t(mUncompressedSize) + mBlockSize - 1) / mBlockSize);
    uint32_t const scratchCapacity = 2 * mBlockSize;
    std::unique_ptr<unsigned char[]> scratch = allocateArray<unsigned char>(scratchCapacity);
    std::unique_ptr<unsigned char[]> table = allocateArray<unsigned char>(3 * uint64_t(mNBlocks));
    if (!scratch || !table) return false;

    int64_t const tablePosition = mFile->seek(0, 2);
    if (tablePosition < 0) return false;
    int64_t const dataStart = tablePosition + 3 * int64_t(mNBlocks);
    if (mFile->seek(dataStart, 1) != dataStart) return false;

    uint64_t stored = 0;
    for (uint32_t b = 0; b < mNBlocks; ++b) {
        if (stored > 0xFFFFFFFFull) return false;  // the segment's stored size is a 32-bit number
        table[3 * size_t(b)] = static_cast<unsigned char>(stored >> 16);
        table[3 * size_t(b) + 1] = static_cast<unsigned char>(stored >> 8);
        table[3 * size_t(b) + 2] = static_cast<unsigned char>(stored);
        uint32_t const length =
            mCompressor->compress(&mSegmentBuffer[size_t(b) * mBlockSize], blockLength(b), scratch.get(), scratchCapacity);
        if (length == 0) return false;
        if (!mFile->write(scratch.get(), int32_t(length))) return false;
        stored += length;
    }
    if (stored > 0xFFFFFFFFull) return false;
    int64_t const end = dataStart + int64_t(stored);
    if (mFile->seek(tablePosition, 1) != tablePosition) return false;
    if (!mFile->write(table.get(), int32_t(3 * mNBlocks))) return false;
    if (mFile->seek(end, 1) != end) return false;
    mStoredSize = static_cast<uint32_t>(stored);
    return true;
}
