#include "audio/objects/audio_processor.h"

#include "core/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Audio
{

namespace
{
std::atomic<bool> gProcessingEnabled{true};
std::atomic<cAudioProcessorRegistry*> gRegistry{nullptr};

constexpr int kCombDelaysMs[8] = {25, 28, 30, 32, 33, 35, 36, 40};
constexpr int kAllPassDelaysMs[4] = {10, 5, 13, 4};
constexpr float kAllPassFeedback = 0.5f;
/// The smallest absorption used, so that the reverberation time stays finite.
constexpr float kMinAbsorption = 1e-3f;

/// Values whose exponent bits are all zero (zero and denormals) count as 0: denormals are slow to mix.
float Flush(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7f800000u) == 0 ? 0.0f : value;
}

/// Copies channels [from, outChannels) of every frame (input channels beyond the input's count are silent).
void CopyRest(const float* input, float* output, uint32_t frames, uint32_t inChannels, uint32_t outChannels,
              uint32_t from)
{
    for (uint32_t f = 0; f < frames; ++f)
        for (uint32_t c = from; c < outChannels; ++c)
            output[f * outChannels + c] = c < inChannels ? input[f * inChannels + c] : 0.0f;
}
} // namespace

void IAudioProcessorInstance::Process(float* samples, uint32_t frames, uint32_t channels)
{
    if (ProcessingEnabled())
        Process(samples, samples, frames, channels, channels);
}

void IAudioProcessorInstance::SetProcessingEnabled(bool enabled)
{
    gProcessingEnabled.store(enabled);
}

bool IAudioProcessorInstance::ProcessingEnabled()
{
    return gProcessingEnabled.load();
}

cAudioProcessorRegistry::cAudioProcessorRegistry()
{
    gRegistry.store(this);
}

cAudioProcessorRegistry::~cAudioProcessorRegistry()
{
    while (IAudioProcessor* processor = mProcessors.Front())
        delete processor;
    cAudioProcessorRegistry* self = this;
    gRegistry.compare_exchange_strong(self, nullptr);
}

cAudioProcessorRegistry* cAudioProcessorRegistry::Get()
{
    return gRegistry.load();
}

void cAudioProcessorRegistry::Register(std::unique_ptr<IAudioProcessor> processor)
{
    if (processor)
        mProcessors.PushBack(processor.release());
}

IAudioProcessor* cAudioProcessorRegistry::Find(const char* name) const
{
    for (IAudioProcessor& processor : mProcessors)
        if (Utf8CompareNoCase(processor.GetName(), name) == 0)
            return &processor;
    return nullptr;
}

float cDistortionInstance::GetParameter(int index) const
{
    switch (index)
    {
    case kDry: return mDry.load();
    case kWet: return mWet.load();
    case kAmount: return mAmount.load();
    default: return 0.0f;
    }
}

void cDistortionInstance::SetParameter(int index, float value)
{
    switch (index)
    {
    case kDry: mDry.store(value); break;
    case kWet: mWet.store(value); break;
    case kAmount: mAmount.store(value); break;
    default: break;
    }
}

void cDistortionInstance::Process(const float* input, float* output, uint32_t frames, uint32_t inChannels,
                                  uint32_t /*outChannels*/)
{
    const float wet = mWet.load(), dry = mDry.load(), amount = mAmount.load();
    const float k = amount < 1.0f ? 2.0f * amount / (1.0f - amount) : 19994.682f;
    for (uint32_t i = 0; i < frames * inChannels; ++i)
    {
        const float x = input[i];
        output[i] = wet * (wet * x * (1.0f + k)) / (k * std::fabs(x) + 1.0f) + dry * x;
    }
}

std::unique_ptr<IAudioProcessorInstance> cDistortion::CreateInstance(int /*argument*/)
{
    return std::make_unique<cDistortionInstance>();
}

CReverbEffectInstance::CReverbEffectInstance(int sampleRate) : mSampleRate(std::max(sampleRate, 1000))
{
    for (auto& channel : mCombs)
        for (int i = 0; i < 8; ++i)
        {
            channel[i].mSize = kCombDelaysMs[i] * mSampleRate / 1000;
            channel[i].mBuffer = std::make_unique<float[]>(size_t(channel[i].mSize));
        }
    for (auto& channel : mAllPasses)
        for (int i = 0; i < 4; ++i)
        {
            channel[i].mSize = kAllPassDelaysMs[i] * mSampleRate / 1000;
            channel[i].mBuffer = std::make_unique<float[]>(size_t(channel[i].mSize));
        }
    UpdateFeedback();
    UpdateDamping();
}

float CReverbEffectInstance::GetParameter(int index) const
{
    switch (index)
    {
    case kWet: return mWet.load();
    case kDry: return mDry.load();
    case kDamping: return mDampingValue.load();
    case kRoomX:
    case kRoomY:
    case kRoomZ: return mRoom[index - kRoomX].load();
    case kAbsorption: return mAbsorption.load();
    default: return 0.0f;
    }
}

