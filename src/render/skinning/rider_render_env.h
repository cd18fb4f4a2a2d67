#pragma once
// The render environment of a rider drawn skinned on the graphics card: the six registers of every placed
// model, then the bones' skin matrices in "bonebind_JointToModelMatrices", four registers a bone (the
// columns of the row-vector matrix, as the skinned vertex program reads them). Both buffers are sized at
// construction, so writing a pose allocates nothing.
#include "render/bucket/render_env.h"

#include "core/maths/matrix43.h"

#include <cstdint>
#include <span>

namespace SkinnedModel
{

class cRiderRenderEnv : public Pigmo2::cLocalRenderEnv
{
public:
    static constexpr uint32_t kBoneSlot = kSlots;
    /// The skinned vertex program's register room.
    static constexpr uint32_t kMaxBones = 48;

    cRiderRenderEnv();

    /// Writes the skin matrices into the update half; bones beyond kMaxBones are dropped. False when the
    /// global register does not exist (no shader data loaded).
    bool WriteBoneMatrices(std::span<const Matrix43> skin);
    /// The skin matrix of a bone as the update half holds it, read back from its registers.
    Matrix43 WrittenBone(uint32_t bone);
};

} // namespace SkinnedModel
