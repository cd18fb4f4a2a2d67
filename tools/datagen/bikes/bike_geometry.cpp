#include "bikes/bike_geometry.h"

#include "rider_anim/rider_skeleton.h"

#include <algorithm>
#include <cmath>

namespace Bikes
{

using RenderFiles::sMeshGroup;
using RenderFiles::sMeshVertex;

/// The power of a lofted panel's section: below 1 squares it.
constexpr float kSectionPower = 0.55f;

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Unit(const Vector3& v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 1e-8f ? v * (1.0f / l) : Vector3(0, 1, 0);
}
float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// Adds a triangle facing the way its vertices' normals point: clockwise seen from the front, the
/// renderer's front faces.
void Face(sMeshGroup& g, uint32_t a, uint32_t b, uint32_t c)
{
    const Vector3& pa = g.mVertices[a].mPosition;
    const Vector3 n = Cross(g.mVertices[b].mPosition - pa, g.mVertices[c].mPosition - pa);
    const Vector3 want = g.mVertices[a].mNormal + g.mVertices[b].mNormal + g.mVertices[c].mNormal;
    if (Dot(n, want) > 0.0f)
        g.Triangle(a, c, b);
    else
        g.Triangle(a, b, c);
}
void FaceQuad(sMeshGroup& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    Face(g, a, b, c);
    Face(g, a, c, d);
}

uint32_t Vert(sMeshGroup& g, const Vector3& p, const Vector3& n, float u, float v)
{
    sMeshVertex vertex;
    vertex.mPosition = p;
    vertex.mNormal = Unit(n);
    vertex.mU = u;
    vertex.mV = v;
    return g.Add(vertex);
}

namespace
{
/// Two unit vectors across a unit axis.
void Across(const Vector3& axis, Vector3& s, Vector3& t)
{
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    s = Unit(Cross(axis, helper));
    t = Cross(axis, s);
}
} // namespace

/// A tube from a to b, radius ra to rb, with end caps.
void Tube(sMeshGroup& g, const Vector3& a, const Vector3& b, float ra, float rb, int sides, bool caps)
{
    const Vector3 axis = Unit(b - a);
    Vector3 s, t;
    Across(axis, s, t);
    const uint32_t first = uint32_t(g.mVertices.size());
    for (int i = 0; i <= sides; ++i)
    {
        const float angle = 2.0f * kPi * float(i) / float(sides) + kPi / float(sides);
        const Vector3 radial = s * std::cos(angle) + t * std::sin(angle);
        Vert(g, a + radial * ra, radial, float(i) / float(sides), 0.0f);
        Vert(g, b + radial * rb, radial, float(i) / float(sides), 1.0f);
    }
    for (int i = 0; i < sides; ++i)
    {
        const uint32_t k = first + uint32_t(2 * i);
        FaceQuad(g, k, k + 2, k + 3, k + 1);
    }
    if (!caps)
        return;
    for (int end = 0; end < 2; ++end)
    {
        const Vector3 centre = end ? b : a;
        const Vector3 n = end ? axis : axis * -1.0f;
        const float r = end ? rb : ra;
        const uint32_t mid = Vert(g, centre, n, 0.5f, 0.5f);
        const uint32_t ring = uint32_t(g.mVertices.size());
        for (int i = 0; i < sides; ++i)
        {
            const float angle = 2.0f * kPi * float(i) / float(sides) + kPi / float(sides);
            Vert(g, centre + (s * std::cos(angle) + t * std::sin(angle)) * r, n, 0.5f, 0.5f);
        }
        for (int i = 0; i < sides; ++i)
            Face(g, mid, ring + uint32_t(i), ring + uint32_t((i + 1) % sides));
    }
}

/// A bent pipe through the points, radius r, open at its ends: a ring at each point, square to the mean of
/// the segments that meet there.
void Pipe(sMeshGroup& g, const std::vector<Vector3>& points, float r, int sides)
{
    const size_t n = points.size();
    if (n < 2)
        return;
    Vector3 s, t;
    Across(Unit(points[1] - points[0]), s, t);
    const uint32_t first = uint32_t(g.mVertices.size());
    for (size_t i = 0; i < n; ++i)
    {
        const Vector3 in = Unit(points[i] - points[i == 0 ? 0 : i - 1]);
        const Vector3 out = Unit(points[std::min(i + 1, n - 1)] - points[i]);
        const Vector3 axis = i == 0 ? out : i + 1 == n ? in : Unit(in + out);
        // The ring's frame carried on from the last one, so that the pipe does not twist at a bend.
        s = Unit(s - axis * Dot(s, axis));
        t = Cross(axis, s);
        for (int k = 0; k <= sides; ++k)
        {
            const float angle = 2.0f * kPi * float(k) / float(sides);
            const Vector3 radial = s * std::cos(angle) + t * std::sin(angle);
            Vert(g, points[i] + radial * r, radial, float(k) / float(sides), float(i) / float(n - 1));
        }
    }
    const uint32_t ring = uint32_t(sides + 1);
    for (size_t i = 0; i + 1 < n; ++i)
        for (int k = 0; k < sides; ++k)
        {
            const uint32_t a = first + uint32_t(i) * ring + uint32_t(k);
            FaceQuad(g, a, a + 1, a + ring + 1, a + ring);
        }
}

/// A box from its centre, half sizes along its three unit axes.
void Block(sMeshGroup& g, const Vector3& c, const Vector3& ax, const Vector3& ay, const Vector3& az, const Vector3& h)
{
    const Vector3 axes[3] = {ax, ay, az};
    const float half[3] = {h.x, h.y, h.z};
    for (int f = 0; f < 3; ++f)
        for (int side = -1; side <= 1; side += 2)
        {
            const Vector3 n = axes[f] * float(side);
            const Vector3 du = axes[(f + 1) % 3] * half[(f + 1) % 3];
            const Vector3 dv = axes[(f + 2) % 3] * half[(f + 2) % 3];
            const Vector3 centre = c + n * half[f];
            const uint32_t a = Vert(g, centre - du - dv, n, 0, 0);
            const uint32_t b = Vert(g, centre + du - dv, n, 1, 0);
            const uint32_t d = Vert(g, centre + du + dv, n, 1, 1);
            const uint32_t e = Vert(g, centre - du + dv, n, 0, 1);
            FaceQuad(g, a, b, d, e);
        }
}
void Block(sMeshGroup& g, const Vector3& c, const Vector3& h)
{
    Block(g, c, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, h);
}

void Beam(sMeshGroup& g, const Vector3& a, const Vector3& b, const Vector3& up, float wa, float ha, float wb, float hb,
          bool caps)
{
    const Vector3 along = Unit(b - a);
    const Vector3 depth = Unit(up - along * Dot(up, along));
    const Vector3 width = Cross(depth, along);
    // The corners of each end, round the section: top left, top right, bottom right, bottom left.
    const auto corner = [&](const Vector3& centre, float w, float h, int k) {
        const float sx = k == 1 || k == 2 ? 1.0f : -1.0f, sy = k < 2 ? 1.0f : -1.0f;
        return centre + width * (sx * w) + depth * (sy * h);
    };
    for (int face = 0; face < 4; ++face)
    {
        const int k0 = face, k1 = (face + 1) % 4;
        const Vector3 n = face == 0 ? depth : face == 1 ? width : face == 2 ? depth * -1.0f : width * -1.0f;
        const uint32_t p = Vert(g, corner(a, wa, ha, k0), n, 0, 0);
        const uint32_t q = Vert(g, corner(a, wa, ha, k1), n, 1, 0);
        const uint32_t r = Vert(g, corner(b, wb, hb, k1), n, 1, 1);
        const uint32_t t = Vert(g, corner(b, wb, hb, k0), n, 0, 1);
        FaceQuad(g, p, q, r, t);
    }
    for (int end = 0; end < (caps ? 2 : 0); ++end)
    {
        const Vector3& centre = end ? b : a;
        const float w = end ? wb : wa, h = end ? hb : ha;
        const Vector3 n = end ? along : along * -1.0f;
        uint32_t k[4];
        for (int i = 0; i < 4; ++i)
            k[i] = Vert(g, corner(centre, w, h, i), n, 0.5f, 0.5f);
        FaceQuad(g, k[0], k[1], k[2], k[3]);
    }
}

/// The stations with `extra` smooth stations between each pair (Catmull-Rom through them).
std::vector<sStation> Smooth(const std::vector<sStation>& in, int extra)
{
    if (extra <= 0 || in.size() < 2)
        return in;
    std::vector<sStation> out;
    const auto at = [&](int i) { return in[size_t(std::clamp(i, 0, int(in.size()) - 1))]; };
    for (int i = 0; i + 1 < int(in.size()); ++i)
        for (int k = 0; k <= extra; ++k)
        {
            const float t = float(k) / float(extra + 1);
            const sStation p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            const auto cr = [t](float a, float b, float c, float d) {
                return 0.5f * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t +
                               (-a + 3 * b - 3 * c + d) * t * t * t);
            };
            out.push_back({cr(p0.mZ, p1.mZ, p2.mZ, p3.mZ), cr(p0.mBottom, p1.mBottom, p2.mBottom, p3.mBottom),
                           cr(p0.mTop, p1.mTop, p2.mTop, p3.mTop),
                           std::max(0.005f, cr(p0.mHalfWidth, p1.mHalfWidth, p2.mHalfWidth, p3.mHalfWidth))});
        }
    out.push_back(in.back());
    return out;
}

