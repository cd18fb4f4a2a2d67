// A career's races ridden from the menus, headless, with the computer on the player's bike: the schedule's
// race item taken before practice and qualifying, the race ridden to its end, its results and the
// standings shown and the round closed with the player's points as his place earns them; and a season's
// last round ridden the same way after the debug skip has simulated the others, to the completion screen,
// the credits film of a champion and the season choice.
#include "career_walk.h"
#include "data/game_tables.h"

namespace
{

using namespace KorvanTest;

struct sRaceRidden
{
    int mPlace = -1;        ///< The player's place in the results, from 1
    int mPoints = -1;       ///< His standings points after the round
    int mWinnerPoints = -1; ///< The winner's
};

class CareerRaceTest : public cCareerWalk<cInProcessGameTest>
{
protected:
    void StartCareer(std::vector<std::string> words = {})
    {
        if (!fs::exists(kData / "tracks" / "ashford.ark"))
            GTEST_SKIP() << "the game data has no track files";
        words.insert(words.begin(),
                     {"--headless", "--verbose", "newfrontend/AIControlHuman/01: Let AI Control Human Players=on"});
        mRunning = StartInProcess(words, &KeyInGame);
        ASSERT_GT(mRunning.mPid, 0);
        mLog = mRunning.mStderr;
        mKeys = true;
        ASSERT_NO_FATAL_FAILURE(WalkToFirstSchedule());
    }

    /// From the schedule, on practice, the round's race ridden to its results and its standings shown.
    void RideTheRace(int round, sRaceRidden& ridden)
    {
        for (int item = 1; item < 3; ++item)
            ASSERT_TRUE(Press("dpdown", "Menu selection moves to item " + std::to_string(item + 1))) << Log();
        size_t from = Log().size();
        ASSERT_TRUE(Press("a", "Season: session 3 of round " + std::to_string(round) + " at")) << Log();
        Step("the race");
        ASSERT_TRUE(AwaitLog(mLog, "Race results shown", from, 240)) << Log();
        Step("the results");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const std::string results = Log().substr(from);
        const int slot = Number(results, "the player in slot (\\d+)");
        ASSERT_GE(slot, 0) << results;
        ridden.mPlace = Number(results, ("Race results: position (\\d+), slot " + std::to_string(slot) + ",").c_str());
        ASSERT_GE(ridden.mPlace, 1) << results;

        // The results closed award the race and show the standings.
        from = Log().size();
        const std::string awarded = "Season: round " + std::to_string(round) + " awarded, the player classified with";
        ASSERT_TRUE(Press("a", awarded)) << Log();
        const std::string line = Log().substr(from);
        ridden.mPoints = Number(line, (awarded + " (\\d+) points").c_str());
        ridden.mWinnerPoints = Number(line, "awarded, .*, the winner with (\\d+)");
        Step("the standings");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }

    /// Leaves the standings until the career has taken the race into its record.
    void CloseTheRound()
    {
        bool closed = false;
        for (int attempt = 0; attempt < 10 && !closed; ++attempt)
        {
            const size_t before = Log().size();
            PressOnce("a");
            closed = AwaitLog(mLog, "Career: session 3 taken", before, 10);
        }
        ASSERT_TRUE(closed) << Log();
    }

    void Quit()
    {
        Send("quit");
        const sResult result = Finish(mRunning, 120);
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
    }

    sRunning mRunning;
};

TEST_F(CareerRaceTest, ARaceRiddenFromTheScheduleCountsItsPlaceInTheStandings)
{
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    if (IsSkipped())
        return;
    sRaceRidden ridden;
    ASSERT_NO_FATAL_FAILURE(RideTheRace(1, ridden));
    EXPECT_EQ(ridden.mPoints, PointsForPosition(ridden.mPlace - 1, 0)) << "place " << ridden.mPlace;
    EXPECT_EQ(ridden.mWinnerPoints, PointsForPosition(0, 0));
    const size_t from = Log().size();
    ASSERT_NO_FATAL_FAILURE(CloseTheRound());
    // One round done, the schedule on the second.
    EXPECT_EQ(Number(Log().substr(from), "Career: session 3 taken, round (\\d+), stage \\d+, 1 rounds done"), 2)
        << Log().substr(from);
    Step("the next round");
    ExpectAChampionshipBikeBought();
    Quit();
}

TEST_F(CareerRaceTest, TheLastRoundRiddenEndsTheSeasonWithItsCompletionAndTheChampionsFilm)
{
    // The first 17 rounds simulated, the player winning each.
    ASSERT_NO_FATAL_FAILURE(StartCareer({"debug/career/enable_round_skip=on", "debug/career/round_to_skip_to=18",
                                         "debug/career/Fake Results=on", "debug/career/Player Position=0"}));
    if (IsSkipped())
        return;
    ASSERT_NE(Log().find("Season: rounds skipped to round 18"), std::string::npos) << Log();
    sRaceRidden ridden;
    ASSERT_NO_FATAL_FAILURE(RideTheRace(18, ridden));
    // The standings carry the simulated rounds' points on.
    EXPECT_EQ(ridden.mPoints, 17 * PointsForPosition(0, 0) + PointsForPosition(ridden.mPlace - 1, 0))
        << "place " << ridden.mPlace;
    const size_t from = Log().size();
    ASSERT_NO_FATAL_FAILURE(CloseTheRound());
    // The credits the race earned come first when there are any to spend. The championship class pays no
    // prize.
    bool finished = false;
    for (int attempt = 0; attempt < 4 && !finished; ++attempt)
    {
        finished = AwaitLog(mLog, "Career: season finished in place 1, prize 0", from, 10);
        if (!finished)
            PressOnce("a");
    }
    ASSERT_TRUE(finished) << Log().substr(from);
    Step("the completion");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the final standings
    ASSERT_TRUE(Press("a", "Season: the credits film plays after place 1")) << Log().substr(from);
    Step("the film");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The film left: the season's choice.
    ASSERT_TRUE(PressToScreen("a")) << Log().substr(from);
    Quit();
}

} // namespace
