#include "game/race/race_update.h"
#include "game/race/race_hud.h"
#include "game/race/race_net_link.h"

#include "game/ai/ai_tuning.h"
#include "game/camera/player_cameras.h"
#include "game/camera/race_camera.h"
#include "game/challenge/challenge_race.h"
#include "game/cutscene/cut_scene_race.h"
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/race/autotest_records.h"
#include "game/race/pit_box.h"
#include "game/race/race_drawing.h"
#include "game/race/race_end.h"
#include "game/race/race_phases.h"
#include "game/race/race_rumble.h"
#include "game/race/race_scoring.h"
#include "game/race/race_screens.h"
#include "game/race/race_sound_feed.h"
#include "game/race/slipstream.h"
#include "game/race/start_placement.h"
#include "game/race/unattended_run.h"
#include "game/replay/replay_recording.h"
#include "game/replay/replay_viewer.h"
#include "game/settings/game_settings.h"
#include "screens/race_end/race_screen_set.h"

#include "core/debug_output.h"
#include "frontend/loading/logo_wipe.h"

#include "pc/controller_ports.h"
#include "physics/world.h"
#include "tweak/tweak.h"

#include <algorithm>

namespace
{

constexpr int kFastRaceSteps = 4;
constexpr int32_t kFadeStep = 8;
constexpr float kFadeInRise = 0.0333f;
constexpr int32_t kOncePerRaceSteps = 11;
constexpr int32_t kCatchUpFrames = 2; // a counter further behind its target advances two frames a step
constexpr int32_t kJumpFrames = 60;   // further behind than this, it jumps
constexpr int32_t kDemoRaceFrames = 3600;
constexpr int32_t kDemoBlinkPeriod = 100;
constexpr uint32_t kDemoLeaveButtons = kButtonStart | kButtonEscape | kButtonAccept;

struct sRaceControlTuning
{
    BoolTweakVariable mFast{false, "game/fast"};
    IntTweakVariable mRaceEndTimeout{30, "game/race_end_timeout", 0, 3600}; ///< Seconds
};
sRaceControlTuning gRaceControl;

bool IsLeaving()
{
    return (GameFlags & kGameFlagLeaving) != 0;
}

// Every bike's body starts its tick, and its per-step values start from nothing.
void ResetBikeStepInputs(cRace& race)
{
    for (int i = 0; i < race.mBikes.Count(); ++i)
        race.mBikes.Bike(i).BeginStep();
}

bool AiDrives(const cRaceBike& bike)
{
    if (bike.Type() == eBikeType::Ai || bike.Type() == eBikeType::AiNet)
        return true;
    // A local human who has finished is ridden home by the computer; the debug switch and a rolling
    // start's first lap may hand it the bike before.
    return bike.Type() == eBikeType::Human &&
           (bike.HasFinishedRace() || gAILine.mAIControlHuman.Value() || RollingStartAiDrives(bike));
}

// What drives a bike this step: its computer rider or its controller port; a lone player's bike answers
// to every port, so that the keyboard and a pad ride it alike. The rider runs for every
// bike, into a scratch record when it does not drive, so that its smoothing stays warm.
Input BikeInput(cRace& race, const cRaceBike& bike)
{
    Input input;
    const size_t index = size_t(bike.Index());
    cAIRider* rider = index < race.mAIRiders.size() ? race.mAIRiders[index].get() : nullptr;
    if (rider)
        UpdateAIRider(*rider, input);
    if (const Input* played = ReplayInputFor(bike))
        return *played;
    // A bike another machine simulates rides on the controls that machine last sent.
    if (bike.Type() == eBikeType::HumanNet || bike.Type() == eBikeType::AiNet)
    {
        Input remote;
        static_cast<MiniButtonState&>(remote) = bike.mControls.mRemoteControls;
        return remote;
    }
    if (AiDrives(bike))
        return input;
    if (bike.Type() == eBikeType::Human)
    {
        const int port = bike.GameData().PlayerPort();
        if (port >= 0 && port < gControllerPortCount && gControllerPorts[port])
        {
            // The port is read once per game update, which runs four race steps in fast mode: the press
            // edge is taken against the bike's last step, as a replay decodes it, so that a gear press
            // lasts one step however many steps the update runs.
            Input own = *gControllerPorts[port];
            if (LocalPlayerBikes(race) == 1)
                AddOtherPorts(own, port);
            own.mPressed = own.mButtons & ~bike.mControls.mInput.mButtons;
            return own;
        }
    }
    return Input{};
}

// From the racing phases on, a player who rides the bike moves the cameras on it with the view button,
// and a long crash or the finish moves them by itself; a replay's cameras are the viewer's.
void UpdateBikeCameras(const cRace& race, cRaceBike& bike)
{
    if (!IsRacingPhase(gRaceState.mPhase) || (GameFlags & kGameFlagReplay) || bike.Type() != eBikeType::Human)
        return;
    if (!AiDrives(bike))
    {
        sPlayerCameraInput input;
        input.mChangeView = (bike.mControls.mInput.mPressed & kButtonAction3) != 0;
        // The rear-view control (the generic button or key, event bit 4) looks back while it is held.
        input.mLookBack = (bike.mControls.mInput.mButtons & kButtonAction4) != 0;
        UpdatePlayerCameras(bike, input);
    }
    UpdateFinishCameras(bike, race.mBikes);
}

std::vector<sRaceProgress*> RaceProgressOf(cRace& race)
{
    std::vector<sRaceProgress*> progress;
    progress.reserve(size_t(race.mBikes.Count()));
    for (int i = 0; i < race.mBikes.Count(); ++i)
        progress.push_back(&race.mBikes.Bike(i).mProgress);
    return progress;
}

bool EndsAtPitBox(eGameMode mode)
{
    return mode == eGameMode::Practice || mode == eGameMode::KvQualify || mode == eGameMode::ExQualify;
}

// A practice or qualifying rider who rides back into the pit box ends the session through the post-race
// phase.
void WatchPitBoxes(cRace& race)
{
    if (!EndsAtPitBox(gGameSettings.Mode()) || !IsRacingPhase(gRaceState.mPhase) || (GameFlags & kGameFlagReplay) ||
        gRaceState.mPendingPhase != eRacePhase::SetUp)
        return;
    std::vector<sPitBoxWatch>& boxes = race.mScoring.mPitBoxes;
    const Vector3 box = race.mTrack.PitStart().mPosition;
    for (int i = 0; i < race.mBikes.Count() && size_t(i) < boxes.size(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        // The pose's velocity is a step's displacement, sixty steps a second.
        const float speed = Vector3Length(bike.mPose.mVelocity) * 60.0f;
        if (bike.Type() == eBikeType::Human && EntersPitBox(boxes[size_t(i)], bike.mPose.mPosition, speed, box))
        {
            DebugPrintf("Bike %d rode into the pit box: the session ends\n", i);
            // A session that ends by its event stops every bike where it stands.
            if (race.mRules.mEnd == eRaceEndRule::Event)
                EndRunWhereTheyStand(RaceProgressOf(race), gRaceState.mFrame);
            RequestRacePhase(eRacePhase::PostRaceCutScene, true);
            return;
        }
    }
}

// The bikes' own update after the physics tick, between the body's read-back and the controls for
// the next tick; then the standings.
void UpdateRaceBikes(cRace& race)
{
    sBikeStep step;
    step.mFrame = gRaceState.mFrame;
    step.mLeaderFinished = race.mBikes.LeaderFinished();
    step.mTrack = &race.mTrack;
    step.mSections = &race.mTrack.Sections();
    step.mBikes = &race.mBikes;
    step.mWipeTicks = PhaseTransitionSteps();
    StepRaceWipes();
    step.mViews = &RaceWipes();
    step.mTagRace = gGameSettings.mScoringMode.Get() == eScoringMode::Tag;
    race.mAI.mFrame = gRaceState.mFrame;
    race.mAI.mPhase = int32_t(gRaceState.mPhase);
    race.mAI.mCutScene = (GameFlags & kGameFlagCutScene) != 0;
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        cRaceBike& bike = race.mBikes.Bike(i);
        bike.mPhysicalBike.ReadBack();
        bike.Update(step);
    }
    // The controls for the next tick, once every bike knows where it is.
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        cRaceBike& bike = race.mBikes.Bike(i);
        bike.UpdateInput(BikeInput(race, bike));
        bike.mPhysicalBike.ApplyControls();
        UpdateBikeCameras(race, bike);
    }
    StopAtDistance(RaceProgressOf(race), gRaceState.mFrame, race.mRules);
    race.mBikes.UpdateStandings();
    WatchPitBoxes(race);
}

