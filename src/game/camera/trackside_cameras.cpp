// The television views: trackside cameras that pan and zoom after the bike from their nodes, the
// helicopter flying its path, and fixed shots.
#include "game/camera/camera_nodes.h"
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/flow/cheats.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"

#include "core/maths/angle.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kPi = 3.14159265f;
constexpr int32_t kRandomZoomBase = 5;
constexpr int32_t kFocusBlendSteps = 60;
constexpr int32_t kShotPeriod = 600;
constexpr int32_t kWobblePeriod = 16;

/// s - r on 16 bits, read as signed: positive when s is ahead of r.
int16_t SegmentDifference(uint32_t s, uint32_t r)
{
    return static_cast<int16_t>(static_cast<uint16_t>(s - r));
}

/// How far s lies behind the bike's segment, on 16 bits.
uint16_t DistanceBehind(uint32_t bike, uint32_t s)
{
    return static_cast<uint16_t>(bike - s);
}

/// At most rate closer; a node file's negative rate holds the value.
float MoveToward(float value, float target, float rate)
{
    rate = std::max(rate, 0.0f);
    return value + std::clamp(target - value, -rate, rate);
}

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

/// The nearest node of a trackside list, as the search of both lists shares it.
struct sNearestNode
{
    int mIndex = -1;
    uint16_t mDistance = 0xFFFF;
};

sNearestNode FindNearestNode(const std::vector<sTrackCamNode>& nodes, uint16_t bike, int first)
{
    sNearestNode best;
    for (int i = first; i < static_cast<int>(nodes.size()); ++i)
    {
        const sTrackCamNode& node = nodes[static_cast<size_t>(i)];
        if (node.mFlags & kTrackCamNotNearest)
            continue;
        const uint16_t distance = DistanceBehind(bike, node.mStartSegment);
        if (best.mIndex < 0 || distance <= best.mDistance) // ties go to the later node
            best = {i, distance};
    }
    return best;
}

/// The node a trackside camera moves on to as the bike rides: the nearest node behind the bike; -1 to
/// stay when that is the current node, or when the end of the node before the current one (unless it is
/// a rail) lies nearer behind the bike than the found node's start.
int NodeReached(const std::vector<sTrackCamNode>& nodes, uint16_t bike, bool first, int current, int before)
{
    const sNearestNode best = FindNearestNode(nodes, bike, first ? 0 : 1);
    if (best.mIndex < 0 || best.mIndex == current)
        return -1;
    const sTrackCamNode& previous = nodes[static_cast<size_t>(before)];
    if (!(previous.mFlags & kTrackCamRail) && DistanceBehind(bike, previous.mEndSegment) < best.mDistance)
        return -1;
    return best.mIndex;
}

FloatTweakVariable* MinimumFov(bool tv, int track)
{
    if (track < 0 || track >= kCameraTracks)
        return nullptr;
    const sMinimumFovTuning& tuning = gCameraTuning.mMinimumFov;
    return tv ? tuning.mTv[track] : tuning.mTrack[track];
}

} // namespace

void cRaceCamera::TrackTrackNodes()
{
    const std::vector<sTrackCamNode>& nodes = CameraNodes().mTrack;
    if (nodes.empty())
        return;
    if (CameraSet().mStep.mRaceFrame < 60)
        mFirstNode = true;
    const int count = static_cast<int>(nodes.size());
    // Node 0 is a candidate only while the first-node flag holds, so index 1 follows the last node.
    const int before = mTrackNode <= 1 ? count - 1 : mTrackNode - 1;
    const int reached = NodeReached(nodes, mTarget->mTracker.LapPosition(), mFirstNode, mTrackNode, before);
    if (reached < 0)
        return;
    mTrackNode = reached;
    if (mMode == eCameraMode::TrackCam)
        mCut = true;
    if (mTrackNode != 0)
        mFirstNode = false;
}

void cRaceCamera::TrackTvNodes()
{
    const std::vector<sTrackCamNode>& nodes = CameraNodes().mTv;
    if (nodes.empty())
        return;
    if (CameraSet().mStep.mRaceFrame < 60)
        mFirstNode = true;
    const int count = static_cast<int>(nodes.size());
    if (mTvNode >= count)
        return;
    const int before = mTvNode == 0 ? count - 1 : mTvNode - 1;
    const int reached = NodeReached(nodes, mTarget->mTracker.LapPosition(), mFirstNode, mTvNode, before);
    if (reached < 0)
        return;
    mTvNode = reached;
    mNodeChanged = true;
    if (mMode == eCameraMode::TvCam)
        mCut = true;
}

