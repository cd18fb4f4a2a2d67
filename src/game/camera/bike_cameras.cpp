// The cameras that ride on the bike: the rear view, the six bike-mounted cameras and the two wheel
// cameras. The mounted ones can rotate among themselves once the bike has finished.
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "race/race_bike.h"

#include <cmath>

namespace
{

constexpr Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kFixedFov = 1.15f;
constexpr float kHalfPi = 1.5707963f;

} // namespace

void cRaceCamera::UpdateRearView()
{
    const sRearCameraTuning& rear = gCameraTuning.mRear;
    const sBikePose& pose = mTarget->mPose;
    const Vector3 p = BikePosition();
    const float front = rear.mPosFront.Value();
    const float worldUp = rear.mPosWorldUp.Value();
    const float pitch = rear.mLookPitch.Value();
    if (mTarget->mCrash.mCrashTicks <= 0)
    {
        mPosition = p + pose.mUp * rear.mPosUp.Value() + pose.mForward * front + Vector3(0.0f, worldUp, 0.0f);
        mDirection = Unit({-pose.mForward.x, pitch - pose.mForward.y, -pose.mForward.z});
        const float lean = rear.mLean.Value();
        mUp = Unit(pose.mUp * lean + kWorldUp * (1.0f - lean));
    }
    else
    {
        const Vector3 back = Unit(pose.mPreviousPosition - p);
        mPosition = {p.x + front * back.x, p.y + worldUp, p.z + front * back.z};
        mDirection = Unit(p - mPosition + Vector3(0.0f, pitch, 0.0f));
        mUp = kWorldUp;
    }
    CollideWithTrack(mPosition, false);
    mFov = kFixedFov;
}

void cRaceCamera::UpdateMounted(int mountIndex)
{
    const sBikeCameraMount& mount = gCameraTuning.mMounts[mountIndex];
    const sBikePose& pose = mTarget->mPose;
    const Vector3 p = BikePosition();
    const bool cut = mCut;
    if (cut)
    {
        mSmoothLateral = 0.0f;
        mHeading = {0.0f, 0.0f, 1.0f};
    }

    const float useBike = mount.mUseBikeCoords->Value();
    const Vector3 travel = Unit(pose.mDisplacement);
    Vector3 heading = Unit(travel * (1.0f - useBike) + pose.mForward * useBike);
    if (!cut)
    {
        const float smoothing = mount.mCoordSmoothing->Value();
        heading = heading * (1.0f - smoothing) + mHeading * smoothing;
        heading.NormaliseSafe();
    }
    if (Vector3Length(heading) < 0.1f)
        heading = mHeading;
    mHeading = heading;

    const Vector3 side = Unit({-heading.z, 0.0f, heading.x});
    const Vector3 lift = CrossOf(side, heading);
    const Vector3 offset = side * mount.mX->Value() + lift * mount.mY->Value() + heading * mount.mZ->Value();
    const sCameraGeneralTuning& general = gCameraTuning.mGeneral;
    const Vector3 mountPoint =
        p + pose.mForward * general.mOffsetBikeFront.Value() + pose.mUp * general.mOffsetBikeUp.Value() + offset;
    const Vector3 previous = mPosition;
    mPosition = mountPoint + offset;

    float lateral = std::fmax(-1.0f, std::fmin(mTarget->mTracker.Lateral(), 1.0f));
    if (!cut)
    {
        const float smoothing = mount.mCrossSmoothing->Value();
        lateral = (1.0f - smoothing) * lateral + smoothing * mSmoothLateral;
    }
    mSmoothLateral = lateral;
    mPosition += side * (lateral * mount.mTrackPosXScale->Value());
    const float lift2 = std::cos(lateral * kHalfPi) + 1.0f;
    mPosition.y += lift2 * lift2 * mount.mTrackPosYScale->Value() * 0.5f;

    CollideWithTrack(mPosition, false);
    if (!cut)
    {
        const float smoothing = mount.mPosSmoothing->Value();
        mPosition = mPosition * (1.0f - smoothing) + previous * smoothing;
    }

    // The mount's pitch, then its yaw, turn the forward axis; the camera may also look back at the mount.
    const float xrot = mount.mXRot->Value();
    const float yrot = mount.mYRot->Value();
    const Vector3 turned{std::sin(yrot) * std::cos(xrot), -std::sin(xrot), std::cos(yrot) * std::cos(xrot)};
    const Vector3 view = side * turned.x + lift * turned.y + heading * turned.z;
    const float lookAtBike = mount.mLookAtBike->Value();
    const Vector3 blend = view * (1.0f - lookAtBike) + Unit(mountPoint - mPosition) * lookAtBike;
    mDirection = blend.LengthSq() > 0.01f ? Unit(blend) : Vector3(0.0f, 0.0f, 1.0f);

    const float lean = mount.mLeanAmount->Value();
    const Vector3 up = pose.mUp * lean + kWorldUp * (1.0f - lean);
    mUp = up.LengthSq() > 0.01f ? Unit(up) : CrossOf({-mDirection.z, 0.0f, mDirection.x}, mDirection);
    mFov = mount.mFov->Value();

    RotateBikeCameras(false);
}

void cRaceCamera::RotateBikeCameras(bool fromCrash)
{
    const bool finished = mTarget->mProgress.mFinished && !(GameFlags & kGameFlagReplay);
    if (!gCameraTuning.mBike.mRandomSwitch.Value() && !finished)
        return;
    if (CameraSet().mStep.mRaceFrame % gCameraTuning.mBike.SwitchPeriod() != 0)
        return;
    // The crash camera stays on a rider who is still flying or sliding.
    if (fromCrash && mTarget->mRider &&
        (mTarget->mRider->mState == eRidingState::Thrown || mTarget->mRider->mState == eRidingState::Sliding))
        return;
    const int pick = static_cast<int>(CameraRandom(CameraSet().mRandom.mBikeCam) % 700) / 100;
    mRequestedMode = pick == 6 ? eCameraMode::Crash : eCameraMode(int(eCameraMode::Mounted1) + pick);
}

void cRaceCamera::UpdateWheel(bool rear)
{
    const sWheelCameraTuning& wheel = gCameraTuning.mWheel;
    const sBikePose& pose = mTarget->mPose;
    const Vector3 p = BikePosition();
    const float y = rear ? wheel.mRearY.Value() : wheel.mFrontY.Value();
    const float z = rear ? wheel.mRearZ.Value() : wheel.mFrontZ.Value();
    mPosition = p + pose.mUp * y + pose.mForward * z;
    mDirection = rear ? -pose.mForward : pose.mForward;
    mUp = pose.mUp;
    mFov = kFixedFov;
}
