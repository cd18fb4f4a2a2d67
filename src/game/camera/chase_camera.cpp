// The chase camera behind the bike (it follows a crashed bike or its thrown rider too) and the rule that
// keeps every following camera out of the track's walls, ground and kerbs.
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "physics/bike/kv_bike.h"
#include "physics/narrow_phase.h"
#include "physics/track_tree.h"
#include "race/race_bike.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kStandstillFov = 1.15f;
constexpr float kSightPushFactor = 0.1f;
constexpr int kSightPasses = 11;
constexpr float kGroundProbe = 5.0f;
constexpr float kGroundClearance = 0.25f;
constexpr float kSphereRadius = 0.5f;
constexpr int kSpherePasses = 10;

float Dot(const Vector3& a, const Vector3& b)
{
    return Vector3Dot(a, b);
}

/// One pass of pushing a sphere out of the triangles near it; true when it touched one.
bool SpherePushOut(const cCollSkinKDTree& tree, Vector3& centre, float radius)
{
    const Vector3 reach{radius, radius, radius};
    Box3 box;
    box.mMin = centre - reach;
    box.mMax = centre + reach;
    Vector3 push;
    bool touched = false;
    for (const sTreeNode* leaf : tree.LeavesInBox(box))
        for (int32_t t = 0; t < leaf->mTriangleCount; ++t)
        {
            sTriangleHit hit;
            if (SphereTriangleTest(tree.Triangle(leaf->mFirstTriangle + t), centre, centre, radius, hit, true))
            {
                push += hit.mPlane.mNormal * hit.mDepth;
                touched = true;
            }
        }
    centre += push;
    return touched;
}

} // namespace

void cRaceCamera::CollideWithTrack(Vector3& point, bool followRider) const
{
    const cCollSkinKDTree* tree = CameraSet().mLinks.mCollision;
    if (!tree)
        return;
    const sBikePose& pose = mTarget->mPose;
    const sCameraGeneralTuning& general = gCameraTuning.mGeneral;
    const Vector3 anchor = followRider && mTarget->mRider ? mTarget->mRider->mPosition
                                                          : BikePosition() + pose.mUp * general.mOffsetBikeUp.Value() +
                                                                pose.mForward * general.mOffsetBikeFront.Value();

    // Line of sight: the segment reaches a little past the camera, and a hit pushes the camera along the
    // wall's normal to a point short of the wall.
    const float smoothing = gCameraTuning.mBike.mCollisionSmoothing.Value();
    for (int pass = 0; pass < kSightPasses; ++pass)
    {
        const Vector3 end = anchor + (point - anchor) * (1.0f / smoothing);
        float fraction = 0.0f;
        sPlane plane;
        if (!TrackLineHit(tree, anchor, end, fraction, &plane))
            break;
        const Vector3 shortOfHit = anchor + (end - anchor) * (fraction * smoothing);
        const Vector3 back = Unit(anchor - end);
        const Vector3& n = plane.mNormal;
        point += n * (Dot(shortOfHit - point, n) + kSightPushFactor * Dot(n, back));
    }

    // Ground: never below the surface under the camera.
    const Vector3 down{0.0f, -kGroundProbe, 0.0f};
    float fraction = 0.0f;
    if (TrackLineHit(tree, point, point + down, fraction))
        point.y = std::max(point.y, point.y - kGroundProbe * fraction + kGroundClearance);
    else if (const Vector3 top = point - down; TrackLineHit(tree, top, point + down, fraction))
        point.y = std::max(point.y, top.y - 2.0f * kGroundProbe * fraction + kGroundClearance);

    for (int pass = 0; pass < kSpherePasses; ++pass)
        if (!SpherePushOut(*tree, point, kSphereRadius))
            break;
}

