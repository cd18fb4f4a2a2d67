#pragma once
// The vertex layout of the crowd's people as their model files store it: position, normal, four blend
// weights, four blend indices (as floats) and the atlas coordinates with the quadrant in the third component.
#include "render/geometry/vertex_declaration.h"

#include <array>
#include <cstdint>

namespace SkinnedModel
{

constexpr uint32_t kCrowdVertexStride = 72;

inline std::array<sVertexElementDesc, 5> CrowdVertexElements()
{
    constexpr uint32_t kFloat3 = 2, kFloat4 = 3;
    return {{{0, 0, kFloat3, 0, 0},
             {0, 12, kFloat3, 3, 0},
             {0, 24, kFloat4, 1, 0},
             {0, 40, kFloat4, 2, 0},
             {0, 56, kFloat4, 5, 0}}};
}

/// The batch's own layout: position, normal, atlas coordinates (32 bytes).
inline std::array<sVertexElementDesc, 3> CrowdBatchElements()
{
    constexpr uint32_t kFloat2 = 1, kFloat3 = 2;
    return {{{0, 0, kFloat3, 0, 0}, {0, 12, kFloat3, 3, 0}, {0, 24, kFloat2, 5, 0}}};
}

} // namespace SkinnedModel