/// A rounded panel lofted through the stations; u runs round the section from the bottom (0) by the
/// right side (0.25), the top (0.5) and the left side (0.75); v runs from v0 at the first station to
/// v1 at the last. Both ends are closed.
void Loft(sMeshGroup& g, const std::vector<sStation>& stations, int sides, float v0, float v1, bool caps)
{
    const size_t n = stations.size();
    if (n < 2)
        return;
    const auto point = [](const sStation& s, float u) {
        const float a = 2.0f * kPi * u - 0.5f * kPi;
        const float c = std::cos(a), sn = std::sin(a);
        const float e = kSectionPower;
        const float mid = 0.5f * (s.mTop + s.mBottom), half = 0.5f * (s.mTop - s.mBottom);
        return Vector3(s.mHalfWidth * std::copysign(std::pow(std::fabs(c), e), c),
                       mid + half * std::copysign(std::pow(std::fabs(sn), e), sn), s.mZ);
    };
    const uint32_t first = uint32_t(g.mVertices.size());
    for (size_t i = 0; i < n; ++i)
    {
        const sStation& prev = stations[i == 0 ? 0 : i - 1];
        const sStation& next = stations[std::min(i + 1, n - 1)];
        for (int k = 0; k <= sides; ++k)
        {
            const float u = float(k) / float(sides);
            const float du = 1.0f / float(sides);
            const Vector3 p = point(stations[i], u);
            const Vector3 along = point(next, u) - point(prev, u);
            const Vector3 round = point(stations[i], u + du) - point(stations[i], u - du);
            Vector3 normal = Unit(Cross(round, along));
            const float mid = 0.5f * (stations[i].mTop + stations[i].mBottom);
            if (Dot(normal, Vector3(p.x, p.y - mid, 0.0f)) < 0.0f)
                normal = normal * -1.0f;
            Vert(g, p, normal, u, v0 + (v1 - v0) * float(i) / float(n - 1));
        }
    }
    const uint32_t ring = uint32_t(sides + 1);
    for (size_t i = 0; i + 1 < n; ++i)
        for (int k = 0; k < sides; ++k)
        {
            const uint32_t a = first + uint32_t(i) * ring + uint32_t(k);
            FaceQuad(g, a, a + 1, a + ring + 1, a + ring);
        }
    for (int end = 0; end < (caps ? 2 : 0); ++end)
    {
        const sStation& s = stations[end ? n - 1 : 0];
        const sStation& inner = stations[end ? n - 2 : 1];
        const Vector3 normal = Unit(Vector3(0, 0, s.mZ - inner.mZ));
        const uint32_t mid = Vert(g, {0, 0.5f * (s.mTop + s.mBottom), s.mZ}, normal, 0.5f, end ? v1 : v0);
        const uint32_t cap = uint32_t(g.mVertices.size());
        for (int k = 0; k < sides; ++k)
            Vert(g, point(s, float(k) / float(sides)), normal, float(k) / float(sides), end ? v1 : v0);
        for (int k = 0; k < sides; ++k)
            Face(g, mid, cap + uint32_t(k), cap + uint32_t((k + 1) % sides));
    }
}

