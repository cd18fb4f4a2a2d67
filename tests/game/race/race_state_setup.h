#pragma once
// The race state installed as the runner calls it, with the opening phases that wait for a screen off
// and the start lights on.
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/race/race_draw.h"
#include "game/race/race_state.h"
#include "game/race/race_update.h"
#include "game/settings/game_settings.h"

inline void InstallRaceStateForTest()
{
    sGameStates states;
    states.mRaceUpdate = &RaceUpdate;
    states.mRaceDraw = &RaceDraw;
    SetGameStates(states);
    GameUpdateFn = &RaceUpdate;
    GameFlags = kGameFlagRace;
    gRaceState = sRaceState{};
    sPhaseSettings& phases = gGameSettings.mPhases;
    for (BoolTweakVariable* phase : {&phases.mScenery, &phases.mDemoLap, &phases.mPreRaceCutScene,
                                     &phases.mStartingGrid, &phases.mUmbrellaGirls, &phases.mSpinCamera})
        phase->Set(false);
    phases.mStartingLights.Set(true);
}
