#include "core/thread/performance_timer.h"

#include <gtest/gtest.h>

namespace
{

int64_t gCounter = 0;

int64_t ReadTestCounter()
{
    return gCounter;
}

constexpr sCounterSource kSlowCounter{ReadTestCounter, 3579545};

TEST(PerformanceTimer, DerivesItsFactorsFromTheFrequency)
{
    gCounter = 1000;
    cPerformanceTimer timer(kSlowCounter);
    EXPECT_EQ(timer.GetRate(), 60u);
    EXPECT_FLOAT_EQ(timer.GetTicksPerStep(), 59659.08f);
    EXPECT_FLOAT_EQ(timer.GetSecondsPerTick(), 1.0f / 3579545.0f);
    EXPECT_EQ(timer.GetStartCount(), 1000);
    gCounter += 3579545;
    EXPECT_NEAR(timer.ElapsedSeconds(), 1.0f, 1e-6f);
    EXPECT_EQ(timer.ElapsedTicks(), 3579545);
    EXPECT_EQ(timer.GetLastCount(), gCounter);
    timer.Restart();
    EXPECT_EQ(timer.ElapsedTicks(), 0);
}

TEST(PerformanceTimer, ElapsedTicksNeverDecrease)
{
    cPerformanceTimer timer;
    int64_t previous = timer.ElapsedTicks();
    for (int i = 0; i < 1000; ++i)
    {
        const int64_t now = timer.ElapsedTicks();
        EXPECT_GE(now, previous);
        previous = now;
    }
    EXPECT_GT(GameClock().GetFrequency(), 0);
    EXPECT_GE(GameClock().ElapsedSeconds(), 0.0f);
}

TEST(FrameTimer, TruncatesTheTicksOfAFrame)
{
    SysUtils::cTimer timer(kSlowCounter);
    EXPECT_EQ(SysUtils::cTimer::GetCurrent(), &timer);
    EXPECT_EQ(timer.GetTicksPerFrame(), 59659);
    EXPECT_EQ(timer.SetRate(30.0f), 119318);
    gCounter = 0;
    timer.WaitForFrame(-200000); // more than a frame has passed already: returns at once
    SysUtils::cTimer::Clear();
    EXPECT_EQ(SysUtils::cTimer::GetCurrent(), nullptr);
}

} // namespace
