#include "physics/bike/bike_motion_effects.h"

#include "core/maths/random.h"
#include "physics/bike/bike_motion_tuning.h"
#include "physics/bike/bike_setup_data.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/on_screen_telemetry.h"
#include "physics/world.h"
#include "race/track_spline.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

constexpr float kMph = 2.2369363f; ///< mph per m/s
constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kKerbSurface = 7;

const cTrackSurfaceFeedback* gFeedback = nullptr;

/// The track's surface feedback; the track's settings file may set them before the race loads it.
struct sTrackSurfaceFeedbackTuning
{
    FloatTweakVariable mMinTrackQuality{0.06f, "/Zozar/Track/SurfaceFeedback/0: MinTrackQuality", 0.0f, 100.0f};
    FloatTweakVariable mMaxTrackQuality{0.5f, "/Zozar/Track/SurfaceFeedback/1: MaxTrackQuality", 0.0f, 100.0f};
    FloatTweakVariable mQualityDeviationMax{0.15f, "/Zozar/Track/SurfaceFeedback/2: QualityDeviationMax", 0.0f, 1.0f};
    FloatTweakVariable mQualityDeviationMin{0.4f, "/Zozar/Track/SurfaceFeedback/3: QualityDeviationMin", 0.0f, 1.0f};
    FloatTweakVariable mBikeSpeedMultiplier{70.0f, "/Zozar/Track/SurfaceFeedback/4: BikeSpeedMultiplier", 0.0f, 500.0f};
    FloatTweakVariable mBumpFrequency{16.0f, "/Zozar/Track/SurfaceFeedback/5: BumpFrequency", 0.0f, 20.0f};
};

sTrackSurfaceFeedbackTuning gSurfaceFeedbackTuning;

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float Setup(const KvBike& bike, eSetupVar v)
{
    return bike.mSetup != nullptr ? bike.mSetup->Value(v) : 0.0f;
}

} // namespace

cTrackSurfaceFeedback::cTrackSurfaceFeedback(int splinePoints)
    : mMaxSet(static_cast<size_t>(std::max(splinePoints, 0)), false),
      mMinSet(static_cast<size_t>(std::max(splinePoints, 0)), false)
{
}

void cTrackSurfaceFeedback::Setup(const sParameters& p, uint32_t seed)
{
    cRandom random(seed, cRandom::kDefaultMultiplier);
    for (size_t i = 0; i < mMaxSet.size(); ++i)
    {
        const float r = random.NextFloat(1.0f);
        mMinSet[i] = r > 1.0f - p.mQualityDeviationMin;
        mMaxSet[i] = r > 1.0f - p.mQualityDeviationMax;
    }
    mMinAmount = p.mMinTrackQuality / 100.0f;
    mMaxAmount = p.mMaxTrackQuality / 100.0f;
    mSpeedMultiplier = p.mBikeSpeedMultiplier;
    mBumpSpacing = 21.0f - p.mBumpFrequency;
    mEnabled = true;
}

std::unique_ptr<cTrackSurfaceFeedback> CreateTrackSurfaceFeedback(int splinePoints, uint32_t seed)
{
    const sTrackSurfaceFeedbackTuning& t = gSurfaceFeedbackTuning;
    cTrackSurfaceFeedback::sParameters p;
    p.mMinTrackQuality = t.mMinTrackQuality.Value();
    p.mMaxTrackQuality = t.mMaxTrackQuality.Value();
    p.mQualityDeviationMax = t.mQualityDeviationMax.Value();
    p.mQualityDeviationMin = t.mQualityDeviationMin.Value();
    p.mBikeSpeedMultiplier = t.mBikeSpeedMultiplier.Value();
    p.mBumpFrequency = t.mBumpFrequency.Value();
    auto feedback = std::make_unique<cTrackSurfaceFeedback>(splinePoints);
    feedback->Setup(p, seed);
    return feedback;
}

void SetTrackSurfaceFeedback(const cTrackSurfaceFeedback* feedback)
{
    gFeedback = feedback;
}

const cTrackSurfaceFeedback* TrackSurfaceFeedback()
{
    return gFeedback;
}

