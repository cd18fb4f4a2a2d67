// Turns the tuning of a racing bike into the quantities its physics reads every step.
#include "core/debug_output.h"
#include "physics/bike/bike_body_tuning.h"
#include "physics/bike/bike_init_tuning.h"
#include "physics/bike/handling_vars.h"
#include "physics/bike/kv_bike.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kAiBrakeFactor = 1.5f;

/// Entries beyond a list's length read as 0.
float Entry(const FloatTweakListWorker& list, int i)
{
    return i >= 0 && i < list.Count() ? list.At(i) : 0.0f;
}

void SetCurve(Tallix::cBinCurve1D& curve, const FloatTweakListWorker& list, float range, float scale)
{
    curve.SetValues(list.Count(), list.Values());
    curve.SetRange(range, scale);
}

void SetCurve(Tallix::cBinCurve1D& curve, std::initializer_list<float> samples)
{
    curve.SetValues(static_cast<int>(samples.size()), samples.begin());
    curve.SetRange(1.0f, 1.0f);
}

/// mid + v (hi - mid) for v >= 0, else mid + v (mid - lo).
float Interp(float v, float lo, float mid, float hi)
{
    return v >= 0.0f ? mid + v * (hi - mid) : mid + v * (mid - lo);
}

float Interp(float v, const FloatTweakVariable& lo, const FloatTweakVariable& mid, const FloatTweakVariable& hi)
{
    return Interp(v, lo.Value(), mid.Value(), hi.Value());
}

Vector3 Triple(const FloatTweakListWorker& list)
{
    return Vector3(Entry(list, 0), Entry(list, 1), Entry(list, 2));
}

void FillSixBoosts(const FloatTweakListWorker& list, float (&out)[6])
{
    std::fill(std::begin(out), std::end(out), 1.0f);
    if (list.Count() >= 6)
        std::copy(list.Values(), list.Values() + 6, out);
    else if (list.Count() > 0)
        out[5] = list.At(0);
}

} // namespace

bool CheckHandlingSet(std::string& error)
{
    const sPhysBikeTweakVars& h = gPhysBikeTweakVars;
    auto fail = [&error](const TweakVariable& v, const char* why) {
        error = std::string(v.Name()) + " " + why;
        return false;
    };
    if (!(h.mBody.mMass.Value() > 0.0f))
        return fail(h.mBody.mMass, "is not set");
    if (h.mGearbox.mNGears.Value() < 2)
        return fail(h.mGearbox.mNGears, "gives no forward gear");
    if (h.mGearbox.mRatio.Count() < h.mGearbox.mNGears.Value())
        return fail(h.mGearbox.mRatio, "has fewer entries than the gears");
    if (!(h.mEngine.mMaxRevs.Value() > 0.0f))
        return fail(h.mEngine.mMaxRevs, "is not set");
    if (!(h.mGearbox.mRatioMultiplier.Value() > 0.0f))
        return fail(h.mGearbox.mRatioMultiplier, "is not set");
    for (const sWheelHandling* wheel : {&h.mFrontWheel, &h.mBackWheel})
    {
        if (!(wheel->mMass.Value() > 0.0f))
            return fail(wheel->mMass, "is not set");
        if (!(wheel->mRadius.Value() > 0.0f))
            return fail(wheel->mRadius, "is not set");
        if (wheel->mOffset.Count() < 3)
            return fail(wheel->mOffset, "needs three entries");
    }
    for (const FloatTweakListWorker* curve : {static_cast<const FloatTweakListWorker*>(&h.mLeanAngle.mCurve),
                                              static_cast<const FloatTweakListWorker*>(&h.mLeanAngle.mCrashCurve),
                                              static_cast<const FloatTweakListWorker*>(&h.mLeanRate.mCurve),
                                              static_cast<const FloatTweakListWorker*>(&h.mTurnForce.mCurve),
                                              static_cast<const FloatTweakListWorker*>(&h.mEngine.mBinData)})
    {
        if (curve->Count() == 0)
            return fail(*curve, "has no entries");
    }
    return true;
}

