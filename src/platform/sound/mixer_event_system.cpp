// The back end that is heard: every event layer is a prepared source voice of the mixer, placed in 3D by its
// position calculator, optionally routed through a per-instance submix that runs the instance's effect, and
// sent to the system-wide reverb when its event asks for it.

#include "platform/sound/event_library.h"
#include "platform/sound/mixer_effect.h"
#include "platform/sound/vorbis_source.h"

#include <F3DAudio.h>
#include <FAudio.h>
#include <FAudioFX.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <thread>

namespace Sound
{
namespace
{

constexpr float kSpeedOfSound = 343.5f; ///< Metres per second
constexpr float kMaxFrequencyRatio = 32.0f;
constexpr uint32_t kStreamBufferFrames = 4096;
constexpr uint32_t kStreamBuffers = 4;
constexpr uint32_t kMaxPcmBuffers = 32;

class cMixerSystem;

float Distance(const sVector& a, const sVector& b)
{
    const float x = a.mX - b.mX, y = a.mY - b.mY, z = a.mZ - b.mZ;
    return std::sqrt(x * x + y * y + z * z);
}

F3DAUDIO_VECTOR ToMixer(const sVector& v)
{
    return {v.mX, v.mY, v.mZ};
}

struct sListenerState
{
    sVector mPosition, mVelocity, mForward{0, 0, 1}, mUp{0, 1, 0};
};

class cMixerInstance final : public cInstanceBase
{
public:
    cMixerInstance(cMixerSystem& system, cEventLibrary& library, sResolvedEvent& event);
    ~cMixerInstance() override;

    bool Ready() const { return mReady; }
    void Start() override;
    void Stop() override;
    bool IsSounding() const override;
    void Set3D(const sVector& position, const sVector& velocity) override
    {
        mPosition = position;
        mVelocity = velocity;
        Place();
    }
    void SetEffect(IEffect* effect) override;
    /// Recomputes the 3D mix from the listeners (positional events) and passes on volume and pitch.
    void Place();
    /// Once per audio tick: follows the listeners while a positional event sounds.
    void Tick()
    {
        if (mRunning && HasFlag(mDesc->mFlags, eEventFlags::Positional))
            Place();
    }

private:
    void OnValuesChanged() override { Place(); }
    void ApplyPause();
    FAudioVoice* Destination() const;

    cMixerSystem& mSystem;
    std::vector<FAudioSourceVoice*> mVoices; ///< One per layer; null where the layer has no sample
    FAudioSubmixVoice* mEffectVoice = nullptr;
    FAPO* mEffect = nullptr; ///< Held by mEffectVoice
    sVector mPosition, mVelocity;
    bool mReady = true;
    bool mStarted = false;
    bool mRunning = false; ///< Voices started (not paused)
};

class cMixerStream final : public cStream
{
public:
    cMixerStream(cMixerSystem& system, const std::string& path, bool loop);
    ~cMixerStream() override;
    eStreamState State() const override;
    void Play() override;
    void Stop() override;
    void SetPaused(bool paused) override;
    void SetVolume(float gain) override
    {
        mVolume = std::clamp(gain, 0.0f, 1.0f);
        if (mVoice)
            FAudioVoice_SetVolume(mVoice, mVolume, FAUDIO_COMMIT_NOW);
    }
    void Pump();

private:
    cMixerSystem& mSystem;
    cVorbisSource mSource;
    FAudioSourceVoice* mVoice = nullptr;
    std::vector<float> mBuffers[kStreamBuffers];
    uint32_t mNext = 0;
    bool mPlaying = false;
    bool mAtEnd = false;
    bool mEnded = false;
    bool mPaused = false;
    float mVolume = 1.0f;
};

class cMixerPcm final : public cPcmOutput
{
public:
    cMixerPcm(FAudio* audio, const FAudioWaveFormatEx& format, FAudioSourceVoice* voice)
        : mAudio(audio), mFormat(format), mVoice(voice)
    {
    }
    ~cMixerPcm() override { FAudioVoice_DestroyVoice(mVoice); }
    bool Queue(const float* interleaved, uint32_t frames) override;
    uint32_t QueuedFrames() const override { return uint32_t(mSubmitted - State().SamplesPlayed); }
    uint64_t PlayedFrames() const override { return State().SamplesPlayed - mPlayedBase; }
    void SetPaused(bool paused) override
    {
        mPaused = paused;
        if (paused)
            FAudioSourceVoice_Stop(mVoice, 0, FAUDIO_COMMIT_NOW);
        else
            FAudioSourceVoice_Start(mVoice, 0, FAUDIO_COMMIT_NOW);
    }
    void SetVolume(float gain) override
    {
        mVolume = std::clamp(gain, 0.0f, 1.0f);
        FAudioVoice_SetVolume(mVoice, mVolume, FAUDIO_COMMIT_NOW);
    }
    void Flush() override;

private:
    FAudioVoiceState State() const
    {
        FAudioVoiceState state;
        FAudioSourceVoice_GetState(mVoice, &state, 0);
        return state;
    }
    void Reclaim();

