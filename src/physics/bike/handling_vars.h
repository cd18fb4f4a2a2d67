#pragma once
// The global set of the racing bike's 285 handling variables, all under "/bike/BaseHandling/". The
// bike's design-data files set them before a bike is initialised; each bike copies what it needs once,
// except for the slipstream variables, which the forces read every step. Forces are accelerations (the
// body's mass is 1), speeds in mph and lean angles in degrees.
#include "tweak/tweak.h"

/// The path of a variable of a repeated group, kept for the life of the process.
const char* HandlingPath(const char* group, const char* name);

struct sBodyHandling
{
    FloatTweakListBinCurve<3> mResistance{"/bike/BaseHandling/body/Resistance", 0.0f, 1.0f};
    FloatTweakListBinCurve<3> mAngResistance{"/bike/BaseHandling/body/AngResistance", 0.0f, 1.0f};
    FloatTweakVariable mMass{0.0f, "/bike/BaseHandling/body/Mass", 0.0f, 2.0f};
    FloatTweakVariable mFriction{0.0f, "/bike/BaseHandling/body/Friction", 0.0f, 5.0f};
    FloatTweakVariable mHardness{0.0f, "/bike/BaseHandling/body/Hardness", 0.0f, 5.0f};
    FloatTweakVariable mDeactivateTime{0.0f, "/bike/BaseHandling/body/DeactivateTime", 0.0f, 5.0f};
    FloatTweakVariable mCloseCollision{0.0f, "/bike/BaseHandling/body/CloseCollision", 0.0f, 5.0f};
    IntTweakVariable mMinDeactivateCollisions{0, "/bike/BaseHandling/body/MinDeactivateCollisions", 0, 5};
    FloatTweakVariable mWidth{0.0f, "/bike/BaseHandling/body/Width", 0.0f, 2.0f};
    FloatTweakVariable mHeight{0.0f, "/bike/BaseHandling/body/Height", 0.0f, 2.0f};
    FloatTweakVariable mLength{0.0f, "/bike/BaseHandling/body/Length", 0.0f, 3.0f};
    FloatTweakVariable mGravScale{0.0f, "/bike/BaseHandling/body/GravScale", 0.0f, 5.0f};
    FloatTweakVariable mAirResistance{0.0f, "/bike/BaseHandling/body/AirResistance", 0.0f, 5.0f};
    FloatTweakVariable mRiderAirResistanceMin{0.0f, "/bike/BaseHandling/body/RiderAirResistanceMin", 0.0f, 10.0f};
    FloatTweakVariable mRiderAirResistanceMid{0.4f, "/bike/BaseHandling/body/RiderAirResistanceMid", 0.0f, 10.0f};
    FloatTweakVariable mRiderAirResistanceMax{0.8f, "/bike/BaseHandling/body/RiderAirResistanceMax", 0.0f, 10.0f};
    FloatTweakVariable mXAirGravScale{1.5f, "/bike/BaseHandling/body/xAirGravScale", 0.0f, 5.0f};
};

struct sLeanAngleHandling
{
    FloatTweakListBinCurve<20> mCurve{"/bike/BaseHandling/lean/angle/Curve", 0.0f, 1.0f};
    FloatTweakListBinCurve<20> mCrashCurve{"/bike/BaseHandling/lean/angle/CrashCurve", 0.0f, 180.0f};
    FloatTweakVariable mMax{0.0f, "/bike/BaseHandling/lean/angle/Max", 0.0f, 90.0f};
    FloatTweakVariable mVelMax{0.0f, "/bike/BaseHandling/lean/angle/VelMax", 0.0f, 150.0f};
    FloatTweakVariable mFrictionScale{0.0f, "/bike/BaseHandling/lean/angle/FrictionScale", -2.0f, 2.0f};
    FloatTweakVariable mCap{90.0f, "/bike/BaseHandling/lean/angle/Cap", 0.0f, 90.0f};
    FloatTweakVariable mCapSoftness{5.0f, "/bike/BaseHandling/lean/angle/CapSoftness", 0.0f, 10.0f};
};

struct sLeanRateHandling
{
    FloatTweakListBinCurve<20> mCurve{"/bike/BaseHandling/lean/Rate/Curve", 0.0f, 1.0f};
    FloatTweakListBinCurve<20> mUpCurve{"/bike/BaseHandling/lean/Rate/UpCurve", 0.0f, 1.0f};
    FloatTweakVariable mTorqueMax{0.0f, "/bike/BaseHandling/lean/Rate/TorqueMax", 0.0f, 5.0f};
    FloatTweakVariable mDamping{0.0f, "/bike/BaseHandling/lean/Rate/Damping", 0.0f, 15.0f};
    FloatTweakVariable mDampingAi{0.0f, "/bike/BaseHandling/lean/Rate/Damping_ai", 0.0f, 15.0f};
    FloatTweakVariable mVelMax{0.0f, "/bike/BaseHandling/lean/Rate/VelMax", 0.0f, 150.0f};
    FloatTweakListBinCurve<20> mAngleScale{"/bike/BaseHandling/lean/Rate/AngleScale", 0.0f, 2.0f};
    FloatTweakListBinCurve<20> mAngleDiff{"/bike/BaseHandling/lean/Rate/AngleDiff", 0.0f, 90.0f};
    FloatTweakVariable mBrakeScale{0.0f, "/bike/BaseHandling/lean/Rate/BrakeScale", -2.0f, 2.0f};
    FloatTweakVariable mBrakeScaleAi{0.0f, "/bike/BaseHandling/lean/Rate/BrakeScale_ai", -2.0f, 2.0f};
    FloatTweakVariable mAccScale{0.0f, "/bike/BaseHandling/lean/Rate/AccScale", -2.0f, 2.0f};
};

