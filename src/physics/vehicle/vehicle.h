#pragma once
// A vehicle: a rigid body with an engine, a gearbox and clutch and the driver's six control values. It
// owns wheels (the derived vehicles hold them) and answers what they read of it.
#include "physics/body.h"
#include "physics/vehicle/engine.h"
#include "physics/vehicle/gearbox.h"
#include "physics/wheel.h"

/// Moves value toward target: at rateAway while moving away from zero, at rateBack while returning
/// toward it, at their sum while crossing it; never past the target.
void SmoothControl(float& value, const float& target, const float& rateAway, const float& rateBack, float dt);

class cVehicle : public cBody, public IWheelOwner
{
public:
    static constexpr int kSnapshotSize = 152;

    cVehicle();
    ~cVehicle() override = default;

    int GetSnapshotSize() const override { return kSnapshotSize; }
    void SaveSnapshot(std::span<uint8_t> out) const override;
    void RestoreSnapshot(std::span<const uint8_t> in) override;
    /// Zeroes the controls in the derived vehicles.
    virtual void ClearState() {}
    /// Moves the applied controls toward the targets, once per game tick.
    virtual void UpdateControls(float) {}

    cBody& WheelBody() override { return *this; }
    float WheelGearRatio() const override { return mGearbox.GetGearRatio(mGearbox.mGear); }
    float WheelRevs() const override { return mEngine.mRevs; }
    float WheelThrottle() const override { return mThrottle; }

    cEngine mEngine;
    cGearbox mGearbox;
    float mThrottleTarget = 0.0f; ///< 0..1, from the driver
    float mSteerTarget = 0.0f;    ///< -1..1
    float mBrakeTarget = 0.0f;    ///< 0..1
    float mThrottle = 0.0f;       ///< Applied, following the target
    float mBrake = 0.0f;
    float mSteer = 0.0f;
};
