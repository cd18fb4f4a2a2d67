#include "race/track_config.h"

#include "storage/files/handles.h"
#include "tweak/korvan_loader.h"

namespace
{

constexpr int32_t kMaxBlurPasses = 8;

const char* Path(const std::string& group, const char* name)
{
    return TweakVar::KeepName(group + name);
}

float Mix(float a, float b, float t)
{
    return a * (1.0f - t) + b * t;
}

Vector3 Mix(const float* a, const float* b, float t)
{
    return {Mix(a[0], b[0], t), Mix(a[1], b[1], t), Mix(a[2], b[2], t)};
}

} // namespace

/// One set of the tone-mapping group and the bloom group.
struct cTrackConfig::sSet
{
    explicit sSet(const std::string& toneMap, const std::string& bloom)
        : mMidLuminance{0.5f, Path(toneMap, "01: Mid Luminance")}, mWhiteLuminance{1.0f, Path(toneMap,
                                                                                              "02: White Luminance")},
          mBlueShift{1.0f, Path(toneMap, "03: Blue Shift")}, mExposureSpeed{0.02f, Path(toneMap, "04: Exposure Speed")},
          mExposureScale{1.0f, Path(toneMap, "05: Exposure Scale")},
          mMinLuminance{0.2f, Path(toneMap, "06: Min Luminance")}, mMaxLuminance{2.0f,
                                                                                 Path(toneMap, "07: Max Luminance")},
          mLuminanceBlurPasses{5, Path(toneMap, "08: Num Average Luminance Blur Passes"), 0, kMaxBlurPasses},
          mThresholdColour{Path(bloom, "01: Bright Pass Threshold Colour"), mThresholdRgb, 0.0f, 1.0f},
          mScaleColour{Path(bloom, "02: Bright Pass Scale Colour"), mScaleRgb, 0.0f, 1.0f},
          mThreshold{1.0f, Path(bloom, "03: Bright Pass Threshold")},
          mSkyThreshold{0.0f, Path(bloom, "04: Bright Pass Sky Threshold")},
          mScale{1.0f, Path(bloom, "05: Bright Pass Scale")}, mSkyScale{0.6f, Path(bloom, "06: Bright Pass Sky Scale")},
          mBlurPasses{1, Path(bloom, "07: Num Blur Passes"), 0, kMaxBlurPasses},
          mBlurAmount1{3.0f, Path(bloom, "08: Blur Amount 1")}, mBlurAmount2{3.0f, Path(bloom, "09: Blur Amount 2")},
          mCurve{2.0f, Path(bloom, "10: Curve")}, mBloomExposureScale{0.0f, Path(bloom, "11: Exposure Scale")}
    {
    }

    FloatTweakVariable mMidLuminance;
    FloatTweakVariable mWhiteLuminance;
    FloatTweakVariable mBlueShift;
    FloatTweakVariable mExposureSpeed;
    FloatTweakVariable mExposureScale;
    FloatTweakVariable mMinLuminance;
    FloatTweakVariable mMaxLuminance;
    IntTweakVariable mLuminanceBlurPasses;
    float mThresholdRgb[3] = {1.0f, 1.0f, 1.0f};
    float mScaleRgb[3] = {1.0f, 1.0f, 1.0f};
    ColourTweakVariable mThresholdColour;
    ColourTweakVariable mScaleColour;
    FloatTweakVariable mThreshold;
    FloatTweakVariable mSkyThreshold;
    FloatTweakVariable mScale;
    FloatTweakVariable mSkyScale;
    IntTweakVariable mBlurPasses;
    FloatTweakVariable mBlurAmount1;
    FloatTweakVariable mBlurAmount2;
    FloatTweakVariable mCurve;
    FloatTweakVariable mBloomExposureScale;
};

