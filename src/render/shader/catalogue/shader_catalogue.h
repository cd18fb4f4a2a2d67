#pragma once
// The one table of the game's shader data: the global registers, the shader sets with the registers each
// shader declares and the global registers it reads, and the materials of the custom-shader library. The
// data builder writes every shader data file from it, so the register file, the descriptors and the
// materials always agree.

#include "render/shader/global_register_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sShaderDataFile
{
    std::string mPath; ///< Relative to the data folder, with forward slashes
    std::vector<uint8_t> mBytes;
};

/// Reads a GLSL source of assets/shaders by its relative name; false when it is missing.
using ShaderSourceReader = std::function<bool(const std::string& name, std::string& text)>;

sGlobalRegisterFile ShaderCatalogueRegisters();

/// The register file, each shader set (and its "_sm2" twin for simple shaders), the custom-shader
/// materials and the 142 legacy shaders. False, naming the source, when a GLSL source is missing.
bool BuildShaderDataFiles(const ShaderSourceReader& read, std::vector<sShaderDataFile>& files, std::string* reason);
