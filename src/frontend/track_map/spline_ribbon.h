#pragma once
// A track outline as a tilted ribbon in menu space: a band of the track colour with soft edges on both sides,
// an optional highlighted stretch, cross lines at every point, or the same band in black as its shadow. The
// mesh is built in outline units times the layout's scale, projected when the layout moves and drawn every
// frame through the 2D batch.

#include "frontend/track_map/spline_projection.h"

#include "frontend/draw/shapes.h"

#include "core/maths/vector3.h"

#include <cstdint>

/// Where a ribbon sits on screen.
struct SplineLayout
{
    float OffsetX = 0.0f, OffsetY = 0.0f;     ///< Menu units, added after projection
    float RotationX = 0.0f, RotationY = 0.0f; ///< Radians
    float Scale = 0.005f;                     ///< Outline units to view units
    float Width = 15.0f;                      ///< Half the ribbon's width, outline units
    void Set(float offsetX, float offsetY, float rotationX, float rotationY, float scale, float width);
};

class c3DSpline
{
public:
    static constexpr int32_t kVerticesPerPoint = 18;
    static constexpr int32_t kMaxVertices = 4000;
    /// The most outline points one mesh holds; a longer outline gets no ribbon.
    static constexpr int32_t kMaxPoints = kMaxVertices / kVerticesPerPoint;

    SplineLayout layout;

    float TotalLength() const;
    /// The point at a lap fraction (wrapped into 0..1, a little below 0 running back along the first
    /// segment), x negated into the ribbon's axes, not yet scaled; the origin for an empty outline. length < 0
    /// uses the total length.
    Vector3 PointAt(float fraction, float length) const;
    /// The lap fraction up to the point before the one nearest to (x, z).
    float NearestFraction(float x, float z) const;

    /// False, with nothing to draw, for an outline longer than kMaxPoints.
    bool BuildMesh(const TrackOutline* outline);
    void ProjectShadow();
    void ProjectRibbon();
    void Draw() const;

    void SetHighlight(float start, float end) { highlightStart = start, highlightEnd = end; }
    void ClearHighlight() { highlightStart = highlightEnd = -1.0f; }
    float HighlightStart() const { return highlightStart; }
    float HighlightEnd() const { return highlightEnd; }

    const TrackOutline* Outline() const { return outline; }
    int32_t VertexCount() const { return vertexCount; }
    const sSplineVertex& MeshVertex(int32_t i) const { return vertices[i]; }
    const sUIVertex& ScreenVertexAt(int32_t i) const { return screen[i]; }
    int32_t LineVertexCount() const { return lineVertexCount; }
    const sSplineMatrices& Matrices() const { return matrices; }
    /// Bounds of the projected vertices; false when there are none.
    bool ScreenBounds(MenuPoint& min, MenuPoint& max) const;

private:
    void Project(bool shadow);
    MenuPoint PlanPoint(int32_t i) const { return outline->points[i]; }
    float Height(int32_t i) const { return outline->heights ? outline->heights[i] : 0.0f; }
    bool Highlighted(int32_t i, float lapFraction) const;

    sSplineVertex vertices[kMaxVertices];
    sUIVertex screen[kMaxVertices];
    int32_t vertexCount = 0;
    sUIVertex lines[kMaxVertices];
    int32_t lineVertexCount = 0;
    sSplineMatrices matrices;
    const TrackOutline* outline = nullptr;
    float highlightStart = -1.0f, highlightEnd = -1.0f;
};