Vector3 SteeringAxis(const sBikeShape& s)
{
    const float rake = s.mRakeDegrees * kPi / 180.0f;
    return {0.0f, std::cos(rake), -std::sin(rake)};
}
float ForkLength(const sBikeShape& s)
{
    return (s.mHeadHeight - s.mWheelRadius[0]) / SteeringAxis(s).y;
}
Vector3 FrontAxle(const sBikeShape& s)
{
    return {0.0f, s.mWheelRadius[0], 0.0f};
}
Vector3 RearAxle(const sBikeShape& s)
{
    return {0.0f, s.mWheelRadius[1], -s.mWheelbase};
}
Vector3 Head(const sBikeShape& s)
{
    return FrontAxle(s) + SteeringAxis(s) * ForkLength(s);
}
Vector3 Pivot(const sBikeShape& s)
{
    return {0.0f, s.mPivotY, s.mPivotZ};
}
float DiscOuterRadius(const sBikeShape& s, int wheel)
{
    // The rim sits inside the tyre's round section (BuildWheel's bulge of 1.05 half widths).
    const float bulge = 0.5f * s.mTyreWidth[wheel] * 1.05f;
    const float rim = s.mWheelRadius[wheel] - bulge - bulge * 0.75f;
    return wheel == 0 ? rim * 0.92f : rim * 0.62f;
}
float PanelSideX(const std::vector<sStation>& stations, float z, float y)
{
    for (size_t i = 0; i + 1 < stations.size(); ++i)
    {
        const sStation &a = stations[i], &b = stations[i + 1];
        if (z > a.mZ || z < b.mZ)
            continue;
        const float t = (a.mZ - z) / (a.mZ - b.mZ);
        const float bottom = a.mBottom + (b.mBottom - a.mBottom) * t, top = a.mTop + (b.mTop - a.mTop) * t;
        const float width = a.mHalfWidth + (b.mHalfWidth - a.mHalfWidth) * t;
        // Loft's section: x = w |cos|^e, y = mid + half |sin|^e.
        const float up = std::clamp(std::fabs(2.0f * y - top - bottom) / (top - bottom), 0.0f, 1.0f);
        const float sine = std::pow(up, 1.0f / kSectionPower);
        return width * std::pow(std::sqrt(std::max(0.0f, 1.0f - sine * sine)), kSectionPower);
    }
    return 0.0f;
}
Vector3 GripMiddle(float side)
{
    // The closed glove holds the grip a centimetre behind the knuckles and a little above them.
    const Vector3 knuckles = RiderAnim::Joint(RiderAnim::eJoint::FingersR).mBindPosition;
    return {side * (knuckles.x - 0.0025f), knuckles.y + 0.0045f, knuckles.z - 0.011f};
}
Vector3 BarEnd(const sBikeShape& s, const Vector3& root, float gripBack, float side)
{
    // grip = end - (end - root) * gripBack, solved for the end.
    return (GripMiddle(side) - Head(s) - root * gripBack) * (1.0f / (1.0f - gripBack));
}
Vector3 PegMiddle(float side)
{
    // The boot is a loft along the foot from the ankle to the ball, 0.045 m deep either side of that line
    // (rider_mesh); the peg sits square under it, its top 2 mm below the sole.
    const Vector3 ankle = RiderAnim::Joint(RiderAnim::eJoint::FootR).mBindPosition;
    const Vector3 ball = RiderAnim::Joint(RiderAnim::eJoint::ToesR).mBindPosition;
    const Vector3 along = Unit(ball - ankle), up(0.0f, 1.0f, 0.0f);
    const Vector3 down = Unit(along * Dot(along, up) - up);
    const Vector3 p = ball + down * (0.045f + 0.002f + kPegRadius);
    return {side * p.x, p.y, p.z};
}
Vector3 SilencerFront(const sBikeShape& s)
{
    // The swing arm's beam sits 0.04 m out from the tyre and is 0.02 m wide either side of its centre.
    return {0.5f * s.mTyreWidth[1] + 0.06f + s.mExhaust[4] + 0.01f, s.mExhaust[1], s.mExhaust[0]};
}
Vector3 SilencerBack(const sBikeShape& s)
{
    return SilencerFront(s) + Vector3(0.01f, s.mExhaust[3] - s.mExhaust[1], s.mExhaust[2] - s.mExhaust[0]);
}

} // namespace Bikes
