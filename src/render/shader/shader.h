#pragma once
// One compiled shader of a shader set: its vertex and pixel programs, the registers each stage declares, the
// global registers it reads and the vertex inputs it expects.

#include "render/shader/pixel_switches.h"
#include "render/shader/shader_register_binding.h"

#include <array>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Gfx
{
class cPixelProgram;
class cVertexProgram;
} // namespace Gfx

struct sShaderRegisterDescriptor
{
    std::string mName;
    uint32_t mKind = 0; ///< eShaderRegisterKind
    uint32_t mFirst = 0;
    uint32_t mRegisters = 0;
    bool mServed = false; ///< A binding of the shader or of an instance is linked to it
};

struct sVertexInput
{
    std::string mSemantic;
    uint32_t mWord = 0; ///< Stored as read
    uint32_t mUsage = 0;
    uint32_t mUsageIndex = 0;
};

class cShader
{
public:
    explicit cShader(std::string key);
    ~cShader();
    cShader(const cShader&) = delete;
    cShader& operator=(const cShader&) = delete;

    /// Sets the programs when the shader or the variant that the pixel switches choose changed, uploads
    /// its global bindings and the stage-wide globals.
    void Bind();

    const std::string& Key() const { return mKey; }
    /// Creation number: orders shaders where an order by address would differ from run to run.
    uint64_t Serial() const { return mSerial; }
    bool IsValid() const { return mValid; }
    const std::vector<sShaderRegisterDescriptor>& Descriptors(eShaderStage stage) const
    {
        return stage == eShaderStage::Vertex ? mVertexDescriptors : mPixelDescriptors;
    }
    /// The descriptor of that name in the stage's table, or null.
    sShaderRegisterDescriptor* FindDescriptor(eShaderStage stage, std::string_view name);
    /// Inserts by name; a second descriptor of a name is not added.
    void AddDescriptor(eShaderStage stage, sShaderRegisterDescriptor descriptor);
    cShaderRegisterBindings& GlobalBindings() { return mGlobalBindings; }
    std::vector<sVertexInput>& VertexInputs() { return mVertexInputs; }
    const std::vector<sVertexInput>& VertexInputs() const { return mVertexInputs; }
    /// pixelSource, when given, is the pixel program's text: the variants of the switches it names are made
    /// from it as they are first drawn.
    void SetPrograms(std::unique_ptr<Gfx::cVertexProgram> vertex, std::unique_ptr<Gfx::cPixelProgram> pixel,
                     std::string_view pixelSource = {});
    Gfx::cVertexProgram* VertexProgram() const { return mVertexProgram.get(); }
    Gfx::cPixelProgram* PixelProgram() const { return mPixelProgram.get(); }
    /// The pixel program drawn while those switches are on (bits by ePixelSwitch); the plain one where the
    /// source names none of them or its variant fails.
    Gfx::cPixelProgram* PixelProgramFor(uint32_t switches);

    /// Written by every draw that uses the shader.
    const void* mCurrentDeclaration = nullptr;

private:
    std::vector<sShaderRegisterDescriptor>& Table(eShaderStage stage)
    {
        return stage == eShaderStage::Vertex ? mVertexDescriptors : mPixelDescriptors;
    }

    std::string mKey;
    uint64_t mSerial;
    bool mValid = false;
    std::vector<sVertexInput> mVertexInputs;
    cShaderRegisterBindings mGlobalBindings;
    std::unique_ptr<Gfx::cVertexProgram> mVertexProgram;
    std::unique_ptr<Gfx::cPixelProgram> mPixelProgram;
    std::string mPixelSource;
    uint32_t mSwitchesNamed = 0;
    /// By the switches' bits; 0 is never used (the plain program)
    std::array<std::unique_ptr<Gfx::cPixelProgram>, kPixelSwitchVariants> mPixelVariants;
    std::array<bool, kPixelSwitchVariants> mVariantFailed{};
    std::vector<sShaderRegisterDescriptor> mVertexDescriptors; ///< By name
    std::vector<sShaderRegisterDescriptor> mPixelDescriptors;  ///< By name
};

/// Filters of repeated binds: a shader or material bound twice in a row is bound once. Both start on.
struct sShaderBindFilters
{
    bool mShader = true;
    bool mInstance = true;
};
sShaderBindFilters& ShaderBindFilters();
/// The shader bound last, or null; code that sets programs by other means forgets it.
const cShader* LastBoundShader();
void ForgetBoundShader();
