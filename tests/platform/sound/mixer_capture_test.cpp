// The real mix, written to a file by the audio library's disk driver and examined sample by sample.

#include "platform/sound/event_system.h"
#include "platform/sound/vorbis_writer.h"
#include "sound_test_data.h"

#include "../../capture_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace Sound;

namespace
{

struct sReports
{
    int mCount = 0;
    static void Add(const char*, void* user) { ++static_cast<sReports*>(user)->mCount; }
};

/// Stereo float frames of a window of the capture.
struct sWindow
{
    std::vector<float> mSamples;
    size_t mBegin = 0, mEnd = 0;

    double Energy(int channel) const
    {
        double sum = 0.0;
        for (size_t f = mBegin; f < mEnd; ++f)
            sum += double(mSamples[f * 2 + channel]) * mSamples[f * 2 + channel];
        return sum / double(mEnd - mBegin);
    }
    /// Upward zero crossings of the left channel per second.
    double CrossingRate() const
    {
        int crossings = 0;
        for (size_t f = mBegin + 1; f < mEnd; ++f)
            crossings += mSamples[(f - 1) * 2] < 0.0f && mSamples[f * 2] >= 0.0f;
        return crossings * double(SoundTest::kRate) / double(mEnd - mBegin);
    }
    float LargestStep() const
    {
        float step = 0.0f;
        for (size_t f = mBegin + 1; f < mEnd; ++f)
            step = std::max(step, std::abs(mSamples[f * 2] - mSamples[(f - 1) * 2]));
        return step;
    }
};

class MixerCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        capture =
            std::filesystem::temp_directory_path() / ("korvan_sound_capture_" + std::to_string(getpid()) + ".raw");
        std::filesystem::remove(capture);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        sSystemConfig config;
        config.mReport = &sReports::Add;
        config.mReportUser = &reports;
        system = cEventSystem::Create(config);
        ASSERT_FALSE(system->IsSilent()) << "the disk driver should open";
        ASSERT_EQ(system->OutputChannels(), 2u);
        std::string error;
        ASSERT_TRUE(system->LoadEventFile((SoundTest::WriteTestFiles("korvan_sound_mix") / "test.evt").string(), error))
            << error;
    }
    /// Lets the mixer write another `seconds` of the capture while the audio thread keeps updating.
    void Run(double seconds)
    {
        Clock().RunFor(seconds, [&] { system->Update(0.01f); });
    }
    /// Closes the device and reads what it wrote; marks are seconds from the start of the capture.
    std::vector<float> Finish()
    {
        system.reset();
        std::vector<float> samples(std::filesystem::file_size(capture) / sizeof(float));
        std::ifstream(capture, std::ios::binary)
            .read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
        return samples;
    }
    sWindow Window(const std::vector<float>& samples, double from, double to) const
    {
        const size_t frames = samples.size() / 2;
        return {samples, std::min(frames, size_t(from * SoundTest::kRate)),
                std::min(frames, size_t(to * SoundTest::kRate))};
    }
    /// Seconds of mix written so far: the marks of a test's windows.
    double Now() const { return Clock().Seconds(); }
    cCaptureClock Clock() const { return {capture, SoundTest::kRate, 2}; }

    std::filesystem::path capture;
    void TearDown() override { std::filesystem::remove(capture); }

    sReports reports;
    std::unique_ptr<cEventSystem> system;
};

TEST_F(MixerCapture, PitchFollowsTheParameterAndPauseFallsSilent)
{
    auto tone = system->CreateInstance(*system->FindEvent("test/tone"));
    ASSERT_NE(tone, nullptr);
    tone->Start();
    EXPECT_TRUE(tone->IsSounding());
    const double t0 = Now();
    Run(1.4); // past the one-second loop point
    const double t1 = Now();
    tone->SetParameter(0, 1.0f); // an octave up
    Run(0.6);
    const double t2 = Now();
    tone->SetPaused(true);
    Run(0.5);
    const double t3 = Now();
    EXPECT_TRUE(tone->IsSounding());
    tone.reset();
    const std::vector<float> samples = Finish();
    ASSERT_GT(samples.size() / 2, size_t(2.0 * SoundTest::kRate)) << "the capture is too short";

    const sWindow low = Window(samples, t0 + 0.2, t1 - 0.1);
    const sWindow high = Window(samples, t1 + 0.2, t2 - 0.1);
    const sWindow paused = Window(samples, t2 + 0.2, t3);
    EXPECT_NEAR(low.CrossingRate(), SoundTest::kToneHz, 15.0);
    EXPECT_NEAR(high.CrossingRate(), 2 * SoundTest::kToneHz, 30.0);
    EXPECT_LT(paused.Energy(0) + paused.Energy(1), 1e-8);
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    EXPECT_LE(loudest, 1.0f) << "clipped";
    // A 480 Hz tone at half level moves at most 0.5 * 2 pi * 480 / 48000 = 0.031 a sample: a seam at the
    // loop point would show as a larger step.
    EXPECT_LT(low.LargestStep(), 0.05f);
    EXPECT_EQ(reports.mCount, 0);
}

