// The race bike's own part of a race step around the physics tick: input, the read-back of the body,
// damage and dirt, the track state that race progress and the physics read, and the crash reset.
#include "physics/bike/kv_bike.h"
#include "physics/surface.h"
#include "physics/track_tree.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "race/reposition.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{

FloatTweakVariable gCollisionThreshold{1.0f, "replay/threshold/collision", 0.0f, 1000.0f};

constexpr float kDamagePerImpact = 0.04f; ///< Damage per unit of impact above the collision threshold
constexpr float kDamageEase = 0.05f;      ///< Share of the gap to the target the display closes per step
constexpr float kDirtPerStep = 0.002f;    ///< Dirt gained per step with a wheel on grass or gravel
constexpr float kRainWash = 0.0005f;      ///< Dirt washed off per step in rain
constexpr float kLostLateral = 40.0f;     ///< Metres beyond a track edge at which a bike is lost
constexpr float kLostDepth = 30.0f;       ///< Metres below the spline at which a bike has fallen through

// The crash reset's timing, in steps (see docs/race-rules.md).
constexpr int32_t kResetSettleSteps = 60; ///< Crash steps before any reset is considered
constexpr int32_t kResetWaitHuman = 90;   ///< Countdown steps before a rider's bike is put back
constexpr int32_t kResetWaitAi = 180;     ///< The same for computer riders
constexpr int32_t kCrashLimitHuman = 120; ///< Crash steps after which the countdown starts anyway
constexpr int32_t kCrashLimitAi = 300;
constexpr float kStoppedSpeedSq = 0.0005f; ///< Squared world units per step: the bike has stopped
constexpr int32_t kResetFadeFall = 24;     ///< Fade lost per step when no reset runs
constexpr float kFastPlaybackFade = 0.33333334f;

bool IsOffTrackSurface(int32_t surface)
{
    const auto kind = static_cast<eSurface>(surface);
    return kind == eSurface::Grass || kind == eSurface::Gravel;
}

} // namespace

void cRaceBike::UpdateInput(const Input& input)
{
    mControls.mPreviousInput = mControls.mInput;
    mControls.mInput = input;
    if (mControls.mParked)
        mControls.mInput.ClearControls();
    mControls.mSteering = mControls.mInput.mSteer;
    mControls.mLeanForward = mControls.mInput.mLean;
}

void cRaceBike::Update(const sBikeStep& step)
{
    if (mControls.mParked)
        return;
    ReadContacts();
    UpdateDamage();
    // The track state locates the bike where the progress would: it is located once.
    if (step.mTrack != nullptr && UpdateTrackState(*step.mTrack))
        AdvanceProgress(step.mFrame, step.mLeaderFinished);
    else
        UpdateProgress(step.mFrame, step.mLeaderFinished);
    if (step.mSections != nullptr && step.mSections->Count() > 0)
        UpdateSections(*step.mSections, step.mFrame, step.mTagRace);
    UpdateCrashReset(step);
    UpdateRiderRecord();
    mRacer.mSpeedLimit = static_cast<float>(mControls.mSpeedLimit);
}

// What the cameras and the computer riders read of the rider: on the bike, the seat above the bike's
// position; in a crash, the thrown body, where the crash motion has carried it (as it stood after the last
// step: the rider's animation runs later in the step), or the bike's place until the rider leaves it.
void cRaceBike::UpdateRiderRecord()
{
    if (!mRider)
        return;
    RaceRider& rider = *mRider;
    constexpr float kSeatHeight = 0.9f;  ///< Metres above the bike's position along its up
    constexpr float kBodyHeight = 0.3f;  ///< Metres of a thrown body's middle above its frame on the ground
    constexpr float kStillSpeed = 0.05f; ///< Metres a step below which a fallen rider lies still
    rider.mPreviousPosition = rider.mPosition;
    if (!mCrash.mCrashed)
        rider.mPosition = mPose.mPosition + mPose.mUp * kSeatHeight;
    else if (rider.Animation().Crashed())
    {
        const Matrix43 body = rider.Animation().Frame(mPose.Matrix());
        rider.mPosition = body.mTranslation + body.Row(1) * kBodyHeight;
    }
    else
        rider.mPosition = mPose.mPosition;
    rider.mBodyPoint = rider.mPosition;
    rider.mMovement = rider.mPosition - rider.mPreviousPosition;
    if (mCrash.mCrashed)
    {
        rider.mMoving = mPose.mVelocity.LengthSq() > kStillSpeed * kStillSpeed;
        rider.mState = rider.mMoving ? eRidingState::Sliding : eRidingState::AtRest;
    }
    else
    {
        rider.mMoving = true;
        rider.mState = eRidingState::Riding;
    }
    rider.Update();
}

