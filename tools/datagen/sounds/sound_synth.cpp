#include "sounds/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr float kPeak = 0.9f;       ///< Of full scale, after normalising
constexpr float kFiringGain = 1.5f; ///< Of an engine's firing frequency against its exhaust resonances

/// A small generator of our own, so that the samples do not depend on the standard library's.
struct sNoise
{
    uint32_t mState;
    explicit sNoise(const std::string& seed) : mState(2166136261u)
    {
        for (char c : seed)
            mState = (mState ^ uint8_t(c)) * 16777619u;
        mState |= 1u;
    }
    /// -1..1
    float Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return float(mState) / 2147483648.0f - 1.0f;
    }
};

struct sBandPass
{
    float mB0 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    float mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
    sBandPass(float hertz, float quality)
    {
        const float w = 2.0f * std::numbers::pi_v<float> * std::min(hertz, 0.45f * kSoundRate) / kSoundRate;
        const float alpha = std::sin(w) / (2.0f * quality);
        const float a0 = 1.0f + alpha;
        mB0 = alpha / a0;
        mB2 = -alpha / a0;
        mA1 = -2.0f * std::cos(w) / a0;
        mA2 = (1.0f - alpha) / a0;
    }
    float Step(float x)
    {
        const float y = mB0 * x + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
        mX2 = mX1;
        mX1 = x;
        mY2 = mY1;
        mY1 = y;
        return y;
    }
};

/// Rings a periodic excitation through the resonances: three passes over the loop, of which the last is
/// kept, so that the filters have settled and the kept loop joins its own start.
std::vector<float> Resonate(const std::vector<float>& excitation, const std::vector<sResonance>& resonances,
                            float direct, bool periodic)
{
    std::vector<sBandPass> filters;
    for (const sResonance& r : resonances)
        filters.emplace_back(r.mHertz, r.mQuality);
    const size_t n = excitation.size();
    std::vector<float> out(n);
    const int passes = periodic ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i)
        {
            float y = direct * excitation[i];
            for (size_t f = 0; f < filters.size(); ++f)
                y += resonances[f].mGain * filters[f].Step(excitation[i]);
            out[i] = y;
        }
    return out;
}

std::vector<int16_t> Normalise(const std::vector<float>& samples, float peak)
{
    float top = 1e-9f;
    for (float s : samples)
        top = std::max(top, std::fabs(s));
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = int16_t(std::lround(samples[i] / top * peak * 32767.0f));
    return out;
}

size_t FramesOf(float seconds)
{
    return std::max<size_t>(1, size_t(std::lround(seconds * kSoundRate)));
}

/// Whole cycles of a frequency in a loop of that many frames, so that it repeats seamlessly.
float LoopHertz(float hertz, size_t frames)
{
    const float seconds = float(frames) / kSoundRate;
    return std::max(1.0f, std::round(hertz * seconds)) / seconds;
}

sMadeSample MakeEngine(const sSoundDesc& sound, float revs, bool onLoad)
{
    // Two revolutions hold every cylinder's firing once; the loop is a whole number of them.
    const float cycle = 120.0f / revs;
    const int cycles = std::max(1, int(std::lround(sound.mLength / cycle)));
    const size_t frames = FramesOf(cycles * cycle);
    const int firings = cycles * sound.mCylinders;
    const float firingHz = FiringHertz(sound, revs);
    // Open throttle: strong, sharp pulses; closed: weak, softer ones with more of the mechanical noise.
    const float pulseTime = (onLoad ? 0.12f : 0.3f) / firingHz;
    const float strength = onLoad ? 1.0f : 0.3f;
    sNoise noise(sound.mPath + (onLoad ? "+on" : "+off") + std::to_string(int(revs)));
    std::vector<float> excitation(frames, 0.0f);
    for (int k = 0; k < firings; ++k)
    {
        const float amplitude = strength * (1.0f + sound.mRoughness * noise.Next());
        const size_t start = size_t(double(k) * double(frames) / firings);
        const size_t span = std::min(frames, size_t(6.0f * pulseTime * kSoundRate) + 1);
        for (size_t j = 0; j < span; ++j)
        {
            const float t = float(j) / kSoundRate;
            excitation[(start + j) % frames] += amplitude * std::exp(-t / pulseTime);
        }
    }
    // The pulses push one way only: centred on zero, the direct part of them carries no constant offset
    // into the mix, which would take the headroom of every other sound. The loop is periodic, so the
    // shift leaves its joint seamless.
    double mean = 0.0;
    for (const float x : excitation)
        mean += x;
    mean /= double(frames);
    const float hiss = (onLoad ? 0.05f : 0.12f) * (0.5f + sound.mRoughness);
    for (float& x : excitation)
        x += hiss * noise.Next() - float(mean);
    sMadeSample made;
    made.mRevs = revs;
    made.mOnLoad = onLoad;
    // The firing itself is the loudest tone of an engine: it is what the ear follows as the revs change.
    std::vector<sResonance> resonances = sound.mResonances;
    resonances.push_back({firingHz, kFiringGain, 2.0f});
    made.mFrames = Normalise(Resonate(excitation, resonances, 0.3f, true), onLoad ? kPeak : 0.55f * kPeak);
    return made;
}

