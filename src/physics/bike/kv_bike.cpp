#include "physics/bike/kv_bike.h"

namespace
{

const sKvBikeRacer kNoRacer{};

} // namespace

KvBike::KvBike(const sKvBikeRacer* racer) : mRacer(racer != nullptr ? racer : &kNoRacer)
{
    mFrontWheel.SetBike(this);
    mBackWheel.SetBike(this);
    mFrontWheel.mSteered = 1;
    mBackWheel.mDriven = 1;
}

void KvBike::ClearContacts()
{
    cVehicle::ClearContacts();
    mFrontWheel.ClearContacts();
    mBackWheel.ClearContacts();
    mContactCount = 0;
    mFrontContactCount = 0;
}

void KvBike::ResolveContacts(float h)
{
    if (IsAsleep())
        return;
    mFrontWheel.ResolveContacts(h);
    mBackWheel.ResolveContacts(h);
    cVehicle::ResolveContacts(h);
}

void KvBike::Reset(const Vector3& position, const Matrix33& rotation)
{
    cVehicle::Reset(position, rotation);
    mThrottle = mBrake = mSteer = mThrottleTarget = mBrakeTarget = mSteerTarget = 0.0f;
    mCrashed = 0;
    mCrashReason = eCrashReason::None;
    mEngine.Reset();
    // The clutch stays open until the first automatic pass.
    mGearbox.Reset(1);
    mGearbox.SetMode(eGearboxMode::ClutchOpen);
    mFallState = 0;
    mSlideTimer = 0.0f;
    mSmoothedAcc = mActualAcc = 0.0f;
    mTargetLean = mLean = 0.0f;
    mFrontWheel.Reset();
    mBackWheel.Reset();
    mContactCount = 0;
    mFrontContactCount = 0;
}
