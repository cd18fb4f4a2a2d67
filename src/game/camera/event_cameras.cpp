// The cameras of race events: the crash camera beside the track, the grid and start shots, and the cut
// scene's camera.
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "race/race_bike.h"
#include "race/track_spline.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kFixedFov = 1.15f;
constexpr int32_t kJoltSpread = 120;
constexpr float kJolt = 3.0f;
constexpr float kAimVelocityDamping = 0.9f;
constexpr float kWideShotScale = 3.0f;

enum eRacePhase : int32_t
{
    kPhaseGrid = 4,
    kPhaseUmbrellaGirls = 5,
    kPhaseSpin = 6,
};
constexpr int kGridFrontRows = 10; ///< Grid places shot from the front
constexpr float kSpinRadius = 1.6f;
constexpr float kSpinRate = 2.6703515f;
constexpr float kSpinFov = 1.4f;
constexpr float kPi = 3.14159f;

/// A uniform value in -bound..bound from 16 random bits.
float Jitter(uint64_t& random, float bound)
{
    const float unit = static_cast<float>(CameraRandom(random) & 0xFFFF) / 65535.0f;
    return unit * 2.0f * bound - bound;
}

Vector3 JitterVector(uint64_t& random, float bound)
{
    const float x = Jitter(random, bound);
    const float y = Jitter(random, bound);
    return {x, y, Jitter(random, bound)};
}

/// One key of an umbrella-girl shot: distance, yaw, pitch and the target's offset right, up, forward.
struct sGridShotKey
{
    float mDistance, mYaw, mPitch, mRight, mUp, mForward;
};
struct sGridShot
{
    sGridShotKey mStart, mEnd;
};
constexpr sGridShot kGridShots[8] = {
    {{1.711771f, -0.1064361f, 0.0117188f, -0.4427047f, 0.5507813f, -1.205716f},
     {1.670515f, 0.0f, -0.328125f, -0.1463929f, 0.9882813f, -0.0070827f}},
    {{2.554877f, -0.7685636f, 0.015625f, 0.0905809f, 0.4140625f, -0.8487952f},
     {2.101904f, 2.340811f, -0.2343749f, 0.7123859f, 0.9492188f, -0.9595495f}},
    {{4.768915f, 2.00878f, -0.7187501f, -0.3262311f, 0.7421876f, -0.6585126f},
     {1.408275f, 0.0f, -0.0898438f, -0.0830854f, 1.222656f, -0.9336218f}},
    {{1.646894f, -0.6904385f, 0.0078126f, 0.2485625f, 0.8828125f, -0.5648387f},
     {6.390799f, 0.1523438f, -0.1914063f, -0.0690876f, 0.1250001f, -0.4646168f}},
    {{2.46811f, 2.75878f, 0.109375f, 0.1704358f, 0.921875f, -1.561774f},
     {2.468109f, 6.754874f, -0.1484376f, 0.214022f, 0.90625f, -0.8574947f}},
    {{2.001813f, 0.8203125f, 0.1015625f, 0.1735167f, 0.890625f, -0.3808478f},
     {1.646897f, -2.171875f, 0.109375f, -0.1338009f, 0.8320313f, -0.9856361f}},
    {{6.71033f, 6.325187f, -0.3515626f, -0.2545232f, -0.2382812f, -0.1225872f},
     {1.711767f, 6.219717f, 0.0664063f, 0.0730762f, 1.375f, -1.523093f}},
    {{1.341214f, -1.717782f, 0.1210938f, 0.1867334f, 0.984375f, -0.7837917f},
     {5.00736f, -3.045907f, 0.0351564f, 0.7685198f, 0.90625f, -0.7078995f}},
};

float Mix(float a, float b, float t)
{
    return a * (1.0f - t) + b * t;
}

} // namespace

