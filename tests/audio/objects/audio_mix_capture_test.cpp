// The real mix, written to a file by the audio library's disk driver: an event object's distortion
// processor shapes what is heard.

#include "audio/objects/audio_object_event.h"
#include "audio_test_fixture.h"

#include "../../capture_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace Audio;

namespace
{

double Energy(const std::vector<float>& samples, double from, double to)
{
    const size_t frames = samples.size() / 2;
    const size_t begin = std::min(frames, size_t(from * SoundTest::kRate));
    const size_t end = std::min(frames, size_t(to * SoundTest::kRate));
    double sum = 0.0;
    for (size_t i = begin * 2; i < end * 2; ++i)
        sum += double(samples[i]) * samples[i];
    return end > begin ? sum / double(2 * (end - begin)) : 0.0;
}

} // namespace

TEST(AudioMixCapture, DistortionProcessorShapesTheHeardSound)
{
    const auto capture =
        std::filesystem::temp_directory_path() / ("korvan_audio_capture_" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(capture);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);

    auto setup = std::make_unique<AudioTest::sAudioSetup>(true, "korvan_audio_mix");
    ASSERT_FALSE(setup->mSystem->IsSilent()) << "the disk driver should open";
    ASSERT_TRUE(setup->mLoaded);
    const cCaptureClock clock(capture, SoundTest::kRate, 2);
    const auto now = [&] { return clock.Seconds(); };
    const auto run = [&](double seconds) { clock.RunFor(seconds, [&] { setup->mSystem->Update(0.01f); }); };

    const EventName tone = setup->Name("test/tone");
    auto* object = new cAudioObjectEvent(&tone);
    object->AttachProcessor("Distortion", 0);
    setup->mSystem->AddChild(object);
    object->Start();
    const double t0 = now();
    run(0.6); // the processor's first values let the sound through unchanged
    const double t1 = now();
    object->SetProcessorParameter(cDistortionInstance::kAmount, 0.9f);
    object->SetProcessorParameter(cDistortionInstance::kWet, 1.0f);
    object->SetProcessorParameter(cDistortionInstance::kDry, 0.0f);
    run(0.6);
    const double t2 = now();
    object->Stop();
    run(0.3);
    const double t3 = now();
    setup->mSystem->RemoveChild(object);
    delete object;
    setup.reset(); // closes the device, which flushes the file

    std::vector<float> samples(std::filesystem::file_size(capture) / sizeof(float));
    std::ifstream(capture, std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    std::filesystem::remove(capture);
    ASSERT_GT(samples.size() / 2, size_t(1.2 * SoundTest::kRate)) << "the capture is too short";

    const double plain = Energy(samples, t0 + 0.15, t1 - 0.05);
    const double shaped = Energy(samples, t1 + 0.15, t2 - 0.05);
    const double stopped = Energy(samples, t2 + 0.15, t3);
    ASSERT_GT(plain, 1e-3) << "the tone should be heard";
    // A sine at half level soft-clipped with k = 18 comes close to a square wave of 0.9: several times the
    // energy.
    EXPECT_GT(shaped, 3.0 * plain);
    EXPECT_LT(stopped, 1e-6);
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    EXPECT_LE(loudest, 1.0f) << "clipped";
}
