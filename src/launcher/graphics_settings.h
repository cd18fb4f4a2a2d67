#pragma once

#include <cstdint>

class cLauncherConfig;
struct sAdapterInfo;

/// One setting: what the dialogs show and the file gets, and what the player or the defaults asked for.
/// The request survives while the chosen adapter cannot honour it, so that a more capable adapter brings
/// it back.
struct sSetting
{
    int32_t mValue = 0;
    int32_t mRequested = 0;

    void Set(int32_t value) { mValue = mRequested = value; }
};

/// The video, detail and network settings the launcher edits, in one record. Flags hold 0 or 1.
struct sGraphicsSettings
{
    sSetting mAdapter;
    sSetting mWidth;
    sSetting mHeight;
    sSetting mDetailLevel; ///< 0..100
    sSetting mBikeCount;
    sSetting mNetworkType; ///< Index into kBandwidths
    sSetting mRefreshRate; ///< Hz; 0 for the display's default
    sSetting mColourBits;
    sSetting mAlphaBits;
    sSetting mDepthBits;
    sSetting mStencilBits;
    sSetting mMultisamples; ///< 0 for none, else 2..16 samples
    sSetting mHardwareTnl;
    sSetting mVertexShaders;
    sSetting mPixelShaders;
    sSetting mRetraceSync;
    sSetting mTripleBuffer;
    sSetting mTextureShrink;
    sSetting mTextureLayers; ///< 1, 2 or 4
    sSetting mTextureSharpness;
    sSetting mTrilinear;
    sSetting mAnisotropic;
    sSetting mSun;
    sSetting mWetReflections;
    sSetting mWaterTrails;
    sSetting mRoadBlur;
    sSetting mVideos;
    sSetting mDroplets;
    sSetting mTrackDrawDistance; ///< 0..100
    sSetting mTrackLodBias;
    sSetting mBikeLodBias;
    sSetting mRiderLodBias;
    sSetting mParticleDensity;
    sSetting mSkidDensity;
    sSetting mWaterReflection;
    sSetting mBloom;
    sSetting mWindowed;
    sSetting mVegetation; ///< 0..2
    sSetting mShadows;    ///< 0..3
    sSetting mPostProcessing;
    sSetting mSimpleShaders;
    sSetting mCrowds;            ///< 0..3
    sSetting mBikeDetail;        ///< 0..2
    sSetting mMaxBikes;          ///< 10..20
    sSetting mDrawDistance;      ///< 0..10
    sSetting mPreset;            ///< eDetailPreset
    sSetting mTextureResolution; ///< 0..2
};

/// kbit/s of the network types, by index.
inline constexpr int kBandwidths[] = {8, 32, 48, 64, 1024};
constexpr int kNetworkTypeCount = 5;

/// Stores the effective values into the store, one key each, in the file's order for new keys.
void WriteGraphicsSettings(const sGraphicsSettings& settings, const sAdapterInfo& adapter, cLauncherConfig& config);

/// Defaults for the first adapter, then what the store holds, then validated against the adapter that
/// the record names (the first when the number names none).
sGraphicsSettings ReadGraphicsSettings(const cLauncherConfig& config, const sAdapterInfo* adapters, int count,
                                       float clockMHz);

/// The largest network type whose bandwidth is not above kbits.
int NetworkTypeOf(int kbits);
