#pragma once
// The helmets that a bike's HUD pops at each split point of a lap and at the line. A helmet's colour says
// how the time there compares: dark red for the best of the whole field so far, blue for the rider's own
// best, grey for anything slower or for a lap that does not count. The helmets of a lap stay until the
// first split of the next one.
#include "overlays/hud.h"
#include "race/race_progress.h"

#include <array>
#include <vector>

enum class eHelmetKind : int32_t
{
    None = 0,
    Slower = 1,
    OwnBest = 2,
    FieldBest = 3,
};

class cRaceHelmets
{
public:
    /// A new run: no helmets and no field bests.
    void Reset(size_t bikeCount);
    /// One race step, after the bikes' progress; bikes in race-bike index order.
    void Step(const std::vector<const sRaceProgress*>& bikes, const sRaceRules& rules, int32_t frame);
    /// kHelmetSlots of a bike; null for an index the last reset did not cover.
    const sHelmetSlot* Slots(size_t bike) const;

private:
    struct sBikeHelmets
    {
        std::array<sHelmetSlot, kHelmetSlots> mSlots{};
        int32_t mSeenSplits = 0; ///< Splits of the running lap already shown
    };
    void Pop(sBikeHelmets& bike, int32_t slot, int32_t time, int32_t ownBest, int32_t frame);

    std::vector<sBikeHelmets> mBikes;
    std::array<int32_t, kHelmetSlots> mFieldBest{}; ///< Steps; kNoTime while nobody has one
};
