#include "physics/vehicle/vehicle.h"

#include "physics/snapshot_io.h"

#include <algorithm>

void SmoothControl(float& value, const float& target, const float& rateAway, const float& rateBack, float dt)
{
    const float a = value, b = target;
    if (a < b)
    {
        const float rate = b <= 0.0f ? rateBack : (a >= 0.0f ? rateAway : rateAway + rateBack);
        value = std::min(a + rate * dt, b);
    }
    else if (a > b)
    {
        const float rate = b >= 0.0f ? rateBack : (a <= 0.0f ? rateAway : rateAway + rateBack);
        value = std::max(a - rate * dt, b);
    }
}

cVehicle::cVehicle()
{
    mEngine.SetOwner(this);
    mGearbox.mOwner = this;
    mGearbox.mType = eGearboxType::AutoByRevs;
}

void cVehicle::SaveSnapshot(std::span<uint8_t> out) const
{
    cBody::SaveSnapshot(out.first(cBody::kSnapshotSize));
    cSnapshotWriter w(out.subspan(cBody::kSnapshotSize, kSnapshotSize - cBody::kSnapshotSize));
    w.Float(mEngine.mRevs);
    w.Float(mEngine.mTargetRevs);
    w.Int(mGearbox.mGear);
    w.Int(mGearbox.mTargetGear);
    w.Float(mGearbox.mClutch);
    w.Float(mGearbox.mShiftTimer);
    w.Float(mGearbox.mTimeSinceShift);
    w.Int(static_cast<int32_t>(mGearbox.mMode));
    w.Int(mGearbox.mShifting);
    w.Float(mThrottleTarget);
    w.Float(mSteerTarget);
    w.Float(mBrakeTarget);
    w.Float(mThrottle);
    w.Float(mBrake);
    w.Float(mSteer);
}

void cVehicle::RestoreSnapshot(std::span<const uint8_t> in)
{
    cBody::RestoreSnapshot(in.first(cBody::kSnapshotSize));
    cSnapshotReader r(in.subspan(cBody::kSnapshotSize, kSnapshotSize - cBody::kSnapshotSize));
    mEngine.mRevs = r.Float();
    mEngine.mTargetRevs = r.Float();
    // A saved gear outside the table reads as neutral, so that no later look-up leaves it.
    const auto gear = [this](int32_t g) { return g >= 0 && g < mGearbox.mGearCount ? g : 0; };
    mGearbox.mGear = gear(r.Int());
    mGearbox.mTargetGear = gear(r.Int());
    mGearbox.mClutch = r.Float();
    mGearbox.mShiftTimer = r.Float();
    mGearbox.mTimeSinceShift = r.Float();
    const int32_t mode = r.Int();
    mGearbox.mMode = mode >= 0 && mode <= 2 ? static_cast<eGearboxMode>(mode) : eGearboxMode::Driving;
    mGearbox.mShifting = r.Int();
    mThrottleTarget = r.Float();
    mSteerTarget = r.Float();
    mBrakeTarget = r.Float();
    mThrottle = r.Float();
    mBrake = r.Float();
    mSteer = r.Float();
}