void cRaceCamera::UpdateCrash()
{
    const sCrashCameraTuning& crash = gCameraTuning.mCrash;
    sCameraSet& set = CameraSet();
    uint64_t& random = set.mRandom.mCrash;
    const Vector3 p = BikePosition();
    const Vector3 rider = mTarget->mRider ? mTarget->mRider->mPosition : p;
    const bool cut = mCut;

    // The track point a little ahead of the bike, raised.
    Vector3 point = p;
    if (set.mLinks.mSpline && set.mLinks.mSpline->Count() > 0)
    {
        const TrackSpline& spline = *set.mLinks.mSpline;
        const int count = spline.Count();
        const int index = ((mTarget->mTracker.Node() + crash.mSplineOff.Value()) % count + count) % count;
        const Vector3 raise{0.0f, crash.mStartHeight.Value(), 0.0f};
        const Vector3 a = spline.Point(index).mPosition + raise;
        const Vector3 b = spline.Point((index + 1) % count).mPosition + raise;
        const float t = mTarget->mTracker.Fraction();
        point = a * (1.0f - t) + b * t;
    }
    const Vector3 anchor = mFollowRider == 1 ? rider : p;
    const float distanceSq = (point - anchor).LengthSq();
    if (distanceSq > crash.mMaxDistance.Value())
        point = rider + Unit(point - rider) * std::sqrt(crash.mMaxDistance.Value());
    else if (distanceSq < crash.mMinDistance.Value())
        point = anchor + Vector3(crash.mMinDistance.Value(), 0.0f, 0.0f);
    CollideWithTrack(point, false);

    if (cut)
    {
        mCrashCountdown = 1;
        mAimAcceleration = Vector3();
        mAimVelocity = Vector3();
        mDirection = Unit(point - anchor);
        mFollowRider = 0;
        mWideShotTimer = 0;
        mPositionDelta = Vector3();
        mDirectionDelta = Vector3();
        mPosition = point;
    }
    else
        mPosition = point * (1.0f - crash.mVel.Value()) + mPosition * crash.mVel.Value();
    Vector3 grounded = mPosition;
    CollideWithTrack(grounded, false);
    mPosition.y = grounded.y;

    // Once the crash has lasted a while, the camera widens onto the thrown rider, and back onto the bike
    // when the rider has come to rest beside it.
    const float maxDistance = crash.mMaxDistance.Value();
    if (mTarget->mCrash.mCrashTicks > crash.mTargetSwitch.Value() && mFollowRider == 0)
    {
        mFollowRider = 1;
        mWideShotTimer = crash.mGentleTime.Value();
    }
    else if (mFollowRider == 1 && mTarget->mRider && !mTarget->mRider->mMoving &&
             (p - rider).LengthSq() < 2.0f * maxDistance)
    {
        mFollowRider = 0;
        mWideShotTimer = crash.mGentleTime.Value();
    }

    // The direction is steered by a spring towards the anchor.
    const Vector3 aimAnchor = mFollowRider == 1 ? rider : p;
    const Vector3 toAnchor = Unit(aimAnchor - mPosition);
    mAimVelocity += mAimAcceleration;
    mDirection = Unit(mDirection + mAimVelocity);
    mAimAcceleration *= kAimVelocityDamping;

    const float upWeight = crash.mUp.Value();
    const Vector3 levelled = Unit(mUp * (1.0f - upWeight) + kWorldUp * upWeight);
    mUp = Unit(levelled * (1.0f - crash.mUpSpeed.Value()) + mUp * crash.mUpSpeed.Value());

    --mCrashCountdown;
    const float range = std::max(Vector3Length(aimAnchor - mPosition), 0.001f);
    const float size = crash.mZoomSize.Value() * (mWideShotTimer > 0 ? kWideShotScale : 1.0f);
    const float fovTarget = std::atan(size / range);
    mFov = (1.0f - crash.mZoomSpeed.Value()) * fovTarget + crash.mZoomSpeed.Value() * mFov;
    if (mCrashCountdown <= 0)
    {
        mCrashCountdown = static_cast<int32_t>(CameraRandom(random) % kJoltSpread);
        if (mWideShotTimer <= 0)
            mAimAcceleration *= kJolt;
    }

    float stiffness = crash.mAccelDamp.Value();
    if (mWideShotTimer > 0)
    {
        stiffness = crash.mAccelGentleDamp.Value();
        --mWideShotTimer;
    }
    mAimAcceleration += (toAnchor - mDirection) * stiffness;
    mUp = Unit(mUp + mAimAcceleration * crash.mAccelToUp.Value());

    // A moving camera shakes; a still one does not.
    const float shake = std::min(mPositionDelta.LengthSq(), crash.mMaxVel.Value());
    mPosition += JitterVector(random, crash.mPosShake.Value()) * shake;
    mUp = Unit(mUp + JitterVector(random, crash.mDirShake.Value()) * shake);
    mDirection = Unit(mDirection + JitterVector(random, crash.mDirShake.Value()) * shake);

    mBlurAmount = crash.mBlurAmount.Value();
    RotateBikeCameras(true);
}

