#include "net/screens/split_screen_race.h"

#include <algorithm>

#include "core/debug_output.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/unlocks.h"
#include "frontend/race_setup/race_setup.h"
#include "game/flow/game_state.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"
#include "net/game/game_worker.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/race_options_screen.h"

namespace
{
using namespace NetGame;

/// A street course holds fewer bikes than a circuit.
constexpr int32_t kStreetGrid = 16;

void LoadRace(sScreenData&, int32_t)
{
    const sGameStates& states = GameStates();
    DebugPrintf("Starting the split-screen race from the lobby\n");
    BeginLoading(states.mLoadRace, states.mRaceUpdate, states.mRaceDraw);
}
} // namespace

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
    settings.mNumLaps.SetClamped(SessionLengthForType(lapsChoice, track));
    settings.mRaceEnd.Set(settings.mRaceEnd.NextAllowed(int(eRaceEnd::LapCount)));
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
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    return mode && mode->Mode() == eNetMode::Splitscreen && mode->Session().mActive && mode->Session().mHost;
}

void StartSplitScreenRace()
{
    if (!SplitScreenSessionRunning())
        return;
    const int32_t first = LocalPlayers::OrderPort(0);
    ReadQuickRaceRecord(first);
    const sModeRaceSettings& record = QuickRaceRecord(first);
    const PlayerProfile& profile = GetPlayerProfile(first);
    const int32_t track = ValidTrackForType(profile, record.Track(), int(record.Type()));
    const bool street = record.Type() == GameType::Extreme;

    ResetRaceSetup();
    ApplySessionRaceSettings(eGameMode::SplitScreen, record.mAiDifficulty + 1, record.mLaps, track, 0);
    sGameSettings& settings = gGameSettings;
    SetRaceTrackById(track, street ? 0 : record.mWeather, (record.Flips() & 1) != 0, (record.Flips() & 2) != 0);

    // The session's players take the front of the grid in the order they signed in, each on his own rider.
    const int32_t size = street ? std::min(settings.mMaxBikesAll.Value(), kStreetGrid) : settings.mMaxBikesAll.Value();
    const int32_t players = std::min(LocalPlayers::OrderCount(), size);
    for (int32_t i = 0; i < players; ++i)
    {
        const int32_t port = LocalPlayers::OrderPort(i);
        ReadQuickRaceRecord(port);
        sModeRaceSettings own = QuickRaceRecord(port);
        own.mGameType = record.mGameType;
        AddChosenRider(eBikeType::Human, own, i, port);
    }
    if (size > players)
        AddRandomAIParticipants(record.Type(), size - players, size);
    cNetGame& game = *cNetGame::Get();
    game.Race().mRaceNumber += 1;
    game.Race().mAcknowledgedRaceNumber = game.Race().mRaceNumber;
    ShowScreen(SharedGoAwayScreen(), &LoadRace, sGoAwayData{}, -1, ScreenLayer::kOwn, true, false);
}
