#include "physics/bike/noise_channel.h"

#include "core/maths/random.h"
#include "physics/bike/bike_motion_tuning.h"
#include "physics/world.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr uint32_t kNoiseSeed = 0x12345678u;
constexpr int kMaxPower = 7; ///< The range of both the samples power and the octave count

std::unique_ptr<cPerlinNoiseTable> gNoise;

int TableSize(int samplesPower, int octaves)
{
    return (1 << (samplesPower + octaves + 1)) + 1;
}

void BuildRaceNoise()
{
    if (gNoise)
        return;
    gNoise = std::make_unique<cPerlinNoiseTable>();
    gNoise->Build(7, 7, 0.5f, 7, 7);
}

void ReleaseRaceNoise()
{
    gNoise.reset();
}

} // namespace

sNoiseChannel::sNoiseChannel(const FloatTweakVariable* amplitude, const FloatTweakVariable* frequency)
    : mAmplitudeVariable(amplitude), mFrequencyVariable(frequency), mAmplitude(amplitude->Value()),
      mFrequency(frequency->Value())
{
}

int cPerlinNoiseTable::Fill(float* table, int capacity, int samplesPower, int octaves, float persistence)
{
    // The table wraps: the entry after the last control point repeats the first.
    const int intervals = 1 << (samplesPower + octaves + 1);
    if (intervals + 1 > capacity)
        return 0;
    cRandom random(kNoiseSeed, cRandom::kDefaultMultiplier);
    const int spacing = 1 << octaves;
    for (int i = 0; i < intervals; i += spacing)
        table[i] = random.NextSigned(1.0f);
    table[intervals] = table[0];
    float amplitude = persistence;
    for (int h = spacing / 2; h >= 1; h /= 2)
    {
        for (int i = h; i < intervals; i += 2 * h)
            table[i] = 0.5f * (table[i - h] + table[i + h]) + random.NextSigned(amplitude);
        amplitude *= persistence;
    }
    return intervals;
}

void cPerlinNoiseTable::Build(int samplesPower, int octaves, float persistence, int sampledPower, int sampledOctaves)
{
    samplesPower = std::clamp(samplesPower, 0, kMaxPower);
    octaves = std::clamp(octaves, 0, kMaxPower);
    sampledPower = std::clamp(sampledPower, 0, kMaxPower);
    sampledOctaves = std::clamp(sampledOctaves, 0, kMaxPower);
    mSamplesPower = samplesPower;
    mOctaves = octaves;
    mPersistence = std::clamp(persistence, 0.0f, 1.0f);
    sBikeMotionTuning& t = gBikeMotionTuning;
    t.mPerlinNoiseGlobalNumSamplesPow2 = mSamplesPower;
    t.mPerlinNoiseGlobalNumOctaves = mOctaves;
    t.mPerlinNoiseGlobalPersistance = mPersistence;

    const int firstSize = TableSize(samplesPower, octaves);
    mFirst = std::make_unique<float[]>(static_cast<size_t>(firstSize));
    Fill(mFirst.get(), firstSize, mSamplesPower, mOctaves, mPersistence);
    // The sampled table is refilled from the tuning later; it is sized for the largest the tuning allows,
    // so a refill never needs memory.
    mSampledCapacity = std::max(TableSize(sampledPower, sampledOctaves), TableSize(kMaxPower, kMaxPower));
    mSampled = std::make_unique<float[]>(static_cast<size_t>(mSampledCapacity));
    mIntervals = Fill(mSampled.get(), mSampledCapacity, mSamplesPower, mOctaves, mPersistence);
}

float cPerlinNoiseTable::Sample(sNoiseChannel& channel)
{
    const sBikeMotionTuning& t = gBikeMotionTuning;
    const int s = std::clamp(t.mPerlinNoiseGlobalNumSamplesPow2, 0, kMaxPower);
    const int o = std::clamp(t.mPerlinNoiseGlobalNumOctaves, 0, kMaxPower);
    const float p = t.mPerlinNoiseGlobalPersistance;
    if (s != mSamplesPower || o != mOctaves || std::fabs(p - mPersistence) > 1e-6f)
    {
        mSamplesPower = s;
        mOctaves = o;
        mPersistence = p;
        mIntervals = Fill(mSampled.get(), mSampledCapacity, s, o, p);
    }
    if (channel.mAmplitudeVariable != nullptr)
        channel.mAmplitude = channel.mAmplitudeVariable->Value();
    if (channel.mFrequencyVariable != nullptr)
        channel.mFrequency = channel.mFrequencyVariable->Value();
    if (mIntervals <= 0)
        return 0.0f;
    const float x = PhysicsNoiseTime() * static_cast<float>(mIntervals);
    const int i = std::clamp(static_cast<int>(std::floor(x)), 0, mIntervals - 1);
    const float f = x - static_cast<float>(i);
    return (mSampled[static_cast<size_t>(i)] +
            (mSampled[static_cast<size_t>(i + 1)] - mSampled[static_cast<size_t>(i)]) * f) *
           channel.mAmplitude;
}

cPerlinNoiseTable* PerlinNoise()
{
    return gNoise.get();
}

float SampleNoise(sNoiseChannel& channel)
{
    return gNoise ? gNoise->Sample(channel) : 0.0f;
}

void InstallPerlinNoiseHooks()
{
    static const bool installed = (AddPhysicsRaceHooks(BuildRaceNoise, ReleaseRaceNoise), true);
    (void)installed;
}

namespace
{

// The world is reset before the race's bikes exist, so the hooks must be in place from the start.
const bool gPerlinNoiseHooksInstalled = (InstallPerlinNoiseHooks(), true);

} // namespace