void cRaceCamera::UpdateGrid()
{
    sStartCameraTuning& start = gCameraTuning.mStart;
    sCameraSet& set = CameraSet();
    const sBikePose& pose = mTarget->mPose;
    const Vector3 p = BikePosition();
    const int32_t phase = set.mStep.mRacePhase;
    if (mCut)
        mLastPhase = 0;

    const Vector3 forward = Unit(pose.mForward);
    const Vector3 right = Unit(CrossOf(pose.mUp, forward));
    const Vector3 up = Unit(CrossOf(forward, right));
    const int brollyTweak = start.mBrollyTweak.Value();

    if (phase == kPhaseUmbrellaGirls || brollyTweak != 0)
    {
        if (phase != mLastPhase && brollyTweak == 0)
        {
            start.mBrollyWhich.SetClamped(static_cast<int>(CameraRandomStirred(set.mRandom.mGrid) & 7));
            mGridProgress = 0.0f;
            mGridIncrement = start.mUmbrellaGirlsIncrement.Value();
        }
        const float t = mGridProgress;
        mGridProgress += mGridIncrement;
        const sGridShot& shot = kGridShots[start.mBrollyWhich.Value() & 7];
        const float distance = Mix(shot.mStart.mDistance, shot.mEnd.mDistance, t);
        const float yaw = Mix(shot.mStart.mYaw, shot.mEnd.mYaw, t);
        const float pitch = Mix(shot.mStart.mPitch, shot.mEnd.mPitch, t);
        const Vector3 target = p + right * Mix(shot.mStart.mRight, shot.mEnd.mRight, t) +
                               up * Mix(shot.mStart.mUp, shot.mEnd.mUp, t) +
                               forward * Mix(shot.mStart.mForward, shot.mEnd.mForward, t);
        mPosition = target + OrbitDirection(right, up, forward, yaw, pitch) * distance;
        mDirection = Unit(target - mPosition);
        mFov = kFixedFov;
    }
    else if (phase == kPhaseGrid)
    {
        const float side = mTarget->mProgress.mGridIndex < kGridFrontRows ? 1.0f : -1.0f;
        const float front = set.mLinks.mWideDisplay ? start.mFrontWide.Value() : start.mFront.Value();
        mPosition = p + pose.mUp * start.mUp.Value() + pose.mForward * (side * front);
        mDirection = Unit(p + Vector3(0.0f, start.mPitch.Value(), 0.0f) - mPosition);
        mFov = start.mFov.Value();
    }
    else if (phase == kPhaseSpin)
    {
        if (phase != mLastPhase)
        {
            mGridProgress = 0.0f;
            mGridIncrement = start.mSpinBikeIncrement.Value();
        }
        mGridProgress += mGridIncrement;
        const float a = mGridProgress * kSpinRate + kPi;
        const Vector3 body = mTarget->mRider ? mTarget->mRider->mBodyPoint : p;
        mPosition = body + (right * std::sin(a) + pose.mForward * std::cos(a)) * kSpinRadius;
        mDirection = Unit(body - mPosition);
        mFov = kSpinFov;
    }
    mUp = kWorldUp;
    mLastPhase = phase;
}

void cRaceCamera::UpdateCutScene()
{
    const CutSceneCameraFn current = CameraSet().mLinks.mCutSceneCamera;
    Matrix44 view;
    float fov = 0.0f;
    if (!current || !current(view, fov))
        return;
    mPosition = {view[3].x, view[3].y, view[3].z};
    mDirection = {view[2].x, view[2].y, view[2].z};
    mUp = {view[1].x, view[1].y, view[1].z};
    mFov = fov;
}