void cRaceBike::BeginStep()
{
    if (KvBike* body = mPhysicalBike.Body())
    {
        body->BeginTick();
        body->mStrongestImpact.mMagnitude = 0.0f;
        body->mStrongestImpact.mPartnerKind = 0;
        body->mStrongestImpact.mSurface = 0;
    }
}

void cRaceBike::ReadContacts()
{
    const KvBike* body = mPhysicalBike.Body();
    if (body == nullptr)
        return;
    const KvBikeWheel& front = body->Wheel(0);
    const KvBikeWheel& rear = body->Wheel(1);
    mWheels.mRearOnGround = rear.mOnGround != 0;
    // The rear wheel's surface while it touches, else the front one's; in the air the last one stays.
    if (rear.mOnGround != 0)
        mWheels.mSurface = static_cast<uint8_t>(rear.mSurface);
    else if (front.mOnGround != 0)
        mWheels.mSurface = static_cast<uint8_t>(front.mSurface);
    const auto onPitLane = [](const KvBikeWheel& wheel) {
        return wheel.mOnGround != 0 && static_cast<eSurface>(wheel.mSurface) == eSurface::Pitlane;
    };
    mWheels.mInPitLane = onPitLane(front) || onPitLane(rear);
    mDamage.mStrongestImpact = body->mStrongestImpact.mMagnitude;
    mDamage.mImpactPartner = body->mStrongestImpact.mPartnerKind;
    mDamage.mImpactSurface = body->mStrongestImpact.mSurface;
}

void cRaceBike::UpdateDamage()
{
    sBikeDamage& damage = mDamage;
    const float threshold = gCollisionThreshold.Value();
    damage.mCollided = damage.mStrongestImpact >= threshold && damage.mStrongestImpact > 0.0f;
    if (damage.mCollided)
    {
        mEvents.mDirector[sBikeEvents::Collision] = 1;
        damage.mTarget = std::min(1.0f, damage.mTarget + (damage.mStrongestImpact - threshold) * kDamagePerImpact);
    }
    damage.mDisplayed += (damage.mTarget - damage.mDisplayed) * kDamageEase;
    // The front wheel throws dirt at the bike, the rear one at the rider.
    const bool dirty = IsOffTrackSurface(mWheels.mSurface);
    for (float& dirt : damage.mDirt)
    {
        if (dirty)
            dirt = std::min(1.0f, dirt + kDirtPerStep);
        else if (mRacer.mWetWeather)
            dirt = std::max(0.0f, dirt - kRainWash);
    }
}

bool cRaceBike::UpdateTrackState(const cLoadedTrack& track)
{
    const bool offSurface = IsOffTrackSurface(mWheels.mSurface);
    mWheels.mOffTrackTicks = offSurface ? mWheels.mOffTrackTicks + 1 : 0;

    // A bike far off the track, or under it, is lost: the crash reset puts it back.
    const TrackSpline& spline = track.Spline();
    if (spline.Count() == 0 || mCrash.mResetting)
        return false;
    mTracker.Update(mPose.mPosition, 0);
    const sSplinePoint& node = spline.Point(mTracker.Node());
    const std::array<uint8_t, 2> crowd = track.Crowd().At(mTracker.Node());
    mView.mCrowdDensity[0] = crowd[0];
    mView.mCrowdDensity[1] = crowd[1];
    const float lateral = spline.Lateral(mTracker.Node(), mPose.mPosition);
    const float beyond = lateral < 0.0f ? node.mLeftExtent - lateral : lateral - node.mRightExtent;
    // On the infinite-plane test bed the ground goes on for ever: nothing is lost for being off the track.
    if (!InfinitePlaneTestbed() && (beyond > kLostLateral || mPose.mPosition.y < node.mPosition.y - kLostDepth))
        mCrash.mResetting = true;
    return true;
}

void cRaceBike::UpdateSections(cTrackSections& sections, int32_t frame, bool tagRace)
{
    const bool mayOwn = !tagRace || mScores.mTagParticipant;
    StepSections(mSections, sections, mTracker.Node(), frame, mayOwn ? mProgress.mGridIndex : kNoSectionOwner);
    // The lap's telemetry keeps where the rider crashed and where he left the track.
    if (mCrash.mCrashed)
        MarkSection(mSections, sTelemetryLap::kFlagCrashed);
    if (mProgress.mOffTrack)
        MarkSection(mSections, sTelemetryLap::kFlagOffTrack);
    if (!mProgress.mLaps.mLineCrossed)
        return;
    // The first crossing of a standing start begins lap 1: there is no lap to keep yet.
    if (mProgress.mLap >= 2)
        CloseSectionLap(mSections, mProgress.mLaps.mLastLap);
    else
        mSections.mLap = sTelemetryLap{};
}