// A player leaves a finished race from its results. A run that nobody watches and that waits for a report
// or further races leaves it once every bike is home, or "game/race_end_timeout" after the first finish.
void LeaveFinishedRace(cRace& race)
{
    if (!UnattendedRunLeavesFinishedRaces() || IsLeaving() || (GameFlags & kGameFlagReplay) ||
        !IsRacingPhase(gRaceState.mPhase) || gRaceState.mPhase == eRacePhase::Racing)
        return;
    bool allFinished = true;
    int32_t firstFinish = INT32_MAX;
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        allFinished &= bike.HasFinishedRace();
        if (bike.mProgress.mFinishFrame >= 0)
            firstFinish = std::min(firstFinish, bike.mProgress.mFinishFrame);
    }
    // Between machines the run waits for the host's word on every result.
    allFinished &= ConfirmedResultsComplete();
    const int32_t timeout = RaceEndTimeoutSeconds() * 60;
    const bool timedOut = timeout > 0 && firstFinish != INT32_MAX && gRaceState.mFrame - firstFinish >= timeout;
    if (allFinished || timedOut)
        LeaveRace();
}

void LeaveDemoRace()
{
    if (gGameSettings.Mode() != eGameMode::Demo || IsLeaving())
        return;
    for (int port = 0; port < gControllerPortCount; ++port)
        if (gControllerPorts[port] && (gControllerPorts[port]->mButtons & kDemoLeaveButtons))
        {
            GameFlags |= kGameFlagLeaving | kGameFlagToAttract;
            return;
        }
    if (gRaceState.mFrame > kDemoRaceFrames)
        GameFlags |= kGameFlagLeaving | kGameFlagToAttract;
}

