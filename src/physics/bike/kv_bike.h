#pragma once
// The rigid body of one racing motorcycle: a vehicle on two wheels. This holds the wheels, the crash
// flag and the ground contact counts, and runs the wheels through each physics sub-step; the handling
// forces, the ground frame and the crash rules build on it.
#include "core/maths/bin_curve.h"
#include "physics/bike/bike_capabilities.h"
#include "physics/bike/bike_motion_effects.h"
#include "physics/bike/engine_temp.h"
#include "physics/bike/kv_bike_racer.h"
#include "physics/bike/kv_bike_wheel.h"
#include "physics/vehicle/brake.h"
#include "physics/vehicle/vehicle.h"

#include <cstdint>
#include <string>

class cRaceBike;

/// The crash causes.
enum class eCrashReason : int32_t
{
    None = 0,
    Impact = 1, ///< A hard impact, or a player knocked over by a computer rider
    Limits = 2, ///< Lean, slide, backwards or yaw limits
    RollRate = 3,
    UpsideDownInAir = 4,
    TippedOver = 5,
};

/// The strongest impact of a tick.
struct sBikeImpact
{
    float mMagnitude = 0.0f;
    int32_t mPartnerKind = 0; ///< 0 for none
    int32_t mSurface = 0;
    Vector3 mPoint = Vector3(0, 0, 0);     ///< World
    Vector4 mNormal = Vector4(0, 1, 0, 0); ///< The contact's plane as its owner sees it
    Vector3 mImpulse = Vector3(0, 0, 0);
    /// Unit, out of what was hit toward this bike, whichever body owns the contact. Read by the sound.
    Vector3 mContactNormal = Vector3(0, 1, 0);
    /// Metres per second: this bike's contact point against what it hit, before the impulse. Read by the
    /// sound.
    Vector3 mRelativeVelocity = Vector3(0, 0, 0);
};

/// Checks that the handling set can build a bike (a mass, gears, wheels, revs and the curves the forces
/// read); false with the path of the first variable that cannot.
bool CheckHandlingSet(std::string& error);
/// The share of its dry grip that a tyre keeps in rain, by the rider's handling mode; 1 in the dry.
float RainyGripFactor(const sKvBikeRacer& racer);

class KvBike : public cVehicle
{
public:
    /// Impact energies up to this add to the impact accumulator; a harder horizontal one crashes the bike.
    static constexpr float kCrashImpactEnergy = 44.945854f;

    /// The racer must outlive the bike.
    explicit KvBike(const sKvBikeRacer* racer = nullptr);

    /// 2 for a human racer, 3 for any other.
    int GetKind() const override;
    /// Impact bookkeeping, the crash on a hard impact and the collision jitter, then the body's impulse.
    void ApplyContactImpulse(const Vector3& impulse, const Vector3& point, cBodyCollInfo* contact) override;
    /// Dropped while crashed.
    void AddForceAtPoint(const Vector3& force, const Vector3& point) override;

    void ClearContacts() override;
    int GetGroundContactCount() const override { return mContactCount; }
    /// The bike never comes to rest through the body's rule.
    void UpdateRest(float) override { mRestState = eRestState::Awake; }
    /// Steps both wheels and measures their grip, builds the ground frame, drags a crashed bike, softens
    /// bike knocks, then the body's own pruning.
    void PruneContacts(float h) override;
    /// Both wheels, then the body's contacts; nothing while asleep.
    void ResolveContacts(float h) override;
    /// Puts a quiet bike to rest, limits a crashed one, integrates, steps the gearbox, engine and wheels,
    /// then checks the crash limits of slide, spin and attitude.
    void Integrate(float h) override;
    /// Places the bike at rest with its controls, drivetrain, wheels and crash state cleared.
    void Reset(const Vector3& position, const Matrix33& rotation) override;
    static constexpr int kSnapshotSize = 432;
    int GetSnapshotSize() const override { return kSnapshotSize; }
    void SaveSnapshot(std::span<uint8_t> out) const override;
    void RestoreSnapshot(std::span<const uint8_t> in) override;
    void ClearState() override;
    /// Conditions, smooths and clamps the control inputs; once per race tick.
    void UpdateControls(float dt) override;
    void UpdateDoubleTap();
    void ClearEngineTemp() { mEngineTemp = 0.0f; }
    /// Network play writes the applied controls, the pose and the wheel extensions directly.
    void SetControls(float throttle, float steer, float brake, float frontBrake, float backBrake, float riderPos);
    void SetPoseAndProbeWheels(const Vector3& position, const Vector4& orientation);
    void SetWheelExtensions(float front, float back);