sBikeMotionEffects::sBikeMotionEffects()
{
    const sBikeMotionTuning& t = gBikeMotionTuning;
    mWiggle.mYawNoise =
        sNoiseChannel(&t.mPerlinNoiseGlobalExitWigglePerlinAmpYaw, &t.mPerlinNoiseGlobalExitWigglePerlinFreqYaw);
    mWiggle.mRollNoise =
        sNoiseChannel(&t.mPerlinNoiseGlobalExitWigglePerlinAmpRoll, &t.mPerlinNoiseGlobalExitWigglePerlinFreqRoll);
    mFishTail.mNoise =
        sNoiseChannel(&t.mPerlinNoiseGlobalBrakeFishTailPerlinAmpYaw, &t.mPerlinNoiseGlobalBrakeFishTailPerlinFreqYaw);
}

void sBikeMotionEffects::ResetWiggle()
{
    sExitWiggle& w = mWiggle;
    w.mElapsed = 0.0f;
    w.mCount = 0;
    w.mMeanLean = w.mMeanSpeed = w.mLeanSum = w.mSpeedSum = 0.0f;
    w.mInCorner = w.mExiting = w.mUpright = w.mReserved = w.mRunning = w.mStarted = w.mFinished = false;
    w.mIdle = true;
    w.mCurrent = w.mTarget = w.mInitial = w.mExtra = 0.0f;
    w.mSpeedFactor = w.mRollFrequency = w.mYawFrequency = 1.0f;
    w.mLeftDistance = w.mRightDistance = 0.0f;
}

void sBikeMotionEffects::ResetBraking()
{
    mBraking = sBrakingClassifier{};
}

void sBikeMotionEffects::ResetFishTail()
{
    sBrakeFishTail& f = mFishTail;
    f.mActive = f.mReleasing = false;
    f.mTarget = f.mCurrent = f.mTime = 0.0f;
}

void sBikeMotionEffects::ResetForPlacement()
{
    ResetWiggle();
    ResetBraking();
    ResetFishTail();
    const Vector3 start = mBumps.mStart;
    mBumps = sSurfaceBumps{};
    mBumps.mStart = start;
}

void sBikeMotionEffects::StepEffects(KvBike& bike, const sEffectRace& race, float dt)
{
    if (!race.mInRace)
        return;
    StepExitWiggle(bike, race, dt);
    if (!bike.Racer().IsAi())
        StepFishTail(bike, race, dt);
    StepBumps(bike, race);
}

void sBikeMotionEffects::StepTrackers(KvBike& bike, const sEffectRace& race, float dt)
{
    if (!race.mInRace)
        return;
    if (race.mFirstOnGrid)
    {
        if (bike.mCrashed != 0 || race.mInPitLane)
        {
            mCorner.mState = 3;
            mCorner.mCounter = 0;
        }
        else
        {
            StepCornerTracker(race);
        }
    }

    // The braking classifier.
    const sBikeMotionTuning& t = gBikeMotionTuning;
    sBrakingClassifier& b = mBraking;
    const float mph = bike.mSpeed * kMph;
    const bool braking = b.mSpeedClass != 3;
    if (mph < t.mBrakeFishtailLowSpeedBrakeThreshold.Value() && !braking)
        return;
    if (race.mOffTrack || bike.mCrashed != 0 || (bike.mFrontBrakeForce < 0.01f && bike.mBackBrakeForce < 0.01f))
    {
        ResetBraking();
        return;
    }
    if (!braking)
    {
        b.mSpeedClass = mph > t.mBrakeFishtailHighSpeedBrakeThreshold.Value()  ? 0
                        : mph > t.mBrakeFishtailMedSpeedBrakeThreshold.Value() ? 1
                        : mph > t.mBrakeFishtailLowSpeedBrakeThreshold.Value() ? 2
                                                                               : 3;
        if (b.mSpeedClass == 3)
            return;
    }
    b.mFrontSum += bike.mFrontBrakeForce;
    b.mBackSum += bike.mBackBrakeForce;
    ++b.mCount;
    b.mFrontMean = b.mFrontSum / static_cast<float>(b.mCount);
    b.mBackMean = b.mBackSum / static_cast<float>(b.mCount);
    // Heavy, medium, then soft: 0/3/6, 1/4/7, 2/5/8 for front only, back only, both.
    const FloatTweakVariable* front[3] = {&t.mBrakeFishtailBrakeForceFrontWheelHighThreshold,
                                          &t.mBrakeFishtailBrakeForceFrontWheelMedThreshold,
                                          &t.mBrakeFishtailBrakeForceFrontWheelLowThreshold};
    const FloatTweakVariable* back[3] = {&t.mBrakeFishtailBrakeForceBackWheelHighThreshold,
                                         &t.mBrakeFishtailBrakeForceBackWheelMedThreshold,
                                         &t.mBrakeFishtailBrakeForceBackWheelLowThreshold};
    int severity = 9;
    for (int level = 0; level < 3 && severity == 9; ++level)
    {
        const bool f = b.mFrontMean >= front[level]->Value();
        const bool k = b.mBackMean >= back[level]->Value();
        if (f && k)
            severity = 6 + level;
        else if (k)
            severity = 3 + level;
        else if (f)
            severity = level;
    }
    if (severity == 9)
    {
        ResetBraking();
        return;
    }
    b.mPreviousSeverity = b.mSeverity;
    b.mSeverity = severity;
    b.mStableTime += dt;
    if (b.mSeverity != b.mPreviousSeverity && b.mStableTime < t.mBrakeFishtailMinBrakingFrameThreshold.Value())
        b.mStableTime = 0.0f;
}

