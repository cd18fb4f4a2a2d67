#pragma once
// The rigid body of one racing motorcycle: a vehicle on two wheels. This holds the wheels, the crash
// flag and the ground contact counts, and runs the wheels through each physics sub-step; the handling
// forces, the ground frame and the crash rules build on it.
#include "physics/bike/kv_bike_racer.h"
#include "physics/bike/kv_bike_wheel.h"
#include "physics/vehicle/vehicle.h"

#include <cstdint>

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
    Vector3 mPoint = Vector3(0, 0, 0); ///< World
    Vector4 mNormal = Vector4(0, 1, 0, 0);
    Vector3 mImpulse = Vector3(0, 0, 0);
};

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
    /// Hands the pending push-out to the wheels, integrates, then probes the wheels at the new pose.
    void Integrate(float h) override;
    void Reset(const Vector3& position, const Matrix33& rotation) override;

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

private:
    void MeasureWheelGrip(float h, Vector3& normalSum);
    void BuildGroundFrame(const Vector3& normalSum);
    void DragCrashedBike();
    void SoftenBikeKnocks();
    float ImpactEnergy(float energy, Vector3& arm, const cBody* partner);
};
