#include "race/bike_draw/bike_shine.h"

sBikeShineSettings gBikeShine;

namespace
{
// The strengths the bike, wheel and rider materials are made with, which the sunny defaults stand for.
constexpr std::array<float, kShineSurfaces> kMaterialShine = {0.7f, 0.1f, 0.23f};
} // namespace

std::array<float, kShineSurfaces> BikeShineFactors(int32_t weather)
{
    const size_t row = weather >= 0 && size_t(weather) < kShineWeathers ? size_t(weather) : 0;
    std::array<float, kShineSurfaces> factors{};
    for (size_t s = 0; s < kShineSurfaces; ++s)
        factors[s] = gBikeShine.mShine[row][s].Value() / kMaterialShine[s];
    return factors;
}
