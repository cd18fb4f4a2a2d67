#pragma once
// Model-space joint matrices built from a pose through a skeleton's parent table, and the matrix-array
// operations around them. Matrices are row-vector transforms: a bone's local matrix is the rotation of its
// quaternion with its translation as the fourth row, and model = local x model[parent]. Parents always
// precede their children, so one forward pass builds a whole set.

#include "anim/clips/bone_mask.h"
#include "anim/clips/bone_transform.h"

#include "core/maths/matrix44.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vetrin
{

class cPose;
class cSkeleton;

class cJointMatrices
{
public:
    cJointMatrices() = default;
    cJointMatrices(const cJointMatrices&) = delete;
    cJointMatrices& operator=(const cJointMatrices&) = delete;

    /// One identity matrix per bone of the skeleton, owned.
    void Init(const cSkeleton& skeleton);
    void InitCount(int32_t count);
    /// Over the caller's storage of count matrices, not owned; no skeleton.
    void InitExternal(int32_t count, Matrix44* storage);
    void Release();

    int32_t Count() const { return mCount; }
    const cSkeleton* Skeleton() const { return mSkeleton; }
    Matrix44* Matrices() { return mMatrices; }
    const Matrix44* Matrices() const { return mMatrices; }
    Matrix44& operator[](int32_t bone) { return mMatrices[bone]; }
    const Matrix44& operator[](int32_t bone) const { return mMatrices[bone]; }

private:
    int32_t mCount = 0;
    const cSkeleton* mSkeleton = nullptr;
    Matrix44* mMatrices = nullptr;
    std::vector<Matrix44> mOwned;
};

/// The local matrix of one bone transform.
Matrix44& LocalMatrix(Matrix44& out, const sBoneTransform& bone);

/// Builds the model matrix of every bone in the pose's mask; bones outside it keep their matrices. Needs
/// the skeleton the set was made from and covers the bones both have.
void BuildJointMatrices(cJointMatrices& joints, const cPose& pose);
/// out[i] = the local matrix of entry i for the masked bones (every bone for a null mask).
void BuildLocalMatrices(Matrix44* out, const sBoneTransform* entries, int32_t count, const cBoneMask* mask);
void BuildLocalAndModelMatrices(Matrix44* local, Matrix44* model, const sBoneTransform* entries,
                                std::span<const int16_t> parents, int32_t count, const cBoneMask* mask);
/// Parent-relative matrices into model space: model[0] = local[0], model[i] = local[i] x model[parent[i]].
void ChainMatrices(Matrix44* model, const Matrix44* local, std::span<const int16_t> parents, int32_t count,
                   const cBoneMask* mask);
void ChainMatricesInPlace(Matrix44* matrices, int32_t count, std::span<const int32_t> parents, const cBoneMask* mask);
void ChainMatricesFrom(Matrix44* out, const Matrix44* in, int32_t count, std::span<const int32_t> parents,
                       const cBoneMask* mask);

/// Element-wise operations on whole matrices.
Matrix44& MatrixAdd(Matrix44& out, const Matrix44& a, const Matrix44& b);
Matrix44& MatrixSubtract(Matrix44& out, const Matrix44& a, const Matrix44& b);
Matrix44& MatrixScale(Matrix44& out, const Matrix44& a, float s);

/// Two matrix arrays of one bone count (for instance local and model matrices).
struct sMatrixArrayPair
{
    Matrix44* mFirst = nullptr;
    Matrix44* mSecond = nullptr;
};

/// For each masked index below count: out = a + fraction x (b - a) element-wise in the first arrays, and in
/// the second arrays too when both is set.
void BlendMatrixSets(sMatrixArrayPair& out, const sMatrixArrayPair& a, const sMatrixArrayPair& b, int32_t count,
                     float fraction, const cBoneMask* mask, bool both);

} // namespace Vetrin
