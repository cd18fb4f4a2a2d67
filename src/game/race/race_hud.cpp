#include "game/race/race_hud.h"
#include "game/race/race_phases.h"

#include "core/format.h"
#include "core/language_table.h"
#include "data/player_profile.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/race/slipstream.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "overlays/hud.h"
#include "pc/game_window.h"
#include "screens/race_end/race_screen_set.h"
#include "storage/files/strings/language_strings.h"

#include <algorithm>

namespace
{

// The bike of the player at a view's port; the watched bike when no local player rides at that port.
const cRaceBike& ViewPlayer(const cRace* race, int port, const cRaceBike& watched)
{
    for (int i = 0; race && i < race->mBikes.Count(); ++i)
        if (race->mBikes.Bike(i).GameData().PlayerPort() == port)
            return race->mBikes.Bike(i);
    return watched;
}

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
    frame.sideBySide = frame.viewCount > 0 && RaceCamera(0).SplitSideBySide();
    for (int v = 0; v < frame.viewCount; ++v)
    {
        const cRaceCamera& camera = RaceCamera(v);
        sHudView& view = frame.views[v];
        view.bike = &camera.Target();
        view.cameraMode = int32_t(camera.Mode());
        // The HUD of a view follows the choices of the player at that port, whichever bike it watches.
        if (const PlayerProfile* profile = ProfileOfRacer(ViewPlayer(race, v, *view.bike).GameData()))
        {
            view.opacity = float(std::clamp(profile->mHudOpacity, 0, 100)) * 0.01f;
            view.kmh = profile->mMetricSpeed;
        }
        view.assist = PlayerBlock(v).mPlayerAssist.Value() != 0;
        const size_t index = size_t(view.bike->Index());
        if (race && index < race->mSlipstreams.size())
            view.slipstream = Vector3Length(race->mSlipstreams[index].mDraft);
    }
    switch (gGameSettings.mScoringMode.Get())
    {
    case eScoringMode::ChampionshipFixedLength:
    case eScoringMode::Championship: frame.scoring = eHudScoring::Championship; break;
    case eScoringMode::Tag: frame.scoring = eHudScoring::Tag; break;
    case eScoringMode::Stunt: frame.scoring = eHudScoring::Stunt; break;
    default: frame.scoring = eHudScoring::Other; break;
    }
    frame.training = gGameSettings.Mode() == eGameMode::Training;
    if (race)
    {
        frame.bikes = &race->mBikes;
        frame.rules = &race->mRules;
        frame.sections = &race->mTrack.Sections();
        frame.reverseArrows = race->mTrack.Mirrored();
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
