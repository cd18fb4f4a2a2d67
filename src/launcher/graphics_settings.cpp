#include "launcher/graphics_settings.h"

#include "core/utf8.h"
#include "launcher/adapters.h"
#include "launcher/launcher_config.h"

#include <algorithm>
#include <string>

namespace
{

enum class eForm : uint8_t
{
    Number,
    Flag,      ///< "true" / "false"
    Bandwidth, ///< The network type's bandwidth
    Negated,   ///< The number with its sign turned
    MipFilter, ///< "linear" / "point"
    MinFilter, ///< "anisotropic" / "linear", as the adapter filters minification
    MagFilter, ///< The same for magnification
};

struct sKey
{
    const char* mKey;
    sSetting sGraphicsSettings::*mEntry;
    eForm mForm;
};

using S = sGraphicsSettings;

// The order in which new keys join the file.
constexpr sKey kWriteOrder[] = {
    {"GraphicsDetail/Vegetation", &S::mVegetation, eForm::Number},
    {"GraphicsDetail/Shadows", &S::mShadows, eForm::Number},
    {"GraphicsDetail/PostProcessing", &S::mPostProcessing, eForm::Number},
    {"GraphicsDetail/SimpleShaders", &S::mSimpleShaders, eForm::Number},
    {"GraphicsDetail/Crowd", &S::mCrowds, eForm::Number},
    {"GraphicsDetail/BikeDetail", &S::mBikeDetail, eForm::Number},
    {"GraphicsDetail/MaxBikes", &S::mMaxBikes, eForm::Number},
    {"GraphicsDetail/DrawDistance", &S::mDrawDistance, eForm::Number},
    {"GraphicsDetail/Preset", &S::mPreset, eForm::Number},
    {"GraphicsDetail/TextureResolution", &S::mTextureResolution, eForm::Number},
    {"dx/adapter", &S::mAdapter, eForm::Number},
    {"vmode/width", &S::mWidth, eForm::Number},
    {"vmode/height", &S::mHeight, eForm::Number},
    {"vmode/windowed", &S::mWindowed, eForm::Number},
    {"gfx_detail", &S::mDetailLevel, eForm::Number},
    {"game/max_bikes", &S::mBikeCount, eForm::Number},
    {"net/bandwidth", &S::mNetworkType, eForm::Bandwidth},
    {"dx/refresh_rate", &S::mRefreshRate, eForm::Number},
    {"vmode/color_bits", &S::mColourBits, eForm::Number},
    {"vmode/alpha_bits", &S::mAlphaBits, eForm::Number},
    {"vmode/depth_bits", &S::mDepthBits, eForm::Number},
    {"vmode/stencil_bits", &S::mStencilBits, eForm::Number},
    {"vmode/multisamples", &S::mMultisamples, eForm::Number},
    {"dx/hardware_tnl", &S::mHardwareTnl, eForm::Flag},
    {"dx/vertex_shader", &S::mVertexShaders, eForm::Flag},
    {"dx/pixel_shader", &S::mPixelShaders, eForm::Flag},
    {"dx/retracesync", &S::mRetraceSync, eForm::Flag},
    {"dx/triplebuffer", &S::mTripleBuffer, eForm::Flag},
    {"display/texture/shrink", &S::mTextureShrink, eForm::Number},
    {"display/texture/layers", &S::mTextureLayers, eForm::Number},
    {"display/texture/mipbias", &S::mTextureSharpness, eForm::Negated},
    {"display/texture/mipfilter", &S::mTrilinear, eForm::MipFilter},
    {"display/texture/minfilter", &S::mAnisotropic, eForm::MinFilter},
    {"display/texture/magfilter", &S::mAnisotropic, eForm::MagFilter},
    {"sun/on", &S::mSun, eForm::Flag},
    {"display/reflection/draw", &S::mWetReflections, eForm::Flag},
    {"watertrail/on", &S::mWaterTrails, eForm::Flag},
    {"display/droplets/draw", &S::mDroplets, eForm::Flag},
    {"display/detail_blur/on", &S::mRoadBlur, eForm::Flag},
    {"dx/videos", &S::mVideos, eForm::Flag},
    {"display/water_reflection/draw", &S::mWaterReflection, eForm::Flag},
    {"display/bloom/draw", &S::mBloom, eForm::Flag},
    {"track/draw_dist", &S::mTrackDrawDistance, eForm::Number},
    {"lod/track_bias", &S::mTrackLodBias, eForm::Number},
    {"lod/bike_bias", &S::mBikeLodBias, eForm::Number},
    {"lod/rider_bias", &S::mRiderLodBias, eForm::Number},
    {"lod/shadow_bias", &S::mShadows, eForm::Number},
    {"particles/density", &S::mParticleDensity, eForm::Number},
    {"skids/density", &S::mSkidDensity, eForm::Number},
};

// The order of reading: where two keys feed one entry, the later one wins ("lod/shadow_bias").
constexpr const char* kReadOrder[] = {
    "dx/adapter",
    "vmode/width",
    "vmode/height",
    "gfx_detail",
    "game/max_bikes",
    "vmode/windowed",
    "GraphicsDetail/Vegetation",
    "GraphicsDetail/Shadows",
    "GraphicsDetail/PostProcessing",
    "GraphicsDetail/SimpleShaders",
    "GraphicsDetail/Crowd",
    "GraphicsDetail/BikeDetail",
    "GraphicsDetail/MaxBikes",
    "GraphicsDetail/DrawDistance",
    "GraphicsDetail/Preset",
    "GraphicsDetail/TextureResolution",
    "net/bandwidth",
    "dx/refresh_rate",
    "vmode/color_bits",
    "vmode/alpha_bits",
    "vmode/depth_bits",
    "vmode/stencil_bits",
    "vmode/multisamples",
    "dx/hardware_tnl",
    "dx/vertex_shader",
    "dx/pixel_shader",
    "dx/retracesync",
    "dx/triplebuffer",
    "display/texture/shrink",
    "display/texture/layers",
    "display/texture/mipbias",
    "display/texture/mipfilter",
    "display/texture/minfilter",
    "sun/on",
    "display/reflection/draw",
    "watertrail/on",
    "display/droplets/draw",
    "display/detail_blur/on",
    "dx/videos",
    "display/water_reflection/draw",
    "display/bloom/draw",
    "track/draw_dist",
    "lod/track_bias",
    "lod/bike_bias",
    "lod/rider_bias",
    "lod/shadow_bias",
    "particles/density",
    "skids/density",
};

const sKey& KeyOf(const char* name)
{
    for (const sKey& key : kWriteOrder)
        if (std::string(key.mKey) == name)
            return key;
    return kWriteOrder[0];
}

bool Equals(const std::string& text, const char* word)
{
    return Utf8CompareNoCase(text.c_str(), word) == 0;
}

void ReadKey(const sKey& key, sGraphicsSettings& s, const cLauncherConfig& config)
{
    sSetting& entry = s.*key.mEntry;
    switch (key.mForm)
    {
    case eForm::Number: entry.Set(config.GetInt(key.mKey, entry.mValue)); break;
    case eForm::Flag: entry.Set(config.GetBool(key.mKey, entry.mValue != 0) ? 1 : 0); break;
    case eForm::Bandwidth:
        entry.Set(NetworkTypeOf(config.GetInt(key.mKey, kBandwidths[entry.mValue % kNetworkTypeCount])));
        break;
    case eForm::Negated: {
        const int number = config.GetInt(key.mKey, -entry.mValue);
        entry.Set(number == -2147483647 - 1 ? 2147483647 : -number);
        break;
    }
    case eForm::MipFilter:
        entry.Set(Equals(config.GetString(key.mKey, entry.mValue ? "linear" : "point"), "linear") ? 1 : 0);
        break;
    case eForm::MinFilter:
    case eForm::MagFilter: {
        const char* fallback = entry.mValue ? "anisotropic" : "linear";
        const bool on = Equals(config.GetString("display/texture/minfilter", fallback), "anisotropic") ||
                        Equals(config.GetString("display/texture/magfilter", fallback), "anisotropic");
        entry.Set(on ? 1 : 0);
        break;
    }
    }
}

} // namespace

