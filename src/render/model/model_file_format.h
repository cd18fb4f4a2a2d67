#pragma once
// The ".caff" model file: tag, version, header, geometries or vertex data, renderables each with their
// render items, and the model's bounds. Little-endian throughout.

#include <cstdint>

namespace Model
{

constexpr uint32_t kModelFileTag = 0x43414646; ///< "FFAC"
constexpr uint32_t kModelFileVersion = 31;
constexpr const char* kModelFileExtension = "caff";
/// Layout word of files that store geometries; any other value means vertex data.
constexpr uint32_t kGeometryLayout = 0xFFFFFFFF;
/// Top byte of an old-layout renderable word whose count is packed into the low 16 bits.
constexpr uint32_t kPackedCountMarker = 0xFF000000;
constexpr uint32_t kItemStartMarker = 0x00424553; ///< "SEB"
constexpr uint32_t kItemEndMarker = 0x00424545;   ///< "EEB"
constexpr uint32_t kNameCapacity = 256;
constexpr uint32_t kShaderNameCapacity = 4096;
constexpr uint32_t kDeclarationStreams = 16;
constexpr uint32_t kMaxDeclarationElements = 32;

} // namespace Model