void cRaceCamera::SetAimAngles(float yaw, float pitch, bool cut, bool steer)
{
    if (cut)
    {
        mYaw = yaw;
        mPitch = pitch;
        mYawVelocity = 0.0f;
        mPitchVelocity = 0.0f;
    }
    else
    {
        float inertia = 0.0f;
        float force = 0.0f;
        if (mMode == eCameraMode::TrackCam || mMode == eCameraMode::TvCam)
        {
            inertia = gCameraTuning.mTrack.mInertia.Value();
            force = gCameraTuning.mTrack.mForce.Value();
        }
        else if (mMode == eCameraMode::Helicopter)
        {
            inertia = gCameraTuning.mHeli.mInertia.Value();
            force = gCameraTuning.mHeli.mForce.Value();
        }
        if (mLastCallWasCut)
            inertia = force = 1.0f;
        if (steer)
        {
            mYawVelocity = (WrapAngle(yaw - mYaw + kPi) - kPi) * force;
            mPitchVelocity = (pitch - mPitch) * force;
        }
        else
        {
            mYawVelocity *= inertia;
            mPitchVelocity *= inertia;
        }
        mYaw = WrapAngle(mYaw + mYawVelocity);
        mPitch += mPitchVelocity;
    }
    mLastCallWasCut = cut;
    mDirection = {std::sin(mYaw) * std::cos(mPitch), std::sin(mPitch), std::cos(mYaw) * std::cos(mPitch)};
}

void cRaceCamera::AimAt(const Vector3& v, bool cut, bool steer)
{
    SetAimAngles(std::atan2(v.x, v.z), std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)), cut, steer);
}

Vector3 cRaceCamera::FocalPoint(const Vector3* cameraMovement) const
{
    const sBikePose& pose = mTarget->mPose;
    const FloatTweakVariable* focal = gCameraTuning.mTrack.mBikeFocalPoint;
    const Vector3 right = CrossOf(pose.mUp, pose.mForward);
    Vector3 point =
        BikePosition() + right * focal[0].Value() + pose.mUp * focal[1].Value() + pose.mForward * focal[2].Value();
    if (cameraMovement)
        point += (pose.mVelocity - *cameraMovement) * gCameraTuning.mGeneral.mOffsetBikeVel.Value();
    return point;
}

Vector3 cRaceCamera::TrackFocus(const Vector3& cameraMovement)
{
    const bool offTrack = mTarget->mProgress.mOffTrack;
    if (offTrack && !mTargetWasOffTrack)
        mRandomFocus = (CameraRandom(CameraSet().mRandom.mTrackZoom) & 1) != 0;
    else if (!offTrack && mTargetWasOffTrack)
        mRandomFocus = false;
    mTargetWasOffTrack = offTrack;

    Vector3 focus = FocalPoint(&cameraMovement);
    if (mRandomFocus && mTarget->mRider)
    {
        const float t =
            std::min(static_cast<float>(mTarget->mCrash.mCrashTicks) / static_cast<float>(kFocusBlendSteps), 1.0f);
        focus = focus * (1.0f - t) + mTarget->mRider->mSmoothBodyPoint * t;
    }
    return focus;
}

