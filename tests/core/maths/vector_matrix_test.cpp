#include "core/maths/box3.h"
#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"
#include "core/maths/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectNear(const Matrix33& a, const Matrix33& b, float tol = 1e-5f)
{
    for (int r = 0; r < 3; ++r)
        ExpectNear(a[r], b[r], tol);
}

Vector3 Apply(const Matrix43& m, const Vector3& p)
{
    Vector3 out;
    return Matrix43TransformPoint(out, p, m);
}

Matrix43 SomeTransform(float ax, float ay, const Vector3& t)
{
    Matrix43 m;
    m.SetRotationXY(ax, ay);
    m.mTranslation = t;
    return m;
}
} // namespace

TEST(Vector3Test, NormalisingZeroAndNonZero)
{
    Vector3 out(9, 9, 9);
    EXPECT_EQ(NormaliseVector3(out, Vector3(0, 0, 0)), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3(0, 0, 0).Normalise(), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3(0, 0, 0).NormaliseSafe(), Vector3(0, 0, 0));
    ExpectNear(Vector3(3, 0, 4).Normalise(), {0.6f, 0, 0.8f});
    ExpectNear(Vector3(3, 0, 4).NormaliseSafe(), {0.6f, 0, 0.8f});
    ExpectNear(NormaliseVector3(out, Vector3(3, 0, 4)), {0.6f, 0, 0.8f});
}