struct sLeanRateBiasHandling
{
    FloatTweakVariable mFrictionScale{0.0f, "/bike/BaseHandling/lean/rate/FrictionScale", 0.0f, 1.0f};
    FloatTweakVariable mSteerBias{0.0f, "/bike/BaseHandling/lean/rate/SteerBias", 0.0f, 1.0f};
    FloatTweakVariable mSteerBiasAi{0.0f, "/bike/BaseHandling/lean/rate/SteerBias_ai", 0.0f, 1.0f};
};

struct sTurnForceHandling
{
    FloatTweakListBinCurve<20> mCurve{"/bike/BaseHandling/lean/TurnForce/Curve", 0.0f, 1.0f};
    FloatTweakVariable mMax{0.0f, "/bike/BaseHandling/lean/TurnForce/Max", 0.0f, 50.0f};
    FloatTweakVariable mVelMax{0.0f, "/bike/BaseHandling/lean/TurnForce/VelMax", 0.0f, 150.0f};
    FloatTweakVariable mDragMax{0.0f, "/bike/BaseHandling/lean/TurnForce/DragMax", 0.0f, 10.0f};
    FloatTweakVariable mNoAccScale{0.0f, "/bike/BaseHandling/lean/TurnForce/NoAccScale", 0.0f, 2.0f};
    FloatTweakListBinCurve<20> mAngleScale{"/bike/BaseHandling/lean/TurnForce/AngleScale", 0.0f, 1.0f};
};

struct sLeanShiftHandling
{
    FloatTweakListBinCurve<20> mBrakeScale{"/bike/BaseHandling/lean/Angle/BrakeScale", -2.0f, 2.0f};
    FloatTweakVariable mBrakeScaleVelMax{60.0f, "/bike/BaseHandling/lean/Angle/BrakeScaleVelMax", 0.0f, 200.0f};
    FloatTweakListBinCurve<20> mAccScale{"/bike/BaseHandling/lean/Angle/AccScale", -2.0f, 2.0f};
    FloatTweakVariable mAccScaleVelMax{60.0f, "/bike/BaseHandling/lean/Angle/AccScaleVelMax", 0.0f, 200.0f};
    FloatTweakVariable mAccRate{0.0f, "/bike/BaseHandling/lean/Angle/AccRate", 0.0f, 1.0f};
};

struct sForcePointHandling
{
    FloatTweakVariable mFrontForcePoint{0.0f, "/bike/BaseHandling/force/FrontForcePoint", -0.5f, 1.5f};
    FloatTweakVariable mBackForcePoint{0.0f, "/bike/BaseHandling/force/BackForcePoint", -0.5f, 1.5f};
    FloatTweakVariable mRiderForcePoint{0.0f, "/bike/BaseHandling/force/RiderForcePoint", -0.5f, 1.5f};
    FloatTweakVariable mFloorForcePoint{0.5f, "/bike/BaseHandling/force/FloorForcePoint", -0.5f, 1.5f};
};

struct sWheelGripHandling
{
    FloatTweakVariable mWheelbase{0.0f, "/bike/BaseHandling/wheels/Wheelbase", 0.0f, 5.0f};
    FloatTweakVariable mFriction{0.0f, "/bike/BaseHandling/wheels/Friction", 0.0f, 15.0f};
    FloatTweakVariable mSpinDriveScale{1.78f, "/bike/BaseHandling/wheels/SpinDriveScale", 0.0f, 2.0f};
    FloatTweakVariable mSpinSlideScale{0.65f, "/bike/BaseHandling/wheels/SpinSlideScale", 0.0f, 2.0f};
    FloatTweakVariable mLockDriveScale{0.5f, "/bike/BaseHandling/wheels/LockDriveScale", 0.0f, 1.0f};
    FloatTweakVariable mFrontLockSlideScale{0.5f, "/bike/BaseHandling/wheels/FrontLockSlideScale", 0.0f, 2.0f};
    FloatTweakVariable mBackLockSlideScale{0.5f, "/bike/BaseHandling/wheels/BackLockSlideScale", 0.0f, 2.0f};
    FloatTweakVariable mSpinRevScale{0.0f, "/bike/BaseHandling/wheels/SpinRevScale", 0.0f, 2.0f};
    FloatTweakVariable mDonutForceScale{0.0f, "/bike/BaseHandling/wheels/DonutForceScale", 0.0f, 10.0f};
    FloatTweakVariable mDonutSpeed{40.0f, "/bike/BaseHandling/wheels/DonutSpeed", 0.0f, 60.0f};
    FloatTweakVariable mFrontSlideForceMax{0.0f, "/bike/BaseHandling/wheels/FrontSlideForceMax", 0.0f, 100.0f};
    FloatTweakVariable mFrontDriveForceMax{0.0f, "/bike/BaseHandling/wheels/FrontDriveForceMax", 0.0f, 100.0f};
    FloatTweakVariable mFrontBrakeForceMax{0.0f, "/bike/BaseHandling/wheels/FrontBrakeForceMax", 0.0f, 100.0f};
    FloatTweakVariable mBackSlideForceMax{0.0f, "/bike/BaseHandling/wheels/BackSlideForceMax", 0.0f, 100.0f};
    FloatTweakVariable mBackSlideForceMaxAi{0.0f, "/bike/BaseHandling/wheels/BackSlideForceMax_ai", 0.0f, 100.0f};
    FloatTweakVariable mBackDriveForceMax{0.0f, "/bike/BaseHandling/wheels/BackDriveForceMax", 0.0f, 100.0f};
    FloatTweakVariable mBackBrakeForceMax{0.0f, "/bike/BaseHandling/wheels/BackBrakeForceMax", 0.0f, 100.0f};
    FloatTweakVariable mFrontReactionScale{0.0f, "/bike/BaseHandling/wheels/FrontReactionScale", 0.0f, 1.0f};
    FloatTweakVariable mBackReactionScale{0.0f, "/bike/BaseHandling/wheels/BackReactionScale", 0.0f, 1.0f};
};

