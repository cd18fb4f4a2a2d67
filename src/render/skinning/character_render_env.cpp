#include "render/skinning/character_render_env.h"

#include <algorithm>

namespace SkinnedModel
{

namespace
{
constexpr uint32_t kRegistersPerBone = 4;
} // namespace

cAnimatedCharacterRenderEnv::cAnimatedCharacterRenderEnv(uint32_t baseSlots, uint32_t extraSlots, bool cpu)
    : cLocalRenderEnv(baseSlots, extraSlots), mIsCpu(cpu)
{
}

cAnimatedCharacterGpuRenderEnv::cAnimatedCharacterGpuRenderEnv(uint32_t extraSlots)
    : cAnimatedCharacterRenderEnv(kSlots, 2 + extraSlots, false)
{
    SetName("character");
    BindGlobalRegister(kBindSlot, "bonebind_BindToJointMatrices");
    BindGlobalRegister(kJointSlot, "bonebind_JointToModelMatrices");
    // Room for every bone even without shader data, so that a pose can always be written.
    for (uint32_t buffer = 0; buffer < 2; ++buffer)
        for (uint32_t slot : {kBindSlot, kJointSlot})
            if (Value(slot, buffer).Count() < kMaxBones * kRegistersPerBone)
                Value(slot, buffer).Resize(kMaxBones * kRegistersPerBone);
}

void cAnimatedCharacterGpuRenderEnv::WriteMatrices(uint32_t slot, std::span<const Matrix44> matrices)
{
    Pigmo2::cShaderRegisterDataFloat& value = Written(slot);
    const uint32_t bones =
        std::min<uint32_t>({uint32_t(matrices.size()), kMaxBones, value.Count() / kRegistersPerBone});
    float* out = value.Values();
    for (uint32_t i = 0; i < bones; ++i, out += 16)
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                out[column * 4 + row] = matrices[i][row][column];
    value.Touch();
}

cAnimatedCharacterCpuRenderEnv::cAnimatedCharacterCpuRenderEnv(uint32_t extraSlots)
    : cAnimatedCharacterRenderEnv(kSlots, extraSlots, true)
{
    SetName("crowd");
}

} // namespace SkinnedModel
