#include "game/race/race_end.h"

#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/race/race_crowd.h"
#include "game/race/race_load.h"
#include "game/race/race_net_link.h"
#include "game/race/race_standings.h"
#include "game/race/race_state.h"
#include "game/race/unattended_run.h"
#include "game/records/race_records.h"
#include "game/settings/game_settings.h"

#include "core/debug_output.h"
#include "platform/events.h"

namespace
{

NextRaceHook gNextRaceHook = nullptr;
RaceOverHook gRaceOverHook = nullptr;

void RestartInPlace()
{
    DebugPrintf("Race restarts\n");
    gGameSettings.mPhases.SkipOpeningPhases();
    ResetRace();
}

void LoadNextRace()
{
    const sGameStates& states = GameStates();
    BeginLoading(states.mLoadRace, states.mRaceUpdate, states.mRaceDraw);
}

} // namespace

void SetNextRaceHook(NextRaceHook hook)
{
    gNextRaceHook = hook;
}

void SetRaceOverHook(RaceOverHook hook)
{
    gRaceOverHook = hook;
}

void LeaveRace()
{
    GameFlags |= kGameFlagLeaving;
}

void LeaveForNextRace()
{
    GameFlags |= kGameFlagLeaving | kGameFlagNextRace;
}

void EndRace()
{
    WaitForCrowdJob();
    if (GameFlags & kGameFlagRestart)
    {
        RestartInPlace();
        return;
    }
    const sGameStates& states = GameStates();
    if (const cRace* race = CurrentRace())
    {
        BuildRaceStandings(race->mBikes, LastRaceStandings());
        RecordRaceInProfiles(*race);
    }
    if (GameFlags & kGameFlagToAttract)
    {
        if (states.mStartAttract)
        {
            states.mStartAttract();
            return;
        }
    }
    else if (GameFlags & kGameFlagNextRace)
    {
        LoadNextRace();
        return;
    }
    else if (gNextRaceHook && gNextRaceHook())
    {
        LoadNextRace();
        return;
    }
    // A reported race between machines ends the run once its results are in, as a race started
    // straight from the command line does.
    else if (states.mFrontEndUpdate && !(RaceIsBetweenMachines() && UnattendedRunReports()))
    {
        BeginLoading(states.mFrontEndInit, states.mFrontEndUpdate, states.mFrontEndDraw);
        return;
    }
    // Nothing to go back to: the program ends, and its shut-down pops the race's level.
    DebugPrintf("Race over; shutting down\n");
    const int exitCode = gRaceOverHook ? gRaceOverHook() : 0;
    GameUpdateFn = nullptr;
    Platform::PostQuit(exitCode);
}
