#include "game/race/race_hud.h"
#include "game/race/race_phases.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/split_times.h"
#include "frontend/loading/wipe_clip.h"
#include "game/camera/race_camera.h"
#include "game/challenge/challenge_tuning.h"
#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"
#include "game/race/race_drawing.h"
#include "game/race/race_helmets.h"
#include "game/race/race_name_labels.h"
#include "game/race/race_scoring.h"
#include "game/race/race_state.h"
#include "game/race/slipstream.h"
#include "game/race/track_achievements.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "gen/text_ids.h"
#include "overlays/arcade_points.h"
#include "overlays/hud.h"
#include "pc/game_window.h"
#include "physics/bike/kv_bike.h"
#include "screens/race_end/race_screen_set.h"
#include "scripting/records/records.h"
#include "storage/files/strings/language_strings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace
{

constexpr int32_t kTicksPerSecond = 60;

// What the HUD keeps of the race between steps: every bike's helmets and achievements, each view's crash
// measures.
struct sRaceHudState
{
    cRaceHelmets mHelmets;
    cTrackAchievements mAchievements;
    std::vector<bool> mNewAchievement; ///< By race-bike index: the player's profile gained one this step
    std::array<sCrashMeasures, kMaxHudViews> mCrash{};
    bool mChoicesLogged = false; ///< The first drawn HUD has said which player choices it shows

    void Reset(size_t bikes)
    {
        mHelmets.Reset(bikes);
        mAchievements.Reset(bikes);
        mNewAchievement.assign(bikes, false);
    }
};
std::unique_ptr<sRaceHudState> gRaceHud;

// The crash limits sum their margins over the step's two half steps: [1] the impact accumulator, [2] slide,
// [3] roll rate, [4] upright in the air, [5] upright on the ground; [6] keeps its reset value.
sCrashMeasures CrashMeasuresOf(const cRaceBike& bike)
{
    sCrashMeasures m;
    if (const KvBike* body = bike.mPhysicalBike.Body())
    {
        const float* v = body->mImpactValues;
        m = {v[1], v[2], v[3], v[4], v[5], v[6]};
    }
    return m;
}

std::vector<const sRaceProgress*> BikeProgress(const cRace& race)
{
    std::vector<const sRaceProgress*> progress;
    progress.reserve(size_t(race.mBikes.Count()));
    for (int i = 0; i < race.mBikes.Count(); ++i)
        progress.push_back(&race.mBikes.Bike(i).mProgress);
    return progress;
}

// The step's achievements go into the profiles of the players who earned them; a replay or a demo earns none.
void StepAchievements(const cRace& race)
{
    std::vector<sAchievementBike> bikes;
    bikes.reserve(size_t(race.mBikes.Count()));
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        bikes.push_back({&bike.mProgress, bike.mCrash.mCrashed, bike.Type() != eBikeType::Ghost});
    }
    gRaceHud->mAchievements.Step(bikes);
    const bool counts = !(GameFlags & kGameFlagReplay) && gGameSettings.Mode() != eGameMode::Demo;
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const size_t index = size_t(i);
        gRaceHud->mNewAchievement[index] = false;
        const uint32_t earned = gRaceHud->mAchievements.EarnedLastStep(index);
        const cRaceBike& bike = race.mBikes.Bike(i);
        const int port = bike.GameData().PlayerPort();
        if (!counts || !earned || bike.Type() != eBikeType::Human || port < 0 || race.mTrackId < 0 ||
            race.mTrackId >= kTrackCount)
            continue;
        uint32_t& mask = GetPlayerProfile(port).mAchievements[race.mTrackId];
        gRaceHud->mNewAchievement[index] = (earned & ~mask) != 0;
        mask |= earned;
    }
}

// A race against the clock (a time limit, or any stunt race) ends that many steps after the start.
int32_t RaceEndFrame(eHudScoring scoring)
{
    if (gGameSettings.mRaceEnd.Get() != eRaceEnd::TimeLimit && scoring != eHudScoring::Stunt)
        return -1;
    return std::max(0, gGameSettings.mTimeLimit.Value()) * kTicksPerSecond;
}

// The bike of the player at a view's port; the watched bike when no local player rides at that port.
const cRaceBike& ViewPlayer(const cRace* race, int port, const cRaceBike& watched)
{
    for (int i = 0; race && i < race->mBikes.Count(); ++i)
        if (race->mBikes.Bike(i).GameData().PlayerPort() == port)
            return race->mBikes.Bike(i);
    return watched;
}

