#pragma once
// The small models that stand on a track ribbon: the puck that laps it and the chequered flag on two poles.
// Built once in model space (the ribbon's axes: negative y is up on screen), placed and projected by the
// ribbon's matrices and drawn as coloured triangles.

#include "frontend/track_map/spline_projection.h"

#include "core/maths/vector3.h"

#include <cstdint>

class cSplineModel
{
public:
    static constexpr int32_t kMaxVertices = 500;
    float alpha = 1.0f;

    /// Vertex times placement, then the ribbon's view and projection, moved by offset.
    void Project(const Matrix44& placement, const sSplineMatrices& matrices, MenuPoint offset);
    int32_t VertexCount() const { return vertexCount; }
    const sUIVertex& ScreenVertexAt(int32_t i) const { return screen[i]; }

protected:
    void Emit(Vector3 p, float r, float g, float b);
    void DrawRange(int32_t first, int32_t end) const;
    virtual float VertexAlpha(const sSplineVertex& v) const = 0;
    virtual void Projected(const float* depths) { (void)depths; }
    virtual ~cSplineModel() = default;

    sSplineVertex vertices[kMaxVertices];
    sUIVertex screen[kMaxVertices];
    int32_t vertexCount = 0;
};

/// The disc that shows a place on the lap: a wall, a dark cap and a light inner disc, 240 vertices.
class c3DSplineMarker : public cSplineModel
{
public:
    void Build();
    void Draw() const { DrawRange(0, vertexCount); }

private:
    float VertexAlpha(const sSplineVertex& v) const override { return v.weight * alpha; }
};

namespace FlagPart
{
constexpr int32_t kFarPole = 0;
constexpr int32_t kNearPole = 1;
constexpr int32_t kCloth = 2;
} // namespace FlagPart

/// Two poles at the given feet with a chequered cloth between their tops. Always opaque.
class c3DSplineFlag : public cSplineModel
{
public:
    void Build(Vector3 footA, Vector3 footB);
    /// FlagPart: the far pole goes before the marker, the near pole and cloth after it.
    void DrawPart(int32_t part) const;
    bool FirstPoleNear() const { return firstPoleNear; }

private:
    float VertexAlpha(const sSplineVertex&) const override { return 1.0f; }
    void Projected(const float* depths) override;
    void Pole(Vector3 foot, float radius, float height);

    bool firstPoleNear = true;
};