struct sPowerslideHandling
{
    FloatTweakVariable mMagnitude{0.05f, "/bike/BaseHandling/powerslide/magnitude", 0.0f, 1.0f};
    FloatTweakVariable mMinlean{0.0f, "/bike/BaseHandling/powerslide/minlean", 0.0f, 90.0f};
    FloatTweakVariable mMinacc{0.0f, "/bike/BaseHandling/powerslide/minacc", 0.0f, 0.99f};
};

struct sWheelLockHandling
{
    FloatTweakVariable mLeanTorqueLossScale{0.5f, "/bike/BaseHandling/wheels/lock/LeanTorqueLossScale", 0.0f, 1.0f};
    FloatTweakVariable mLeanDampingLossScale{0.5f, "/bike/BaseHandling/wheels/lock/LeanDampingLossScale", 0.0f, 1.0f};
    FloatTweakVariable mMinSpeed{200.0f, "/bike/BaseHandling/wheels/lock/MinSpeed", 0.0f, 200.0f};
    FloatTweakVariable mFullOnSpeed{200.0f, "/bike/BaseHandling/wheels/lock/FullOnSpeed", 0.0f, 200.0f};
    FloatTweakVariable mFrontLockedMaxLean{90.0f, "/bike/BaseHandling/wheels/lock/FrontLockedMaxLean", 0.0f, 90.0f};
    FloatTweakVariable mFrontLockedMinSideForceMult{0.0f, "/bike/BaseHandling/wheels/lock/FrontLockedMinSideForceMult",
                                                    -10000.0f, 1.0f};
    FloatTweakVariable mFrontLockedCounterForceMax{5.0f, "/bike/BaseHandling/wheels/lock/FrontLockedCounterForceMax",
                                                   0.0f, 100.0f};
    FloatTweakVariable mFrontLockedLeanAbilityLoss{1.0f, "/bike/BaseHandling/wheels/lock/FrontLockedLeanAbilityLoss",
                                                   0.0f, 1.0f};
};

struct sRiderPosHandling
{
    FloatTweakVariable mFrontTiltModifier{0.0f, "/bike/BaseHandling/RiderPos/FrontTiltModifier", 0.0f, 5.0f};
    FloatTweakVariable mFrontTiltDefault{0.0f, "/bike/BaseHandling/RiderPos/FrontTiltDefault", 0.0f, 5.0f};
    FloatTweakListBinCurve<20> mBackTiltModifierCurve{"/bike/BaseHandling/RiderPos/BackTiltModifierCurve", 0.0f, 4.0f};
    FloatTweakVariable mBackTiltModifier{0.0f, "/bike/BaseHandling/RiderPos/BackTiltModifier", 0.0f, 10.0f};
    FloatTweakVariable mBackTiltModifierMinSpeed{0.0f, "/bike/BaseHandling/RiderPos/BackTiltModifierMinSpeed", 0.0f,
                                                 100.0f};
    FloatTweakVariable mBackTiltDefault{0.0f, "/bike/BaseHandling/RiderPos/BackTiltDefault", 0.0f, 5.0f};
    FloatTweakVariable mBackTiltDefaultMinSpeed{0.0f, "/bike/BaseHandling/RiderPos/BackTiltDefaultMinSpeed", 0.0f,
                                                100.0f};
    FloatTweakVariable mBrakeModifier{0.0f, "/bike/BaseHandling/RiderPos/BrakeModifier", 0.0f, 5.0f};
    FloatTweakVariable mAccModifier{0.0f, "/bike/BaseHandling/RiderPos/AccModifier", 0.0f, 5.0f};
};

struct sGearboxHandling
{
    IntTweakVariable mNGears{0, "/bike/BaseHandling/gearbox/NGears", 0, 10};
    FloatTweakListBinCurve<10> mRatio{"/bike/BaseHandling/gearbox/Ratio", -1.0f, 5.0f};
    FloatTweakListBinCurve<10> mUpShiftRPM{"/bike/BaseHandling/gearbox/UpShiftRPM", 0.0f, 20000.0f};
    FloatTweakListBinCurve<10> mUpShiftRPMmin{"/bike/BaseHandling/gearbox/UpShiftRPMmin", 0.0f, 20000.0f};
    FloatTweakListBinCurve<10> mDownShiftRPM{"/bike/BaseHandling/gearbox/DownShiftRPM", 0.0f, 20000.0f};
    FloatTweakListBinCurve<10> mRevLightsGraph{"/bike/BaseHandling/gearbox/RevLightsGraph", 0.01f, 0.5f};
    FloatTweakVariable mRatioMultiplier{0.0f, "/bike/BaseHandling/gearbox/RatioMultiplier", 0.0f, 50.0f};
    FloatTweakVariable mRatioMultiplierExtra{1.0f, "/bike/BaseHandling/gearbox/RatioMultiplierExtra", 0.0f, 10.0f};
    FloatTweakVariable mChangeTime{0.0f, "/bike/BaseHandling/gearbox/ChangeTime", 0.0f, 5.0f};
    FloatTweakVariable mReverseSpeed{0.0f, "/bike/BaseHandling/gearbox/ReverseSpeed", 0.0f, 20.0f};
    FloatTweakVariable mReverseForce{0.0f, "/bike/BaseHandling/gearbox/ReverseForce", 0.0f, 100.0f};
    FloatTweakVariable mMinacc{0.01f, "/bike/BaseHandling/gearbox/minacc", 0.0f, 1.0f};
    FloatTweakVariable mMaxangle{10.0f, "/bike/BaseHandling/gearbox/maxangle", 0.0f, 90.0f};
};

