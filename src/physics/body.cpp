#include "physics/body.h"

#include "physics/body_contact.h"
#include "physics/snapshot_io.h"
#include "physics/world.h"

#include <cmath>

namespace
{

/// One mile per hour in metres per second: the body may settle below it.
constexpr float kRestSpeed = 0.44694445f;
constexpr float kRestSpin = 0.2f;
constexpr float kSparseContactLimit = 0.3f;

/// v x R^T, which turns a world vector into body axes.
Vector3 ToBody(const Vector3& v, const Matrix33& r)
{
    return Vector3(Vector3Dot(v, r.Row(0)), Vector3Dot(v, r.Row(1)), Vector3Dot(v, r.Row(2)));
}

/// (a, 0) times q, the quaternion product with a pure vector first factor.
Vector4 PureQuatProduct(const Vector3& a, const Vector4& q)
{
    const Vector3 qv(q.x, q.y, q.z);
    const Vector3 v = a * q.w + Vector3(a).Cross(qv);
    return Vector4(v.x, v.y, v.z, -Vector3Dot(a, qv));
}

} // namespace

cBody::cBody()
{
    Setup(sBodySetup());
    mKeepCloseContacts = 0;
    Reset(Vector3(0, 0, 0), Matrix33::Identity);
}

cBody::~cBody() = default;

void cBody::Setup(const sBodySetup& setup)
{
    mInertia = setup.mInertia;
    if (setup.mMass != 0.0f)
    {
        mMass = setup.mMass;
        mInverseMass = 1.0f / setup.mMass;
        mInverseInertia = setup.mInertia;
        mInverseInertia.Invert();
    }
    else
    {
        mMass = 0.0f;
        mInverseMass = 0.0f;
        mInverseInertia.SetDiagonal(0.0f, 0.0f, 0.0f);
    }
    mResistance = setup.mResistance;
    mAngResistance = setup.mAngResistance;
    mBodyAxisDamping = 0;
    const bool linearDiffers = mResistance.y != mResistance.x || mResistance.z != mResistance.x;
    const bool angularDiffers = mAngResistance.y != mAngResistance.x || mAngResistance.z != mAngResistance.x;
    mPerAxisDamping = (linearDiffers || angularDiffers) ? 1 : 0;
    mFriction = setup.mFriction;
    mHardness = setup.mHardness;
    mCloseCollision = setup.mCloseCollision;
    mMinDeactivateCollisions = setup.mMinDeactivateCollisions;
    mDeactivateTime = setup.mDeactivateTime;
}

void cBody::ApplyContactImpulse(const Vector3& impulse, const Vector3& point, cBodyCollInfo*)
{
    mImpulse += impulse;
    mAngularImpulse += Vector3(point).Cross(impulse);
    ApplyImpulses();
}

void cBody::AddPushOut(const Vector3& correction, const Vector3&)
{
    auto gather = [](float& gathered, float push) {
        if (push > 0.0f)
            gathered = gathered < 0.0f ? gathered + push : std::max(gathered, push);
        else
            gathered = gathered > 0.0f ? gathered + push : std::min(gathered, push);
    };
    gather(mPushOut.x, correction.x);
    gather(mPushOut.y, correction.y);
    gather(mPushOut.z, correction.z);
}

void cBody::UpdateRest(float h)
{
    if (IsAsleep())
        return;
    const bool still = mStaticContactCount > 0 && mSparseContactTime < kSparseContactLimit &&
                       Vector3Length(mVelocity) < kRestSpeed && Vector3Length(mAngularVelocity) < kRestSpin;
    if (still)
        AdvanceRest(h);
    else
        mRestState = eRestState::Awake;
}

void cBody::AdvanceRest(float h)
{
    if (mRestState == eRestState::Awake)
    {
        mRestState = eRestState::Settling;
        mRestTimer = 0.0f;
    }
    mRestTimer += h;
    if (mRestTimer > mDeactivateTime)
        mRestState = eRestState::Asleep;
}

void cBody::ClearContacts()
{
    mContactHead = nullptr;
    mContactTail = nullptr;
    mContactCount = 0;
    mStaticContactCount = 0;
    mDynamicContactCount = 0;
}

