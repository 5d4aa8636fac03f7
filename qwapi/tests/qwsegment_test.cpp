#include "assertion_recorder.h"
#include "fixtures/container_builder.h"
#include "qwcompressor.h"
#include "qwfile.h"
#include "qwsegment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace container_builder;

namespace {

// One compressed segment of 6 blocks of 1024 bytes, block b filled with the byte 'a' + b,
// opened directly as a QWSegment over its file.
class QWSegmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Segment s;
        for (int b = 0; b < 6; ++b) s.bytes.insert(s.bytes.end(), 1024, static_cast<unsigned char>('a' + b));
        s.compressed = true;
        mBuilt = build({s});
        writeFile(mFolder / "c", mBuilt.bytes);
        ASSERT_TRUE(mFile.open(qwPath(mFolder / "c"), QWFile::kQWReadOnly));
    }

    bool initSegment(QWSegment& segment, uint32_t loadMode, uint32_t cacheSize = 4, QWFile* file = nullptr)
    {
        return segment.init(file ? file : &mFile, mCompressor.get(), get32(mBuilt.bytes, 16), get32(mBuilt.bytes, 20),
                            get32(mBuilt.bytes, 24), get32(mBuilt.bytes, 28), loadMode, cacheSize);
    }

    // The file with one byte of the block's stored data changed, so that the block no longer
    // inflates, written beside it and opened as mDamagedFile (its entry is the sound file's).
    bool damageBlock(uint32_t block)
    {
        // The block's stored data lies behind the 6 three-byte offsets at the segment's start.
        std::vector<unsigned char> damaged = mBuilt.bytes;
        uint32_t const start = get32(damaged, 16);
        unsigned char const* const offset = &damaged[start + 3 * size_t(block)];
        size_t const blockStart = start + 18 + ((size_t(offset[0]) << 16) | (size_t(offset[1]) << 8) | offset[2]);
        damaged[blockStart + 4] ^= 0x55;
        writeFile(mFolder / "damaged", damaged);
        return mDamagedFile.open(qwPath(mFolder / "damaged"), QWFile::kQWReadOnly);
    }

    TempFolder mFolder;
    Built mBuilt;
    QWFile mFile;
    QWFile mDamagedFile;
    std::unique_ptr<QWCompressor> mCompressor{QWCompressor::create()};
};

}  // namespace

TEST_F(QWSegmentTest, CacheEvictsTheLeastRecentlyUsedBlock)
{
    QWSegment segment;
    ASSERT_TRUE(initSegment(segment, QWSegment::kQWLoadCache, 4));
    for (uint32_t block : {0u, 1u, 2u, 3u, 0u, 4u}) EXPECT_EQ(segment.getByte(block * 1024 + 5), static_cast<unsigned char>('a' + block));
    EXPECT_FALSE(segment.isBlockLoaded(1));
    for (uint32_t block : {0u, 2u, 3u, 4u}) EXPECT_TRUE(segment.isBlockLoaded(block)) << block;
    EXPECT_FALSE(segment.isBlockLoaded(5));
}

TEST_F(QWSegmentTest, CacheFollowsTheOrderOfUseOverLongRuns)
{
    // Reads and isBlockLoaded hits in a seeded order, against a list of the cached blocks from
    // the least to the most recently used. Both a read and a hit make a block the newest; a
    // read of a block not cached evicts the oldest once the cache is full.
    for (uint32_t cacheSize : {1u, 3u, 5u}) {
        QWSegment segment;
        ASSERT_TRUE(initSegment(segment, QWSegment::kQWLoadCache, cacheSize));
        std::vector<uint32_t> order;
        std::mt19937 random(cacheSize);
        for (int step = 0; step < 400; ++step) {
            uint32_t const block = random() % 6;
            auto const at = std::find(order.begin(), order.end(), block);
            bool const cached = at != order.end();
            if (random() % 3 == 0) {
                ASSERT_EQ(segment.isBlockLoaded(block), cached) << "step " << step << ", cache " << cacheSize;
                if (!cached) continue;
            } else {
                ASSERT_EQ(segment.getByte(block * 1024 + step % 1024), static_cast<unsigned char>('a' + block));
            }
            if (cached)
                order.erase(at);
            else if (order.size() == cacheSize)
                order.erase(order.begin());
            order.push_back(block);
        }
    }
}

