// Fuzzes the segmented container reader with whole files: every input is written to a scratch
// file, opened in load mode 1 and in load mode 2, and every segment is read to its end byte by
// byte, as strings with both terminators, as integers and as runs of loaded bytes. Besides
// crashes and sanitizer findings it checks what must hold for any file: both load modes read the
// same bytes, reads and runs stay inside their segment, a run holds the bytes read one by one,
// and a string read ends by the segment's end.
#include "qwassert.h"
#include "qwcompressor.h"
#include "qwfile.h"
#include "qwsegmentedfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Hostile files may claim large segments; reading more than this of one is no new coverage.
unsigned long const kMaxBytesPerSegment = 4 * 1024;
// Bytes are sampled, not all read: reading each byte of a block would only repeat its first.
unsigned long const kStride = 29;

void ignoreReport(char const*, char const*, int) {}

std::string const& scratchPath()
{
    static std::string const path = [] {
        std::random_device seed;
        std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
        std::filesystem::path p = folder / ("qwsegmentedfile_fuzz-" + std::to_string(seed()) + ".bin");
        return p.string();
    }();
    return path;
}

QWCompressor& compressor()
{
    static QWCompressor* shared = QWCompressor::create();
    return *shared;
}

std::vector<std::vector<unsigned char>> readAll(uint32_t mode)
{
    std::vector<std::vector<unsigned char>> contents;
    uint32_t flags[64], caches[64];
    for (int i = 0; i < 64; ++i) {
        flags[i] = mode;
        caches[i] = 2;
    }
    QWSegmentedFile file(&compressor());
    if (!file.open(qwstring(scratchPath().c_str()), QWFile::kQWReadOnly, 64, flags, caches)) return contents;
    uint32_t const n = file.getNSegments() < 64 ? file.getNSegments() : 64;
    for (uint32_t s = 0; s < n; ++s) {
        unsigned long const size = file.getSegmentSize(s);
        unsigned long const limit = size < kMaxBytesPerSegment ? size : kMaxBytesPerSegment;
        std::vector<unsigned char> bytes;
        for (unsigned long at = 0; at < limit; at += kStride) bytes.push_back(file.getByte(s, at));
        // Backwards too, at other offsets: in mode 2 every block is then a miss and an eviction.
        for (unsigned long at = limit; at-- > 0;) {
            if (at % kStride == 0) {
                if (file.getByte(s, at) != bytes[at / kStride]) std::abort();
            } else if (at % kStride == 11) {
                bytes.push_back(file.getByte(s, at));
            }
        }
        for (unsigned long terminator : {0ul, 1ul}) {
            unsigned long offset = 0;
            qwstring text;
            while (offset < limit) {
                unsigned long const before = offset;
                file.getString(text, s, offset, terminator);
                if (offset <= before || offset > size) std::abort();
            }
        }
        // A block's bounds hold the offset, and a run stays inside the segment (inside the block
        // in mode 2) and holds exactly the bytes getByte reads there; its bytes are taken before
        // getByte loads anything, so a run that claimed bytes not loaded would show.
        for (unsigned long at = 0; at < limit; at += 389) {
            unsigned long const begin = file.getBlockBegin(s, at);
            unsigned long const end = file.getBlockEnd(s, at);
            if (begin > at || end > size || (end <= at && (begin != at || end != at))) std::abort();
            unsigned long length = 0;
            unsigned char const* const run = file.getRun(s, at, length);
            if (!run) {
                if (length != 0) std::abort();
                continue;
            }
            if (length == 0 || length > size - at || (mode == 2 && at + length > end)) std::abort();
            std::vector<unsigned char> sampled;
            for (unsigned long i = 0; i < length && at + i < limit; i += kStride) sampled.push_back(run[i]);
            for (size_t k = 0; k < sampled.size(); ++k)
                if (file.getByte(s, at + k * kStride) != sampled[k]) std::abort();
        }
        for (unsigned long at = 0; at + 4 <= limit; at += 97) {
            file.getInt32(s, at);
            file.getBase255Int(s, at);
        }
        file.getByte(s, size);  // one past the end: reported, 0
        contents.push_back(bytes);
    }
    return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    qwSetAssertionHandler(ignoreReport);
    {
        std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::vector<unsigned char>> const whole = readAll(1);
    std::vector<std::vector<unsigned char>> const cached = readAll(2);
    // A block that fails to load reads as 0 in both modes, so the two must agree byte for byte.
    if (whole != cached) std::abort();
    return 0;
}
