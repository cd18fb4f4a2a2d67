#include "render/geometry/primitive_type.h"

ePrimitiveType PrimitiveTypeFromFileCode(uint32_t code)
{
    switch (code)
    {
    case 0:
    case 8: return ePrimitiveType::PointList;
    case 1: return ePrimitiveType::LineList;
    case 2: return ePrimitiveType::LineStrip;
    case 3: return ePrimitiveType::TriangleList;
    case 4: return ePrimitiveType::TriangleFan;
    case 5: return ePrimitiveType::TriangleStrip;
    default: return ePrimitiveType::Invalid;
    }
}

int32_t PrimitiveCountFromElements(ePrimitiveType type, uint32_t elements)
{
    const int32_t n = int32_t(elements & 0x7FFFFFFF);
    switch (type)
    {
    case ePrimitiveType::PointList: return n;
    case ePrimitiveType::LineList: return n / 2;
    case ePrimitiveType::LineStrip: return n - 1;
    case ePrimitiveType::TriangleList: return n / 3;
    case ePrimitiveType::TriangleStrip:
    case ePrimitiveType::TriangleFan: return n - 2;
    default: return -1;
    }
}

bool ToGfxPrimitive(ePrimitiveType type, Gfx::ePrimitive& out)
{
    switch (type)
    {
    case ePrimitiveType::PointList: out = Gfx::ePrimitive::Points; return true;
    case ePrimitiveType::LineList: out = Gfx::ePrimitive::Lines; return true;
    case ePrimitiveType::LineStrip: out = Gfx::ePrimitive::LineStrip; return true;
    case ePrimitiveType::TriangleList: out = Gfx::ePrimitive::Triangles; return true;
    case ePrimitiveType::TriangleStrip: out = Gfx::ePrimitive::TriangleStrip; return true;
    case ePrimitiveType::TriangleFan: out = Gfx::ePrimitive::TriangleFan; return true;
    default: return false;
    }
}