void CReverbEffectInstance::SetParameter(int index, float value)
{
    switch (index)
    {
    case kWet: mWet.store(value); break;
    case kDry: mDry.store(value); break;
    case kDamping:
        mDampingValue.store(value);
        UpdateDamping();
        break;
    case kRoomX:
    case kRoomY:
    case kRoomZ:
        mRoom[index - kRoomX].store(value);
        UpdateFeedback();
        break;
    case kAbsorption:
        mAbsorption.store(std::max(value, kMinAbsorption));
        UpdateFeedback();
        break;
    default: break;
    }
}

float CReverbEffectInstance::ReverbTime() const
{
    const float volume = std::trunc(mRoom[0].load() * mRoom[1].load() * mRoom[2].load());
    return 0.161f * volume / std::max(mAbsorption.load(), kMinAbsorption);
}

float CReverbEffectInstance::CombFeedback(int comb) const
{
    return mCombs[0][std::clamp(comb, 0, 7)].mFeedback.load();
}

void CReverbEffectInstance::UpdateFeedback()
{
    const float time = ReverbTime();
    for (auto& channel : mCombs)
        for (sComb& comb : channel)
        {
            // A room of no volume has no reverberation: the combs do not feed back.
            const float feedback =
                time > 0.0f ? std::exp(-6.907f * (float(comb.mSize) / float(mSampleRate)) / time) : 0.0f;
            comb.mFeedback.store(feedback);
        }
}

void CReverbEffectInstance::UpdateDamping()
{
    const float damping = mDampingValue.load();
    for (auto& channel : mCombs)
        for (sComb& comb : channel)
            comb.mDamping.store(damping);
}

void CReverbEffectInstance::Process(const float* input, float* output, uint32_t frames, uint32_t inChannels,
                                    uint32_t outChannels)
{
    const float wet = mWet.load(), dry = mDry.load();
    const uint32_t processed = std::min({outChannels, inChannels, kEffectChannels});
    for (uint32_t f = 0; f < frames; ++f)
        for (uint32_t c = 0; c < processed; ++c)
        {
            const float x = input[f * inChannels + c];
            const float g = x * mInputGain;
            float sum = 0.0f;
            for (sComb& comb : mCombs[c])
            {
                const float y = Flush(comb.mBuffer[size_t(comb.mPosition)]);
                const float damping = comb.mDamping.load(std::memory_order_relaxed);
                comb.mState = y * (1.0f - damping) + comb.mState * damping;
                comb.mBuffer[size_t(comb.mPosition)] = g + comb.mState * comb.mFeedback.load(std::memory_order_relaxed);
                if (++comb.mPosition >= comb.mSize)
                    comb.mPosition = 0;
                sum += y;
            }
            float signal = sum;
            for (sAllPass& pass : mAllPasses[c])
            {
                const float y = Flush(pass.mBuffer[size_t(pass.mPosition)]);
                pass.mBuffer[size_t(pass.mPosition)] = signal + y * kAllPassFeedback;
                if (++pass.mPosition >= pass.mSize)
                    pass.mPosition = 0;
                signal = y - signal;
            }
            output[f * outChannels + c] = signal * wet + x * dry;
        }
    CopyRest(input, output, frames, inChannels, outChannels, processed);
}

std::unique_ptr<IAudioProcessorInstance> CReverbEffect::CreateInstance(int /*argument*/)
{
    return std::make_unique<CReverbEffectInstance>();
}

float cPhaseEffectInstance::GetParameter(int index) const
{
    switch (index)
    {
    case kWet: return mWet.load();
    case kDry: return mDry.load();
    case kFeedback: return mFeedback.load();
    case kFrequency: return mFrequency.load();
    default: return 0.0f;
    }
}

void cPhaseEffectInstance::SetParameter(int index, float value)
{
    switch (index)
    {
    case kWet: mWet.store(value); break;
    case kDry: mDry.store(value); break;
    case kFeedback: mFeedback.store(value); break;
    case kFrequency: {
        mFrequency.store(value);
        const float w = value * 2.0f * std::numbers::pi_v<float> / mSampleRate;
        // w = -1 (a frequency of minus half the sample rate over pi) would divide by zero.
        if (std::fabs(1.0f + w) > 1e-6f)
            mCoefficient.store((1.0f - w) / (1.0f + w));
        break;
    }
    default: break;
    }
}

void cPhaseEffectInstance::Process(const float* input, float* output, uint32_t frames, uint32_t inChannels,
                                   uint32_t outChannels)
{
    const float wet = mWet.load(), dry = mDry.load(), feedback = mFeedback.load(), a = mCoefficient.load();
    const uint32_t processed = std::min({outChannels, inChannels, kEffectChannels});
    for (uint32_t f = 0; f < frames; ++f)
        for (uint32_t c = 0; c < processed; ++c)
        {
            const float x = input[f * inChannels + c];
            sStage* stages = mStages[c];
            float signal = x + feedback * stages[3].mLastOutput;
            for (int s = 0; s < 4; ++s)
            {
                const float y = a * (signal + stages[s].mLastOutput) - stages[s].mLastInput;
                stages[s].mLastOutput = y;
                stages[s].mLastInput = signal;
                signal = y;
            }
            output[f * outChannels + c] = x * dry + signal * wet;
        }
    CopyRest(input, output, frames, inChannels, outChannels, processed);
}

std::unique_ptr<IAudioProcessorInstance> cPhaseEffect::CreateInstance(int /*argument*/)
{
    return std::make_unique<cPhaseEffectInstance>();
}

} // namespace Audio
