#include "frontend/track_map/spline_ribbon.h"

#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"

#include "core/debug_output.h"
#include "tweak/colour_tweak_variable.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>

namespace
{
struct sRibbonTweaks
{
    FloatTweakVariable mScaleY{1.0f, "newfrontend/3DSpline/05: Scale Y", 0.0f, 10.0f};
    FloatTweakVariable mShadowY{0.02f, "newfrontend/3DSpline/06: Shadow Position Y", -10.0f, 10.0f};
    FloatTweakVariable mShadowAlpha{0.5f, "newfrontend/3DSpline/07: Shadow Alpha", 0.0f, 1.0f};
    FloatTweakVariable mFringe{0.02016f, "newfrontend/3DSpline/08: Alias Width", 0.0f, 0.05f};
    FloatTweakVariable mLineAlpha{0.0f, "newfrontend/3DSpline/09: Line Alpha", 0.0f, 1.0f};
    FloatTweakVariable mPositionY{0.0f, "newfrontend/3DSpline/10: Position Y", -10.0f, 10.0f};
};
sRibbonTweaks gRibbon;
float gTrackColour[3] = {0.6275f, 0.6275f, 0.6275f};
ColourTweakVariable gTrackColourVariable("newfrontend/3DSpline/trackcolor/01: Track Colour", gTrackColour);

float PlanDistance(MenuPoint a, MenuPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}
} // namespace

void SplineLayout::Set(float offsetX, float offsetY, float rotationX, float rotationY, float scale, float width)
{
    OffsetX = offsetX, OffsetY = offsetY, RotationX = rotationX, RotationY = rotationY, Scale = scale, Width = width;
}

float c3DSpline::TotalLength() const
{
    if (!outline || outline->count == 0)
        return 0.0f;
    float length = 0.0f;
    for (int32_t i = 0; i < outline->count; ++i)
        length += PlanDistance(PlanPoint(i), PlanPoint((i + 1) % outline->count));
    return length;
}

Vector3 c3DSpline::PointAt(float fraction, float length) const
{
    if (!outline || outline->count == 0)
        return {};
    if (length < 0.0f)
        length = TotalLength();
    // The flags ask a hundredth either side of their place; past the line the lap starts again.
    if (fraction > 1.0f)
        fraction -= std::floor(fraction);
    const float target = fraction * length;
    const int32_t n = outline->count;
    float before = 0.0f;
    for (int32_t k = 0; k < n; ++k)
    {
        const int32_t j = (k + 1) % n;
        const float segment = PlanDistance(PlanPoint(k), PlanPoint(j));
        if (before + segment < target && k + 1 < n)
        {
            before += segment;
            continue;
        }
        const float g = segment > 0.0f ? (target - before) / segment : 0.0f;
        const MenuPoint a = PlanPoint(k), b = PlanPoint(j);
        return {-(a.x * (1.0f - g) + b.x * g), Height(k) * (1.0f - g) + Height(j) * g, a.y * (1.0f - g) + b.y * g};
    }
    return {};
}

float c3DSpline::NearestFraction(float x, float z) const
{
    const float total = TotalLength();
    if (total <= 0.0f)
        return 0.0f;
    int32_t nearest = 0;
    float best = 0.0f;
    for (int32_t i = 0; i < outline->count; ++i)
    {
        const float dx = PlanPoint(i).x - x, dz = PlanPoint(i).y - z;
        const float d = dx * dx + dz * dz;
        if (i == 0 || d < best)
            best = d, nearest = i;
    }
    float length = 0.0f;
    for (int32_t i = 0; i + 1 < nearest; ++i)
        length += PlanDistance(PlanPoint(i), PlanPoint(i + 1));
    return length / total;
}

bool c3DSpline::Highlighted(int32_t i, float lapFraction) const
{
    const float h = highlightStart, e = highlightEnd;
    if (h < 0.0f && e < 0.0f)
        return false;
    if (h <= lapFraction && lapFraction < e)
        return true;
    // A stretch over the start line.
    return h > e && (float(i) / float(outline->count) < e || lapFraction > h);
}

