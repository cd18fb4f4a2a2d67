#pragma once
// A two-bone inverse-kinematics chain (root, middle and end bone, as shoulder, elbow and wrist) that turns
// the root and middle bones so that the end reaches a target, bending about an axis.

#include "core/maths/matrix33.h"
#include "core/maths/matrix44.h"
#include "core/maths/vector3.h"

#include <cstdint>

namespace Vetrin
{

class cSkeleton;

/// Rotation about an axis (normalised here) by angle radians; the identity below 0.001 radians.
Matrix33& RotationAboutAxis(Matrix33& out, const Vector3& axis, float angle);
/// The rotation that turns direction from onto direction to. Opposite directions turn half a circle
/// about an axis perpendicular to from.
Matrix33& RotationBetween(Matrix33& out, const Vector3& from, const Vector3& to);

class cTwoBoneIK
{
public:
    /// The chain ends at endBone; its middle is the end's parent and its root the middle's parent.
    /// extensionBone (or -1) lengthens the lower segment by its distance from the end bone.
    void Init(const cSkeleton& skeleton, int32_t endBone, int32_t extensionBone);
    void SetDefaults();
    /// Measures the segments from model matrices (positions in the fourth row).
    void Measure(const Matrix44* model);
    /// Turns the root and middle bones so the end reaches the target; false, changing nothing, when the
    /// target lies beyond reach.
    bool Solve(const Matrix44* local, Matrix44* model, const Vector3& target);
    /// As Solve, with a target beyond reach first pulled in to 0.999999 of the reach.
    bool SolveReaching(const Matrix44* local, Matrix44* model, const Vector3& target);

    Vector3 mNewMiddle, mRoot, mOldMiddle; ///< Points of the last solve
    Vector3 mClampedTarget;
    Matrix33 mReference;
    Vector3 mBendAxis{0, 0, 1.0f};
    float mUpper = -1.0f, mLower = -1.0f; ///< Segment lengths
    bool mLengthsValid = false;
    float mReach = 0.0f, mReachSquared = 0.0f;
    bool mDeriveAxis = false; ///< Take the bend axis from the current pose
    bool mSecondFlag = false;
    Vector3 mLastDerivedAxis{1.0f, 0, 0};
    int32_t mEndBone = -1, mMiddleBone = -1, mRootBone = -1, mExtensionBone = -1;

private:
    const cSkeleton* mSkeleton = nullptr;
};

} // namespace Vetrin
