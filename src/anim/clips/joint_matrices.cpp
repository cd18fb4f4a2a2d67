#include "anim/clips/joint_matrices.h"

#include "anim/clips/pose.h"
#include "anim/clips/skeleton.h"

#include <algorithm>

namespace Vetrin
{

namespace
{

bool Masked(const cBoneMask* mask, int32_t bone)
{
    return mask == nullptr || mask->Test(uint32_t(bone));
}

template <class Parents>
void Chain(Matrix44* model, const Matrix44* local, const Parents& parents, int32_t count, const cBoneMask* mask)
{
    count = std::min<int32_t>(count, int32_t(parents.size()));
    if (count <= 0)
        return;
    if (Masked(mask, 0))
        model[0] = local[0];
    for (int32_t i = 1; i < count; ++i)
        if (Masked(mask, i))
            MatrixMultiply(model[i], local[i], model[parents[size_t(i)]]);
}

} // namespace

void cJointMatrices::Init(const cSkeleton& skeleton)
{
    InitCount(skeleton.BoneCount());
    mSkeleton = &skeleton;
}

void cJointMatrices::InitCount(int32_t count)
{
    Release();
    mCount = std::max(0, count);
    mOwned.assign(size_t(mCount), Matrix44());
    mMatrices = mOwned.data();
}

void cJointMatrices::InitExternal(int32_t count, Matrix44* storage)
{
    Release();
    mCount = std::max(0, count);
    mMatrices = storage;
}

void cJointMatrices::Release()
{
    mOwned.clear();
    mOwned.shrink_to_fit();
    mMatrices = nullptr;
    mSkeleton = nullptr;
    mCount = 0;
}

Matrix44& LocalMatrix(Matrix44& out, const sBoneTransform& bone)
{
    Matrix33 rotation;
    rotation.SetFromQuat(bone.mRotation);
    return out.FromRotationTranslation(rotation, bone.mTranslation);
}

void BuildJointMatrices(cJointMatrices& joints, const cPose& pose)
{
    const cSkeleton* skeleton = joints.Skeleton();
    if (skeleton == nullptr)
        return;
    const int32_t count = std::min({joints.Count(), pose.BoneCount(), skeleton->BoneCount()});
    const cBoneMask* mask = pose.Mask();
    const std::span<const int16_t> parents = skeleton->Parents();
    Matrix44 local;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!Masked(mask, i))
            continue;
        LocalMatrix(local, pose[i]);
        if (i == 0)
            joints[0] = local;
        else
            MatrixMultiply(joints[i], local, joints[parents[size_t(i)]]);
    }
}

void BuildLocalMatrices(Matrix44* out, const sBoneTransform* entries, int32_t count, const cBoneMask* mask)
{
    for (int32_t i = 0; i < count; ++i)
        if (Masked(mask, i))
            LocalMatrix(out[i], entries[i]);
}

void BuildLocalAndModelMatrices(Matrix44* local, Matrix44* model, const sBoneTransform* entries,
                                std::span<const int16_t> parents, int32_t count, const cBoneMask* mask)
{
    count = std::min<int32_t>(count, int32_t(parents.size()));
    BuildLocalMatrices(local, entries, count, mask);
    Chain(model, local, parents, count, mask);
}

void ChainMatrices(Matrix44* model, const Matrix44* local, std::span<const int16_t> parents, int32_t count,
                   const cBoneMask* mask)
{
    Chain(model, local, parents, count, mask);
}

void ChainMatricesInPlace(Matrix44* matrices, int32_t count, std::span<const int32_t> parents, const cBoneMask* mask)
{
    Chain(matrices, matrices, parents, count, mask);
}

void ChainMatricesFrom(Matrix44* out, const Matrix44* in, int32_t count, std::span<const int32_t> parents,
                       const cBoneMask* mask)
{
    Chain(out, in, parents, count, mask);
}

Matrix44& MatrixAdd(Matrix44& out, const Matrix44& a, const Matrix44& b)
{
    for (int r = 0; r < 4; ++r)
        out[r] = a[r] + b[r];
    return out;
}

Matrix44& MatrixSubtract(Matrix44& out, const Matrix44& a, const Matrix44& b)
{
    for (int r = 0; r < 4; ++r)
        out[r] = a[r] - b[r];
    return out;
}

Matrix44& MatrixScale(Matrix44& out, const Matrix44& a, float s)
{
    for (int r = 0; r < 4; ++r)
        out[r] = a[r] * s;
    return out;
}

void BlendMatrixSets(sMatrixArrayPair& out, const sMatrixArrayPair& a, const sMatrixArrayPair& b, int32_t count,
                     float fraction, const cBoneMask* mask, bool both)
{
    auto blend = [&](Matrix44* o, const Matrix44* x, const Matrix44* y) {
        for (int32_t i = 0; i < count; ++i)
        {
            if (!Masked(mask, i))
                continue;
            Matrix44 d;
            MatrixSubtract(d, y[i], x[i]);
            MatrixScale(d, d, fraction);
            MatrixAdd(o[i], x[i], d);
        }
    };
    blend(out.mFirst, a.mFirst, b.mFirst);
    if (both)
        blend(out.mSecond, a.mSecond, b.mSecond);
}

} // namespace Vetrin
