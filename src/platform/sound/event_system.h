#pragma once
// The game's sound output: events by path from our own event files and banks, each with several prepared
// instances; parameters that move the volume and pitch of an event's layers; volume, pitch and pause per
// instance and per category; 3D placement for up to four listeners with Doppler; an effect of the game's own
// per instance; reverb presets; and Ogg Vorbis streams that open without blocking.
//
// Two back ends share this interface: the mixer, and a silent one chosen at start-up when no audio device
// opens. The silent one keeps time, so that events end and report as they would when heard.
//
// Threads: after creation, every call comes from one thread (the game's audio thread), which need not be the
// thread that created the system. The mixer runs effects on a thread of its own.

#include "platform/sound/sound_data.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Sound
{

constexpr int kMaxListeners = 4;

struct sVector
{
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
};

/// An effect of the game's own, hung on an event instance. Runs on the mixer's thread: whatever it shares with
/// the thread that sets its values must be atomic.
class IEffect
{
public:
    virtual ~IEffect() = default;
    /// `samples` holds `frames` interleaved frames of `channels` float values, processed in place.
    virtual void Process(float* samples, uint32_t frames, uint32_t channels) = 0;
};

/// One playable copy of an event. Made by the system, owned by the caller, destroyed before the system.
class cEventInstance
{
public:
    virtual ~cEventInstance() = default;

    const sEventDesc& Desc() const { return *mDesc; }
    int ParameterCount() const { return static_cast<int>(mDesc->mParameters.size()); }

    /// Starts from the beginning (restarts when already sounding). The instance counts as sounding at once.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    /// True from Start until Stop, or until a one-shot's last layer has played out.
    virtual bool IsSounding() const = 0;

    virtual void SetPaused(bool paused) = 0;
    virtual void SetVolume(float gain) = 0;      ///< Linear, 0..1
    virtual void SetPitch(float multiplier) = 0; ///< Frequency multiplier, 1 unchanged
    /// Value of the event parameter at `index`, clamped to its range; false when the event has no such one.
    virtual bool SetParameter(int index, float value) = 0;
    virtual float GetParameter(int index) const = 0;
    /// Metres and metres per second, world axes. Ignored by events that are not positional.
    virtual void Set3D(const sVector& position, const sVector& velocity) = 0;
    /// Null removes it. The effect is not owned and must outlive its use by this instance.
    virtual void SetEffect(IEffect* effect) = 0;

protected:
    explicit cEventInstance(const sEventDesc& desc) : mDesc(&desc) {}
    const sEventDesc* mDesc;
};

enum class eStreamState
{
    Opening, ///< The file is still being opened; ask again later
    Ready,   ///< Open; Play may be called
    Playing,
    Ended,  ///< Played to its end (or stopped)
    Failed, ///< Missing or not an Ogg Vorbis file
};

/// A long sound decoded while it plays (music, video soundtracks). Made by the system, owned by the caller.
class cStream
{
public:
    virtual ~cStream() = default;
    virtual eStreamState State() const = 0;
    virtual void Play() = 0; ///< Once Ready; ignored otherwise
    virtual void Stop() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void SetVolume(float gain) = 0;
};

/// Sound that a caller decodes itself (a video's soundtrack): float frames queued for playing.
class cPcmOutput
{
public:
    virtual ~cPcmOutput() = default;
    /// Copies the frames into the queue; false when the queue is full (nothing is queued then).
    virtual bool Queue(const float* interleaved, uint32_t frames) = 0;
    virtual uint32_t QueuedFrames() const = 0; ///< Queued and not yet played
    virtual uint64_t PlayedFrames() const = 0; ///< Played since creation or the last Flush
    virtual void SetPaused(bool paused) = 0;
    virtual void SetVolume(float gain) = 0;
    virtual void Flush() = 0; ///< Drops what is queued and restarts the played count at 0
};

struct sSystemConfig
{
    uint32_t mSampleRate = 48000;
    uint32_t mChannels = 2;
    bool mTryDevice = true; ///< False: start with the silent back end
    /// Called at most once per kind of trouble (no device; sound files missing or damaged), with a text for
    /// the log. May be null.
    void (*mReport)(const char* text, void* user) = nullptr;
    void* mReportUser = nullptr;
};

class cEventSystem
{
public:
    /// The mixer on the default audio device, or the silent back end when none opens (reported once).
    static std::unique_ptr<cEventSystem> Create(const sSystemConfig& config);
    static std::unique_ptr<cEventSystem> CreateSilent(const sSystemConfig& config);

    virtual ~cEventSystem() = default;

    virtual bool IsSilent() const = 0;
    virtual uint32_t OutputChannels() const = 0;
    virtual uint32_t OutputSampleRate() const = 0;

    /// Reads an event file and the banks it names (from the same folder). False, with a text that names the
    /// file, when the file or one of its banks is missing or damaged; events of a missing bank stay silent.
    virtual bool LoadEventFile(const std::string& path, std::string& error) = 0;
    /// Forgets every event file and bank. Refused (false, nothing forgotten) while any instance exists, since
    /// instances play from the banks' memory.
    virtual bool UnloadAll() = 0;

    /// The event of that path (compared without regard to case), or null.
    virtual const sEventDesc* FindEvent(std::string_view path) const = 0;
    /// A new instance of the event, or null when all `mInstanceCount` instances of it exist already.
    virtual std::unique_ptr<cEventInstance> CreateInstance(const sEventDesc& event) = 0;

    /// Index of the category of that name, or -1. Categories of all loaded files share one list by name.
    virtual int FindCategory(std::string_view name) const = 0;
    virtual void SetCategoryVolume(int category, float gain) = 0;
    virtual void SetCategoryPitch(int category, float multiplier) = 0;
    virtual void SetCategoryPaused(int category, bool paused) = 0;

    /// 1..4 listeners; each positional event is heard by the nearest one.
    virtual void SetListenerCount(int count) = 0;
    virtual int ListenerCount() const = 0;
    virtual void SetListener(int index, const sVector& position, const sVector& velocity, const sVector& forward,
                             const sVector& up) = 0;

    /// Copies the preset of that name into `out`; false when no loaded file has one.
    virtual bool GetReverbPreset(std::string_view name, sReverbProperties& out) const = 0;
    /// The reverb of the whole mix; a room level at or below kReverbRoomOff switches it off.
    virtual void SetReverb(const sReverbProperties& properties) = 0;

    /// Starts opening an Ogg Vorbis file on a worker thread; the stream says when it is ready.
    virtual std::unique_ptr<cStream> OpenStream(const std::string& path, bool loop) = 0;
    virtual std::unique_ptr<cPcmOutput> CreatePcmOutput(uint32_t sampleRate, uint32_t channels) = 0;

    /// Once per audio tick: 3D placement, streams, and (silent back end) the passing of time.
    virtual void Update(float seconds) = 0;
};

} // namespace Sound