void sBikeMotionEffects::StepCornerTracker(const sEffectRace& race)
{
    if (race.mSpline == nullptr || race.mSpline->Count() == 0)
        return;
    const TrackSpline& spline = *race.mSpline;
    const int count = spline.Count();
    const int i = std::clamp(race.mSplinePoint, 0, count - 1);
    mCorner.mSplinePoint = i;
    const bool forward = Vector3Dot(spline.Point(i).mForward, race.mTravel) >= 0.0f;
    const int ahead = gBikeMotionTuning.mExitwiggleApproachCornerLookAhead.Value();
    const int look = ((forward ? i + ahead : i - ahead) % count + count) % count;
    const auto& turns = spline.Turns();
    auto turnOf = [&](int point) -> const sTrackTurn* {
        const int id = spline.Point(point).mTurnId;
        return id >= 0 && id < static_cast<int>(turns.size()) ? &turns[static_cast<size_t>(id)] : nullptr;
    };
    const sTrackTurn* lookTurn = turnOf(look);
    const int type = lookTurn != nullptr ? lookTurn->mType : 0;
    const sTrackTurn* turn = turnOf(i);
    if (turn == nullptr)
    {
        if (type >= 1 && type <= 18)
        {
            mCorner.mState = 0;
        }
        else
        {
            mCorner.mState = 3;
            mCorner.mTurnType = -1;
            mCorner.mCounter = 0;
        }
        return;
    }
    const bool pastApex = forward ? (turn->mApex <= i && i <= turn->mEnd) : (turn->mStart <= i && i <= turn->mApex);
    const bool beforeApex = forward ? (turn->mStart <= i && i <= turn->mApex) : (turn->mApex <= i && i <= turn->mEnd);
    if (pastApex && type > 0 && mCorner.mState == 1)
    {
        mCorner.mState = 2;
        mCorner.mTurnType = type;
        return;
    }
    if (beforeApex)
    {
        if (type <= 0)
            return;
        if (mCorner.mState == 0)
        {
            mCorner.mState = 1;
            mCorner.mTurnType = type;
            return;
        }
    }
    if (type >= 1 && type <= 18 && mCorner.mState != 1 && mCorner.mState != 2)
    {
        mCorner.mState = 0;
        mCorner.mTurnType = type;
    }
}

