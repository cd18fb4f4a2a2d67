#pragma once
// The wheel layer that every vehicle shares: set-up, suspension travel, spin, placement in the world,
// the wheel's contacts of one sub-step and its ground-contact summary. The derived wheels give Step
// (contacts into the summary, pushing the body) and ResolveContacts (tyre forces).
#include "core/heap/newable.h"
#include "core/maths/vector3.h"
#include "physics/body_contact.h"

#include <cstdint>
#include <span>

class cBody;
struct cWheelCollInfo;
struct sCollTriangle;
struct sTriangleHit;

/// What a wheel reads of the vehicle that owns it.
class IWheelOwner
{
public:
    virtual cBody& WheelBody() = 0;
    /// Overall ratio of the current gear; 0 in neutral.
    virtual float WheelGearRatio() const = 0;
    /// Engine speed, revolutions per minute.
    virtual float WheelRevs() const = 0;
    /// Smoothed throttle, 0..1.
    virtual float WheelThrottle() const = 0;

protected:
    ~IWheelOwner() = default;
};

struct sWheelSetup
{
    explicit sWheelSetup(const Vector3& mountPosition = Vector3(0, 0, 0)) : mMount(mountPosition) {}

    Vector3 mMount;                   ///< Top of the suspension, vehicle axes
    Vector3 mAxis = Vector3(0, 1, 0); ///< Suspension direction, vehicle axes
    float mMass = 0.1f;
    float mRadius = 0.9f;  ///< Rolling radius, metres
    float mWidth = 0.3f;   ///< Metres
    float mMinPos = -0.5f; ///< Lowest extension, metres
    float mMaxPos = 0.5f;
    float mMaxVel = 8.0f; ///< Limit of the suspension speed, metres per second
    float mStiffness = 150.0f;
    float mDamping = 10.0f;
    float mSpinRate = 0.5f;
    float mLockRate = 0.5f;
};

class cWheel : public DeclareNewable
{
public:
    static constexpr int kSnapshotSize = 40;

    cWheel() = default;
    virtual ~cWheel() = default;
    cWheel(const cWheel&) = delete;
    cWheel& operator=(const cWheel&) = delete;

    /// Copies the set-up and resets the wheel; the owner must be stored first.
    void Setup(const sWheelSetup& setup);

    virtual void Reset();
    /// Suspension, spin and placement after the body moved.
    virtual void ProbeContact(float dt);
    virtual void Step(float dt) = 0;
    virtual void ResolveContacts(float dt) = 0;
    virtual int GetSnapshotSize() const { return kSnapshotSize; }
    /// Makes the spin and lock flags agree with their amounts first, in the wheel itself.
    virtual void SaveSnapshot(std::span<uint8_t> out);
    virtual void RestoreSnapshot(std::span<const uint8_t> in, int unused);

    void ClearContacts();
    void AddContact(cWheelCollInfo* contact);
    void RemoveContact(cWheelCollInfo* contact);
    /// Of two contacts facing each other, the one entered less deep at the start stays. With
    /// mergeCoincident, of two contacts at one point only the newer stays.
    void DropOpposedContacts(bool mergeCoincident = false);

    IWheelOwner* mVehicle = nullptr;
    float mSuspension = 0.0f;      ///< Extension along the axis, metres
    float mSuspensionSpeed = 0.0f; ///< Metres per second
    float mAngle = 0.0f;           ///< Rotation, radians in [0, 2 pi)
    float mSpin = 0.0f;            ///< Radians per second
    int32_t mSpinning = 0;
    float mSpinAmount = 0.0f; ///< How far the wheel spins faster than the road
    float mSpinRate = 0.5f;
    int32_t mLocked = 0;
    float mLockAmount = 0.0f; ///< Fraction by which a locking wheel turns slower than the road
    float mLockRate = 0.5f;
    Vector3 mMount = Vector3(0, 0, 0);
    Vector3 mAxis = Vector3(0, 1, 0);
    float mMass = 0.1f;
    float mRadius = 0.9f;
    float mWidth = 0.3f;
    float mStiffness = 150.0f;
    float mDamping = 10.0f;
    float mMinPos = -0.5f;
    float mMaxPos = 0.5f;
    float mMaxVel = 8.0f;
    int32_t mSteered = 0;
    int32_t mDriven = 0;
    Vector3 mMountWorld = Vector3(0, 0, 0);
    Vector3 mAxisWorld = Vector3(0, 1, 0);
    Vector3 mCentre = Vector3(0, 0, 0);      ///< Body position + world mount + suspension x world axis
    Vector3 mPrevCentre = Vector3(0, 0, 0);  ///< With mCentre, the swept path the contact tests probe
    Vector3 mBodyPushOut = Vector3(0, 0, 0); ///< The body's pending push-out, copied before integrating
    cWheelCollInfo* mFirstContact = nullptr;
    cWheelCollInfo* mLastContact = nullptr;
    int32_t mContactCount = 0;
    // The ground-contact summary, filled by the derived wheel's Step.
    int32_t mOnGround = 0;
    Vector3 mGroundNormal = Vector3(0, 1, 0);
    float mGroundPlane = 0.0f;
    Vector3 mGroundPoint = Vector3(0, 0, 0);
    float mGroundFriction = 0.0f;
    float mSurfaceFactor = 1.0f; ///< The surface's drag times the world's drag scale
    int32_t mSurface = 0;
    int32_t mSurfaceAttribute = 0;
    int32_t mPrevSurface = 0;
    float mGroundAlignment = -2.0f; ///< -2 without contact
    float mGroundDepth = -1.0f;     ///< -1 without contact

protected:
    void UpdateWorldMount();
    /// The suspension of the generic vehicles' wheels: off the ground the spring and damper gather into
    /// force (a damper that would overshoot stops the motion instead); speed and extension then follow
    /// it, with the pending push, within their limits.
    void MoveFreeSuspension(float dt, float& force, float push);
    /// The ground-contact summary from the chosen contact of a body at bodyPosition.
    void TakeGroundContact(const cBodyCollInfo& g, const Vector3& bodyPosition);
    void ClearSummary();
};

/// A contact of a wheel: a body contact record plus the wheel.
struct cWheelCollInfo : DeclareNewable
{
    /// Fills the contact with a fixed triangle that a tyre's torus test found: point relative to the
    /// body's position, the hit's depths and plane, and the triangle's surface, bumps and friction.
    void SetTrackContact(const Vector3& point, const sTriangleHit& hit, const sCollTriangle& triangle);
    /// Adds the record to its wheel's list; with a partner, the mirrored body contact to the partner's.
    void Commit();

    cWheelCollInfo* mNewer = nullptr;
    cWheelCollInfo* mOlder = nullptr;
    cBodyCollInfo mContact;
    int32_t mWheelIndex = 0; ///< 0 front, 1 back
    cWheel* mWheel = nullptr;
};

/// A record for a new wheel contact, or null when the sub-step's records are used up.
cWheelCollInfo* AllocWheelCollInfo(cBody* body, int32_t wheelIndex, cWheel* wheel, cBody* partner);
void ResetWheelCollInfoPool();
bool SetWheelCollInfoPoolSize(int32_t n);
