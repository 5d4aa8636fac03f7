// Loading a skin from memory (unpack, parse, decode) beside the bare LZO1X decompression of the
// same block, in the same run: the ratio says what the reader adds on top of the decompressor.
#include "image/dibimage.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skinfixtures.h"

#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

namespace {

// A fixed fixture: 30 records of the common types with children and eight 128 x 128 images.
std::vector<std::uint8_t> const& FixtureContainer()
{
    static std::vector<std::uint8_t> const container = [] {
        SkinDataManager m;
        m.SetAuthor("benchmark");
        std::uint32_t const types[] = {1, 4, 5, 6, 7, 12, 14, 17, 23, 42};
        for (int i = 0; i < 30; ++i) {
            auto record = SkinCreateRecord(types[i % 10]);
            record->SetName(("Object" + std::to_string(i)).c_str());
            for (int c = 0; c < 4; ++c) {
                auto child = SkinCreateRecord(4);
                child->SetName(("Child" + std::to_string(c)).c_str());
                record->AddChild(std::move(child));
            }
            m.AddObject(std::move(record));
        }
        for (int i = 0; i < 8; ++i) {
            auto image = std::make_unique<SkinImageObject>();
            image->SetName(("Image" + std::to_string(i)).c_str());
            image->mData = Bmp24(128, 128, static_cast<std::uint32_t>(i) & 1);
            m.AddImage(std::move(image));
        }
        SkinMemoryStream payload;
        m.SavePayload(payload);
        std::vector<std::uint8_t> out;
        SkinPack(payload.Data(), payload.Size(), out);
        return out;
    }();
    return container;
}

void BM_LoadSkinFromMemory(benchmark::State& state)
{
    SkinMemoryStream in;
    in.Assign(FixtureContainer().data(), FixtureContainer().size());
    for (auto _ : state) {
        SkinDataManager m;
        bool const ok = m.Load(in);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(FixtureContainer().size()));
}
BENCHMARK(BM_LoadSkinFromMemory);

void BM_Lzo1xDecompressAlone(benchmark::State& state)
{
    std::vector<std::uint8_t> const& c = FixtureContainer();
    lzo_uint const stated = c[0] | (c[1] << 8) | (c[2] << 16) | (static_cast<lzo_uint>(c[3]) << 24);
    std::vector<std::uint8_t> out(stated);
    lzo_init();
    for (auto _ : state) {
        lzo_uint len = stated;
        int const rc = lzo1x_decompress_safe(c.data() + 4, c.size() - 4, out.data(), &len, nullptr);
        benchmark::DoNotOptimize(rc);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(c.size()));
}
BENCHMARK(BM_Lzo1xDecompressAlone);

}  // namespace

BENCHMARK_MAIN();
