#pragma once
// The rigid body of the physics: a mass with an inertia tensor, moved by forces, impulses and positional
// push-outs through the sub-steps of the physics tick. Vectors are rows; the rows of mRotation are the
// body's own x, y and z axes in world coordinates, so a body-space vector v is v x R in the world.
#include "core/heap/newable.h"
#include "core/maths/matrix33.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <cstdint>
#include <span>

struct cBodyCollInfo;

/// Mass properties and contact parameters that a body takes from its owner.
struct sBodySetup
{
    Matrix33 mInertia = Matrix33::Identity;    ///< Body axes
    Vector3 mResistance = Vector3(0, 0, 0);    ///< Linear damping per axis, per second
    Vector3 mAngResistance = Vector3(0, 0, 0); ///< Angular damping per axis, per second
    float mMass = 1.0f;                        ///< 0 makes the body immovable
    float mFriction = 1.0f;                    ///< Friction factor of the body's contacts
    float mHardness = 0.3f;                    ///< Restitution factor of the body's contacts
    float mDeactivateTime = 0.2f;              ///< Seconds of stillness before the body sleeps
    float mCloseCollision = 0.3f;              ///< Metres per axis under which two contacts count as one
    int32_t mMinDeactivateCollisions = 1;      ///< Fewest contacts that count as lying on something
};

enum class eRestState : int32_t
{
    Awake = 0,
    Settling = 1,
    Asleep = 2,
};

/// Bodies belong to the race and live on its heap level.
class cBody : public DeclareNewable
{
public:
    static constexpr int kSnapshotSize = 92;

    cBody();
    virtual ~cBody();
    cBody(const cBody&) = delete;
    cBody& operator=(const cBody&) = delete;

    /// The kind of the body as the track objects and the bike name them (0 "none" for a plain body).
    virtual int GetKind() const { return 0; }
    /// Adds an impulse at a point relative to the position and applies the accumulated impulses.
    virtual void ApplyContactImpulse(const Vector3& impulse, const Vector3& point, cBodyCollInfo* contact);
    virtual void AddForceAtPoint(const Vector3& force, const Vector3& point);
    /// Gathers a positional correction: per axis the largest push in one direction wins, and pushes in
    /// opposite directions cancel.
    virtual void AddPushOut(const Vector3& correction, const Vector3& point);
    virtual void UpdateRest(float h);
    virtual void ClearContacts();
    virtual int GetGroundContactCount() const { return 0; }
    /// Places the body at rest.
    virtual void Reset(const Vector3& position, const Matrix33& rotation);
    virtual void Integrate(float h);
    /// Drops separating contacts, counts and merges the rest, then runs the rest test.
    virtual void PruneContacts(float h);
    virtual void ApplyGravity(float h);
    /// Push-outs, impulses and friction of the body's contacts.
    virtual void ResolveContacts(float h);
    virtual int GetSnapshotSize() const { return kSnapshotSize; }
    virtual void SaveSnapshot(std::span<uint8_t> out) const;
    virtual void RestoreSnapshot(std::span<const uint8_t> in);

    void Setup(const sBodySetup& setup);
    void SetMomenta(const Vector3& momentum, const Vector3& angularMomentum);
    void SetPose(const Vector3& position, const Vector4& orientation);
    void SetVelocities(const Vector3& velocity, const Vector3& angularVelocity);
    void ApplyImpulses();
    void UpdateWorldInertia();
    void AdvanceRest(float h);
    void AddContact(cBodyCollInfo* contact);
    void RemoveContact(cBodyCollInfo* contact);
    /// Impulse magnitude that changes the normal speed at a point by targetChange against the world.
    float ImpulseAgainstWorld(const Vector3& point, const Vector3& normal, float targetChange) const;
    float ImpulseAgainstBody(const Vector3& point, const cBody& partner, const Vector3& partnerPoint,
                             const Vector3& normal, float targetChange) const;

    bool IsAsleep() const { return mRestState == eRestState::Asleep; }
    void Wake() { mRestState = eRestState::Awake; }

