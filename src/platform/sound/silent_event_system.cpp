// The back end for machines without an audio device and for headless runs: everything is accepted, nothing is
// heard, and time passes with Update so that one-shots end, streams finish and queued sound is used up as
// they would be when mixed.

#include "platform/sound/event_library.h"
#include "platform/sound/vorbis_source.h"

#include <algorithm>
#include <vector>

namespace Sound
{
namespace
{

class cSilentSystem;

/// Puts an object on a list of its system's while it exists, so that Update reaches it.
template <typename T>
class cListed
{
public:
    cListed(std::vector<T*>& list, T* self) : mList(list), mSelf(self) { mList.push_back(self); }
    ~cListed() { mList.erase(std::remove(mList.begin(), mList.end(), mSelf), mList.end()); }
    cListed(const cListed&) = delete;
    cListed& operator=(const cListed&) = delete;

private:
    std::vector<T*>& mList;
    T* mSelf;
};

class cSilentInstance final : public cInstanceBase, public cListed<cSilentInstance>
{
public:
    cSilentInstance(std::vector<cSilentInstance*>& list, cEventLibrary& library, sResolvedEvent& event)
        : cInstanceBase(library, event), cListed(list, this)
    {
    }

    void Start() override
    {
        mSounding = true;
        mElapsed = 0.0;
    }
    void Stop() override { mSounding = false; }
    bool IsSounding() const override { return mSounding; }
    void Set3D(const sVector&, const sVector&) override {}
    void SetEffect(IEffect*) override {}

    void Advance(float seconds)
    {
        if (!mSounding || EffectivelyPaused() || HasFlag(mDesc->mFlags, eEventFlags::Loop))
            return;
        mElapsed += seconds;
        if (mElapsed >= Length())
            mSounding = false;
    }

private:
    /// Seconds until the longest layer has played out at its present pitch.
    double Length() const
    {
        double longest = 0.0;
        for (size_t i = 0; i < mEvent.mSamples.size(); ++i)
            if (const sBankSample* sample = mEvent.mSamples[i])
                longest = std::max(longest, double(sample->FrameCount()) / sample->mSampleRate / LayerPitch(i));
        return longest;
    }

    bool mSounding = false;
    double mElapsed = 0.0;
};

class cSilentStream final : public cStream, public cListed<cSilentStream>
{
public:
    cSilentStream(const std::string& path, bool loop, std::vector<cSilentStream*>& list)
        : cListed(list, this), mSource(path, loop), mLoop(loop)
    {
    }

    eStreamState State() const override
    {
        switch (mSource.State())
        {
        case cVorbisSource::eState::Opening: return eStreamState::Opening;
        case cVorbisSource::eState::Failed: return eStreamState::Failed;
        default: return mState;
        }
    }
    void Play() override
    {
        if (State() == eStreamState::Ready)
            mState = eStreamState::Playing;
    }
    void Stop() override
    {
        if (mState == eStreamState::Playing)
            mState = eStreamState::Ended;
    }
    void SetPaused(bool paused) override { mPaused = paused; }
    void SetVolume(float) override {}

    /// Lets what would have been heard go by, so that the end comes at the right time. Nobody hears this
    /// back end, so a file that knows its length is not decoded: its frames are counted (a looping one never
    /// ends). Only a file that cannot tell its length is decoded and dropped.
    void Advance(float seconds)
    {
        if (State() != eStreamState::Playing || mPaused)
            return;
        mDebt += double(seconds) * mSource.SampleRate();
        const uint64_t length = mSource.FrameCount();
        if (length > 0 && mLoop)
        {
            mDebt = 0.0;
            return;
        }
        float scratch[1024 * 8];
        while (mDebt >= 1.0)
        {
            const uint32_t want = uint32_t(std::min(mDebt, 1024.0));
            uint32_t got = 0;
            if (length > 0)
            {
                got = uint32_t(std::min<uint64_t>(want, length - mPlayed));
                mPlayed += got;
            }
            else
                got = mSource.Read(scratch, want);
            mDebt -= got;
            if (got < want)
            {
                mState = eStreamState::Ended;
                return;
            }
        }
    }

private:
    cVorbisSource mSource;
    bool mLoop;
    eStreamState mState = eStreamState::Ready;
    bool mPaused = false;
    double mDebt = 0.0;   ///< Frames due to be played
    uint64_t mPlayed = 0; ///< Frames counted so far, for a file that knows its length
};

class cSilentPcm final : public cPcmOutput, public cListed<cSilentPcm>
{
public:
    cSilentPcm(uint32_t sampleRate, std::vector<cSilentPcm*>& list) : cListed(list, this), mSampleRate(sampleRate) {}