/// The values applied once after loading.
struct cTrackConfig::sOnce
{
    explicit sOnce(const std::string& group)
        : mChainEnabled{true, Path(group, "01: Enabled")}, mFocusDistance{24.21875f, Path(group, "02: Focus Distance")},
          mFocusRange{293.0f, Path(group, "03: Focus Range")},
          mBlurAmount{0.6f, Path(group, "04: Blur Amount")}, mWanted{false, Path(group, "05: Depth Of Field")}
    {
    }

    BoolTweakVariable mChainEnabled;
    FloatTweakVariable mFocusDistance;
    FloatTweakVariable mFocusRange;
    FloatTweakVariable mBlurAmount;
    BoolTweakVariable mWanted;
};

cTrackConfig::cTrackConfig(const std::string& prefix) : mPrefix(prefix)
{
    // Tuning files name their sections from the root; the variables are registered the same way.
    if (mPrefix.empty() || mPrefix.front() != '/')
        mPrefix.insert(mPrefix.begin(), '/');
    mSets[0] = std::make_unique<sSet>(mPrefix + "ToneMap/", mPrefix + "Bloom/");
    mSets[1] = std::make_unique<sSet>(mPrefix + "ToneMap2/", mPrefix + "Bloom2/");
    mOnce = std::make_unique<sOnce>(mPrefix + "PostFX/");
}

cTrackConfig::~cTrackConfig() = default;

void cTrackConfig::Load(const char* path)
{
    if (!VesProbe(path))
        return;
    KorvanLoader loader(path);
    loader.SetMarkSave(false);
    loader.Parse();
}

sTrackPostFrame cTrackConfig::Blend(float t) const
{
    const sSet& a = *mSets[0];
    const sSet& b = *mSets[1];
    const auto mix = [t](const FloatTweakVariable& x, const FloatTweakVariable& y) {
        return Mix(x.Value(), y.Value(), t);
    };
    sTrackPostFrame frame;
    frame.mMidLuminance = mix(a.mMidLuminance, b.mMidLuminance);
    frame.mWhiteLuminance = mix(a.mWhiteLuminance, b.mWhiteLuminance);
    frame.mBlueShift = mix(a.mBlueShift, b.mBlueShift);
    frame.mExposureSpeed = mix(a.mExposureSpeed, b.mExposureSpeed);
    frame.mExposureScale = mix(a.mExposureScale, b.mExposureScale);
    frame.mMinLuminance = mix(a.mMinLuminance, b.mMinLuminance);
    frame.mMaxLuminance = mix(a.mMaxLuminance, b.mMaxLuminance);
    frame.mLuminanceBlurPasses = a.mLuminanceBlurPasses.Value();

    frame.mBloomExposureScale = mix(a.mBloomExposureScale, b.mBloomExposureScale);
    frame.mBloomBlurPasses = a.mBlurPasses.Value();
    frame.mBloomBlurAmount[0] = mix(a.mBlurAmount1, b.mBlurAmount1);
    frame.mBloomBlurAmount[1] = mix(a.mBlurAmount2, b.mBlurAmount2);
    frame.mBloomCurve = mix(a.mCurve, b.mCurve);
    const Vector3 threshold = Mix(a.mThresholdRgb, b.mThresholdRgb, t);
    const Vector3 scale = Mix(a.mScaleRgb, b.mScaleRgb, t);
    frame.mBloomThreshold = threshold * mix(a.mThreshold, b.mThreshold);
    frame.mBloomThresholdAlpha = threshold * mix(a.mSkyThreshold, b.mSkyThreshold);
    frame.mBloomScale = scale * mix(a.mScale, b.mScale);
    frame.mBloomScaleAlpha = scale * mix(a.mSkyScale, b.mSkyScale);
    return frame;
}

sTrackDepthOfField cTrackConfig::DepthOfField() const
{
    const sOnce& once = *mOnce;
    return {once.mChainEnabled.Value(), once.mFocusDistance.Value(), once.mFocusRange.Value(), once.mBlurAmount.Value(),
            once.mWanted.Value()};
}

sSurfaceFeedback& SurfaceFeedback()
{
    static sSurfaceFeedback feedback;
    return feedback;
}
