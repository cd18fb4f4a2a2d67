#pragma once

#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

/// Detail, display and network settings that the launcher writes into korvan.cfg and that the game
/// takes from there; the parts of the game that use them read them here.
struct sDetailSettings
{
    TypedTweakVariable<int> mVegetation{1, "GraphicsDetail/Vegetation", 0, 2};
    TypedTweakVariable<int> mCrowd{2, "GraphicsDetail/Crowd", 0, 3};
    TypedTweakVariable<int> mBikeDetail{1, "GraphicsDetail/BikeDetail", 0, 2};
    TypedTweakVariable<int> mMaxBikes{20, "GraphicsDetail/MaxBikes", 10, 20};
    TypedTweakVariable<int> mDrawDistance{7, "GraphicsDetail/DrawDistance", 0, 10};
    TypedTweakVariable<int> mTrackLodBias{100, "lod/track_bias", 0, 100};
    TypedTweakVariable<int> mBikeLodBias{100, "lod/bike_bias", 0, 100};
    TypedTweakVariable<int> mRiderLodBias{100, "lod/rider_bias", 0, 100};
    TypedTweakVariable<int> mShadowLodBias{100, "lod/shadow_bias", 0, 100};
    TypedTweakVariable<int> mTextureShrink{0, "display/texture/shrink", -4, 4};
    TypedTweakVariable<int> mAdapter{0, "dx/adapter", 0, 42}; ///< The display the window opens on
    BoolTweakVariable mVideos{true, "dx/videos"};             ///< Off: no film opens
    BoolTweakVariable mSlowVideos{false, "dx/slow_videos"};   ///< The attract sequence's films for a slow processor
    BoolTweakVariable mHardwareTnl{true, "dx/hardware_tnl"};
    BoolTweakVariable mVertexShader{true, "dx/vertex_shader"};
    TypedTweakVariable<int> mBandwidth{64, "net/bandwidth", 1, 65535}; ///< kbit/s
};

extern sDetailSettings gDetailSettings;
