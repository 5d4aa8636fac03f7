#include "qwcompressor.h"

#include <cstring>
#include <new>

namespace {

int const kDeflateLevel = 3;
int const kDeflateWindowBits = 13;
int const kDeflateMemoryLevel = 7;

}  // namespace

QWCompressor* QWCompressor::create()
{
    QWCompressor* compressor = new (std::nothrow) QWCompressor;
    if (compressor && !compressor->init()) {
        delete compressor;  // the destructor ends whatever stream was set up
        return nullptr;
    }
    return compressor;
}

QWCompressor* QWCompressor::create(int level, int windowBits, int memoryLevel)
{
    QWCompressor* compressor = new (std::nothrow) QWCompressor;
    if (!compressor) return nullptr;
    compressor->mLevel = level;
    compressor->mWindowBits = windowBits;
    compressor->mMemoryLevel = memoryLevel;
    if (!compressor->init()) {
        delete compressor;
        return nullptr;
    }
    return compressor;
}

QWCompressor::QWCompressor()
    : mLevel(kDeflateLevel), mWindowBits(kDeflateWindowBits), mMemoryLevel(kDeflateMemoryLevel), mLastResult(Z_OK), mDeflateReady(false), mInflateReady(false)
{
    std::memset(&mDeflate, 0, sizeof mDeflate);
    std::memset(&mInflate, 0, sizeof mInflate);
}

QWCompressor::~QWCompressor()
{
    if (mInflateReady) inflateEnd(&mInflate);
    if (mDeflateReady) deflateEnd(&mDeflate);
}

bool QWCompressor::init()
{
    if (mDeflateReady || mInflateReady) return mDeflateReady;
    mLastResult = deflateInit2(&mDeflate, mLevel, Z_DEFLATED, mWindowBits, mMemoryLevel, Z_DEFAULT_STRATEGY);
    if (mLastResult != Z_OK) return false;
    mDeflateReady = true;
    // Inflate's result is kept for diagnostics but is not a condition of success: without it
    // the compressor can still write, and every uncompress then answers 0.
    mLastResult = inflateInit(&mInflate);
    mInflateReady = mLastResult == Z_OK;
    return true;
}

uint32_t QWCompressor::compress(unsigned char const* source, uint32_t sourceLength,
                                unsigned char* destination, uint32_t destinationCapacity)
{
    if (!mDeflateReady) return 0;
    mLastResult = deflateReset(&mDeflate);
    if (mLastResult != Z_OK) return 0;
    mDeflate.next_in = const_cast<Bytef*>(source);
    mDeflate.avail_in = sourceLength;
    mDeflate.next_out = destination;
    mDeflate.avail_out = destinationCapacity;
    mLastResult = deflate(&mDeflate, Z_FINISH);
    if (mLastResult != Z_STREAM_END) return 0;
    return static_cast<uint32_t>(mDeflate.total_out);
}

uint32_t QWCompressor::uncompress(unsigned char const* source, uint32_t sourceLength,
                                  unsigned char* destination, uint32_t destinationCapacity)
{
    ++mFailedInflations;  // until the stream has inflated whole
    if (!mInflateReady) return 0;
    mLastResult = inflateReset(&mInflate);
    if (mLastResult != Z_OK) return 0;
    mInflate.next_in = const_cast<Bytef*>(source);
    mInflate.avail_in = sourceLength;
    mInflate.next_out = destination;
    mInflate.avail_out = destinationCapacity;
    mLastResult = inflate(&mInflate, Z_FINISH);
    if (mLastResult != Z_STREAM_END) return 0;
    --mFailedInflations;
    return static_cast<uint32_t>(mInflate.total_out);
}