struct sEngineHandling
{
    FloatTweakVariable mTorqueMax{0.0f, "/bike/BaseHandling/engine/TorqueMax", 0.0f, 5.0f};
    FloatTweakVariable mTorqueExtra{0.0f, "/bike/BaseHandling/engine/TorqueExtra", 0.0f, 5.0f};
    FloatTweakListBinCurve<10> mTorqueBoost{"/bike/BaseHandling/engine/TorqueBoost", 0.0f, 5.0f};
    FloatTweakListBinCurve<10> mTorqueBoostTopSpeed{"/bike/BaseHandling/engine/TorqueBoostTopSpeed", 0.0f, 5.0f};
    FloatTweakVariable mTorqueBoostSlow{1.0f, "/bike/BaseHandling/engine/TorqueBoostSlow", 0.0f, 5.0f};
    FloatTweakVariable mTorqueBoostSlowMaxSpeed{60.0f, "/bike/BaseHandling/engine/TorqueBoostSlow_MaxSpeed", 0.0f,
                                                100.0f};
    FloatTweakVariable mMinRevs{0.0f, "/bike/BaseHandling/engine/MinRevs", 0.0f, 20000.0f};
    FloatTweakVariable mMaxRevs{0.0f, "/bike/BaseHandling/engine/MaxRevs", 0.0f, 20000.0f};
    FloatTweakVariable mRevRate{0.0f, "/bike/BaseHandling/engine/RevRate", 0.0f, 40.0f};
    FloatTweakVariable mFriction{0.0f, "/bike/BaseHandling/engine/Friction", 0.0f, 100.0f};
    FloatTweakVariable mLowSpeedFriction{0.0f, "/bike/BaseHandling/engine/LowSpeedFriction", 0.0f, 2.0f};
    FloatTweakVariable mLowSpeedFrictionMaxVel{30.0f, "/bike/BaseHandling/engine/LowSpeedFrictionMaxVel", 0.0f, 200.0f};
    FloatTweakListBinCurve<20> mBinData{"/bike/BaseHandling/engine/BinData", 0.0f, 2.0f};
};

///

struct sBrakeHandling
{
    explicit sBrakeHandling(const char* group) : mGroup(group) {}

    const char* mGroup; ///< Path of the group, ending in "/"; set before the members
    FloatTweakVariable mForce{0.0f, HandlingPath(mGroup, "Force"), 0.0f, 50.0f};
    FloatTweakVariable mMinVel{0.0f, HandlingPath(mGroup, "MinVel"), 0.0f, 100.0f};
    FloatTweakVariable mMaxVel{0.0f, HandlingPath(mGroup, "MaxVel"), 0.0f, 200.0f};
    FloatTweakListBinCurve<30> mBinData{HandlingPath(mGroup, "BinData"), 0.0f, 1.0f};
    FloatTweakVariable mLockGrace{0.0f, HandlingPath(mGroup, "LockGrace"), 0.0f, 1.0f};
    FloatTweakVariable mLockRate{0.0f, HandlingPath(mGroup, "LockRate"), 0.0f, 100.0f};
};

struct sBrakeShareHandling
{
    FloatTweakVariable mFrontBrakeAutoAmount{0.6f, "/bike/BaseHandling/brakes/FrontBrakeAutoAmount", 0.0f, 1.0f};
    FloatTweakVariable mBackBrakeAutoAmount{0.4f, "/bike/BaseHandling/brakes/BackBrakeAutoAmount", 0.0f, 1.0f};
};

///

struct sWheelHandling
{
    explicit sWheelHandling(const char* group) : mGroup(group) {}

    const char* mGroup; ///< Path of the group, ending in "/"; set before the members
    FloatTweakListBinCurve<3> mOffset{HandlingPath(mGroup, "Offset"), -2.0f,
                                      2.0f}; ///< Mount from the front contact patch; the back wheel sits near z = -1.4
    FloatTweakListBinCurve<3> mAxis{HandlingPath(mGroup, "Axis"), 0.0f, 1.0f};
    FloatTweakVariable mMass{0.0f, HandlingPath(mGroup, "Mass"), 0.0f, 10.0f};
    FloatTweakVariable mRadius{0.0f, HandlingPath(mGroup, "Radius"), 0.0f, 1.0f};
    FloatTweakVariable mWidth{0.0f, HandlingPath(mGroup, "Width"), 0.0f, 1.0f};
    FloatTweakVariable mMinPos{0.0f, HandlingPath(mGroup, "MinPos"), -2.0f, 2.0f};
    FloatTweakVariable mMaxPos{0.0f, HandlingPath(mGroup, "MaxPos"), -2.0f, 2.0f};
    FloatTweakVariable mMaxVel{0.0f, HandlingPath(mGroup, "MaxVel"), 0.0f, 20.0f};
    FloatTweakVariable mStiffness{0.0f, HandlingPath(mGroup, "Stiffness"), 0.0f, 1000.0f};
    FloatTweakVariable mDamping{0.0f, HandlingPath(mGroup, "Damping"), 0.0f, 50.0f};
    FloatTweakVariable mSpinRate{0.0f, HandlingPath(mGroup, "SpinRate"), 0.0f, 20.0f};
    FloatTweakVariable mLockRate{0.0f, HandlingPath(mGroup, "LockRate"), 0.0f, 20.0f};
    FloatTweakVariable mLockRateAi{0.0f, HandlingPath(mGroup, "LockRate_ai"), 0.0f, 20.0f};
};

