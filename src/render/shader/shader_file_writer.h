#pragma once
// Writing the three shader files, for the data builder: a set's ".fxc" (register descriptions and GLSL
// sources), its ".shaders" (global registers and vertex inputs) and a material set's ".shaderinst".

#include "render/shader/sampler_pairs.h"
#include "render/shader/shader.h"

#include <cstdint>
#include <string>
#include <vector>

struct sShaderSource
{
    std::string mKey; ///< "0x%08x"
    std::vector<sShaderRegisterDescriptor> mVertexRegisters;
    std::string mVertexSource;
    std::vector<sShaderRegisterDescriptor> mPixelRegisters;
    std::string mPixelSource;
    std::vector<std::string> mVertexGlobals;
    std::vector<std::string> mPixelGlobals;
    std::vector<sVertexInput> mInputs;
};

/// One value of a material entry, of the float or sampler kind.
struct sMaterialValue
{
    std::string mRegister;
    uint32_t mKind = 2;         ///< eShaderRegisterKind
    std::vector<float> mFloats; ///< Four a register
    uint32_t mTextureId = 0xFFFFFFFFu;
    /// Pairs in the file's codes: state code, value code.
    std::vector<std::pair<uint32_t, uint32_t>> mSamplerCodes;
};

struct sMaterialRecord
{
    uint32_t mKey = 0;
    std::string mName;
    std::string mShaderKey;
    std::vector<sMaterialValue> mVertexValues;
    std::vector<sMaterialValue> mPixelValues;
};

std::vector<uint8_t> WriteFxcFile(const std::vector<sShaderSource>& shaders);
std::vector<uint8_t> WriteShadersFile(const std::vector<sShaderSource>& shaders);
std::vector<uint8_t> WriteShaderInstanceFile(const std::vector<sMaterialRecord>& materials);
