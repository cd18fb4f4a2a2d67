#include "launcher/adapters.h"

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr int kTopScore = 42;
constexpr int kHighScore = 41;
constexpr int kFullDetailScore = 16;

// Wide, since the settings file may hold any number.
int64_t Distance(int have, int want)
{
    return std::llabs(int64_t(have) - int64_t(want));
}

template <typename Format>
Format NearestFormat(const std::vector<Format>& formats, int bits, int extra)
{
    Format best = formats.front();
    int64_t bestDistance = -1;
    for (Format format : formats)
    {
        const sFormatBits have = FormatBits(format);
        const int64_t distance = Distance(have.mBits, bits) + Distance(have.mExtra, extra);
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = format;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<eDisplayFormat> FormatsOf(const sResolution& resolution)
{
    std::vector<eDisplayFormat> formats;
    for (const sDisplayFormatInfo& info : resolution.mFormats)
        formats.push_back(info.mFormat);
    return formats;
}

void ValidateResolution(sGraphicsSettings& s, const sAdapterInfo& adapter)
{
    const auto& list = adapter.mResolutions;
    if (list.empty())
        return;
    if (FindResolution(adapter, s.mWidth.mRequested, s.mHeight.mRequested))
    {
        s.mWidth.mValue = s.mWidth.mRequested;
        s.mHeight.mValue = s.mHeight.mRequested;
        return;
    }
    if (FindResolution(adapter, 640, 480))
    {
        s.mWidth.mValue = 640;
        s.mHeight.mValue = 480;
        return;
    }
    const sResolution* best = &list.front();
    for (const sResolution& r : list)
    {
        const int64_t distance = Distance(r.mWidth, s.mWidth.mRequested) + Distance(r.mHeight, s.mHeight.mRequested);
        const int64_t bestDistance =
            Distance(best->mWidth, s.mWidth.mRequested) + Distance(best->mHeight, s.mHeight.mRequested);
        if (distance < bestDistance)
            best = &r;
    }
    s.mWidth.mValue = best->mWidth;
    s.mHeight.mValue = best->mHeight;
}

} // namespace

sFormatBits FormatBits(eDisplayFormat format)
{
    switch (format)
    {
    case eDisplayFormat::X8R8G8B8: return {24, 0};
    case eDisplayFormat::A8R8G8B8: return {24, 8};
    case eDisplayFormat::R5G6B5: return {16, 0};
    case eDisplayFormat::X1R5G5B5: return {15, 0};
    case eDisplayFormat::A1R5G5B5: return {15, 1};
    }
    return {};
}

sFormatBits FormatBits(eDepthFormat format)
{
    switch (format)
    {
    case eDepthFormat::D24S8: return {24, 8};
    case eDepthFormat::D24X8: return {24, 0};
    case eDepthFormat::D16: return {16, 0};
    }
    return {};
}

int ScoreAdapter(const sAdapterCaps& caps, int desktopWidth, float clockMHz)
{
    int total = desktopWidth > 1024 ? 2 : desktopWidth == 1024 ? 1 : 0;
    total += std::min(caps.mSimultaneousTextures, 4);
    total += (caps.mHardwareTnl ? 2 : 0) + (caps.mVertexShaders ? 1 : 0) + (caps.mPixelShaders ? 1 : 0);
    total += int(clockMHz * 0.002f);
    if (total < kFullDetailScore)
        return total;
    return caps.mHighEndPixelShader ? kTopScore : std::min(total, kHighScore);
}

const sAdapterInfo& AdapterOf(sGraphicsSettings& settings, const sAdapterInfo* adapters, int count)
{
    if (settings.mAdapter.mValue < 0 || settings.mAdapter.mValue >= count)
        settings.mAdapter.Set(0);
    return adapters[settings.mAdapter.mValue];
}

const sResolution* FindResolution(const sAdapterInfo& adapter, int width, int height)
{
    for (const sResolution& r : adapter.mResolutions)
        if (r.mWidth == width && r.mHeight == height)
            return &r;
    return nullptr;
}

const sDisplayFormatInfo* EffectiveFormat(const sGraphicsSettings& s, const sAdapterInfo& adapter)
{
    const sResolution* resolution = FindResolution(adapter, s.mWidth.mValue, s.mHeight.mValue);
    if (!resolution)
        return nullptr;
    for (const sDisplayFormatInfo& info : resolution->mFormats)
    {
        const sFormatBits bits = FormatBits(info.mFormat);
        if (bits.mBits == s.mColourBits.mValue && bits.mExtra == s.mAlphaBits.mValue)
            return &info;
    }
    return nullptr;
}

void SetDefaultGraphicsSettings(sGraphicsSettings& s, const sAdapterInfo& adapter, float clockMHz)
{
    int bikes = int((clockMHz - 666.0f) * 0.014388489f + 8.0f);
    if (adapter.mCaps.mHardwareTnl)
        bikes += 8;
    bikes &= ~1;
    s.mBikeCount.Set(std::clamp(bikes, 8, 20));
    s.mNetworkType.Set(kNetworkTypeCount - 1);
    SetDefaultVideoMode(s, adapter);
    SetDefaultDetailLevel(s, adapter);
}

void SetDefaultVideoMode(sGraphicsSettings& s, const sAdapterInfo& adapter)
{
    const int score = adapter.mScore;
    const int width = score <= 5 ? 640 : score <= 8 ? 800 : score <= 15 ? 1024 : 1280;
    const int height = score <= 5 ? 480 : score <= 8 ? 600 : score <= 15 ? 768 : 1024;
    s.mWidth.Set(width);
    s.mHeight.Set(height);
    s.mRefreshRate.Set(0);
    s.mMultisamples.Set(0);
    const bool deep = score >= 3;
    s.mColourBits.Set(deep ? 24 : 16);
    s.mAlphaBits.Set(deep ? 8 : 0);
    s.mDepthBits.Set(deep ? 24 : 16);
    s.mStencilBits.Set(deep ? 8 : 0);
    s.mHardwareTnl.Set(1);
    s.mVertexShaders.Set(1);
    s.mPixelShaders.Set(1);
    s.mRetraceSync.Set(0);
    s.mTripleBuffer.Set(0);
    s.mWindowed.Set(0);
    s.mPostProcessing.Set(0);
    s.mSimpleShaders.Set(0);
    ValidateVideoMode(s, adapter);
}

void SetDefaultDetailLevel(sGraphicsSettings& s, const sAdapterInfo& adapter)
{
    const int score = adapter.mScore;
    SetDetailLevel(s, adapter, score <= 5 ? 0 : score <= 8 ? 50 : score <= kHighScore ? 90 : 100);
}

void SetDetailLevel(sGraphicsSettings& s, const sAdapterInfo& adapter, int level)
{
    const int boosted = level * 100 / 90;
    const int capped = std::min(boosted, 100);
    s.mDetailLevel.Set(level);
    s.mTextureShrink.Set(0);
    s.mTextureSharpness.Set(0);
    s.mTextureLayers.Set(level <= 33 ? 1 : level <= 66 ? 2 : 4);
    for (sSetting* flag : {&s.mTrilinear, &s.mAnisotropic, &s.mSun, &s.mWetReflections, &s.mDroplets})
        flag->Set(level > 33 ? 1 : 0);
    for (sSetting* flag : {&s.mWaterTrails, &s.mRoadBlur, &s.mWaterReflection})
        flag->Set(level > 66 ? 1 : 0);
    s.mBloom.Set(level > 95 ? 1 : 0);
    s.mVideos.Set(1);
    s.mTrackDrawDistance.Set(std::min(boosted * 67 / 100 + 33, 100));
    for (sSetting* bias : {&s.mTrackLodBias, &s.mBikeLodBias, &s.mRiderLodBias, &s.mParticleDensity, &s.mSkidDensity})
        bias->Set(capped);
    // The Medium preset's values, recorded as Custom.
    s.mVegetation.Set(2);
    s.mShadows.Set(1);
    s.mPostProcessing.Set(0);
    s.mSimpleShaders.Set(0);
    s.mCrowds.Set(1);
    s.mBikeDetail.Set(1);
    s.mMaxBikes.Set(20);
    s.mDrawDistance.Set(7);
    s.mTextureResolution.Set(1);
    s.mPreset.Set(4);
    ClampSettingsToCaps(s, adapter);
}

void ValidateVideoMode(sGraphicsSettings& s, const sAdapterInfo& adapter)
{
    const sAdapterCaps& caps = adapter.mCaps;
    ValidateResolution(s, adapter);
    const sResolution* resolution = FindResolution(adapter, s.mWidth.mValue, s.mHeight.mValue);
    const auto& rates = resolution ? resolution->mRefreshRates : std::vector<int>();
    const bool rateOffered = std::find(rates.begin(), rates.end(), s.mRefreshRate.mRequested) != rates.end();
    s.mRefreshRate.mValue = rateOffered ? s.mRefreshRate.mRequested : 0;

    const sDisplayFormatInfo* format = nullptr;
    if (resolution && !resolution->mFormats.empty())
    {
        const eDisplayFormat wanted =
            NearestFormat(FormatsOf(*resolution), s.mColourBits.mRequested, s.mAlphaBits.mRequested);
        for (const sDisplayFormatInfo& info : resolution->mFormats)
            if (info.mFormat == wanted)
                format = &info;
        const sFormatBits bits = FormatBits(wanted);
        s.mColourBits.mValue = bits.mBits;
        s.mAlphaBits.mValue = bits.mExtra;
    }
    if (format && !format->mDepthFormats.empty())
    {
        const sFormatBits bits =
            FormatBits(NearestFormat(format->mDepthFormats, s.mDepthBits.mRequested, s.mStencilBits.mRequested));
        s.mDepthBits.mValue = bits.mBits;
        s.mStencilBits.mValue = bits.mExtra;
    }
    const auto& samples = format ? format->mMultisamples : std::vector<int>();
    const bool samplesOffered = std::find(samples.begin(), samples.end(), s.mMultisamples.mRequested) != samples.end();
    s.mMultisamples.mValue = samplesOffered ? s.mMultisamples.mRequested : 0;

    s.mHardwareTnl.mValue = caps.mHardwareTnl ? s.mHardwareTnl.mRequested : 0;
    // Reads the pixel shader entry as it stood before its own step below.
    s.mVertexShaders.mValue =
        caps.mVertexShaders && s.mHardwareTnl.mValue && s.mPixelShaders.mValue ? s.mVertexShaders.mRequested : 0;
    s.mPixelShaders.mValue = caps.mPixelShaders ? s.mPixelShaders.mRequested : 0;
    if (caps.mRetrace && caps.mImmediate)
        s.mRetraceSync.mValue = s.mRetraceSync.mRequested;
    else
        s.mRetraceSync.mValue = caps.mRetrace ? 1 : 0;
    s.mTripleBuffer.mValue = s.mTripleBuffer.mRequested;
}

void ClampSettingsToCaps(sGraphicsSettings& s, const sAdapterInfo& adapter)
{
    const sAdapterCaps& caps = adapter.mCaps;
    const bool pixelShaders = s.mPixelShaders.mValue != 0;
    auto keep = [](sSetting& setting, bool allowed) { setting.mValue = allowed ? setting.mRequested : 0; };
    keep(s.mTrilinear, caps.mLinearMip);
    keep(s.mAnisotropic, caps.mAnisotropicMin || caps.mAnisotropicMag);
    keep(s.mWetReflections, pixelShaders || s.mStencilBits.mValue != 0);
    keep(s.mRoadBlur, caps.mAutoMipmap && s.mTextureLayers.mValue > 2);
    keep(s.mVideos, caps.mLargeTextures);
    keep(s.mWaterReflection, pixelShaders);
    keep(s.mBloom, pixelShaders && caps.mPixelShader2 && caps.mNonPowerOfTwo);
}
