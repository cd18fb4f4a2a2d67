// What a camera gives its view each drawn frame: the rectangle on the screen, the aspect, the clip
// distances, and the view record built from the frame.
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"
#include "game/settings/track_display_settings.h"
#include "physics/bike/bike_setup_data.h"
#include "race/race_bike.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kStandardAspect = 0.75f; ///< Height / width of a 4:3 screen
constexpr float kWideAspectScale = 0.75f;
constexpr float kDrawDistanceBase = 50.0f;
constexpr float kDrawDistanceScale = 150.0f;
constexpr float kStepsPerSecond = 60.0f;
constexpr float kMilesPerHourPerMetreSecond = 2.2374146f;
constexpr float kMaxShake = 0.05f;

} // namespace

void SetViewportForIndex(cRaceCamera& camera, bool sideBySide)
{
    const int count = std::max(RaceCameraCount(), 1);
    const int i = camera.ViewIndex();
    float x = 0.0f, y = 0.0f, w = 1.0f, h = 1.0f;
    if (count == 2)
    {
        if (sideBySide)
        {
            x = 0.5f * static_cast<float>(i);
            w = 0.5f;
        }
        else
        {
            y = 0.5f * static_cast<float>(i);
            h = 0.5f;
        }
    }
    else if (count >= 3)
    {
        // With three views the lower right quarter stays empty.
        x = 0.5f * static_cast<float>(i & 1);
        y = 0.5f * static_cast<float>(i / 2);
        w = h = 0.5f;
    }
    if (RenderCheats().On(eCheat::Sketch))
    {
        w *= 0.5f;
        h *= 0.5f;
    }
    camera.SetViewport(x, y, w, h);
}

void cRaceCamera::UpdateViewport()
{
    SetViewportForIndex(*this, mSplitSideBySide);
    const sCameraRaceLinks& links = CameraSet().mLinks;
    float screen = kStandardAspect;
    if (links.mCustomDisplaySize && links.mDisplayWidth > 0 && links.mDisplayHeight > 0)
        screen = static_cast<float>(links.mDisplayHeight) / static_cast<float>(links.mDisplayWidth);
    mAspect = mViewportH / mViewportW * screen;
    if (links.mWideDisplay)
        mAspect *= kWideAspectScale;
}

void cRaceCamera::UpdateShakeAndClip()
{
    if (const float amount = GetShakeAmount(); amount != 0.0f)
    {
        uint64_t& random = CameraSet().mRandom.mShake;
        for (int axis = 0; axis < 3; ++axis)
            mDirection[axis] += (static_cast<float>(CameraRandom(random) & 0xFFFF) / 65535.0f - 0.5f) * amount;
        mDirection.NormaliseSafe();
    }
    // The near plane moves out as the camera zooms in.
    mNearClip = std::clamp(mZoom * gTrackDisplay.mNearClip.Value(), gTrackDisplay.mMinNearClip.Value(),
                           gTrackDisplay.mMaxNearClip.Value());
    int draw = gCameraTuning.mGeneral.mDrawDistance.Value();
    if (RaceCameraCount() >= 3)
        draw = draw * 133 / 200;
    mFarClip =
        (static_cast<float>(draw) + kDrawDistanceBase) * CameraSet().mLinks.mTrackFarDistance / kDrawDistanceScale;
}

Pigmo2::sViewCameraState cRaceCamera::ViewState() const
{
    Pigmo2::sViewCameraState state;
    state.mMode = int32_t(mMode);
    state.mViewport = {mViewportX, mViewportY, mViewportW, mViewportH};
    state.mSplit = mSplitSideBySide ? 1 : 0;
    state.mPosition = mPosition;
    state.mDirection = mDirection;
    state.mUp = mUp;
    state.mFieldOfView = mFov;
    state.mAspect = mAspect > 0.0f ? 1.0f / mAspect : 1.0f;
    state.mNear = mNearClip;
    state.mFar = mFarClip;
    return state;
}

float cRaceCamera::GetShakeAmount() const
{
    if (GameFlags & kGameFlagPaused)
        return 0.0f;
    // Watching a replay, the picture stays still while the replay is stopped or being wound.
    const int32_t replayState = CameraSet().mStep.mReplayViewingState;
    if ((GameFlags & kGameFlagReplay) && (replayState == 0 || replayState == 1 || replayState == 5))
        return 0.0f;
    eSetupVar scaleVar;
    switch (mMode)
    {
    case eCameraMode::Chase1:
    case eCameraMode::Chase2:
    case eCameraMode::Chase3: scaleVar = eSetupVar::CameraShakeMaxExternal; break;
    case eCameraMode::Cockpit1:
    case eCameraMode::Cockpit2: scaleVar = eSetupVar::CameraShakeMaxCockpit; break;
    case eCameraMode::FrontWheel:
    case eCameraMode::RearWheel: scaleVar = eSetupVar::CameraShakeMaxWheel; break;
    default: return 0.0f;
    }
    const sSpecificBikeSetupData* setup = mTarget->mPhysicalBike.SetupData();
    if (!setup)
        return 0.0f;
    const float start = setup->Value(eSetupVar::CameraShakeLowSpeed);
    const float full = setup->Value(eSetupVar::CameraShakeHighSpeed);
    if (full <= start)
        return 0.0f;
    // The set-up data gives the speeds in miles per hour.
    const float metresPerSecond = Vector3Length(mTarget->mPose.mVelocity) * kStepsPerSecond;
    const float x = std::min((metresPerSecond * kMilesPerHourPerMetreSecond - start) / (full - start), 1.0f);
    if (!(x > 0.0f))
        return 0.0f;
    return std::clamp(x * setup->Value(scaleVar), 0.0f, kMaxShake);
}
