#include "net/screens/split_screen_race.h"

#include <algorithm>

#include "data/game_tables.h"
#include "frontend/race_setup/race_setup.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"

void ApplySessionRaceSettings(eGameMode mode, int32_t difficulty, int32_t lapsChoice, int32_t track,
                              int32_t skillPercent)
{
    sGameSettings& settings = gGameSettings;
    settings.mMode.Set(settings.mMode.NextAllowed(int(mode)));
    settings.mAiDifficulty.Set(settings.mAiDifficulty.NextAllowed(difficulty));
    const int32_t chosen = settings.mAiDifficulty.Value();
    const float base = chosen >= 0 && chosen < 5 ? gCareerSettings.mRealism.mBase[chosen].Value() : 0.0f;
    // The skill percent raises the computer riders from the difficulty's base towards full skill.
    const float skill = base + float(std::clamp(skillPercent, 0, 100)) / 100.0f * (1.0f - base);
    SetAISkill(skill, skill, skill);
    // "debug/override_num_laps" above 0 sets every session's laps; choice 8 gives the track's real laps.
    settings.mNumLaps.SetClamped(SessionLengthForSetting(lapsChoice, SessionLengthForType(8, track)));
    settings.mRaceEnd.Set(settings.mRaceEnd.NextAllowed(int(eRaceEnd::LapCount)));
    // A session's race is not recorded: what a machine sees of the other machines' bikes is not its own.
    settings.mStoreReplay.Set(false);
    sPhaseSettings& phases = settings.mPhases;
    phases.mScenery.Set(false);
    phases.mDemoLap.Set(false);
    phases.mStartingGrid.Set(false);
    phases.mUmbrellaGirls.Set(false);
    phases.mStartingLights.Set(true);
    phases.mPreRaceCutScene.Set(false);
    phases.mPostRaceCutScene.Set(false);
}

bool SplitScreenSessionRunning()
{
    NetGame::cNetGame* game = NetGame::cNetGame::Get();
    NetGame::cNetBase* mode = game ? game->CurrentMode() : nullptr;
    return mode && mode->Mode() == NetGame::eNetMode::Splitscreen && mode->Session().mActive && mode->Session().mHost;
}
