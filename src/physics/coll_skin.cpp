#include "physics/coll_skin.h"

#include "physics/snapshot_io.h"

#include <algorithm>
#include <cfloat>
#include <utility>

void cCollSkinSphere::ComputeCurrentSpheres()
{
    // Every skin moves every sub-step: the rotation and the box are written out here rather than called,
    // with the same arithmetic as Matrix33Transform and Box3::IncludeSphere.
    const Vector3 r0 = mRotation.mRow[0], r1 = mRotation.mRow[1], r2 = mRotation.mRow[2];
    Box3 box = Box3{};
    for (int32_t i = 0; i < mCount; ++i)
    {
        const Vector3 v = mLocalSpheres[i].mCentre;
        const float r = mLocalSpheres[i].mRadius;
        const Vector3 c = Vector3(v.x * r0.x + v.y * r1.x + v.z * r2.x, v.x * r0.y + v.y * r1.y + v.z * r2.y,
                                  v.x * r0.z + v.y * r1.z + v.z * r2.z) +
                          mPosition;
        mSpheres[i].mCentre = c;
        mSpheres[i].mRadius = r;
        box.mMin.x = std::min(box.mMin.x, c.x - r);
        box.mMin.y = std::min(box.mMin.y, c.y - r);
        box.mMin.z = std::min(box.mMin.z, c.z - r);
        box.mMax.x = std::max(box.mMax.x, c.x + r);
        box.mMax.y = std::max(box.mMax.y, c.y + r);
        box.mMax.z = std::max(box.mMax.z, c.z + r);
    }
    mCurrentBox = box;
}

void cCollSkinSphere::Place(const Vector3& position, const Matrix33& rotation)
{
    mBox = mCurrentBox = mPrevBox = Box3{};
    mPosition = mPrevPosition = position;
    mRotation = mPrevRotation = rotation;
    ComputeCurrentSpheres();
    for (int32_t i = 0; i < mCount; ++i)
        mPrevSpheres[i] = mSpheres[i];
    mBox = mCurrentBox;
}

void cCollSkinSphere::Sweep(const Vector3& position, const Matrix33& rotation)
{
    mPrevPosition = mPosition;
    mPosition = position;
    mPrevRotation = mRotation;
    mRotation = rotation;
    std::swap(mSpheres, mPrevSpheres);
    mPrevBox = mCurrentBox;
    mBox = mPrevBox;
    ComputeCurrentSpheres();
    mBox.Include(mCurrentBox);
}

void cCollSkinSphere::SetPose(const Vector3& position, const Matrix33& rotation)
{
    mPosition = position;
    mRotation = rotation;
    mBox = mPrevBox;
    ComputeCurrentSpheres();
    mBox.Include(mCurrentBox);
}

void cCollSkinSphere::Translate(const Vector3& offset)
{
    for (int32_t i = 0; i < mCount; ++i)
        mSpheres[i].mCentre += offset;
    if (mCount > 0)
        mCurrentBox.Translate(offset);
    mBox = mCurrentBox;
    mBox.Include(mPrevBox);
}

void cCollSkinSphere::SaveSnapshot(std::span<uint8_t> out) const
{
    cSnapshotWriter w(out.first(kSnapshotSize));
    w.Vector3Padded(mPosition);
    w.Vector3Padded(mPrevPosition);
    w.Matrix33Padded(mRotation);
    w.Matrix33Padded(mPrevRotation);
}

void cCollSkinSphere::RestoreSnapshot(std::span<const uint8_t> in)
{
    cSnapshotReader r(in.first(kSnapshotSize));
    const Vector3 position = r.Vector3Padded();
    const Vector3 prevPosition = r.Vector3Padded();
    const Matrix33 rotation = r.Matrix33Padded();
    const Matrix33 prevRotation = r.Matrix33Padded();
    // Both poses are rebuilt: the saved previous one first, then a sweep into the saved current one.
    SetPose(prevPosition, prevRotation);
    Sweep(position, rotation);
}

void cCollSkinSphere::SetSphereCount(int32_t n)
{
    if (n <= 0)
    {
        FreeSpheres();
        return;
    }
    if (!(mOwnsLocal != 0 && mCount == n))
    {
        if (mOwnsLocal != 0)
            delete[] mLocalSpheres;
        mLocalSpheres = new sSphere[static_cast<size_t>(n)];
    }
    if (mCount != n)
    {
        delete[] mSpheres;
        delete[] mPrevSpheres;
        mSpheres = new sSphere[static_cast<size_t>(n)];
        mPrevSpheres = new sSphere[static_cast<size_t>(n)];
    }
    mCount = n;
    mOwnsLocal = 1;
}

void cCollSkinSphere::SetSpheres(const sSphere* spheres, int32_t n)
{
    SetSphereCount(n);
    for (int32_t i = 0; i < mCount; ++i)
        mLocalSpheres[i] = spheres[i];
}

void cCollSkinSphere::FreeSpheres()
{
    delete[] mSpheres;
    delete[] mPrevSpheres;
    if (mOwnsLocal != 0)
        delete[] mLocalSpheres;
    mSpheres = mPrevSpheres = mLocalSpheres = nullptr;
    mCount = 0;
    mOwnsLocal = 0;
}