void cRaceCamera::UpdateTrackTv(bool tv)
{
    sCameraSet& set = CameraSet();
    const std::vector<sTrackCamNode>& nodes = tv ? CameraNodes().mTv : CameraNodes().mTrack;
    const sTrackCameraTuning& tuning = gCameraTuning.mTrack;
    const int count = static_cast<int>(nodes.size());
    int& index = tv ? mTvNode : mTrackNode;
    if (index < 0 || index >= count)
        index = 0;
    const sTrackCamNode& node = nodes[static_cast<size_t>(index)];
    const bool cut = mCut;
    const int32_t now = set.mStep.mRaceFrame;
    const uint16_t bike = mTarget->mTracker.LapPosition();

    mPosition = mTvPosition;
    mFov = mTvFov;
    Vector3 point = node.mPosition;
    float nodeFov = node.mFov;
    float width = std::tan(nodeFov * 0.5f) * node.mAimDistance;
    if (node.mFlags & kTrackCamRail)
    {
        const sTrackCamNode& next = nodes[static_cast<size_t>((index + 1) % count)];
        const int16_t span = SegmentDifference(next.mAimSegment, node.mAimSegment);
        // Two nodes aimed at one segment: the slide is over before it starts.
        const float t =
            span == 0 ? 1.0f
                      : std::clamp(static_cast<float>(SegmentDifference(bike, node.mAimSegment)) / span, 0.0f, 1.0f);
        const float k = (std::cos((1.0f - t) * kPi) + 1.0f) * 0.5f;
        point = point * (1.0f - k) + next.mPosition * k;
        nodeFov = nodeFov * (1.0f - k) + next.mFov * k;
        width = width * (1.0f - k) + std::tan(next.mFov * 0.5f) * next.mAimDistance * k;
    }
    if (cut)
    {
        mPosition = point;
        mZoomCounter = 0;
        mLastZoomChange = now;
        mRandomFocus = false;
    }
    else
        mPosition = (point + mPosition * 3.0f) * 0.25f;

    const Vector3 focus = TrackFocus(mPosition - mTvPosition);
    const bool behind = SegmentDifference(bike, node.mStartSegment) < 0;
    const bool ahead = SegmentDifference(bike, node.mEndSegment) > 0;
    const bool tracking = !behind && !ahead;
    if (tracking)
    {
        mAimPoint = focus;
        mAimLocked = false;
    }
    else if (cut || mAimLocked)
    {
        mAimPoint = behind ? node.mStart : node.mEnd;
        mAimLocked = true;
    }
    else
    {
        // The pan runs out along its last movement.
        const Vector3& last = mLookAtPrevious[0];
        mAimPoint = last + (last - mLookAtPrevious[1]) * tuning.mNoTrackingDamping.Value();
        mAimLocked = false;
    }
    if (!tracking && mZoomCounter != 0)
        mZoomCounter = std::max(mZoomCounter, tuning.mNoTrackingMinZoom.Value());
    mLookAt = mAimPoint;
    mLookAtValid = true;

    if (node.mFlags & kTrackCamAimAtBike)
        AimAt(mAimPoint - mPosition, cut, true);
    else
        mDirection = node.mDirection;

    if ((node.mFlags & kTrackCamRandomZoom) && tracking && now - mLastZoomChange > tuning.mZoomTime.Value())
    {
        uint64_t& random = set.mRandom.mTrackZoom;
        if ((CameraRandom(random) & static_cast<uint32_t>(tuning.mZoomChangeMask.Value())) == 0)
        {
            mZoomCounter =
                mZoomCounter != 0
                    ? 0
                    : kRandomZoomBase +
                          static_cast<int32_t>(CameraRandom(random) & static_cast<uint32_t>(tuning.mZoomMask.Value()));
            mLastZoomChange = now;
        }
    }
    if (node.mFlags & kTrackCamZoomAtTrigger)
    {
        bool passed = SegmentDifference(bike, node.mZoomSegment) > 0;
        if (tv && RaceCheats().On(eCheat::ReverseTrack))
            passed = !passed;
        if (!passed)
            mZoomCounter = 0;
        else if (mZoomCounter == 0)
            mZoomCounter = node.mZoom;
    }

    const float distance = std::max(Vector3Length(mAimPoint - mPosition), 0.001f);
    float fovTarget = nodeFov;
    if (mZoomCounter != 0)
        fovTarget = (node.mFlags & kTrackCamRandomZoom)
                        ? std::min(std::atan(static_cast<float>(mZoomCounter) / distance), nodeFov)
                        : 2.0f * std::atan(width * static_cast<float>(mZoomCounter) * 0.01f / distance);
    else if (node.mFlags & kTrackCamConstantWidth)
        fovTarget = 2.0f * std::atan(width / distance);
    if (cut)
        mFov = fovTarget;
    else if (tracking)
        mFov = MoveToward(mFov, fovTarget, static_cast<float>(node.mFovRate) * 0.001f);
    else
        mFov = MoveToward(mFov, fovTarget, tuning.mNoTrackingZoomRate.Value());

    mUp = (node.mFlags & kTrackCamUseUp) ? node.mUp : kWorldUp;

    if ((node.mFlags & kTrackCamShake) && set.mLinks.mBikes)
    {
        const float maxSq = tuning.mShakeMaxLengthSq.Value();
        float sum = 0.0f;
        for (int i = 0; i < set.mLinks.mBikes->Count(); ++i)
        {
            const cRaceBike& other = set.mLinks.mBikes->Bike(i);
            const float distanceSq = (other.mPose.mPosition - mPosition).LengthSq();
            if (maxSq > 0.0f && distanceSq < maxSq)
                sum += other.mPose.mVelocity.LengthSq() * (maxSq - distanceSq) / maxSq;
        }
        mDirection +=
            mUp * (sum * tuning.mShakeScale.Value() * std::sin(static_cast<float>(now) * tuning.mShakeFreq.Value()));
        mDirection.NormaliseSafe();
    }

    mTvPosition = mPosition;
    mTvFov = mFov;

    // Never narrower than the track allows: the camera moves up instead, keeping the framing at the
    // look-at distance.
    if (const FloatTweakVariable* minimum = MinimumFov(tv, set.mLinks.mTrackIndex))
    {
        const float m = minimum->Value();
        if (m > 0.0f && mFov < m)
        {
            const float along = Vector3Dot(mLookAt - mPosition, mDirection);
            mPosition += mDirection * (along - along * std::tan(mFov * 0.5f) / std::tan(m * 0.5f));
            mFov = m;
        }
    }
}

