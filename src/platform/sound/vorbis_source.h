#pragma once
// An Ogg Vorbis file opened on a worker thread and then decoded on demand, for the streams of both back ends.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace Sound
{

class cVorbisSource
{
public:
    enum class eState : int
    {
        Opening,
        Open,
        Failed,
    };

    cVorbisSource(std::string path, bool loop);
    ~cVorbisSource();

    eState State() const { return mState.load(std::memory_order_acquire); }
    /// Valid once Open.
    uint32_t SampleRate() const { return mSampleRate; }
    uint32_t Channels() const { return mChannels; }
    /// Frames in one pass of the whole file, valid once Open; 0 where the file cannot tell (not seekable).
    uint64_t FrameCount() const { return mFrameCount; }
    /// Decodes up to `frames` interleaved float frames; fewer only at the end of a file that does not loop.
    uint32_t Read(float* out, uint32_t frames);
    void Rewind();

private:
    void Open();

    std::string mPath;
    bool mLoop;
    void* mFile = nullptr; ///< OggVorbis_File, owned; written by the worker before mState becomes Open
    uint32_t mSampleRate = 0;
    uint32_t mChannels = 0;
    uint64_t mFrameCount = 0;
    std::atomic<eState> mState{eState::Opening};
    std::thread mWorker;
};

} // namespace Sound
