#pragma once
// The library of named materials that code asks for by name (particles, droplets, crowds, liveries...),
// read from the material set "custom_shaders".

#include "render/shader/material_combo_manager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kCustomShaderSet = "custom_shaders";

class cShaderLibrary
{
public:
    cShaderLibrary();
    ~cShaderLibrary();
    cShaderLibrary(const cShaderLibrary&) = delete;
    cShaderLibrary& operator=(const cShaderLibrary&) = delete;

    /// Reads the texture file and the material set of that name and indexes the materials by name.
    void Load(std::string_view name);
    /// Takes a material set already read.
    void Adopt(std::unique_ptr<Pigmo2::cMaterialComboManager> materials);
    cShaderInstance* FindShader(std::string_view name) const;
    Pigmo2::cMaterialComboManager* Materials() const { return mMaterials.get(); }

private:
    struct sEntry
    {
        std::string mName;
        cShaderInstance* mInstance;
    };
    std::unique_ptr<Pigmo2::cTextureManager> mTextures;
    std::unique_ptr<Pigmo2::cMaterialComboManager> mMaterials;
    std::vector<sEntry> mByName; ///< Sized once; a later duplicate keeps the first
};

cShaderLibrary* ShaderLibrary();
