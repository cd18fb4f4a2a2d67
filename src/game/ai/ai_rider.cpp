#include "game/ai/ai_rider.h"

#include "game/ai/ai_line.h"
#include "game/ai/ai_traffic.h"
#include "game/ai/ai_tuning.h"
#include "game/ai/ai_work.h"
#include "physics/bike/kv_bike.h"
#include "race/race_bike.h"
#include "race/track_spline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

sAIWork gAIWork;

namespace
{

constexpr float kFinishedCruise = 53.633335f; ///< m/s: 120 mph after the finish
constexpr float kClimbing = 0.05f;            ///< Forward axis height above which the bike climbs
constexpr uint32_t kGearUp = 2;
constexpr uint32_t kGearDown = 4;
constexpr int kStuntPeriod = 128; ///< Frames between post-finish stunt choices

int Truncate(float value)
{
    return static_cast<int>(value);
}

bool IsStunt(eAIState s)
{
    return s == eAIState::DoughnutNegative || s == eAIState::DoughnutPositive || s == eAIState::Burnout;
}

bool CutSceneMode(const cAIRider& rider)
{
    return rider.Race().mCutScene && rider.mCutSceneDriven;
}

void MeasureMotion(const cAIRider& rider)
{
    const KvBike& body = rider.Body();
    gAIWork.mFollowing = false;
    gAIWork.mSpeed = Vector3Length(body.mVelocity);
    const float maxVel = gAIControl.mApproxMaxVel.Value();
    gAIWork.mSpeedFraction = maxVel > 0.0f ? std::min(gAIWork.mSpeed / maxVel, 1.0f) : 1.0f;
    const float braking = AIBrakingAccel();
    // At 0 the bike cannot brake at all: every distance is too short, which the largest float says.
    gAIWork.mBrakingDistance = braking < 0.0f ? gAIWork.mSpeed * gAIWork.mSpeed / (-2.0f * braking) : 3.0e38f;
    gAIWork.mSideVector = AIFlatSide(body.mRotation.mRow[2]);
}

float CutSceneTargetSpeed(const cAIRider& rider)
{
    const Vector3& a = rider.mCutSceneTarget[0];
    const Vector3& b = rider.mCutSceneTarget[1];
    const Vector3 d = a - b;
    if (std::fabs(d.x) <= 1e-6f && std::fabs(d.y) <= 1e-6f && std::fabs(d.z) <= 1e-6f)
    {
        gAIWork.mBrakeTarget = 1.0f;
        return 0.0f;
    }
    return Vector3Length(a - rider.Body().mPosition);
}

float CutSceneSteerDemand(const cAIRider& rider)
{
    Vector3 path = rider.mCutSceneTarget[0] - rider.mCutSceneTarget[1];
    Vector3 toTarget = rider.mCutSceneTarget[0] - rider.Body().mPosition;
    path.Normalise();
    toTarget.Normalise();
    return 0.75f * Vector3Dot(path, gAIWork.mSideVector) + Vector3Dot(toTarget, gAIWork.mSideVector);
}

void ComputeControlTargets(const cAIRider& rider)
{
    float d = gAIWork.mSteerDemand;
    float& target = gAIWork.mTargetSpeed;
    if (std::fabs(d) > 1.0f)
        target *= std::max(gAIControl.mHighTurnSlowdown.Value(), 1.0f - (std::fabs(d) - 1.0f));
    d = std::clamp(d, -1.0f, 1.0f);
    gAIWork.mSteerTarget = d;
    if (!gAIWork.mFollowing)
    {
        // The physics steers against the stick, so this compares opposite signs: the boost comes when the
        // body's steering runs the other way from the demand.
        const float steering = rider.Body().mSteer;
        if ((d < 0.0f && steering < 0.9f * d) || (d > 0.0f && steering > 0.9f * d))
        {
            target *= gAIControl.mAccelBoost.Value();
            gAIWork.mSteerTarget = std::clamp(d * gAIControl.mTurnBoost.Value(), -1.0f, 1.0f);
        }
    }

    const float diff = target - gAIWork.mSpeed;
    const float tooFast = gAIControl.mTooFastAmount.Value();
    if (diff > 0.0f)
    {
        gAIWork.mThrottleTarget = std::min(diff * gAIControl.mAccelMult.Value(), 1.0f);
        gAIWork.mBrakeTarget = 0.0f;
    }
    else if (diff < -tooFast)
    {
        gAIWork.mThrottleTarget = 0.0f;
        gAIWork.mBrakeTarget = std::min((-tooFast - diff) * gAIControl.mBrakeMult.Value(), 1.0f);
    }

    gAIWork.mLeanTarget = 0.0f;
    if (diff > 0.0f)
    {
        gAIWork.mLeanTarget = std::min(diff * gAIControl.mLeanForward.Value(), 1.0f);
        if (gAIWork.mSpeed > kFinishedCruise)
            gAIWork.mLeanTarget = 1.0f;
    }
    else if (diff < -tooFast)
        gAIWork.mLeanTarget = std::max(diff * 0.8f, -1.0f);
}

// Two bikes pressed together can hold each other at walking pace for good, each steering into the
// other to keep its line. After a while at that pace a rider lets go of its line and rides straight on,
// for a time that differs from rider to rider, so that the two come apart.
constexpr float kStuckSpeed = 3.0f;   ///< m/s
constexpr int32_t kStuckSteps = 120;  ///< Steps at walking pace before the rider rides straight
constexpr int32_t kClearSteps = 60;   ///< Steps riding straight, plus kClearStagger per place of the grid
constexpr int32_t kClearStagger = 30; ///< Steps
constexpr int kClearStaggers = 3;

void RideClearWhenStuck(cAIRider& rider)
{
    if (rider.mState == eAIState::Starting || rider.Bike().mCrash.mCrashed)
    {
        rider.mStuckSteps = 0;
        return;
    }
    if (rider.mStuckSteps < kStuckSteps)
    {
        rider.mStuckSteps = gAIWork.mSpeed < kStuckSpeed ? rider.mStuckSteps + 1 : 0;
        return;
    }
    const int32_t clear = kClearSteps + kClearStagger * (rider.Bike().Index() % kClearStaggers);
    if (++rider.mStuckSteps >= kStuckSteps + clear)
        rider.mStuckSteps = 0;
    gAIWork.mSteerTarget = 0.0f;
}

void Smooth(cAIRider& rider)
{
    const float accelDamp = gAIControl.mAccelDamp.Value();
    const float throttleStep = gAIWork.mThrottleTarget - rider.mThrottle;
    rider.mThrottle +=
        throttleStep * (gAIWork.mThrottleTarget > rider.mThrottle ? rider.mAccelMult * accelDamp : accelDamp);
    rider.mBrake += (gAIWork.mBrakeTarget - rider.mBrake) * gAIControl.mBrakeDamp.Value();
    rider.mSteer += (gAIWork.mSteerTarget - rider.mSteer) * gAIControl.mTurnDamp.Value();
    rider.mLean += (gAIWork.mLeanTarget - rider.mLean) * gAIControl.mLeanDamp.Value();
}

void WriteControls(const cAIRider& rider, Input& out)
{
    out.mAccelerate = static_cast<uint8_t>(Truncate(rider.mThrottle * 255.0f));
    out.mBrake = static_cast<uint8_t>(Truncate(rider.mBrake * 255.0f));
    out.mSteer = static_cast<int8_t>(Truncate(rider.mSteer * 127.0f));
    out.mLean = static_cast<int8_t>(Truncate(rider.mLean * 127.0f));
    out.mExtra1 = 0;
    out.mExtra2 = 0;
    out.mButtons = 0;
}

void ChangeGears(cAIRider& rider, Input& out)
{
    const KvBike& body = rider.Body();
    const cGearbox& gearbox = body.mGearbox;
    if (rider.Bike().GameData().mManualGears.Value() && gearbox.mGear == gearbox.mTargetGear)
    {
        const float maxRevs = body.mEngine.MaxRevs();
        const float fraction = maxRevs > 0.0f ? body.mEngine.mRevs / maxRevs : 0.0f;
        bool up = false, down = false;
        if (gearbox.mMode == eGearboxMode::ClutchOpen || gearbox.mGear == 0)
            up = true;
        else if (IsStunt(rider.mState))
            down = true;
        else
        {
            up = fraction > 0.75f;
            down = fraction < 0.5f;
        }
        if (up)
            out.mButtons |= kGearUp;
        if (down && gearbox.mGear > 1)
            out.mButtons |= kGearDown;
    }
    out.mPressed = out.mButtons & ~rider.mPreviousButtons;
    rider.mPreviousButtons = out.mButtons;
}

void ChooseFinishedStunt(cAIRider& rider)
{
    const cRaceBike& bike = rider.Bike();
    if (!bike.HasFinishedRace() || rider.Race().mFrame % kStuntPeriod != 0)
        return;
    uint32_t px, pz;
    std::memcpy(&px, &rider.Body().mPosition.x, sizeof px);
    std::memcpy(&pz, &rider.Body().mPosition.z, sizeof pz);
    const int riding = static_cast<int>(bike.mRider->mState);
    switch (pz & 31)
    {
    case 0:
    case 16:
        if (rider.mSpeedMult * 26.816668f < gAIWork.mTargetSpeed && (riding == 1 || riding == 3))
        {
            rider.mState = eAIState::Wheelie;
            rider.mStateTimer = static_cast<float>((px & 3) + 4);
        }
        break;
    case 1:
    case 17:
        if (riding == 1)
        {
            rider.mState = (px & 4) != 0 ? eAIState::DoughnutNegative : eAIState::DoughnutPositive;
            rider.mStateTimer = static_cast<float>((px & 3) + 7);
        }
        break;
    case 2:
        if (riding == 1)
        {
            rider.mState = eAIState::Burnout;
            rider.mStateTimer = static_cast<float>((px & 3) + 7);
        }
        break;
    default: break;
    }
}

/// One link of the stunt count-down chain.
void CountDown(cAIRider& rider)
{
    if (rider.mState == eAIState::Normal)
        return;
    rider.mStateTimer -= 1.0f / 60.0f;
    if (rider.mStateTimer <= 0.0f)
        rider.mState = eAIState::Normal;
}

void UpdateState(cAIRider& rider)
{
    const sAIRace& race = rider.Race();
    if (race.mFrame < rider.mStartFrame && race.mPhase != kRacePhaseDemoLap)
        return;
    switch (rider.mState)
    {
    case eAIState::Starting:
        rider.mStateTimer -= 1.0f / (gAIControl.mStartingStateDuration.Value() * 60.0f);
        if (rider.mStateTimer <= 0.0f)
            rider.mState = eAIState::Normal;
        return;
    case eAIState::Recovering:
        rider.mStateTimer -= 0.003f;
        if (rider.mStateTimer <= 0.0f)
            rider.mState = eAIState::Normal;
        return;
    case eAIState::Wheelie: CountDown(rider); [[fallthrough]];
    case eAIState::DoughnutNegative:
    case eAIState::DoughnutPositive: CountDown(rider); [[fallthrough]];
    case eAIState::Burnout: CountDown(rider); [[fallthrough]];
    case eAIState::Normal:
        if (rider.mState == eAIState::Normal)
            ChooseFinishedStunt(rider);
        return;
    }
}

void RideStunt(const cAIRider& rider, Input& out)
{
    const KvBike& body = rider.Body();
    if (IsStunt(rider.mState))
    {
        out.mExtra1 = 255;
        out.mExtra2 = 0;
        out.mAccelerate = 255;
        out.mBrake = 0;
        out.mLean = 0;
        const TrackSplineTracker& tracker = rider.Bike().mTracker;
        const Vector3 splineDir =
            rider.Race().mSpline->Point(tracker.Node()).mForward * static_cast<float>(AIDirection(rider));
        if (Vector3Dot(body.mRotation.mRow[2], splineDir) < 0.0f)
            out.mSteer = Vector3Dot(body.mRotation.mRow[0], splineDir) < 0.0f ? 64 : -64;
        if (gAIWork.mSpeed * kMsToMph < 20.0f)
        {
            if (rider.mState == eAIState::DoughnutNegative)
                out.mSteer = -64;
            else if (rider.mState == eAIState::DoughnutPositive)
                out.mSteer = 64;
            else
                out.mExtra1 = rider.mStateTimer > 3.0f
                                  ? 160
                                  : static_cast<uint8_t>(128 + Truncate(rider.mStateTimer * (1.0f / 3.0f) * 32.0f));
        }
    }
    if (gAIControl.mWheelieDo.Value() || rider.mState == eAIState::Wheelie)
    {
        const float safety = gAIControl.mWheelieSafety.Value();
        const int lean = Truncate((body.mRotation.mRow[1].y - safety) * -127.0f / (1.0f - safety));
        out.mLean = static_cast<int8_t>(std::clamp(std::min(lean, 0), -127, 0));
        out.mAccelerate = 255;
        out.mBrake = 0;
        out.mExtra2 = 0;
        out.mExtra1 = 0;
    }
}

} // namespace

