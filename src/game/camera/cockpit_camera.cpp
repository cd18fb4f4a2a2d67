// The two cockpit views: the rider's eye on the bike, from the bike model's cockpit cameras. The head
// moves with the steering and as the rider tucks in, and in a wheelie the eye rises and looks back down
// towards the level ground.
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "physics/bike/kv_bike.h"
#include "race/bike_draw/cockpit_cameras.h"
#include "race/race_bike.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kFullHeadSpeed = 45.0f; ///< mph at which the head moves its whole way with the steering

float Clamped(float v, float limit)
{
    return std::clamp(v, -limit, limit);
}

} // namespace

void cRaceCamera::UpdateCockpit(int setIndex)
{
    const sCockpitCameras* cameras = FindCockpitCameras(mTarget->GameData().mMeshName.Text());
    if (cameras == nullptr)
        return;
    const sCockpitCamera& set = *cameras->mSets[size_t(setIndex)];
    const sBikePose& pose = mTarget->mPose;
    const Vector3 p = BikePosition();
    const Vector3& f = pose.mForward;
    const Vector3& u = pose.mUp;
    const Vector3 r = CrossOf(u, f);

    Vector3 head;
    if (set.mMoveWithRider.Value())
    {
        const float t =
            float(mTarget->mControls.mSteering) / 127.0f * std::min(std::fabs(pose.mSpeedMph) / kFullHeadSpeed, 1.0f);
        const float lean = float(mTarget->mControls.mLeanForward) / 254.0f;
        head = {Clamped(t * set.mTurnX.Value(), set.mOffsetClampX.Value()),
                Clamped(t * t * set.mTurnY.Value() + lean * set.mLeanY.Value(), set.mOffsetClampY.Value()),
                Clamped(lean * set.mLeanZ.Value(), set.mOffsetClampZ.Value())};
    }

    // In a wheelie the ground's normal leans back against the bike's forward axis.
    const KvBike* body = mTarget->mPhysicalBike.Body();
    const Vector3 ground = body != nullptr ? Unit(body->mGroundNormal) : kWorldUp;
    const float wheelie = std::max(Vector3Dot(ground, f), 0.0f) * set.mWheelieShift.Value();
    if (mCut)
    {
        mHeadOffset = Vector3();
        mWheelieOffset = Vector3();
    }
    else
    {
        const float damping = set.mOffsetDamping.Value(), wheelieDamping = set.mWheelieDamping.Value();
        mHeadOffset = mHeadOffset * damping + head * (1.0f - damping);
        mWheelieOffset = mWheelieOffset * wheelieDamping + Vector3(0.0f, wheelie, 0.0f) * (1.0f - wheelieDamping);
    }

    const Vector3 eye = Vector3(set.mPosX.Value(), set.mPosY.Value(), set.mPosZ.Value()) + mHeadOffset;
    mPosition = p + r * eye.x + u * eye.y + f * eye.z + mWheelieOffset;

    const float upness = set.mUpness.Value();
    Vector3 up = kWorldUp * upness + u * (1.0f - upness);
    const Vector3 level = Unit(CrossOf(Unit(CrossOf(u, f)), ground));
    const float lookForwards = set.mWheelieLookForwards.Value();
    const Vector3 direction = Unit(level * lookForwards + f * (1.0f - lookForwards));
    mDirection = Vector3Length(direction) > 0.5f ? direction : f;
    up = Unit(up - mDirection * Vector3Dot(up, mDirection));
    mUp = Vector3Length(up) > 0.5f ? up : u;

    const sBikeCameraTuning& tuning = gCameraTuning.mBike;
    float fov = set.mFov.Value();
    const float over = Vector3Length(pose.mVelocity) - tuning.mCockpitFovMinSpeed.Value();
    if (over > 0.0f)
        fov += (over * tuning.mCockpitFovMultiplier.Value()) * (over * tuning.mCockpitFovMultiplier.Value());
    if (CameraSet().mCameras.size() == 2)
        fov -= mSplitSideBySide ? tuning.mCockpitVertSplitFov.Value() : tuning.mCockpitHorizSplitFov.Value();
    mFov = mCut ? fov : 0.3f * fov + 0.7f * mFov;
}
