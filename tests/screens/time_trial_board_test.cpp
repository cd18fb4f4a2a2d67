// The time-trial scoreboard lists the track's best times and always shows the player's own line.
#include "screens/front_end/time_trial_board.h"

#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/settings_block.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace
{

constexpr int32_t kTrack = 3;

class TimeTrialBoard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetGameSettingsBlock().Reset();
        std::snprintf(GetProfileSlot(0).mProfile.mName, kSavedNameLength, "%s", "Mira");
    }
    void TearDown() override
    {
        GetGameSettingsBlock().Reset();
        GetProfileSlot(0).mProfile.mName[0] = 0;
    }
    /// Fills the track's table with count riders, the fastest first, and the player at place (0 for none).
    static void FillTable(int32_t count, int32_t place)
    {
        for (int32_t i = 1; i <= count; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof name, "%s", i == place ? "mira" : ("Rival " + std::to_string(i)).c_str());
            GetGameSettingsBlock().EnterBestTime(kTrack, name, 5000 + i * 10);
        }
    }
    int32_t ShownTime(int32_t flips = 0)
    {
        cTimeTrialBoard board;
        board.Update(0, kTrack, flips);
        return board.PlayerTime();
    }
};

TEST_F(TimeTrialBoard, ThePlayerSeesTheirOwnLineWhereverTheyPlace)
{
    struct sCase
    {
        int32_t mRiders, mPlace, mShown;
    };
    const sCase cases[] = {
        {0, 0, -1},     // no times at all: the board says so
        {5, 2, 5020},   // listed among the first nine
        {15, 14, 5140}, // below the ninth place: their line takes the last row
        {4, 0, 0},      // a table without them: their name with no time
        {20, 20, 5200}, // last of a full table
    };
    for (const sCase& c : cases)
    {
        GetGameSettingsBlock().Reset();
        FillTable(c.mRiders, c.mPlace);
        EXPECT_EQ(ShownTime(), c.mShown) << c.mRiders << " riders, the player at " << c.mPlace;
    }
}

TEST_F(TimeTrialBoard, NoTrackListsNothing)
{
    FillTable(3, 1);
    cTimeTrialBoard board;
    board.Update(0, -1, 0);
    EXPECT_EQ(board.PlayerTime(), -1);
    EXPECT_EQ(board.GoalCount(), 0);
}

} // namespace
