// Cost of one audio tick of the object tree for a full grid (20 bikes of four event objects each, moving,
// their parameters changing), over the silent back end so that only the tree and the event layer's
// bookkeeping count; and the cost of the game's own effects on a stereo buffer of 10 ms.

#include "../../../tests/platform/sound/sound_test_data.h"
#include "audio/objects/audio_object_event.h"
#include "audio/objects/audio_system.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Audio;

namespace
{

void TreeTick(benchmark::State& state)
{
    cAudioSystemConfig config;
    config.mOutput.mTryDevice = false;
    auto system = std::make_unique<cAudioSystem>(config);
    system->LoadEventFile(SoundTest::WriteTestFiles("korvan_audio_bench").c_str(), "test.evt");
    auto registry = std::make_unique<cAudioEventPoolRegistry>(&system->EventSystem());
    // Enough prepared instances for the whole grid are not in the test file: most objects find none and
    // stay silent, which the tree still has to walk.
    EventName tone;
    tone.Set("test/moving");
    std::vector<cAudioObject*> bikes;
    for (int b = 0; b < 20; ++b)
    {
        auto* bike = new cAudioObject;
        for (int s = 0; s < 4; ++s)
        {
            auto* sound = new cAudioObjectEvent(&tone);
            sound->AttachProcessor("Distortion", 0);
            bike->AddChild(sound);
        }
        system->AddChild(bike);
        bike->Start(true);
        bikes.push_back(bike);
    }
    float t = 0.0f;
    for (auto _ : state)
    {
        t += 0.01f;
        for (size_t b = 0; b < bikes.size(); ++b)
        {
            bikes[b]->Local().SetPosition({float(b) * 3.0f + t * 50.0f, 0.0f, 0.0f});
            bikes[b]->Local().SetVelocity({50.0f, 0.0f, 0.0f});
            for (cAudioObject& sound : bikes[b]->Children())
                static_cast<cAudioObjectEvent&>(sound).SetParameter(0, std::fmod(t, 1.0f));
        }
        system->Update(0.01f);
    }
    for (cAudioObject* bike : bikes)
    {
        system->RemoveChild(bike);
        delete bike;
    }
    registry.reset();
}
BENCHMARK(TreeTick);

template <typename T>
void Effect(benchmark::State& state)
{
    T effect;
    std::vector<float> samples(480 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin(float(i) * 0.05f) * 0.5f;
    effect.SetParameter(1, 0.5f);
    for (auto _ : state)
    {
        static_cast<Sound::IEffect&>(effect).Process(samples.data(), 480, 2);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(Effect<cDistortionInstance>);
BENCHMARK(Effect<CReverbEffectInstance>);
BENCHMARK(Effect<cPhaseEffectInstance>);

} // namespace
