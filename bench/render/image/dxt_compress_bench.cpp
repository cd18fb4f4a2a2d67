// Block compression of a 1024 x 1024 image: the data builder compresses every texture at build time, a
// few hundred of them within its budget, so one image must take well under a second.

#include "render/image/image_dxtn.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace
{

constexpr int kSide = 1024;

enum class ePicture
{
    Gradient, ///< Smooth ramps: many distinct colours per block, the slowest realistic case
    Noise,    ///< Every pixel different: the worst case of the endpoint search
    Flat,     ///< Large solid areas, as in HUD art
};

uint32_t PixelOf(ePicture picture, int x, int y, uint32_t& seed)
{
    switch (picture)
    {
    case ePicture::Gradient: return uint32_t(x / 4) | uint32_t(y / 4) << 8 | uint32_t((x + y) / 8) << 16 | 0xFF000000u;
    case ePicture::Noise: seed = seed * 1664525u + 1013904223u; return seed | 0x80000000u;
    case ePicture::Flat: return (x / 64 + y / 64) % 2 ? 0xFF2040C0u : 0x80FFFFFFu;
    }
    return 0;
}

std::unique_ptr<Image_DXTn> Picture(int type, ePicture picture)
{
    auto image = std::make_unique<Image_DXTn>(type);
    image->Create(kSide, kSide, 0, nullptr);
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image->SetPixel(x, y, PixelOf(picture, x, y, seed));
    return image;
}

void BM_Compress(benchmark::State& state)
{
    auto image = Picture(int(state.range(0)), ePicture(state.range(1)));
    for (auto _ : state)
    {
        image->Compress();
        benchmark::DoNotOptimize(image->Blocks()[0]);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_Decompress(benchmark::State& state)
{
    auto image = Picture(int(state.range(0)), ePicture::Gradient);
    image->Compress();
    for (auto _ : state)
    {
        image->Decompress();
        benchmark::DoNotOptimize(image->GetPixel(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

} // namespace

BENCHMARK(BM_Compress)
    ->ArgsProduct({{1, 5}, {int(ePicture::Gradient), int(ePicture::Noise), int(ePicture::Flat)}})
    ->ArgNames({"dxt", "picture"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decompress)->Arg(1)->Arg(5)->ArgName("dxt")->Unit(benchmark::kMillisecond);
