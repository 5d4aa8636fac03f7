// Whole-block compression for the segmented container file.
//
// Every compressed block of a container file is one complete zlib stream (header, data and
// checksum), so a block can be inflated on its own without the blocks around it. The compressor
// keeps one deflate and one inflate stream alive for its whole life and resets them before every
// block: no state carries from one block to the next.
//
// The data manager creates one compressor and hands it to every container file it opens; the
// files never delete it. One compressor must not run two calls at once.
#ifndef QWCOMPRESSOR_H
#define QWCOMPRESSOR_H

#include <cstdint>

#include <zlib.h>

class QWCompressor {
public:
    // A ready compressor, or null when the deflate stream cannot be set up.
    static QWCompressor* create();
    // The same with other deflate settings (zlib's level 0-9, window bits 9-15, memory level
    // 1-9), for writers that trade time for size: every setting gives blocks that the inflate
    // stream reads.
    static QWCompressor* create(int level, int windowBits, int memoryLevel);

    QWCompressor();
    ~QWCompressor();
    QWCompressor(QWCompressor const&) = delete;
    QWCompressor& operator=(QWCompressor const&) = delete;

    // Sets up both streams: deflate at level 3 with window bits 13 and memory level 7 (what the
    // container files are written with) unless create chose otherwise, inflate with zlib's
    // defaults (window bits 15, so it reads any block). False when deflate cannot be set up.
    bool init();

    // Deflates one whole block into the destination; the compressed length, or 0 when zlib fails
    // or the destination is too small.
    uint32_t compress(unsigned char const* source, uint32_t sourceLength, unsigned char* destination,
                      uint32_t destinationCapacity);

    // Inflates one whole zlib stream; the inflated length, or 0 when the data is not one complete
    // stream or does not fit the destination.
    uint32_t uncompress(unsigned char const* source, uint32_t sourceLength, unsigned char* destination,
                        uint32_t destinationCapacity);

    // The last zlib result code, for diagnostics.
    int getLastResult() const { return mLastResult; }
    // How many uncompress calls failed since the compressor was made: what a damaged file has
    // cost its readers.
    uint64_t getFailedInflations() const { return mFailedInflations; }

private:
    int mLevel;
    int mWindowBits;
    int mMemoryLevel;
    int mLastResult;
    uint64_t mFailedInflations = 0;
    z_stream mDeflate;
    z_stream mInflate;
    bool mDeflateReady;  // only streams that were set up are ended
    bool mInflateReady;
};

#endif