    // The fields are public: the contact code, the vehicle and the bike work on them directly.
    Vector3 mPosition = Vector3(0, 0, 0);        ///< Centre of mass, world
    Vector3 mMomentum = Vector3(0, 0, 0);        ///< Linear momentum
    Vector3 mAngularMomentum = Vector3(0, 0, 0); ///< World axes
    Vector4 mOrientation = Vector4(0, 0, 0, 1);  ///< Unit quaternion (x, y, z, w)
    Matrix33 mRotation = Matrix33::Identity;     ///< Kept equal to the matrix of mOrientation
    Vector3 mVelocity = Vector3(0, 0, 0);        ///< Metres per second
    Vector3 mAngularVelocity = Vector3(0, 0, 0); ///< Radians per second, world axes
    float mSpeed = 0.0f;                         ///< |mVelocity|
    Vector3 mPrevPosition = Vector3(0, 0, 0);
    Vector3 mPrevPrevPosition = Vector3(0, 0, 0);
    Vector3 mPrevVelocity = Vector3(0, 0, 0);
    Vector3 mPrevAngularVelocity = Vector3(0, 0, 0);
    Vector4 mPrevOrientation = Vector4(0, 0, 0, 1);
    Matrix33 mPrevRotation = Matrix33::Identity;
    Vector3 mForce = Vector3(0, 0, 0);
    Vector3 mTorque = Vector3(0, 0, 0);
    Vector3 mImpulse = Vector3(0, 0, 0);
    Vector3 mAngularImpulse = Vector3(0, 0, 0);
    float mMass = 1.0f;
    float mInverseMass = 1.0f; ///< 0 for an immovable body
    Matrix33 mInertia = Matrix33::Identity;
    Matrix33 mInverseInertia = Matrix33::Identity;
    Matrix33 mWorldInverseInertia = Matrix33::Identity; ///< R^T x inverse inertia x R
    Vector3 mAngResistance = Vector3(0, 0, 0);
    Vector3 mResistance = Vector3(0, 0, 0);
    int32_t mPerAxisDamping = 0;  ///< 1 when the coefficients of either damping differ between axes
    int32_t mBodyAxisDamping = 0; ///< Per-axis damping measured in body axes; nothing sets it
    float mHardness = 0.3f;
    float mFriction = 1.0f;
    Vector3 mPushOut = Vector3(0, 0, 0);
    cBodyCollInfo* mContactHead = nullptr; ///< Oldest contact
    cBodyCollInfo* mContactTail = nullptr;
    int32_t mContactCount = 0;
    int32_t mStaticContactCount = 0;  ///< This sub-step: no partner, or an immovable one
    int32_t mDynamicContactCount = 0; ///< This sub-step: a movable partner while awake
    float mSparseContactTime = 0.0f;  ///< Seconds with fewer than mMinDeactivateCollisions contacts
    float mCloseCollision = 0.3f;
    int32_t mMinDeactivateCollisions = 1;
    int32_t mKeepCloseContacts = 0; ///< Contacts are never merged for being close; nothing sets it
    eRestState mRestState = eRestState::Awake;
    float mRestTimer = 0.0f; ///< Seconds spent settling
    float mDeactivateTime = 0.2f;

private:
    void ApplyDamping();
    bool ResolvePass(bool firstPass);
    void ApplyContactFriction();
};

// Inline: the handling forces add several forces at points in every sub-step.
inline void cBody::AddForceAtPoint(const Vector3& force, const Vector3& point)
{
    mForce += force;
    mTorque += Vector3(point).Cross(force);
}

/// Inertia of a solid box with its sides along the body axes.
Matrix33 BoxInertia(float mass, float width, float height, float length);
/// Inertia of a solid cylinder along z.
Matrix33 CylinderInertia(float mass, float radius, float length);
/// Adds a point mass at an offset to an inertia matrix.
void AddPointMassInertia(Matrix33& inertia, float mass, const Vector3& offset);
