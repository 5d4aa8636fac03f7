// Reading speed of the segmented container file, each path beside its floor measured in the same
// run:
//  - sequential reading of an 8 MiB compressed segment of zero-terminated records, through
//    getString (the bulk read the module readers use) and through getByte, in load mode 1 and 2;
//    floor: inflating the same blocks directly with zlib;
//  - random 32-bit reads with a cache of 4 blocks; floor: inflating each read's block with zlib;
//  - the per-byte hit path, getByte over loaded blocks; floor: a bounds-checked std::vector
//    accessor that is not inlined, with the same access pattern.
// Ratios are the path's time over its floor's.
#include "qwcompressor.h"
#include "qwfile.h"
#include "qwsegmentedfile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

unsigned long const kSegmentSize = 8ul * 1024 * 1024;
uint32_t const kBlockSize = 1024;

// One file for the whole run: an 8 MiB compressed segment of dictionary-like records, the same
// bytes uncompressed, and the stored blocks for the zlib floor.
struct Fixture {
    std::filesystem::path path;
    std::unique_ptr<QWCompressor> compressor{QWCompressor::create()};
    std::vector<unsigned char> bytes;                    // the segment's uncompressed bytes
    std::vector<std::vector<unsigned char>> blocks;      // its stored blocks
    std::vector<unsigned long> randomOffsets;

    Fixture()
    {
        static char const* const kSyllables[] = {"ab", "ri", "to", "ver", "sch", "ung", "le", "mo", "\xC3\xA9",
                                                 "qu", "en", "ta", "ns", "\xC3\xB8", "kr", "i", "ol", "ment"};
        std::mt19937 random(7);
        while (bytes.size() + 64 < kSegmentSize) {
            int const nSyllables = 1 + static_cast<int>(random() % 7);
            for (int i = 0; i < nSyllables; ++i) {
                char const* s = kSyllables[random() % (sizeof kSyllables / sizeof kSyllables[0])];
                bytes.insert(bytes.end(), s, s + std::strlen(s));
            }
            bytes.push_back(random() % 4 == 0 ? 1 : 0);
        }
        while (bytes.size() < kSegmentSize) bytes.push_back(0);

        path = std::filesystem::temp_directory_path() / ("qwsegmentedfile_bench-" + std::to_string(random()) + ".qwd");
        QWSegmentedFile writer(compressor.get());
        qwstring const qwPath(path.u8string().c_str());
        writer.open(qwPath, QWFile::kQWWriteOnly, 1);
        unsigned long offset = 0;
        for (unsigned char b : bytes) writer.putByte(0, offset, b);
        writer.setCompressed(0, true);
        bool const written = writer.writeFile();
        if (!writer.close() || !written) std::abort();

        // The stored blocks, straight from the file's table.
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto get32 = [&](size_t at) {
            return (uint32_t(file[at]) << 24) | (uint32_t(file[at + 1]) << 16) | (uint32_t(file[at + 2]) << 8) | file[at + 3];
        };
        uint32_t const start = get32(16), stored = get32(24);
        uint32_t const nBlocks = static_cast<uint32_t>((kSegmentSize + kBlockSize - 1) / kBlockSize);
        size_t const data = start + 3 * size_t(nBlocks);
        for (uint32_t b = 0; b < nBlocks; ++b) {
            auto offsetOf = [&](uint32_t i) {
                if (i == nBlocks) return stored;
                size_t const at = start + 3 * size_t(i);
                return (uint32_t(file[at]) << 16) | (uint32_t(file[at + 1]) << 8) | file[at + 2];
            };
            blocks.emplace_back(file.begin() + data + offsetOf(b), file.begin() + data + offsetOf(b + 1));
        }
        for (int i = 0; i < 4096; ++i) randomOffsets.push_back(random() % (kSegmentSize - 4));
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

qwstring fixturePath()
{
    return qwstring(fixture().path.u8string().c_str());
}

bool openSegment(QWSegmentedFile& file, uint32_t mode, uint32_t cacheSize)
{
    uint32_t flags[1] = {mode}, caches[1] = {cacheSize};
    return file.open(fixturePath(), QWFile::kQWReadOnly, 1, flags, caches);
}

// ---- Sequential reading ----

void BM_SequentialFloor_DirectZlib(benchmark::State& state)
{
    Fixture& f = fixture();
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    inflateInit(&stream);
    std::vector<unsigned char> out(kBlockSize);
    for (auto _ : state) {
        for (std::vector<unsigned char> const& block : f.blocks) {
            inflateReset(&stream);
            stream.next_in = const_cast<unsigned char*>(block.data());
            stream.avail_in = static_cast<uInt>(block.size());
            stream.next_out = out.data();
            stream.avail_out = kBlockSize;
            if (inflate(&stream, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate");
            benchmark::DoNotOptimize(out.data());
        }
    }
    inflateEnd(&stream);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSegmentSize);
}
BENCHMARK(BM_SequentialFloor_DirectZlib)->Unit(benchmark::kMillisecond);

void BM_SequentialGetString(benchmark::State& state)
{
    uint32_t const mode = static_cast<uint32_t>(state.range(0));
    size_t records = 0;
    for (auto _ : state) {
        QWSegmentedFile file(fixture().compressor.get());
        if (!openSegment(file, mode, 8)) state.SkipWithError("open");
        qwstring s;
        unsigned long offset = 0;
        while (offset < kSegmentSize) {
            // Records end in 0 or 1, as in the dictionary files: read up to the next 0.
            file.getString(s, 0, offset, 0);
            benchmark::DoNotOptimize(s.c_str());
            ++records;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSegmentSize);
    state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SequentialGetString)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SequentialGetByte(benchmark::State& state)
{
    uint32_t const mode = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        QWSegmentedFile file(fixture().compressor.get());
        if (!openSegment(file, mode, 8)) state.SkipWithError("open");
        unsigned sum = 0;
        for (unsigned long offset = 0; offset < kSegmentSize; ++offset) sum += file.getByte(0, offset);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSegmentSize);
}
BENCHMARK(BM_SequentialGetByte)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// ---- Random reads with a small cache ----

void BM_RandomFloor_DirectZlib(benchmark::State& state)
{
    Fixture& f = fixture();
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    inflateInit(&stream);
    std::vector<unsigned char> out(kBlockSize);
    for (auto _ : state) {
        for (unsigned long offset : f.randomOffsets) {
            std::vector<unsigned char> const& block = f.blocks[offset / kBlockSize];
            inflateReset(&stream);
            stream.next_in = const_cast<unsigned char*>(block.data());
            stream.avail_in = static_cast<uInt>(block.size());
            stream.next_out = out.data();
            stream.avail_out = kBlockSize;
            inflate(&stream, Z_FINISH);
            benchmark::DoNotOptimize(out.data());
        }
    }
    inflateEnd(&stream);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.randomOffsets.size()));
}
BENCHMARK(BM_RandomFloor_DirectZlib)->Unit(benchmark::kMillisecond);

void BM_RandomGetInt32(benchmark::State& state)
{
    Fixture& f = fixture();
    QWSegmentedFile file(f.compressor.get());
    if (!openSegment(file, 2, 4)) state.SkipWithError("open");
    for (auto _ : state) {
        unsigned long sum = 0;
        for (unsigned long offset : f.randomOffsets) sum += file.getInt32(0, offset);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.randomOffsets.size()));
}
BENCHMARK(BM_RandomGetInt32)->Unit(benchmark::kMillisecond);

