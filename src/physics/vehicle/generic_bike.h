#pragma once
// A self-contained two-wheeled vehicle and the option text that describes it: the racing bike's design in
// its plain form, with its own wheels, brakes, curves, ground frame, forces, controls and crash rules.
#include "core/maths/bin_curve.h"
#include "core/maths/vector4.h"
#include "physics/body.h"
#include "physics/vehicle/brake.h"
#include "physics/vehicle/engine.h"
#include "physics/vehicle/gearbox.h"
#include "physics/vehicle/vehicle.h"
#include "physics/wheel.h"

#include <cstdint>

class cBike;
class cCollSkinKDTree;

struct sBikeOptions
{
    static constexpr int kMaxCurveSamples = 20;
    static constexpr int kMaxCollSpheres = 10;

    sBikeOptions();
    /// Fills the record from an option text, which it cuts up in place; answers 0.
    int Parse(char* text, int unused);

    sBodySetup mBody;
    float mWidth = 0.7f, mHeight = 1.2f, mLength = 1.5f;
    float mAirResistance = 1.3f, mAirGravScale = 2.0f;
    int32_t mLeanAngleBins = 10;
    float mLeanAngleCurve[kMaxCurveSamples] = {0.05f, 0.15f, 0.44f, 0.64f, 0.85f, 0.95f, 1, 1, 1, 1};
    float mLeanAngleMax = 55.0f, mLeanAngleVelMax = 130.0f, mLeanAngleFrictionScale = 0.3f;
    int32_t mLeanRateBins = 10;
    float mLeanRateCurve[kMaxCurveSamples] = {0.7f, 0.6f, 0.5f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.36f, 0.35f};
    float mLeanRateMaxTorque = 2.5f, mLeanRateDamping = 7.0f, mLeanRateVelMax = 130.0f;
    int32_t mTurnForceBins = 10;
    float mTurnForceCurve[kMaxCurveSamples] = {0, 1, 0.9f, 0.8f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f};
    float mTurnForceMax = 18.0f, mTurnForceVelMax = 60.0f, mTurnDragForceMax = 5.0f;
    float mLeanAngleBrakeScale = 0.15f, mLeanAngleAccScale = -0.1f;
    float mLeanRateBrakeScale = 0.2f, mLeanRateAccScale = -0.2f;
    float mWheelbase = 1.0f, mWheelFriction = 10.0f;
    float mFrontForcePoint = -0.3f, mBackForcePoint = -0.25f;
    float mWheelSpinScale = 0.5f, mWheelLockScale = 0.5f;
    float mWheelWobbleMagnitude = 10.0f, mWheelWobbleFrequency = 4.5f;
    float mSpinRevScale = 0.85f, mDonutForceScale = 3.0f;
    float mRiderPosFrontPitchModifier = 8.0f, mRiderPosBackPitchModifier = 8.0f;
    float mRiderPosBrakeModifier = 0.3f, mRiderPosAccModifier = 0.1f;
    float mStuntInitiationAngle = 17.0f, mStuntCriticalAngle = 75.0f;
    float mWheelieTorque = 3.0f, mWheelieMaintainTorque = 2.0f, mEndoTorque = 1.5f, mEndoMaintainTorque = 1.0f;
    float mFrontSlideForceMax = 40.0f, mBackSlideForceMax = 40.0f;
    float mFrontDriveForceMax = 80.0f, mBackDriveForceMax = 80.0f;
    sGearboxSetup mGearbox;
    sEngineSetup mEngine;
    sBrakeSetup mBrakes[2];
    sWheelSetup mWheels[2];
    float mFrontBrakeBias = 0.7f;
    float mReverseSpeed = 4.0f; ///< mph
    float mReverseForce = 40.0f;
    /// Throttle, steer, brake and rider position: rate away from rest and rate back, each.
    float mControlRates[8] = {2, 3, 2, 2, 2, 4, 3, 3};
    float mCrashMaxCollisionVel = 15.0f, mCrashMaxSlideVel = 15.0f; ///< mph
    float mCrashMaxAngVel = 3.0f;
    int32_t mCollSphereCount = 6;
    Vector4 mCollSpheres[kMaxCollSpheres];
};

/// Air, stunt and turbo settings of a second option text; nothing builds on them.
struct sBikeStuntOptions
{
    static constexpr int kMaxTurboPoints = 20;

    int Parse(char* text, int unused);

    float mEngineMaxRevs = 0.0f, mUnnamed = 0.0f;
    float mAirMaxSideSlip = 0.0f, mAirLeanCorrectionForce = 0.0f, mAirYawCorrectionForce = 0.0f;
    float mAirGravCoeffScale = 0.0f, mAirGravCoeffBoundary = 0.0f;
    float mPhysicalWheelieCap = 0.0f, mPhysicalEndoCap = 0.0f;
    float mWheelieTimeMax = 0.0f, mWheelieTargetPitch = 0.0f, mWheelieMaxPitchVel = 0.0f;
    float mWheelieTorqueCoeff = 0.0f, mWheelieSteerCoeff = 0.0f;
    float mEndoBrakeCoeff = 0.0f, mEndoForceApplicationPointCoeff = 0.0f, mEndoMaxPitch = 0.0f;
    float mEndoMaxPitchVel = 0.0f, mEndoTorqueCoeff = 0.0f;
    float mStuntDetectionTime = 0.0f, mTurboDuration = 0.0f, mTurboMagnitude = 0.0f;
    int32_t mTurboCurvePoints = 0;
    float mTurboCurve[kMaxTurboPoints] = {};
    float mWobbleMagnitude = 0.0f, mWobbleTime = 0.0f, mWobbleFrequency = 0.0f;
};