void cBody::Reset(const Vector3& position, const Matrix33& rotation)
{
    const Vector3 zero(0, 0, 0);
    mForce = mTorque = mImpulse = mAngularImpulse = zero;
    mPrevVelocity = mPrevAngularVelocity = mPushOut = zero;
    ClearContacts();
    mPosition = position;
    mMomentum = mAngularMomentum = zero;
    mOrientation.QuatFromMatrix33(rotation);
    mRotation.SetFromQuat(mOrientation);
    UpdateWorldInertia();
    ApplyImpulses();
    mPrevPosition = mPrevPrevPosition = position;
    mPrevOrientation = mOrientation;
    mPrevRotation = mRotation;
    mRestState = eRestState::Awake;
    mRestTimer = 0.0f;
}

void cBody::ApplyImpulses()
{
    mMomentum += mImpulse;
    mAngularMomentum += mAngularImpulse;
    mVelocity = mMomentum * mInverseMass;
    mAngularVelocity = Vector3(mAngularMomentum).RotateByMatrix33(mWorldInverseInertia);
    mSpeed = Vector3Length(mVelocity);
    mImpulse = Vector3(0, 0, 0);
    mAngularImpulse = Vector3(0, 0, 0);
}

void cBody::UpdateWorldInertia()
{
    // R^T x I^-1 x R: a world vector goes into body axes, through the body-space inverse and back.
    Matrix33 transposed;
    mRotation.GetTranspose(transposed);
    Matrix33 partial;
    Matrix33Multiply(partial, transposed, mInverseInertia);
    Matrix33Multiply(mWorldInverseInertia, partial, mRotation);
}

void cBody::ApplyDamping()
{
    if (mPerAxisDamping == 0)
    {
        // The three coefficients are equal, so x serves all axes.
        mForce -= mMomentum * mResistance.x;
        mTorque -= mAngularMomentum * mAngResistance.x;
        return;
    }
    // Per-axis damping: stop an axis whose damping would reverse it; the others stay undamped.
    const Vector3 momentum = mBodyAxisDamping != 0 ? ToBody(mMomentum, mRotation) : mMomentum;
    float axes[3] = {momentum.x, momentum.y, momentum.z};
    const float coefficients[3] = {mResistance.x, mResistance.y, mResistance.z};
    bool changed = false;
    for (int i = 0; i < 3; ++i)
    {
        const float damped = axes[i] - coefficients[i] * axes[i];
        if ((damped >= 0.0f) != (axes[i] >= 0.0f))
        {
            axes[i] = 0.0f;
            changed = true;
        }
    }
    if (changed)
    {
        const Vector3 result(axes[0], axes[1], axes[2]);
        mMomentum = mBodyAxisDamping != 0 ? Vector3(result).RotateByMatrix33(mRotation) : result;
    }
}

void cBody::Integrate(float h)
{
    if (IsAsleep())
        return;
    mPrevPrevPosition = mPrevPosition;
    mPrevPosition = mPosition;
    mPrevVelocity = mVelocity;
    mPrevAngularVelocity = mAngularVelocity;
    mPrevOrientation = mOrientation;
    mPrevRotation = mRotation;

    ApplyDamping();
    if (mRestState == eRestState::Settling)
    {
        // A settling body slows to a stop over its deactivation time.
        const float scale = 1.0f - mRestTimer / mDeactivateTime;
        mMomentum *= scale;
        mAngularMomentum *= scale;
    }
    mPosition += mVelocity * h;
    mMomentum += mForce * h;
    mAngularMomentum += mTorque * h;

    const Vector4 spin = PureQuatProduct(mAngularVelocity * (0.5f * h), mOrientation);
    mOrientation =
        Vector4(mOrientation.x + spin.x, mOrientation.y + spin.y, mOrientation.z + spin.z, mOrientation.w + spin.w);
    mOrientation.Normalise();
    mRotation.SetFromQuat(mOrientation);
    UpdateWorldInertia();

    ApplyImpulses();
    mPosition += mPushOut;
    mForce = mTorque = mPushOut = Vector3(0, 0, 0);
}

void cBody::ApplyGravity(float)
{
    if (!IsAsleep())
        mForce += PhysicsGravity() * mMass;
}

void cBody::SetMomenta(const Vector3& momentum, const Vector3& angularMomentum)
{
    mMomentum = momentum;
    mAngularMomentum = angularMomentum;
    mVelocity = momentum * mInverseMass;
    mAngularVelocity = Vector3(angularMomentum).RotateByMatrix33(mWorldInverseInertia);
    mSpeed = Vector3Length(mVelocity);
}

