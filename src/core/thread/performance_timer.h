#pragma once
// Timers over the high-resolution counter. Elapsed time is kept as a signed 64-bit count of counter ticks
// and turned into seconds only at the end, with a float seconds-per-tick factor.

#include <cstdint>

/// Where a timer reads its counter. The system counter is the monotonic clock in nanoseconds; tests give
/// counters of their own.
struct sCounterSource
{
    int64_t (*mRead)() = nullptr;
    int64_t mFrequency = 0; ///< Counts per second
};

const sCounterSource& SystemCounter();

/// The game clock's kind: elapsed ticks and seconds since its start, and the ticks of one fixed step. One
/// instance must not be read from two threads at once, since every read writes the last count.
class cPerformanceTimer
{
public:
    static constexpr uint32_t kDefaultRate = 60; ///< Steps per second

    explicit cPerformanceTimer(const sCounterSource& source = SystemCounter());

    /// Reads the frequency, derives the two factors from the rate and takes the current count as the start.
    void Restart();
    int64_t ElapsedTicks();
    float ElapsedSeconds();
    /// Seconds since the counter's own origin.
    float NowSeconds();
    int64_t ReadCounter();

    float GetSecondsPerTick() const { return mSecondsPerTick; }
    float GetTicksPerStep() const { return mTicksPerStep; }
    int64_t GetFrequency() const { return mFrequency; }
    uint32_t GetRate() const { return mRate; }
    int64_t GetStartCount() const { return mStartCount; }
    int64_t GetLastCount() const { return mLastCount; }

private:
    sCounterSource mSource;
    int64_t mFrequency = 0;
    uint32_t mRate = kDefaultRate;
    float mTicksPerStep = 0.0f;
    float mSecondsPerTick = 0.0f;
    int64_t mStartCount = 0;
    int64_t mLastCount = 0;
};

/// The game clock: started while the program's statics are made, so its origin is the start of the process,
/// and never restarted by the game. Read by the main thread.
cPerformanceTimer& GameClock();

namespace SysUtils
{

/// A frame timer with a rate in Hz. The last one made is the current instance.
class cTimer
{
public:
    explicit cTimer(const sCounterSource& source = SystemCounter());

    static cTimer* GetCurrent() { return sCurrent; }
    /// Forgets the current instance.
    static void Clear();

    /// Stores the rate and returns the ticks of one frame, truncated toward zero.
    int64_t SetRate(float hz);
    int64_t ReadCounter() const;
    int64_t GetFrequency() const { return mFrequency; }
    float GetRate() const { return mRate; }
    int64_t GetTicksPerFrame() const { return mTicksPerFrame; }
    /// Yields the processor until more than one frame of ticks has passed since `startCount`.
    void WaitForFrame(int64_t startCount) const;

private:
    static cTimer* sCurrent;

    sCounterSource mSource;
    int64_t mFrequency = 0;
    float mRate = 0.0f;
    int64_t mTicksPerFrame = 0;
};

} // namespace SysUtils