bool c3DSpline::BuildMesh(const TrackOutline* newOutline)
{
    outline = newOutline;
    vertexCount = 0;
    lineVertexCount = 0;
    if (!outline || outline->count == 0)
        return true;
    if (outline->count > kMaxPoints)
    {
        DebugPrintf("A track outline of %d points is more than a ribbon holds (%d): none is drawn\n", outline->count,
                    kMaxPoints);
        outline = nullptr;
        return false;
    }
    const float total = TotalLength();
    const float scale = layout.Scale;
    const float inner = layout.Width;
    const float outer = layout.Width + (scale > 0.0f ? gRibbon.mFringe.Value() / scale : 0.0f);
    const float heightScale = gRibbon.mScaleY.Value() * scale;
    const Colour highlight = KvHighlightColour();
    const int32_t n = outline->count;

    struct sEdges
    {
        MenuPoint left, right, fringeLeft, fringeRight;
    };
    auto edges = [&](int32_t i) {
        const MenuPoint p = PlanPoint(i), q = PlanPoint((i + 1) % n);
        const float dx = q.x - p.x, dz = q.y - p.y, length = std::hypot(dx, dz);
        const MenuPoint normal = length > 0.0f ? MenuPoint{-dz / length, dx / length} : MenuPoint{};
        return sEdges{{p.x + inner * normal.x, p.y + inner * normal.y},
                      {p.x - inner * normal.x, p.y - inner * normal.y},
                      {p.x + outer * normal.x, p.y + outer * normal.y},
                      {p.x - outer * normal.x, p.y - outer * normal.y}};
    };

    float running = 0.0f;
    sEdges here = edges(0);
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t j = (i + 1) % n;
        const sEdges next = j == 0 ? edges(0) : edges(j);
        running += PlanDistance(here.left, next.left);
        const float lapFraction = total > 0.0f ? running / total : 0.0f;
        float r = gTrackColour[0], g = gTrackColour[1], b = gTrackColour[2];
        if (Highlighted(i, lapFraction))
            r = highlight.r / 255.0f, g = highlight.g / 255.0f, b = highlight.b / 255.0f;

        auto emit = [&](MenuPoint p, int32_t point, float weight) {
            sSplineVertex& v = vertices[vertexCount++];
            v.x = -(scale * p.x);
            v.y = Height(point) * heightScale;
            v.z = scale * p.y;
            v.r = r, v.g = g, v.b = b;
            v.weight = weight;
        };
        // The band, then its left and right fringes, each fading to nothing at its outer edge.
        emit(here.left, i, 1), emit(next.left, j, 1), emit(here.right, i, 1);
        emit(here.right, i, 1), emit(next.left, j, 1), emit(next.right, j, 1);
        emit(here.left, i, 1), emit(next.left, j, 1), emit(here.fringeLeft, i, 0);
        emit(here.fringeLeft, i, 0), emit(next.left, j, 1), emit(next.fringeLeft, j, 0);
        emit(here.right, i, 1), emit(next.right, j, 1), emit(here.fringeRight, i, 0);
        emit(here.fringeRight, i, 0), emit(next.right, j, 1), emit(next.fringeRight, j, 0);
        here = next;
    }
    return true;
}

void c3DSpline::Project(bool shadow)
{
    matrices.Set(layout.RotationX, layout.RotationY, gRibbon.mPositionY.Value());
    const Matrix44 chain = SplineChain(matrices.lift, matrices.view, matrices.projection);
    const MenuPoint offset{layout.OffsetX, layout.OffsetY};
    const float dropY = shadow ? gRibbon.mShadowY.Value() : 0.0f;
    lineVertexCount = 0;
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        const sSplineVertex& v = vertices[i];
        const MenuPoint p = ProjectSplinePoint(chain, v.x, v.y + dropY, v.z, offset);
        if (shadow)
        {
            screen[i] = ScreenVertex(p, 0, 0, 0, v.weight * gRibbon.mShadowAlpha.Value());
            continue;
        }
        screen[i] = ScreenVertex(p, v.r, v.g, v.b, v.weight);
        // A line across the band at every outline point, from its left edge to its right.
        const int32_t corner = i % kVerticesPerPoint;
        if (corner == 0 || corner == 2)
            lines[lineVertexCount++] = ScreenVertex(p, 1, 1, 1, v.weight * gRibbon.mLineAlpha.Value());
    }
}

void c3DSpline::ProjectShadow()
{
    Project(true);
}

void c3DSpline::ProjectRibbon()
{
    Project(false);
}

bool c3DSpline::ScreenBounds(MenuPoint& min, MenuPoint& max) const
{
    if (vertexCount == 0)
        return false;
    min = max = {screen[0].x, screen[0].y};
    for (int32_t i = 1; i < vertexCount; ++i)
    {
        min = {std::min(min.x, screen[i].x), std::min(min.y, screen[i].y)};
        max = {std::max(max.x, screen[i].x), std::max(max.y, screen[i].y)};
    }
    return true;
}

void c3DSpline::Draw() const
{
    if (!UIBatch::EnterUntextured())
        return;
    for (int32_t i = 0; i + 2 < vertexCount; i += 3)
        PrimDrawTriangle(&screen[i], &screen[i + 1], &screen[i + 2]);
    for (int32_t i = 0; i + 1 < lineVertexCount; i += 2)
        PrimDrawLine(&lines[i], &lines[i + 1]);
}
