#pragma once
// The fixed set of legacy shaders: 89 pixel shaders, one per combination of texture blend modes (the id is
// the mode word, stage 0 in the lowest byte), and 53 vertex shaders, one per vertex layout and treatment (id
// bytes from the lowest: kind, texture count, selected or generated stage, fog).

#include <cstdint>
#include <span>

namespace Legacy
{

/// Elements of a legacy vertex layout, packed in stream 0 in the order listed.
enum class eLegacyElement : uint8_t
{
    kP,        ///< Position, 3 floats
    kP4,       ///< Position, 4 floats
    kN,        ///< Normal, 3 floats
    kCol,      ///< Colour
    kBI,       ///< Blend indices, 4 bytes
    kBW,       ///< Blend weights, 4 bytes
    kT2,       ///< Texture coordinates, 2 floats; numbered in order
    kF1Tex0,   ///< One float as texture coordinate 0
    kF1Tex1,   ///< One float as texture coordinate 1
    kF1Weight, ///< One float as blend weight
    kColTex0,  ///< A colour read as texture coordinate 0
};

struct sLegacyPixelShaderEntry
{
    const char* mName;
    uint32_t mId;
};

struct sLegacyVertexShaderEntry
{
    static constexpr uint32_t kMaxElements = 6;
    const char* mName;
    uint32_t mId;
    eLegacyElement mElements[kMaxElements];
    uint32_t mElementCount;
};

/// In their static order: the first of each is the fall-back ("gouraud", "flat").
std::span<const sLegacyPixelShaderEntry> LegacyPixelShaderTable();
std::span<const sLegacyVertexShaderEntry> LegacyVertexShaderTable();

/// Vertex-shader kinds, the first id byte.
enum class eLegacyVertexKind : uint8_t
{
    Flat = 1,
    Gouraud = 2,
    GouraudGenerated = 3,
    Wet = 4,
    WetGenerated = 5,
    Sunny = 6,
    SunnyGenerated = 7,
    Glass = 8,
    Lit = 9,
    Spec = 10,
    Bike = 11,
    Animated = 12,
    Shadow = 13,
    AnimatedShadow = 14,
    Toon = 15,
    AnimatedToon = 16,
    FaceMe = 17,
    WaterTrail = 18,
    Droplets = 19,
    Particles = 20,
    M3x2 = 21,
};

} // namespace Legacy
