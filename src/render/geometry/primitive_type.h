#pragma once
// Primitive types as the renderer and its files number them, and how many primitives a run of elements makes.

#include "platform/gfx/types.h"

#include <cstdint>

enum class ePrimitiveType : uint32_t
{
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
    Invalid = 0x7FFFFFFF,
};

/// File codes: 0 and 8 points, 1 lines, 2 line strip, 3 triangles, 4 fan, 5 strip; anything else Invalid.
ePrimitiveType PrimitiveTypeFromFileCode(uint32_t code);
/// -1 for an invalid type; a strip or fan of fewer than 2 elements gives a count below 1.
int32_t PrimitiveCountFromElements(ePrimitiveType type, uint32_t elements);
/// False for Invalid.
bool ToGfxPrimitive(ePrimitiveType type, Gfx::ePrimitive& out);
