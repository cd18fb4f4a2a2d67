#pragma once
// The rider's pose: per bone a local translation and rotation, into which decoded frames are blended, and
// the bone matrices built from it. The local pose is kept between frames, so that a weighted blend eases
// from one posture into the next.
#include "anim/rider/rider_clips.h"

#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <cstdint>
#include <span>
#include <vector>

class cRiderSkeleton;

/// Interpolates unit quaternions along the shorter arc; nearly equal ones are interpolated linearly. The
/// result is normalised.
void RiderSlerp(Vector4& out, const Vector4& q1, const Vector4& q2, float t);

class cRiderPose
{
public:
    /// Sizes both matrix sets and the local pose (zeroed) for the skeleton, which must outlive the pose.
    void Init(const cRiderSkeleton& skeleton);

    /// Blends a decoded frame into the local pose: a weight of 1 or more takes the frame, a smaller one moves
    /// that far towards it. Mirrored, bone i takes its mirror bone's entry reflected through the plane
    /// x = 0. False, changing nothing, when the frame has fewer entries than the skeleton has bones.
    bool BlendFrom(std::span<const sRiderFrameEntry> entries, float weight, bool mirrored);
    /// Moves the local pose that far towards another pose of the same skeleton; false, changing nothing,
    /// when the other has another bone count.
    bool BlendPose(const cRiderPose& other, float weight);
    /// Builds every bone's matrix in the rider's space (parents first) and publishes them.
    void BuildMatrices();

    int32_t BoneCount() const { return static_cast<int32_t>(mTranslations.size()); }
    /// The published matrices, one per bone: bone space to the rider's space.
    std::span<const Matrix43> Matrices() const { return mPublished; }
    const Vector3& LocalTranslation(int32_t bone) const { return mTranslations[size_t(bone)]; }
    const Vector4& LocalRotation(int32_t bone) const { return mRotations[size_t(bone)]; }

private:
    const cRiderSkeleton* mSkeleton = nullptr;
    std::vector<Matrix43> mPublished;
    std::vector<Matrix43> mWorking;
    std::vector<Vector3> mTranslations;
    std::vector<Vector4> mRotations;
};