void cRaceCamera::UpdateHeliCam()
{
    sCameraSet& set = CameraSet();
    const std::vector<sHeliCamNode>& nodes = CameraNodes().mHeli;
    if (nodes.empty())
        return;
    const sHeliCameraTuning& heli = gCameraTuning.mHeli;
    const sTrackCameraTuning& track = gCameraTuning.mTrack;
    const int32_t now = set.mStep.mRaceFrame;
    const bool savedCut = mCut;
    if (mHeliCutPending)
    {
        mCut = true;
        mHeliCutPending = false;
    }
    const bool cut = mCut;
    if (cut)
    {
        mZoomCounter = 0;
        mLastZoomChange = now;
    }

    // The tracked point accelerates smoothly after the bike.
    const uint16_t bike = mTarget->mTracker.LapPosition();
    if (cut)
    {
        mHeliSegment = bike;
        mHeliStep = 0;
    }
    else
    {
        const int step = std::clamp<int>(SegmentDifference(bike, mHeliSegment), mHeliStep - 1, mHeliStep + 1);
        mHeliStep = static_cast<int16_t>(step);
        mHeliSegment = static_cast<uint16_t>(mHeliSegment + step);
    }

    const int count = static_cast<int>(nodes.size());
    int i = 0;
    uint16_t best = 0xFFFF;
    for (int n = 0; n < count; ++n)
        if (const uint16_t d = DistanceBehind(mHeliSegment, nodes[static_cast<size_t>(n)].mAimSegment); d <= best)
        {
            best = d;
            i = n;
        }
    const bool reverse = RenderCheats().On(eCheat::ReverseTrack);
    const int direction = reverse ? -1 : 1;
    const auto wrap = [count](int n) { return ((n % count) + count) % count; };
    const int j = wrap(i + direction);
    const sHeliCamNode& a = nodes[static_cast<size_t>(i)];
    const sHeliCamNode& b = nodes[static_cast<size_t>(j)];
    if ((a.mFlags | b.mFlags) & sHeliCamNode::kNoHelicopter)
    {
        // No helicopter here: ride on the bike until the path allows it again.
        mCut = true;
        UpdateMounted(5);
        mHeliCutPending = true;
        mCut = savedCut;
        return;
    }

    const uint16_t span = static_cast<uint16_t>(b.mAimSegment - a.mAimSegment);
    const float t =
        (i == j || span == 0)
            ? 1.0f
            : std::min(static_cast<float>(static_cast<uint16_t>(mHeliSegment - a.mAimSegment)) / span, 1.0f);
    const Vector3 flight = CatmullRom(nodes[static_cast<size_t>(wrap(i - direction))].mPosition, a.mPosition,
                                      b.mPosition, nodes[static_cast<size_t>(wrap(j + direction))].mPosition, t);
    if (cut)
        mPosition = flight;
    else
    {
        const Vector3 toFlight = flight - mPosition;
        const float distance = Vector3Length(toFlight);
        if (distance > 0.0f)
            mPosition += toFlight * (std::min(distance * heli.mSmoothness.Value(), heli.mMaxVel.Value()) / distance);
    }

    const Vector3 focus = FocalPoint(nullptr);
    AimAt(focus - mPosition, cut, true);
    mLookAt = focus;
    mLookAtValid = true;

    const Vector3 d = mDirection;
    const Vector3 level = Unit(kWorldUp - d * d.y);
    if (cut)
        mUp = level;
    else
    {
        const Vector3 upright = Unit(mUp - d * Vector3Dot(mUp, d));
        const Vector3 side = CrossOf(d, upright);
        mUp = Unit(upright + side * (Vector3Dot(level, side) / heli.mUpDamping.Value()));
    }

    if (cut)
        mWobble[0] = mWobble[1] = 0.0f;
    else
    {
        if (now % kWobblePeriod == 0)
            for (float& target : set.mWobbleTarget)
                target = static_cast<float>(CameraRandom(set.mRandom.mHeli)) / 2147483648.0f * heli.mDamp2.Value() -
                         heli.mDamp2.Value() * 0.5f;
        for (int w = 0; w < 2; ++w)
        {
            const float limit = heli.mDamp1.Value();
            const float step = std::clamp(set.mWobbleTarget[w] - mWobble[w], -limit, limit) + set.mWobbleCarry[w];
            mWobble[w] += step;
            set.mWobbleCarry[w] = step * heli.mDamp3.Value();
        }
        const Vector3 side = Unit(CrossOf(d, mUp));
        mDirection = Unit(d + side * mWobble[0] + CrossOf(side, d) * mWobble[1]);
    }

    if (now - mLastZoomChange > track.mZoomTime.Value())
    {
        uint64_t& random = set.mRandom.mTrackZoom;
        if ((CameraRandom(random) & static_cast<uint32_t>(track.mZoomChangeMask.Value())) == 0)
        {
            mZoomCounter =
                mZoomCounter != 0
                    ? 0
                    : heli.mMinZoom.Value() +
                          static_cast<int32_t>(CameraRandom(random) & static_cast<uint32_t>(track.mZoomMask.Value()));
            mLastZoomChange = now;
        }
    }

    const float range = std::max(Vector3Length(focus - mPosition), 0.001f);
    const float reach = (std::tan(a.mAngle) * a.mDistance) * (1.0f - t) + (std::tan(b.mAngle) * b.mDistance) * t;
    const int zoomRange = heli.mMinZoom.Value() + track.mZoomMask.Value();
    float scale = mZoomCounter != 0 && zoomRange > 0 ? static_cast<float>(mZoomCounter) / zoomRange : 1.0f;
    const float lateral = std::fabs(mTarget->mTracker.Lateral());
    if (lateral > 1.0f)
    {
        const float offTrackZoom = a.mOffTrackZoom * (1.0f - t) + b.mOffTrackZoom * t;
        scale = std::min(scale, 1.0f - std::min((lateral - 1.0f) / heli.mOffTrackSens.Value(), 1.0f) * offTrackZoom);
    }
    const float fovTarget = std::atan(reach / range) * scale;
    mFov = cut ? fovTarget : MoveToward(mFov, fovTarget, heli.mZoomRate.Value());
    mCut = savedCut;
}

void cRaceCamera::UpdateShotCam()
{
    sCameraSet& set = CameraSet();
    const std::vector<sShotCamNode>& nodes = CameraNodes().mShot;
    const int32_t now = set.mStep.mRaceFrame;
    if (mCut || (now != 0 && now % kShotPeriod == 0))
        mShotNode = static_cast<int32_t>(CameraRandomStirred(set.mRandom.mTvNode) % nodes.size());
    const sShotCamNode& node = nodes[static_cast<size_t>(mShotNode) % nodes.size()];
    mPosition = node.mPosition;
    mDirection = node.mDirection;
    mUp = node.mUp;
    mFov = node.mFov;
}