void cRaceCamera::UpdateChase(int setIndex)
{
    const sChaseCameraTuning& tuning = gCameraTuning.mChase;
    const sChaseSetTuning& set = tuning.mSets[setIndex];
    const sBikePose& pose = mTarget->mPose;
    const Vector3 p = BikePosition();
    const Vector3& f0 = pose.mPhysicsForward;
    const int32_t crashTicks = mTarget->mCrash.mCrashTicks;
    const bool cut = mCut;

    Vector3 desired, target, desiredUp;
    float desiredFov = kStandstillFov;
    float gainTarget = tuning.mMaxSkidScale.Value();
    float targetWeight = 0.5f;
    float alongGain = 0.5f;

    if (crashTicks <= 0)
    {
        const float speed = Vector3Length(pose.mVelocity);
        mSmoothSpeed = cut ? speed : 0.8f * mSmoothSpeed + 0.2f * speed;
        const float distance = set.mSpeedFront.Value() * mSmoothSpeed + set.mPosFront.Value();
        const float height = set.mSpeedUp.Value() * mSmoothSpeed + set.mPosUp.Value();
        const Vector3 heading = Unit({f0.x, 0.0f, f0.z});
        // The camera sinks on climbs.
        const float base = 0.25f * p.y + 0.75f * std::min(p.y, p.y - 1.4f * f0.y);
        desired = {p.x + heading.x * distance, base + height, p.z + heading.z * distance};
        target = {p.x, base + set.mTargetUp.Value(), p.z};
        const float lean = set.mLean.Value();
        desiredUp = Unit(pose.mUp * lean + kWorldUp * (1.0f - lean));
        // Skidding or spinning wheels make the camera follow sideways more slowly.
        float lock = 0.0f, spin = 0.0f;
        if (const KvBike* body = mTarget->mPhysicalBike.Body())
            for (int wheel = 0; wheel < 2; ++wheel)
            {
                lock = std::max(lock, body->Wheel(wheel).mLockAmount);
                spin = std::max(spin, body->Wheel(wheel).mSpinAmount);
            }
        const float slip = std::max(std::min(lock * tuning.mLockAmountScale.Value(), 1.0f),
                                    std::min(spin * tuning.mSpinAmountScale.Value(), 1.0f));
        gainTarget = slip * tuning.mMinSkidScale.Value() + (1.0f - slip) * tuning.mMaxSkidScale.Value();
        const float x = speed - tuning.mFovMinSpeed.Value();
        if (x > 0.0f)
        {
            const float scaled = x * tuning.mFovMultiplier.Value();
            desiredFov = 2.9f - 1.75f * std::exp(-(scaled * scaled));
        }
    }
    else
    {
        if (crashTicks == 1 || cut)
        {
            uint64_t& random = CameraSet().mRandom.mChaseCrash;
            mKeepHeight = (CameraRandom(random) & 0xFF) > 128;
            mCrashFollow = (CameraRandom(random) & 0xFF) > 128 ? 1.0f : 0.0f;
            CameraRandomStir(random);
            if (cut)
                mSmoothSpeed = 0.0f;
        }
        else
            mSmoothSpeed *= 0.9f;
        const float distance = set.mSpeedFront.Value() * mSmoothSpeed + set.mPosFront.Value();
        const float height = set.mSpeedUp.Value() * mSmoothSpeed + set.mPosUp.Value();
        const sCameraGeneralTuning& general = gCameraTuning.mGeneral;
        const Vector3 bikePoint =
            p + f0 * general.mOffsetBikeFront.Value() + pose.mPhysicsUp * general.mOffsetBikeUp.Value();
        const Vector3 riderPoint = mTarget->mRider ? mTarget->mRider->mPosition : bikePoint;
        const Vector3 anchor = bikePoint * (1.0f - mCrashFollow) + riderPoint * mCrashFollow;

        const float q = std::min(static_cast<float>(crashTicks) / tuning.mCrashHeightSpeed.Value(), 1.0f);
        const float lower = mKeepHeight ? 0.0f : 1.0f - (1.0f - q) * (1.0f - q);
        const float radius = -(lower * tuning.mCrashFront.Value()) - (1.0f - lower) * distance;
        Vector3 toAnchor = anchor - mPosition;
        toAnchor.y = 0.0f;
        desired = anchor - Unit(toAnchor) * radius;
        desired.y = anchor.y + lower * tuning.mCrashUp.Value() + (1.0f - lower) * height;
        target = {anchor.x, anchor.y + (1.0f - lower) * set.mTargetUp.Value() + lower * tuning.mCrashTarget.Value(),
                  anchor.z};
        desiredUp = kWorldUp;

        const float j = std::min(static_cast<float>(crashTicks) / tuning.mCrashPosSpeed.Value(), 1.0f);
        const float eased = j < 0.5f ? 2.0f * j * j : 1.0f - 2.0f * (1.0f - j) * (1.0f - j);
        targetWeight = 0.5f * (1.0f - eased) + 0.1f * eased;
        alongGain = 0.5f * (1.0f - eased) + 0.05f * eased;
        gainTarget = 0.5f;
    }
    const bool followRider = crashTicks > 0 && mCrashFollow > 0.5f;

    if (cut)
    {
        desired.x -= pose.mVelocity.x;
        desired.z -= pose.mVelocity.z;
        target.x -= pose.mVelocity.x;
        target.z -= pose.mVelocity.z;
    }
    CollideWithTrack(desired, followRider);

    const int views = static_cast<int>(CameraSet().mCameras.size());
    if (views == 2)
        desiredFov -= mSplitSideBySide ? tuning.mVertSplitFov.Value() : tuning.mHorizSplitFov.Value();
    else if (views >= 3)
        desiredFov -= tuning.mQuadSplitFov.Value();

    if (cut)
    {
        mFov = desiredFov;
        mLateralGain = gainTarget;
        mUp = desiredUp;
        mPosition = desired;
        mSmoothTarget = target;
    }
    else
    {
        // The gain falls quickly when the wheels lose grip and comes back slowly.
        const float rate = mLateralGain > gainTarget ? tuning.mSkidSmoothUp.Value() : tuning.mSkidSmoothDown.Value();
        mLateralGain = (1.0f - rate) * mLateralGain + rate * gainTarget;
        mFov = 0.7f * mFov + 0.3f * desiredFov;
        mUp = mUp * 0.9f + desiredUp * 0.1f;
        mSmoothTarget = mSmoothTarget * targetWeight + target * (1.0f - targetWeight);

        const Vector3 view = target - desired;
        const Vector3 side = Unit({-view.z, 0.0f, view.x});
        const Vector3 lift = Unit(CrossOf(side, view));
        const Vector3 error = desired - mPosition;
        const float sideways = Dot(error, side);
        const float upwards = Dot(error, lift);
        mPosition += side * (mLateralGain * sideways) + lift * (0.25f * upwards) +
                     (error - side * sideways - lift * upwards) * alongGain;
    }
    CollideWithTrack(mPosition, followRider);
    mDirection = Unit(mSmoothTarget - mPosition);
    mUp.NormaliseSafe();
}
