#include "game/replay/replay_viewer.h"

#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_flags.h"
#include "game/race/race_phases.h"
#include "game/race/race_state.h"
#include "game/replay/replay_buffer.h"
#include "game/replay/replay_recording.h"

#include <algorithm>

namespace
{

constexpr int kQueueSlots = 4;
/// Bits a keyframe's flags never change while a replay is watched: leaving, attract, next race, quit
/// from a menu and the fade.
constexpr uint32_t kWayOutFlags =
    kGameFlagLeaving | kGameFlagToAttract | kGameFlagNextRace | kGameFlagQuitFromMenu | kGameFlagFadeOut;

constexpr eCameraMode kReplayCameras[] = {eCameraMode::TvCam,     eCameraMode::Chase1,   eCameraMode::Helicopter,
                                          eCameraMode::TrackCam,  eCameraMode::Cockpit1, eCameraMode::RandomShot,
                                          eCameraMode::FrontWheel};

struct sViewer
{
    eReplayCommand mQueue[kQueueSlots] = {};
    eReplayViewingState mState = eReplayViewingState::Ended;
    ReplayEndCallback mCallback = nullptr;
    ReplayContext mContext = {};
    bool mRestoreLive = false;
    bool mActive = false;
    eCameraMode mSavedMode = eCameraMode::None;
    cRaceBike* mSavedTarget = nullptr;
    int32_t mLoopDelay = 0;
    int mCamera = 0;
};
sViewer gViewer;
ReplayJumpHook gJumpHook = nullptr;

eReplayCommand TakeCommand()
{
    const eReplayCommand command = gViewer.mQueue[0];
    std::move(gViewer.mQueue + 1, gViewer.mQueue + kQueueSlots, gViewer.mQueue);
    gViewer.mQueue[kQueueSlots - 1] = eReplayCommand::None;
    return command;
}

void NoteJump()
{
    if (gJumpHook)
        gJumpHook();
}

void CutCameras()
{
    for (int i = 0; i < RaceCameraCount(); ++i)
        RaceCamera(i).mCut = true;
}

/// After the buffer moved the race to another place.
void CutAfterJump()
{
    CutCameras();
    NoteJump();
}

void SwitchesOff()
{
    sAutoSwitchTuning& s = gCameraTuning.mAutoSwitch;
    for (BoolTweakVariable* v : {&s.mBike, &s.mCamera, &s.mFilter})
        if (!v->IsLocked())
            v->Set(false);
}

cRaceBike* FirstPlayerBike(cRace& race)
{
    for (int i = 0; i < race.mBikes.Count(); ++i)
        if (race.mBikes.Bike(i).GameData().PlayerPort() >= 0)
            return &race.mBikes.Bike(i);
    return race.mBikes.Count() > 0 ? &race.mBikes.Bike(0) : nullptr;
}

void NoteAndSetCameras(cRace& race)
{
    if (RaceCameraCount() == 0)
        return;
    cRaceCamera& camera = RaceCamera(0);
    gViewer.mSavedMode = camera.Mode();
    gViewer.mSavedTarget = &camera.Target();
    cRaceBike* target = FirstPlayerBike(race);
    for (int i = 0; i < RaceCameraCount(); ++i)
    {
        RaceCamera(i).mRequestedMode = eCameraMode::TvCam;
        if (target)
            RaceCamera(i).mRequestedTarget = target;
    }
    gViewer.mCamera = 0;
}

void GiveCamerasBack()
{
    for (int i = 0; i < RaceCameraCount(); ++i)
    {
        cRaceCamera& camera = RaceCamera(i);
        camera.mRequestedMode = gViewer.mSavedMode;
        if (i == 0 && gViewer.mSavedTarget)
            camera.mRequestedTarget = gViewer.mSavedTarget;
    }
}

/// Whether the command ended the step at once: the race step then runs, unpaused, as it stands.
bool ApplyCommand(eReplayCommand command, cReplayBuffer& buffer)
{
    switch (command)
    {
    case eReplayCommand::Pause: gViewer.mState = eReplayViewingState::Paused; return false;
    case eReplayCommand::Restart:
        buffer.Restart(nullptr);
        CutAfterJump();
        return true;
    case eReplayCommand::PreviousKeyframe:
        buffer.PreviousKeyframe(nullptr);
        CutAfterJump();
        return true;
    case eReplayCommand::Step:
        if (buffer.PlayStep(nullptr))
        {
            gViewer.mState = eReplayViewingState::Paused;
            return true;
        }
        gViewer.mState = eReplayViewingState::Slow;
        return false;
    case eReplayCommand::SlowMotion: gViewer.mState = eReplayViewingState::Slow; return false;
    case eReplayCommand::Play: gViewer.mState = eReplayViewingState::Playing; return false;
    case eReplayCommand::PlayLoop: gViewer.mState = eReplayViewingState::Looping; return false;
    case eReplayCommand::FastForward: gViewer.mState = eReplayViewingState::FastForward; return false;
    case eReplayCommand::NextKeyframe:
        if (!buffer.NextKeyframe(nullptr))
            return false;
        CutAfterJump();
        return true;
    case eReplayCommand::LastKeyframe:
        buffer.JumpToLastKeyframe(nullptr);
        CutAfterJump();
        return true;
    case eReplayCommand::EndViewing:
        gViewer.mState = eReplayViewingState::Ending;
        if (gViewer.mRestoreLive)
        {
            GiveCamerasBack();
            SwitchesOff();
            buffer.EndPlayback(nullptr, true);
            CutAfterJump();
            return true;
        }
        buffer.EndPlayback(nullptr, false);
        return false;
    default: return false;
    }
}

void PlayOn(cReplayBuffer& buffer)
{
    const eReplayViewingState state = gViewer.mState;
    if (buffer.PlayStep(nullptr))
    {
        GameFlags &= ~kGameFlagPaused;
        if (state == eReplayViewingState::FastForward)
            GameFlags |= kGameFlagFastForward;
        return;
    }
    if (state == eReplayViewingState::Looping)
    {
        // A wipe's length between the loops, then from the start again.
        if (gViewer.mLoopDelay == 0)
            gViewer.mLoopDelay = std::max(PhaseTransitionSteps(), 1);
        else if (--gViewer.mLoopDelay == 0)
        {
            buffer.Restart(nullptr);
            NoteJump();
        }
        return;
    }
    GameFlags |= kGameFlagPaused;
    gViewer.mState = eReplayViewingState::Paused;
}

} // namespace

