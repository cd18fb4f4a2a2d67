#include "core/thread/performance_timer.h"

#include <chrono>
#include <thread>

namespace
{

int64_t ReadSteadyClock()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The game clock's time origin is process start: this makes it while the statics are made.
[[maybe_unused]] const cPerformanceTimer& gStartGameClock = GameClock();

} // namespace

const sCounterSource& SystemCounter()
{
    static const sCounterSource source{ReadSteadyClock, 1000000000};
    return source;
}

cPerformanceTimer::cPerformanceTimer(const sCounterSource& source) : mSource(source)
{
    Restart();
}

void cPerformanceTimer::Restart()
{
    mFrequency = mSource.mFrequency;
    // Computed in double and stored as float: the factors carry a 24-bit mantissa, the counts stay exact.
    mTicksPerStep = static_cast<float>(static_cast<double>(mFrequency) / static_cast<double>(mRate));
    mSecondsPerTick = mFrequency > 0 ? static_cast<float>(1.0 / static_cast<double>(mFrequency)) : 0.0f;
    mStartCount = mLastCount = ReadCounter();
}

int64_t cPerformanceTimer::ReadCounter()
{
    mLastCount = mSource.mRead != nullptr ? mSource.mRead() : 0;
    return mLastCount;
}

int64_t cPerformanceTimer::ElapsedTicks()
{
    ReadCounter();
    return mLastCount - mStartCount;
}

float cPerformanceTimer::ElapsedSeconds()
{
    const int64_t ticks = ElapsedTicks();
    return static_cast<float>(static_cast<double>(ticks) * mSecondsPerTick);
}

float cPerformanceTimer::NowSeconds()
{
    ReadCounter();
    return static_cast<float>(static_cast<double>(mLastCount) * mSecondsPerTick);
}

cPerformanceTimer& GameClock()
{
    static cPerformanceTimer clock;
    return clock;
}

namespace SysUtils
{

cTimer* cTimer::sCurrent = nullptr;

cTimer::cTimer(const sCounterSource& source) : mSource(source), mFrequency(source.mFrequency)
{
    sCurrent = this;
    SetRate(60.0f);
}

void cTimer::Clear()
{
    sCurrent = nullptr;
}

int64_t cTimer::SetRate(float hz)
{
    mRate = hz;
    mTicksPerFrame = hz > 0.0f ? static_cast<int64_t>(static_cast<double>(mFrequency) * (1.0 / hz)) : 0;
    return mTicksPerFrame;
}

int64_t cTimer::ReadCounter() const
{
    return mSource.mRead != nullptr ? mSource.mRead() : 0;
}

void cTimer::WaitForFrame(int64_t startCount) const
{
    while (ReadCounter() - startCount <= mTicksPerFrame)
        std::this_thread::yield();
}

} // namespace SysUtils
