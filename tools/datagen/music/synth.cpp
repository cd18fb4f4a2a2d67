#include "music/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

constexpr double kPi = 3.14159265358979323846;

/// The same noise on every run: a 32-bit generator seeded per note.
class cNoise
{
public:
    explicit cNoise(uint32_t seed) : mState(seed * 2654435761u + 1u) {}
    float Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(mState >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t mState;
};

float Envelope(const sInstrument& in, double t, double held)
{
    auto level = [&](double at) {
        if (at < in.mAttack)
            return at / std::max(in.mAttack, 1e-4f);
        const double d = at - in.mAttack;
        if (d < in.mDecay)
            return 1.0 - (1.0 - in.mSustain) * d / std::max(in.mDecay, 1e-4f);
        return static_cast<double>(in.mSustain);
    };
    if (t < held)
        return static_cast<float>(level(t));
    const double r = t - held;
    if (r >= in.mRelease)
        return 0.0f;
    return static_cast<float>(level(held) * (1.0 - r / std::max(in.mRelease, 1e-4f)));
}

float Oscillator(eWave wave, double phase)
{
    const double p = phase - std::floor(phase);
    switch (wave)
    {
    case eWave::Sine: return static_cast<float>(std::sin(2.0 * kPi * p));
    case eWave::Triangle: return static_cast<float>(4.0 * std::fabs(p - 0.5) - 1.0);
    case eWave::Saw: return static_cast<float>(2.0 * p - 1.0);
    case eWave::Square: return p < 0.5 ? 0.7f : -0.7f;
    default: return 0.0f;
    }
}

/// One note into a mono buffer at its start; returns its length in samples.
std::vector<float> PlayNote(const sInstrument& in, const sNote& note, double stepSeconds, int rate, uint32_t seed)
{
    const double held = note.mLength * stepSeconds;
    std::vector<float> out;
    cNoise noise(seed);
    // Brightness sets a one-pole low-pass from about 400 Hz to 12 kHz.
    const double cutoff = 400.0 * std::pow(30.0, in.mBright);
    const float smooth = static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoff / rate));
    float filtered = 0.0f;
    float highPassLast = 0.0f;
    float bandLow = 0.0f;
    if (in.mWave == eWave::Kick || in.mWave == eWave::Snare || in.mWave == eWave::Hat)
    {
        const double length = in.mWave == eWave::Kick ? 0.45 : in.mWave == eWave::Snare ? 0.25 : 0.08;
        const size_t samples = static_cast<size_t>(length * rate);
        out.resize(samples);
        double phase = 0.0;
        for (size_t i = 0; i < samples; ++i)
        {
            const double t = static_cast<double>(i) / rate;
            float value = 0.0f;
            if (in.mWave == eWave::Kick)
            {
                const double frequency = 45.0 + 110.0 * std::exp(-t * 28.0);
                phase += frequency / rate;
                value = static_cast<float>(std::sin(2.0 * kPi * phase) * std::exp(-t * 7.0));
                value += static_cast<float>(noise.Next() * 0.15 * std::exp(-t * 300.0));
            }
            else if (in.mWave == eWave::Snare)
            {
                phase += 185.0 / rate;
                const float n = noise.Next();
                bandLow += 0.35f * (n - bandLow);
                value = static_cast<float>(0.6 * (n - bandLow) * std::exp(-t * 18.0) +
                                           0.4 * std::sin(2.0 * kPi * phase) * std::exp(-t * 30.0));
            }
            else
            {
                const float n = noise.Next();
                value = static_cast<float>((n - highPassLast) * 0.5 * std::exp(-t * 55.0));
                highPassLast = n;
            }
            out[i] = value * in.mVolume;
        }
        return out;
    }

    const size_t samples = static_cast<size_t>((held + in.mRelease) * rate) + 1;
    out.resize(samples);
    const double frequency = 440.0 * std::pow(2.0, (note.mPitch - 69.0) / 12.0);
    const double spread = std::pow(2.0, in.mDetune / 1200.0);
    double phaseA = 0.0;
    double phaseB = 0.25;
    for (size_t i = 0; i < samples; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double wobble =
            std::pow(2.0, in.mVibrato / 1200.0 * std::sin(2.0 * kPi * 5.5 * t) * std::min(1.0, t * 3.0));
        phaseA += frequency * wobble / rate;
        phaseB += frequency * wobble * spread / rate;
        const float raw = 0.5f * (Oscillator(in.mWave, phaseA) + Oscillator(in.mWave, phaseB));
        filtered += smooth * (raw - filtered);
        out[i] = filtered * Envelope(in, t, held) * in.mVolume;
    }
    return out;
}

