#pragma once
// A wheel of the racing bike: it sorts out its contacts, answers contacts on the side of the tyre,
// reduces those under the tyre to the ground-contact summary, runs the suspension against the body and
// turns the wheel from the road, the engine or the brake.
#include "physics/wheel.h"

class KvBike;

class KvBikeWheel : public cWheel
{
public:
    static constexpr int kSnapshotSize = 44;

    /// Binds the wheel to its bike, which is also its vehicle.
    void SetBike(KvBike* bike);

    void Reset() override;
    void ProbeContact(float dt) override;
    void Step(float dt) override;
    void ResolveContacts(float dt) override;
    int GetSnapshotSize() const override { return kSnapshotSize; }
    void SaveSnapshot(std::span<uint8_t> out) override;
    void RestoreSnapshot(std::span<const uint8_t> in, int unused) override;

    KvBike* mBike = nullptr;
    float mAirTime = 0.0f;         ///< Seconds since the wheel last touched the ground
    float mSuspensionForce = 0.0f; ///< Along the suspension axis, gathered through one sub-step
    float mPush = 0.0f;            ///< Pending ground penetration of the chosen contact, metres

private:
    void AnswerSideContact(cWheelCollInfo& contact, float axisAlignment);
    void HandContactsToTheBody();
    void RunSuspension();
    Vector3 PointVelocity(const Vector3& point) const;
};
