// The race ambience's timing: the crowd's gasp at a fall, its cheer at a pass, and the loudspeakers that
// speak and rest in turns, only where there are loudspeakers.

#include "audio/manager/ambient_sfx.h"
#include "audio/manager/sound_database.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

using namespace Audio;

namespace
{

constexpr float kStep = 1.0f / 60.0f;

struct AmbientSFX : public ::testing::Test
{
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(mDatabase.LoadText(R"(<Root FileVersion="1.0"><Ambient>
            <General><Crowd Name="ambience/crowd" /><CrowdGasp Name="ambience/crowd_gasp" /></General>
            <Tannoy><Default Name="ambience/tannoy" /></Tannoy></Ambient></Root>)",
                                       error))
            << error;
        mSnapshot.mAmbience.mCrowdAmount = 1.0f;
        mSnapshot.mAmbience.mResponseTime = 0.5f;
        mSnapshot.mAmbience.mTannoyGate = 1.0f;
    }
    /// Runs the ambience for that long; returns the lowest and highest crowd level on the way.
    std::pair<float, float> Run(cAmbientSFX& ambience, float seconds)
    {
        float low = 1.0f, high = 0.0f;
        for (float t = 0.0f; t < seconds; t += kStep)
        {
            ambience.Follow(mSnapshot, mDatabase.ProfileOr("Default"), kStep);
            low = std::min(low, ambience.CrowdLevel());
            high = std::max(high, ambience.CrowdLevel());
        }
        return {low, high};
    }

    cSoundDatabase mDatabase;
    sAudioSnapshot mSnapshot;
};

} // namespace

TEST_F(AmbientSFX, AFallMakesTheCrowdGaspForAWhileAndHushesItsCheering)
{
    cAmbientSFX ambience(mDatabase, false);
    mSnapshot.mAmbience.mExcitement = 0.8f;
    Run(ambience, 3.0f);
    EXPECT_FALSE(ambience.Gasping());
    const float before = ambience.CrowdLevel();

    mSnapshot.mAmbience.mIncident = true;
    Run(ambience, 0.1f);
    mSnapshot.mAmbience.mIncident = false;
    EXPECT_TRUE(ambience.Gasping());
    EXPECT_LT(Run(ambience, 1.0f).first, before - 0.1f) << "the gasp hushes the crowd";
    // The gasp lasts six seconds in all, then the crowd comes back.
    Run(ambience, 4.7f);
    EXPECT_TRUE(ambience.Gasping());
    Run(ambience, 0.5f);
    EXPECT_FALSE(ambience.Gasping());
}

TEST_F(AmbientSFX, APassCheersForItsTimeAndACrawlLetsTheCrowdDown)
{
    // Without the crowd's random swings its level is the excitement it is given.
    TweakVariable* randomness = FindTweakVariable("sound/crowd/crowd_randomnes");
    randomness->SetFromText("0");
    cAmbientSFX ambience(mDatabase, false);
    mSnapshot.mAmbience.mExcitement = 0.5f;
    Run(ambience, 2.0f);
    EXPECT_NEAR(ambience.CrowdLevel(), 0.5f, 1e-4f);

    // Two passes two seconds apart: the cheer lasts five seconds from the first.
    const auto pass = [&] {
        mSnapshot.mAmbience.mFlags = sAudioAmbience::kGainedPlace;
        Run(ambience, kStep);
        mSnapshot.mAmbience.mFlags = 0;
    };
    pass();
    Run(ambience, 2.0f);
    EXPECT_NEAR(ambience.CrowdLevel(), 0.75f, 1e-4f);
    pass();
    Run(ambience, 2.5f);
    EXPECT_NEAR(ambience.CrowdLevel(), 0.75f, 1e-4f);
    Run(ambience, 1.0f);
    EXPECT_NEAR(ambience.CrowdLevel(), 0.5f, 1e-4f);

    mSnapshot.mAmbience.mFlags = sAudioAmbience::kCrawling;
    Run(ambience, 1.0f);
    EXPECT_NEAR(ambience.CrowdLevel(), 0.25f, 1e-4f) << "a crawling bike lets the crowd down";
    randomness->SetFromText("0.2");
}

TEST_F(AmbientSFX, TheLoudspeakersSpeakAndRestInTurnsOnlyOnAChampionshipCircuit)
{
    cAmbientSFX ambience(mDatabase, false);
    int turns = 0;
    bool speaking = ambience.TannoySpeaking();
    float loudest = 0.0f, quietest = 1.0f;
    for (float t = 0.0f; t < 120.0f; t += kStep)
    {
        ambience.Follow(mSnapshot, mDatabase.ProfileOr("Default"), kStep);
        turns += ambience.TannoySpeaking() != speaking;
        speaking = ambience.TannoySpeaking();
        loudest = std::max(loudest, ambience.TannoyVolume());
        quietest = std::min(quietest, ambience.TannoyVolume());
    }
    EXPECT_GE(turns, 6) << "two minutes hold several turns";
    EXPECT_FLOAT_EQ(loudest, 0.8f) << "speaking at the loudspeakers' master volume";
    EXPECT_LT(quietest, 0.05f) << "and falling silent between";

    // A street course has no loudspeakers: the crowd is heard, the tannoy never.
    cAmbientSFX street(mDatabase, false);
    mSnapshot.mAmbience.mTannoyGate = 0.0f;
    mSnapshot.mAmbience.mExcitement = 1.0f;
    float heard = 0.0f;
    for (float t = 0.0f; t < 30.0f; t += kStep)
    {
        street.Follow(mSnapshot, mDatabase.ProfileOr("Default"), kStep);
        heard = std::max(heard, street.TannoyVolume());
    }
    EXPECT_FLOAT_EQ(heard, 0.0f);
    EXPECT_GT(street.CrowdLevel(), 0.5f);
}