// What the start lights of a race of several players announce: the scoring, where it is not the plain race.
int32_t ScoringAnnouncement()
{
    if (!gGameSettings.IsMultiplayerMode() || !gGameSettings.mMessages.mStartGridScoringMode.Value())
        return -1;
    switch (gGameSettings.mScoringMode.Get())
    {
    case eScoringMode::ChampionshipFixedLength: return TextId::kModeRace;
    case eScoringMode::Stunt: return TextId::kModeStunt;
    case eScoringMode::Tag: return TagModeTextId(gGameSettings.mTagMode.Get());
    default: return -1;
    }
}

sHudFrame RaceHudFrame()
{
    sHudFrame frame;
    const cRace* race = CurrentRace();
    // Before the start lights the counter runs up from its "none" value: far before the start.
    frame.raceFrame = gRaceState.mFrame < kNoRaceFrame / 2 ? kNoRaceFrame / 2 : gRaceState.mFrame;
    frame.startInterval = StartSequenceSeconds() * 60;
    frame.startLights = gRaceState.mPhase == eRacePhase::StartingLights;
    frame.startLightsOn = gGameSettings.mPhases.mStartingLights.Value();
    frame.pitLaneStart = gGameSettings.mPitLaneStart.Value();
    frame.demoLap = gRaceState.mPhase == eRacePhase::DemoLap;
    frame.leaving = (GameFlags & kGameFlagLeaving) != 0;
    frame.quietPoints = (GameFlags & (kGameFlagReplay | kGameFlagSessionOver | kGameFlagPaused)) != 0;
    frame.fadeLevel = (frame.leaving ? gRaceState.mFade.mScreenFactor : 1.0f) * HudFadeLevel();
    frame.viewCount = std::clamp(RaceCameraCount(), 0, kMaxHudViews);
    frame.sideBySide = frame.viewCount > 0 && RaceCamera(0).SplitSideBySide();
    for (int v = 0; v < frame.viewCount; ++v)
    {
        const cRaceCamera& camera = RaceCamera(v);
        sHudView& view = frame.views[v];
        view.bike = &camera.Target();
        view.cameraMode = int32_t(camera.Mode());
        view.returnMode = camera.ReturnMode() == eCameraMode::None ? -1 : int32_t(camera.ReturnMode());
        // The HUD of a view follows the choices of the player at that port, whichever bike it watches.
        if (const PlayerProfile* profile = ProfileOfRacer(ViewPlayer(race, v, *view.bike).GameData()))
        {
            view.opacity = float(std::clamp(profile->mHudOpacity, 0, 100)) * 0.01f;
            view.kmh = profile->mMetricSpeed;
            if (v == 0)
            {
                frame.speedometer = profile->mShowSpeedometer;
                frame.mapSetting = int32_t(profile->mMap);
            }
        }
        view.assist = PlayerBlock(v).mPlayerAssist.Value() != 0;
        const size_t index = size_t(view.bike->Index());
        if (race && index < race->mSlipstreams.size())
            view.slipstream = Vector3Length(race->mSlipstreams[index].mDraft);
        if (gRaceHud)
        {
            gRaceHud->mCrash[size_t(v)] = CrashMeasuresOf(*view.bike);
            view.crashMeasures = &gRaceHud->mCrash[size_t(v)];
            view.helmets = gRaceHud->mHelmets.Slots(index);
            view.newAchievement = index < gRaceHud->mNewAchievement.size() && gRaceHud->mNewAchievement[index];
        }
        if (race)
            view.tagScore = ShownTagScore(*race, *view.bike);
    }
    switch (gGameSettings.mScoringMode.Get())
    {
    case eScoringMode::ChampionshipFixedLength:
    case eScoringMode::Championship: frame.scoring = eHudScoring::Championship; break;
    case eScoringMode::Tag: frame.scoring = eHudScoring::Tag; break;
    case eScoringMode::Stunt: frame.scoring = eHudScoring::Stunt; break;
    default: frame.scoring = eHudScoring::Other; break;
    }
    frame.raceEndFrame = RaceEndFrame(frame.scoring);
    frame.scoringText = ScoringAnnouncement();
    if (race)
        if (const TrackData* track = GetTrackData(race->mTrackId); track && track->mName.Text())
            frame.trackName = track->mName.Text();
    // A stunt race's clock is the first view's bike's own, which each human lap extends.
    if (race && frame.scoring == eHudScoring::Stunt && frame.viewCount > 0)
    {
        const size_t index = size_t(frame.views[0].bike->Index());
        if (index < race->mScoring.mArcade.size())
            frame.raceEndFrame = race->mScoring.mArcade[index].mTimeLimit;
    }
    frame.training = gGameSettings.Mode() == eGameMode::Training;
    switch (gGameSettings.Mode())
    {
    case eGameMode::Practice:
    case eGameMode::Preview:
    case eGameMode::Training:
    case eGameMode::TimeTrial: frame.practiceLike = true; break;
    default: break;
    }
    if (race)
    {
        frame.bikes = &race->mBikes;
        frame.rules = &race->mRules;
        frame.splitTargets = &race->mSplitTargets;
        frame.sections = &race->mTrack.Sections();
        frame.reverseArrows = race->mTrack.Mirrored();
        frame.reversedMap = RenderCheats().On(eCheat::ReverseTrack);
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
    load.ignoreSpline = gChallengeTuning.mIgnoreSpline.Value();
    char path[512];
    StrFormat(path, "track_archive|%s/%s.map", race.mTrack.Folder().c_str(), race.mTrack.Folder().c_str());
    load.mapPath = path;
    StrFormat(path, "track_archive|%s/%s_startlights.tex", race.mTrack.Folder().c_str(), race.mTrack.Folder().c_str());
    load.startLightsPath = path;
    const TrackData* track = GetTrackData(race.mTrackId);
    load.street = track && track->mTrackType != GameType::Kv;
    // Each split point's piece of the map: the piece of the section its node lies in.
    const TrackSpline& spline = race.mTrack.Spline();
    const sSplitTable& splits = race.mTrack.Splits();
    for (int32_t s = 0; s < std::min(splits.mCount, 4) && spline.Count() > 0; ++s)
    {
        const int32_t node = (int32_t(spline.StartSegment()) + int32_t(splits.mEntry[s])) % spline.Count();
        const int section = race.mTrack.Sections().SectionAt(node);
        load.splitPieces[s] = section >= 0 ? race.mTrack.Sections().Section(section).mName : -1;
    }
    // The points display names each stunt in the language of the texts just loaded.
    static const char* stuntNames[kStuntTypes] = {};
    for (int e = 0; e < kArcadeEvents; ++e)
        stuntNames[e] = LanguageTable::GetString(ArcadeEventTextId(eArcadeEvent(e)));
    SetStuntNames(stuntNames);
    load.pictures = RaceDrawingSeen();
    load.startLights = gGameSettings.mPhases.mStartingLights.Value() && !gGameSettings.mPitLaneStart.Value();
    load.countdown = load.training || gGameSettings.mScoringMode.Get() == eScoringMode::Stunt;
    gRaceHud = std::make_unique<sRaceHudState>();
    gRaceHud->Reset(size_t(race.mBikes.Count()));
    LoadHud(load);
    LoadWipeClip(!track || track->mTrackType == GameType::Kv);
}

void ResetRaceHud()
{
    if (gRaceHud)
    {
        const cRace* race = CurrentRace();
        gRaceHud->Reset(race ? size_t(race->mBikes.Count()) : 0);
    }
    ResetRiderNameLabels();
    ResetHud();
}

void UpdateRaceHud()
{
    const cRace* race = CurrentRace();
    if (!race)
        return;
    if (gRaceHud)
    {
        gRaceHud->mHelmets.Step(BikeProgress(*race), race->mRules, gRaceState.mFrame);
        StepAchievements(*race);
    }
    // The overlays only show what the race holds: a race nobody sees leaves them standing.
    if (!RaceDrawingSeen())
        return;
    AgeRiderNameLabels();
    UpdateHud(RaceHudFrame());
}

void DrawRaceHud()
{
    if (!CurrentRace())
        return;
    const sHudFrame frame = RaceHudFrame();
    if (gRaceHud && !gRaceHud->mChoicesLogged && frame.viewCount > 0)
    {
        gRaceHud->mChoicesLogged = true;
        DebugPrintf("Race HUD of view 0: opacity %d%%, km/h %d, speedometer %d, map %d\n",
                    int32_t(std::lround(frame.views[0].opacity * 100.0f)), frame.views[0].kmh ? 1 : 0,
                    frame.speedometer ? 1 : 0, frame.mapSetting);
    }
    DrawHud(frame);
}

void DrawRaceCockpits()
{
    if (CurrentRace())
        DrawCockpitDisplays(RaceHudFrame());
}

void ReleaseRaceHud()
{
    ReleaseHud();
    ReleaseWipeClip();
    gRaceHud.reset();
}

void UpdateSplitTargets(cRace& race)
{
    const eGameMode mode = gGameSettings.Mode();
    const bool qualifying = mode == eGameMode::KvQualify || mode == eGameMode::ExQualify;
    const auto& order = race.mBikes.CurrentRaceOrder();
    const int32_t best =
        qualifying && !race.mTrack.Reversed() && !order.empty() ? order.front()->mProgress.mLaps.mBestLap : kNoTime;
    race.mSplitTargets = ScaleSplitTimes(SplitTimesOfTrack(race.mTrackId), best);
    DebugPrintf("Split targets: %d %d %d %d, lap %d\n", race.mSplitTargets.mSplit[0], race.mSplitTargets.mSplit[1],
                race.mSplitTargets.mSplit[2], race.mSplitTargets.mSplit[3], race.mSplitTargets.mLap);
}
