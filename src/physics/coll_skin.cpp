#include "physics/coll_skin.h"

#include "physics/snapshot_io.h"

#include <algorithm>
#include <cfloat>
#include <utility>

void cCollSkinSphere::ComputeCurrentSpheres()
{
    using MathsDetail::Lanes;
    using MathsDetail::tLanes;
    // Every skin moves every sub-step: the rotation and the box are written out here rather than called,
    // with the same arithmetic as Matrix33Transform and Box3::IncludeSphere (std::min and std::max keep
    // the box's corner unless the new value is strictly beyond it).
    const tLanes r0 = Lanes(mRotation.mRow[0]), r1 = Lanes(mRotation.mRow[1]), r2 = Lanes(mRotation.mRow[2]);
    const tLanes position = Lanes(mPosition);
    const Box3 empty = Box3{};
    tLanes lo = Lanes(empty.mMin), hi = Lanes(empty.mMax);
    for (int32_t i = 0; i < mCount; ++i)
    {
        const Vector3 v = mLocalSpheres[i].mCentre;
        const float r = mLocalSpheres[i].mRadius;
        const tLanes c = v.x * r0 + v.y * r1 + v.z * r2 + position;
        mSpheres[i].mCentre = Vector3(c[0], c[1], c[2]);
        mSpheres[i].mRadius = r;
        const tLanes below = c - r, above = c + r;
        lo = below < lo ? below : lo;
        hi = hi < above ? above : hi;
    }
    Box3 box = empty;
    box.mMin = Vector3(lo[0], lo[1], lo[2]);
    box.mMax = Vector3(hi[0], hi[1], hi[2]);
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
