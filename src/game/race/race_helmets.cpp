#include "game/race/race_helmets.h"

#include <algorithm>

void cRaceHelmets::Reset(size_t bikeCount)
{
    mBikes.assign(bikeCount, sBikeHelmets{});
    mFieldBest.fill(kNoTime);
}

void cRaceHelmets::Pop(sBikeHelmets& bike, int32_t slot, int32_t time, int32_t ownBest, int32_t frame)
{
    if (slot < 0 || slot >= kHelmetSlots)
        return;
    // The first helmet of a lap clears those of the lap before.
    if (slot == 0)
        bike.mSlots.fill(sHelmetSlot{});
    eHelmetKind kind = eHelmetKind::Slower;
    int32_t& fieldBest = mFieldBest[size_t(slot)];
    if (time != kNoTime && (fieldBest == kNoTime || time <= fieldBest))
    {
        kind = eHelmetKind::FieldBest;
        fieldBest = time;
    }
    else if (time != kNoTime && ownBest != kNoTime && time <= ownBest)
        kind = eHelmetKind::OwnBest;
    bike.mSlots[size_t(slot)] = {int32_t(kind), frame, -1};
}

void cRaceHelmets::Step(const std::vector<const sRaceProgress*>& bikes, const sRaceRules& rules, int32_t frame)
{
    const size_t count = std::min(bikes.size(), mBikes.size());
    const int32_t splitCount = std::clamp(rules.mSplitCount, 0, kMaxSplitPoints);
    for (size_t i = 0; i < count; ++i)
    {
        const sRaceProgress& p = *bikes[i];
        sBikeHelmets& bike = mBikes[i];
        // The line ends a lap that was ridden from its start: its helmet follows the splits'.
        if (p.mLaps.mLineCrossed && p.mLap >= 2)
            Pop(bike, splitCount, p.mLaps.mLastLap, p.mLaps.mBestLap, frame);
        const int32_t passed = std::clamp(p.mSplits.mNext, 0, splitCount);
        if (passed < bike.mSeenSplits)
            bike.mSeenSplits = 0;
        if (p.mLap < 1)
        {
            bike.mSeenSplits = passed;
            continue;
        }
        for (int32_t s = bike.mSeenSplits; s < passed; ++s)
        {
            const bool counts = !p.mLaps.mLapInvalid && p.mSplits.mTime[s] >= 0;
            Pop(bike, s, counts ? p.mSplits.mTime[s] : kNoTime, p.mSplits.mBest[s], frame);
        }
        bike.mSeenSplits = passed;
    }
}

const sHelmetSlot* cRaceHelmets::Slots(size_t bike) const
{
    return bike < mBikes.size() ? mBikes[bike].mSlots.data() : nullptr;
}