cAIRider::cAIRider(cRaceBike& bike, const KvBike& body, sAIRace& race) : mBike(&bike), mBody(&body), mRace(&race)
{
    ResetAIRider(*this);
}

void cAIRider::SetCutSceneTargets(const Vector3& current, const Vector3& previous)
{
    mCutSceneDriven = true;
    mCutSceneTarget[0] = current;
    mCutSceneTarget[1] = previous;
}

void ResetAIRider(cAIRider& rider)
{
    rider.mThrottle = rider.mBrake = rider.mSteer = rider.mLean = 0.0f;
    rider.mLineOffset = 0.0f;
    rider.mState = eAIState::Starting;
    rider.mStateTimer = 1.0f;
    rider.mGroup = 0;
    rider.mSpeedMult = 0.85f;
    rider.mAccelMult = 0.85f;
    rider.mStartFrame = 0;
    rider.mPreviousButtons = 0;
    rider.mStuckSteps = 0;
}

void UpdateAIRider(cAIRider& rider, Input& out)
{
    const sAIRace& race = rider.Race();
    if (race.mSpline == nullptr || race.mSpline->Count() == 0)
        return;
    const bool cutScene = CutSceneMode(rider);
    if (!cutScene && race.mPhase != kRacePhaseDemoLap && race.mFrame < rider.mStartFrame)
        return;
    if (gAILine.mUpdate.Value())
        BuildAISpeedCurve();

    MeasureMotion(rider);
    BuildAILookahead(rider);
    ScanAIObstacles(rider);
    ComputeAILookaheadDistance(rider);

    if (cutScene)
        gAIWork.mTargetSpeed = CutSceneTargetSpeed(rider);
    else
        ComputeAITargetSpeed(rider);
    if (rider.Bike().HasFinishedRace() && rider.Body().mRotation.mRow[2].y < kClimbing)
        gAIWork.mTargetSpeed = std::clamp(gAIWork.mTargetSpeed, 0.0f, kFinishedCruise);
    ChooseAILane(rider);
    gAIWork.mTargetSpeed = std::clamp(gAIWork.mTargetSpeed, 0.0f, gAIControl.mLimitVelocity.Value() * kMphToMs);

    if (cutScene)
        gAIWork.mSteerDemand = CutSceneSteerDemand(rider);
    else
    {
        ComputeAIAimPoints(rider);
        ComputeAISteerDemand(rider);
    }
    ComputeControlTargets(rider);
    RideClearWhenStuck(rider);
    if (gAIControl.mForceAccelMult.Value() > 0.1f)
        rider.mAccelMult = gAIControl.mForceAccelMult.Value();
    Smooth(rider);
    WriteControls(rider, out);
    ChangeGears(rider, out);
    UpdateState(rider);
    RideStunt(rider, out);
}