void sBikeMotionEffects::StepExitWiggle(KvBike& bike, const sEffectRace& race, float dt)
{
    const sBikeMotionTuning& t = gBikeMotionTuning;
    sExitWiggle& w = mWiggle;
    const float mph = bike.mSpeed * kMph;
    const float absLean = std::fabs(bike.mLean);
    w.mInCorner = mCorner.mState == 1;
    w.mExiting = mCorner.mState == 2;
    if (w.mExiting)
    {
        ++w.mCount;
        w.mSpeedSum += mph;
        w.mLeanSum += bike.mLean;
        w.mMeanSpeed = w.mSpeedSum / static_cast<float>(w.mCount);
        w.mMeanLean = w.mLeanSum / static_cast<float>(w.mCount);
    }
    if ((!w.mIdle && race.mOffTrack) || bike.mCrashed != 0 || race.mInPitLane || (!w.mExiting && !w.mRunning))
    {
        ResetWiggle();
        return;
    }
    const float intensity = t.mExitwigglePointsFromAccIntensity.Value();
    if (w.mExiting && !w.mRunning && !w.mStarted)
    {
        const bool fits = mCorner.mTurnType != 1 && mCorner.mTurnType != 2 &&
                          bike.mThrottle > Setup(bike, eSetupVar::MinAccThresholdForExitWiggle) &&
                          bike.mActualAcc > Setup(bike, eSetupVar::MinActualAccThresholdForExitWiggle) &&
                          absLean > Setup(bike, eSetupVar::MinLeanThresholdForExitWiggle) &&
                          absLean < Setup(bike, eSetupVar::MaxLeanThresholdForExitWiggle) && !race.mOffTrack &&
                          bike.mCrashed == 0 && bike.mGearbox.mMode == eGearboxMode::Driving &&
                          bike.mGearbox.mShifting == 0 && bike.mFrontWheel.mOnGround != 0;
        if (!fits)
            return;
        const float minSpeed = Setup(bike, eSetupVar::MinSpeedThresholdForExitWiggle);
        w.mSpeedFactor = minSpeed > 0.0f ? Clamp01(mph / minSpeed) : 1.0f;
        const float scaleMax = Setup(bike, eSetupVar::AccScaleMax);
        const float x = scaleMax > 0.0f ? std::clamp(bike.mActualAcc / scaleMax * 2.0f, 0.0f, 2.0f) : 0.0f;
        w.mInitial = std::clamp(x * x * 0.25f * intensity, 0.0f, intensity);
        if (race.mSpline != nullptr && race.mSpline->Count() > 0)
        {
            const sSplinePoint& p = race.mSpline->Point(std::clamp(race.mSplinePoint, 0, race.mSpline->Count() - 1));
            const float across = Vector3Dot(race.mPosition - p.mPosition, p.mSide);
            w.mLeftDistance = across - p.mLeftExtent;
            w.mRightDistance = p.mRightExtent - across;
        }
        const float kerbRatio = Setup(bike, eSetupVar::CloseToKerbRatio);
        const float near = bike.mLean > 0.0f ? (w.mRightDistance != 0.0f ? w.mLeftDistance / w.mRightDistance : 0.0f)
                                             : (w.mLeftDistance != 0.0f ? w.mRightDistance / w.mLeftDistance : 0.0f);
        w.mScale = (near > kerbRatio || std::fabs(kerbRatio - 1.0f) <= 0.005f) ? 0.9f : 0.5f;
        if (bike.mFrontWheel.mSurface == kKerbSurface || bike.mBackWheel.mSurface == kKerbSurface)
            w.mScale += 0.1f;
        w.mRunning = w.mStarted = true;
        w.mIdle = false;
        RecordWiggleStart(bike);
        return;
    }
    if (!w.mRunning)
        return;
    if (!w.mFinished)
    {
        const bool going = bike.mThrottle != 0.0f && mph >= 20.0f &&
                           absLean >= Setup(bike, eSetupVar::MinLeanThresholdForExitWiggle) && w.mExiting &&
                           !race.mOffTrack && bike.mCrashed == 0 && bike.mFrontWheel.mOnGround != 0;
        if (!going)
        {
            w.mFinished = true;
            return;
        }
        w.mElapsed += dt;
        const float duration = Setup(bike, eSetupVar::WiggleLifetime) * 0.75f;
        if (w.mElapsed < 0.5f * duration)
        {
            const float room = 10.0f - intensity;
            const float scale = t.mExitwiggleLeanAngleDifferenceScale.Value();
            w.mExtra = std::clamp(std::fabs(absLean - std::fabs(w.mMeanLean)) / scale * room, 0.0f, room);
            const float curvature =
                race.mSpline != nullptr && race.mSpline->Count() > 0
                    ? std::fabs(race.mSpline->Curvature(std::clamp(race.mSplinePoint, 0, race.mSpline->Count() - 1)))
                    : 0.0f;
            const float cs = t.mExitwiggleCurvatureScale.Value();
            w.mTarget =
                (w.mInitial + w.mExtra) * w.mScale * w.mSpeedFactor * (cs > 0.0f ? Clamp01(curvature / cs) : 1.0f);
        }
        if (w.mElapsed < duration)
        {
            w.mCurrent += (w.mTarget - w.mCurrent) * t.mExitwiggleTargetIntensityIncRate.Value();
            const float roll = Setup(bike, eSetupVar::RollFrequency), yaw = Setup(bike, eSetupVar::YawFrequency);
            w.mRollFrequency = std::clamp(w.mRollFrequency * (1.0f + Setup(bike, eSetupVar::RollFreqChangeRate) *
                                                                         t.mExitwiggleFreqChangeRateRoll.Value()),
                                          0.0f, std::max(0.0f, 5.0f * roll));
            w.mYawFrequency = std::clamp(w.mYawFrequency * (1.0f + Setup(bike, eSetupVar::YawFreqChangeRate) *
                                                                       t.mExitwiggleFreqChangeRateYaw.Value()),
                                         0.0f, std::max(0.0f, 5.0f * yaw));
        }
        else
        {
            w.mCurrent -= w.mCurrent * t.mExitwiggleTargetIntensityDecRate.Value();
        }
        if (w.mCurrent < 0.001f)
            ResetWiggle();
        return;
    }
    w.mUpright = !w.mReserved && absLean < 10.0f;
    w.mCurrent *= Setup(bike, eSetupVar::DissipateRate);
    if (w.mCurrent < 0.001f)
        ResetWiggle();
}

