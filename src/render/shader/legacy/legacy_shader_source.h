#pragma once
// GLSL of the legacy shaders, made from templates: the pixel shader combines its stages as the mode bytes
// say, the vertex shader transforms, lights and passes coordinates as its kind and layout say. The data
// builder writes these texts into the legacy shader files.

#include "render/shader/legacy/legacy_shader_table.h"

#include <string>

namespace Legacy
{

std::string LegacyPixelSource(uint32_t modeWord);
std::string LegacyVertexSource(const sLegacyVertexShaderEntry& shader);

/// Registers the vertex shaders read: the world-view-projection matrix, one row a register.
constexpr uint32_t kLegacyWorldViewProj = 9;
constexpr uint32_t kLegacyEye = 3;
constexpr uint32_t kLegacyFaceMe = 4;
constexpr uint32_t kLegacyAmbient = 6;
constexpr uint32_t kLegacyDiffuse = 7;
constexpr uint32_t kLegacyLightDir = 8;
constexpr uint32_t kLegacyFog = 13;
constexpr uint32_t kLegacyMisc = 14;
constexpr uint32_t kLegacyGenerated = 15;

} // namespace Legacy
