#include "race/track_config.h"

#include "track_test_files.h"

#include <gtest/gtest.h>

namespace
{

std::vector<uint8_t> Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST_F(TrackFiles, TrackConfigDefaultsBlendAndComeFromTheParamsFile)
{
    cTrackConfig config("Zozar/Tracks/oval/");
    config.Load("track_archive|oval/oval.params"); // none yet: the defaults
    EXPECT_TRUE(gReports.empty());
    const sTrackPostFrame defaults = config.Blend(0.5f);
    EXPECT_FLOAT_EQ(defaults.mMidLuminance, 0.5f);
    EXPECT_EQ(defaults.mLuminanceBlurPasses, 5);
    EXPECT_FLOAT_EQ(defaults.mBloomScaleAlpha.x, 0.6f);
    EXPECT_FLOAT_EQ(defaults.mBloomBlurAmount[1], 3.0f);
    EXPECT_FLOAT_EQ(config.DepthOfField().mFocusDistance, 24.21875f);
    EXPECT_FALSE(config.DepthOfField().mWanted);

    Write("oval.params", Text("/Zozar/Tracks/oval/ToneMap:\n"
                              "'01: Mid Luminance' = 0.3;\n"
                              "'08: Num Average Luminance Blur Passes' = 3;\n"
                              "/Zozar/Tracks/oval/ToneMap2:\n"
                              "'01: Mid Luminance' = 0.7;\n"
                              "'08: Num Average Luminance Blur Passes' = 7;\n"
                              "/Zozar/Tracks/oval/Bloom2:\n"
                              "'01: Bright Pass Threshold Colour_r' = 0.5;\n"
                              "'04: Bright Pass Sky Threshold' = 2.0;\n"
                              "/Zozar/Tracks/oval/PostFX:\n"
                              "'05: Depth Of Field' = true;\n"));
    config.Load("track_archive|oval/oval.params");
    const sTrackPostFrame first = config.Blend(0.0f), mid = config.Blend(0.25f), second = config.Blend(1.0f);
    EXPECT_FLOAT_EQ(first.mMidLuminance, 0.3f);
    EXPECT_FLOAT_EQ(mid.mMidLuminance, 0.4f);
    EXPECT_FLOAT_EQ(second.mMidLuminance, 0.7f);
    EXPECT_EQ(second.mLuminanceBlurPasses, 3); // counts come from the first set
    // The sky threshold is the blended colour times the blended sky threshold.
    EXPECT_FLOAT_EQ(second.mBloomThresholdAlpha.x, 0.5f * 2.0f);
    EXPECT_FLOAT_EQ(second.mBloomThresholdAlpha.y, 2.0f);
    EXPECT_FLOAT_EQ(mid.mBloomThresholdAlpha.x, 0.875f * 0.5f);
    EXPECT_TRUE(config.DepthOfField().mWanted);
}

} // namespace
