#pragma once
// The one-dimensional noise that the bike's wobble effects sample: a wrapping table filled by midpoint
// displacement once per race, read at the world's noise time, and the channels that scale it.
#include "tweak/tweak.h"

#include <cstdint>
#include <memory>

/// One user of the noise table: its amplitude and frequency follow their tuning variables.
struct sNoiseChannel
{
    sNoiseChannel() = default;
    sNoiseChannel(const FloatTweakVariable* amplitude, const FloatTweakVariable* frequency);

    const FloatTweakVariable* mAmplitudeVariable = nullptr;
    const FloatTweakVariable* mFrequencyVariable = nullptr;
    float mAmplitude = 0.0f;
    float mFrequency = 0.0f; ///< Kept with the channel; the sample does not read it
    float mPhase = 0.0f;     ///< 0..1; kept with the channel; the sample does not read it
};

class cPerlinNoiseTable
{
public:
    /// Fills the first table and sizes and fills the sampled one; the tuning values follow the arguments.
    void Build(int samplesPower, int octaves, float persistence, int sampledPower, int sampledOctaves);
    /// Refreshes the channel and the sampled table from their tuning, then the table's value at the
    /// world's noise time times the channel's amplitude.
    float Sample(sNoiseChannel& channel);
    int Intervals() const { return mIntervals; }
    float Entry(int index) const { return mSampled[static_cast<size_t>(index)]; }

private:
    /// Fills up to capacity entries; the table's own size follows the arguments.
    static int Fill(float* table, int capacity, int samplesPower, int octaves, float persistence);

    int mSamplesPower = 0, mOctaves = 0;
    float mPersistence = 0.0f;
    std::unique_ptr<float[]> mFirst;
    std::unique_ptr<float[]> mSampled;
    int mSampledCapacity = 0; ///< Entries allocated for the sampled table
    int mIntervals = 0;
};

/// The race's table: built when the world is reset, freed when the race's heap level goes. Null between.
cPerlinNoiseTable* PerlinNoise();
/// The table's value for a channel, 0 without a table.
float SampleNoise(sNoiseChannel& channel);
/// Installs the world hooks that make and free the table; once per process.
void InstallPerlinNoiseHooks();
