// Composing a custom bike's paint, a rider's two logos and the leathers that carry them, every layer in
// use, as the rider editor does each time a byte changes.
#include "race/custom_livery/livery_manager.h"

#include <benchmark/benchmark.h>

namespace
{
/// A glyph sheet of 32-texel cells whose glyphs fill their middle, and one 64 x 64 logo.
cLiveryArt BenchArt()
{
    constexpr int cell = 32;
    std::vector<uint8_t> coverage(size_t(cLiveryArt::kGlyphs) * cell * cell), advances(cLiveryArt::kGlyphs, 20);
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = (i / cell) % cell > 6 && (i / cell) % cell < 26 && i % cell < 18 ? 255 : 0;
    cLiveryArt art;
    art.SetGlyphs(cell, std::move(coverage), std::move(advances));
    sPixelLogo logo{"logo_bench", true, sLiveryImage(64, 64)};
    logo.mImage.Fill(255, 255, 255, 200);
    art.AddLogo(std::move(logo));
    return art;
}

/// Eight layers of every kind, each turned, skewed and placed differently.
LiveryDecals FullDecals(int seed)
{
    LiveryDecals decals;
    decals.Reset();
    const eDecalType types[] = {eDecalType::Square,       eDecalType::Text,     eDecalType::Circle,
                                eDecalType::PixelLogo,    eDecalType::Triangle, eDecalType::HalfCircle,
                                eDecalType::PersonalLogo, eDecalType::Text};
    for (int i = 0; i < 8; ++i)
    {
        DecalLayer& layer = decals.mLayers[i];
        layer.SetType(types[i]);
        layer.mSizeX = uint8_t(80 + 20 * i), layer.mSizeY = uint8_t(60 + 15 * i);
        layer.mRotation = uint8_t(seed + 30 * i);
        layer.mSkewX = int8_t(10 * i - 40), layer.mPosX = int8_t(12 * i - 48), layer.mPosY = int8_t(40 - 10 * i);
        layer.mRed = uint8_t(30 * i), layer.mGreen = uint8_t(200 - 20 * i);
    }
    return decals;
}

void BM_BikePaintAndRiderLogos(benchmark::State& state)
{
    const cLiveryArt art = BenchArt();
    std::vector<sPixelLogo> mirrored;
    const sDecalArt decalArt = MakeDecalArt(art, {{"logo_bench", true}}, mirrored);
    LiveryDecals personal = FullDecals(3);
    personal.mLayers[6].SetType(eDecalType::Square);
    CustomLiveryEntry livery;
    livery.Reset();
    livery.mStyle = 0;
    livery.mDecals = FullDecals(1);
    LiveryDecals front = FullDecals(2), rear = FullDecals(5);
    RiderAppearance look;
    look.Reset();
    cCustomBikePaint paint;
    cCustomLiveryLogo frontLogo, rearLogo;
    sLiveryImage leathers;
    int frame = 0;
    for (auto _ : state)
    {
        // One byte of each changes, so each composes again.
        livery.mDecals.mLayers[0].mPosX = int8_t(frame & 63);
        front.mLayers[0].mPosX = rear.mLayers[0].mPosX = int8_t(frame & 63);
        ++frame;
        paint.Set(livery, 42, &personal, DefaultLogoPlacements());
        frontLogo.Set(front, &personal);
        rearLogo.Set(rear, &personal);
        benchmark::DoNotOptimize(paint.Compose(decalArt));
        benchmark::DoNotOptimize(frontLogo.Compose(decalArt));
        benchmark::DoNotOptimize(rearLogo.Compose(decalArt));
        look.mFront = front, look.mRear = rear;
        ComposeCustomLeathers(look, 42, &personal, leathers, decalArt);
        benchmark::DoNotOptimize(leathers.mRgba.data());
    }
}
BENCHMARK(BM_BikePaintAndRiderLogos)->Unit(benchmark::kMillisecond);

void BM_UnchangedBytesComposeNothing(benchmark::State& state)
{
    CustomLiveryEntry livery;
    livery.Reset();
    livery.mStyle = 0;
    livery.mDecals = FullDecals(1);
    cCustomBikePaint paint;
    paint.Set(livery, 42, nullptr, DefaultLogoPlacements());
    paint.Compose({});
    for (auto _ : state)
    {
        paint.Set(livery, 42, nullptr, DefaultLogoPlacements());
        benchmark::DoNotOptimize(paint.Compose({}));
    }
}
BENCHMARK(BM_UnchangedBytesComposeNothing)->Unit(benchmark::kMicrosecond);
} // namespace