int NetworkTypeOf(int kbits)
{
    int type = 0;
    for (int i = 0; i < kNetworkTypeCount; ++i)
        if (kBandwidths[i] <= kbits)
            type = i;
    return type;
}

void WriteGraphicsSettings(const sGraphicsSettings& s, const sAdapterInfo& adapter, cLauncherConfig& config)
{
    for (const sKey& key : kWriteOrder)
    {
        const int value = (s.*key.mEntry).mValue;
        switch (key.mForm)
        {
        case eForm::Number: config.SetInt(key.mKey, value); break;
        case eForm::Flag: config.SetBool(key.mKey, value != 0); break;
        case eForm::Bandwidth: config.SetInt(key.mKey, kBandwidths[std::clamp(value, 0, kNetworkTypeCount - 1)]); break;
        case eForm::Negated: config.SetInt(key.mKey, -value); break;
        case eForm::MipFilter: config.SetString(key.mKey, value ? "linear" : "point"); break;
        case eForm::MinFilter:
            config.SetString(key.mKey, value && adapter.mCaps.mAnisotropicMin ? "anisotropic" : "linear");
            break;
        case eForm::MagFilter:
            config.SetString(key.mKey, value && adapter.mCaps.mAnisotropicMag ? "anisotropic" : "linear");
            break;
        }
    }
}

sGraphicsSettings ReadGraphicsSettings(const cLauncherConfig& config, const sAdapterInfo* adapters, int count,
                                       float clockMHz)
{
    sGraphicsSettings s;
    SetDefaultGraphicsSettings(s, adapters[0], clockMHz);
    for (const char* name : kReadOrder)
        ReadKey(KeyOf(name), s, config);
    const sAdapterInfo& adapter = AdapterOf(s, adapters, count);
    ValidateVideoMode(s, adapter);
    ClampSettingsToCaps(s, adapter);
    return s;
}
