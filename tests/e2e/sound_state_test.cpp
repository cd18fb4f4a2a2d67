// The sound only listens to the race: the same race steps to the same state with sound on or off, and a
// race with sound runs with its audio thread to the end.

#include "race_program.h"

namespace
{

using namespace KorvanTest;

class SoundStateTest : public cRaceProgramTest
{
protected:
    /// The state hash of a 600-step race with these words, or empty when the data cannot race.
    std::string HashOf(std::vector<std::string> words)
    {
        const fs::path report = mRoot / ("report" + std::to_string(mRuns) + ".json");
        words.insert(words.end(), {"game/track=ashford", "--quit-at=600", "--report=" + report.string()});
        for (int slot = 2; slot < 8; ++slot)
            words.push_back("gamedata/bike/" + std::to_string(slot) + "/type=ai");
        const sResult result = Run(With(words));
        if (!MissingRaceFile(result).empty())
            return "";
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
        const std::string text = ReadFile(report);
        std::smatch match;
        EXPECT_TRUE(std::regex_search(text, match, std::regex("\"state_hash\": \"([0-9a-f]{16})\""))) << text;
        return match.size() > 1 ? std::string(match[1]) : "";
    }
};

} // namespace

TEST_F(SoundStateTest, SoundOnOrOffTheRaceStepsTheSame)
{
    const std::string on = HashOf({});
    if (on.empty())
        GTEST_SKIP() << "the game data cannot race";
    EXPECT_EQ(HashOf({"sound/EnableSound=off"}), on);
    EXPECT_EQ(HashOf({"sound/EnableStreams=off"}), on);
}
