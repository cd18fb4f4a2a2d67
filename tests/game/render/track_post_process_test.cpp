// The track's blended tone-mapping and bloom tuning as the post-processing passes receive it.

#include "game/render/track_post_process.h"
#include "render/postprocess/post_process_chain.h"

#include <gtest/gtest.h>

namespace
{

sTrackPostFrame Tuned(int32_t blurPasses)
{
    sTrackPostFrame f;
    f.mMidLuminance = 0.3f;
    f.mWhiteLuminance = 1.5f;
    f.mBlueShift = 0.25f;
    f.mExposureSpeed = 0.1f;
    f.mExposureScale = 2.0f;
    f.mMinLuminance = 0.1f;
    f.mMaxLuminance = 4.0f;
    f.mLuminanceBlurPasses = 3;
    f.mBloomExposureScale = 0.5f;
    f.mBloomBlurPasses = blurPasses;
    f.mBloomBlurAmount[0] = 5.0f;
    f.mBloomBlurAmount[1] = 7.0f;
    f.mBloomCurve = 1.5f;
    f.mBloomThreshold = Vector3(0.8f, 0.7f, 0.6f);
    f.mBloomScale = Vector3(1.2f, 1.1f, 1.0f);
    return f;
}

TEST(TrackPostProcess, TheBlendedTuningReachesBothPasses)
{
    cToneMapPass toneMap;
    cBloomPass bloom;
    WriteTrackPostFrame(Tuned(2), toneMap, bloom);
    EXPECT_FLOAT_EQ(toneMap.MidLuminance(), 0.3f);
    EXPECT_FLOAT_EQ(toneMap.WhiteLuminanceSquared(), 2.25f) << "kept squared";
    EXPECT_FLOAT_EQ(toneMap.BlueShift(), 0.25f);
    EXPECT_FLOAT_EQ(toneMap.ExposureSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(toneMap.ExposureScale(), 2.0f);
    EXPECT_FLOAT_EQ(toneMap.MinLuminance(), 0.1f);
    EXPECT_FLOAT_EQ(toneMap.MaxLuminance(), 4.0f);
    EXPECT_EQ(toneMap.LuminanceBlurPasses(), 3u);
    EXPECT_FLOAT_EQ(bloom.ExposureScale(), 0.5f);
    EXPECT_EQ(bloom.BlurPassCount(), 2u);
    EXPECT_FLOAT_EQ(bloom.BlurAmount(0), 5.0f);
    EXPECT_FLOAT_EQ(bloom.BlurAmount(1), 7.0f) << "the second amount with two passes";
    EXPECT_FLOAT_EQ(bloom.Curve(), 1.5f);
    EXPECT_FLOAT_EQ(bloom.Threshold().y, 0.7f);
    EXPECT_FLOAT_EQ(bloom.Scale().x, 1.2f);

    cBloomPass single;
    WriteTrackPostFrame(Tuned(1), toneMap, single);
    EXPECT_EQ(single.BlurPassCount(), 1u);
    EXPECT_FLOAT_EQ(single.BlurAmount(0), 5.0f);
    EXPECT_FLOAT_EQ(single.BlurAmount(1), 0.0f) << "one pass has no second amount";
    WriteTrackPostFrame(Tuned(-4), toneMap, single);
    EXPECT_EQ(single.BlurPassCount(), 0u) << "a negative count is no blur";
}

TEST(TrackPostProcess, ATrackWithoutTuningGivesTheDefaults)
{
    cTrackConfig config("TrackPostTest/Tracks/none/");
    cToneMapPass toneMap;
    cBloomPass bloom;
    toneMap.SetMidLuminance(9.0f);
    bloom.SetScaleAlpha(Vector4());
    WriteTrackPostFrame(config.Blend(0.5f), toneMap, bloom);
    EXPECT_FLOAT_EQ(toneMap.MidLuminance(), 0.5f);
    EXPECT_FLOAT_EQ(bloom.ScaleAlpha().x, 0.6f);
    EXPECT_EQ(bloom.BlurPassCount(), 1u);
}

} // namespace

namespace
{
TEST(TrackPostProcess, AfterLoadingTheChainTakesTheTracksDepthOfFieldAndAFreshEye)
{
    cPostProcessChain chain;
    chain.SetEnabled(false);
    chain.ToneMap().SetExposureSpeed(0.5f);
    chain.Render(nullptr); // Not prepared: draws nothing and keeps the reset pending
    cTrackConfig config("TrackPostTest/Tracks/loaded/");
    ApplyTrackPostProcessingAfterLoad(config, 0.0f);
    EXPECT_TRUE(chain.Enabled());
    EXPECT_FLOAT_EQ(chain.DepthOfField().mFocusDistance, 24.21875f);
    EXPECT_FLOAT_EQ(chain.DepthOfField().mFocusRange, 293.0f);
    EXPECT_FALSE(chain.DepthOfFieldActive()) << "the track does not want it";
    EXPECT_TRUE(chain.ToneMap().ResetPending());
    EXPECT_FLOAT_EQ(chain.ToneMap().ExposureSpeed(), 0.02f) << "the track's tone mapping";
    EXPECT_FLOAT_EQ(chain.ToneMap().BlueShift(), 1.0f);
    EXPECT_EQ(chain.Bloom().BlurPassCount(), 1u);
}
} // namespace