void KvBike::Initialise(const sSpecificBikeSetupData& setup)
{
    const sPhysBikeTweakVars& h = gPhysBikeTweakVars;
    const sBikeInitTuning& code = gBikeInitTuning;
    const sKvBikeRacer& p = *mRacer;
    const bool ai = p.IsAi();
    const float rt = p.mRakeTrail;
    const float cofmY = gBikeBodyTuning.mCofmY.Value();
    const float cofmZ = gBikeBodyTuning.mCofmZ.Value();
    mSetup = &setup;
    DebugPrintf("**** INITIALISING PHYSICAL BIKE ( %d ) **** \n", p.mGridIndex);

    mCapabilities = ComputeBikeCapabilities(setup, p);
    mTopSpeedCap = mCapabilities.mAfterRiderStats.mTopSpeed;
    mAccelCap = mCapabilities.mAfterRiderStats.mAccel;
    mCorneringCap = mCapabilities.mAfterRiderStats.mCornering;
    mCorneringUpgrade = mCapabilities.mAfterUpgrades.mCornering - mCapabilities.mBase.mCornering;
    mBrakingCap = mCapabilities.mAfterRiderStats.mBraking;
    mTuckedTopSpeed = mCapabilities.mTuckedTopSpeed;
    mTopSpeed = mTopSpeedCap;

    sBodySetup body;
    const float m = h.mBody.mMass.Value();
    body.mInertia = BoxInertia(m, h.mBody.mWidth.Value(), h.mBody.mHeight.Value(), h.mBody.mLength.Value());
    body.mResistance = Triple(h.mBody.mResistance);
    body.mAngResistance = Triple(h.mBody.mAngResistance);
    body.mMass = m;
    body.mFriction = h.mBody.mFriction.Value();
    body.mHardness = h.mBody.mHardness.Value();
    body.mDeactivateTime = h.mBody.mDeactivateTime.Value();
    body.mCloseCollision = h.mBody.mCloseCollision.Value();
    body.mMinDeactivateCollisions = h.mBody.mMinDeactivateCollisions.Value();
    Setup(body);

    sEngineSetup engine;
    engine.mTorqueMax =
        h.mGeneric.mEngineTorqueMaxMultiplier.Value() * h.mEngine.mTorqueMax.Value() + h.mEngine.mTorqueExtra.Value();
    engine.mMinRevs = h.mEngine.mMinRevs.Value();
    engine.mMaxRevs = h.mEngine.mMaxRevs.Value();
    engine.mRevRate = h.mEngine.mRevRate.Value();
    engine.mFriction = h.mEngine.mFriction.Value();
    engine.mSampleCount = std::min(h.mEngine.mBinData.Count(), sEngineSetup::kMaxSamples);
    for (int i = 0; i < sEngineSetup::kMaxSamples; ++i)
        engine.mSamples[i] = Entry(h.mEngine.mBinData, i);
    mEngine.Setup(engine);
    mEngineLowSpeedFriction = h.mEngine.mLowSpeedFriction.Value();
    mEngineLowSpeedFrictionMaxVel = h.mEngine.mLowSpeedFrictionMaxVel.Value();
    FillSixBoosts(h.mEngine.mTorqueBoost, mTorqueBoost);
    FillSixBoosts(h.mEngine.mTorqueBoostTopSpeed, mTorqueBoostTopSpeed);
    mTorqueBoostSlow = h.mEngine.mTorqueBoostSlow.Value();
    mTorqueBoostSlowMaxSpeed = h.mEngine.mTorqueBoostSlowMaxSpeed.Value();

    sGearboxSetup gears;
    gears.mGearCount = std::clamp(h.mGearbox.mNGears.Value(), 0, sGearboxSetup::kMaxGears);
    const bool custom = p.mGearRatioMultiplier > 0.0f;
    float finalRatio = custom ? (p.mBikeModelType == 1 ? 75.0f : 60.0f) * 0.04f * (51.0f - p.mGearRatioMultiplier)
                              : h.mGearbox.mRatioMultiplier.Value();
    finalRatio *= h.mGearbox.mRatioMultiplierExtra.Value();
    if (p.mGearRatioMultiplier < 0.0f && mTopSpeedCap > 0.0f)
        finalRatio *= 300.0f / mTopSpeedCap;
    gears.mFinalRatio = finalRatio;
    gears.mShiftTime = ai && p.mLegendDifficulty
                           ? 0.0f
                           : h.mGeneric.mGearboxChangeTimeMultiplier.Value() * h.mGearbox.mChangeTime.Value();
    const bool hasMinUpShift = h.mGearbox.mUpShiftRPMmin.Count() > 0;
    for (int i = 0; i < gears.mGearCount; ++i)
    {
        sGearSetup& g = gears.mGears[i];
        const float designRatio = Entry(h.mGearbox.mRatio, i);
        // A custom ratio that is unset or zero would drive backwards or divide by zero: the design ratio
        // stands in for it.
        const float chosen = i < 10 ? p.mGearRatios[i] : -1.0f;
        g.mRatio = custom && i > 0 && chosen > 0.0f ? 1.0f / chosen : designRatio;
        g.mUpShiftRevs = Entry(h.mGearbox.mUpShiftRPM, i);
        g.mUpShiftRevsMin = hasMinUpShift ? Entry(h.mGearbox.mUpShiftRPMmin, i) : g.mUpShiftRevs;
        g.mDownShiftRevs = Entry(h.mGearbox.mDownShiftRPM, i);
    }
    gears.mGears[0].mRatio = 0.0f; // gear 0 is neutral
    gears.mClutchSampleCount = std::min(h.mClutch.mBinData.Count(), sGearboxSetup::kMaxClutchSamples);
    for (int i = 0; i < sGearboxSetup::kMaxClutchSamples; ++i)
        gears.mClutchSamples[i] = Entry(h.mClutch.mBinData, i);
    mGearbox.Setup(gears, h.mEngine.mMaxRevs.Value());
    mGearbox.mGoodShiftBelow = code.mGearboxGoodShiftMinRange.Value();
    mGearbox.mGoodShiftAbove = code.mGearboxGoodShiftMaxRange.Value();

    const struct
    {
        const sWheelHandling& wheel;
        float setting;
        const sSuspensionSetup& limits;
    } wheels[2] = {{h.mFrontWheel, p.mSuspensionFront, h.mFrontSuspension},
                   {h.mBackWheel, p.mSuspensionRear, h.mRearSuspension}};
    for (int w = 0; w < 2; ++w)
    {
        const sWheelHandling& src = wheels[w].wheel;
        const Vector3 offset = Triple(src.mOffset);
        sWheelSetup ws(Vector3(offset.x, offset.y - cofmY, offset.z - cofmZ));
        ws.mAxis = Triple(src.mAxis);
        ws.mMass = src.mMass.Value();
        ws.mRadius = src.mRadius.Value() + src.mWidth.Value();
        ws.mWidth = src.mWidth.Value();
        ws.mMinPos = src.mMinPos.Value();
        ws.mMaxPos = src.mMaxPos.Value();
        ws.mMaxVel = src.mMaxVel.Value();
        const float v = wheels[w].setting;
        const sSuspensionSetup& lim = wheels[w].limits;
        ws.mStiffness = Interp(v, lim.mMinStiffness.Value(), src.mStiffness.Value(), lim.mMaxStiffness.Value());
        ws.mDamping = Interp(v, lim.mMinDamping.Value(), src.mDamping.Value(), lim.mMaxDamping.Value());
        ws.mSpinRate = src.mSpinRate.Value();
        ws.mLockRate = src.mLockRate.Value();
        Wheel(w).Setup(ws);
    }
    mFrontWheel.mSteered = 1;
    mFrontWheel.mDriven = 0;
    mBackWheel.mSteered = 0;
    mBackWheel.mDriven = 1;

    SetCurve(mWheeliePowerCurve, {2.0f, 1.717f, 1.511f, 1.332f, 1.177f, 1.156f, 0.0f, 0.0f, 0.0f, 0.0f});
    SetCurve(mWheelieLiftCurve, {0.302f, 0.377f, 0.511f, 0.707f, 1.0f});

    mGravScale = h.mBody.mGravScale.Value();
    mAirGravScale = h.mBody.mXAirGravScale.Value();
    mAirResistance = h.mBody.mAirResistance.Value();
    mRiderAirResistanceMin = h.mBody.mRiderAirResistanceMin.Value();
    mRiderAirResistanceMid = h.mBody.mRiderAirResistanceMid.Value();
    mRiderAirResistanceMax = h.mBody.mRiderAirResistanceMax.Value();
    mFrontForcePointY = h.mForcePoints.mFrontForcePoint.Value() - cofmY;
    mBackForcePointY = h.mForcePoints.mBackForcePoint.Value() - cofmY;
    mRiderForcePointY = h.mForcePoints.mRiderForcePoint.Value() - cofmY;
    mFloorForcePointY = h.mForcePoints.mFloorForcePoint.Value() - cofmY;
    mWheelbase = Interp(rt, h.mRakeTrail.mWheelbaseMinMultiplier, h.mRakeTrail.mWheelbaseMedMultiplier,
                        h.mRakeTrail.mWheelbaseMaxMultiplier) *
                 h.mWheels.mWheelbase.Value();
    mWheelFriction = h.mWheels.mFriction.Value();

    SetCurve(mTurnForceCurve, h.mTurnForce.mCurve, h.mTurnForce.mVelMax.Value(), 1.0f);
    mTurnForceMax = h.mGeneric.mLeanTurnForceMaxMultiplier.Value() * h.mTurnForce.mMax.Value();
    mTurnDragMax = h.mGeneric.mLeanTurnForceDragMaxMultiplier.Value() * h.mTurnForce.mDragMax.Value();
    mTurnNoAccScale = h.mGeneric.mLeanTurnForceNoAccScaleMultiplier.Value() * h.mTurnForce.mNoAccScale.Value();
    SetCurve(mTurnAngleScaleCurve, h.mTurnForce.mAngleScale, h.mLeanAngle.mMax.Value(), 1.0f);

    const sTyreGripSetup& tg = h.mTyreGrip;
    const float front = p.mTyresFront, rear = p.mTyresRear;
    const float e = rt < 0.0f ? -0.3f * rt : 0.0f;
    mSpinDriveScale = h.mWheels.mSpinDriveScale.Value();
    mSpinSlideScale = Interp(rear, tg.mSpinSlideScaleSoftMultiplier, tg.mSpinSlideScaleMedMultiplier,
                             tg.mSpinSlideScaleHardMultiplier) *
                          h.mWheels.mSpinSlideScale.Value() +
                      e;
    mLockDriveScale = h.mWheels.mLockDriveScale.Value();
    mFrontLockSlideScale = Interp(front, tg.mFrontLockSlideScaleSoftMultiplier, tg.mFrontLockSlideScaleMedMultiplier,
                                  tg.mFrontLockSlideScaleHardMultiplier) *
                           h.mWheels.mFrontLockSlideScale.Value();
    mBackLockSlideScale = Interp(rear, tg.mBackLockSlideScaleSoftMultiplier, tg.mBackLockSlideScaleMedMultiplier,
                                 tg.mBackLockSlideScaleHardMultiplier) *
                              h.mWheels.mBackLockSlideScale.Value() +
                          e;
    mSpinRevScale = h.mWheels.mSpinRevScale.Value();
    mDonutForceScale = h.mWheels.mDonutForceScale.Value();
    mDonutSpeed = h.mWheels.mDonutSpeed.Value();

    mPowerslideMagnitude = h.mPowerslide.mMagnitude.Value();
    mPowerslideMinLean = h.mPowerslide.mMinlean.Value();
    mPowerslideMinAcc = h.mPowerslide.mMinacc.Value();
    mFakePowerslideMagnitude = setup.Value(eSetupVar::FakePowerSlideMagnitude);
    mFakePowerslideMinAngle = setup.Value(eSetupVar::FakePowerSlideMinAngle);
    mFakePowerslideDamping = setup.Value(eSetupVar::FakePowerSlideDamping);

    const sWheelLockHandling& lock = h.mWheelLock;
    mLockLeanTorqueLoss = lock.mLeanTorqueLossScale.Value();
    mLockLeanDampingLoss = lock.mLeanDampingLossScale.Value();
    mLockMinSpeed = lock.mMinSpeed.Value();
    mLockFullOnSpeed = lock.mFullOnSpeed.Value();
    mFrontLockedMaxLean = lock.mFrontLockedMaxLean.Value();
    mFrontLockedMinSideForceMult = lock.mFrontLockedMinSideForceMult.Value();
    mFrontLockedCounterForceMax = lock.mFrontLockedCounterForceMax.Value();
    mFrontLockedLeanAbilityLoss = lock.mFrontLockedLeanAbilityLoss.Value();

    const sRiderPosHandling& rp = h.mRiderPos;
    mFrontTiltModifier = rp.mFrontTiltModifier.Value();
    mFrontTiltDefault = rp.mFrontTiltDefault.Value();
    for (int i = 0; i < sGearboxSetup::kMaxGears; ++i)
        mBackTiltModifierPerGear[i] =
            i < gears.mGearCount ? Entry(rp.mBackTiltModifierCurve, i) * rp.mBackTiltModifier.Value() : 0.0f;
    mBackTiltModifier = rp.mBackTiltModifier.Value();
    mBackTiltModifierMinSpeed = rp.mBackTiltModifierMinSpeed.Value();
    mBackTiltDefault = rp.mBackTiltDefault.Value();
    mBackTiltDefaultMinSpeed = rp.mBackTiltDefaultMinSpeed.Value();
    mBrakeModifier = rp.mBrakeModifier.Value();
    mAccModifier = rp.mAccModifier.Value();

    const sWheelGripHandling& wg = h.mWheels;
    mFrontSlideForceMax = Interp(front, tg.mFrontSlideForceMaxSoftMultiplier, tg.mFrontSlideForceMaxMedMultiplier,
                                 tg.mFrontSlideForceMaxHardMultiplier) *
                          wg.mFrontSlideForceMax.Value();
    mBackSlideForceMax = Interp(rear, tg.mBackSlideForceMaxSoftMultiplier, tg.mBackSlideForceMaxMedMultiplier,
                                tg.mBackSlideForceMaxHardMultiplier) *
                         (ai ? wg.mBackSlideForceMaxAi.Value() : wg.mBackSlideForceMax.Value());
    const sTyreDriveSetup& drive = p.mWetWeather ? h.mWetTyres : h.mDryTyres;
    mBackDriveForceMax = wg.mBackDriveForceMax.Value() * Interp(rear, drive.mSoftBackDriveForceMaxMultiplier,
                                                                drive.mMedBackDriveForceMaxMultiplier,
                                                                drive.mHardBackDriveForceMaxMultiplier);
    mFrontDriveForceMax = wg.mFrontDriveForceMax.Value();
    mBackBrakeForceMax = wg.mBackBrakeForceMax.Value() > 0.0f ? wg.mBackBrakeForceMax.Value() : mBackDriveForceMax;
    mFrontBrakeForceMax = wg.mFrontBrakeForceMax.Value() > 0.0f ? wg.mFrontBrakeForceMax.Value() : mFrontDriveForceMax;
    mFrontReactionScale = wg.mFrontReactionScale.Value();
    mBackReactionScale = wg.mBackReactionScale.Value();

    const sLeanAngleHandling& la = h.mLeanAngle;
    SetCurve(mLeanAngleCurve, la.mCurve, la.mVelMax.Value(), la.mMax.Value());
    const float crashScale = rt >= 0.0f ? 1.0f + rt * (code.mWheelbaseCrashanglemultMax.Value() - 1.0f)
                                        : 1.0f + rt * (1.0f - code.mWheelbaseCrashanglemultMin.Value());
    SetCurve(mCrashAngleCurve, la.mCrashCurve, la.mVelMax.Value(), crashScale);
    mLeanRateDamping = Interp(rt, code.mWheelbaseLeanratedampingmultMin, code.mWheelbaseLeanratedampingmultMed,
                              code.mWheelbaseLeanratedampingmultMax) *
                       (ai ? h.mLeanRate.mDampingAi.Value() : h.mLeanRate.mDamping.Value());
    mSteerBias = ai ? h.mLeanRateBias.mSteerBiasAi.Value() : h.mLeanRateBias.mSteerBias.Value();
    mLeanMax = la.mMax.Value();
    mLeanCap = la.mCap.Value();
    mLeanCapSoftness = la.mCapSoftness.Value();
    mLeanFrictionScale = la.mFrictionScale.Value();
    mLeanRateFrictionScale = h.mLeanRateBias.mFrictionScale.Value();
    const float torqueScale = h.mGeneric.mLeanRateTorqueMaxMultiplier.Value() * h.mLeanRate.mTorqueMax.Value();
    SetCurve(mLeanRateCurve, h.mLeanRate.mCurve, h.mLeanRate.mVelMax.Value(), torqueScale);
    SetCurve(mLeanRateUpCurve, h.mLeanRate.mUpCurve.Count() > 0 ? h.mLeanRate.mUpCurve : h.mLeanRate.mCurve,
             h.mLeanRate.mVelMax.Value(), torqueScale);
    SetCurve(mBrakeLeanCurve, h.mLeanShift.mBrakeScale, h.mLeanShift.mBrakeScaleVelMax.Value(), 1.0f);
    SetCurve(mAccLeanCurve, h.mLeanShift.mAccScale, h.mLeanShift.mAccScaleVelMax.Value(), 1.0f);
    mAccLeanRate = h.mLeanShift.mAccRate.Value();
    mLeanRateBrakeScale = ai ? h.mLeanRate.mBrakeScaleAi.Value() : h.mLeanRate.mBrakeScale.Value();
    mLeanRateAccScale = h.mLeanRate.mAccScale.Value();
    auto& angleScale = gPhysBikeTweakVars.mLeanRate.mAngleScale;
    if (angleScale.Count() == 0)
        angleScale.SetFromText("1");
    SetCurve(mLeanAngleScaleCurve, angleScale, 90.0f, 1.0f);
    auto& angleDiff = gPhysBikeTweakVars.mLeanRate.mAngleDiff;
    if (angleDiff.Count() == 0)
        angleDiff.SetFromText("0 90");
    SetCurve(mLeanAngleDiffCurve, angleDiff, 90.0f, 1.0f);

    const float brakeFactor = ai ? kAiBrakeFactor : 1.0f;
    const struct
    {
        const sBrakeHandling& brake;
        const sBrakeForceSetup& choice;
        float tyre;
        float multiplier;
        cBrake& unit;
        Tallix::cBinCurve1D& lockCurve;
        float& grace;
        float& rate;
    } brakes[2] = {{h.mFrontBrake, h.mFrontBrakeSetup, front, h.mGeneric.mBrakesFrontForceMultiplier.Value(),
                    mFrontBrakeUnit, mFrontBrakeLockCurve, mFrontLockGrace, mFrontLockRate},
                   {h.mBackBrake, h.mBackBrakeSetup, rear, h.mGeneric.mBrakesBackForceMultiplier.Value(),
                    mBackBrakeUnit, mBackBrakeLockCurve, mBackLockGrace, mBackLockRate}};
    for (const auto& b : brakes)
    {
        sBrakeSetup bs;
        bs.mForceMax = Interp(b.tyre, b.choice.mSoftMultiplier, b.choice.mMedMultiplier, b.choice.mHardMultiplier) *
                       b.brake.mForce.Value() * brakeFactor * b.multiplier;
        bs.mMinSpeed = b.brake.mMinVel.Value();
        bs.mMaxSpeed = b.brake.mMaxVel.Value();
        bs.mSampleCount = 3;
        bs.mSamples[0] = bs.mSamples[1] = bs.mSamples[2] = 1.0f;
        b.unit.Setup(bs);
        SetCurve(b.lockCurve, b.brake.mBinData, b.brake.mMaxVel.Value(), 1.0f);
        b.grace = b.brake.mLockGrace.Value();
        b.rate = b.brake.mLockRate.Value();
    }
    mFrontBrakeAuto = h.mBrakes.mFrontBrakeAutoAmount.Value();
    mBackBrakeAuto = h.mBrakes.mBackBrakeAutoAmount.Value();
    mReverseSpeed = h.mGearbox.mReverseSpeed.Value();
    mReverseForce = h.mGearbox.mReverseForce.Value();

    const sControlHandling& c = h.mControl;
    const FloatTweakVariable* rates[12] = {
        ai ? &c.mAccRateAi : &c.mAccRate,
        ai ? &c.mAccRateReturnAi : &c.mAccRateReturn,
        ai ? &c.mSteerRateAi : &c.mSteerRate,
        ai ? &c.mSteerRateReturnAi : &c.mSteerRateReturn,
        ai ? &c.mBrakeRateAi : &c.mBrakeRate,
        ai ? &c.mBrakeRateReturnAi : &c.mBrakeRateReturn,
        ai ? &c.mFrontBrakeRateAi : &c.mFrontBrakeRate,
        ai ? &c.mFrontBrakeRateReturnAi : &c.mFrontBrakeRateReturn,
        ai ? &c.mBackBrakeRateAi : &c.mBackBrakeRate,
        ai ? &c.mBackBrakeRateReturnAi : &c.mBackBrakeRateReturn,
        ai ? &c.mRiderPosRateAi : &c.mRiderPosRate,
        ai ? &c.mRiderPosRateReturnAi : &c.mRiderPosRateReturn,
    };
    for (int i = 0; i < 12; ++i)
        mControlRates[i] = rates[i]->Value();
    mDoubleTapRate = h.mDoubleTap.mRate.Value();
    UpdateDoubleTap();

    mCrashMaxBumpVel = h.mCrash.mMaxBumpVel.Value();
    mCrashMaxSlideVel = h.mCrash.mMaxSlideVel.Value();
    mCrashMaxAngVel = h.mCrash.mMaxAngVel.Value();
    mCrashSlideTime = h.mCrash.mSlideCrashTime.Value();
    // Every bike is built with an increase rate of 0, so the overheating stays idle.
    mEngineTempTuning = EngineTempTuning(0.0f);
    mOverheatEnabled = ai ? 0 : 1;
    mJitterMinSideForce = h.mJitter.mMinsideforce.Value();
    mJitterSideForceMult = h.mJitter.mSideforcemult.Value();
    mJitterSpinScaleMult = h.mJitter.mSpinscalemult.Value();
    mGearShiftMinAcc = h.mGearbox.mMinacc.Value();
    mGearShiftMaxAngle = h.mGearbox.mMaxangle.Value();

    mCornerWobbleFrequency = setup.Value(eSetupVar::CornerWobbleFrequency);
    mCornerWobbleMagnitude = setup.Value(eSetupVar::CornerWobbleMagnitude);
    mCornerWobbleRampTime = setup.Value(eSetupVar::CornerWobbleTimeToMaxEffect);
    mBrakeWobbleMin = h.mBrakingWobble.mBrakemin.Value();
    mBrakeWobbleScale = h.mBrakingWobble.mBrakescale.Value();
    mBrakeWobbleMax = h.mBrakingWobble.mBrakemax.Value();
    mStuntSteerAdjust = h.mStunts.mSteerAdjust.Value();
    mWheelieAutoDamping = h.mWheelie.mAutoTorqueDamping.Value();
    mWheelieAutoAmount = h.mWheelie.mAutoAmount.Value();
    mWheeliePower = mCapabilities.mEffectsAfterUpgrades.mWheelie;
    mFakePowerslideMagnitude = mCapabilities.mEffectsAfterUpgrades.mPowerSlide;
    mAccRange = h.mActualAcc.mAccRange.Value();
    mDecRange = h.mActualAcc.mDecRange.Value();
    mAccSmoothing = h.mActualAcc.mSmoothing.Value();

    const float collision = p.mSimCollision;
    const float f = 1.0f - (1.0f - collision) * (1.0f - collision);
    mStaticImpactScale = f * 0.25f + 0.75f;
    mBikeImpactScale = f * 0.25f + 0.5f;
    mObjectImpactScale = f;
    mBikeArmScale = std::max(0.0f, f * 1.5f - 1.0f);

    const int t = static_cast<int>((p.mTyresRear + p.mTyresFront) * 0.5f);
    const sTyreDragSetup& drag = h.mTyreDrag;
    mTyreDrag = t < 0 ? drag.mMedMultiplier.Value() + t * (drag.mMedMultiplier.Value() - drag.mSoftMultiplier.Value())
                      : drag.mMedMultiplier.Value() + t * (drag.mHardMultiplier.Value() - drag.mMedMultiplier.Value());

    if (p.mWetWeather)
    {
        mPowerslideMagnitude *=
            code.mRainyPowerslideFactor.Value() +
            (code.mRainySimPowerslideFactor.Value() - code.mRainyPowerslideFactor.Value()) * p.mSimHandling;
    }
    // The tuck losses come from the rider-position tuning, which the set-up steps leave unset otherwise.
    mTuckLossUpright = h.mRiderTuckin.mSpeedLossWhenFullyUpright.Value();
    mTuckLossHalfUpright = h.mRiderTuckin.mSpeedLossWhenHalfUpright.Value();
}