    FAudio* mAudio;
    FAudioWaveFormatEx mFormat;
    FAudioSourceVoice* mVoice;
    float mVolume = 1.0f;
    std::deque<std::vector<float>> mChunks; ///< Submitted, oldest first
    uint64_t mSubmitted = 0;                ///< Frames, counted like the voice's played count
    uint64_t mPlayedBase = 0;
    bool mPaused = false;
};

class cMixerSystem final : public cLibraryEventSystem
{
public:
    cMixerSystem(const sSystemConfig& config, FAudio* audio, FAudioMasteringVoice* master);
    ~cMixerSystem() override;

    bool IsSilent() const override { return false; }
    uint32_t OutputChannels() const override { return mChannels; }
    uint32_t OutputSampleRate() const override { return mSampleRate; }

    std::unique_ptr<cEventInstance> CreateInstance(const sEventDesc& desc) override
    {
        sResolvedEvent* event = ResolveForInstance(desc);
        if (!event)
            return nullptr;
        auto instance = std::make_unique<cMixerInstance>(*this, mLibrary, *event);
        if (!instance->Ready())
            return nullptr;
        return instance;
    }

    void SetListenerCount(int count) override
    {
        mListenerCount = std::clamp(count, 1, kMaxListeners);
        std::fill(std::begin(mListeners), std::end(mListeners), sListenerState{});
    }
    int ListenerCount() const override { return mListenerCount; }
    void SetListener(int index, const sVector& position, const sVector& velocity, const sVector& forward,
                     const sVector& up) override
    {
        if (index < 0 || index >= mListenerCount)
            return;
        mListeners[index] = {position, velocity, forward, up};
    }

    void SetReverb(const sReverbProperties& properties) override;

    std::unique_ptr<cStream> OpenStream(const std::string& path, bool loop) override
    {
        return std::make_unique<cMixerStream>(*this, path, loop);
    }
    std::unique_ptr<cPcmOutput> CreatePcmOutput(uint32_t sampleRate, uint32_t channels) override;

    void Update(float seconds) override;

    // For the voices of this back end.
    FAudio* Audio() const { return mAudio; }
    FAudioMasteringVoice* Master() const { return mMaster; }
    FAudioSubmixVoice* ReverbVoice() const { return mReverb; }
    /// Sets the mix of a voice of `sourceChannels` channels: placed by `settings` when given, else straight.
    void PlaceVoice(FAudioVoice* voice, FAudioVoice* destination, uint32_t sourceChannels, bool reverb,
                    const sVector* position, const sVector* velocity, const sEventDesc& desc, float& doppler);
    FAudioVoiceSends Sends(FAudioVoice* main, bool reverb, FAudioSendDescriptor (&storage)[2]) const;

