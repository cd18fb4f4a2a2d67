#pragma once
// The track's look tuning: two sets of tone-mapping and bloom values that the race blends each frame,
// and the depth-of-field values applied once after loading. The values are tweak variables under the
// track's prefix ("Zozar/Tracks/FOLDER/"), set from the track's ".params" file (docs/formats.md); a
// track without the file keeps the defaults. The road-feel values of the track surface live beside it.
#include "core/maths/vector3.h"
#include "tweak/colour_tweak_variable.h"
#include "tweak/tweak.h"

#include <memory>
#include <string>

/// Tone mapping and bloom as the post-processing passes take them, after blending the two sets.
struct sTrackPostFrame
{
    float mMidLuminance = 0.5f;
    float mWhiteLuminance = 1.0f;
    float mBlueShift = 1.0f;
    float mExposureSpeed = 0.02f;
    float mExposureScale = 1.0f;
    float mMinLuminance = 0.2f;
    float mMaxLuminance = 2.0f;
    int32_t mLuminanceBlurPasses = 5;

    float mBloomExposureScale = 0.0f;
    int32_t mBloomBlurPasses = 1;
    float mBloomBlurAmount[2] = {3.0f, 3.0f}; ///< The second is used with two blur passes
    float mBloomCurve = 2.0f;
    Vector3 mBloomThreshold{1.0f, 1.0f, 1.0f};      ///< Threshold colour x threshold
    Vector3 mBloomThresholdAlpha{0.0f, 0.0f, 0.0f}; ///< Threshold colour x sky threshold
    Vector3 mBloomScale{1.0f, 1.0f, 1.0f};          ///< Scale colour x scale
    Vector3 mBloomScaleAlpha{0.6f, 0.6f, 0.6f};     ///< Scale colour x sky scale
};

/// What the chain takes once, after the track is loaded.
struct sTrackDepthOfField
{
    bool mChainEnabled = true;
    float mFocusDistance = 24.21875f; ///< Metres
    float mFocusRange = 293.0f;       ///< Metres
    float mBlurAmount = 0.6f;
    bool mWanted = false;
};

class cTrackConfig
{
public:
    /// Makes the variables under the prefix, e.g. "Zozar/Tracks/ashford/".
    explicit cTrackConfig(const std::string& prefix);
    ~cTrackConfig();
    cTrackConfig(const cTrackConfig&) = delete;
    cTrackConfig& operator=(const cTrackConfig&) = delete;

    /// Applies the ".params" file at path; a missing file leaves the defaults and is no error.
    void Load(const char* path);

    /// The two sets blended: first x (1 - t) + second x t; the counts come from the first set.
    sTrackPostFrame Blend(float t) const;
    sTrackDepthOfField DepthOfField() const;

    const std::string& Prefix() const { return mPrefix; }

private:
    struct sSet;
    struct sOnce;
    std::string mPrefix;
    std::unique_ptr<sSet> mSets[2];
    std::unique_ptr<sOnce> mOnce;
};

/// The track surface's road feel, given to the physics when the race loads.
struct sSurfaceFeedback
{
    float mQualityDeviationMax = 0.15f;
    float mQualityDeviationMin = 0.4f;
    float mFeedbackPercent[2] = {0.06f, 0.5f};
    float mSpeedMultiplier = 70.0f;
    float mBumpSpacing = 16.0f;
};
sSurfaceFeedback& SurfaceFeedback();
