#include "core/maths/matrix43.h"

#include "core/maths/matrix44.h"

Matrix43& Matrix43::SetIdentity()
{
    return Assign(Identity);
}

Matrix43& Matrix43::Assign(const Matrix43& other)
{
    mRow[0] = other.mRow[0];
    mRow[1] = other.mRow[1];
    mRow[2] = other.mRow[2];
    mTranslation = other.mTranslation;
    return *this;
}

Matrix43& Matrix43::Copy(const Matrix43& other)
{
    for (int r = 0; r < 4; ++r)
    {
        (*this)[r] = other[r];
        (*this)[r].mUnused = other[r].mUnused;
    }
    return *this;
}

Matrix43& Matrix43Multiply(Matrix43& out, const Matrix43& a, const Matrix43& b)
{
    Vector3 r0, r1, r2, t;
    Matrix33Transform(r0, a.mRow[0], b);
    Matrix33Transform(r1, a.mRow[1], b);
    Matrix33Transform(r2, a.mRow[2], b);
    Matrix43TransformPoint(t, a.mTranslation, b);
    out.mRow[0] = r0;
    out.mRow[1] = r1;
    out.mRow[2] = r2;
    out.mTranslation = t;
    return out;
}

Matrix43& Matrix43::PostMultiply(const Matrix43& b)
{
    Matrix43 product;
    Matrix43Multiply(product, *this, b);
    return Assign(product);
}

Matrix43& Matrix43::MultiplyRotation(const Matrix33& m)
{
    Matrix33Multiply(*this, *this, m);
    return *this;
}

Matrix43& Matrix43FromMatrix33Product(Matrix43& out, const Matrix33& m, const Matrix43& a)
{
    const Vector3 t = a.mTranslation;
    Matrix33Multiply(out, m, a);
    out.mTranslation = t;
    return out;
}

Matrix43& Matrix43::SetRotationFromQuat(const Vector4& q)
{
    SetFromQuat(q);
    return *this;
}

Matrix43& Matrix43::SetInverse(const Matrix43& m, bool* ok)
{
    const Vector3 t = m.mTranslation;
    Matrix33::SetInverse(m, ok);
    Vector3 inverseT;
    Matrix33Transform(inverseT, t, *this);
    mTranslation = -inverseT;
    return *this;
}

Matrix43& Matrix43::InvertGeneral(bool* ok)
{
    Matrix44 full;
    full.FromRotationTranslation(*this, mTranslation);
    full.Invert(ok);
    for (int r = 0; r < 4; ++r)
        (*this)[r].Set(full[r].x, full[r].y, full[r].z);
    return *this;
}

Matrix43& Matrix43::SetInverseRigid(Matrix43& out) const
{
    const Vector3 t = mTranslation;
    const Vector3 r0 = mRow[0], r1 = mRow[1], r2 = mRow[2];
    out.Set(r0.x, r1.x, r2.x, r0.y, r1.y, r2.y, r0.z, r1.z, r2.z);
    out.mTranslation.Set(-Vector3Dot(t, r0), -Vector3Dot(t, r1), -Vector3Dot(t, r2));
    return out;
}