    std::vector<cMixerInstance*> mInstances;
    std::vector<cMixerStream*> mStreams;

protected:
    void CategoryChanged(int category) override
    {
        for (cMixerInstance* instance : mInstances)
            if (instance->Resolved().mCategory == category)
                instance->Refresh();
    }

private:
    FAudio* mAudio;
    FAudioMasteringVoice* mMaster;
    FAudioSubmixVoice* mReverb = nullptr;
    uint32_t mChannels = 2;
    uint32_t mSampleRate = 48000;
    F3DAUDIO_HANDLE m3D;
    int mListenerCount = 1;
    sListenerState mListeners[kMaxListeners];
};

template <typename T>
void Forget(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// ---- system

cMixerSystem::cMixerSystem(const sSystemConfig& config, FAudio* audio, FAudioMasteringVoice* master)
    : cLibraryEventSystem(config), mAudio(audio), mMaster(master)
{
    FAudioVoiceDetails details;
    FAudioVoice_GetVoiceDetails(mMaster, &details);
    mChannels = details.InputChannels;
    mSampleRate = details.InputSampleRate;
    uint32_t mask = 0;
    FAudioMasteringVoice_GetChannelMask(mMaster, &mask);
    F3DAudioInitialize(mask, kSpeedOfSound, m3D);

    FAPO* reverb = nullptr;
    if (FAudioCreateReverb(&reverb, 0) == 0)
    {
        FAudioEffectDescriptor descriptor = {reverb, 1, mChannels};
        FAudioEffectChain chain = {1, &descriptor};
        if (FAudio_CreateSubmixVoice(mAudio, &mReverb, mChannels, mSampleRate, 0, 1, nullptr, &chain) != 0)
            mReverb = nullptr;
        reverb->Release(reverb);
    }
    SetReverb(sReverbProperties{});
}

cMixerSystem::~cMixerSystem()
{
    if (mReverb)
        FAudioVoice_DestroyVoice(mReverb);
    FAudioVoice_DestroyVoice(mMaster);
    FAudio_Release(mAudio);
}

void cMixerSystem::SetReverb(const sReverbProperties& p)
{
    if (!mReverb)
        return;
    if (p.IsOff())
    {
        FAudioVoice_DisableEffect(mReverb, 0, FAUDIO_COMMIT_NOW);
        FAudioVoice_SetVolume(mReverb, 0.0f, FAUDIO_COMMIT_NOW);
        return;
    }
    FAudioFXReverbI3DL2Parameters i3dl2 = {p.mWetDryMix,  p.mRoom,         p.mRoomHF,      p.mRoomRolloffFactor,
                                           p.mDecayTime,  p.mDecayHFRatio, p.mReflections, p.mReflectionsDelay,
                                           p.mReverb,     p.mReverbDelay,  p.mDiffusion,   p.mDensity,
                                           p.mHFReference};
    FAudioFXReverbParameters native;
    ReverbConvertI3DL2ToNative(&i3dl2, &native);
    FAudioVoice_EnableEffect(mReverb, 0, FAUDIO_COMMIT_NOW);
    FAudioVoice_SetEffectParameters(mReverb, 0, &native, sizeof(native), FAUDIO_COMMIT_NOW);
    FAudioVoice_SetVolume(mReverb, 1.0f, FAUDIO_COMMIT_NOW);
}

FAudioVoiceSends cMixerSystem::Sends(FAudioVoice* main, bool reverb, FAudioSendDescriptor (&storage)[2]) const
{
    storage[0] = {0, main};
    storage[1] = {0, mReverb};
    return {reverb && mReverb ? 2u : 1u, storage};
}

void cMixerSystem::PlaceVoice(FAudioVoice* voice, FAudioVoice* destination, uint32_t sourceChannels, bool reverb,
                              const sVector* position, const sVector* velocity, const sEventDesc& desc, float& doppler)
{
    float matrix[kMaxSampleChannels * FAUDIO_MAX_AUDIO_CHANNELS] = {};
    float reverbLevel = 1.0f;
    doppler = 1.0f;
    if (position)
    {
        // The nearest listener hears it.
        int nearest = 0;
        for (int i = 1; i < mListenerCount; ++i)
            if (Distance(mListeners[i].mPosition, *position) < Distance(mListeners[nearest].mPosition, *position))
                nearest = i;
        const sListenerState& l = mListeners[nearest];
        F3DAUDIO_LISTENER listener = {};
        listener.OrientFront = ToMixer(l.mForward);
        listener.OrientTop = ToMixer(l.mUp);
        listener.Position = ToMixer(l.mPosition);
        listener.Velocity = ToMixer(l.mVelocity);
        // Beyond the maximum distance the sound gets no quieter: the source is brought in to that distance.
        sVector placed = *position;
        const float distance = Distance(l.mPosition, placed);
        if (distance > desc.mMaxDistance)
        {
            const float scale = desc.mMaxDistance / distance;
            placed = {l.mPosition.mX + (placed.mX - l.mPosition.mX) * scale,
                      l.mPosition.mY + (placed.mY - l.mPosition.mY) * scale,
                      l.mPosition.mZ + (placed.mZ - l.mPosition.mZ) * scale};
        }
        float azimuths[kMaxSampleChannels] = {};
        F3DAUDIO_EMITTER emitter = {};
        emitter.OrientFront = {0, 0, 1};
        emitter.OrientTop = {0, 1, 0};
        emitter.Position = ToMixer(placed);
        emitter.Velocity = ToMixer(*velocity);
        emitter.ChannelCount = sourceChannels;
        emitter.pChannelAzimuths = azimuths;
        emitter.CurveDistanceScaler = desc.mMinDistance;
        emitter.DopplerScaler = 1.0f;
        // The library's own reverb curve falls to nothing at the minimum distance, which would leave every
        // sound beyond it dry. The send follows the direct sound's distance law instead, so a sound keeps
        // its share of reverb however far away it is.
        static F3DAUDIO_DISTANCE_CURVE_POINT kReverbPoints[] = {{0.0f, 1.0f}, {1.0f, 1.0f}};
        static F3DAUDIO_DISTANCE_CURVE kReverbCurve = {kReverbPoints, 2};
        emitter.pReverbCurve = &kReverbCurve;
        F3DAUDIO_DSP_SETTINGS settings = {};
        settings.pMatrixCoefficients = matrix;
        settings.SrcChannelCount = sourceChannels;
        settings.DstChannelCount = mChannels;
        const uint32_t flags =
            F3DAUDIO_CALCULATE_MATRIX | F3DAUDIO_CALCULATE_DOPPLER | (reverb ? F3DAUDIO_CALCULATE_REVERB : 0);
        F3DAudioCalculate(m3D, &listener, &emitter, flags, &settings);
        doppler = settings.DopplerFactor;
        reverbLevel = settings.ReverbLevel;
    }
    else
    {
        // Straight to the front pair: a mono sound in the middle, stereo channel to channel.
        const float centre = mChannels >= 2 ? 0.70710678f : 1.0f;
        for (uint32_t s = 0; s < sourceChannels; ++s)
            for (uint32_t d = 0; d < std::min(mChannels, 2u); ++d)
                matrix[d * sourceChannels + s] = sourceChannels == 1 ? centre : (s == d ? 1.0f : 0.0f);
    }
    FAudioVoice_SetOutputMatrix(voice, destination, sourceChannels, mChannels, matrix, FAUDIO_COMMIT_NOW);
    if (reverb && mReverb && destination != mReverb)
    {
        for (float& m : matrix)
            m *= reverbLevel;
        FAudioVoice_SetOutputMatrix(voice, mReverb, sourceChannels, mChannels, matrix, FAUDIO_COMMIT_NOW);
    }
}

std::unique_ptr<cPcmOutput> cMixerSystem::CreatePcmOutput(uint32_t sampleRate, uint32_t channels)
{
    if (channels < 1 || channels > 8 || sampleRate < 1000 || sampleRate > kMaxSampleRate)
        return nullptr;
    FAudioWaveFormatEx format = {FAUDIO_FORMAT_IEEE_FLOAT,
                                 uint16_t(channels),
                                 sampleRate,
                                 sampleRate * channels * 4,
                                 uint16_t(channels * 4),
                                 32,
                                 0};
    FAudioSourceVoice* voice = nullptr;
    if (FAudio_CreateSourceVoice(mAudio, &voice, &format, 0, 2.0f, nullptr, nullptr, nullptr) != 0)
        return nullptr;
    FAudioSourceVoice_Start(voice, 0, FAUDIO_COMMIT_NOW);
    return std::make_unique<cMixerPcm>(mAudio, format, voice);
}

void cMixerSystem::Update(float)
{
    for (cMixerInstance* instance : mInstances)
        instance->Tick();
    for (cMixerStream* stream : mStreams)
        stream->Pump();
}

// ---- instances

cMixerInstance::cMixerInstance(cMixerSystem& system, cEventLibrary& library, sResolvedEvent& event)
    : cInstanceBase(library, event), mSystem(system)
{
    const bool reverb = HasFlag(mDesc->mFlags, eEventFlags::Reverb);
    for (const sBankSample* sample : mEvent.mSamples)
    {
        FAudioSourceVoice* voice = nullptr;
        if (sample)
        {
            FAudioWaveFormatEx format = {FAUDIO_FORMAT_PCM,
                                         sample->mChannels,
                                         sample->mSampleRate,
                                         sample->mSampleRate * sample->mChannels * 2u,
                                         uint16_t(sample->mChannels * 2),
                                         16,
                                         0};
            FAudioSendDescriptor storage[2];
            FAudioVoiceSends sends = mSystem.Sends(mSystem.Master(), reverb, storage);
            if (FAudio_CreateSourceVoice(mSystem.Audio(), &voice, &format, 0, kMaxFrequencyRatio, nullptr, &sends,
                                         nullptr) != 0)
            {
                voice = nullptr;
                mReady = false;
            }
        }
        mVoices.push_back(voice);
    }
    mSystem.mInstances.push_back(this);
    Place();
}

cMixerInstance::~cMixerInstance()
{
    Forget(mSystem.mInstances, this);
    for (FAudioSourceVoice* voice : mVoices)
        if (voice)
            FAudioVoice_DestroyVoice(voice);
    if (mEffectVoice)
        FAudioVoice_DestroyVoice(mEffectVoice);
}

FAudioVoice* cMixerInstance::Destination() const
{
    return mEffectVoice ? mEffectVoice : mSystem.Master();
}

void cMixerInstance::Start()
{
    const bool loop = HasFlag(mDesc->mFlags, eEventFlags::Loop);
    for (size_t i = 0; i < mVoices.size(); ++i)
    {
        FAudioSourceVoice* voice = mVoices[i];
        if (!voice)
            continue;
        const sBankSample& sample = *mEvent.mSamples[i];
        FAudioSourceVoice_Stop(voice, 0, FAUDIO_COMMIT_NOW);
        FAudioSourceVoice_FlushSourceBuffers(voice);
        FAudioBuffer buffer = {};
        buffer.Flags = FAUDIO_END_OF_STREAM;
        buffer.AudioBytes = uint32_t(sample.mFrames.size() * sizeof(int16_t));
        buffer.pAudioData = reinterpret_cast<const uint8_t*>(sample.mFrames.data());
        if (loop)
        {
            const uint32_t end = sample.mLoopEnd ? sample.mLoopEnd : sample.FrameCount();
            buffer.LoopBegin = sample.mLoopStart;
            buffer.LoopLength = end - sample.mLoopStart;
            buffer.LoopCount = FAUDIO_LOOP_INFINITE;
        }
        FAudioSourceVoice_SubmitSourceBuffer(voice, &buffer, nullptr);
    }
    mStarted = true;
    mRunning = false;
    Place();
}

void cMixerInstance::Stop()
{
    mStarted = false;
    mRunning = false;
    for (FAudioSourceVoice* voice : mVoices)
        if (voice)
        {
            FAudioSourceVoice_Stop(voice, 0, FAUDIO_COMMIT_NOW);
            FAudioSourceVoice_FlushSourceBuffers(voice);
        }
}

bool cMixerInstance::IsSounding() const
{
    if (!mStarted)
        return false;
    for (FAudioSourceVoice* voice : mVoices)
        if (voice)
        {
            FAudioVoiceState state;
            FAudioSourceVoice_GetState(voice, &state, FAUDIO_VOICE_NOSAMPLESPLAYED);
            if (state.BuffersQueued > 0)
                return true;
        }
    // An event whose samples are all missing sounds until stopped, as a silent stand-in would.
    return std::none_of(mVoices.begin(), mVoices.end(), [](FAudioSourceVoice* v) { return v != nullptr; });
}

void cMixerInstance::ApplyPause()
{
    const bool run = mStarted && !EffectivelyPaused();
    if (run == mRunning)
        return;
    mRunning = run;
    for (FAudioSourceVoice* voice : mVoices)
        if (voice)
        {
            if (run)
                FAudioSourceVoice_Start(voice, 0, FAUDIO_COMMIT_NOW);
            else
                FAudioSourceVoice_Stop(voice, 0, FAUDIO_COMMIT_NOW);
        }
}

void cMixerInstance::Place()
{
    const bool positional = HasFlag(mDesc->mFlags, eEventFlags::Positional);
    const bool reverb = HasFlag(mDesc->mFlags, eEventFlags::Reverb);
    for (size_t i = 0; i < mVoices.size(); ++i)
    {
        FAudioSourceVoice* voice = mVoices[i];
        if (!voice)
            continue;
        float doppler = 1.0f;
        mSystem.PlaceVoice(voice, Destination(), mEvent.mSamples[i]->mChannels, reverb && !mEffectVoice,
                           positional ? &mPosition : nullptr, &mVelocity, *mDesc, doppler);
        FAudioVoice_SetVolume(voice, LayerGain(i), FAUDIO_COMMIT_NOW);
        const float ratio = std::clamp(LayerPitch(i) * doppler, FAUDIO_MIN_FREQ_RATIO, kMaxFrequencyRatio);
        FAudioSourceVoice_SetFrequencyRatio(voice, ratio, FAUDIO_COMMIT_NOW);
    }
    ApplyPause();
}

void cMixerInstance::SetEffect(IEffect* effect)
{
    if (!mEffectVoice && effect)
    {
        // The effect runs on the whole instance: its layers are mixed into a submix of their own first.
        const bool reverb = HasFlag(mDesc->mFlags, eEventFlags::Reverb);
        FAPO* fapo = CreateMixerEffect();
        FAudioEffectDescriptor descriptor = {fapo, 1, mSystem.OutputChannels()};
        FAudioEffectChain chain = {1, &descriptor};
        FAudioSendDescriptor storage[2];
        FAudioVoiceSends sends = mSystem.Sends(mSystem.Master(), reverb, storage);
        if (FAudio_CreateSubmixVoice(mSystem.Audio(), &mEffectVoice, mSystem.OutputChannels(),
                                     mSystem.OutputSampleRate(), 0, 0, &sends, &chain) != 0)
        {
            mEffectVoice = nullptr;
            fapo->Release(fapo);
            return;
        }
        mEffect = fapo;
        fapo->Release(fapo); // the voice holds it now
        for (FAudioSourceVoice* voice : mVoices)
            if (voice)
            {
                FAudioSendDescriptor own[2];
                FAudioVoiceSends to = mSystem.Sends(mEffectVoice, false, own);
                FAudioVoice_SetOutputVoices(voice, &to);
            }
        Place();
    }
    if (mEffect)
        BindMixerEffect(mEffect, effect);
}

// ---- streams

cMixerStream::cMixerStream(cMixerSystem& system, const std::string& path, bool loop)
    : mSystem(system), mSource(path, loop)
{
    mSystem.mStreams.push_back(this);
}

cMixerStream::~cMixerStream()
{
    Forget(mSystem.mStreams, this);
    if (mVoice)
        FAudioVoice_DestroyVoice(mVoice);
}

eStreamState cMixerStream::State() const
{
    switch (mSource.State())
    {
    case cVorbisSource::eState::Opening: return eStreamState::Opening;
    case cVorbisSource::eState::Failed: return eStreamState::Failed;
    default: break;
    }
    if (mEnded)
        return eStreamState::Ended;
    return mPlaying ? eStreamState::Playing : eStreamState::Ready;
}

void cMixerStream::Play()
{
    if (State() != eStreamState::Ready)
        return;
    FAudioWaveFormatEx format = {FAUDIO_FORMAT_IEEE_FLOAT,
                                 uint16_t(mSource.Channels()),
                                 mSource.SampleRate(),
                                 mSource.SampleRate() * mSource.Channels() * 4,
                                 uint16_t(mSource.Channels() * 4),
                                 32,
                                 0};
    if (FAudio_CreateSourceVoice(mSystem.Audio(), &mVoice, &format, FAUDIO_VOICE_MUSIC, 2.0f, nullptr, nullptr,
                                 nullptr) != 0)
    {
        mVoice = nullptr;
        mEnded = true;
        return;
    }
    FAudioVoice_SetVolume(mVoice, mVolume, FAUDIO_COMMIT_NOW);
    mPlaying = true;
    Pump();
    if (!mPaused)
        FAudioSourceVoice_Start(mVoice, 0, FAUDIO_COMMIT_NOW);
}

void cMixerStream::Stop()
{
    if (mVoice)
    {
        FAudioVoice_DestroyVoice(mVoice);
        mVoice = nullptr;
    }
    if (mPlaying)
        mEnded = true;
    mPlaying = false;
}

void cMixerStream::SetPaused(bool paused)
{
    mPaused = paused;
    if (!mVoice)
        return;
    if (paused)
        FAudioSourceVoice_Stop(mVoice, 0, FAUDIO_COMMIT_NOW);
    else
        FAudioSourceVoice_Start(mVoice, 0, FAUDIO_COMMIT_NOW);
}

void cMixerStream::Pump()
{
    if (!mVoice || mEnded)
        return;
    FAudioVoiceState state;
    FAudioSourceVoice_GetState(mVoice, &state, FAUDIO_VOICE_NOSAMPLESPLAYED);
    if (mAtEnd)
    {
        if (state.BuffersQueued == 0)
            Stop();
        return;
    }
    // One buffer plays and the others wait; the spare one is refilled.
    while (state.BuffersQueued < kStreamBuffers - 1)
    {
        std::vector<float>& chunk = mBuffers[mNext];
        chunk.resize(size_t(kStreamBufferFrames) * mSource.Channels());
        const uint32_t frames = mSource.Read(chunk.data(), kStreamBufferFrames);
        mAtEnd = frames < kStreamBufferFrames;
        if (frames > 0 || mAtEnd)
        {
            FAudioBuffer buffer = {};
            buffer.Flags = mAtEnd ? FAUDIO_END_OF_STREAM : 0;
            buffer.AudioBytes = frames * mSource.Channels() * 4;
            buffer.pAudioData = reinterpret_cast<const uint8_t*>(chunk.data());
            if (frames > 0)
                FAudioSourceVoice_SubmitSourceBuffer(mVoice, &buffer, nullptr);
            mNext = (mNext + 1) % kStreamBuffers;
            ++state.BuffersQueued;
        }
        if (mAtEnd)
            break;
    }
}

// ---- caller-decoded sound

bool cMixerPcm::Queue(const float* interleaved, uint32_t frames)
{
    Reclaim();
    if (frames == 0)
        return true;
    if (mChunks.size() >= kMaxPcmBuffers)
        return false;
    mChunks.emplace_back(interleaved, interleaved + size_t(frames) * mFormat.nChannels);
    FAudioBuffer buffer = {};
    buffer.AudioBytes = uint32_t(mChunks.back().size() * sizeof(float));
    buffer.pAudioData = reinterpret_cast<const uint8_t*>(mChunks.back().data());
    FAudioSourceVoice_SubmitSourceBuffer(mVoice, &buffer, nullptr);
    mSubmitted += frames;
    return true;
}

void cMixerPcm::Reclaim()
{
    const FAudioVoiceState state = State();
    while (mChunks.size() > state.BuffersQueued)
        mChunks.pop_front();
}

void cMixerPcm::Flush()
{
    // A new voice: the old one's buffers are gone once it is destroyed, whatever the mixer was playing.
    FAudioSourceVoice* voice = nullptr;
    if (FAudio_CreateSourceVoice(mAudio, &voice, &mFormat, 0, 2.0f, nullptr, nullptr, nullptr) != 0)
        return;
    FAudioVoice_DestroyVoice(mVoice);
    mVoice = voice;
    mChunks.clear();
    mSubmitted = 0;
    mPlayedBase = 0;
    FAudioVoice_SetVolume(mVoice, mVolume, FAUDIO_COMMIT_NOW);
    if (!mPaused)
        FAudioSourceVoice_Start(mVoice, 0, FAUDIO_COMMIT_NOW);
}

} // namespace

std::unique_ptr<cEventSystem> cEventSystem::Create(const sSystemConfig& config)
{
    if (config.mTryDevice)
    {
        FAudio* audio = nullptr;
        FAudioMasteringVoice* master = nullptr;
        if (FAudioCreate(&audio, 0, FAUDIO_DEFAULT_PROCESSOR) == 0)
        {
            if (FAudio_CreateMasteringVoice(audio, &master, config.mChannels, config.mSampleRate, 0, 0, nullptr) == 0)
                return std::make_unique<cMixerSystem>(config, audio, master);
            FAudio_Release(audio);
        }
    }
    auto silent = CreateSilent(config);
    if (config.mTryDevice && config.mReport)
        config.mReport("Sound: no audio device could be opened; running without sound", config.mReportUser);
    return silent;
}

} // namespace Sound
