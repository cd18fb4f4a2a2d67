#pragma once
// A self-contained car of up to six wheels and the option text that describes it. Its handling settings
// come in grip pairs, a value at full grip and one at none, blended by the grip of the ground.
#include "core/maths/bin_curve.h"
#include "core/maths/vector4.h"
#include "physics/body.h"
#include "physics/vehicle/brake.h"
#include "physics/vehicle/vehicle.h"
#include "physics/wheel.h"

#include <cstdint>
#include <memory>

class cCar;
class cCollSkinKDTree;

/// A setting given at full grip and at no grip.
struct sGripPair
{
    float mCurrent = 0.0f;
    float mFullGrip = 0.0f;
    float mNoGrip = 0.0f;

    void Set(float fullGrip, float noGrip, float f)
    {
        mFullGrip = fullGrip;
        mNoGrip = noGrip;
        Update(f);
    }
    void Update(float f) { mCurrent = mFullGrip + (mNoGrip - mFullGrip) * f; }
};

struct sCarOptions
{
    static constexpr int kMaxCurveSamples = 20;
    static constexpr int kMaxWheels = 6;
    static constexpr int kMaxCollShapes = 30;

    sCarOptions();
    /// Fills the record from an option text, which it cuts up in place; answers 0.
    int Parse(char* text, int unused);

    sBodySetup mBody;
    float mWidth = 2.5f, mHeight = 1.5f, mLength = 3.0f;
    sEngineSetup mEngine;
    sGearboxSetup mGearbox;
    sBrakeSetup mBrake;
    float mMaxSteerAngle = 30.0f, mWheelbase = 1.0f, mSteerDragScale = 0.1f, mWheelSpinDiff = 0.1f;
    float mCorneringForceCurve[kMaxCurveSamples] = {0, 0.6f, 1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f};
    int32_t mCorneringForceBins = 11;
    float mCorneringForceVelMax = 100.0f;
    sGripPair mCorneringForceMax{30, 30, 0};
    float mSideForceCurve[kMaxCurveSamples] = {1, 0.95f, 0.92f, 0.89f, 0.87f, 0.85f, 0.84f, 0.83f, 0.83f, 0.83f};
    int32_t mSideForceBins = 10;
    float mSideForceVelMax = 10.0f;
    sGripPair mSideForceMax{50, 50, 0};
    float mAngDampingCurve[kMaxCurveSamples] = {1, 0.96f, 0.92f, 0.88f, 0.84f, 0.8f, 0.76f, 0.72f, 0.68f, 0.64f};
    int32_t mAngDampingBins = 10;
    float mAngDampingVelMax = 100.0f;
    sGripPair mAngDampingMax{13, 13, 2};
    float mAngDampingReverse = 20.0f, mAngDampingReverseSteerScale = 0.1f;
    float mSlideScaleCurve[kMaxCurveSamples] = {0, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.9f, 0.95f, 1, 1};
    int32_t mSlideScaleBins = 10;
    float mSlideScaleVelMax = 90.0f;
    sGripPair mTorqueSlideScale{0.8f, 0.8f, 1}, mSideForceSlideScale{0.4f, 0.4f, 0.8f};
    sGripPair mDriveForceSlideScale{0.6f, 0.6f, 0.9f}, mDriveForceSpinScale{0.6f, 0.6f, 0.9f};
    sGripPair mBrakeForceSlideScale{0.6f, 0.6f, 0.9f};
    sGripPair mSlideHandbrakeRate{4, 4, 8}, mSlideHandbrakeReturnRate{3, 3, 0.5f};
    sGripPair mSlideBrakeRate{1, 1, 3}, mSlideBrakeReturnRate{2, 2, 0.5f};
    sGripPair mSlideSteerRate{0.05f, 0.05f, 1}, mSlideSteerReturnRate{2, 2, 0.5f};
    sGripPair mSlideScaleAccModifier{0.5f, 0.5f, 0.05f};
    float mForcePoint = -0.25f;
    float mAirAlignScale = 0.0f, mAirAlignTorqueMax = 10.0f;
    Vector3 mAirAlignOffset = Vector3(0, 0, 1);
    float mAirGravityScale = 1.3f, mAirResistance = 1.0f;
    sGripPair mSteerRate{3, 3, 8}, mSteerReturnRate{8, 8, 8};
    float mSteerRateCurve[kMaxCurveSamples] = {1, 0.95f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.45f, 0.4f, 0.37f};
    int32_t mSteerRateBins = 10;
    float mSteerRateVelMax = 100.0f;
    float mAccRate = 0.75f, mAccReturnRate = 2.0f, mSlideRate = 3.0f, mSlideReturnRate = 2.0f;
    float mBrakeRate = 2.0f, mBrakeReturnRate = 4.0f;
    float mMaxBumpVel = 10.0f; ///< mph
    float mWheelSpinRevScale = 0.8f, mOptimumRevScale = 0.6f;
    int32_t mWheelCount = 4;
    sWheelSetup mWheels[kMaxWheels];
    int32_t mCollSphereCount = 24;
    Vector4 mCollSpheres[kMaxCollShapes];
    int32_t mCollPlaneCount = 6;
    Vector4 mCollPlanes[kMaxCollShapes];
};