    /// Gravity and, on the ground, the handling forces; then the speed limiter.
    void ApplyGravity(float h) override;
    /// The handling model of one sub-step on the ground.
    void ComputeForces(float dt);

    /// Copies the handling set, the set-up data of the bike's model and the racer's choices into the
    /// bike. The set must have passed CheckHandlingSet.
    void Initialise(const sSpecificBikeSetupData& setup);
    const sSpecificBikeSetupData* mSetup = nullptr; ///< The model's set-up data, read live by the forces

    /// Ignored by a networked or an already crashed bike.
    void RequestCrash(eCrashReason reason, const char* sourceFile, int line);
    void StartCrash(eCrashReason reason);
    /// A networked bike keeps its crash unless forced.
    void ClearCrash(bool force);
    /// Resets the per-tick impact values.
    void BeginTick();

    KvBikeWheel& Wheel(int index) { return index == 0 ? mFrontWheel : mBackWheel; }
    const KvBikeWheel& Wheel(int index) const { return index == 0 ? mFrontWheel : mBackWheel; }
    const sKvBikeRacer& Racer() const { return *mRacer; }

    KvBikeWheel mFrontWheel; ///< Index 0, steered
    KvBikeWheel mBackWheel;  ///< Index 1, driven
    const sKvBikeRacer* mRacer;
    cRaceBike* mRaceBike = nullptr; ///< Set by the physical bike; null for a bike outside a race
    int32_t mCrashed = 0;
    eCrashReason mCrashReason = eCrashReason::None;
    /// Wheels on the ground this sub-step; for a crashed bike its contacts without a partner.
    int32_t mContactCount = 0;
    int32_t mFrontContactCount = 0; ///< 1 when the front wheel is on the ground
    float mSurfaceGrip = 1.0f;      ///< Product of the grounded wheels' friction
    float mSurfaceDrag = 0.0f;      ///< Largest surface drag of the grounded wheels
    float mWheelGrip[2] = {1.0f, 1.0f};
    Vector3 mGroundSide = Vector3(1, 0, 0);
    Vector3 mGroundNormal = Vector3(0, 1, 0);   ///< Mean contact normal
    Vector3 mGroundForward = Vector3(0, 0, 1);  ///< Forward axis in the ground plane
    Vector3 mGroundVelocity = Vector3(0, 0, 0); ///< Lateral, normal, forward (m/s)
    Vector3 mGroundSpin = Vector3(0, 0, 0);     ///< Pitch, yaw and roll rates
    float mLean = 0.0f;                         ///< Degrees; positive to the rider's left
    float mDistance = 0.0f;                     ///< Metres of ground travelled; the bump profiles are laid along it
    sBikeImpact mStrongestImpact;
    float mImpactValues[7] = {1.0f, 0, 0, 0, 0, 0, 0}; ///< [1] is the impact accumulator of the tick
    float mJitter = 0.0f;                              ///< Signed collision shake
    float mStaticImpactScale = 1.0f;
    float mBikeImpactScale = 1.0f;
    float mObjectImpactScale = 1.0f;
    float mBikeArmScale = 1.0f;

