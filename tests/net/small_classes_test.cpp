#include <gtest/gtest.h>

#include "net/lib/cable_monitor.h"
#include "net/lib/mute_list.h"
#include "net/lib/net_stats.h"

namespace
{
using namespace Net;

TEST(SmallClasses, StatisticsCountOverheadAndRatesOverAWindow)
{
    for (const auto& [mode, total] : {std::pair{1, 420}, std::pair{0, 384}})
    {
        cStats stats(mode);
        for (int i = 0; i < 3; ++i)
            stats.RecordReceived(100);
        EXPECT_EQ(stats.BytesReceived(), total);
        EXPECT_EQ(stats.DatagramsReceived(), 3);
        EXPECT_EQ(stats.ReceivedRate(0.0f), 0.0f);
    }
    cStats stats(0);
    stats.SetTime(0);
    stats.RecordSent(600);
    stats.SetTime(100);
    stats.RecordSent(60);
    stats.RecordSent(60);
    EXPECT_EQ(stats.SentCount(1.0f), 2);
    EXPECT_FLOAT_EQ(stats.SentRate(1.5f), 120.0f / 1.5f);
    EXPECT_FLOAT_EQ(stats.SentRate(2.0f), 720.0f / 2.0f);
    EXPECT_EQ(stats.SentCount(2.0f), 3);
}

TEST(SmallClasses, TheMuteListKeepsAHundredMostRecentFirst)
{
    cMuteList list;
    for (uint32_t uid = 1; uid <= 101; ++uid)
        list.Add(0, uid, 0);
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(list.At(0), 101u);
    EXPECT_FALSE(list.IsMuted(0, 1, false));
    list.Add(0, 50, 0);
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(list.At(0), 50u);
    EXPECT_TRUE(list.IsMuted(0, 2, true));
    EXPECT_EQ(list.At(0), 2u);
    list.Remove(0, 999, 0);
    EXPECT_EQ(list.Count(), 100);
    list.Remove(0, 2, 0);
    EXPECT_FALSE(list.IsMuted(0, 2, false));

    cCableMonitor monitor;
    monitor.Update(5);
    monitor.Update(7);
    EXPECT_EQ(monitor.Elapsed(), 12);
    monitor.Reset();
    EXPECT_EQ(monitor.Elapsed(), 0);
}
} // namespace
