#pragma once
// Makes the samples of described sounds. Engines are firing pulses rung through exhaust resonances, one
// recording per listed revs on and off load; noises are bands of a noise that repeats over the loop, so
// that a looping sound has no seam; tones and hits are short shaped one-shots. The same description always
// gives the same samples.

#include "sounds/sound_desc.h"

#include <cstdint>
#include <vector>

constexpr int kSoundRate = 32000; ///< Frames per second of every made sample

struct sMadeSample
{
    std::vector<int16_t> mFrames; ///< Mono
    float mRevs = 0.0f;           ///< Engine layers: revs it was recorded at
    bool mOnLoad = true;          ///< Engine layers: throttle open
};

/// The samples of one sound: for an engine two per revs (on load, then off load), else one.
std::vector<sMadeSample> MakeSamples(const sSoundDesc& sound);
/// The frequency of an engine's firing pulses at those revs.
float FiringHertz(const sSoundDesc& engine, float revs);
