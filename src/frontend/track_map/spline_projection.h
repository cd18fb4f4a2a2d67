#pragma once
// The mesh vertex the track ribbon and the small models on it are built from, and the chain that takes
// them into menu space: a tilt, a push of 10 units away and a perspective divide by the pushed depth.

#include "frontend/draw/menu_space.h"

#include "core/maths/matrix44.h"
#include "render/legacy/primitive_batch.h"

#include <cstdint>

struct sSplineVertex
{
    float x = 0.0f, y = 0.0f, z = 0.0f; ///< Model units; negative y is up on screen
    float r = 0.0f, g = 0.0f, b = 0.0f; ///< 0..1
    float weight = 1.0f;                ///< Alpha weight: 1 on the ribbon, 0 on the outer edge of its fringe
};

/// The matrices of one spline: each is rebuilt from its layout before projecting.
struct sSplineMatrices
{
    Matrix44 lift;       ///< The ribbon's height on screen
    Matrix44 view;       ///< Tilt, then 10 units away
    Matrix44 projection; ///< w' = z
    /// lift, view and projection for the given tilt and height.
    void Set(float rotationX, float rotationY, float positionY);
};

/// v x chain, divided by w, moved by offset; depth is the 2D batch's. depthOut gets z before the divide.
MenuPoint ProjectSplinePoint(const Matrix44& chain, float x, float y, float z, MenuPoint offset,
                             float* depthOut = nullptr);
/// lift (or a model's placement) x view x projection.
Matrix44 SplineChain(const Matrix44& first, const Matrix44& view, const Matrix44& projection);

uint8_t UnitToByte(float value);
/// A projected vertex for the 2D batch's coloured triangles.
sUIVertex ScreenVertex(MenuPoint p, float r, float g, float b, float alpha);