sCameraStep CameraStep()
{
    sCameraStep step;
    step.mRaceFrame = gRaceState.mFrame;
    step.mRacePhase = int32_t(gRaceState.mPhase);
    step.mSplitSideBySide = gRaceState.mSplitSideBySide;
    if (IsReplayViewing())
        step.mReplayViewingState = int32_t(ReplayViewingState());
    return step;
}

void RunRaceStep(cRace& race)
{
    PlayReplayFrame();
    if (GameFlags & kGameFlagPaused)
    {
        UpdateRaceCameras(true, CameraStep());
        return;
    }
    // A race being left stands still while its picture fades: the fade lasts as many steps as it takes
    // frames to draw, so a race that went on moving would end in a state that depends on the drawing.
    if (IsLeaving())
    {
        UpdateRaceCameras(false, CameraStep());
        UpdateRaceHud();
        WatchUnattendedRun();
        return;
    }
    // A cut scene only shows: the race waits for it, its cameras and its phase going on, and the wipe
    // that hid the cut into it runs out (left standing with the race, it would cover the whole scene).
    if (RaceCutScenePlaying() && !gRaceState.mTransition.mActive)
    {
        StepRaceWipes();
        StepRaceCutScene(kRaceStepSeconds);
        if (RaceCutSceneMovesRiders())
            UpdateRaceRiders(race.mBikes, &race.mTrack);
        UpdateRaceCameras(false, CameraStep());
        UpdateRacePhase();
        WatchUnattendedRun();
        return;
    }
    ResetBikeStepInputs(race);
    PhysicsTick(kRaceStepSeconds);
    UpdateRaceBikes(race);
    StepRaceScoring(race);
    if (IsRacingPhase(gRaceState.mPhase) && !(GameFlags & kGameFlagReplay))
        UpdateChallenge(race);
    UpdateRaceRumble(race);
    UpdateSlipstreams(race);
    UpdateRaceRiders(race.mBikes, &race.mTrack);
    if (race.mDrawing)
        RunRaceEffects(*race.mDrawing, race);
    UpdateRaceCameras(false, CameraStep());
    if (race.mDrawing)
        RunRaceScreenEffects(*race.mDrawing);
    UpdateRaceHud();
    if (race.mAiBikes > 0 && race.mAIGroups)
        race.mAIGroups->Update();
    if (!IsLeaving())
    {
        UpdateRaceNetLink();
        AdvanceRaceFrame();
        UpdateRacePhase();
        gRaceState.mClock += kRaceStepSeconds;
        race.mMovingAssets.Update(kRaceStepSeconds);
    }
    RecordReplayFrame();
    WatchUnattendedRun();
    RecordAutotestRace();
}

