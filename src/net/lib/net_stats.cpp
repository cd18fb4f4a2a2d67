#include "net/lib/net_stats.h"

namespace Net
{
cStats::cStats(int32_t mode) : mMode(mode)
{
    if (!gInstance)
        gInstance = this;
}

cStats::~cStats()
{
    if (gInstance == this)
        gInstance = nullptr;
}

void cStats::Record(sWay& way, int32_t bytes)
{
    way.mBytes += (mMode == 1 ? 40 : 28) + bytes;
    ++way.mCount;
    way.mNewest = (way.mNewest + 1) % kHistory;
    way.mHistory[way.mNewest] = {mTime, bytes};
    if (way.mHeld < kHistory)
        ++way.mHeld;
}

int64_t cStats::Window(const sWay& way, float seconds, int32_t& entries) const
{
    const int32_t window = static_cast<int32_t>(seconds * 60.0f);
    int64_t sum = 0;
    entries = 0;
    for (int32_t i = 0; i < way.mHeld; ++i)
    {
        const sEntry& e = way.mHistory[(way.mNewest - i + kHistory) % kHistory];
        if (mTime - e.mTime >= window)
            break;
        sum += e.mBytes;
        ++entries;
    }
    return sum;
}

float cStats::Rate(const sWay& way, float seconds) const
{
    if (!(seconds > 0.0f))
        return 0.0f;
    int32_t entries = 0;
    return static_cast<float>(Window(way, seconds, entries)) / seconds;
}

int32_t cStats::Count(const sWay& way, float seconds) const
{
    int32_t entries = 0;
    Window(way, seconds, entries);
    return entries;
}
} // namespace Net
