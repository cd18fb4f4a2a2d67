#pragma once
// How detailed each bike and rider is drawn. Each kind has three nested distance bands with a count
// limit each: band 2 is the nearest ("lod/bike/dist/2", 30 m by default) and takes at most
// "lod/bike/quota/2" bikes, band 1 reaches further and takes more, band 0 is the widest. The bikes are
// ranked by their distance from the camera, nearest first, and each takes the narrowest band it lies in
// that still has room: band 2 draws level 0 (the most detailed), band 1 level 1 and band 0 level 2; a bike
// outside every band, or left without room, is drawn at level 2. The bias ("lod/bike_bias" and
// "lod/rider_bias", in per cent) scales the band distances: 0 draws everything at the coarsest level.
#include "tweak/numeric_tweak_variable.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int32_t kDetailLevels = 3;

struct sDetailBands
{
    std::array<float, kDetailLevels> mDistance{}; ///< Metres, by band
    std::array<int32_t, kDetailLevels> mQuota{};  ///< Models at most, by band
    float mBias = 1.0f;                           ///< Factor on the distances
};

/// levels[i] for distances[i] (metres from the camera; a negative distance is a model not drawn, which
/// takes level 2 and no room). Equal distances keep their order.
void AssignDetailLevels(std::span<const float> distances, const sDetailBands& bands, std::span<int32_t> levels);

/// The level of one model alone in the bands.
int32_t DetailLevelAlone(float distance, const sDetailBands& bands);

/// The "lod/" bands of bikes and riders.
struct sDetailLevelSettings
{
    std::array<FloatTweakVariable, kDetailLevels> mBikeDistance{{{200.0f, "lod/bike/dist/0", 0.0f, 500.0f},
                                                                 {60.0f, "lod/bike/dist/1", 0.0f, 500.0f},
                                                                 {30.0f, "lod/bike/dist/2", 0.0f, 500.0f}}};
    std::array<IntTweakVariable, kDetailLevels> mBikeQuota{
        {{20, "lod/bike/quota/0", 0, 20}, {6, "lod/bike/quota/1", 0, 20}, {2, "lod/bike/quota/2", 0, 20}}};
    std::array<FloatTweakVariable, kDetailLevels> mRiderDistance{{{200.0f, "lod/rider/dist/0", 0.0f, 500.0f},
                                                                  {40.0f, "lod/rider/dist/1", 0.0f, 500.0f},
                                                                  {20.0f, "lod/rider/dist/2", 0.0f, 500.0f}}};
    std::array<IntTweakVariable, kDetailLevels> mRiderQuota{
        {{20, "lod/rider/quota/0", 0, 20}, {10, "lod/rider/quota/1", 0, 20}, {6, "lod/rider/quota/2", 0, 20}}};

    sDetailBands Bikes() const;
    sDetailBands Riders() const;
    /// The race set-up's overwrite of the quotas from "GraphicsDetail/BikeDetail": 2 the defaults, 1 and 0
    /// fewer detailed models; any other value leaves them.
    void ApplyBikeDetail(int32_t detail);
};

extern sDetailLevelSettings gDetailLevels;
