#pragma once
// Named effects that the game hangs on a playing sound. A processor is a factory registered under a name;
// each sound that wants the effect gets an instance of its own, which the event layer runs on its mixer
// thread over the sound's interleaved float frames.
//
// Threads: Process runs on the mixer's thread while parameters are set from the audio thread. Each
// parameter is one atomic float; the effects tolerate a value changing between two buffers.

#include "core/intrusive_list.h"
#include "core/string_base.h"
#include "platform/sound/event_system.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Audio
{

class IAudioProcessorInstance : public Sound::IEffect
{
public:
    ~IAudioProcessorInstance() override = default;
    virtual int GetParameterCount() const { return 0; }
    virtual float GetParameter(int /*index*/) const { return 0.0f; }
    virtual void SetParameter(int /*index*/, float /*value*/) {}
    /// `frames` interleaved frames; `input` and `output` may be the same buffer.
    virtual void Process(const float* /*input*/, float* /*output*/, uint32_t /*frames*/, uint32_t /*inChannels*/,
                         uint32_t /*outChannels*/)
    {
    }

    /// The event layer's entry, in place. Leaves the sound untouched while processing is switched off.
    void Process(float* samples, uint32_t frames, uint32_t channels) final;

    /// The game's sound switch: off, every instance lets the sound pass unchanged. On by default.
    static void SetProcessingEnabled(bool enabled);
    static bool ProcessingEnabled();
};

class IAudioProcessor : public Core::cIntrusiveListItem<IAudioProcessor>
{
public:
    explicit IAudioProcessor(const char* name) { mName.AssignText(name); }
    virtual ~IAudioProcessor() = default;
    virtual const char* GetName() const { return mName.CStr(); }
    virtual std::unique_ptr<IAudioProcessorInstance> CreateInstance(int argument) = 0;

private:
    Core::cFixedString<64> mName;
};

/// The process-wide list of processors; destroying it deletes every processor.
class cAudioProcessorRegistry
{
public:
    cAudioProcessorRegistry();
    ~cAudioProcessorRegistry();
    cAudioProcessorRegistry(const cAudioProcessorRegistry&) = delete;
    cAudioProcessorRegistry& operator=(const cAudioProcessorRegistry&) = delete;

    static cAudioProcessorRegistry* Get();

    /// Appends the processor and owns it.
    void Register(std::unique_ptr<IAudioProcessor> processor);
    /// The first processor of that name (compared without regard to case), or null.
    IAudioProcessor* Find(const char* name) const;

private:
    Core::cIntrusiveList<IAudioProcessor> mProcessors;
};

/// Soft clipping: out = wet·(wet·x·(1 + k)) / (k·|x| + 1) + dry·x, with k = 2a / (1 - a).
class cDistortionInstance : public IAudioProcessorInstance
{
public:
    enum eParameter
    {
        kDry = 0,
        kWet = 1,
        kAmount = 2,
    };
    int GetParameterCount() const override { return 2; }
    float GetParameter(int index) const override;
    void SetParameter(int index, float value) override;
    void Process(const float* input, float* output, uint32_t frames, uint32_t inChannels,
                 uint32_t outChannels) override;

private:
    std::atomic<float> mWet{0.0f};
    std::atomic<float> mDry{1.0f};
    std::atomic<float> mAmount{0.0f};
};

class cDistortion : public IAudioProcessor
{
public:
    cDistortion() : IAudioProcessor("Distortion") {}
    std::unique_ptr<IAudioProcessorInstance> CreateInstance(int argument) override;
};

constexpr uint32_t kEffectChannels = 6; ///< Channels that the reverb and phaser keep state for

/// Eight damped combs in parallel and four all-passes in series per channel; the combs decay by 60 dB in
/// the room's reverberation time.
class CReverbEffectInstance : public IAudioProcessorInstance
{
public:
    enum eParameter
    {
        kWet = 0,
        kDry = 1,
        kDamping = 2,
        kRoomX = 3, ///< Metres
        kRoomY = 4,
        kRoomZ = 5,
        kAbsorption = 6, ///< Kept above 0
    };
    explicit CReverbEffectInstance(int sampleRate = 44100);
    int GetParameterCount() const override { return 2; }
    float GetParameter(int index) const override;
    void SetParameter(int index, float value) override;
    /// Channels beyond the sixth are copied from the input unchanged.
    void Process(const float* input, float* output, uint32_t frames, uint32_t inChannels,
                 uint32_t outChannels) override;

    /// Seconds (Sabine): 0.161·V / absorption, with V the room's volume truncated to whole cubic metres.
    float ReverbTime() const;
    /// Feedback of comb `comb` (0..7) of channel 0, for inspection.
    float CombFeedback(int comb) const;

private:
    struct sComb
    {
        std::unique_ptr<float[]> mBuffer;
        int mSize = 0;
        int mPosition = 0;
        std::atomic<float> mFeedback{0.0f};
        std::atomic<float> mDamping{0.0f};
        float mState = 0.0f;
    };
    struct sAllPass
    {
        std::unique_ptr<float[]> mBuffer;
        int mSize = 0;
        int mPosition = 0;
    };
    void UpdateFeedback();
    void UpdateDamping();

    int mSampleRate;
    std::atomic<float> mWet{1.0f};
    std::atomic<float> mDry{1.0f};
    float mInputGain = 0.0125f;
    std::atomic<float> mDampingValue{0.1f};
    std::atomic<float> mRoom[3] = {2.0f, 2.0f, 2.0f};
    std::atomic<float> mAbsorption{0.5f};
    sComb mCombs[kEffectChannels][8];
    sAllPass mAllPasses[kEffectChannels][4];
};

class CReverbEffect : public IAudioProcessor
{
public:
    CReverbEffect() : IAudioProcessor("ReverbEffect") {}
    std::unique_ptr<IAudioProcessorInstance> CreateInstance(int argument) override;
};

/// Four first-order all-pass stages with feedback, mixed with the dry sound.
class cPhaseEffectInstance : public IAudioProcessorInstance
{
public:
    enum eParameter
    {
        kWet = 0,
        kDry = 1,
        kFeedback = 2,
        kFrequency = 3, ///< Hertz
    };
    int GetParameterCount() const override { return 2; }
    float GetParameter(int index) const override;
    void SetParameter(int index, float value) override;
    /// Channels beyond the sixth are copied from the input unchanged.
    void Process(const float* input, float* output, uint32_t frames, uint32_t inChannels,
                 uint32_t outChannels) override;
    float Coefficient() const { return mCoefficient.load(); }

private:
    struct sStage
    {
        float mLastOutput = 0.0f;
        float mLastInput = 0.0f;
    };
    std::atomic<float> mCoefficient{0.55647874f};
    std::atomic<float> mFrequency{2000.0f};
    float mSampleRate = 44100.0f;
    std::atomic<float> mWet{1.0f};
    std::atomic<float> mDry{0.5f};
    std::atomic<float> mFeedback{0.6f};
    sStage mStages[kEffectChannels][4];
};

class cPhaseEffect : public IAudioProcessor
{
public:
    cPhaseEffect() : IAudioProcessor("PhaseEffect") {}
    std::unique_ptr<IAudioProcessorInstance> CreateInstance(int argument) override;
};

} // namespace Audio
