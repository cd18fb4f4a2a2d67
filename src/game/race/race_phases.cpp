#include "game/race/race_phases.h"

#include "game/camera/race_camera.h"
#include "game/cutscene/cut_scene_race.h"
#include "game/race/start_placement.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "screens/framework/screen.h"
#include "screens/framework/screen_stack.h"
#include "screens/race_end/race_screen_set.h"

#include "pc/controller_ports.h"
#include "tweak/tweak.h"

#include <cmath>

namespace
{

// The start, accept and escape buttons: any of them skips what waits for a screen.
constexpr uint32_t kStartButtons = kButtonStart | kButtonEscape | kButtonAccept;

struct sPhaseTuning
{
    IntTweakVariable mStartInterval{3, "game/state/start_sequence_interval_time", 3, 100}; ///< Seconds
    // The logo wipe's speed sets how long a swiped transition takes (half the wipe each side of the change).
    FloatTweakVariable mLogoWipeSpeed{0.012f, "overlays/logowipe/speed", 0.0f, 0.1f};
};
sPhaseTuning gPhaseTuning;

bool StartButtonPressed()
{
    for (int port = 0; port < gControllerPortCount; ++port)
        if (gControllerPorts[port] && (gControllerPorts[port]->mPressed & kStartButtons))
            return true;
    return false;
}

bool AnyRaceScreenShown()
{
    for (int32_t layer = 0; layer < ScreenLayer::kCount; ++layer)
        if (GetLayerScreen(layer))
            return true;
    return false;
}

const BoolTweakVariable* PhaseSwitch(eRacePhase phase)
{
    const sPhaseSettings& phases = gGameSettings.mPhases;
    switch (phase)
    {
    case eRacePhase::Scenery: return &phases.mScenery;
    case eRacePhase::DemoLap: return &phases.mDemoLap;
    case eRacePhase::PreRaceCutScene: return &phases.mPreRaceCutScene;
    case eRacePhase::StartingGrid: return &phases.mStartingGrid;
    case eRacePhase::UmbrellaGirls: return &phases.mUmbrellaGirls;
    case eRacePhase::SpinCamera: return &phases.mSpinCamera;
    case eRacePhase::StartingLights: return &phases.mStartingLights;
    case eRacePhase::PostRaceCutScene: return &phases.mPostRaceCutScene;
    case eRacePhase::Replay: return &phases.mReplay;
    default: return nullptr;
    }
}

bool IsSwitchedOff(eRacePhase phase)
{
    const BoolTweakVariable* on = PhaseSwitch(phase);
    return on && !on->Value();
}

void ClearTransition()
{
    gRaceState.mTransition.mActive = false;
    gRaceState.mTransition.mEndFrame = 0;
}

void TimedEnd(int32_t steps, bool swipe)
{
    gRaceState.mTransition.mActive = true;
    gRaceState.mTransition.mEndFrame = gRaceState.mFrame + steps;
    gRaceState.mTransition.mSwipePending = swipe;
}

void StartClockAtZero()
{
    gRaceState.mFrame = 0;
    gRaceState.mClock = 0.0f;
}

// The second race bike, which the demo lap follows; null when the race has fewer.
const cRaceBike* DemoLapBike()
{
    const cRace* race = CurrentRace();
    return race && race->mBikes.Count() > 1 ? &race->mBikes.Bike(1) : nullptr;
}

void EnterRacing()
{
    if (gRaceState.mFrame < 0 || gGameSettings.Mode() == eGameMode::Practice)
        StartClockAtZero();
    cRace* race = CurrentRace();
    if (race && race->mBikes.Count() > 0)
        PlaceFirstBikeForSession(*race, race->mBikes.Bike(0));
    StartRaceCameras();
}

bool SessionEndsAfterScene(eGameMode mode)
{
    return mode == eGameMode::Practice || mode == eGameMode::KvQualify;
}

void EnterPhase(eRacePhase previous)
{
    gRaceState.mPendingPhase = eRacePhase::SetUp;
    if (previous == eRacePhase::PreRaceCutScene || previous == eRacePhase::PostRaceCutScene)
        StopRaceCutScene();
    const eGameMode mode = gGameSettings.Mode();
    const int32_t interval = StartSequenceSeconds() * 60;
    switch (gRaceState.mPhase)
    {
    case eRacePhase::Scenery:
        if (mode == eGameMode::KvQualify || mode == eGameMode::SplitScreen)
            StartClockAtZero();
        break;
    case eRacePhase::DemoLap:
        // The transition that led here has ended; left active, it would skip the lap on the next step.
        ClearTransition();
        // The lap follows the second bike; without one there is no lap to show.
        if (!DemoLapBike())
            AdvanceRacePhase();
        break;
    case eRacePhase::PreRaceCutScene:
        ClearTransition();
        if (mode == eGameMode::Practice)
            StartClockAtZero();
        if (cRace* race = CurrentRace())
            StartRaceCutScene(*race, 0);
        break;
    case eRacePhase::StartingGrid:
        if (mode == eGameMode::Demo)
            TimedEnd(interval, false);
        else
            ClearTransition();
        break;
    case eRacePhase::UmbrellaGirls:
    case eRacePhase::SpinCamera:
        TimedEnd(interval, true);
        StartGridCameras();
        break;
    case eRacePhase::StartingLights:
        gRaceState.mClock = -float(StartSequenceSeconds());
        gRaceState.mFrame = -interval;
        gRaceState.mTransition.mEndFrame = 0;
        gRaceState.mTransition.mActive = true; // no network session exists to hold the start
        StartRaceCameras();
        break;
    case eRacePhase::Racing:
        ClearTransition();
        EnterRacing();
        break;
    case eRacePhase::PostRaceCutScene: {
        ClearTransition();
        cRace* race = CurrentRace();
        // Without a garage scene to play first, practice and qualifying end their session at once.
        if (!(race && StartRaceCutScene(*race, 1)) && SessionEndsAfterScene(mode))
            EndRaceSessionNow();
        break;
    }
    case eRacePhase::Replay: ClearTransition(); break;
    default: break;
    }
}

// A cut scene's phase ends with the scene, or at once without one. The scene ends on a cut, with no fade:
// the race stands still while it plays, and a fade would add steps that a race without the scene lacks.
void UpdateCutScenePhase(bool start)
{
    if (!RaceCutScenePlaying())
        StartPhaseFade();
    else if (RaceCutSceneFinished() || start)
        AdvanceRacePhase();
}

} // namespace

