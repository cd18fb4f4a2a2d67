#pragma once
// How strongly the bikes and riders shine in the race's weather: the clear coat's reflection and the
// highlights of the bodywork and parts ("display/shine/<weather>/bike"), of the wheels and tyres
// (".../wheel") and of the riders' leathers and helmets (".../rider"), each 0 to 1. The sunny values are
// the strengths the materials are made with: the materials' own strengths are scaled by the weather's value
// over the sunny default, so that a sunny race looks as the materials say, a cloudy one duller and a rainy
// one duller still but with glistening tyres.
#include "tweak/numeric_tweak_variable.h"

#include <array>
#include <cstdint>

enum class eShineSurface
{
    Bike,
    Wheel,
    Rider,
    Count
};
inline constexpr size_t kShineSurfaces = size_t(eShineSurface::Count);
/// Sunny, cloudy and rainy: the weathers the shine is given for, in the order of "game/weather".
inline constexpr size_t kShineWeathers = 3;

struct sBikeShineSettings
{
    using Surfaces = std::array<FloatTweakVariable, kShineSurfaces>;
    std::array<Surfaces, kShineWeathers> mShine{{
        {{{0.7f, "display/shine/sunny/bike", 0.0f, 1.0f},
          {0.1f, "display/shine/sunny/wheel", 0.0f, 1.0f},
          {0.23f, "display/shine/sunny/rider", 0.0f, 1.0f}}},
        {{{0.3f, "display/shine/cloudy/bike", 0.0f, 1.0f},
          {0.06f, "display/shine/cloudy/wheel", 0.0f, 1.0f},
          {0.15f, "display/shine/cloudy/rider", 0.0f, 1.0f}}},
        {{{0.2f, "display/shine/rainy/bike", 0.0f, 1.0f},
          {0.7f, "display/shine/rainy/wheel", 0.0f, 1.0f},
          {0.1f, "display/shine/rainy/rider", 0.0f, 1.0f}}},
    }};
};
extern sBikeShineSettings gBikeShine;

/// The factor on each surface's material strengths in a weather ("game/weather" as a number): its setting
/// over the sunny default. A weather without a shine of its own (real, random) shines as the sunny one.
std::array<float, kShineSurfaces> BikeShineFactors(int32_t weather);