sMadeSample MakeNoise(const sSoundDesc& sound)
{
    const size_t frames = FramesOf(sound.mLength);
    sNoise noise(sound.mPath);
    std::vector<float> excitation(frames);
    for (float& x : excitation)
        x = noise.Next();
    std::vector<float> out = Resonate(excitation, sound.mResonances, 0.0f, true);
    if (sound.mToneHertz > 0.0f)
    {
        const float hertz = LoopHertz(sound.mToneHertz, frames);
        const float wobbleHz = sound.mWobbleHertz > 0.0f ? LoopHertz(sound.mWobbleHertz, frames) : 0.0f;
        float top = 1e-9f;
        for (float s : out)
            top = std::max(top, std::fabs(s));
        for (size_t i = 0; i < frames; ++i)
        {
            const float t = float(i) / kSoundRate;
            // Phase of a tone whose frequency swings by the wobble: the integral of the frequency.
            const float swing = wobbleHz > 0.0f ? sound.mWobbleDepth * hertz / wobbleHz *
                                                      std::sin(2.0f * std::numbers::pi_v<float> * wobbleHz * t)
                                                : 0.0f;
            out[i] += top * sound.mToneGain * std::sin(2.0f * std::numbers::pi_v<float> * (hertz * t + swing));
        }
    }
    sMadeSample made;
    made.mFrames = Normalise(out, kPeak);
    return made;
}

float Envelope(const sSoundDesc& sound, size_t i, size_t frames)
{
    const float t = float(i) / kSoundRate;
    const float attack = std::min(1.0f, t / 0.004f);
    const float release = std::min(1.0f, float(frames - i) / (0.01f * kSoundRate));
    // Falls to a tenth over the decay time.
    const float decay = std::exp(-2.3026f * t / sound.mDecay);
    return attack * release * decay;
}

sMadeSample MakeOneShot(const sSoundDesc& sound)
{
    const size_t frames = FramesOf(sound.mLength);
    sNoise noise(sound.mPath);
    std::vector<float> out(frames);
    if (sound.mKind == eSoundKind::Hit)
    {
        std::vector<float> excitation(frames);
        for (size_t i = 0; i < frames; ++i)
            excitation[i] = noise.Next() * Envelope(sound, i, frames);
        out = Resonate(excitation, sound.mResonances, 0.3f, false);
    }
    for (size_t i = 0; i < frames; ++i)
        if (sound.mToneHertz > 0.0f)
            out[i] += sound.mToneGain * Envelope(sound, i, frames) *
                      std::sin(2.0f * std::numbers::pi_v<float> * sound.mToneHertz * float(i) / kSoundRate);
    sMadeSample made;
    made.mFrames = Normalise(out, kPeak);
    return made;
}

} // namespace

float FiringHertz(const sSoundDesc& engine, float revs)
{
    return revs / 60.0f * float(engine.mCylinders) / 2.0f;
}

std::vector<sMadeSample> MakeSamples(const sSoundDesc& sound)
{
    std::vector<sMadeSample> samples;
    switch (sound.mKind)
    {
    case eSoundKind::Engine:
        for (float revs : sound.mRevs)
        {
            samples.push_back(MakeEngine(sound, revs, true));
            samples.push_back(MakeEngine(sound, revs, false));
        }
        break;
    case eSoundKind::Noise: samples.push_back(MakeNoise(sound)); break;
    case eSoundKind::Tone:
    case eSoundKind::Hit: samples.push_back(MakeOneShot(sound)); break;
    }
    return samples;
}