// ---- The per-byte hit path ----

__attribute__((noinline)) unsigned char checkedAt(std::vector<unsigned char> const& v, size_t i)
{
    if (i >= v.size()) return 0;
    return v[i];
}

void BM_HitFloor_CheckedVector(benchmark::State& state)
{
    std::vector<unsigned char> const& bytes = fixture().bytes;
    for (auto _ : state) {
        unsigned sum = 0;
        for (size_t offset = 0; offset < kSegmentSize; ++offset) sum += checkedAt(bytes, offset);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSegmentSize);
}
BENCHMARK(BM_HitFloor_CheckedVector)->Unit(benchmark::kMillisecond);

void BM_HitGetByte(benchmark::State& state)
{
    uint32_t const mode = static_cast<uint32_t>(state.range(0));
    QWSegmentedFile file(fixture().compressor.get());
    if (!openSegment(file, mode, 8)) state.SkipWithError("open");
    if (mode == 1) {
        for (unsigned long offset = 0; offset < kSegmentSize; offset += kBlockSize) file.getByte(0, offset);
    }
    for (auto _ : state) {
        unsigned sum = 0;
        if (mode == 1) {
            for (unsigned long offset = 0; offset < kSegmentSize; ++offset) sum += file.getByte(0, offset);
        } else {
            // In load mode 2 only the cached blocks hit: read the same block again and again.
            for (unsigned long offset = 0; offset < kSegmentSize; ++offset) sum += file.getByte(0, offset & (kBlockSize - 1));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSegmentSize);
}
BENCHMARK(BM_HitGetByte)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