    // Handling constants, copied at initialisation. Speeds in mph unless stated, lean in degrees.
    sBikeCapabilities mCapabilities;
    float mTopSpeedCap = 0.0f;    ///< km/h
    float mTuckedTopSpeed = 0.0f; ///< km/h: top speed less the upright tuck loss and the slipstream gain
    float mAccelCap = 0.0f;
    float mCorneringCap = 0.0f;
    /// What the upgrades add to the cornering capability (0 on a stock bike): the turning force at a lean
    /// grows by this fraction, so a bike with cornering parts turns tighter at full lean.
    float mCorneringUpgrade = 0.0f;
    float mBrakingCap = 0.0f;
    float mTopSpeed = 0.0f; ///< km/h, effective this step
    float mRiderForcePointY = 0.0f, mFrontForcePointY = 0.0f, mBackForcePointY = 0.0f, mFloorForcePointY = 0.0f;
    float mWheelbase = 0.0f; ///< Half the distance between the contact patches, metres
    float mWheelFriction = 0.0f;
    Tallix::cBinCurve1D mTurnForceCurve;
    float mTurnForceMax = 0.0f, mTurnDragMax = 0.0f, mTurnNoAccScale = 0.0f;
    Tallix::cBinCurve1D mTurnAngleScaleCurve;
    float mSpinDriveScale = 0.0f, mSpinSlideScale = 0.0f, mLockDriveScale = 0.0f;
    float mFrontLockSlideScale = 0.0f, mBackLockSlideScale = 0.0f, mSpinRevScale = 0.0f;
    float mDonutForceScale = 0.0f, mDonutSpeed = 0.0f;
    float mPowerslideMagnitude = 0.0f, mPowerslideMinLean = 0.0f, mPowerslideMinAcc = 0.0f;
    int32_t mPowerslideActive = 0;
    float mPowerslideTime = 0.0f, mPowerslideSeverity = 0.0f;
    float mLockLeanTorqueLoss = 0.0f, mLockLeanDampingLoss = 0.0f, mLockMinSpeed = 0.0f, mLockFullOnSpeed = 0.0f;
    float mFrontLockedMaxLean = 0.0f, mFrontLockedMinSideForceMult = 0.0f, mFrontLockedCounterForceMax = 0.0f;
    float mFrontLockedLeanAbilityLoss = 0.0f;
    float mFakePowerslideMagnitude = 0.0f, mFakePowerslideDamping = 0.0f, mFakePowerslideMinAngle = 0.0f;
    float mFrontSlideForceMax = 0.0f, mFrontDriveForceMax = 0.0f, mFrontBrakeForceMax = 0.0f;
    float mBackSlideForceMax = 0.0f, mBackDriveForceMax = 0.0f, mBackBrakeForceMax = 0.0f;
    float mFrontReactionScale = 0.0f, mBackReactionScale = 0.0f;
    float mAirResistance = 0.0f, mRiderAirResistanceMin = 0.0f, mRiderAirResistanceMid = 0.0f;
    float mRiderAirResistanceMax = 0.0f;
    Vector3 mSlipstreamWind = Vector3(0, 0, 0); ///< Air velocity behind other bikes, set before each tick
    float mEngineLowSpeedFriction = 0.0f, mEngineLowSpeedFrictionMaxVel = 0.0f;
    float mBodyDrag = 0.0f;
    float mGravScale = 1.0f, mAirGravScale = 1.0f;
    Tallix::cBinCurve1D mLeanAngleCurve, mCrashAngleCurve, mLeanRateCurve, mLeanRateUpCurve;
    float mLeanRateDamping = 0.0f, mSteerBias = 0.0f;
    float mTargetLean = 0.0f;
    float mLeanMax = 0.0f, mLeanCap = 0.0f, mLeanCapSoftness = 0.0f;
    Tallix::cBinCurve1D mBrakeLeanCurve, mAccLeanCurve;
    float mAccLeanRate = 0.0f, mLeanRateBrakeScale = 0.0f, mLeanRateAccScale = 0.0f, mLeanFrictionScale = 0.0f;
    float mAccLeanBase = 0.0f;
    float mLeanRateFrictionScale = 0.0f;
    Tallix::cBinCurve1D mLeanAngleScaleCurve, mLeanAngleDiffCurve;
    float mRiderPos = 0.0f, mRiderPosTarget = 0.0f; ///< -1 sitting back .. +1 tucked
    float mFrontTiltModifier = 0.0f, mFrontTiltDefault = 0.0f;
    float mBackTiltModifierPerGear[sGearboxSetup::kMaxGears] = {};
    float mBackTiltModifier = 0.0f;
    float mBackTiltModifierMinSpeed = 0.0f, mBackTiltDefault = 0.0f, mBackTiltDefaultMinSpeed = 0.0f;
    float mBrakeModifier = 0.0f, mAccModifier = 0.0f;
    float mReverseSpeed = 0.0f, mReverseForce = 0.0f;
    cBrake mFrontBrakeUnit, mBackBrakeUnit;
    Tallix::cBinCurve1D mFrontBrakeLockCurve, mBackBrakeLockCurve;
    float mFrontBrakeAuto = 0.0f, mBackBrakeAuto = 0.0f, mFrontLockGrace = 0.0f, mBackLockGrace = 0.0f;
    float mFrontLockRate = 0.0f, mBackLockRate = 0.0f;
    float mCombinedLockDemand = 0.0f;
    float mFrontBrakeForce = 0.0f, mBackBrakeForce = 0.0f;
    Tallix::cBinCurve1D mThrottleCurve, mBrakeCurve, mFrontBrakeCurve, mBackBrakeCurve, mSteerCurve, mRiderCurve;
    Tallix::cBinCurve1D mWheeliePowerCurve, mWheelieLiftCurve;
    float mLongForce = 0.0f;
    float mEngineRevsFromWheel = 0.0f;
    float mFrontBrakeInput = 0.0f, mFrontBrakeTarget = 0.0f, mBackBrakeInput = 0.0f, mBackBrakeTarget = 0.0f;
    float mThrottleTap = 0.0f, mPrevThrottleTarget = 0.0f, mDoubleTapRate = 0.0f, mDoubleTapDecay = 0.0f;
    /// Rise and return rates of throttle, steer, brake, front brake, back brake and rider position.
    float mControlRates[12] = {};
    float mCrashMaxBumpVel = 0.0f, mCrashMaxSlideVel = 0.0f, mCrashMaxAngVel = 0.0f, mCrashSlideTime = 0.0f;
    float mSlideTimer = 0.0f;
    float mWallTimer = 0.0f; ///< Seconds ridden along a wall, less the time since
    float mTorqueBoost[6] = {1, 1, 1, 1, 1, 1}, mTorqueBoostTopSpeed[6] = {1, 1, 1, 1, 1, 1};
    float mTorqueBoostSlow = 1.0f, mTorqueBoostSlowMaxSpeed = 0.0f;
    float mJitterMinSideForce = 0.0f, mJitterSideForceMult = 0.0f, mJitterSpinScaleMult = 0.0f;
    float mCornerWobble = 0.0f, mCornerWobbleFrequency = 0.0f, mCornerWobbleMagnitude = 0.0f;
    float mCornerWobbleTime = 0.0f, mCornerWobbleRampTime = 0.0f;
    float mTuckLossUpright = 0.0f, mTuckLossHalfUpright = 0.0f; ///< Percent
    float mGearShiftMinAcc = 0.0f, mGearShiftMaxAngle = 0.0f;
    float mBrakeWobbleMin = 0.0f, mBrakeWobbleScale = 0.0f, mBrakeWobbleMax = 0.0f, mBrakeWobble = 0.0f;
    float mStuntSteerAdjust = 0.0f, mWheelieTorque = 0.0f, mWheelieAutoDamping = 0.0f, mWheelieAutoAmount = 0.0f;
    float mWheeliePower = 0.0f;
    float mTyreDrag = 1.0f;
    int32_t mFallState = 0; ///< -1 or 1 while falling to a side
    float mActualAcc = 0.0f, mSmoothedAcc = 0.0f, mAccSmoothing = 0.0f, mAccRange = 0.0f, mDecRange = 0.0f;
    float mEffectiveThrottle = 0.0f;
    float mSkidAmount = 0.0f;
    float mEngineTemp = 0.0f;
    sEngineTempTuning mEngineTempTuning;
    uint8_t mOverheatEnabled = 0; ///< 1 for a human's bike, whose engine may misfire when hot
    int32_t mMisfireTicks = 0;    ///< Steps left of an engine misfire
    sBikeMotionEffects mEffects;

    /// What the motion effects read of the race bike this step.
    sEffectRace EffectRace() const;

private:
    struct sForceStep;
    void SteerForLean(sForceStep& s);
    void Fall(sForceStep& s);
    void LeanTorque(sForceStep& s);
    void DriveAndBrake(sForceStep& s, float dt);
    void Turn(sForceStep& s);
    void SpinAndLock(sForceStep& s, float dt);
    void LimitAndApply(sForceStep& s, float dt);
    void Wheelie(sForceStep& s);
    bool IsQuiet() const;
    void CheckCrashLimits(float dt);
    /// A body sphere or a tyre touches a steep face of the track this sub-step; normal is that contact's.
    bool TouchesAWall(Vector3& normal) const;
    void MeasureWheelGrip(float h, Vector3& normalSum);
    void BuildGroundFrame(const Vector3& normalSum);
    void DragCrashedBike();
    void SoftenBikeKnocks();
    float ImpactEnergy(float energy, Vector3& arm, const cBody* partner);
    /// The strongest impact's normal and relative velocity as this bike sees them.
    void RecordImpactMotion(const Vector3& impulse, const Vector3& point, const cBodyCollInfo* contact);
};
