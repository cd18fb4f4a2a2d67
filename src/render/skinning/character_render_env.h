#pragma once
// The render environments of skinned characters. Every one carries the six registers of a placed model and
// tells whether its character is skinned on the processor and whether it is shared by many characters (a
// shared environment is never deleted by a character). The graphics-card one adds the bones' two matrix
// arrays, the bind-to-joint and the joint-to-model matrices, as global registers.
#include "render/bucket/render_env.h"

#include "core/maths/matrix44.h"

#include <cstdint>
#include <span>

namespace SkinnedModel
{

class cAnimatedCharacterRenderEnv : public Pigmo2::cLocalRenderEnv
{
public:
    cAnimatedCharacterRenderEnv(uint32_t baseSlots, uint32_t extraSlots, bool cpu);
    /// Before drawing; the base does nothing.
    virtual void Apply() {}

    bool IsCpu() const { return mIsCpu; }
    bool IsShared() const { return mIsShared; }
    void SetShared(bool shared) { mIsShared = shared; }

private:
    bool mIsCpu;
    bool mIsShared = false;
};

class cAnimatedCharacterGpuRenderEnv : public cAnimatedCharacterRenderEnv
{
public:
    static constexpr uint32_t kBindSlot = kSlots;
    static constexpr uint32_t kJointSlot = kSlots + 1;
    /// The skinned vertex program's register room.
    static constexpr uint32_t kMaxBones = 48;

    /// extraSlots beyond the two bone arrays.
    explicit cAnimatedCharacterGpuRenderEnv(uint32_t extraSlots = 0);

    /// Writes matrices (transposed, four registers each) into the update half of a bone array; bones beyond
    /// kMaxBones are dropped.
    void WriteMatrices(uint32_t slot, std::span<const Matrix44> matrices);
};

class cAnimatedCharacterCpuRenderEnv : public cAnimatedCharacterRenderEnv
{
public:
    explicit cAnimatedCharacterCpuRenderEnv(uint32_t extraSlots = 0);
};

} // namespace SkinnedModel
