#pragma once
// Material sets (".shaderinst"): each material names its shader, the textures its samplers show (by the id
// of a texture in the model's texture file) and its constants. Constants that name a global register (the
// light colours and scattering terms) set that register when the first material that names them loads.

#include "render/shader/shader_file_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RenderFiles
{

struct sMaterialTexture
{
    std::string mRegister; ///< Sampler register, such as "track_surface_diffuse"
    std::string mTexture;  ///< Name of a texture of the model's texture file
    bool mClamp = false;   ///< Clamp at the edges; wrap otherwise
};

struct sMaterialConstant
{
    std::string mRegister;
    std::vector<float> mValues; ///< Four a register
};

struct sMaterialDesc
{
    std::string mName;
    std::string mShader;
    std::vector<sMaterialTexture> mTextures;
    std::vector<sMaterialConstant> mConstants;
};

/// The key a render item names the material by.
uint32_t MaterialKeyOf(const std::string& name);

sMaterialRecord MakeMaterialRecord(const sMaterialDesc& material);

std::vector<uint8_t> WriteMaterialSet(const std::vector<sMaterialDesc>& materials);

} // namespace RenderFiles