class cCarWheel : public cWheel
{
public:
    void Reset() override;
    void ProbeContact(float dt) override;
    void Step(float dt) override;
    void ResolveContacts(float dt) override;

    cCar* mCar = nullptr;
    float mAirTime = 9e30f;
    float mSuspensionForce = 0.0f;
    float mPush = 0.0f;
    int32_t mActive = 1;
};

class cCar : public cVehicle
{
public:
    cCar();
    void Setup(const sCarOptions& options);
    void ResetOptions() { Setup(sCarOptions()); }
    void SetWheelCount(int n);

    void UpdateRest(float) override {}
    void ClearContacts() override;
    int GetGroundContactCount() const override { return mWheelsOnGround; }
    void Reset(const Vector3& position, const Matrix33& rotation) override;
    void Integrate(float h) override;
    void PruneContacts(float h) override;
    void ApplyGravity(float h) override;
    void ResolveContacts(float h) override;
    void ClearState() override;
    void UpdateControls(float dt) override { UpdateControlsWithBrake(dt, false); }
    void UpdateControlsWithBrake(float dt, bool fullBrake);
    void UpdateGripSettings();

    void ComputeForces(float dt);
    void ComputeAirForces();
    float GetSkidAmount() const;
    float GetSteerAngle() const;
    int WheelCount() const { return mWheelCount; }
    cCarWheel& Wheel(int i) { return mWheels[static_cast<size_t>(i)]; }

    float mAuxInput = 0.0f, mAux = 0.0f;
    float mAccRate = 0.0f, mAccReturnRate = 0.0f, mBrakeRate = 0.0f, mBrakeReturnRate = 0.0f;
    cBrake mBrakeUnit;
    sGripPair mSteerRate, mSteerReturnRate;
    Tallix::cBinCurve1D mSteerRateCurve;
    float mSteerDragScale = 0.0f, mMaxSteerAngle = 0.0f, mWheelbase = 0.0f;
    Tallix::cBinCurve1D mCorneringForceCurve, mSideForceCurve, mAngDampingCurve, mSlideScaleCurve;
    sGripPair mCorneringForceMax, mSideForceMax, mAngDampingMax;
    sGripPair mTorqueSlideScale, mSideForceSlideScale, mDriveForceSlideScale, mBrakeForceSlideScale;
    sGripPair mDriveForceSpinScale;
    float mAngDampingReverse = 0.0f, mAngDampingReverseSteerScale = 0.0f;
    sGripPair mSlideScaleAccModifier, mSlideHandbrakeRate, mSlideHandbrakeReturnRate, mSlideBrakeRate;
    sGripPair mSlideBrakeReturnRate, mSlideSteerRate, mSlideSteerReturnRate;
    float mSlideAmount = 0.0f, mWheelSpin = 0.0f;
    float mWheelSpinDiff = 0.0f, mWheelSpinRevScale = 0.0f, mOptimumRevScale = 0.0f, mForcePoint = 0.0f;
    float mSlideRate = 0.0f, mSlideReturnRate = 0.0f;
    float mAirAlignScale = 0.0f, mAirAlignTorqueMax = 0.0f;
    Vector3 mAirAlignOffset = Vector3(0, 0, 1);
    float mAirGravityScale = 0.0f, mAirResistance = 0.0f;
    float mDistance = 0.0f, mMaxBumpVel = 0.0f;
    std::unique_ptr<cCarWheel[]> mWheels;
    int32_t mWheelCount = 0;
    int32_t mWheelsOnGround = 0;
    Vector3 mGroundSide = Vector3(1, 0, 0), mGroundNormal = Vector3(0, 1, 0), mGroundForward = Vector3(0, 0, 1);
    Vector3 mGroundVelocity = Vector3(0, 0, 0);
    float mGroundSpeed = 0.0f;
    Vector3 mGroundAngularVelocity = Vector3(0, 0, 0);
    float mGrip = 1.0f, mSurfaceDrag = 1.0f;
    int32_t mFrontWheelsOnGround = 0;
    float mDriveForce = 0.0f, mBrakeForce = 0.0f, mLongDrag = 0.0f, mSteerDrag = 0.0f, mSideForce = 0.0f;
    float mSideDrag = 0.0f, mCorneringForce = 0.0f, mFullBrakeForce = 0.0f;
};

/// The car's tyres against the track's triangles, as wheel contacts; there is no car shape in the lists.
int CollideGenericCarTrackTree(cCar& car, const cCollSkinKDTree& tree);
