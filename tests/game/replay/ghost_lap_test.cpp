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
    Build(3, 4, false, true, eBikeType::Ghost);
    mScript = [this](int32_t frame, Input& input) { SteadyRider(frame, input); };
    std::vector<int32_t> crossings;
    std::map<int32_t, Vector3> player, ghost;
    std::vector<int32_t> laps;
    for (int i = 0; i < 30000 && crossings.size() < 4; ++i)
    {
        Update();
        const int32_t frame = gRaceState.mFrame;
        if (Bike(0).mProgress.mLaps.mLineCrossed)
        {
            crossings.push_back(frame);
            if (crossings.size() >= 3)
                laps.push_back(Bike(0).mProgress.mLaps.mRawLastLap);
        }
        player[frame] = Bike(0).mPose.mPosition;
        ghost[frame] = Bike(2).mPose.mPosition;
    }
    ASSERT_EQ(crossings.size(), 4u);
    ASSERT_EQ(Bike(0).mCrash.mRecoveries, 0);
    EXPECT_EQ(GhostBikeIndex(), 2);
    // The two flying laps counted; the ghost now rides the faster one.
    EXPECT_EQ(ReplayGhostLapTime(), std::min(laps[0], laps[1]));
    EXPECT_FALSE(ReplayGhostLapInvalid());

    // The second flying lap's ghost against the first flying lap's rider, step for step from the line.
    // The ghost rides the recorded controls through the same physics and meets nothing, and every 150
    // steps takes the recorded state whole: it can only differ by a change in the simulation, which
    // would show as centimetres within a few steps. A millimetre leaves room for nothing else.
    const int32_t steps = std::min(crossings[2] - crossings[1], crossings[3] - crossings[2]) - 10;
    float worst = 0.0f;
    for (int32_t k = 1; k < steps; ++k)
        worst = std::max(worst, Vector3Length(ghost[crossings[2] + k] - player[crossings[1] + k]));
    EXPECT_LT(worst, 0.001f);
}

// The ghost of a lap rides what was recorded of it: the lap time it carries is the steps from the crossing
// that began its recording to the one that ended it, and it leaves the line in the step the player did. A
// standing start's first lap, timed from the lights while its recording begins at the line, becomes no
// ghost.
TEST_F(GhostLapTest, AGhostsLapTimeIsTheLapItRecordedAndAStandingStartMakesNoGhost)
{
    Build(3, 4, false, true, eBikeType::Ghost);
    mScript = [this](int32_t frame, Input& input) { SteadyRider(frame, input); };
    struct sCrossing
    {
        int32_t mFrame;
        int32_t mLap;   ///< The lap just ridden as the race timed it, -1 for none
        int32_t mGhost; ///< The lap time the ghost rides after the crossing
        bool mUnsaved;
    };
    std::vector<sCrossing> crossings;
    for (int i = 0; i < 30000 && crossings.size() < 3; ++i)
    {
        Update();
        const sLapRecord& laps = Bike(0).mProgress.mLaps;
        if (laps.mLineCrossed)
            crossings.push_back({gRaceState.mFrame, crossings.empty() ? -1 : laps.mRawLastLap, ReplayGhostLapTime(),
                                 GhostBestLapUnsaved()});
    }
    ASSERT_EQ(crossings.size(), 3u);
    ASSERT_EQ(Bike(0).mProgress.mStartLap, 0) << "the oval's grid stands behind the line";
    // The first lap is timed from the lights, longer than the steps from the first crossing.
    ASSERT_GT(crossings[1].mLap, crossings[1].mFrame - crossings[0].mFrame);
    for (int k : {0, 1})
    {
        EXPECT_EQ(crossings[size_t(k)].mGhost, -1) << "crossing " << k << " makes no ghost";
        EXPECT_FALSE(crossings[size_t(k)].mUnsaved) << "crossing " << k << " leaves nothing to store";
    }
    // The first flying lap: its time is the steps its recording rode.
    EXPECT_EQ(crossings[2].mLap, crossings[2].mFrame - crossings[1].mFrame);
    EXPECT_EQ(crossings[2].mGhost, crossings[2].mLap);
    EXPECT_TRUE(crossings[2].mUnsaved);

    // The race times the ghost's lap from the crossing it left the line at, not from where it waited: the
    // lap it rides, to the step at which its fresh tracker places it on the line.
    ASSERT_EQ(GhostBikeIndex(), 2);
    for (int i = 0; i < 2000 && !Bike(2).mProgress.mLaps.mLineCrossed; ++i)
        Update();
    ASSERT_TRUE(Bike(2).mProgress.mLaps.mLineCrossed);
    EXPECT_NEAR(Bike(2).mProgress.mLaps.mRawLastLap, crossings[2].mGhost, 1);
}

} // namespace
} // namespace ReplayTest