struct sControlHandling
{
    FloatTweakVariable mAccRateAi{0.0f, "/bike/BaseHandling/control/AccRate_ai", 0.0f, 10.0f};
    FloatTweakVariable mAccRateReturnAi{0.0f, "/bike/BaseHandling/control/AccRateReturn_ai", 0.0f, 10.0f};
    FloatTweakVariable mSteerRateAi{0.0f, "/bike/BaseHandling/control/SteerRate_ai", 0.0f, 10.0f};
    FloatTweakVariable mSteerRateReturnAi{0.0f, "/bike/BaseHandling/control/SteerRateReturn_ai", 0.0f, 10.0f};
    FloatTweakVariable mBrakeRateAi{0.0f, "/bike/BaseHandling/control/BrakeRate_ai", 0.0f, 10.0f};
    FloatTweakVariable mBrakeRateReturnAi{0.0f, "/bike/BaseHandling/control/BrakeRateReturn_ai", 0.0f, 10.0f};
    FloatTweakVariable mFrontBrakeRateAi{2.0f, "/bike/BaseHandling/control/FrontBrakeRate_ai", 0.0f, 10.0f};
    FloatTweakVariable mFrontBrakeRateReturnAi{4.0f, "/bike/BaseHandling/control/FrontBrakeRateReturn_ai", 0.0f, 10.0f};
    FloatTweakVariable mBackBrakeRateAi{2.0f, "/bike/BaseHandling/control/BackBrakeRate_ai", 0.0f, 10.0f};
    FloatTweakVariable mBackBrakeRateReturnAi{4.0f, "/bike/BaseHandling/control/BackBrakeRateReturn_ai", 0.0f, 10.0f};
    FloatTweakVariable mRiderPosRateAi{0.0f, "/bike/BaseHandling/control/RiderPosRate_ai", 0.0f, 10.0f};
    FloatTweakVariable mRiderPosRateReturnAi{0.0f, "/bike/BaseHandling/control/RiderPosRateReturn_ai", 0.0f, 10.0f};
    FloatTweakVariable mAccRate{0.0f, "/bike/BaseHandling/control/AccRate", 0.0f, 10.0f};
    FloatTweakVariable mAccRateReturn{0.0f, "/bike/BaseHandling/control/AccRateReturn", 0.0f, 10.0f};
    FloatTweakVariable mSteerRate{0.0f, "/bike/BaseHandling/control/SteerRate", 0.0f, 10.0f};
    FloatTweakVariable mSteerRateReturn{0.0f, "/bike/BaseHandling/control/SteerRateReturn", 0.0f, 10.0f};
    FloatTweakVariable mBrakeRate{0.0f, "/bike/BaseHandling/control/BrakeRate", 0.0f, 10.0f};
    FloatTweakVariable mBrakeRateReturn{0.0f, "/bike/BaseHandling/control/BrakeRateReturn", 0.0f, 10.0f};
    FloatTweakVariable mFrontBrakeRate{2.0f, "/bike/BaseHandling/control/FrontBrakeRate", 0.0f, 10.0f};
    FloatTweakVariable mFrontBrakeRateReturn{4.0f, "/bike/BaseHandling/control/FrontBrakeRateReturn", 0.0f, 10.0f};
    FloatTweakVariable mBackBrakeRate{2.0f, "/bike/BaseHandling/control/BackBrakeRate", 0.0f, 10.0f};
    FloatTweakVariable mBackBrakeRateReturn{4.0f, "/bike/BaseHandling/control/BackBrakeRateReturn", 0.0f, 10.0f};
    FloatTweakVariable mRiderPosRate{0.0f, "/bike/BaseHandling/control/RiderPosRate", 0.0f, 10.0f};
    FloatTweakVariable mRiderPosRateReturn{0.0f, "/bike/BaseHandling/control/RiderPosRateReturn", 0.0f, 10.0f};
};

struct sDoubleTapHandling
{
    FloatTweakVariable mRate{0.8f, "/bike/BaseHandling/control/doubletap/rate", 0.0f, 5.0f};
    FloatTweakVariable mReturn{0.02f, "/bike/BaseHandling/control/doubletap/return", 0.0f, 1.0f};
};

struct sCrashHandling
{
    FloatTweakVariable mMaxBumpVel{0.0f, "/bike/BaseHandling/crash/MaxBumpVel", 0.0f, 100.0f};
    FloatTweakVariable mMaxSlideVel{0.0f, "/bike/BaseHandling/crash/MaxSlideVel", 0.0f, 100.0f};
    FloatTweakVariable mMaxAngVel{0.0f, "/bike/BaseHandling/crash/MaxAngVel", 0.0f, 100.0f};
    FloatTweakVariable mSlideCrashTime{0.0f, "/bike/BaseHandling/crash/SlideCrashTime", 0.0f, 2.0f};
};

struct sJitterHandling
{
    FloatTweakVariable mMinsideforce{5.0f, "/bike/BaseHandling/jitter/minsideforce", 0.0f, 20.0f};
    FloatTweakVariable mSideforcemult{-5.0f, "/bike/BaseHandling/jitter/sideforcemult", -20.0f, 20.0f};
    FloatTweakVariable mSpinscalemult{0.1f, "/bike/BaseHandling/jitter/spinscalemult", -1.0f, 1.0f};
};

struct sClutchHandling
{
    FloatTweakListBinCurve<20> mBinData{"/bike/BaseHandling/gearbox/clutch/BinData", 0.0f, 1.0f};
    FloatTweakVariable mBinDataMin{0.1f, "/bike/BaseHandling/gearbox/clutch/BinDataMin", 0.0f, 1.0f};
    FloatTweakVariable mBinDataMax{1.0f, "/bike/BaseHandling/gearbox/clutch/BinDataMax", 0.0f, 1.0f};
};

struct sStuntHandling
{
    FloatTweakVariable mSteerAdjust{1.0f, "/bike/BaseHandling/stunts/SteerAdjust", 0.0f, 1.0f};
};

struct sWheelieHandling
{
    FloatTweakVariable mAutoTorqueDamping{0.005f, "/bike/BaseHandling/stunts/wheelie/AutoTorqueDamping", 0.0f, 1.0f};
    FloatTweakVariable mAutoAmount{3.0f, "/bike/BaseHandling/stunts/wheelie/AutoAmount", 0.0f, 200.0f};
};

