#pragma once
// A GPU timing recorder for finding where a frame's GPU time goes: numbered timers are started and stopped
// around work inside a frame, four frames are in flight, and at the end of each frame the results of the
// oldest are read back. A debugging aid: nothing in the game makes one.

#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Gfx
{
class IDevice;
}

/// Whether the device answers a query type; every type is probed once per device, when first asked.
bool IsGpuQuerySupported(Gfx::IDevice& device, Gfx::eQueryType type);

/// A ring of 20 queries of one type: each use takes the next.
class cGpuTimer
{
public:
    static constexpr uint32_t kRing = 20;
    enum class eSlot : uint8_t
    {
        Idle,
        Begun,
        Ended,
    };

    cGpuTimer(Gfx::IDevice& device, Gfx::eQueryType type);
    /// Waits for the queries still out, last slot first.
    ~cGpuTimer();
    cGpuTimer(const cGpuTimer&) = delete;
    cGpuTimer& operator=(const cGpuTimer&) = delete;

    Gfx::eQueryType Type() const { return mType; }
    /// Timestamps and frequencies are one point in time: beginning one already ends it.
    bool IsPoint() const;
    void Begin();
    void End();
    /// The oldest ended query's result; not ready leaves it for the next try, and nothing means no query
    /// is ended or its result was lost with the device.
    enum class eRead : uint8_t
    {
        Ready,
        NotReady,
        Nothing,
    };
    eRead Read(uint64_t& value, bool flush);
    eSlot SlotState(uint32_t slot) const { return mSlots[slot].mState; }
    uint32_t Position() const { return mPosition; }

private:
    struct sSlot
    {
        eSlot mState = eSlot::Idle;
        std::unique_ptr<Gfx::cQuery> mQuery;
    };
    void Advance() { mPosition = (mPosition + 1) % kRing; }

    Gfx::IDevice& mDevice;
    Gfx::eQueryType mType;
    std::array<sSlot, kRing> mSlots;
    uint32_t mPosition = 0;     ///< Where the next begin or end goes
    uint32_t mReadPosition = 0; ///< The oldest slot not yet read
};

/// What the last collected frame measured, for whoever looks.
struct sGpuFrameTimes
{
    uint64_t mFrequency = 0; ///< Ticks a second
    uint64_t mStart = 0;     ///< Ticks
    uint64_t mEnd = 0;
    uint32_t mTimerResults = 0; ///< Results of the other timers read with it
    uint32_t mFrames = 0;       ///< Frames collected so far
};

class cGpuTimingRecorder
{
public:
    static constexpr uint32_t kFramesInFlight = 4;
    static constexpr uint32_t kFrameEntries = 1024;
    static constexpr uint16_t kEndMark = 0x8000;
    static constexpr int32_t kNoTimer = -1;

    /// Becomes the recorder; enabled when the device has occlusion, disjoint and frequency queries.
    explicit cGpuTimingRecorder(Gfx::IDevice& device);
    ~cGpuTimingRecorder();
    cGpuTimingRecorder(const cGpuTimingRecorder&) = delete;
    cGpuTimingRecorder& operator=(const cGpuTimingRecorder&) = delete;
    static cGpuTimingRecorder* Get();

    bool Enabled() const { return mEnabled; }
    bool HasOcclusion() const { return mOcclusion; }
    /// The timer's number, or kNoTimer when the type is unsupported or the wanted number is taken.
    int32_t CreateTimer(Gfx::eQueryType type, int32_t wanted = kNoTimer);
    void Begin(uint32_t timer);
    void End(uint32_t timer);
    void BeginFrame();
    /// Ends this frame and reads back the oldest one in flight when its results are there.
    void EndFrame();

    const sGpuFrameTimes& LastFrame() const { return mLast; }
    uint32_t FrameEntries(uint32_t frame) const { return mFrames[frame & 3].mCount; }
    uint32_t WriteFrame() const { return mWriteFrame; }
    uint32_t ReadFrame() const { return mReadFrame; }

private:
    struct sFrameList
    {
        uint32_t mCount = 0;
        std::array<uint16_t, kFrameEntries> mEntries{};
    };
    void Append(uint16_t entry);
    cGpuTimer* Timer(int32_t number) const;
    bool IsFrameTimer(uint32_t number) const;
    void Collect();

    Gfx::IDevice& mDevice;
    std::vector<std::unique_ptr<cGpuTimer>> mTimers;
    std::array<sFrameList, kFramesInFlight> mFrames;
    int32_t mDisjoint = kNoTimer, mFrequency = kNoTimer, mStart = kNoTimer, mStop = kNoTimer;
    uint32_t mWriteFrame = 0;
    uint32_t mReadFrame = 0;
    bool mOcclusion = false;
    bool mEnabled = false;
    sGpuFrameTimes mLast;
};

/// The switch in front of the recorder: begin and end reach it while on and while it exists and is enabled.
namespace GpuTiming
{
void SetOn(bool on);
bool On();
void Begin(uint32_t timer);
void End(uint32_t timer);
} // namespace GpuTiming