float sBikeMotionEffects::Perturbation(const KvBike& bike, bool on, float frequency, float ownFrequency,
                                       sNoiseChannel& channel, float randomness)
{
    const sExitWiggle& w = mWiggle;
    if (w.mCurrent < 0.001f || !on)
        return 0.0f;
    const float clock = static_cast<float>(PhysicsRaceTick()) / 60.0f;
    const float s = std::sin(frequency * gBikeMotionTuning.mExitwiggleFreqScaler.Value() * clock * 0.016666668f *
                             ownFrequency * kTwoPi);
    const float n = SampleNoise(channel);
    const float mixed = (1.0f - randomness * 0.01f) * s + randomness * n * 0.01f;
    return mixed * 10.0f * (Setup(bike, eSetupVar::MasterMagnitudeMultiplier) * 0.8f) * w.mCurrent * 0.008f;
}

float sBikeMotionEffects::ExitWiggleYaw(const KvBike& bike)
{
    return Perturbation(bike, gBikeMotionTuning.mExitwiggleYawPertOn.Value(), Setup(bike, eSetupVar::YawFrequency),
                        mWiggle.mYawFrequency, mWiggle.mYawNoise, Setup(bike, eSetupVar::RandomnessPercentYaw));
}

float sBikeMotionEffects::ExitWiggleRoll(const KvBike& bike)
{
    return Perturbation(bike, gBikeMotionTuning.mExitwiggleRollPertOn.Value(), Setup(bike, eSetupVar::RollFrequency),
                        mWiggle.mRollFrequency, mWiggle.mRollNoise, Setup(bike, eSetupVar::RandomnessPercentRoll));
}