struct sBrakingWobbleHandling
{
    FloatTweakVariable mBrakemin{-5.0f, "/bike/BaseHandling/brakingwobble/brakemin", -1000000.0f, 1000000.0f};
    FloatTweakVariable mBrakescale{2.0f, "/bike/BaseHandling/brakingwobble/brakescale", -1000000.0f, 1000000.0f};
    FloatTweakVariable mBrakemax{10.0f, "/bike/BaseHandling/brakingwobble/brakemax", -1000000.0f, 1000000.0f};
};

struct sActualAccHandling
{
    FloatTweakVariable mAccRange{15.0f, "/bike/BaseHandling/actualacc/acc_range", 0.01f, 100.0f};
    FloatTweakVariable mDecRange{50.0f, "/bike/BaseHandling/actualacc/dec_range", 0.01f, 100.0f};
    FloatTweakVariable mSmoothing{0.9f, "/bike/BaseHandling/actualacc/smoothing", 0.0f, 1.0f};
};

///

struct sTyreDriveSetup
{
    explicit sTyreDriveSetup(const char* group) : mGroup(group) {}

    const char* mGroup; ///< Path of the group, ending in "/"; set before the members
    FloatTweakVariable mSoftBackDriveForceMaxMultiplier{1.0f, HandlingPath(mGroup, "soft_BackDriveForceMax_multiplier"),
                                                        0.0f, 10.0f};
    FloatTweakVariable mMedBackDriveForceMaxMultiplier{1.0f, HandlingPath(mGroup, "med_BackDriveForceMax_multiplier"),
                                                       0.0f, 10.0f};
    FloatTweakVariable mHardBackDriveForceMaxMultiplier{1.0f, HandlingPath(mGroup, "hard_BackDriveForceMax_multiplier"),
                                                        0.0f, 10.0f};
};

struct sTyreDragSetup
{
    FloatTweakVariable mSoftMultiplier{1.2f, "/bike/BaseHandling/setup/tyres/drag/soft_multiplier", 0.1f, 10.0f};
    FloatTweakVariable mMedMultiplier{1.0f, "/bike/BaseHandling/setup/tyres/drag/med_multiplier", 0.1f, 10.0f};
    FloatTweakVariable mHardMultiplier{0.8f, "/bike/BaseHandling/setup/tyres/drag/hard_multiplier", 0.1f, 10.0f};
};

///

struct sBrakeForceSetup
{
    explicit sBrakeForceSetup(const char* group) : mGroup(group) {}

    const char* mGroup; ///< Path of the group, ending in "/"; set before the members
    FloatTweakVariable mSoftMultiplier{1.1f, HandlingPath(mGroup, "soft_multiplier"), 0.1f, 10.0f};
    FloatTweakVariable mMedMultiplier{1.1f, HandlingPath(mGroup, "med_multiplier"), 0.1f, 10.0f};
    FloatTweakVariable mHardMultiplier{1.1f, HandlingPath(mGroup, "hard_multiplier"), 0.1f, 10.0f};
};

struct sTyreGripSetup
{
    FloatTweakVariable mFrontSlideForceMaxSoftMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/FrontSlideForceMax_soft_multiplier", 0.0f, 50.0f};
    FloatTweakVariable mFrontSlideForceMaxMedMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/FrontSlideForceMax_med_multiplier", 0.0f, 50.0f};
    FloatTweakVariable mFrontSlideForceMaxHardMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/FrontSlideForceMax_hard_multiplier", 0.0f, 50.0f};
    FloatTweakVariable mFrontLockSlideScaleSoftMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/FrontLockSlideScale_soft_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mFrontLockSlideScaleMedMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/FrontLockSlideScale_med_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mFrontLockSlideScaleHardMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/FrontLockSlideScale_hard_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mSpinSlideScaleSoftMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/SpinSlideScale_soft_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mSpinSlideScaleMedMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/SpinSlideScale_med_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mSpinSlideScaleHardMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/SpinSlideScale_hard_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mBackLockSlideScaleSoftMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/BackLockSlideScale_soft_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mBackLockSlideScaleMedMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/BackLockSlideScale_med_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mBackLockSlideScaleHardMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/BackLockSlideScale_hard_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mBackSlideForceMaxSoftMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/BackSlideForceMax_soft_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mBackSlideForceMaxMedMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/BackSlideForceMax_med_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mBackSlideForceMaxHardMultiplier{
        1.0f, "/bike/BaseHandling/setup/tyres/wheels/BackSlideForceMax_hard_multiplier", 0.0f, 10.0f};
};

struct sRakeTrailSetup
{
    FloatTweakVariable mWheelbaseMinMultiplier{1.0f, "/bike/BaseHandling/setup/raketrail/wheelbase_min_multiplier",
                                               0.0f, 10.0f};
    FloatTweakVariable mWheelbaseMedMultiplier{1.0f, "/bike/BaseHandling/setup/raketrail/wheelbase_med_multiplier",
                                               0.0f, 10.0f};
    FloatTweakVariable mWheelbaseMaxMultiplier{1.0f, "/bike/BaseHandling/setup/raketrail/wheelbase_max_multiplier",
                                               0.0f, 10.0f};
};

///

struct sSuspensionSetup
{
    explicit sSuspensionSetup(const char* group) : mGroup(group) {}

    const char* mGroup; ///< Path of the group, ending in "/"; set before the members
    FloatTweakVariable mMinStiffness{0.0f, HandlingPath(mGroup, "min_stiffness"), 0.0f, 1000.0f};
    FloatTweakVariable mMaxStiffness{0.0f, HandlingPath(mGroup, "max_stiffness"), 0.0f, 1000.0f};
    FloatTweakVariable mMinDamping{0.0f, HandlingPath(mGroup, "min_damping"), 0.0f, 50.0f};
    FloatTweakVariable mMaxDamping{0.0f, HandlingPath(mGroup, "max_damping"), 0.0f, 50.0f};
};

