// Whole races in the rain through the real program: the rain's effects only watch the race.
#include "../../e2e/race_program.h"

namespace
{

using namespace KorvanTest;

class RainRace : public cRaceProgramTest
{
protected:
    /// The state hash of 600 frames of a rain race at ashford, with the extra settings.
    std::string StateHash(std::vector<std::string> settings)
    {
        const fs::path report = mRoot / ("report" + std::to_string(mRuns) + ".json");
        settings.insert(settings.end(), {"game/track=ashford", "game/weather=rainy", "game/draw_unseen=on",
                                         "--quit-at=600", "--report=" + report.string()});
        const sResult result = Run(With(settings));
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
        const std::string text = ReadFile(report);
        std::smatch match;
        if (!std::regex_search(text, match, std::regex("\"state_hash\": \"([0-9a-f]{16})\"")))
            return "no report: " + text;
        return match[1];
    }
};

TEST_F(RainRace, TheEffectsLeaveTheRaceAsItWas)
{
    if (!fs::exists(kData / "tracks" / "ashford_rainy.ark"))
        GTEST_SKIP() << "the game data has no wet ashford";
    // A storm whose groups of flashes come every tenth of a second on average.
    const std::string with = StateHash({"display/lightning/flash_freq=100"});
    const std::string without =
        StateHash({"display/droplets/draw=off", "display/reflection/draw=off", "display/lightning/draw=off"});
    EXPECT_EQ(with.size(), 16u) << with;
    EXPECT_EQ(with, without);
}

} // namespace
