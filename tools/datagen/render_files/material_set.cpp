#include "render_files/material_set.h"

#include "render_files/texture_file.h"

#include "render/shader/shader_key.h"

namespace RenderFiles
{

namespace
{
// Kinds and sampler-state codes as material files store them.
constexpr uint32_t kFloatKind = 2;
constexpr uint32_t kSamplerKind = 3;
constexpr uint32_t kStateAddressU = 0;
constexpr uint32_t kStateAddressV = 1;
constexpr uint32_t kStateMagFilter = 4;
constexpr uint32_t kStateMinFilter = 5;
constexpr uint32_t kStateMipFilter = 6;
constexpr uint32_t kAddressWrap = 0;
constexpr uint32_t kAddressClamp = 2;
constexpr uint32_t kFilterLinear = 2;
} // namespace

uint32_t MaterialKeyOf(const std::string& name)
{
    return ShaderNameHash(name);
}

sMaterialRecord MakeMaterialRecord(const sMaterialDesc& material)
{
    sMaterialRecord record;
    record.mKey = MaterialKeyOf(material.mName);
    record.mName = material.mName;
    record.mShaderKey = ShaderKey(material.mShader);
    for (const sMaterialTexture& t : material.mTextures)
    {
        const uint32_t address = t.mClamp ? kAddressClamp : kAddressWrap;
        sMaterialValue value;
        value.mRegister = t.mRegister;
        value.mKind = kSamplerKind;
        value.mTextureId = TextureIdOf(t.mTexture);
        value.mSamplerCodes = {{kStateAddressU, address},
                               {kStateAddressV, address},
                               {kStateMagFilter, kFilterLinear},
                               {kStateMinFilter, kFilterLinear},
                               {kStateMipFilter, kFilterLinear}};
        record.mPixelValues.push_back(std::move(value));
    }
    for (const sMaterialConstant& c : material.mConstants)
    {
        sMaterialValue value;
        value.mRegister = c.mRegister;
        value.mKind = kFloatKind;
        value.mFloats = c.mValues;
        record.mPixelValues.push_back(std::move(value));
    }
    return record;
}

std::vector<uint8_t> WriteMaterialSet(const std::vector<sMaterialDesc>& materials)
{
    std::vector<sMaterialRecord> records;
    records.reserve(materials.size());
    for (const sMaterialDesc& m : materials)
        records.push_back(MakeMaterialRecord(m));
    return WriteShaderInstanceFile(records);
}

} // namespace RenderFiles
