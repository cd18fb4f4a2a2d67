// The sound descriptions and what the builder makes of them: refusals with their line, an engine's layers
// and curves as the game's reader sees them, and loops without a seam.

#include "sounds/sound_events.h"
#include "sounds/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{

constexpr const char* kEngine = "event bikes/test/engine\n"
                                "kind engine\n"
                                "cylinders 4\n"
                                "revs 3000 6000 12000\n"
                                "resonance 200 1 5\n"
                                "length 0.25\n"
                                "loop\n"
                                "positional\n"
                                "instances 3\n";

sSoundSet Parse(const std::string& text)
{
    sSoundSet set;
    sSoundDescError error;
    EXPECT_TRUE(ParseSoundSet(text, set, error)) << error.mLine << ": " << error.mReason;
    return set;
}

/// The largest step between neighbouring frames, including the one from the last frame back to the first.
int LargestStep(const std::vector<int16_t>& frames, bool acrossTheSeam)
{
    int largest = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        largest = std::max(largest, std::abs(frames[i] - frames[i - 1]));
    return acrossTheSeam ? std::abs(frames.front() - frames.back()) : largest;
}

} // namespace

TEST(SoundDescriptions, RefuseWhatDoesNotFitWithLineAndReason)
{
    struct sCase
    {
        const char* mText;
        int mLine;
        const char* mReason;
    };
    const sCase cases[] = {
        {"kind noise\n", 1, "before the first event"},
        {"event a\nkind drum\n", 2, "unknown kind"},
        {"event a\nkind engine\nrevs 5000 4000\n", 3, "revs must rise"},
        {"event a\nkind engine\nrevs 1 2 3 4 5\n", 3, "1 to 4"},
        {"event a\nkind engine\nresonance 100 1 2\n", 1, "needs its revs"},
        {"event a\nkind noise\nlength 1\n", 1, "at least one resonance"},
        {"event a\nkind tone\ntone 440 1\nvolume-by speed 0 1\n", 4, "no parameter"},
        {"event a\nkind tone\ntone 440 1\nparameter s 0 1\npitch-by s 1 1 0 2\n", 5, "rising x"},
        {"event a\nkind tone\ntone 440 1\ninstances 0\n", 4, "instances"},
        {"event a\nkind tone\ntone 440 1\nlength 1 2\n", 4, "too many values"},
        {"event a\nkind tone\ntone 440 1\nevent a\n", 4, "twice"},
        {"# nothing\n", 0, "no events"},
        {"preset hall -500 1.5 -300\nevent a\nkind tone\ntone 440 1\n", 1, "preset needs"},
        {"preset hall -500 40 -300 200\nevent a\nkind tone\ntone 440 1\n", 1, "decay"},
        {"event a\nkind tone\ntone 440 1\npreset h -5 1 -3 2\npreset h -5 1 -3 2\n", 5, "twice"},
        {"event a\nkind tone\ntone 440 1\ndistance 30 20\n", 4, "farther far"},
    };
    for (const sCase& c : cases)
    {
        sSoundSet set;
        sSoundDescError error;
        EXPECT_FALSE(ParseSoundSet(c.mText, set, error)) << c.mText;
        EXPECT_EQ(error.mLine, c.mLine) << c.mText;
        EXPECT_NE(error.mReason.find(c.mReason), std::string::npos) << c.mText << " gave " << error.mReason;
    }
}

TEST(SoundDescriptions, ReverbPresetsAndDistancesReachTheEventFile)
{
    const sSoundFiles files = BuildSoundFiles(Parse("preset Hall -400 1.8 -250 300\n"
                                                    "event crowd\nkind noise\nresonance 500 1 1\npositional\n"
                                                    "distance 30 600\n"
                                                    "event beep\nkind tone\ntone 880 1\npositional\n"),
                                              "test.bnk");
    Sound::sEventFile events;
    std::string error;
    ASSERT_TRUE(Sound::ReadEventFile(Sound::WriteEventFile(files.mEvents), events, error)) << error;
    ASSERT_EQ(events.mReverbs.size(), 1u);
    EXPECT_EQ(events.mReverbs[0].mName, "Hall");
    EXPECT_EQ(events.mReverbs[0].mProperties.mRoom, -400);
    EXPECT_FLOAT_EQ(events.mReverbs[0].mProperties.mDecayTime, 1.8f);
    EXPECT_EQ(events.mReverbs[0].mProperties.mReflections, -250);
    EXPECT_EQ(events.mReverbs[0].mProperties.mReverb, 300);
    ASSERT_EQ(events.mEvents.size(), 2u);
    EXPECT_FLOAT_EQ(events.mEvents[0].mMinDistance, 30.0f);
    EXPECT_FLOAT_EQ(events.mEvents[0].mMaxDistance, 600.0f);
    EXPECT_FLOAT_EQ(events.mEvents[1].mMinDistance, 4.0f) << "the usual distances without a line";
    EXPECT_FLOAT_EQ(events.mEvents[1].mMaxDistance, 400.0f);
}