TEST_F(QWSegmentTest, SpansBackwardsReachTheStartOfTheirBlock)
{
    for (uint32_t loadMode : {QWSegment::kQWLoadCache, QWSegment::kQWLoadWhole}) {
        QWSegment segment;
        ASSERT_TRUE(initSegment(segment, loadMode, 2));
        for (unsigned long offset : {0ul, 5ul, 1023ul, 1024ul, 3071ul, 2048ul, 6143ul, 1ul}) {
            unsigned long length = 0;
            unsigned char const* at = segment.getSpanBackwards(offset, length);
            ASSERT_NE(at, nullptr) << offset;
            unsigned char const expected = static_cast<unsigned char>('a' + offset / 1024);
            EXPECT_EQ(length, offset % 1024 + 1) << offset;
            EXPECT_EQ(*at, expected) << offset;
            EXPECT_EQ(*(at - (length - 1)), expected) << offset;  // the block's first byte
        }
        AssertionRecorder recorder;
        unsigned long length = 7;
        EXPECT_EQ(segment.getSpanBackwards(6144, length), nullptr);
        EXPECT_EQ(recorder.reports().size(), 1u);
    }
}

TEST_F(QWSegmentTest, WholeSegmentModeKeepsEveryLoadedBlock)
{
    QWSegment segment;
    ASSERT_TRUE(initSegment(segment, QWSegment::kQWLoadWhole));
    EXPECT_FALSE(segment.isBlockLoaded(2));
    EXPECT_EQ(segment.getByte(2 * 1024), 'c');
    EXPECT_EQ(segment.getByte(5 * 1024 + 1023), 'f');
    EXPECT_TRUE(segment.isBlockLoaded(2));
    EXPECT_TRUE(segment.isBlockLoaded(5));
    EXPECT_FALSE(segment.isBlockLoaded(0));
    EXPECT_EQ(segment.getNBlocks(), 6u);
    EXPECT_TRUE(segment.isCompressed());
}

TEST_F(QWSegmentTest, OffsetsOutsideTheSegmentAreReported)
{
    QWSegment segment;
    ASSERT_TRUE(initSegment(segment, QWSegment::kQWLoadWhole));
    AssertionRecorder recorder;
    EXPECT_EQ(segment.getByte(6 * 1024), 0);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "offset < mUncompressedSize");
    EXPECT_EQ(recorder.reports()[0].file, "qwsegment.cpp");
}

TEST_F(QWSegmentTest, ASegmentWithBlockSizeZeroCannotBeRead)
{
    QWSegment segment;
    ASSERT_TRUE(segment.init(&mFile, mCompressor.get(), 16, 100, 100, 0, QWSegment::kQWLoadWhole, 0));
    AssertionRecorder recorder;
    EXPECT_EQ(segment.getByte(3), 0);
    ASSERT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(recorder.reports()[0].expression, "mBlockSize > 0");
}

TEST_F(QWSegmentTest, ACacheOfNoEntriesIsReportedAndReadsFail)
{
    QWSegment segment;
    AssertionRecorder recorder;
    ASSERT_TRUE(initSegment(segment, QWSegment::kQWLoadCache, 0));
    EXPECT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(segment.getByte(0), 0);
    EXPECT_FALSE(recorder.empty());
}

