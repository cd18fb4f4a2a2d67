// A time trial on the test oval: the player's best lap rides again as a ghost from the line.
#include "replay_race_scene.h"

#include "game/replay/ghost_laps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ReplayTest
{
namespace
{

class GhostLapTest : public ReplayRace
{
};

TEST_F(GhostLapTest, TheBestLapRidesAgainFromTheLine)
{
    Build(3, 3, false, true, eBikeType::Ghost);
    mScript = [this](int32_t frame, Input& input) { SteadyRider(frame, input); };
    std::vector<int32_t> crossings;
    std::map<int32_t, Vector3> player, ghost;
    std::vector<int32_t> laps;
    for (int i = 0; i < 20000 && crossings.size() < 3; ++i)
    {
        Update();
        const int32_t frame = gRaceState.mFrame;
        if (Bike(0).mProgress.mLaps.mLineCrossed)
        {
            crossings.push_back(frame);
            if (crossings.size() >= 2)
                laps.push_back(Bike(0).mProgress.mLaps.mRawLastLap);
        }
        player[frame] = Bike(0).mPose.mPosition;
        ghost[frame] = Bike(2).mPose.mPosition;
    }
    ASSERT_EQ(crossings.size(), 3u);
    ASSERT_EQ(Bike(0).mCrash.mRecoveries, 0);
    EXPECT_EQ(GhostBikeIndex(), 2);
    // Both laps counted; the ghost now rides the faster one.
    EXPECT_EQ(ReplayGhostLapTime(), std::min(laps[0], laps[1]));
    EXPECT_FALSE(ReplayGhostLapInvalid());

    // Lap 2's ghost against lap 1's rider, step for step, at the offset where they agree best.
    const int32_t steps = std::min(crossings[1] - crossings[0], crossings[2] - crossings[1]) - 10;
    float best = 1e9f;
    for (int32_t offset = -3; offset <= 3; ++offset)
    {
        float worst = 0.0f;
        for (int32_t k = 5; k < steps; ++k)
            worst = std::max(worst, Vector3Length(ghost[crossings[1] + k + offset] - player[crossings[0] + k]));
        best = std::min(best, worst);
    }
    // The ghost rides the recorded controls through the same physics and meets nothing, and every 150
    // steps takes the recorded state whole: it can only differ by a change in the simulation, which
    // would show as centimetres within a few steps. A millimetre leaves room for nothing else.
    EXPECT_LT(best, 0.001f);
}

} // namespace
} // namespace ReplayTest
