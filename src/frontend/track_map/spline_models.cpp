#include "frontend/track_map/spline_models.h"

#include "frontend/draw/ui_batch.h"

#include "tweak/colour_tweak_variable.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
struct sMarkerTweaks
{
    FloatTweakVariable mInnerRadius{0.0764f, "newfrontend/3Dspline/marker/01: Radius Inner", 0.0f, 0.3f};
    FloatTweakVariable mRadius{0.1f, "newfrontend/3Dspline/marker/02: Radius", 0.0f, 1.0f};
    FloatTweakVariable mHeight{0.059f, "newfrontend/3Dspline/marker/03: Height", 0.0f, 1.0f};
};
sMarkerTweaks gMarker;
float gMarkerInner[3] = {1.0f, 1.0f, 1.0f};
float gMarkerOuter[3] = {0.33f, 0.33f, 0.33f};
float gMarkerSide[3] = {0.0f, 0.0f, 0.0f};
ColourTweakVariable gMarkerInnerVariable("newfrontend/3Dspline/marker/colour/01: Inner", gMarkerInner);
ColourTweakVariable gMarkerOuterVariable("newfrontend/3Dspline/marker/colour/02: Outer", gMarkerOuter);
ColourTweakVariable gMarkerSideVariable("newfrontend/3Dspline/marker/colour/03: Side", gMarkerSide);

struct sFlagTweaks
{
    FloatTweakVariable mHeight{-0.2f, "newfrontend/3DSpline/Flag/02: Height", -0.2f, 0.0f};
    FloatTweakVariable mPoleWidth{0.013f, "newfrontend/3DSpline/Flag/03: Pole Width", 0.0f, 0.1f};
    IntTweakVariable mSectionsX{5, "newfrontend/3DSpline/Flag/TopBit/01: Sections X", 2, 10};
    IntTweakVariable mSectionsY{3, "newfrontend/3DSpline/Flag/TopBit/02: Sections Y", 2, 5};
    // The cloth's rows hang downward, so the default is negative: the range takes it in.
    FloatTweakVariable mRowHeight{-0.035f, "newfrontend/3DSpline/Flag/TopBit/03: Height", -0.1f, 0.1f};
};
sFlagTweaks gFlag;

constexpr int32_t kMarkerSteps = 20;
constexpr int32_t kPoleSteps = 10;
constexpr int32_t kPoleVertices = kPoleSteps * 6;

Vector3 Rim(float radius, float y, int32_t step, int32_t steps)
{
    const float angle = float(step) / float(steps) * 2.0f * std::numbers::pi_v<float>;
    return {radius * std::cos(angle), y, -radius * std::sin(angle)};
}
} // namespace

void cSplineModel::Emit(Vector3 p, float r, float g, float b)
{
    if (vertexCount >= kMaxVertices)
        return;
    sSplineVertex& v = vertices[vertexCount++];
    v.x = p.x, v.y = p.y, v.z = p.z, v.r = r, v.g = g, v.b = b, v.weight = 1.0f;
}

void cSplineModel::Project(const Matrix44& placement, const sSplineMatrices& matrices, MenuPoint offset)
{
    const Matrix44 chain = SplineChain(placement, matrices.view, matrices.projection);
    float depths[kMaxVertices];
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        const sSplineVertex& v = vertices[i];
        const MenuPoint p = ProjectSplinePoint(chain, v.x, v.y, v.z, offset, &depths[i]);
        screen[i] = ScreenVertex(p, v.r, v.g, v.b, VertexAlpha(v));
    }
    Projected(depths);
}

void cSplineModel::DrawRange(int32_t first, int32_t end) const
{
    end = std::min(end, vertexCount);
    for (int32_t i = first; i + 2 < end; i += 3)
        PrimDrawTriangle(&screen[i], &screen[i + 1], &screen[i + 2]);
}

