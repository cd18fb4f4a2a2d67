#pragma once
// What a program's GLSL source may use. The device puts the version line and these declarations in front of
// every source, so a source holds only its own functions, its samplers and main().
//
// Vertex programs
//   inputs      kvInPosition, kvInBlendWeight, kvInBlendIndices, kvInNormal, kvInColour0, kvInColour1,
//               kvInTangent, kvInBinormal, kvInTexCoord0 ... kvInTexCoord7 (all vec4). An input that the
//               vertex layout lacks reads (0, 0, 0, 1); a missing colour reads (1, 1, 1, 1).
//   registers   uniform vec4 kvVC[256]; uniform ivec4 kvVI[16]; uniform bool kvVB[16];
//               kvRows(first) is the mat4 whose columns are the registers first to first + 3, so that
//               `position * kvRows(0)` applies a matrix stored transposed, one row a register.
//   outputs     gl_Position in clip space with y up and z from 0 to w; kvColour0, kvColour1 (default 1 and 0)
//               and kvTex0 ... kvTex7 (default (0, 0, 0, 1)), all vec4.
// Pixel programs
//   inputs      kvColour0, kvColour1, kvTex0 ... kvTex7
//   registers   uniform vec4 kvPC[224]; uniform ivec4 kvPI[16]; uniform bool kvPB[16];
//   samplers    declare `uniform sampler2D kvSampler<N>;` (or samplerCube) for sampler N, 0 to 15
//   output      kvOut (vec4); the alpha test, when on, is applied to it afterwards.

#include "platform/gfx/types.h"

namespace Gfx
{

constexpr int kAttributeSlots = 16;

/// The vertex input an element feeds, or -1 for one that no program reads.
inline int AttributeSlot(eElementUsage usage, uint32_t index)
{
    switch (usage)
    {
    case eElementUsage::Position:
    case eElementUsage::PositionT: return index == 0 ? 0 : -1;
    case eElementUsage::BlendWeight: return index == 0 ? 1 : -1;
    case eElementUsage::BlendIndices: return index == 0 ? 2 : -1;
    case eElementUsage::Normal: return index == 0 ? 3 : -1;
    case eElementUsage::Colour: return index < 2 ? 4 + int(index) : -1;
    case eElementUsage::Tangent: return index == 0 ? 6 : -1;
    case eElementUsage::Binormal: return index == 0 ? 7 : -1;
    case eElementUsage::TexCoord: return index < 8 ? 8 + int(index) : -1;
    default: return -1;
    }
}

} // namespace Gfx
