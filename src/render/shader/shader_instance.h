#pragma once
// A material: a shader with values for the registers that no global register serves. Made from a record of
// a material file, or in code from a readable shader name.

#include "render/shader/shader_register_binding.h"

#include <cstdint>
#include <string>
#include <string_view>

class cShader;
class cShaderBytes;

class cShaderInstance
{
public:
    /// Empty, for the material reader to fill.
    cShaderInstance();
    /// From a readable shader name; without such a shader the instance stays without one and draws nothing.
    explicit cShaderInstance(std::string_view shaderName);
    ~cShaderInstance();
    cShaderInstance(const cShaderInstance&) = delete;
    cShaderInstance& operator=(const cShaderInstance&) = delete;

    /// Reads one material record. False when the bytes are damaged; the file must then stop.
    bool Read(cShaderBytes& bytes, Pigmo2::cTextureManager* textures);
    /// Binds the shader and uploads the values; false, binding nothing, for an instance without a shader.
    bool Apply();
    cShaderRegisterBinding* FindBinding(const std::string& name) const { return mBindings.Find(name); }

    uint32_t Id() const { return mId; }
    uint32_t Key() const { return mKey; }
    void SetKey(uint32_t key) { mKey = key; }
    const std::string& Name() const { return mName; }
    cShader* Shader() const { return mShader; }
    cShaderRegisterBindings& Bindings() { return mBindings; }
    /// True when every texture the material itself samples was read from a data file, whose alpha the data
    /// builder vouches for in the renderable's flags, or was painted by the game and found to have whole
    /// alpha. Any other texture made by the game (the stand-in for a missing texture) may hold any alpha.
    bool SamplesOnlyVouchedTextures() const;

private:
    bool ReadValues(cShaderBytes& bytes, eShaderStage stage, Pigmo2::cTextureManager* textures);

    uint32_t mId;
    cShaderRegisterBindings mBindings;
    cShader* mShader = nullptr;
    std::string mName;
    uint32_t mKey = 0;
};

/// The instance applied last, or null.
const cShaderInstance* LastAppliedInstance();
void ForgetAppliedInstance();
