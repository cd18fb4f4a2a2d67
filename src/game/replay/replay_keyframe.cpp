#include "game/replay/replay_keyframe.h"

#include "game/ai/ai_groups.h"
#include "game/ai/ai_work.h"
#include "game/race/race_state.h"
#include "game/race/slipstream.h"
#include "game/replay/replay_io.h"

#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/track_objects.h"

#include <algorithm>
#include <span>

namespace
{

// Limits of the values a keyframe uses as indices or counts.
constexpr int32_t kMaxStoredLaps = 4096;
constexpr int32_t kMaxTimingPoints = 65536;
constexpr int32_t kMaxTrackObjects = 4096;
// The marks of the pieces a body is packed in (each stored against the same piece of the keyframe
// before): they rise through the body. A bike's pieces lie under its own mark; its growing lists and
// each lap's times and flags are pieces of their own, so that what grows does not move what follows.
constexpr uint32_t kMarkRace = 1;
constexpr uint32_t kMarkControls = uint32_t(kReplayMaxBikes + 1) << 16;
constexpr uint32_t kMarkObjects = uint32_t(kReplayMaxBikes + 2) << 16;
enum : uint32_t
{
    kPieceState = 0,
    kPiecePassFrames = 1,
    kPieceSections = 2,
    kPieceLaps = 3, ///< Two pieces a lap: the current, last and best laps, then the stored ones
    kPieceTracker = 0xf000,
    kPieceRider = 0xf001,
    kPieceAIRider = 0xf002,
};

uint32_t BikeMark(const cRaceBike& bike, uint32_t piece)
{
    return (uint32_t(std::clamp(bike.Index(), 0, kReplayMaxBikes - 1) + 1) << 16) | piece;
}

/// A trackside object's record, as the object writes it: its rest state first, then these sizes.
constexpr int kObjectAwakeBytes = 160;
constexpr int kObjectAsleepBytes = 112;

/// The controls as the simulation reads them: the analogue bytes and the tracked buttons. The other
/// buttons are not recorded, so they would differ between the race and its replay without effect.
void VisitControls(cReplayIO& io, Input& input)
{
    uint32_t buttons = input.mButtons & kReplayTrackedButtons;
    uint32_t pressed = input.mPressed & kReplayTrackedButtons;
    io.Values(buttons, pressed);
    io.Values(input.mSteer, input.mLean, input.mAccelerate, input.mBrake, input.mExtra1, input.mExtra2, input.mSpare);
    if (io.Applying())
    {
        input.mButtons = (input.mButtons & ~kReplayTrackedButtons) | buttons;
        input.mPressed = (input.mPressed & ~kReplayTrackedButtons) | pressed;
    }
}

void VisitNoise(cReplayIO& io, sNoiseChannel& n)
{
    io.Values(n.mAmplitude, n.mFrequency, n.mPhase);
}

void VisitEffects(cReplayIO& io, sBikeMotionEffects& e)
{
    sCornerTracker& c = e.mCorner;
    io.Values(c.mState, c.mCounter, c.mTurnType, c.mSplinePoint);
    sExitWiggle& w = e.mWiggle;
    io.Values(w.mElapsed, w.mCount, w.mMeanLean, w.mMeanSpeed, w.mLeanSum, w.mSpeedSum);
    io.Values(w.mInCorner, w.mExiting, w.mIdle, w.mUpright, w.mReserved, w.mRunning, w.mStarted, w.mFinished);
    io.Values(w.mCurrent, w.mTarget, w.mInitial, w.mExtra, w.mSpeedFactor, w.mRollFrequency, w.mYawFrequency);
    io.Values(w.mScale, w.mLeftDistance, w.mRightDistance);
    VisitNoise(io, w.mYawNoise);
    VisitNoise(io, w.mRollNoise);
    sBrakingClassifier& b = e.mBraking;
    io.Values(b.mSpeedClass, b.mSeverity, b.mPreviousSeverity, b.mFrontMean, b.mBackMean, b.mFrontSum, b.mBackSum);
    io.Values(b.mCount, b.mStableTime);
    sBrakeFishTail& f = e.mFishTail;
    io.Values(f.mActive, f.mReleasing, f.mTarget, f.mCurrent, f.mTime, f.mAmount, f.mDuration);
    VisitNoise(io, f.mNoise);
    sSurfaceBumps& s = e.mBumps;
    io.Values(s.mRunning, s.mDistance, s.mWheelBump, s.mShiftedBump, s.mAmount, s.mPhase, s.mAmplitude);
    io.Values(s.mSpeedFactor, s.mActive);
    io.Vector(s.mStart);
}

// The body's own snapshot, then what the physics keeps beside it from one tick to the next.
void VisitBody(cReplayIO& io, cRaceBike& bike)
{
    cPhysicalBike& physical = bike.mPhysicalBike;
    KvBike* body = physical.Body();
    CollSkinKvBike* skin = physical.Skin();
    BikePhysObj* entry = physical.ListEntry();
    if (body == nullptr || skin == nullptr || entry == nullptr)
    {
        io.Fail();
        return;
    }
    const uint32_t bodySize = uint32_t(body->GetSnapshotSize());
    if (uint8_t* block = io.Block(bodySize))
    {
        if (io.Writing())
            body->SaveSnapshot({block, bodySize});
        else if (io.Applying())
            body->RestoreSnapshot({block, bodySize});
    }
    const uint32_t skinSize = uint32_t(skin->GetSnapshotSize());
    if (uint8_t* block = io.Block(skinSize))
    {
        if (io.Writing())
            skin->SaveSnapshot({block, skinSize});
        else if (io.Applying())
            skin->RestoreSnapshot({block, skinSize});
    }

    KvBike& b = *body;
    io.Values(b.mContactCount, b.mFrontContactCount, b.mSurfaceGrip, b.mSurfaceDrag);
    io.Array(b.mWheelGrip);
    io.Values(b.mStrongestImpact.mMagnitude, b.mStrongestImpact.mPartnerKind, b.mStrongestImpact.mSurface);
    io.Vector(b.mStrongestImpact.mPoint);
    io.Vector(b.mStrongestImpact.mNormal);
    io.Array(b.mImpactValues);
    io.Values(b.mTopSpeed, b.mTuckedTopSpeed, b.mPowerslideTime, b.mPowerslideSeverity, b.mCombinedLockDemand);
    io.Values(b.mFrontBrakeForce, b.mBackBrakeForce, b.mLongForce, b.mEngineRevsFromWheel, b.mDoubleTapDecay);
    io.Values(b.mCornerWobble, b.mFallState, b.mActualAcc, b.mEffectiveThrottle);
    io.Values(b.mRestTimer);
    // A crash holds the automatic gear choice until the bike is put back; the snapshot does not keep it.
    io.Values(b.mGearbox.mHold, b.mGearbox.mClutchCap, b.mGearbox.mUpShiftBlend, b.mGearbox.mGoodShift);
    io.Ranged(b.mRestState, eRestState::Awake, eRestState::Asleep);
    VisitEffects(io, b.mEffects);

    io.Values(entry->mEnabled, entry->mSimulated, entry->mCollidesWithBikes);
    io.Values(physical.mControl.mTractionCap, physical.mSuspensionPitch, physical.mVisualYaw, physical.mVisualRoll,
              physical.mPowerSlideYaw);
    sReadBackFlags& f = physical.mFlags;
    io.Values(f.mCrashTicks, f.mCrashStarted, f.mCrashEnded, f.mCrashEvent, f.mWheelFlags, f.mWheelie, f.mStoppie);
    io.Values(f.mWheelieTicks, f.mStoppieTicks, f.mWheelieEvent);
    VisitNoise(io, physical.mCornerWobbleYaw);
    VisitNoise(io, physical.mCornerWobbleRoll);
    VisitNoise(io, physical.mBrakingWobble);
}

void VisitPose(cReplayIO& io, sBikePose& p)
{
    for (Vector3* v :
         {&p.mPosition, &p.mPreviousPosition, &p.mDisplacement, &p.mForward, &p.mUp, &p.mPhysicsForward, &p.mPhysicsUp})
        io.Vector(*v);
    io.Matrix(p.mPhysicsPose);
    io.Vector(p.mDisplayPosition);
    io.Vector(p.mOrientation);
    io.Vector(p.mVelocity);
    io.Values(p.mTurn, p.mLean, p.mLeanChange, p.mSpeedMph, p.mDisplaySpeed, p.mGear, p.mDisplayRevs, p.mEngineSpeed);
    io.Vector(p.mWheelCentre[0]);
    io.Vector(p.mWheelCentre[1]);
    io.Array(p.mWheelAngle);
}

void VisitPoseHistory(cReplayIO& io, sBikePose& p)
{
    io.Vector(p.mPosition);
    io.Vector(p.mForward);
    io.Values(p.mLean, p.mSpeedMph);
}

// Only the sections up to the last one with a time or a flag are kept: the slots after it stay 0 until
// the bike reaches them, and a lap that did not count may have none.
void VisitTelemetryLap(cReplayIO& io, sTelemetryLap& lap, uint32_t mark)
{
    io.Mark(mark);
    io.Value(lap.mLapTime);
    int32_t used = 0;
    for (int32_t i = 0; i < kMaxTrackSections; ++i)
        if (lap.mSectionTime[i] != 0 || lap.mSectionFlags[i] != 0)
            used = i + 1;
    io.Count(used, 0, int32_t(kMaxTrackSections));
    if (io.Failed())
        return;
    for (int32_t i = 0; i < used; ++i)
        io.Value(lap.mSectionTime[i]);
    io.Mark(mark + 1);
    for (int32_t i = 0; i < used; ++i)
        io.Value(lap.mSectionFlags[i]);
    if (io.Applying())
        for (int32_t i = used; i < kMaxTrackSections; ++i)
        {
            lap.mSectionTime[i] = 0;
            lap.mSectionFlags[i] = 0;
        }
}

// The frames at which the timing points were reached, each as a byte's step from the one before (they
// come a second or so apart); a larger step, or one back, escapes to the whole frame.
void VisitPassFrames(cReplayIO& io, std::vector<int32_t>& frames)
{
    constexpr uint8_t kWhole = 255;
    int32_t count = int32_t(std::min<size_t>(frames.size(), size_t(kMaxTimingPoints)));
    io.Count(count, 0, kMaxTimingPoints);
    if (io.Failed())
        return;
    if (io.Applying())
        frames.resize(size_t(count));
    int64_t previous = kNoTime;
    for (int32_t i = 0; i < count && !io.Failed(); ++i)
    {
        int32_t frame = io.Writing() ? frames[size_t(i)] : 0;
        const int64_t step = int64_t(frame) - previous;
        uint8_t small = io.Writing() && step >= 0 && step < kWhole ? uint8_t(step) : kWhole;
        io.Count(small, uint8_t(0), kWhole);
        if (small == kWhole)
            io.Count(frame, INT32_MIN, INT32_MAX);
        else
            frame = int32_t(previous + small);
        if (io.Applying())
            frames[size_t(i)] = frame;
        previous = frame;
    }
}

template <typename T, typename F>
void VisitVector(cReplayIO& io, std::vector<T>& values, int32_t most, F&& each)
{
    int32_t count = int32_t(std::min<size_t>(values.size(), size_t(most)));
    io.Count(count, 0, most);
    if (io.Failed())
        return;
    if (io.Applying())
        values.resize(size_t(count));
    for (int32_t i = 0; i < count && !io.Failed(); ++i)
    {
        T scratch{};
        each(io.Applying() || io.Writing() ? values[size_t(i)] : scratch);
    }
}

void VisitProgress(cReplayIO& io, sRaceProgress& p, uint32_t mark)
{
    io.Values(p.mGridIndex, p.mDistance, p.mHighWater, p.mLapPosition, p.mLap, p.mStartLap, p.mFinished);
    io.Values(p.mFinishedByClock, p.mFinishFrame, p.mRaceTime, p.mBackwardSteps, p.mWrongWay, p.mOffTrack,
              p.mOffTrackSteps);
    io.Values(p.mCornerCut, p.mPosition, p.mClassification, p.mClassified);
    sLapRecord& l = p.mLaps;
    io.Values(l.mLapStartFrame, l.mLastLap, l.mRawLastLap, l.mBestLap, l.mPreviousLap, l.mLapInvalid);
    io.Values(l.mTimingActive, l.mLineCrossed, l.mPenaltySteps);
    sSplitProgress& s = p.mSplits;
    io.Ranged(s.mNext, 0, int32_t(kMaxSplitPoints));
    io.Array(s.mTime);
    io.Array(s.mBest);
    io.Ranged(s.mLastPassed, -1, int32_t(kMaxSplitPoints) - 1);
    io.Mark(mark + kPiecePassFrames);
    VisitPassFrames(io, p.mPassFrames);
}

void VisitSections(cReplayIO& io, sSectionProgress& s, uint32_t mark)
{
    io.Mark(mark + kPieceSections);
    io.Ranged(s.mCurrent, -1, int32_t(kMaxTrackSections) - 1);
    io.Values(s.mEnterFrame, s.mTimed);
    uint32_t lapMark = mark + kPieceLaps;
    for (sTelemetryLap* lap : {&s.mLap, &s.mLastLap, &s.mBestLap})
    {
        VisitTelemetryLap(io, *lap, lapMark);
        lapMark += 2;
    }
    VisitVector(io, s.mLaps, kMaxStoredLaps, [&](sTelemetryLap& lap) {
        VisitTelemetryLap(io, lap, lapMark);
        lapMark += 2;
    });
}

void VisitTracker(cReplayIO& io, TrackSplineTracker& tracker)
{
    TrackSplineTracker::sState s = tracker.State();
    const int32_t nodes = tracker.Spline().Count();
    io.Ranged(s.mSegment, 0, std::max(nodes - 1, 0));
    io.Values(s.mSearched, s.mFraction, s.mLateral, s.mLapPosition);
    if (io.Applying())
        tracker.Restore(s);
}

void VisitCrash(cReplayIO& io, sBikeCrash& c)
{
    io.Values(c.mCrashed, c.mCrashTicks, c.mCrashFlags, c.mRecoveries, c.mResetWait, c.mResetFade, c.mResetting);
    io.Values(c.mRepositionedThisLap);
    io.Vector(c.mRepositionPoint);
    io.Vector(c.mRepositionForward);
    io.Value(c.mNotMakingProgressSteps);
}

// The rider's animation: its place in the riding grid, the clip that plays and how far, and the crash
// motion; the clip is played forward again to where it stood, and the spheres follow the joints.
void VisitRiderAnimation(cReplayIO& io, RaceRider& r)
{
    sRiderAnimState& s = r.Animation().State();
    io.Values(s.mStepCount, s.mGesture, s.mTumbling, s.mSnap, s.mColumn, s.mRow, s.mGestureWeight);
    io.Ranged(s.mClip, eRiderClip::None, eRiderClip::CelebrateWave);
    io.Value(s.mClipFrames);
    for (int row = 0; row < 4; ++row)
        io.Vector(s.mCrashStart.Row(row));
    sRiderCrashState& c = r.Animation().CrashState();
    io.Ranged(c.mPhase, eRiderCrashPhase::None, eRiderCrashPhase::AtRest);
    io.Vector(c.mPosition);
    io.Vector(c.mVelocity);
    io.Vector(c.mForward);
    io.Values(c.mSteps, c.mSeconds, c.mGround, c.mLift, c.mFallSpeed);
    if (io.Applying() && !r.RestoreAnimation())
        io.Fail();
}

void VisitRider(cReplayIO& io, cRace* race, RaceRider& r)
{
    for (Vector3* v : {&r.mPosition, &r.mPreviousPosition, &r.mBodyPoint, &r.mSmoothBodyPoint, &r.mMovement})
        io.Vector(*v);
    io.Ranged(r.mState, eRidingState::Riding, eRidingState::AtRest);
    io.Values(r.mMoving, r.mSurface, r.mContactMaterial);
    io.Vector(r.mContactNormal);
    // The knocking bike by its grid index.
    const int32_t bikes = race ? race->mBikes.Count() : 0;
    int32_t knocker = r.mKnockedBy ? r.mKnockedBy->Index() : -1;
    io.Ranged(knocker, -1, bikes - 1);
    if (io.Applying())
        r.mKnockedBy = knocker >= 0 && race ? &race->mBikes.Bike(knocker) : nullptr;
    io.Value(r.mKnockTimer);
    io.Vector(r.mKnockAxis);
    VisitRiderAnimation(io, r);
}

void VisitAIRider(cReplayIO& io, cAIRider& a)
{
    io.Values(a.mThrottle, a.mBrake, a.mSteer, a.mLean, a.mLineOffset);
    io.Ranged(a.mState, eAIState::Normal, eAIState::Recovering);
    io.Value(a.mStateTimer);
    io.Ranged(a.mGroup, -1, int32_t(cAIGroupManager::kMaxGroups) - 1);
    io.Values(a.mSpeedMult, a.mAccelMult, a.mStartFrame, a.mPreviousButtons, a.mCutSceneDriven, a.mStuckSteps);
    io.Vector(a.mCutSceneTarget[0]);
    io.Vector(a.mCutSceneTarget[1]);
}

// whole: the bike's race progress and computer rider too. A ghost takes only how the recorded bike
// rode; its own place in the race is worked out by the race step as for every bike.
void VisitBikeState(cReplayIO& io, cRace* race, cRaceBike& bike, bool whole)
{
    const uint32_t mark = BikeMark(bike, kPieceState);
    io.Mark(mark);
    VisitBody(io, bike);
    // The drawn pose is written from the physics after every step; the lean layout keeps only what that
    // step reads of the one before.
    if (io.Lean())
        VisitPoseHistory(io, bike.mPose);
    else
        VisitPose(io, bike.mPose);
    sBikeControls& c = bike.mControls;
    VisitControls(io, c.mInput);
    VisitControls(io, c.mPreviousInput);
    io.Values(c.mInputFlags, c.mSteering, c.mLeanForward, c.mManualGears, c.mGoodShift, c.mSpeedLimit, c.mParked);
    if (whole)
    {
        VisitProgress(io, bike.mProgress, mark);
        VisitSections(io, bike.mSections, mark);
    }
    io.Mark(mark + kPieceTracker);
    VisitTracker(io, bike.mTracker);
    io.Value(bike.mDirection);
    VisitCrash(io, bike.mCrash);
    sBikeDamage& d = bike.mDamage;
    io.Values(d.mTarget, d.mDisplayed, d.mDirt[0], d.mDirt[1], d.mStrongestImpact, d.mImpactPartner, d.mImpactSurface);
    sBikeWheels& w = bike.mWheels;
    io.Values(w.mTractionLoss, w.mRearOnGround, w.mWasSkidding[0], w.mWasSkidding[1], w.mBurnout, w.mSurface);
    io.Values(w.mWheelFlags, w.mWheelie, w.mWheelieTicks, w.mStoppie, w.mStoppieTicks, w.mInPitLane, w.mOffTrackTicks);
    if (whole)
    {
        sBikeEvents& e = bike.mEvents;
        io.Array(e.mDirector);
        io.Values(e.mInterest, e.mIncidents, e.mPreviousPlace);
    }
    // What the views found is theirs, but the computer riders read whether a bike is shown.
    io.Value(bike.mView.mHidden);
    sKvBikeRacer& r = bike.mRacer;
    io.Values(r.mSpeedLimit, r.mGoodShift, r.mRaceStarted, r.mDemoLap, r.mFinishedRace);
    bool hasRider = bike.mRider != nullptr;
    io.Count(hasRider, false, true);
    if (hasRider != (bike.mRider != nullptr))
        io.Fail();
    else if (bike.mRider)
    {
        io.Mark(mark + kPieceRider);
        VisitRider(io, race, *bike.mRider);
    }
    const size_t index = size_t(bike.Index());
    if (whole && race && index < race->mAIRiders.size() && race->mAIRiders[index])
    {
        io.Mark(mark + kPieceAIRider);
        VisitAIRider(io, *race->mAIRiders[index]);
    }
}

void VisitFullInput(cReplayIO& io, cRaceBike& bike, const sReplayInputSlots& inputs)
{
    const size_t index = size_t(bike.Index());
    if (index >= size_t(kReplayMaxBikes))
    {
        io.Fail();
        return;
    }
    cReplayBuffer& buffer = io.Buffer();
    if (io.Writing())
    {
        ReplayInputSnapshot scratch = {};
        ReplayInputSnapshot& snapshot = inputs.mRecord ? inputs.mRecord[index] : scratch;
        if (!RecordReplayInput(bike.mControls.mInput, snapshot, buffer, true))
            io.Fail();
        return;
    }
    Input scratch;
    Input& target = io.Applying() && inputs.mPlay ? inputs.mPlay[index] : scratch;
    if (!DecodeReplayInput(target, buffer, true))
        io.Fail();
}

// The computer riders run one after another through one work block; a value one rider's step leaves in
// it is read by the next one's, and the last one's values by the first rider of the next step.
void VisitAIWork(cReplayIO& io, cRace& race)
{
    sAIWork& w = gAIWork;
    io.Values(w.mSpeed, w.mSpeedFraction, w.mBrakingDistance);
    io.Vector(w.mSideVector);
    io.Array(w.mCurvature);
    io.Array(w.mDistance);
    io.Value(w.mLookaheadDistance);
    const int32_t bikes = race.mBikes.Count();
    for (sAIObstacle& o : w.mCandidates)
    {
        int32_t index = o.mIndex;
        io.Ranged(index, -1, bikes - 1);
        if (io.Applying())
        {
            o.mIndex = index;
            o.mRider =
                index >= 0 && size_t(index) < race.mAI.mRiders.size() ? race.mAI.mRiders[size_t(index)] : nullptr;
        }
        io.Values(o.mDistanceAhead, o.mLateral, o.mForwardSpeed, o.mForwardAccel, o.mComputer);
    }
    io.Ranged(w.mCandidateCount, 0, int(sAIWork::kObstacles));
    for (sAIReach& r : w.mReach)
    {
        io.Value(r.mTime);
        io.Ranged(r.mObstacle, -1, int(sAIWork::kObstacles) - 1);
    }
    io.Ranged(w.mReachCount, 0, int(sAIWork::kObstacles));
    io.Values(w.mTargetSpeed, w.mSteerDemand);
    io.Vector(w.mAim[0]);
    io.Vector(w.mAim[1]);
    io.Values(w.mLeanTarget, w.mSteerTarget, w.mThrottleTarget, w.mBrakeTarget, w.mFollowing, w.mLimitNode);
}

void VisitRaceValues(cReplayIO& io, cRace& race)
{
    sRaceState& s = gRaceState;
    // The clock is summed step by step, so it is kept as it stands rather than worked out from the frame.
    io.Values(s.mClock, s.mNetTargetFrame);
    io.Ranged(s.mPhase, eRacePhase::SetUp, eRacePhase::AfterReplay);
    io.Ranged(s.mPreviousPhase, eRacePhase::SetUp, eRacePhase::AfterReplay);
    io.Ranged(s.mPendingPhase, eRacePhase::SetUp, eRacePhase::AfterReplay);
    io.Values(s.mTransition.mActive, s.mTransition.mSwipePending, s.mTransition.mEndFrame);
    io.Values(race.mAI.mFrame, race.mAI.mPhase, race.mAI.mCutScene);
    VisitAIWork(io, race);
    int32_t slipstreams = int32_t(race.mSlipstreams.size());
    io.Count(slipstreams, 0, race.mBikes.Count());
    if (io.Applying())
        race.mSlipstreams.resize(size_t(slipstreams));
    for (int32_t i = 0; i < slipstreams && !io.Failed(); ++i)
    {
        sSlipstream scratch;
        sSlipstream& d = io.Mode() == eReplayIO::Check ? scratch : race.mSlipstreams[size_t(i)];
        io.Vector(d.mDraft);
        io.Values(d.mRange, d.mLeaderRight, d.mAlignment);
        io.Ranged(d.mSource, -1, race.mBikes.Count() - 1);
    }
}

void VisitTrackObjects(cReplayIO& io)
{
    int32_t count = TrackObjectCount();
    io.Count(count, 0, kMaxTrackObjects);
    if (!io.Writing() && count != TrackObjectCount())
        io.Fail();
    for (int i = 0; i < count && !io.Failed(); ++i)
    {
        // Each object writes its own record, whose size depends on whether it sleeps.
        io.Mark(kMarkObjects + uint32_t(i));
        cTrackObject& object = TrackObject(i);
        cReplayBuffer& buffer = io.Buffer();
        if (io.Writing())
        {
            uint8_t* at = buffer.Reserve(0, 16);
            const uint32_t room = buffer.Limit() > buffer.Cursor() ? buffer.Limit() - buffer.Cursor() : 0;
            const int used = at ? object.SaveState({buffer.Memory().data() + buffer.Cursor(), room}) : 0;
            if (used <= 0 || buffer.Reserve(uint32_t(used), 1) == nullptr)
                io.Fail();
            continue;
        }
        buffer.Skip(0, 16);
        const uint32_t room = buffer.Capacity() - std::min(buffer.Cursor(), buffer.Capacity());
        const std::span<const uint8_t> at{buffer.Memory().data() + buffer.Cursor(), room};
        // Reading it is the only way to learn its size; a check reads it into nothing.
        int used = 0;
        if (io.Applying())
            used = object.RestoreState(at);
        else
            used = at.size() >= 4 ? (at[0] == uint8_t(eRestState::Asleep) ? kObjectAsleepBytes : kObjectAwakeBytes) : 0;
        if (used <= 0 || size_t(used) > at.size() || buffer.Skip(uint32_t(used), 1) == nullptr)
            io.Fail();
    }
}

// The running order follows from the progress just read; working it out again must not raise events.
void RestoreRunningOrder(cRace& race)
{
    std::vector<sBikeEvents> events;
    for (int i = 0; i < race.mBikes.Count(); ++i)
        events.push_back(race.mBikes.Bike(i).mEvents);
    race.mBikes.UpdateStandings();
    for (int i = 0; i < race.mBikes.Count(); ++i)
        race.mBikes.Bike(i).mEvents = events[size_t(i)];
}

} // namespace