void cRaceBike::UpdateCrashReset(const sBikeStep& step)
{
    sBikeCrash& crash = mCrash;
    bool reset = crash.mResetting;
    if (!reset)
    {
        if (crash.mCrashTicks > 0)
        {
            mProgress.mLaps.mLapInvalid = true;
            MarkResetSection(mSections);
        }
        if (crash.mCrashTicks >= kResetSettleSteps)
        {
            const bool ai = mRacer.IsAi();
            if (crash.mResetWait > 0)
            {
                ++crash.mResetWait;
                reset = crash.mResetWait > (ai ? kResetWaitAi : kResetWaitHuman);
            }
            else if (crash.mCrashTicks > (ai ? kCrashLimitAi : kCrashLimitHuman) ||
                     mPose.mVelocity.LengthSq() < kStoppedSpeedSq)
            {
                crash.mResetWait = 1;
                if (!step.mKeepsCrashFlag)
                    mEvents.mDirector[sBikeEvents::Crash] = 0;
            }
        }
        else
            crash.mResetWait = 0;
        if (!reset)
        {
            crash.mResetFade = static_cast<uint8_t>(std::max(0, crash.mResetFade - kResetFadeFall));
            return;
        }
    }

    const bool covered = step.mViews == nullptr || step.mViews->CoverReset(*this);
    if (covered)
    {
        const float ticks =
            static_cast<float>(std::max(step.mWipeTicks, 1)) * (step.mFastPlayback ? kFastPlaybackFade : 1.0f);
        // A slow wipe still puts the bike back: the fade grows by at least 1 a step.
        const int32_t rise = std::max(1, static_cast<int32_t>(static_cast<float>(crash.mResetFade) + 255.0f / ticks) -
                                             static_cast<int32_t>(crash.mResetFade));
        crash.mResetFade = static_cast<uint8_t>(std::min(static_cast<int32_t>(crash.mResetFade) + rise, 255));
    }
    if (crash.mResetFade == 255 && step.mTrack != nullptr)
    {
        RepositionOnTrack(*step.mTrack, step.mBikes);
        crash.mResetting = false;
    }
}

void cRaceBike::RepositionOnTrack(const cLoadedTrack& track, const RaceBikeList* bikes)
{
    const TrackSpline& spline = track.Spline();
    if (spline.Count() == 0)
        return;
    mTracker.Update(mPose.mPosition, 0);
    std::vector<Vector3> others;
    if (bikes != nullptr)
        for (int i = 0; i < bikes->Count(); ++i)
            if (const cRaceBike& other = bikes->Bike(i); &other != this)
                others.push_back(other.mPose.mPosition);
    const sRepositionPoint point = FindRepositionPoint(
        track, mTracker.Node(), spline.Lateral(mTracker.Node(), mPose.mPosition), mDirection, others);
    sBikeCrash& crash = mCrash;
    crash.mRepositionPoint = track.FindGroundHeight(point.mPosition, true);
    crash.mRepositionForward = point.mForward * static_cast<float>(mDirection);
    crash.mRepositionForward.y = 0.0f;
    crash.mRepositionForward.NormaliseSafe();

    mPose.mPreviousPosition = mPose.mPosition = mPose.mDisplayPosition = crash.mRepositionPoint;
    mPose.mForward = mPose.mPhysicsForward = crash.mRepositionForward;
    mPose.mUp = mPose.mPhysicsUp = Vector3(0.0f, 1.0f, 0.0f);
    mPose.mVelocity = mPose.mDisplacement = Vector3();
    mPose.mSpeedMph = mPose.mDisplaySpeed = 0.0f;
    mPose.mLean = mPose.mLeanChange = 0.0f;
    ClearWheelFlags();
    mWheels.mWheelie = mWheels.mStoppie = false;
    mWheels.mWheelieTicks = mWheels.mStoppieTicks = 0;
    mWheels.mOffTrackTicks = 0;

    crash.mCrashed = false;
    crash.mCrashTicks = 0;
    crash.mCrashFlags = 0;
    crash.mResetWait = 0;
    crash.mNotMakingProgressSteps = 0;
    crash.mRepositionedThisLap = true;
    ++crash.mRecoveries;
    MarkResetSection(mSections);
    if (mRider)
    {
        mRider->mState = eRidingState::Riding;
        mRider->mMoving = true;
    }
    // The body stands where the bike now is, at rest; its first read-back copies it, the second
    // starts the motion values from rest.
    mPhysicalBike.AlignToTrack();
    mPhysicalBike.SettleOnGround();
    mPhysicalBike.ReadBack();
    mPhysicalBike.ReadBack();
    mTracker.Update(mPose.mPosition, 0);
    ::Reposition(mProgress, track.FromLine(mTracker.LapPosition()));
}