    bool Queue(const float*, uint32_t frames) override
    {
        mQueued += frames;
        return true;
    }
    uint32_t QueuedFrames() const override { return uint32_t(mQueued); }
    uint64_t PlayedFrames() const override { return mPlayed; }
    void SetPaused(bool paused) override { mPaused = paused; }
    void SetVolume(float) override {}
    void Flush() override
    {
        mQueued = 0;
        mPlayed = 0;
        mDebt = 0.0;
    }
    void Advance(float seconds)
    {
        if (mPaused)
            return;
        mDebt += double(seconds) * mSampleRate;
        // Seconds arrive as float: a tick of 0.04 s is a hair short of 1920 frames at 48 kHz.
        const uint64_t due = std::min<uint64_t>(uint64_t(mDebt + 1e-3), mQueued);
        mDebt = std::max(0.0, mDebt - double(due));
        mQueued -= due;
        mPlayed += due;
        if (mQueued == 0)
            mDebt = 0.0; // starved: time without sound is not owed later
    }

private:
    uint32_t mSampleRate;
    uint64_t mQueued = 0;
    uint64_t mPlayed = 0;
    double mDebt = 0.0;
    bool mPaused = false;
};

class cSilentSystem final : public cLibraryEventSystem
{
public:
    explicit cSilentSystem(const sSystemConfig& config) : cLibraryEventSystem(config) {}

    bool IsSilent() const override { return true; }
    uint32_t OutputChannels() const override { return mConfig.mChannels; }
    uint32_t OutputSampleRate() const override { return mConfig.mSampleRate; }

    std::unique_ptr<cEventInstance> CreateInstance(const sEventDesc& desc) override
    {
        sResolvedEvent* event = ResolveForInstance(desc);
        return event ? std::make_unique<cSilentInstance>(mInstances, mLibrary, *event) : nullptr;
    }

    void SetListenerCount(int count) override { mListeners = std::clamp(count, 1, kMaxListeners); }
    int ListenerCount() const override { return mListeners; }
    void SetListener(int, const sVector&, const sVector&, const sVector&, const sVector&) override {}

    void SetReverb(const sReverbProperties&) override {}

    std::unique_ptr<cStream> OpenStream(const std::string& path, bool loop) override
    {
        return std::make_unique<cSilentStream>(path, loop, mStreams);
    }
    std::unique_ptr<cPcmOutput> CreatePcmOutput(uint32_t sampleRate, uint32_t) override
    {
        return std::make_unique<cSilentPcm>(sampleRate, mOutputs);
    }

    void Update(float seconds) override
    {
        for (cSilentInstance* instance : mInstances)
            instance->Advance(seconds);
        for (cSilentStream* stream : mStreams)
            stream->Advance(seconds);
        for (cSilentPcm* output : mOutputs)
            output->Advance(seconds);
    }

private:
    std::vector<cSilentInstance*> mInstances;
    int mListeners = 1;
    std::vector<cSilentStream*> mStreams;
    std::vector<cSilentPcm*> mOutputs;
};

} // namespace

std::unique_ptr<cEventSystem> cEventSystem::CreateSilent(const sSystemConfig& config)
{
    return std::make_unique<cSilentSystem>(config);
}

} // namespace Sound