TEST_F(MixerCapture, SourcePansWithItsPosition)
{
    system->SetListener(0, {}, {}, {0, 0, 1}, {0, 1, 0});
    auto moving = system->CreateInstance(*system->FindEvent("test/moving"));
    moving->Set3D({-5, 0, 1}, {});
    moving->Start();
    const double t0 = Now();
    Run(0.6);
    const double t1 = Now();
    moving->Set3D({5, 0, 1}, {});
    Run(0.6);
    const double t2 = Now();
    moving.reset();
    const std::vector<float> samples = Finish();
    const sWindow first = Window(samples, t0 + 0.15, t1 - 0.05);
    const sWindow second = Window(samples, t1 + 0.15, t2 - 0.05);
    ASSERT_GT(first.Energy(0) + first.Energy(1), 1e-4);
    ASSERT_GT(second.Energy(0) + second.Energy(1), 1e-4);
    // The position calculator's x axis points right.
    EXPECT_GT(first.Energy(0), 4 * first.Energy(1));
    EXPECT_GT(second.Energy(1), 4 * second.Energy(0));
}

/// Silences the left channel of whatever it is hung on.
class cMuteLeft final : public IEffect
{
public:
    void Process(float* samples, uint32_t frames, uint32_t channels) override
    {
        mChannels.store(channels);
        for (uint32_t f = 0; f < frames; ++f)
            samples[f * channels] = 0.0f;
    }
    std::atomic<uint32_t> mChannels{0};
};

TEST_F(MixerCapture, EffectRunsOnTheInstanceAndOneShotsEnd)
{
    cMuteLeft effect;
    auto tone = system->CreateInstance(*system->FindEvent("test/tone"));
    auto beep = system->CreateInstance(*system->FindEvent("test/beep"));
    tone->Start();
    beep->Start();
    EXPECT_TRUE(beep->IsSounding());
    const double t0 = Now();
    Run(0.5);
    const double t1 = Now();
    EXPECT_FALSE(beep->IsSounding()) << "the 0.25 s one-shot has played out";
    tone->SetEffect(&effect);
    Run(0.5);
    const double t2 = Now();
    tone->SetEffect(nullptr);
    Run(0.4);
    const double t3 = Now();
    tone.reset();
    beep.reset();
    const std::vector<float> samples = Finish();
    EXPECT_EQ(effect.mChannels.load(), 2u) << "the effect sees the instance's mix";
    const sWindow before = Window(samples, t0 + 0.3, t1 - 0.05);
    const sWindow muted = Window(samples, t1 + 0.15, t2 - 0.05);
    const sWindow after = Window(samples, t2 + 0.15, t3 - 0.05);
    EXPECT_NEAR(before.Energy(0), before.Energy(1), 0.1 * before.Energy(1));
    EXPECT_LT(muted.Energy(0), 1e-6 * muted.Energy(1));
    EXPECT_GT(after.Energy(0), 0.5 * after.Energy(1));
}

TEST_F(MixerCapture, ApproachingSourceSoundsHigher)
{
    system->SetListener(0, {}, {}, {0, 0, 1}, {0, 1, 0});
    auto moving = system->CreateInstance(*system->FindEvent("test/moving"));
    moving->Set3D({0, 0, 20}, {0, 0, -60}); // 60 m/s straight at the listener, held in place
    moving->Start();
    const double t0 = Now();
    Run(0.6);
    const double t1 = Now();
    moving.reset();
    const std::vector<float> samples = Finish();
    const double expected = SoundTest::kToneHz * 343.5 / (343.5 - 60.0);
    EXPECT_NEAR(Window(samples, t0 + 0.15, t1 - 0.05).CrossingRate(), expected, 20.0);
}

