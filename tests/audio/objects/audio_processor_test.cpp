// The game's own effects on hand-made buffers.

#include "audio/objects/audio_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Audio;

TEST(Distortion, PassesUnchangedByDefaultAndShapesWithTheAmount)
{
    cDistortionInstance distortion;
    std::vector<float> samples = {0.5f, -0.25f, 1.0f, 0.0f};
    const std::vector<float> original = samples;
    static_cast<Sound::IEffect&>(distortion).Process(samples.data(), 2, 2);
    EXPECT_EQ(samples, original);

    distortion.SetParameter(cDistortionInstance::kAmount, 0.5f); // k = 2
    distortion.SetParameter(cDistortionInstance::kWet, 1.0f);
    distortion.SetParameter(cDistortionInstance::kDry, 0.0f);
    float x = 0.5f;
    distortion.Process(&x, &x, 1, 1, 1);
    EXPECT_FLOAT_EQ(x, 0.75f);
    distortion.SetParameter(cDistortionInstance::kAmount, 1.0f); // hard clipping, no division by zero
    x = 0.5f;
    distortion.Process(&x, &x, 1, 1, 1);
    EXPECT_NEAR(x, 1.0f, 1e-3f);
    EXPECT_EQ(distortion.GetParameterCount(), 2);
}

TEST(Distortion, SwitchedOffProcessingLeavesTheSoundAlone)
{
    cDistortionInstance distortion;
    distortion.SetParameter(cDistortionInstance::kWet, 1.0f);
    distortion.SetParameter(cDistortionInstance::kAmount, 0.9f);
    float x = 0.3f;
    IAudioProcessorInstance::SetProcessingEnabled(false);
    static_cast<Sound::IEffect&>(distortion).Process(&x, 1, 1);
    IAudioProcessorInstance::SetProcessingEnabled(true);
    EXPECT_FLOAT_EQ(x, 0.3f);
    static_cast<Sound::IEffect&>(distortion).Process(&x, 1, 1);
    EXPECT_NE(x, 0.3f);
}

TEST(Reverb, RoomGivesTheCombFeedbackAndAbsorptionStaysAboveZero)
{
    CReverbEffectInstance reverb;
    EXPECT_NEAR(reverb.ReverbTime(), 2.576f, 1e-3f);
    EXPECT_NEAR(reverb.CombFeedback(0), 0.9352f, 1e-4f);
    reverb.SetParameter(CReverbEffectInstance::kAbsorption, 0.0f);
    EXPECT_GT(reverb.GetParameter(CReverbEffectInstance::kAbsorption), 0.0f);
    EXPECT_TRUE(std::isfinite(reverb.CombFeedback(7)));
    EXPECT_LT(reverb.CombFeedback(7), 1.0f);
    reverb.SetParameter(CReverbEffectInstance::kRoomX, 0.0f); // no room: no feedback
    EXPECT_FLOAT_EQ(reverb.CombFeedback(0), 0.0f);
}

TEST(Reverb, AnImpulseRingsOnAfterItsSource)
{
    CReverbEffectInstance reverb;
    reverb.SetParameter(CReverbEffectInstance::kDry, 0.0f);
    std::vector<float> samples(44100, 0.0f);
    samples[0] = 1.0f;
    reverb.Process(samples.data(), samples.data(), uint32_t(samples.size()), 1, 1);
    double late = 0.0;
    for (size_t i = 4410; i < samples.size(); ++i)
        late += std::fabs(samples[i]);
    EXPECT_GT(late, 0.0);
    for (float s : samples)
        ASSERT_TRUE(std::isfinite(s));
}

TEST(Phaser, FrequencySetsTheCoefficient)
{
    cPhaseEffectInstance phaser;
    EXPECT_FLOAT_EQ(phaser.Coefficient(), 0.55647874f);
    phaser.SetParameter(cPhaseEffectInstance::kFrequency, 1000.0f);
    const float w = 0.14248f;
    EXPECT_NEAR(phaser.Coefficient(), (1.0f - w) / (1.0f + w), 1e-4f);
}

TEST(ChannelBoundEffects, ProcessSixChannelsAndCopyTheRest)
{
    CReverbEffectInstance reverb;
    cPhaseEffectInstance phaser;
    IAudioProcessorInstance* effects[] = {&reverb, &phaser};
    for (IAudioProcessorInstance* effect : effects)
    {
        constexpr uint32_t kChannels = 8, kFrames = 64;
        std::vector<float> samples(kChannels * kFrames);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::sin(float(i) * 0.1f);
        const std::vector<float> original = samples;
        effect->SetParameter(1, 0.25f); // dry, for both: the reverb's tail has not begun yet
        static_cast<Sound::IEffect*>(effect)->Process(samples.data(), kFrames, kChannels);
        bool firstChanged = false;
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            firstChanged |= samples[f * kChannels] != original[f * kChannels];
            EXPECT_EQ(samples[f * kChannels + 6], original[f * kChannels + 6]);
            EXPECT_EQ(samples[f * kChannels + 7], original[f * kChannels + 7]);
        }
        EXPECT_TRUE(firstChanged);
    }
}

TEST(ProcessorRegistry, FindsByNameWithoutRegardToCase)
{
    cAudioProcessorRegistry registry;
    EXPECT_EQ(cAudioProcessorRegistry::Get(), &registry);
    registry.Register(std::make_unique<CReverbEffect>());
    registry.Register(std::make_unique<cPhaseEffect>());
    ASSERT_NE(registry.Find("reverbeffect"), nullptr);
    EXPECT_STREQ(registry.Find("PHASEEFFECT")->GetName(), "PhaseEffect");
    EXPECT_EQ(registry.Find("Distortion"), nullptr);
    EXPECT_NE(registry.Find("PhaseEffect")->CreateInstance(0), nullptr);
}