bool PhaseEndsWithScreens(eRacePhase phase)
{
    return phase == eRacePhase::Scenery || phase == eRacePhase::StartingGrid;
}

int32_t PhaseTransitionSteps()
{
    const float speed = gPhaseTuning.mLogoWipeSpeed.Value();
    if (!(speed > 0.0f))
        return 1;
    const int32_t steps = int32_t(0.5f / speed);
    return steps > 0 ? steps : 1;
}

int32_t StartSequenceSeconds()
{
    return gPhaseTuning.mStartInterval.Value();
}

eRacePhase RacingSubPhase(const RaceBikeList& bikes)
{
    bool anyFinished = false;
    bool humanRacing = false;
    bool netHumanRacing = false;
    bool otherRacing = false;
    for (int i = 0; i < bikes.Count(); ++i)
    {
        const cRaceBike& bike = bikes.Bike(i);
        const bool finished = bike.HasFinishedRace();
        anyFinished |= finished;
        if (finished)
            continue;
        switch (bike.Type())
        {
        case eBikeType::Human: humanRacing = true; break;
        case eBikeType::HumanNet: netHumanRacing = true; break;
        default: otherRacing = true; break;
        }
    }
    if (!anyFinished)
        return eRacePhase::Racing;
    if (humanRacing)
        return eRacePhase::LeaderFinished;
    if (netHumanRacing)
        return eRacePhase::HumansFinished;
    if (otherRacing)
        return eRacePhase::AllPlayersFinished;
    return eRacePhase::AllFinished;
}

void RequestRacePhase(eRacePhase phase, bool withTransition)
{
    gRaceState.mPendingPhase = phase;
    if (withTransition)
        StartPhaseFade();
}

void StartPhaseFade()
{
    const int32_t n = PhaseTransitionSteps();
    sPhaseTransition& transition = gRaceState.mTransition;
    if (transition.mActive && int64_t(transition.mEndFrame) - gRaceState.mFrame <= n - 1)
        return;
    transition.mActive = true;
    transition.mEndFrame = gRaceState.mFrame + n - 1;
    transition.mSwipePending = true;
}

void AdvanceRacePhase()
{
    const eRacePhase previous = gRaceState.mPhase;
    gRaceState.mPreviousPhase = previous;
    int32_t candidate =
        gRaceState.mPendingPhase != eRacePhase::SetUp ? int32_t(gRaceState.mPendingPhase) : int32_t(previous) + 1;
    while (IsSwitchedOff(eRacePhase(candidate)))
        ++candidate;
    gRaceState.mPhase = eRacePhase(candidate);
    EnterPhase(previous);
}

void UpdateRacePhase()
{
    sPhaseTransition& transition = gRaceState.mTransition;
    if (transition.mActive)
    {
        const int32_t n = PhaseTransitionSteps();
        // The swipe itself is the front end's; only its timing is kept here.
        if (transition.mSwipePending && int64_t(gRaceState.mFrame) - transition.mEndFrame > -n)
            transition.mSwipePending = false;
        if (gRaceState.mFrame >= transition.mEndFrame)
            AdvanceRacePhase();
        return;
    }
    const bool start = StartButtonPressed();
    switch (gRaceState.mPhase)
    {
    case eRacePhase::SetUp: AdvanceRacePhase(); break;
    case eRacePhase::DemoLap: {
        const cRaceBike* bike = DemoLapBike();
        if (start || !bike || bike->mProgress.mLap == 2)
            StartPhaseFade();
        break;
    }
    case eRacePhase::Scenery:
        // An in-race screen that waits (for the network's players, the qualifying monitor) ends the scenery
        // when it is done; with no such screen shown nothing would, and the race would never start.
        if (!AnyRaceScreenShown())
            StartPhaseFade();
        break;
    case eRacePhase::PreRaceCutScene: UpdateCutScenePhase(start); break;
    case eRacePhase::PostRaceCutScene:
        // Practice and qualifying end their session once their garage scene is over; the session's end
        // leads on from there.
        if (SessionEndsAfterScene(gGameSettings.Mode()) && RaceCutScenePlaying() && (RaceCutSceneFinished() || start))
        {
            StopRaceCutScene();
            EndRaceSessionNow();
        }
        else
            UpdateCutScenePhase(start);
        break;
    default:
        if (IsRacingPhase(gRaceState.mPhase))
        {
            const cRace* race = CurrentRace();
            if (!race)
                break;
            if (gGameSettings.Mode() == eGameMode::SplitScreen && gRaceState.mPhase == eRacePhase::AllFinished &&
                gGameSettings.mScoringMode.Get() == eScoringMode::Championship)
                break;
            gRaceState.mPhase = RacingSubPhase(race->mBikes);
        }
        break;
    }
}