void sBikeMotionEffects::StepFishTail(KvBike& bike, const sEffectRace& race, float dt)
{
    const sBikeMotionTuning& t = gBikeMotionTuning;
    sBrakeFishTail& f = mFishTail;
    const float mph = bike.mSpeed * kMph;
    const int severity = mBraking.mSeverity;
    const bool hardBack = severity == 3 || severity == 6;
    f.mAmount = Setup(bike, eSetupVar::SlideOutMagnitude);
    f.mDuration = Setup(bike, eSetupVar::SlideOutDuration);
    if (hardBack && !f.mActive && mBraking.mStableTime > 0.5f && bike.mThrottle == 0.0f &&
        std::fabs(bike.mLean) > t.mBrakeFishtailMinLeanThreshold.Value() && !race.mOffTrack && bike.mCrashed == 0)
    {
        const float full = t.mBrakeFishtailSpeedForMaxEffect.Value();
        const float factor = full > 0.0f ? Clamp01(mph / full) : 1.0f;
        f.mTarget = factor * f.mAmount * 0.01f;
        if (!(bike.mLean > 0.0f))
            f.mTarget = -f.mTarget;
        f.mActive = true;
    }
    if (!f.mActive)
        return;
    f.mTime += dt;
    if (!f.mReleasing)
    {
        if (race.mOffTrack || race.mInPitLane || bike.mCrashed != 0)
        {
            ResetFishTail();
            return;
        }
        const bool opposes = (f.mTarget > 0.0f && bike.mLean < 0.0f) || (f.mTarget < 0.0f && bike.mLean > 0.0f);
        if (!hardBack || std::fabs(bike.mLean) > t.mBrakeFishtailMaxLeanThreshold.Value() ||
            mph < t.mBrakeFishtailLowSpeedBrakeThreshold.Value() || bike.mThrottle > 0.0f || opposes)
        {
            f.mReleasing = true;
        }
        else
        {
            if (std::fabs(f.mCurrent) < std::fabs(f.mTarget) && f.mDuration > 0.0f)
                f.mCurrent += f.mTime / f.mDuration * (f.mTarget - f.mCurrent);
            if (f.mTime > f.mDuration)
                f.mReleasing = true;
        }
        return;
    }
    if (mph > 5.0f)
        f.mCurrent *= t.mBrakeFishtailSlideDissipateRate.Value();
    if (std::fabs(f.mCurrent) < 0.001f)
        ResetFishTail();
}

float sBikeMotionEffects::FishTailYaw(float mph)
{
    const float c = mFishTail.mCurrent;
    return c + c * (mph > 5.0f ? 0.0f : SampleNoise(mFishTail.mNoise));
}

void sBikeMotionEffects::StepBumps(KvBike& bike, const sEffectRace& race)
{
    const sBikeMotionTuning& t = gBikeMotionTuning;
    sSurfaceBumps& b = mBumps;
    const cTrackSurfaceFeedback* feedback = gFeedback;
    b.mActive = false;
    if (feedback == nullptr || !feedback->mEnabled || race.mOffTrack || race.mSpline == nullptr ||
        (bike.mCrashed != 0 && bike.mGearbox.mMode == eGearboxMode::Reverse) || bike.mFrontWheel.mOnGround == 0)
        return;
    const size_t point = static_cast<size_t>(std::max(race.mSplinePoint, 0));
    if (point >= feedback->mMaxSet.size())
        return;
    if (feedback->mMaxSet[point])
        b.mAmount = feedback->mMaxAmount;
    else if (feedback->mMinSet[point])
        b.mAmount = feedback->mMinAmount;
    else if (!b.mRunning)
    {
        b.mAmount = 0.0f;
        return;
    }
    b.mActive = true;
    b.mSpeedFactor = feedback->mSpeedMultiplier != 0.0f ? Clamp01(race.mSpeed / feedback->mSpeedMultiplier) : 0.0f;
    if (race.mSpeed < 10.0f)
    {
        b.mAmount = 0.0f;
        return;
    }
    if (!b.mRunning)
    {
        b.mRunning = true;
        b.mDistance = 0.0f;
        b.mAmplitude = 1.0f;
        b.mStart = race.mPosition;
        return;
    }
    b.mAmplitude *= t.mSurfaceFeedbackBumpDamping.Value();
    const sSplinePoint& p = race.mSpline->Point(static_cast<int>(point));
    b.mDistance = Vector3Dot(race.mPosition - b.mStart, p.mForward);
    const float spacing = feedback->mBumpSpacing;
    b.mPhase = spacing != 0.0f ? b.mDistance / spacing : 0.0f;
    b.mWheelBump = std::sin(b.mPhase * kTwoPi) * b.mAmplitude;
    const float shift = t.mSurfaceFeedbackSuspensionBumpPhaseDifference.Value() / 360.0f * kTwoPi;
    b.mShiftedBump = b.mAmplitude * std::sin((shift + b.mPhase) * kTwoPi);
    if (std::fabs(b.mDistance) > spacing)
        b.mRunning = false;
}

