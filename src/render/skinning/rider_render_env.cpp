#include "render/skinning/rider_render_env.h"

#include <algorithm>

namespace SkinnedModel
{

namespace
{
constexpr uint32_t kRegistersPerBone = 4;
} // namespace

cRiderRenderEnv::cRiderRenderEnv() : cLocalRenderEnv(kSlots, 1)
{
    SetName("rider");
    BindGlobalRegister(kBoneSlot, "bonebind_JointToModelMatrices");
    // Unbound (no shader data): the slot still holds room for the bones, so that the pose can be written.
    // Every bone starts as the identity, so that a vertex naming a bone beyond the skeleton stays where the
    // model put it.
    const Matrix43 identity[kMaxBones];
    for (uint32_t buffer = 0; buffer < 2; ++buffer)
    {
        if (Value(kBoneSlot, buffer).Count() < kMaxBones * kRegistersPerBone)
            Value(kBoneSlot, buffer).Resize(kMaxBones * kRegistersPerBone);
        SetBufferIndex(buffer);
        WriteBoneMatrices(identity);
    }
    SetBufferIndex(0);
}

bool cRiderRenderEnv::WriteBoneMatrices(std::span<const Matrix43> skin)
{
    Pigmo2::cShaderRegisterDataFloat& value = Written(kBoneSlot);
    const uint32_t bones = std::min<uint32_t>({uint32_t(skin.size()), kMaxBones, value.Count() / kRegistersPerBone});
    float* out = value.Values();
    for (uint32_t i = 0; i < bones; ++i, out += 16)
    {
        const Matrix43& m = skin[i];
        for (int column = 0; column < 3; ++column)
        {
            out[column * 4 + 0] = m.mRow[0][column];
            out[column * 4 + 1] = m.mRow[1][column];
            out[column * 4 + 2] = m.mRow[2][column];
            out[column * 4 + 3] = m.mTranslation[column];
        }
        out[12] = out[13] = out[14] = 0.0f;
        out[15] = 1.0f;
    }
    value.Touch();
    return TiedRegister(kBoneSlot) != nullptr;
}

Matrix43 cRiderRenderEnv::WrittenBone(uint32_t bone)
{
    Matrix43 m;
    const Pigmo2::cShaderRegisterDataFloat& value = Written(kBoneSlot);
    if ((bone + 1) * kRegistersPerBone > value.Count())
        return m;
    const float* in = value.Values() + bone * 16;
    for (int column = 0; column < 3; ++column)
    {
        m.mRow[0][column] = in[column * 4 + 0];
        m.mRow[1][column] = in[column * 4 + 1];
        m.mRow[2][column] = in[column * 4 + 2];
        m.mTranslation[column] = in[column * 4 + 3];
    }
    return m;
}

} // namespace SkinnedModel
