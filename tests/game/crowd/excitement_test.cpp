// A stand's mood from the racers in its window of the lap.

#include "game/crowd/kv_crowd_manager.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{

sCrowdRaceView Bikes(std::initializer_list<std::pair<float, bool>> bikes)
{
    sCrowdRaceView v;
    for (const auto& [at, crashed] : bikes)
        v.mBikes[size_t(v.mBikeCount++)] = {at, crashed};
    return v;
}

TEST(CrowdExcitement, FollowsTheRacersThroughTheWindow)
{
    using E = eExcitement;
    struct sCase
    {
        E mFrom;
        float mGroup;
        sCrowdRaceView mRace;
        E mTo;
    } cases[] = {
        {E::Calm, 0.5f, Bikes({{0.495f, false}}), E::Approaching},
        {E::Approaching, 0.5f, Bikes({{0.505f, false}, {0.506f, false}}), E::Leaving},
        {E::Leaving, 0.5f, Bikes({{0.495f, false}, {0.494f, false}, {0.505f, false}}), E::Approaching},
        {E::Leaving, 0.5f, Bikes({{0.2f, false}}), E::Calm},
        // A crashed racer in either half of the window wins over every count.
        {E::Calm, 0.5f, Bikes({{0.495f, false}, {0.497f, false}, {0.505f, true}}), E::Crash},
        // Once it rides on the stand follows the larger side.
        {E::Crash, 0.5f, Bikes({{0.495f, false}, {0.497f, false}, {0.505f, false}}), E::Approaching},
        {E::Crash, 0.5f, Bikes({{0.505f, false}}), E::Leaving},
        // The window wraps past the line: from 0.985 to 0.005, so 0.002 is leaving and 0.99 approaching.
        {E::Approaching, 0.995f, Bikes({{0.002f, false}}), E::Leaving},
        {E::Calm, 0.995f, Bikes({{0.99f, false}}), E::Approaching},
        {E::Calm, 0.002f, Bikes({{0.995f, false}}), E::Approaching},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(NextExcitement(c.mFrom, c.mGroup, 0.01f, c.mRace), c.mTo)
            << "from " << int(c.mFrom) << " at " << c.mGroup;
}

} // namespace