void c3DSplineMarker::Build()
{
    vertexCount = 0;
    const float radius = gMarker.mRadius.Value(), inner = gMarker.mInnerRadius.Value();
    const float top = -gMarker.mHeight.Value();
    for (int32_t k = 0; k < kMarkerSteps; ++k)
    {
        const Vector3 a = Rim(radius, top, k, kMarkerSteps), b = Rim(radius, top, k + 1, kMarkerSteps);
        const Vector3 c = Rim(radius, 0.0f, k, kMarkerSteps), d = Rim(radius, 0.0f, k + 1, kMarkerSteps);
        for (const Vector3& p : {a, b, c, c, b, d})
            Emit(p, gMarkerOuter[0], gMarkerOuter[1], gMarkerOuter[2]);
    }
    const Vector3 centre{0.0f, top, 0.0f};
    for (int32_t k = 0; k < kMarkerSteps; ++k)
        for (const Vector3& p : {Rim(radius, top, k, kMarkerSteps), Rim(radius, top, k + 1, kMarkerSteps), centre})
            Emit(p, gMarkerSide[0], gMarkerSide[1], gMarkerSide[2]);
    for (int32_t k = 0; k < kMarkerSteps; ++k)
        for (const Vector3& p : {Rim(inner, top, k, kMarkerSteps), Rim(inner, top, k + 1, kMarkerSteps), centre})
            Emit(p, gMarkerInner[0], gMarkerInner[1], gMarkerInner[2]);
}

void c3DSplineFlag::Pole(Vector3 foot, float radius, float height)
{
    for (int32_t k = 0; k < kPoleSteps; ++k)
    {
        const Vector3 a = foot + Rim(radius, 0.0f, k, kPoleSteps), b = foot + Rim(radius, 0.0f, k + 1, kPoleSteps);
        const Vector3 c = a + Vector3{0.0f, height, 0.0f}, d = b + Vector3{0.0f, height, 0.0f};
        for (const Vector3& p : {a, b, c, c, b, d})
            Emit(p, 0.1f, 0.1f, 0.1f);
    }
}

void c3DSplineFlag::Build(Vector3 footA, Vector3 footB)
{
    vertexCount = 0;
    const float height = gFlag.mHeight.Value(), row = gFlag.mRowHeight.Value();
    Pole(footA, gFlag.mPoleWidth.Value(), height);
    Pole(footB, gFlag.mPoleWidth.Value(), height);
    const int32_t columns = gFlag.mSectionsX.Value(), rows = gFlag.mSectionsY.Value();
    auto at = [&](float t, float drop) {
        return Vector3{footA.x + (footB.x - footA.x) * t, footA.y + (footB.y - footA.y) * t + drop,
                       footA.z + (footB.z - footA.z) * t};
    };
    for (int32_t n = 0; n < columns; ++n)
        for (int32_t k = 0; k < rows; ++k)
        {
            const float t0 = float(n) / float(columns), t1 = float(n + 1) / float(columns);
            const float upper = height - float(k) * row, lower = upper - row;
            const float shade = (n + k) % 2 == 1 ? 1.0f : 0.0f;
            const Vector3 a = at(t0, upper), b = at(t1, upper), c = at(t0, lower), d = at(t1, lower);
            for (const Vector3& p : {a, b, c, c, b, d})
                Emit(p, shade, shade, shade);
        }
}

void c3DSplineFlag::Projected(const float* depths)
{
    firstPoleNear = vertexCount < 2 * kPoleVertices || !(depths[0] > depths[kPoleVertices]);
}

void c3DSplineFlag::DrawPart(int32_t part) const
{
    const int32_t nearFirst = firstPoleNear ? 0 : kPoleVertices;
    const int32_t farFirst = firstPoleNear ? kPoleVertices : 0;
    if (part == FlagPart::kFarPole)
        DrawRange(farFirst, farFirst + kPoleVertices);
    else if (part == FlagPart::kNearPole)
        DrawRange(nearFirst, nearFirst + kPoleVertices);
    else if (part == FlagPart::kCloth)
        DrawRange(2 * kPoleVertices, vertexCount);
}
