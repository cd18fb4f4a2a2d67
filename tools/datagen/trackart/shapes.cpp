#include "trackart/shapes.h"

#include <cmath>

namespace TrackArt
{

float Length3(const Vector3& v)
{
    return std::sqrt(Dot3(v, v));
}

Vector3 Unit(const Vector3& v)
{
    const float l = Length3(v);
    return l > 0.0f ? v * (1.0f / l) : Vector3(0, 1, 0);
}

void FaceSmooth(sMeshGroup& group, const Vector3 (&p)[4], const Vector3 (&n)[4], const sUv (&uv)[4],
                const uint32_t (&colour)[4], const Vector3& outward)
{
    // Front faces are those whose corners run counter-clockwise as seen: where the cross product of the
    // diagonals (p2 - p0) x (p3 - p1) points away from the viewer (it is robust to a corner that collapses).
    // The corners are stored in drawing order, four to a quad, so that the shared quad indices (0 1 2,
    // 0 2 3) draw them too.
    const Vector3 normal = Cross3(p[2] - p[0], p[3] - p[1]);
    static constexpr int kAsGiven[4] = {0, 1, 2, 3};
    static constexpr int kReversed[4] = {0, 3, 2, 1};
    const int* order = Dot3(normal, outward) <= 0.0f ? kAsGiven : kReversed;
    const uint32_t first = uint32_t(group.mVertices.size());
    for (int k = 0; k < 4; ++k)
    {
        const int i = order[k];
        group.Add({p[i], n[i], colour[i], uv[i].u, uv[i].v});
    }
    group.Quad(first, first + 1, first + 2, first + 3);
}

void Face(sMeshGroup& group, const Vector3 (&p)[4], const sUv (&uv)[4], uint32_t colour, const Vector3& outward)
{
    const Vector3 n = Unit(outward);
    FaceSmooth(group, p, {n, n, n, n}, uv, {colour, colour, colour, colour}, outward);
}

void Box(sMeshGroup& sides, sMeshGroup* top, const sBox& box)
{
    const Vector3 up(0, 1, 0);
    const Vector3 right = Unit(Vector3(box.mRight.x, 0, box.mRight.z));
    const Vector3 forward = Cross3(right, up); // right = up x forward
    const Vector3 hx = right * (box.mWidth * 0.5f);
    const Vector3 hz = forward * (box.mDepth * 0.5f);
    const Vector3 h = up * box.mHeight;
    const Vector3 b = box.mBase;
    const Vector3 corners[4] = {b - hx - hz, b + hx - hz, b + hx + hz, b - hx + hz};
    const sUv& a = box.mSideMin;
    const sUv& c = box.mSideMax;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3& p0 = corners[i];
        const Vector3& p1 = corners[(i + 1) % 4];
        Vector3 outward = (p0 + p1) * 0.5f - b;
        outward.y = 0.0f;
        Face(sides, {p0 + h, p1 + h, p1, p0}, {{a.u, a.v}, {c.u, a.v}, {c.u, c.v}, {a.u, c.v}}, box.mColour, outward);
    }
    if (box.mTop && top)
        Face(*top, {corners[0] + h, corners[1] + h, corners[2] + h, corners[3] + h},
             {{box.mTopMin.u, box.mTopMin.v},
              {box.mTopMax.u, box.mTopMin.v},
              {box.mTopMax.u, box.mTopMax.v},
              {box.mTopMin.u, box.mTopMax.v}},
             box.mColour, up);
}

void CrossedCards(sMeshGroup& group, const Vector3& base, float width, float height, float turn, const sUv& uvMin,
                  const sUv& uvMax, uint32_t colour, bool bothFaces)
{
    for (int card = 0; card < 2; ++card)
    {
        const float a = turn + float(card) * 1.5707963f;
        const Vector3 across(std::cos(a) * width * 0.5f, 0, std::sin(a) * width * 0.5f);
        const Vector3 normal(-std::sin(a), 0, std::cos(a));
        const Vector3 top(0, height, 0);
        const Vector3 p[4] = {base - across + top, base + across + top, base + across, base - across};
        const sUv uv[4] = {{uvMin.u, uvMin.v}, {uvMax.u, uvMin.v}, {uvMax.u, uvMax.v}, {uvMin.u, uvMax.v}};
        // Leaves are lit from above more than from the card's side.
        const Vector3 lean = Unit(normal + Vector3(0, 1.5f, 0));
        const Vector3 backLean = Unit(normal * -1.0f + Vector3(0, 1.5f, 0));
        FaceSmooth(group, p, {lean, lean, lean, lean}, uv, {colour, colour, colour, colour}, normal);
        if (bothFaces)
            FaceSmooth(group, p, {backLean, backLean, backLean, backLean}, uv, {colour, colour, colour, colour},
                       normal * -1.0f);
    }
}

} // namespace TrackArt