TEST_F(MixerCapture, StreamOpensWithoutBlockingPlaysAndEnds)
{
    std::vector<float> music;
    for (int f = 0; f < int(0.6 * SoundTest::kRate); ++f)
        for (int c = 0; c < 2; ++c)
            music.push_back(0.4f * std::sin(2.0f * float(M_PI) * 960.0f * f / SoundTest::kRate));
    std::string error;
    const auto path = capture.parent_path() / ("korvan_sound_music_" + std::to_string(getpid()) + ".ogg");
    SoundTest::WriteFile(path, WriteOggVorbis(music, 2, SoundTest::kRate, 0.5f, error));
    auto once = system->OpenStream(path.string(), false);
    auto looped = system->OpenStream(path.string(), true);
    auto missing = system->OpenStream("/nonexistent/music.ogg", false);
    for (int i = 0; i < 200 && (once->State() == eStreamState::Opening || missing->State() == eStreamState::Opening);
         ++i)
        Run(0.005);
    ASSERT_EQ(once->State(), eStreamState::Ready);
    EXPECT_EQ(missing->State(), eStreamState::Failed);
    once->Play();
    const double t0 = Now();
    Run(0.5);
    const double t1 = Now();
    EXPECT_EQ(once->State(), eStreamState::Playing);
    Run(0.5);
    EXPECT_EQ(once->State(), eStreamState::Ended);
    looped->Play();
    looped->SetVolume(0.0f);
    Run(0.9);
    EXPECT_EQ(looped->State(), eStreamState::Playing) << "a looping stream starts again";
    once.reset();
    looped.reset();
    missing.reset();
    const std::vector<float> samples = Finish();
    std::filesystem::remove(path);
    EXPECT_NEAR(Window(samples, t0 + 0.15, t1 - 0.05).CrossingRate(), 960.0, 20.0);
}

TEST_F(MixerCapture, ReverbLeavesATailAndRestartPlaysAgain)
{
    auto beep = system->CreateInstance(*system->FindEvent("test/beep"));
    beep->Start();
    Run(0.15);
    beep->Start(); // from the beginning again: it sounds until 0.4 s
    Run(0.2);
    EXPECT_TRUE(beep->IsSounding());
    Run(0.3);
    EXPECT_FALSE(beep->IsSounding());
    const double dryEnd = Now();
    Run(0.3);
    sReverbProperties tunnel;
    ASSERT_TRUE(system->GetReverbPreset("Tunnel", tunnel));
    system->SetReverb(tunnel);
    beep->Start();
    Run(0.35);
    const double wetEnd = Now();
    Run(0.3);
    beep.reset();
    const std::vector<float> samples = Finish();
    const sWindow dryTail = Window(samples, dryEnd + 0.12, dryEnd + 0.27);
    const sWindow wetTail = Window(samples, wetEnd + 0.05, wetEnd + 0.25);
    EXPECT_LT(dryTail.Energy(0), 1e-8) << "no reverb: silence once the one-shot ends";
    EXPECT_GT(wetTail.Energy(0), 1e-6) << "the tunnel rings on";
}

TEST_F(MixerCapture, CreatedOnOneThreadUsedOnAnother)
{
    std::unique_ptr<cEventInstance> tone;
    std::thread audio([&] {
        tone = system->CreateInstance(*system->FindEvent("test/tone"));
        tone->Start();
        for (int i = 0; i < 30; ++i)
        {
            tone->SetParameter(0, i / 30.0f);
            Run(0.01);
        }
        EXPECT_TRUE(tone->IsSounding());
        tone.reset();
    });
    audio.join();
    Finish();
}

TEST(MixerFallback, NoDeviceGivesTheSilentBackEndAndOneReport)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sReports reports;
    sSystemConfig config;
    config.mReport = &sReports::Add;
    config.mReportUser = &reports;
    auto system = cEventSystem::Create(config);
    EXPECT_TRUE(system->IsSilent());
    EXPECT_EQ(reports.mCount, 1);
    std::string error;
    EXPECT_TRUE(
        system->LoadEventFile((SoundTest::WriteTestFiles("korvan_sound_fallback") / "test.evt").string(), error));
    auto tone = system->CreateInstance(*system->FindEvent("test/tone"));
    tone->Start();
    EXPECT_TRUE(tone->IsSounding());
    EXPECT_EQ(reports.mCount, 1);
}

} // namespace