void cBody::SetPose(const Vector3& position, const Vector4& orientation)
{
    mPosition = position;
    mOrientation = orientation;
    mRotation.SetFromQuat(orientation);
    UpdateWorldInertia();
    mAngularVelocity = Vector3(mAngularMomentum).RotateByMatrix33(mWorldInverseInertia);
}

void cBody::SetVelocities(const Vector3& velocity, const Vector3& angularVelocity)
{
    mMomentum = velocity * mMass;
    // L = R^T x I x R x w
    Matrix33 transposed;
    mRotation.GetTranspose(transposed);
    Matrix33 partial, worldInertia;
    Matrix33Multiply(partial, transposed, mInertia);
    Matrix33Multiply(worldInertia, partial, mRotation);
    mAngularMomentum = Vector3(angularVelocity).RotateByMatrix33(worldInertia);
    mVelocity = velocity;
    mAngularVelocity = angularVelocity;
    mSpeed = Vector3Length(velocity);
}

void cBody::SaveSnapshot(std::span<uint8_t> out) const
{
    cSnapshotWriter w(out.first(kSnapshotSize));
    w.Vector3Padded(mPosition);
    w.Vector3Padded(mMomentum);
    w.Vector3Padded(mAngularMomentum);
    w.Vector4(mOrientation);
    w.Int(static_cast<int32_t>(mRestState));
    w.Float(mRestTimer);
    w.Float(mSparseContactTime);
    w.Vector3Padded(mPrevVelocity);
}

void cBody::RestoreSnapshot(std::span<const uint8_t> in)
{
    cSnapshotReader r(in.first(kSnapshotSize));
    mPosition = r.Vector3Padded();
    mMomentum = r.Vector3Padded();
    mAngularMomentum = r.Vector3Padded();
    mOrientation = r.Vector4();
    const int32_t rest = r.Int();
    mRestState = (rest >= 0 && rest <= 2) ? static_cast<eRestState>(rest) : eRestState::Awake;
    mRestTimer = r.Float();
    mSparseContactTime = r.Float();
    mPrevVelocity = r.Vector3Padded();

    const Vector3 zero(0, 0, 0);
    mForce = mTorque = mImpulse = mAngularImpulse = mPrevAngularVelocity = mPushOut = zero;
    ClearContacts();
    mRotation.SetFromQuat(mOrientation);
    UpdateWorldInertia();
    mAngularVelocity = Vector3(mAngularMomentum).RotateByMatrix33(mWorldInverseInertia);
    mVelocity = mMomentum * mInverseMass;
    mSpeed = Vector3Length(mVelocity);
    mPrevPosition = mPrevPrevPosition = mPosition;
    mPrevOrientation = mOrientation;
    mPrevRotation = mRotation;
}

Matrix33 BoxInertia(float mass, float width, float height, float length)
{
    constexpr float kTwelfth = 0.083333336f;
    Matrix33 m;
    m.SetDiagonal(0.0f, 0.0f, 0.0f);
    m[0][0] = mass * (height * height + length * length) * kTwelfth;
    m[1][1] = mass * (width * width + length * length) * kTwelfth;
    m[2][2] = mass * (width * width + height * height) * kTwelfth;
    return m;
}

Matrix33 CylinderInertia(float mass, float radius, float length)
{
    Matrix33 m;
    m.SetDiagonal(0.0f, 0.0f, 0.0f);
    const float side = mass * (length * length / 12.0f + radius * radius / 4.0f);
    m[0][0] = side;
    m[1][1] = side;
    m[2][2] = mass * radius * radius / 2.0f;
    return m;
}

void AddPointMassInertia(Matrix33& inertia, float mass, const Vector3& o)
{
    inertia[0][0] += mass * (o.y * o.y + o.z * o.z);
    inertia[1][1] += mass * (o.x * o.x + o.z * o.z);
    inertia[2][2] += mass * (o.x * o.x + o.y * o.y);
    const float xy = -mass * o.x * o.y, xz = -mass * o.x * o.z, yz = -mass * o.y * o.z;
    inertia[0][1] += xy;
    inertia[1][0] += xy;
    inertia[0][2] += xz;
    inertia[2][0] += xz;
    inertia[1][2] += yz;
    inertia[2][1] += yz;
}