void MoveScreenFade()
{
    sScreenFade& fade = gRaceState.mFade;
    if (fade.mTarget > fade.mLevel)
        fade.mLevel = std::min(fade.mLevel + kFadeStep, 255);
    else if (fade.mTarget < fade.mLevel)
        fade.mLevel = std::max(fade.mLevel - kFadeStep, 0);
    fade.mFadeIn = std::min(fade.mFadeIn + kFadeInRise, 1.0f);
    fade.mScreenFactor = 1.0f - float(fade.mLevel) / 255.0f;
    fade.mCombinedFactor = fade.mScreenFactor * fade.mFadeIn;
}

void BlinkDemoPrompt()
{
    if (gGameSettings.Mode() != eGameMode::Demo)
        return;
    const int32_t before = gRaceState.mControl.mDemoBlink++;
    if (before >= kDemoBlinkPeriod && !IsLeaving())
        gRaceState.mControl.mDemoBlink = 0;
}

} // namespace

int LocalPlayerBikes(const cRace& race)
{
    int count = 0;
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        count += bike.Type() == eBikeType::Human && bike.GameData().PlayerPort() >= 0 ? 1 : 0;
    }
    return count;
}

int32_t RaceEndTimeoutSeconds()
{
    return gRaceControl.mRaceEndTimeout.Value();
}

void AdvanceRaceFrame()
{
    int32_t& frame = gRaceState.mFrame;
    const int32_t target = gRaceState.mNetTargetFrame;
    ++frame;
    if (target == kNoRaceFrame)
        return;
    const int64_t behind = int64_t(target) - frame;
    if (behind > kCatchUpFrames && frame != 0)
        ++frame;
    if (int64_t(target) - frame > kJumpFrames)
        frame = (frame <= 0 && target > 0) ? 0 : target;
}

void RaceControl()
{
    sRaceControlState& control = gRaceState.mControl;
    if (!control.mOncePerRaceDone && ++control.mStepsSinceReset >= kOncePerRaceSteps)
    {
        // The replay folder check would run here; nothing stores replays yet.
        control.mOncePerRaceDone = true;
        control.mStepsSinceReset = 0;
    }
    if (gRaceState.mPhase >= eRacePhase::Racing && !control.mRecordingStarted && !(GameFlags & kGameFlagReplay))
    {
        control.mRecordingStarted = true;
        StartRaceRecording();
    }
    if (gRaceState.mPhase >= eRacePhase::HumansFinished)
        GameFlags |= kGameFlagSessionOver;
    if (cRace* race = CurrentRace())
        LeaveFinishedRace(*race);

    sScreenFade& fade = gRaceState.mFade;
    fade.mTarget = (GameFlags & (kGameFlagFadeOut | kGameFlagLeaving)) ? 255 : 0;
    if (IsLeaving() && fade.mTarget == 255 && fade.mLevel == 255 && control.mDrawnAtFullFade > 3)
    {
        EndRace();
        return;
    }
    LeaveDemoRace();
}

void RaceUpdate()
{
    HandleReplayKeys();
    // A race between machines keeps to the real clock: the others' bikes are placed by the age of their
    // records in steps.
    const bool fast = ((GameFlags & kGameFlagFastForward) || gRaceControl.mFast.Value()) && !RaceIsBetweenMachines();
    const int steps = fast ? kFastRaceSteps : 1;
    UpdateRaceScreenStack();
    for (int step = 0; step < steps; ++step)
    {
        // The screens update once a call: while one of them may end the phase, the race keeps in step
        // with them, so that the phase lasts as many race steps in fast mode as without it.
        if (step > 0 && PhaseEndsWithScreens(gRaceState.mPhase))
            break;
        RaceControl();
        if (!IsRaceUpdate(GameUpdateFn))
            return;
        cRace* race = CurrentRace();
        if (!race)
            return;
        RunRaceStep(*race);
    }
    if (const cRace* race = CurrentRace())
        FeedRaceSound(*race);
    MoveScreenFade();
    UpdateRaceScreens();
    BlinkDemoPrompt();
}