TEST(Vector3Test, CrossFollowsTheRightHandRuleAndVanishesWithItself)
{
    Vector3 out;
    EXPECT_EQ(Vector3Cross(out, Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3Cross(out, Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v.Cross(v), Vector3(0, 0, 0));
}

TEST(Vector3Test, SetShiftedRotatesTheArguments)
{
    Vector3 v;
    EXPECT_EQ(v.SetShifted(1, 2, 3), Vector3(2, 3, 1));
}

TEST(Matrix33Test, RotationBuildersTurnRowVectorsRightHanded)
{
    struct Case
    {
        const char* name;
        Matrix33 m;
        Vector3 in, out;
    };
    Matrix33 rx, ry, rz;
    rx.SetRotationX(kPi / 2);
    ry.SetRotationY(kPi / 2);
    rz.SetRotationZ(kPi / 2);
    const Case cases[] = {
        {"X turns +Y to +Z", rx, {0, 1, 0}, {0, 0, 1}},
        {"Y turns +Z to +X", ry, {0, 0, 1}, {1, 0, 0}},
        {"Y turns +X to -Z", ry, {1, 0, 0}, {0, 0, -1}},
        {"Z turns +X to +Y", rz, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector3 out;
        ExpectNear(Matrix33Transform(out, c.in, c.m), c.out);
    }
}

TEST(Matrix33Test, RotationXYIsXThenY)
{
    Matrix33 xy, x, y, product;
    xy.SetRotationXY(0.3f, -1.1f);
    x.SetRotationX(0.3f);
    y.SetRotationY(-1.1f);
    ExpectNear(xy, Matrix33Multiply(product, x, y));
    EXPECT_EQ(xy.SetRotationXY(0, 0), Matrix33::Identity);
}

TEST(Matrix33Test, InverseUsesPivotToleranceAndFallsBackToIdentity)
{
    Matrix33 m, inverse, product;
    m.SetRotationXY(0.4f, 0.9f);
    m.mRow[0] *= 2.0f;
    bool ok = false;
    inverse.SetInverse(m, &ok);
    EXPECT_TRUE(ok);
    ExpectNear(Matrix33Multiply(product, m, inverse), Matrix33::Identity);

    m.SetDiagonal(1e-7f, 1, 1);
    inverse.SetDiagonal(5, 5, 5);
    inverse.SetInverse(m, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(inverse, Matrix33::Identity);

    Matrix44 m44;
    m44.Set(1e-7f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    m44.Invert(&ok);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(m44[0][0], 1e7f);
}

TEST(Matrix33Test, SelfAssignmentKeepsUnusedFloats)
{
    Matrix33 m;
    m.mRow[1].mUnused = 42.0f;
    m.Assign(m);
    EXPECT_EQ(m.mRow[1].mUnused, 42.0f);
    Matrix33 other;
    other = m;
    EXPECT_EQ(other.mRow[1].mUnused, 0.0f);
}

TEST(Matrix43Test, ProductAppliesTheLeftOperandFirst)
{
    const Matrix43 a = SomeTransform(0.5f, 1.2f, {1, 2, 3});
    const Matrix43 b = SomeTransform(-0.7f, 0.2f, {-4, 0.5f, 2});
    Matrix43 ab;
    Matrix43Multiply(ab, a, b);
    const Vector3 p(0.3f, -2, 5);
    ExpectNear(Apply(ab, p), Apply(b, Apply(a, p)), 1e-5f);
}

TEST(Matrix43Test, InversesUndoTheTransform)
{
    Matrix43 m = SomeTransform(0.5f, 1.2f, {1, 2, 3});
    const Vector3 p(0.3f, -2, 5);
    Matrix43 rigid, general, inverse = m;
    m.SetInverseRigid(rigid);
    general.Assign(m).InvertGeneral();
    inverse.SetInverse(m);
    for (const Matrix43* inv : {&rigid, &general, &inverse})
        ExpectNear(Apply(*inv, Apply(m, p)), p, 1e-5f);
}

TEST(Matrix44Test, MultiplyMayAliasAndTransposesAreConsistent)
{
    Matrix44 a, b, expected;
    a.Set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    b.Set(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1);
    // Row i of a·b is row i of a times b.
    expected.Set(2, 5, 10, 4, 2, 13, 22, 8, 2, 21, 34, 12, 2, 29, 46, 16);
    Matrix44 c = a;
    EXPECT_EQ(MatrixMultiply(c, c, b), expected);

    Matrix44 t;
    a.Transpose(t);
    EXPECT_EQ(t[0], Vector4(1, 5, 9, 13));
    EXPECT_EQ(t[3], Vector4(4, 8, 12, 16));
    Matrix44 r = b;
    a.TransposeRotation(r);
    EXPECT_EQ(r[0], Vector4(1, 5, 9, 0));
    EXPECT_EQ(r[2], Vector4(3, 7, 11, 0));
    EXPECT_EQ(r[3], Vector4(13, 14, 15, 1));
}

TEST(QuaternionTest, FromMatrixRoundTripsIncludingNegativeTrace)
{
    const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, Vector3(1, 2, -2).Normalise()};
    const float angles[] = {0.3f, 2.0f, 3.0f, kPi};
    for (const Vector3& axis : axes)
        for (float angle : angles)
        {
            Matrix33 m, back;
            m.SetAxisAngle(axis, angle);
            Vector4 q;
            q.QuatFromMatrix33(m);
            ExpectNear(back.SetFromQuat(q), m, 1e-5f);
        }
    Matrix33 half;
    half.SetDiagonal(1, -1, -1);
    Vector4 q;
    EXPECT_EQ(q.QuatFromMatrix33(half), Vector4(1, 0, 0, 0));
}

TEST(QuaternionTest, MultiplyComposesLikeMatricesAndMayAlias)
{
    Vector4 qa, qb;
    Matrix33 ma, mb, mab, fromQuat;
    ma.SetRotationX(0.7f);
    mb.SetRotationZ(-1.3f);
    qa.QuatFromMatrix33(ma);
    qb.QuatFromMatrix33(mb);
    // With row vectors the matrix a·b applies a first; the Hamilton product b·a does the same.
    QuatMultiply(qb, qb, qa);
    ExpectNear(fromQuat.SetFromQuat(qb), Matrix33Multiply(mab, ma, mb), 1e-5f);
}

TEST(QuaternionTest, SlerpOfEqualQuaternionsAndExpLogRoundTrip)
{
    const Vector4 q(0.5f, 0.5f, 0.5f, 0.5f);
    Vector4 out;
    EXPECT_EQ(QuatSlerp(out, q, q, 0.3f), q);
    const Vector3 v(0.4f, -1.0f, 1.5f);
    Vector4 e, l;
    QuatLog(l, QuatExp(e, v));
    ExpectNear(l.Xyz(), v, 1e-5f);
}

TEST(Box3Test, AccumulatesPointsAndNumbersCorners)
{
    Box3 box;
    box.AddPoint(1, 2, 3);
    EXPECT_EQ(box.mMin, Vector3(1, 2, 3));
    EXPECT_EQ(box.mMax, Vector3(1, 2, 3));
    box.Set(0, 1, 0, 2, 0, 3);
    Vector3 corner;
    EXPECT_EQ(box.GetCorner(corner, 0), Vector3(0, 2, 0));
    EXPECT_EQ(box.GetCorner(corner, 6), Vector3(1, 0, 3));
    corner.Set(7, 7, 7);
    EXPECT_EQ(box.GetCorner(corner, 8), Vector3(7, 7, 7));
    EXPECT_TRUE(box.Contains({1, 2, 3}));
    EXPECT_FALSE(box.Contains({1, 2, 3.0001f}));
}

TEST(Matrix33Test, DirectionAndLookAtFallBackToIdentity)
{
    Matrix33 m;
    bool ok = true;
    m.SetDirection({1, 1, 1}, {1, 2, 1}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(m, Matrix33::Identity);
    m.SetDirection({0, 0, 0}, {0, 0, 0}, &ok);
    EXPECT_FALSE(ok);

    m.SetDirection({0, 0, 0}, {0, 0.5f, 1}, &ok);
    EXPECT_TRUE(ok);
    ExpectNear(m[2], Vector3(0, 0.5f, 1).Normalise());
    ExpectNear(m[0], {1, 0, 0});
    EXPECT_NEAR(m.Determinant(), 1.0f, 1e-6f);

    EXPECT_EQ(m.SetLookAt({0, 0, 1}, {0, 1, 0}), Matrix33::Identity);
    EXPECT_EQ(m.SetLookAt({0, 0, 1e-7f}, {0, 1, 0}), Matrix33::Identity);
    // An up parallel to the forward leaves the side axis at zero.
    m.SetLookAt({0, 2, 0}, {0, 1, 0});
    EXPECT_EQ(m[0], Vector3(0, 0, 0));
    ExpectNear(m[2], {0, 1, 0});

    m.SetLookAtPoints({1, 1, 1}, {4, 1, 5});
    ExpectNear(m[2], {0.6f, 0, 0.8f});
    ExpectNear(m[1], {0, 1, 0});
}

TEST(Matrix33Test, CofactorsAreDeterminantTimesInverseTranspose)
{
    Matrix33 m, cofactors, inverseTranspose;
    m.Set(2, -1, 0, 1, 3, 2, 0, 1, 4);
    EXPECT_FLOAT_EQ(m.Determinant(), 2 * 10 + 1 * 4);
    cofactors.SetCofactors(m);
    inverseTranspose.SetInverseTranspose(m);
    for (int r = 0; r < 3; ++r)
        ExpectNear(cofactors[r], inverseTranspose[r] * m.Determinant(), 1e-5f);
    EXPECT_FLOAT_EQ(cofactors[0][1], -4.0f);
}

TEST(Matrix44Test, RotationTranslationLayoutAndPreTranslate)
{
    Matrix33 r;
    r.SetRotationZ(0.5f);
    Matrix44 m;
    m.FromRotationTranslation(r, {1, 2, 3});
    EXPECT_EQ(m[0], Vector4(r[0], 0));
    EXPECT_EQ(m[3], Vector4(1, 2, 3, 1));
    Vector3 p;
    Matrix44TransformPointFull(p, {1, 0, 0}, m);
    ExpectNear(p, r[0] + Vector3(1, 2, 3));

    // PreTranslate(v) moves points by v before the matrix applies.
    Matrix44 moved = m;
    moved.PreTranslate({0, 1, 0});
    Vector3 q;
    Matrix44TransformPointFull(q, {1, 0, 0}, moved);
    Matrix44TransformPointFull(p, {1, 1, 0}, m);
    ExpectNear(q, p);

    Matrix33 back, transposed, product;
    ExpectNear(m.GetMatrix33(back), r);
    ExpectNear(Matrix33Multiply(product, m.GetTransposedRotation(transposed), r), Matrix33::Identity);
}

TEST(Matrix44Test, SingularInverseGivesIdentityAndFalse)
{
    Matrix44 m, inverse;
    m.Set(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    bool ok = true;
    inverse.AssignInverse(m, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(inverse, Matrix44::Identity);
}

TEST(Vector4Test, PlaneHelpersAndLerp)
{
    Vector4 plane(0, 1, 0, 0);
    plane.PlaneThroughPoint({5, 2, 7});
    EXPECT_EQ(plane, Vector4(0, 1, 0, -2));
    EXPECT_FLOAT_EQ(plane.PlaneDistance({0, 5, 0}), 3.0f);

    Vector4 out;
    EXPECT_EQ(Vector4::Lerp(out, {0, 0, 0, 0}, {2, 4, -8, 1}, 0.5f), Vector4(1, 2, -4, 0.5f));
    EXPECT_EQ(Vector4(-1, 0.5f, 2, 1).ClampUnit(), Vector4(0, 0.5f, 1, 1));
    EXPECT_EQ(Vector4(0, 0, 0, 0).NormaliseSafe(), Vector4(0, 0, 0, 0));
    EXPECT_TRUE(std::isnan(Vector4(0, 0, 0, 0).Normalise().x));
    EXPECT_TRUE(std::isnan(Vector4(1, 1, 1, 1).Reset().x));
    EXPECT_EQ(Vector4(2, 4, 6, 2).Homogenise(), Vector4(1, 2, 3, 1));
}

TEST(QuaternionTest, ShortestVariantsFlipTheSecondQuaternion)
{
    const Vector4 a(0, 0, 0, 1);
    const Vector4 b(0, 0, -0.6f, -0.8f); // the same rotation as (0, 0, 0.6, 0.8)
    Vector4 out;
    QuatLerpShortest(out, a, b, 1.0f);
    EXPECT_EQ(out, Vector4(0, 0, 0.6f, 0.8f));
    QuatSlerpShortest(out, a, b, 1.0f);
    EXPECT_NEAR(out.z, 0.6f, 1e-5f);
    EXPECT_NEAR(out.w, 0.8f, 1e-5f);
    QuatSlerp(out, a, b, 1.0f);
    EXPECT_NEAR(out.w, -0.8f, 1e-5f);
}