struct sInputHandling
{
    FloatTweakListBinCurve<16> mAccelerationInputCurve{"/bike/BaseHandling/input/AccelerationInputCurve", 0.0f, 1.0f};
    FloatTweakListBinCurve<16> mBrakeInputCurve{"/bike/BaseHandling/input/BrakeInputCurve", 0.0f, 1.0f};
    FloatTweakListBinCurve<16> mFrontBrakeInputCurve{"/bike/BaseHandling/input/FrontBrakeInputCurve", 0.0f, 1.0f};
    FloatTweakListBinCurve<16> mBackBrakeInputCurve{"/bike/BaseHandling/input/BackBrakeInputCurve", 0.0f, 1.0f};
    FloatTweakListBinCurve<16> mSteerInputCurve{"/bike/BaseHandling/input/SteerInputCurve", 0.0f, 1.0f};
    FloatTweakListBinCurve<16> mRiderInputCurve{"/bike/BaseHandling/input/RiderInputCurve", 0.0f, 1.0f};
};

struct sPowerHandling
{
    FloatTweakListBinCurve<10> mGearAccelerationScale{"/bike/BaseHandling/power/GearAccelerationScale", 0.0f, 5.0f};
    FloatTweakListBinCurve<5> mLeanForwardScale{"/bike/BaseHandling/power/LeanForwardScale", 0.0f, 1.0f};
};

struct sGenericAttributes
{
    FloatTweakVariable mGearboxChangeTimeMultiplier{
        1.0f, "/bike/BaseHandling/generic_attributes/gearbox/ChangeTime_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mEngineTorqueMaxMultiplier{
        1.0f, "/bike/BaseHandling/generic_attributes/engine/TorqueMax_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mLeanRateTorqueMaxMultiplier{
        1.0f, "/bike/BaseHandling/generic_attributes/lean/rate/TorqueMax_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mLeanTurnForceMaxMultiplier{
        1.0f, "/bike/BaseHandling/generic_attributes/lean/TurnForce/Max_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mLeanTurnForceDragMaxMultiplier{
        1.0f, "/bike/BaseHandling/generic_attributes/lean/TurnForce/DragMax_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mLeanTurnForceNoAccScaleMultiplier{
        1.0f, "/bike/BaseHandling/generic_attributes/lean/TurnForce/NoAccScale_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mBrakesFrontForceMultiplier{
        1.0f, "/bike/BaseHandling/generic_attributes/brakes/0/Force_multiplier", 0.0f, 10.0f};
    FloatTweakVariable mBrakesBackForceMultiplier{
        1.0f, "/bike/BaseHandling/generic_attributes/brakes/1/Force_multiplier", 0.0f, 10.0f};
};

struct sSlipStreamHandling
{
    FloatTweakVariable mLength{1.0f, "/bike/BaseHandling/SlipStream/Length", 0.0f, 2.0f};
    FloatTweakVariable mWidth{2.0f, "/bike/BaseHandling/SlipStream/Width", 0.0f, 5.0f};
    FloatTweakVariable mMinWidth{0.1f, "/bike/BaseHandling/SlipStream/Min_Width", 0.0f, 0.25f};
    FloatTweakVariable mFactor{1.0f, "/bike/BaseHandling/SlipStream/Factor", 0.0f, 1.0f};
    FloatTweakVariable mMinDraft{10.0f, "/bike/BaseHandling/SlipStream/Min_Draft", 0.0f, 300.0f};
    FloatTweakVariable mPeakDraft{200.0f, "/bike/BaseHandling/SlipStream/Peak_Draft", 0.0f, 300.0f};
    FloatTweakVariable mMinSpeed{150.0f, "/bike/BaseHandling/SlipStream/Min_Speed", 0.0f, 250.0f};
    FloatTweakVariable mPeakSpeed{175.0f, "/bike/BaseHandling/SlipStream/Peak_Speed", 0.0f, 250.0f};
    FloatTweakVariable mSpeedGain{10.0f, "/bike/BaseHandling/SlipStream/SpeedGain", 0.0f, 20.0f};
};

struct sUpgradeLimits
{
    FloatTweakVariable mTotalSpeedGain{54.0f, "/bike/BaseHandling/HandlingLimits/Upgrades/TotalSpeedGain", 0.0f, 90.0f};
    FloatTweakVariable mTotalAccelGain{0.0725f, "/bike/BaseHandling/HandlingLimits/Upgrades/TotalAccelGain", 0.0f,
                                       0.2f};
    FloatTweakVariable mTotalCorneringGain{0.06f, "/bike/BaseHandling/HandlingLimits/Upgrades/TotalCorneringGain", 0.0f,
                                           0.2f};
    FloatTweakVariable mTotalBrakingGain{0.15f, "/bike/BaseHandling/HandlingLimits/Upgrades/TotalBrakingGain", 0.0f,
                                         0.3f};
    FloatTweakVariable mTotalExitWiggleGain{0.2f, "/bike/BaseHandling/HandlingLimits/Upgrades/TotalExitWiggleGain",
                                            0.0f, 1.0f};
    FloatTweakVariable mTotalFishtailGain{0.6f, "/bike/BaseHandling/HandlingLimits/Upgrades/TotalFishtailGain", 0.0f,
                                          2.0f};
    FloatTweakVariable mTotalPowerSlideGain{0.2f, "/bike/BaseHandling/HandlingLimits/Upgrades/TotalPowerSlideGain",
                                            0.0f, 1.0f};
    FloatTweakVariable mTotalWheelieGain{6.0f, "/bike/BaseHandling/HandlingLimits/Upgrades/TotalWheelieGain", 0.0f,
                                         20.0f};
};

