// The effects and the race's drawing read the race and never change it: a race gives the same state with
// the effects on and off, and with no drawing at all, as a race that nobody sees runs.
#include "../e2e/race_program.h"

namespace
{
using namespace KorvanTest;

class EffectsStateHash : public cRaceProgramTest
{
protected:
    std::string Hash(std::vector<std::string> words)
    {
        const fs::path report = mRoot / ("report" + std::to_string(mRuns) + ".json");
        words.push_back("--quit-at=900");
        words.push_back("--report=" + report.string());
        const sResult result = Run(With(words));
        if (!MissingRaceFile(result).empty())
            return "";
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
        std::smatch match;
        const std::string text = ReadFile(report);
        EXPECT_TRUE(std::regex_search(text, match, std::regex("\"state_hash\": \"([0-9a-f]{16})\""))) << text;
        return match.size() > 1 ? std::string(match[1]) : "";
    }
};

TEST_F(EffectsStateHash, IsTheSameWithTheEffectsOnAndOff)
{
    // The dry race throws dust from the bikes' wheelspin at the start; in rain every moving bike throws
    // spray, and the standing human bike runs the smoke and skid-mark paths.
    for (const char* weather : {"game/weather=sunny", "game/weather=rainy"})
    {
        const std::vector<std::string> race = {"game/track=ashford", weather, "gamedata/bike/2/type=human",
                                               "gamedata/bike/2/player_number=0", "skids/debug=1"};
        std::vector<std::string> on = race, off = race;
        on.insert(on.end(), {"game/draw_unseen=on", "particles/on=1"});
        off.insert(off.end(), {"game/draw_unseen=on", "particles/on=0"});
        const std::string withEffects = Hash(on);
        if (withEffects.empty())
            GTEST_SKIP() << "the game data lacks the track's files";
        EXPECT_EQ(withEffects, Hash(off)) << weather;
        EXPECT_EQ(withEffects, Hash(race)) << weather << ": undrawn";
    }
}

} // namespace
