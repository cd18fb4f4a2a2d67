#pragma once
// One bone's local transform, the unit of every pose and of uncompressed clip keys, and the blend of two.

#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <cstdint>

namespace Vetrin
{

struct sBoneTransform
{
    Vector3 mTranslation;             ///< Relative to the parent bone
    float mUnused = 0.0f;             ///< Never read or written by sampling or blending
    Vector4 mRotation{0, 0, 0, 1.0f}; ///< Unit quaternion (x, y, z, w)
};
static_assert(sizeof(sBoneTransform) == 32);

/// How two keys are blended. Stored as 0-3 in files and command lists.
enum class eInterpolation : int32_t
{
    Step = 0,             ///< The nearer of the two, no blending
    Linear = 1,           ///< Translation and quaternion lerped along the shorter arc, not normalised
    NormalisedLinear = 2, ///< As Linear, then normalised
    Spherical = 3,        ///< Spherical along the shorter arc, normalised
};

/// out = a blended towards b by fraction f in the given mode; an unknown mode leaves out unchanged. out may
/// be a or b.
void BlendBoneTransform(sBoneTransform& out, const sBoneTransform& a, const sBoneTransform& b, float f,
                        eInterpolation mode);

/// Translation 0 and rotation identity for both transforms.
void ResetTransforms(sBoneTransform& a, sBoneTransform& b);
void ResetQuaternion(Vector4& q);

/// Root-motion component bits carried by clip blocks and animation states.
enum eRootMotionBits : int32_t
{
    kRootTranslationX = 0x100,
    kRootTranslationY = 0x200,
    kRootTranslationZ = 0x400,
    kRootRotation = 0x800,
    kRootMotionMask = 0xF00,
};

/// Copies the components of in that flags selects (the eRootMotionBits) into out.
void CopyBoneComponents(sBoneTransform& out, const sBoneTransform& in, int32_t flags);
/// flags with the root-motion bits of a and b added.
int32_t MergeComponentFlags(int32_t flags, int32_t a, int32_t b);

} // namespace Vetrin
