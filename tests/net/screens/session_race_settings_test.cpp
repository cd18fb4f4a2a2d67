// The laps a session's race is set to: the game type's laps choice, or the debug override of every
// session's length when it is above 0.
#include <gtest/gtest.h>

#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"
#include "net/screens/split_screen_race.h"

namespace
{

TEST(SessionRaceSettings, TheLapsComeFromTheLapsChoiceOrTheDebugOverride)
{
    struct sCase
    {
        int32_t override;
        int32_t lapsChoice;
        int32_t laps;
    };
    const sCase cases[] = {{0, 0, 1}, {0, 2, 3}, {0, 7, 20}, {0, 99, 3}, {1, 7, 1}, {4, 0, 4}};
    IntTweakVariable& override = gCareerSettings.mDebug.mOverrideNumLaps;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "override " << c.override << ", choice " << c.lapsChoice);
        override.SetClamped(c.override);
        ApplySessionRaceSettings(eGameMode::SplitScreen, 2, c.lapsChoice, -1, 50);
        EXPECT_EQ(gGameSettings.mNumLaps.Value(), c.laps);
    }
    override.SetClamped(0);
}

} // namespace