TEST(SoundDescriptions, EngineLayersFollowTheRevsAndReadBack)
{
    const sSoundFiles files = BuildSoundFiles(Parse(kEngine), "test.bnk");
    Sound::sEventFile events;
    Sound::sBank bank;
    std::string error;
    ASSERT_TRUE(Sound::ReadEventFile(Sound::WriteEventFile(files.mEvents), events, error)) << error;
    ASSERT_TRUE(Sound::ReadBank(Sound::WriteBank(files.mBank), bank, error)) << error;
    ASSERT_EQ(events.mEvents.size(), 1u);
    const Sound::sEventDesc& engine = events.mEvents[0];
    ASSERT_EQ(engine.mParameters.size(), 3u);
    EXPECT_EQ(engine.mParameters[0].mName, "revs");
    EXPECT_EQ(engine.mParameters[1].mName, "load");
    EXPECT_EQ(engine.mParameters[2].mName, "backfire");
    ASSERT_EQ(engine.mLayers.size(), 6u); // on and off load at each revs
    ASSERT_EQ(bank.mSamples.size(), 6u);

    const float recorded[] = {3000.0f, 6000.0f, 12000.0f};
    float quieter = 0.0f; // the volume of the layers below
    for (size_t i = 0; i < engine.mLayers.size(); ++i)
    {
        const Sound::sEventLayer& layer = engine.mLayers[i];
        const float at = recorded[i / 2];
        float pitchAt = 1.0f, pitchAbove = 1.0f, volume = 1.0f;
        for (const Sound::sLayerCurve& curve : layer.mCurves)
            if (curve.mParameter == 0 && curve.mTarget == Sound::eCurveTarget::Pitch)
            {
                pitchAt = curve.Evaluate(at);
                pitchAbove = curve.Evaluate(at * 1.1f);
            }
            else if (curve.mParameter == 0)
                volume = curve.Evaluate(at);
        EXPECT_FLOAT_EQ(pitchAt, 1.0f) << "layer " << i << " plays unchanged at its own revs";
        EXPECT_NEAR(pitchAbove, 1.1f, 1e-4f) << "and in proportion to the revs around them";
        // Alone there, louder than the layers below it, the highest at full volume.
        EXPECT_GT(volume, quieter) << "layer " << i;
        if (i % 2 == 1)
            quieter = volume;
        if (i / 2 == 2)
        {
            EXPECT_FLOAT_EQ(volume, 1.0f);
        }

        // A loop holds whole engine cycles (two revolutions), so that it repeats in step with the firing.
        const Sound::sBankSample& sample = bank.mSamples[layer.mSample];
        const double cycles = sample.FrameCount() / (120.0 / at * kSoundRate);
        EXPECT_NEAR(cycles, std::round(cycles), 0.01) << sample.mName;
        EXPECT_LE(LargestStep(sample.mFrames, true), LargestStep(sample.mFrames, false)) << sample.mName;
    }
    // The same description makes the same bytes.
    EXPECT_EQ(Sound::WriteBank(BuildSoundFiles(Parse(kEngine), "test.bnk").mBank), Sound::WriteBank(files.mBank));
}

TEST(SoundDescriptions, NoiseLoopsJoinWithoutASeam)
{
    const sSoundFiles files = BuildSoundFiles(Parse("event tyres/test\nkind noise\nresonance 2000 1 3\n"
                                                    "tone 2300 0.8\nwobble 7 0.02\nlength 0.7\nloop\n"),
                                              "test.bnk");
    ASSERT_EQ(files.mBank.mSamples.size(), 1u);
    const std::vector<int16_t>& frames = files.mBank.mSamples[0].mFrames;
    EXPECT_LE(LargestStep(frames, true), LargestStep(frames, false));
}