TEST_F(QWSegmentTest, AFailedBlockIsRememberedAndTheCacheEntryHoldsNothing)
{
    QWSegment segment;
    ASSERT_TRUE(initSegment(segment, QWSegment::kQWLoadCache, 2));
    EXPECT_EQ(segment.getByte(0), 'a');
    // The compressor is what inflates; without it the load fails cleanly.
    QWSegment broken;
    ASSERT_TRUE(broken.init(&mFile, nullptr, get32(mBuilt.bytes, 16), get32(mBuilt.bytes, 20), get32(mBuilt.bytes, 24),
                            get32(mBuilt.bytes, 28), QWSegment::kQWLoadCache, 2));
    AssertionRecorder recorder;
    EXPECT_EQ(broken.getByte(0), 0);
    EXPECT_EQ(recorder.reports().size(), 1u);
    EXPECT_EQ(broken.getByte(1), 0);  // failed at once: not tried again, not served from a half-loaded entry
    EXPECT_EQ(recorder.reports().size(), 1u);
    EXPECT_FALSE(broken.isBlockLoaded(0));
    EXPECT_TRUE(broken.hasBlockFailed(0));
    EXPECT_FALSE(broken.hasBlockFailed(1));
}

// A block whose stored bytes do not inflate fails once in either load mode: every later read of
// it fails at once, the blocks around it still read, and a new init (the file reopened) tries it
// again.
TEST_F(QWSegmentTest, ADamagedBlockIsInflatedOnceUntilTheSegmentIsInitialisedAgain)
{
    ASSERT_TRUE(damageBlock(2));

    for (uint32_t loadMode : {QWSegment::kQWLoadCache, QWSegment::kQWLoadWhole}) {
        QWSegment segment;
        uint64_t const failedBefore = mCompressor->getFailedInflations();
        for (int init = 1; init <= 2; ++init) {
            ASSERT_TRUE(initSegment(segment, loadMode, 2, &mDamagedFile));
            AssertionRecorder recorder;
            for (int pass = 0; pass < 3; ++pass) {
                for (unsigned long offset = 0; offset < 6 * 1024; offset += 97) {
                    unsigned char const expected = offset / 1024 == 2 ? 0 : static_cast<unsigned char>('a' + offset / 1024);
                    ASSERT_EQ(segment.getByte(offset), expected) << loadMode << " " << offset;
                }
                unsigned long length = 1;
                EXPECT_EQ(segment.getSpan(2048, length), nullptr);
                EXPECT_EQ(segment.getSpanBackwards(3071, length), nullptr);
            }
            EXPECT_FALSE(segment.isBlockLoaded(2));
            EXPECT_TRUE(segment.hasBlockFailed(2));
            EXPECT_EQ(mCompressor->getFailedInflations() - failedBefore, uint64_t(init)) << loadMode;
            EXPECT_EQ(recorder.reports().size(), 1u) << loadMode;
        }
    }
}

// In a segment loaded whole the blocks stand side by side: a run reaches across them up to the
// segment's end or the first block that cannot be loaded. A cached segment gives one block.
TEST_F(QWSegmentTest, ARunReachesAcrossLoadedBlocks)
{
    QWSegment whole;
    ASSERT_TRUE(initSegment(whole, QWSegment::kQWLoadWhole));
    unsigned long length = 0;
    unsigned char const* run = whole.getRun(1000, length);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(length, 6u * 1024 - 1000);
    for (unsigned long i = 0; i < length; ++i) ASSERT_EQ(run[i], static_cast<unsigned char>('a' + (1000 + i) / 1024)) << i;

    QWSegment cached;
    ASSERT_TRUE(initSegment(cached, QWSegment::kQWLoadCache, 2));
    run = cached.getRun(1000, length);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(length, 24u);
    EXPECT_EQ(run[23], 'a');

    // Block 3 cannot be inflated: the run from block 1 ends in front of it.
    ASSERT_TRUE(damageBlock(3));
    QWSegment broken;
    ASSERT_TRUE(initSegment(broken, QWSegment::kQWLoadWhole, 0, &mDamagedFile));
    AssertionRecorder recorder;
    run = broken.getRun(1030, length);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(length, 3u * 1024 - 1030);
    EXPECT_EQ(broken.getRun(3 * 1024 + 5, length), nullptr);
    EXPECT_EQ(length, 0u);
}
