// The stands' people in a drawn race: what each group plays, as its first spectator's clip sequence says in
// the log, on the grid, while the pack rides past, at a crash in front of it and after the finish.
#include "../e2e/race_program.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

#include <algorithm>
#include <regex>

namespace
{

using namespace KorvanTest;

class CrowdRaceWindowTest : public cWindowTest<cRaceProgramTest>
{
protected:
    // The lines in which the crowd says what it plays, in their order.
    static std::vector<std::string> Reactions(const std::string& log)
    {
        std::vector<std::string> lines;
        const std::regex line(
            "Crowd: (race phase [0-9]+, the stands|the group at [0-9.]+ of the lap) plays? ([a-z ]+)");
        for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
            lines.push_back((*it)[1].str().rfind("race", 0) == 0 ? "all " + (*it)[2].str() : (*it)[2].str());
        return lines;
    }

    static size_t Find(const std::vector<std::string>& lines, const std::string& what, size_t from = 0)
    {
        const auto it = std::find(lines.begin() + std::min(from, lines.size()), lines.end(), what);
        return size_t(it - lines.begin());
    }
};

TEST_F(CrowdRaceWindowTest, TheStandsClapOnTheGridCheerThePackPastAndCheerAfterTheFinish)
{
    // Three computer riders over a lap from the grid scene on, in a small window, to just after the winner's
    // finish (race frame 6,540); nobody human, so the race goes from racing straight to every player finished.
    std::vector<std::string> args = {"--unattended",
                                     "--verbose",
                                     "--quit-at=6700",
                                     "vmode/width=640",
                                     "vmode/height=480",
                                     "game/fast=on",
                                     "game/phase/starting_grid=on",
                                     "game/track=ashford"};
    args.insert(args.end(), kDirectStart.begin(), kDirectStart.end());
    args.push_back("gamedata/bike/2/type=ai");
    const sResult result = Finish(Start(args), 280);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    const std::vector<std::string> seen = Reactions(result.mStderr);
    const size_t grid = Find(seen, "all grid"), calm = Find(seen, "all calm", grid);
    const size_t coming = Find(seen, "approaching", calm), going = Find(seen, "leaving", coming);
    const size_t after = Find(seen, "all after the race", going);
    EXPECT_LT(after, seen.size()) << result.mStderr;
    // Nothing but the finish changes a stand after it.
    EXPECT_EQ(after + 1, seen.size()) << result.mStderr;
}

TEST_F(CrowdRaceWindowTest, TheStandsTurnAwayFromABikeThatCrashesInFrontOfThemAndWatchItRideOn)
{
    // Full throttle with the bars turned left from the grid: the bike falls in front of the start's stands
    // and is put back.
    std::vector<std::string> args = {"--unattended", "--verbose", "--quit-at=2400"};
    const std::vector<std::string> ride = PlayerRace({"game/numlaps=1", "game/fast=on"});
    args.insert(args.end(), ride.begin(), ride.end());
    const sRunning running = Start(args);
    HoldKeysWhileRunning("Up Left", running.mPid, 120);
    const sResult result = Finish(running, 120);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    ASSERT_EQ(result.mExit, 0) << result.mStderr;
    const std::vector<std::string> seen = Reactions(result.mStderr);
    const size_t calm = Find(seen, "all calm"), crash = Find(seen, "crash", calm);
    ASSERT_LT(crash, seen.size()) << result.mStderr;
    // Once the bike rides on they follow it again.
    const size_t on = std::min(Find(seen, "approaching", crash), Find(seen, "leaving", crash));
    EXPECT_LT(on, seen.size()) << result.mStderr;
}

} // namespace
