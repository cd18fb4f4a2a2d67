#include "frontend/track_map/spline_projection.h"

#include "frontend/draw/ui_batch.h"

#include "core/maths/vector4.h"

#include <algorithm>
#include <cmath>

void sSplineMatrices::Set(float rotationX, float rotationY, float positionY)
{
    lift = Matrix44();
    lift[3] = {0.0f, positionY, 0.0f, 1.0f};
    Matrix33 turnY, tiltX, turn;
    turnY.SetRotationY(rotationY);
    tiltX.SetRotationX(rotationX);
    Matrix33Multiply(turn, turnY, tiltX);
    Matrix44 rotation;
    rotation.FromRotation(turn);
    Matrix44 away;
    away[3] = {0.0f, 0.0f, 10.0f, 1.0f};
    MatrixMultiply(view, rotation, away);
    projection = Matrix44();
    projection[2].w = 1.0f;
    projection[3].w = 0.0f;
}

Matrix44 SplineChain(const Matrix44& first, const Matrix44& view, const Matrix44& projection)
{
    Matrix44 firstView, chain;
    MatrixMultiply(firstView, first, view);
    MatrixMultiply(chain, firstView, projection);
    return chain;
}

MenuPoint ProjectSplinePoint(const Matrix44& chain, float x, float y, float z, MenuPoint offset, float* depthOut)
{
    Vector4 out;
    Matrix44TransformVector4(out, Vector4{x, y, z, 1.0f}, chain);
    if (depthOut)
        *depthOut = out.z;
    // A point at or behind the eye would divide by zero; the layouts keep everything well in front.
    const float w = std::abs(out.w) < 1.0e-4f ? 1.0e-4f : out.w;
    return {out.x / w + offset.x, out.y / w + offset.y};
}

uint8_t UnitToByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    return uint8_t(std::min(value, 1.0f) * 255.0f);
}

sUIVertex ScreenVertex(MenuPoint p, float r, float g, float b, float alpha)
{
    sUIVertex v;
    v.Set(p.x, p.y, UIBatch::Get().depth, UnitToByte(r), UnitToByte(g), UnitToByte(b), UnitToByte(alpha));
    return v;
}