struct sRiderStatLimits
{
    FloatTweakVariable mTotalSpeedGain{5.0f, "/bike/BaseHandling/HandlingLimits/RiderStats/TotalSpeedGain", 0.0f,
                                       50.0f};
    FloatTweakVariable mTotalAccelGain{0.0075f, "/bike/BaseHandling/HandlingLimits/RiderStats/TotalAccelGain", 0.0f,
                                       0.2f};
    FloatTweakVariable mTotalCorneringGain{0.02f, "/bike/BaseHandling/HandlingLimits/RiderStats/TotalCorneringGain",
                                           0.0f, 0.1f};
    FloatTweakVariable mTotalBrakingGain{0.0275f, "/bike/BaseHandling/HandlingLimits/RiderStats/TotalBrakingGain", 0.0f,
                                         0.1f};
};

struct sRiderTuckinHandling
{
    FloatTweakVariable mSpeedLossWhenFullyUpright{10.0f, "/bike/BaseHandling/RiderTuckin/SpeedLossWhenFullyUpright",
                                                  0.0f, 20.0f};
    FloatTweakVariable mSpeedLossWhenHalfUpright{5.0f, "/bike/BaseHandling/RiderTuckin/SpeedLossWhenHalfUpright", 0.0f,
                                                 20.0f};
    FloatTweakVariable mSpeedLossWhenWheelieing{20.0f, "/bike/BaseHandling/RiderTuckin/SpeedLossWhenWheelieing", 0.0f,
                                                20.0f};
};

struct sTyreChoiceHandling
{
    FloatTweakVariable mTyreChoiceModifier{2.0f, "/bike/BaseHandling/TyreChoice/TyreChoiceModifier", 1.0f, 10.0f};
};

/// The single handling set, constructed in list order.
struct sPhysBikeTweakVars
{
    sBodyHandling mBody;                 ///< Mass properties, damping and contact parameters of the body
    sLeanAngleHandling mLeanAngle;       ///< Lean limits by speed
    sLeanRateHandling mLeanRate;         ///< Lean torque and its damping
    sLeanRateBiasHandling mLeanRateBias; ///< Grip loss of the lean torque and the steering bias
    sTurnForceHandling mTurnForce;       ///< Cornering force
    sLeanShiftHandling mLeanShift;       ///< Extra target lean under braking and acceleration
    sForcePointHandling mForcePoints;    ///< Heights of the force points
    sWheelGripHandling mWheels;          ///< Grip, spin, lock and force limits of both wheels
    sPowerslideHandling mPowerslide;     ///< Power slide
    sWheelLockHandling mWheelLock;       ///< Wheel lock
    sRiderPosHandling mRiderPos;         ///< Pitch torques of the rider position
    sGearboxHandling mGearbox;           ///< Gears, shift points and reverse
    sEngineHandling mEngine;             ///< Torque and revs
    sBrakeHandling mFrontBrake{"/bike/BaseHandling/brakes/0/"}; ///< Front brake
    sBrakeHandling mBackBrake{"/bike/BaseHandling/brakes/1/"};  ///< Back brake
    sBrakeShareHandling mBrakes;                                ///< Shares of the combined brake
    sWheelHandling mFrontWheel{"/bike/BaseHandling/wheels/0/"}; ///< Front wheel and its suspension
    sWheelHandling mBackWheel{"/bike/BaseHandling/wheels/1/"};  ///< Back wheel and its suspension
    sControlHandling mControl;                                  ///< Rise and return rates of the controls, human and AI
    sDoubleTapHandling mDoubleTap;                              ///< Throttle double tap
    sCrashHandling mCrash;                                      ///< Crash limits
    sJitterHandling mJitter;                                    ///< Collision jitter
    sClutchHandling mClutch;                                    ///< Clutch
    sStuntHandling mStunts;                                     ///< Stunts
    sWheelieHandling mWheelie;                                  ///< Wheelie assist
    sBrakingWobbleHandling mBrakingWobble;                      ///< Braking wobble
    sActualAccHandling mActualAcc;                              ///< Measured acceleration
    sTyreDriveSetup mWetTyres{"/bike/BaseHandling/setup/tyres/wet/"}; ///< Drive force of the wet tyres
    sTyreDriveSetup mDryTyres{"/bike/BaseHandling/setup/tyres/dry/"}; ///< Drive force of the dry tyres
    sTyreDragSetup mTyreDrag;                                         ///< Drag of the tyre compounds
    sBrakeForceSetup mFrontBrakeSetup{
        "/bike/BaseHandling/setup/brakes/0/force/"};                              ///< Front brake force by brake choice
    sBrakeForceSetup mBackBrakeSetup{"/bike/BaseHandling/setup/brakes/1/force/"}; ///< Back brake force by brake choice
    sTyreGripSetup mTyreGrip;                                                     ///< Grip of the tyre compounds
    sRakeTrailSetup mRakeTrail;                                                   ///< Wheelbase by rake and trail
    sSuspensionSetup mFrontSuspension{"/bike/BaseHandling/setup/suspension/front/"}; ///< Front suspension range
    sSuspensionSetup mRearSuspension{"/bike/BaseHandling/setup/suspension/rear/"};   ///< Rear suspension range
    sInputHandling mInput;                                                           ///< Input response curves
    sPowerHandling mPower;             ///< Drive by gear and rider position
    sGenericAttributes mGeneric;       ///< Multipliers of the base values by bike attribute
    sSlipStreamHandling mSlipStream;   ///< Slipstream; the forces read these every step
    sUpgradeLimits mUpgradeLimits;     ///< Limits of the upgrades
    sRiderStatLimits mRiderStatLimits; ///< Limits of the rider statistics
    sRiderTuckinHandling mRiderTuckin; ///< Top-speed loss of the rider position, km/h
    sTyreChoiceHandling mTyreChoice;   ///< Tyre choice
};

extern sPhysBikeTweakVars gPhysBikeTweakVars;