bool StartReplayViewing(ReplayEndCallback callback, const ReplayContext& context, bool restoreLive)
{
    cReplayBuffer* buffer = RaceBufferInUse();
    cRace* race = CurrentRace();
    // A race on its way out is not watched again: it would be unloaded under the viewer.
    if (!buffer || buffer->IsEmpty() || !race || gViewer.mActive || (GameFlags & kGameFlagLeaving))
        return false;
    gViewer.mCallback = callback;
    gViewer.mContext = context;
    gViewer.mRestoreLive = restoreLive;
    if (!buffer->StartPlayback(nullptr, restoreLive))
        return false;
    gViewer.mActive = true;
    GameFlags |= kGameFlagReplay;
    gViewer.mState = eReplayViewingState::Paused;
    std::fill(std::begin(gViewer.mQueue), std::end(gViewer.mQueue), eReplayCommand::None);
    QueueReplayCommand(eReplayCommand::Restart);
    QueueReplayCommand(eReplayCommand::Play);
    gViewer.mLoopDelay = 0;
    NoteAndSetCameras(*race);
    SwitchesOff();
    CutCameras();
    return true;
}

void SetReplayJumpHook(ReplayJumpHook hook)
{
    gJumpHook = hook;
}

void QueueReplayCommand(eReplayCommand command)
{
    for (int i = 0; i < kQueueSlots; ++i)
        if (gViewer.mQueue[i] == eReplayCommand::None)
        {
            gViewer.mQueue[i] = command;
            if (i + 1 < kQueueSlots)
                gViewer.mQueue[i + 1] = eReplayCommand::None;
            return;
        }
}

void ResetReplayViewer()
{
    gViewer = {};
}

bool IsReplayViewing()
{
    return gViewer.mActive;
}

eReplayViewingState ReplayViewingState()
{
    return gViewer.mState;
}

float ReplayProgress()
{
    const cReplayBuffer* buffer = RaceBufferInUse();
    return buffer ? buffer->Progress() : 0.0f;
}

void NextReplayCamera()
{
    gViewer.mCamera = (gViewer.mCamera + 1) % int(std::size(kReplayCameras));
    for (int i = 0; i < RaceCameraCount(); ++i)
        RaceCamera(i).mRequestedMode = kReplayCameras[gViewer.mCamera];
    CutCameras();
}

void PlayViewerFrame()
{
    const uint32_t entry = GameFlags;
    const auto keepWayOut = [entry] { GameFlags = (GameFlags & ~kWayOutFlags) | (entry & kWayOutFlags); };
    cReplayBuffer* buffer = RaceBufferInUse();
    if (!buffer)
    {
        GameFlags &= ~kGameFlagReplay;
        return;
    }
    if (gViewer.mState != eReplayViewingState::Ending && gViewer.mState != eReplayViewingState::Ended)
    {
        GameFlags &= ~kGameFlagFastForward;
        if (ApplyCommand(TakeCommand(), *buffer))
        {
            GameFlags = (GameFlags & ~kGameFlagPaused) | kGameFlagReplay;
            keepWayOut();
            return;
        }
    }
    switch (gViewer.mState)
    {
    case eReplayViewingState::Paused: GameFlags |= kGameFlagPaused; break;
    case eReplayViewingState::Slow:
        if ((GameStepCount & 3) != 0)
            GameFlags |= kGameFlagPaused;
        else
            PlayOn(*buffer);
        break;
    case eReplayViewingState::Playing:
    case eReplayViewingState::Looping:
    case eReplayViewingState::FastForward: PlayOn(*buffer); break;
    case eReplayViewingState::Ending:
        GameFlags = (GameFlags & ~kGameFlagReplay) | kGameFlagPaused;
        gViewer.mActive = false;
        gViewer.mState = eReplayViewingState::Ended;
        // The ways out are settled before the callback, which may itself choose one (leaving the race
        // at its end): taken from the entry afterwards, its choice would be lost and the race never left.
        keepWayOut();
        if (gViewer.mCallback)
            gViewer.mCallback(gViewer.mContext, 0);
        else
            GameFlags &= ~kGameFlagPaused; // nobody to hand back to: the race goes on
        return;
    case eReplayViewingState::Ended: break;
    }
    keepWayOut();
}