void VisitRaceKeyframe(cReplayIO& io, cRace& race, const sReplayInputSlots& inputs)
{
    int32_t bikes = race.mBikes.Count();
    io.Count(bikes, 0, int32_t(kReplayMaxBikes));
    if (!io.Writing() && bikes != race.mBikes.Count())
        io.Fail();
    if (io.Failed())
        return;
    io.Mark(kMarkRace);
    VisitRaceValues(io, race);
    for (int i = 0; i < race.mBikes.Count() && !io.Failed(); ++i)
        VisitBikeState(io, &race, race.mBikes.Bike(i), true);
    io.Mark(kMarkControls);
    for (int i = 0; i < race.mBikes.Count() && !io.Failed(); ++i)
        VisitFullInput(io, race.mBikes.Bike(i), inputs);
    VisitTrackObjects(io);
    if (io.Applying() && !io.Failed())
        RestoreRunningOrder(race);
}

void VisitBikeKeyframe(cReplayIO& io, cRace* race, cRaceBike& bike, const sReplayInputSlots& inputs)
{
    VisitBikeState(io, race, bike, false);
    io.Mark(kMarkControls);
    VisitFullInput(io, bike, inputs);
}

void VisitBikesAlone(cReplayIO& io, cRace& race, std::span<cRaceBike* const> bikes)
{
    VisitAIWork(io, race);
    for (cRaceBike* bike : bikes)
    {
        if (io.Failed())
            return;
        VisitBikeState(io, &race, *bike, true);
        VisitFullInput(io, *bike, {});
    }
}