/// A circular echo: the repeats that would ring past the end of the loop come back at its start. The
/// second pass picks up what the first left at the end; later passes would add less than a bit.
void AddEcho(const sTune& tune, double stepSeconds, int rate, const std::vector<float>& sendLeft,
             const std::vector<float>& sendRight, sStereo& out)
{
    const size_t length = sendLeft.size();
    const size_t delay = std::min(length - 1, static_cast<size_t>(std::llround(tune.mEchoSteps * stepSeconds * rate)));
    if (delay == 0)
        return;
    std::vector<float> wetLeft(length, 0.0f);
    std::vector<float> wetRight(length, 0.0f);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < length; ++i)
        {
            const size_t from = (i + length - delay) % length;
            // The channels cross on every repeat, so the echo moves from side to side.
            wetLeft[i] = sendRight[from] + tune.mEchoFeedback * wetRight[from];
            wetRight[i] = sendLeft[from] + tune.mEchoFeedback * wetLeft[from];
        }
    for (size_t i = 0; i < length; ++i)
    {
        out.mLeft[i] += wetLeft[i];
        out.mRight[i] += wetRight[i];
    }
}

} // namespace

sStereo RenderTune(const sTune& tune, int rate, bool looped)
{
    const double stepSeconds = 60.0 / tune.mTempo * 4.0 / tune.mSteps;
    const size_t loopSamples = static_cast<size_t>(std::llround(tune.mBars * tune.mSteps * stepSeconds * rate));
    sStereo out;
    out.mRate = rate;
    out.mLeft.assign(loopSamples, 0.0f);
    out.mRight.assign(loopSamples, 0.0f);
    std::vector<float> sendLeft(loopSamples, 0.0f);
    std::vector<float> sendRight(loopSamples, 0.0f);
    uint32_t seed = 1;
    for (const sNote& note : tune.mNotes)
    {
        const sInstrument& in = tune.mInstruments[note.mInstrument];
        const std::vector<float> sound = PlayNote(in, note, stepSeconds, rate, seed++);
        const size_t start = static_cast<size_t>(std::llround(note.mStart * stepSeconds * rate));
        // Equal-power panning.
        const double angle = (in.mPan + 1.0) * kPi / 4.0;
        const float left = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
        const float right = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
        if (!looped && start + sound.size() > out.mLeft.size())
        {
            out.mLeft.resize(start + sound.size(), 0.0f);
            out.mRight.resize(start + sound.size(), 0.0f);
        }
        for (size_t i = 0; i < sound.size(); ++i)
        {
            const size_t at = looped ? (start + i) % loopSamples : start + i;
            out.mLeft[at] += sound[i] * left;
            out.mRight[at] += sound[i] * right;
            if (in.mEcho > 0.0f && looped)
            {
                sendLeft[at] += sound[i] * left * in.mEcho;
                sendRight[at] += sound[i] * right * in.mEcho;
            }
        }
    }
    if (looped && tune.mEchoFeedback > 0.0f)
        AddEcho(tune, stepSeconds, rate, sendLeft, sendRight, out);
    float peak = 1e-6f;
    for (size_t i = 0; i < out.mLeft.size(); ++i)
        peak = std::max({peak, std::fabs(out.mLeft[i]), std::fabs(out.mRight[i])});
    const float gain = 0.89f / peak;
    for (size_t i = 0; i < out.mLeft.size(); ++i)
    {
        out.mLeft[i] *= gain;
        out.mRight[i] *= gain;
    }
    return out;
}
