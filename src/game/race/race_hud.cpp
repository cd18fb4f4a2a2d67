#include "game/race/race_hud.h"
#include "game/race/race_phases.h"

#include "core/format.h"
#include "core/language_table.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"
#include "overlays/hud.h"
#include "pc/game_window.h"
#include "screens/race_end/race_screen_set.h"
#include "storage/files/strings/language_strings.h"

#include <algorithm>

namespace
{

sHudFrame RaceHudFrame()
{
    sHudFrame frame;
    const cRace* race = CurrentRace();
    // Before the start lights the counter runs up from its "none" value: far before the start.
    frame.raceFrame = gRaceState.mFrame < kNoRaceFrame / 2 ? kNoRaceFrame / 2 : gRaceState.mFrame;
    frame.startInterval = StartSequenceSeconds() * 60;
    frame.startLights = gRaceState.mPhase == eRacePhase::StartingLights;
    frame.demoLap = gRaceState.mPhase == eRacePhase::DemoLap;
    frame.leaving = (GameFlags & kGameFlagLeaving) != 0;
    frame.fadeLevel = (frame.leaving ? gRaceState.mFade.mScreenFactor : 1.0f) * HudFadeLevel();
    frame.viewCount = std::clamp(RaceCameraCount(), 0, kMaxHudViews);
    for (int v = 0; v < frame.viewCount; ++v)
    {
        const cRaceCamera& camera = RaceCamera(v);
        frame.views[v].bike = &camera.Target();
        frame.views[v].cameraMode = int32_t(camera.Mode());
    }
    if (race)
    {
        frame.bikes = &race->mBikes;
        frame.rules = &race->mRules;
    }
    return frame;
}

} // namespace

void LoadRaceHud(const cRace& race)
{
    // A race started straight from the command line has had no front end to load the texts.
    if (!LanguageTable::IsRegistered(0))
        LoadLanguageStrings(GetLanguageName(), 0);
    sHudLoad load;
    load.viewCount = std::clamp(RaceCameraCount(), 1, kMaxHudViews);
    load.demo = gGameSettings.Mode() == eGameMode::Demo;
    load.training = gGameSettings.Mode() == eGameMode::Training;
    char path[512];
    StrFormat(path, "track_archive|%s/%s.map", race.mTrack.Folder().c_str(), race.mTrack.Folder().c_str());
    load.mapPath = path;
    LoadHud(load);
}

void ResetRaceHud()
{
    ResetHud();
}

void UpdateRaceHud()
{
    if (CurrentRace())
        UpdateHud(RaceHudFrame());
}

void DrawRaceHud()
{
    if (CurrentRace())
        DrawHud(RaceHudFrame());
}

void ReleaseRaceHud()
{
    ReleaseHud();
}