namespace
{

float Significant(float v)
{
    return std::fabs(v) < 0.005f ? 0.0f : v;
}

} // namespace

float sBikeMotionEffects::BumpWheel() const
{
    return mBumps.mActive ? Significant(mBumps.mSpeedFactor * mBumps.mAmount * mBumps.mWheelBump *
                                        gBikeMotionTuning.mSurfaceFeedbackWheelBumpAmountMultiplier.Value())
                          : 0.0f;
}

float sBikeMotionEffects::BumpSuspension() const
{
    return mBumps.mActive ? Significant(mBumps.mSpeedFactor * mBumps.mAmount * mBumps.mShiftedBump *
                                        gBikeMotionTuning.mSurfaceFeedbackSuspensionAmountMultiplier.Value())
                          : 0.0f;
}

float sBikeMotionEffects::BumpYaw() const
{
    return mBumps.mActive ? Significant(mBumps.mSpeedFactor * mBumps.mAmount * mBumps.mShiftedBump *
                                        gBikeMotionTuning.mSurfaceFeedbackYawBumpAmountMultiplier.Value())
                          : 0.0f;
}

float sBikeMotionEffects::BumpRoll() const
{
    return mBumps.mActive ? Significant(mBumps.mSpeedFactor * mBumps.mAmount * mBumps.mShiftedBump *
                                        gBikeMotionTuning.mSurfaceFeedbackRollBumpAmountMultiplier.Value())
                          : 0.0f;
}

void sBikeMotionEffects::RecordWiggleStart(const KvBike& bike)
{
    sExitWiggle& w = mWiggle;
    w.mDebugIndex = (w.mDebugIndex + 1) % kWiggleDebugEntries;
    sWiggleDebugEntry& e = w.mDebugRing[w.mDebugIndex];
    e.mThrottle = bike.mThrottle;
    e.mActualAcc = bike.mActualAcc;
    e.mLean = bike.mLean;
    e.mLeftDistance = w.mLeftDistance;
    e.mRightDistance = w.mRightDistance;
    e.mScale = w.mScale;
    e.mSpeedFactor = w.mSpeedFactor;
    e.mInitial = w.mInitial;
}

int sBikeMotionEffects::CornerExitLines(const KvBike& bike, std::span<sTelemetryLine> out) const
{
    const sBikeMotionTuning& t = gBikeMotionTuning;
    if (t.mTelemetryDisableAllOnScreenTelem.Value() || !t.mTelemetryShowCornerExitInfo.Value() ||
        mWiggle.mDebugIndex < 0)
        return 0;
    const sWiggleDebugEntry& e = mWiggle.mDebugRing[mWiggle.mDebugIndex];
    const std::pair<const char*, float> values[] = {
        {"Bike acc : %f", e.mThrottle},        {"Bike actual acc : %f", e.mActualAcc}, {"Bike lean : %f", bike.mLean},
        {"Dist left : %f", e.mLeftDistance},   {"Dist right : %f", e.mRightDistance},  {"Scale factor : %f", e.mScale},
        {"Speed factor : %f", e.mSpeedFactor}, {"Initial acc : %f", e.mInitial},       {"Initial lean : %f", e.mLean},
    };
    int n = 0;
    for (const auto& [format, value] : values)
    {
        if (n >= static_cast<int>(out.size()))
            break;
        sTelemetryLine& line = out[static_cast<size_t>(n)];
        line = sTelemetryLine{};
        std::snprintf(line.mText, sizeof line.mText, format, static_cast<double>(value));
        line.mX = t.mCornerexitDebugInfoX.Value();
        line.mY = t.mCornerexitDebugInfoY.Value() + 0.02f * static_cast<float>(n);
        ++n;
    }
    return n;
}
