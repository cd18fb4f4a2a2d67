#include "anim/clips/two_bone_ik.h"

#include "anim/clips/skeleton.h"

#include <algorithm>
#include <cmath>

namespace Vetrin
{

namespace
{

Vector3 Position(const Matrix44& m)
{
    return m[3].Xyz();
}

Vector3 Normalised(const Vector3& v)
{
    Vector3 n = v;
    return n.NormaliseSafe();
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    return Vector3Cross(out, a, b);
}

Vector3 Times(const Vector3& v, const Matrix33& m)
{
    Vector3 out;
    return Matrix33Transform(out, v, m);
}

/// Turns the bone's model rotation so that the direction from its position to a point goes from one
/// point to another, keeping its position.
void TurnBone(Matrix44& model, const Vector3& from, const Vector3& to)
{
    Matrix33 rotation, inverse;
    model.GetMatrix33(rotation);
    inverse.SetInverse(rotation);
    const Vector3 origin = Position(model);
    Matrix33 turn;
    RotationBetween(turn, Times(from - origin, inverse), Times(to - origin, inverse));
    Matrix33 turned;
    Matrix33Multiply(turned, turn, rotation);
    model.SetMatrix33(turned);
}

} // namespace

Matrix33& RotationAboutAxis(Matrix33& out, const Vector3& axis, float angle)
{
    if (std::fabs(angle) < 0.001f)
        return out.SetIdentity();
    const Vector3 u = Normalised(axis);
    const float x = u.x, y = u.y, z = u.z;
    const float c = std::cos(angle), s = -std::sin(angle), e = 1.0f - c;
    return out.Set(x * x * e + c, x * y * e - z * s, x * z * e + y * s, //
                   x * y * e + z * s, y * y * e + c, y * z * e - x * s, //
                   x * z * e - y * s, y * z * e + x * s, z * z * e + c);
}

Matrix33& RotationBetween(Matrix33& out, const Vector3& from, const Vector3& to)
{
    const Vector3 a = Normalised(from), b = Normalised(to);
    if ((a - b).LengthSq() < 1e-6f)
        return out.SetIdentity();
    Vector3 axis = Cross(a, b);
    const float angle = std::acos(std::clamp(Vector3Dot(a, b), -1.0f, 1.0f));
    if (angle == 0.0f)
        return out.SetIdentity();
    if (axis.LengthSq() < 1e-12f)
    {
        // Opposite directions: any axis perpendicular to from turns it onto to.
        axis = Cross(a, std::fabs(a.x) < 0.9f ? Vector3(1.0f, 0, 0) : Vector3(0, 1.0f, 0));
    }
    return RotationAboutAxis(out, axis, angle);
}

void cTwoBoneIK::Init(const cSkeleton& skeleton, int32_t endBone, int32_t extensionBone)
{
    *this = cTwoBoneIK();
    mSkeleton = &skeleton;
    const int32_t count = skeleton.BoneCount();
    mEndBone = endBone >= 0 && endBone < count ? endBone : -1;
    mMiddleBone = mEndBone > 0 ? skeleton.Parent(mEndBone) : -1;
    mRootBone = mMiddleBone > 0 ? skeleton.Parent(mMiddleBone) : -1;
    mExtensionBone = extensionBone >= 0 && extensionBone < count ? extensionBone : -1;
}

void cTwoBoneIK::SetDefaults()
{
    mDeriveAxis = false;
    mSecondFlag = false;
    mExtensionBone = -1;
}

void cTwoBoneIK::Measure(const Matrix44* model)
{
    if (mRootBone < 0)
        return;
    const Vector3 root = Position(model[mRootBone]), middle = Position(model[mMiddleBone]);
    const Vector3 end = Position(model[mEndBone]);
    mUpper = Vector3Length(root - middle);
    mLower = Vector3Length(middle - end);
    if (mExtensionBone >= 0)
        mLower += Vector3Length(end - Position(model[mExtensionBone]));
    if (mUpper > 0.0f && mLower > 0.0f)
    {
        mLengthsValid = true;
        mReach = mUpper + mLower;
        mReachSquared = mReach * mReach;
    }
    const Vector3 u = Normalised(root - middle), v = Normalised(middle - end);
    if (Vector3Dot(u, v) < 0.999999f)
        mBendAxis = mReference.Row(2);
}

bool cTwoBoneIK::Solve(const Matrix44* local, Matrix44* model, const Vector3& target)
{
    if (mRootBone < 0 || mSkeleton == nullptr)
        return false;
    if (!mLengthsValid)
        Measure(model);
    if (!mLengthsValid)
        return false;
    const Vector3 root = Position(model[mRootBone]), middle = Position(model[mMiddleBone]);
    const Vector3 end = Position(model[mEndBone]);
    const Vector3 toTarget = target - root;
    const float d2 = toTarget.LengthSq();
    if (d2 > mReachSquared || d2 == 0.0f)
        return false;
    const float d = std::sqrt(d2);
    const float c = std::clamp((mUpper * mUpper + d2 - mLower * mLower) / (2.0f * mUpper * d), -1.0f, 1.0f);
    const float angle = std::acos(c);

    Matrix33 toward;
    RotationBetween(toward, end - root, toTarget);
    Vector3 axis;
    if (mDeriveAxis)
    {
        Vector3 derived = Cross(Normalised(middle - root), Normalised(end - middle));
        if (derived.LengthSq() < 1e-6f)
            derived = mLastDerivedAxis;
        else
            mLastDerivedAxis = derived;
        axis = Times(derived, mReference);
    }
    else
        axis = Times(mBendAxis, toward);

    Matrix33 bend;
    RotationAboutAxis(bend, axis, angle);
    Vector3 g;
    for (int i = 0; i < 3; ++i)
        g[i] = bend[i][0] * toTarget.x + bend[i][1] * toTarget.y + bend[i][2] * toTarget.z;
    mNewMiddle = root + Normalised(g) * mUpper;
    mRoot = root;
    mOldMiddle = middle;

    TurnBone(model[mRootBone], middle, mNewMiddle);
    MatrixMultiply(model[mMiddleBone], local[mMiddleBone], model[mRootBone]);
    MatrixMultiply(model[mEndBone], local[mEndBone], model[mMiddleBone]);
    TurnBone(model[mMiddleBone], Position(model[mEndBone]), target);
    const std::span<const int16_t> parents = mSkeleton->Parents();
    for (int32_t i = mEndBone; i < mSkeleton->BoneCount() && parents[size_t(i)] == i - 1; ++i)
        MatrixMultiply(model[i], local[i], model[i - 1]);
    return true;
}

bool cTwoBoneIK::SolveReaching(const Matrix44* local, Matrix44* model, const Vector3& target)
{
    if (mRootBone < 0)
        return false;
    if (!mLengthsValid)
        Measure(model);
    mClampedTarget = target;
    const Vector3 root = Position(model[mRootBone]);
    if ((target - root).LengthSq() > mReachSquared)
        mClampedTarget = root + Normalised(target - root) * (mReach * 0.999999f);
    return Solve(local, model, mClampedTarget);
}

} // namespace Vetrin
