#include "net/game/grid_order.h"

#include <algorithm>
#include <array>

namespace NetGame
{
namespace
{
/// Longer than any race (42 minutes of ticks): the fastest time gives the largest key.
constexpr int32_t kSlowestTime = 151200;

bool SameParticipant(const sPreviousResult& previous, const sParticipant& entry)
{
    if (previous.mIsAI != entry.mIsAI)
        return false;
    return entry.mIsAI ? previous.mRider == entry.mInfo.mRider : previous.mOwnerId == entry.mOwnerId;
}
} // namespace

sPreviousResults TakePreviousResults(const sSessionRace& table)
{
    sPreviousResults out;
    for (int32_t i = 0; i < table.mParticipantCount && i < kMaxParticipants; ++i)
    {
        const sParticipant& p = table.mParticipants[i];
        out.mEntries[out.mCount++] = {p.mOwnerId, p.mInfo.mRider, p.mIsAI, p.mConfirmedResult};
    }
    return out;
}

int32_t PreviousResultKey(const sPreviousResults& previous, eRaceKind previousKind, const sParticipant& entry)
{
    for (int32_t i = 0; i < previous.mCount; ++i)
    {
        const sPreviousResult& pair = previous.mEntries[i];
        if (!SameParticipant(pair, entry))
            continue;
        if (pair.mResult < 0)
            return 0;
        switch (previousKind)
        {
        case eRaceKind::Normal:
        case eRaceKind::Timed: return kSlowestTime - pair.mResult;
        case eRaceKind::Tag:
        case eRaceKind::Stunt: return pair.mResult;
        }
        return 0;
    }
    return 0;
}

int32_t GridOrderKey(uint8_t grid, eRaceKind previousKind, const sPreviousResults& previous, const sParticipant& entry,
                     const sGridSources& sources)
{
    const auto points = [&] { return entry.mIsAI || !sources.mPoints ? 0 : sources.mPoints(entry.mOwnerId); };
    switch (static_cast<eGridOrder>(grid))
    {
    case eGridOrder::LastRace:
    case eGridOrder::Qualifying: return PreviousResultKey(previous, previousKind, entry);
    // Random keys are kept non-negative so that the difference of two never overflows.
    case eGridOrder::Random: return sources.mRandom ? int32_t(sources.mRandom() & 0x7FFFFFFF) : 0;
    case eGridOrder::Points: return points();
    case eGridOrder::ReversedLastRace: return -PreviousResultKey(previous, previousKind, entry);
    case eGridOrder::ReversedPoints: return -points();
    }
    return 0;
}

void OrderGrid(sSessionRace& table, const sPreviousResults& previous, eRaceKind previousKind, uint8_t grid,
               const sGridSources& sources)
{
    const int32_t count = std::clamp(table.mParticipantCount, 0, kMaxParticipants);
    std::array<int32_t, kMaxParticipants> keys{};
    std::array<int32_t, kMaxParticipants> order{};
    for (int32_t i = 0; i < count; ++i)
    {
        keys[size_t(i)] = GridOrderKey(grid, previousKind, previous, table.mParticipants[i], sources);
        order[size_t(i)] = i;
    }
    std::stable_sort(order.begin(), order.begin() + count,
                     [&](int32_t a, int32_t b) { return keys[size_t(a)] > keys[size_t(b)]; });
    std::array<sParticipant, kMaxParticipants> sorted;
    for (int32_t i = 0; i < count; ++i)
        sorted[size_t(i)] = table.mParticipants[order[size_t(i)]];
    std::copy(sorted.begin(), sorted.begin() + count, table.mParticipants);
}
} // namespace NetGame
