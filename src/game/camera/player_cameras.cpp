#include "game/camera/player_cameras.h"

#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/settings/game_settings.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"

namespace
{

constexpr int32_t kFullBlur = 255;

bool LooksForward(eCameraMode mode)
{
    return mode == eCameraMode::Cockpit1 || mode == eCameraMode::Cockpit2 || mode == eCameraMode::FrontWheel;
}

/// The mode a camera is in once the requests of this step apply.
eCameraMode Pending(const cRaceCamera& camera)
{
    return camera.mRequestedMode != eCameraMode::None ? camera.mRequestedMode : camera.Mode();
}

} // namespace

void UpdatePlayerCameras(cRaceBike& bike, const sPlayerCameraInput& input)
{
    const int port = bike.GameData().PlayerPort();
    const bool crashedLong = bike.mCrash.mCrashTicks > gCameraTuning.mCrash.mDelay.Value();
    for (auto& owned : CameraSet().mCameras)
    {
        cRaceCamera& camera = *owned;
        if (&camera.Target() != &bike)
            continue;
        if (input.mChangeView && !input.mLookBack && !crashedLong)
        {
            camera.RequestNextMode();
            if (port >= 0)
                PlayerBlock(port).mCameraType.SetClamped(int(camera.mRequestedMode));
        }
        // A temporary view saves the player's own one and gives it back afterwards.
        if (input.mLookBack)
        {
            if (camera.mSavedMode == eCameraMode::None)
                camera.mSavedMode = Pending(camera);
            const bool forward = LooksForward(Pending(camera)) || LooksForward(camera.mSavedMode);
            camera.mRequestedMode = forward ? eCameraMode::RearWheel : eCameraMode::RearView;
        }
        else if (crashedLong)
        {
            if (camera.mSavedMode == eCameraMode::None)
                camera.mSavedMode = Pending(camera);
            camera.mRequestedMode = eCameraMode::Crash;
        }
        else if (camera.mSavedMode != eCameraMode::None)
        {
            camera.mRequestedMode = camera.mSavedMode;
            camera.mSavedMode = eCameraMode::None;
        }
    }
}

void UpdateFinishCameras(cRaceBike& bike, const RaceBikeList& bikes)
{
    if (!IsLocalPlayerBike(bike) || !bike.mProgress.mFinished || (GameFlags & kGameFlagReplay) ||
        bike.mCrash.mResetting || bike.mCrash.mResetWait > 0)
        return;
    const eGameMode mode = gGameSettings.Mode();
    const bool network = mode == eGameMode::Lan || mode == eGameMode::Live;
    cRaceBike* firstLocal = nullptr;
    if (network)
        for (cRaceBike* other : bikes.CurrentRaceOrder())
            if (IsLocalPlayerBike(*other))
            {
                firstLocal = other;
                break;
            }
    const eCameraMode finish = gGameSettings.mScoringMode.Get() == eScoringMode::Championship ? eCameraMode::RandomShot
                                                                                              : eCameraMode::Mounted1;
    for (auto& owned : CameraSet().mCameras)
    {
        cRaceCamera& camera = *owned;
        if (&camera.Target() != &bike)
            continue;
        const eCameraMode current = camera.Mode();
        const bool mounted = current >= eCameraMode::Mounted1 && current <= eCameraMode::Mounted6;
        if (!mounted && current != eCameraMode::Crash && current != finish)
        {
            camera.mRequestedMode = finish;
            camera.mBlurAmount = kFullBlur;
        }
        if (firstLocal)
            camera.mRequestedTarget = firstLocal;
    }
}
