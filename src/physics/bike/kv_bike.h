#pragma once
// The rigid body of one racing motorcycle: a vehicle on two wheels. This holds the wheels, the crash
// flag and the ground contact counts, and runs the wheels through each physics sub-step; the handling
// forces, the ground frame and the crash rules build on it.
#include "physics/bike/kv_bike_wheel.h"
#include "physics/vehicle/vehicle.h"

#include <cstdint>

class KvBike : public cVehicle
{
public:
    KvBike();

    void ClearContacts() override;
    int GetGroundContactCount() const override { return mContactCount; }
    /// The bike never comes to rest through the body's rule.
    void UpdateRest(float) override { mRestState = eRestState::Awake; }
    /// Steps both wheels, counts the grounded ones, then the body's own pruning.
    void PruneContacts(float h) override;
    /// Both wheels, then the body's contacts; nothing while asleep.
    void ResolveContacts(float h) override;
    /// Hands the pending push-out to the wheels, integrates, then probes the wheels at the new pose.
    void Integrate(float h) override;
    void Reset(const Vector3& position, const Matrix33& rotation) override;

    KvBikeWheel& Wheel(int index) { return index == 0 ? mFrontWheel : mBackWheel; }

    KvBikeWheel mFrontWheel; ///< Index 0, steered
    KvBikeWheel mBackWheel;  ///< Index 1, driven
    int32_t mCrashed = 0;
    int32_t mContactCount = 0;      ///< Wheels on the ground this sub-step
    int32_t mFrontContactCount = 0; ///< 1 when the front wheel is on the ground
    float mDistance = 0.0f;         ///< Metres of ground travelled; the bump profiles are laid along it
};
