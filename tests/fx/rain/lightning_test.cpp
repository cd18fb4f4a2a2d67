// The storm's flashes: their settings, when a race has them, and their schedule from the race's seed.
#include "fx/rain/lightning.h"

#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

/// The settings put back after each case.
class Lightning : public ::testing::Test
{
protected:
    void TearDown() override
    {
        sLightningTweaks& t = LightningTweaks();
        t.mDraw.Set(true);
        t.mForce.SetClamped(0);
        t.mGroupFreq.SetClamped(16);
        t.mFlashFreq.SetClamped(10000);
        t.mFade.SetClamped(10);
    }

    /// The frames that flash in the first count frames of a storm with these rules; with starts, only the
    /// groups' first flashes.
    static std::vector<int32_t> Flashes(const sLightningRules& rules, int32_t count, uint64_t seed = 7,
                                        bool starts = false)
    {
        cLightningSchedule schedule(seed);
        std::vector<int32_t> frames;
        for (int32_t f = 0; f < count; ++f)
        {
            schedule.LightAt(f, rules);
            const eLightningFlash flash = schedule.FlashAt(f);
            if (flash == eLightningFlash::GroupStart || (!starts && flash == eLightningFlash::FollowUp))
                frames.push_back(f);
        }
        return frames;
    }

    static sLightningRules Storm(int32_t groupFreq, int32_t flashFreq, int32_t force = 0, int32_t fade = 10)
    {
        sLightningRules rules;
        rules.mStorm = true;
        rules.mGroupFreq = groupFreq;
        rules.mFlashFreq = flashFreq;
        rules.mForce = force;
        rules.mFade = fade;
        return rules;
    }
};

TEST_F(Lightning, EachSettingIsRegisteredWithItsDefaultAndRange)
{
    sLightningTweaks& t = LightningTweaks();
    EXPECT_EQ(FindTweakVariable("display/lightning/draw"), &t.mDraw);
    EXPECT_TRUE(t.mDraw.Value());
    const struct
    {
        const char* mPath;
        IntTweakVariable* mSetting;
        int mDefault, mMin, mMax;
    } cases[] = {
        {"display/lightning/force", &t.mForce, 0, 0, 255},
        {"display/lightning/group_freq", &t.mGroupFreq, 16, 1, 65535},
        {"display/lightning/flash_freq", &t.mFlashFreq, 10000, 1, 65535},
        {"display/lightning/fade", &t.mFade, 10, 1, 128},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FindTweakVariable(c.mPath), c.mSetting) << c.mPath;
        EXPECT_EQ(c.mSetting->Value(), c.mDefault) << c.mPath;
        EXPECT_EQ(c.mSetting->Min(), c.mMin) << c.mPath;
        EXPECT_EQ(c.mSetting->Max(), c.mMax) << c.mPath;
    }
}

TEST_F(Lightning, StormsComeInTheRainOnLightningTracksOrAnywhereWhenForcedAndNeverWithDrawOff)
{
    sLightningTweaks& t = LightningTweaks();
    const struct
    {
        bool mRainy, mTrack, mDraw;
        int mForce;
        bool mStorm;
    } cases[] = {
        {true, true, true, 0, true},    {true, false, true, 0, false},     {false, true, true, 0, false},
        {false, false, true, 0, false}, {false, false, true, 40, true},    {true, false, true, 255, true},
        {true, true, false, 0, false},  {false, false, false, 255, false},
    };
    t.mFlashFreq.SetClamped(100);
    for (const auto& c : cases)
    {
        t.mDraw.Set(c.mDraw);
        t.mForce.SetClamped(c.mForce);
        const sLightningRules rules = LightningRules(c.mRainy, c.mTrack);
        EXPECT_EQ(rules.mStorm, c.mStorm) << c.mRainy << c.mTrack << c.mDraw << c.mForce;
        EXPECT_EQ(rules.mForce, c.mForce);
        EXPECT_EQ(rules.mFlashFreq, 100);
        // A flash every 100 ms on average: 10 seconds without one would be a broken storm.
        EXPECT_EQ(Flashes(rules, 600).empty(), !c.mStorm) << c.mRainy << c.mTrack << c.mDraw << c.mForce;
    }
}