class cBikeWheel : public cWheel
{
public:
    static constexpr int kSnapshotSize = 52;

    void Reset() override;
    void ProbeContact(float dt) override;
    void Step(float dt) override;
    void ResolveContacts(float dt) override;
    int GetSnapshotSize() const override { return kSnapshotSize; }
    void SaveSnapshot(std::span<uint8_t> out) override;
    void RestoreSnapshot(std::span<const uint8_t> in, int unused) override;

    cBike* mBike = nullptr;
    float mAirTime = 0.0f;
    float mSuspensionForce = 0.0f;
    float mPush = 0.0f;
};

class cBike : public cVehicle
{
public:
    static constexpr int kSnapshotSize = 376;

    cBike();
    void Setup(const sBikeOptions& options);
    void ResetOptions() { Setup(sBikeOptions()); }

    void UpdateRest(float h) override;
    void ClearContacts() override;
    int GetGroundContactCount() const override { return mWheelsOnGround; }
    void Reset(const Vector3& position, const Matrix33& rotation) override;
    void Integrate(float h) override;
    void PruneContacts(float h) override;
    void ApplyGravity(float h) override;
    void ResolveContacts(float h) override;
    int GetSnapshotSize() const override { return kSnapshotSize; }
    void SaveSnapshot(std::span<uint8_t> out) const override;
    void ClearState() override;
    void UpdateControls(float dt) override;
    virtual void PostResolve(float) {}
    virtual void Crash(int32_t reason);
    void RestoreBikeSnapshot(std::span<const uint8_t> in);

    void ComputeForces(float dt);
    void SetAppliedControls(float throttle, float steer, float brake, float frontBrake, float backBrake,
                            float riderPos);
    cBikeWheel& GetWheel(int index) { return index == 0 ? mFrontWheel : mBackWheel; }

    float mWheelbase = 0.0f, mWheelFriction = 0.0f, mFrontForcePoint = 0.0f, mBackForcePoint = 0.0f;
    Tallix::cBinCurve1D mTurnForceCurve;
    float mTurnForceMax = 0.0f, mTurnDragForceMax = 0.0f;
    float mWheelSpinScale = 0.0f, mWheelLockScale = 0.0f;
    float mWheelWobbleMagnitude = 0.0f, mWheelWobbleFrequency = 0.0f, mWobblePhase = 0.0f;
    float mSpinRevScale = 0.0f, mDonutForceScale = 0.0f;
    float mFrontSlideForceMax = 0.0f, mBackSlideForceMax = 0.0f, mFrontDriveForceMax = 0.0f, mBackDriveForceMax = 0.0f;
    float mAirResistance = 0.0f, mAirGravScale = 0.0f;
    Tallix::cBinCurve1D mLeanAngleCurve, mLeanRateCurve;
    float mLeanRateDamping = 0.0f;
    float mLeanAngle = 0.0f, mTargetLean = 0.0f; ///< Degrees
    float mLeanAngleMax = 0.0f, mLeanAngleBrakeScale = 0.0f, mLeanAngleAccScale = 0.0f;
    float mLeanRateBrakeScale = 0.0f, mLeanRateAccScale = 0.0f, mLeanAngleFrictionScale = 0.0f;
    float mRiderPos = 0.0f, mRiderPosTarget = 0.0f;
    float mRiderPosFrontPitchModifier = 0.0f, mRiderPosBackPitchModifier = 0.0f;
    float mRiderPosBrakeModifier = 0.0f, mRiderPosAccModifier = 0.0f;
    float mStuntInitiationAngle = 0.0f, mStuntCriticalAngle = 0.0f;
    float mWheelieTorque = 0.0f, mWheelieMaintainTorque = 0.0f, mEndoTorque = 0.0f, mEndoMaintainTorque = 0.0f;
    float mReverseSpeed = 0.0f, mReverseForce = 0.0f;
    cBikeWheel mFrontWheel, mBackWheel;
    cBrake mFrontBrakeUnit, mBackBrakeUnit;
    float mFrontBrakeBias = 0.0f;
    int32_t mWheelsOnGround = 0;
    Vector3 mGroundSide = Vector3(1, 0, 0), mGroundNormal = Vector3(0, 1, 0), mGroundForward = Vector3(0, 0, 1);
    Vector3 mGroundVelocity = Vector3(0, 0, 0), mGroundAngularVelocity = Vector3(0, 0, 0);
    float mGrip = 1.0f, mSurfaceDrag = 0.0f;
    int32_t mFrontOnGround = 0;
    int32_t mCrashed = 0, mCrashReason = 0;
    float mCrashTimer = 0.0f;
    float mDriveOutput = 0.0f;
    float mDistance = 0.0f;
    float mCrashMaxCollisionVel = 0.0f;
    float mFrontBrake = 0.0f, mFrontBrakeTarget = 0.0f, mBackBrake = 0.0f, mBackBrakeTarget = 0.0f;
    float mControlRates[8] = {};
    float mCrashMaxSlideVel = 0.0f, mCrashMaxAngVel = 0.0f;
};

/// The bike's tyres against the track's triangles: wheel contacts for the ground and the sides of the
/// tyres. prevCentres and centres are the wheels' swept path; the wheel widths and radii give the tyres.
int CollideGenericBikeTrackTree(cBike& bike, const cCollSkinKDTree& tree);