TEST_F(Lightning, GroupsStartAtTheirRateAndFurtherFlashesFollowOnlyForAWhile)
{
    // Ten thousand seconds of race at the default 10 s between groups, with no further flashes.
    const int32_t frames = 600000;
    const std::vector<int32_t> lone = Flashes(Storm(65535, 10000), frames);
    const size_t alone = Flashes(Storm(65535, 10000), frames, 7, true).size();
    EXPECT_NEAR(double(alone), 1000.0, 100.0);
    EXPECT_LE(lone.size() - alone, 3u) << "hardly a further flash at one chance in 65535";

    // One chance in 4 a step of a further flash: 45 steps bring about 11 more to each group.
    const sLightningRules rules = Storm(4, 10000);
    const std::vector<int32_t> flashes = Flashes(rules, frames);
    const std::vector<int32_t> starts = Flashes(rules, frames, 7, true);
    EXPECT_EQ(starts.size(), alone) << "the groups start where they did";
    EXPECT_NEAR(double(flashes.size()) / double(alone), 1.0 + 45.0 / 4.0, 1.5);
    // Every further flash lies within the steps after its group's first.
    int32_t longest = 0;
    size_t group = 0;
    for (const int32_t f : flashes)
    {
        while (group + 1 < starts.size() && starts[group + 1] <= f)
            ++group;
        ASSERT_GE(f, starts[group]);
        longest = std::max(longest, f - starts[group]);
    }
    EXPECT_EQ(longest, kLightningGroupSteps) << "the group's whole while is used, and no more";
}

TEST_F(Lightning, AFlashPeaksAtTheForceAndFallsByTheFadeEachStep)
{
    struct sCase
    {
        int32_t mForce, mFade;
    };
    for (const sCase c : {sCase{255, 10}, sCase{128, 1}, sCase{200, 128}})
    {
        const sLightningRules rules = Storm(65535, 20000, c.mForce, c.mFade);
        const std::vector<int32_t> flashes = Flashes(rules, 100000);
        ASSERT_GE(flashes.size(), 10u);
        cLightningSchedule schedule(7);
        for (size_t i = 0; i + 1 < flashes.size(); ++i)
        {
            const float peak = float(c.mForce) / 255.0f;
            EXPECT_FLOAT_EQ(schedule.LightAt(flashes[i], rules), peak) << c.mForce;
            for (int32_t k = 1; flashes[i] + k < flashes[i + 1] && k < 300; ++k)
                EXPECT_NEAR(schedule.LightAt(flashes[i] + k, rules), std::max(0.0f, peak - float(k * c.mFade) / 255.0f),
                            1e-5f)
                    << "force " << c.mForce << ", fade " << c.mFade << ", " << k << " steps on";
        }
    }
    // Left to the storm, a flash is bright but not always full.
    const sLightningRules drawn = Storm(65535, 2000);
    cLightningSchedule schedule(7);
    float least = 1.0f, most = 0.0f;
    for (const int32_t f : Flashes(drawn, 100000))
    {
        const float light = schedule.LightAt(f, drawn);
        least = std::min(least, light);
        most = std::max(most, light);
    }
    EXPECT_GE(least, 0.55f);
    EXPECT_LE(most, 1.0f);
    EXPECT_LT(least, most);
}

TEST_F(Lightning, TheSameSeedGivesTheSameFlashesWhateverFramesAreAskedFor)
{
    const sLightningRules rules = Storm(16, 600);
    const std::vector<int32_t> flashes = Flashes(rules, 20000);
    ASSERT_GE(flashes.size(), 20u);
    EXPECT_EQ(Flashes(rules, 20000, 7), flashes);
    EXPECT_NE(Flashes(rules, 20000, 8), flashes) << "another race, another storm";

    // Straight through, against jumps forward and back (a replay's) and a drawing that skips frames.
    cLightningSchedule through(7);
    std::vector<float> light(20000);
    for (int32_t f = 0; f < 20000; ++f)
        light[size_t(f)] = through.LightAt(f, rules);
    cLightningSchedule jumping(7);
    for (const int32_t f : {15000, 3, 9000, 9001, 9003, 9010, 12000, 11990, 400, 19999})
        EXPECT_FLOAT_EQ(jumping.LightAt(f, rules), light[size_t(f)]) << "frame " << f;
    for (const int32_t f : flashes)
        EXPECT_FLOAT_EQ(jumping.LightAt(f, rules), light[size_t(f)]) << "flash at " << f;

    // Before the race starts, and outside a storm, there is no light.
    EXPECT_EQ(jumping.LightAt(-5, rules), 0.0f);
    sLightningRules calm = rules;
    calm.mStorm = false;
    EXPECT_EQ(jumping.LightAt(flashes[0], calm), 0.0f);
}

} // namespace
