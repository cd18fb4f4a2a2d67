#include "rider/rider_mesh.h"

#include "race/custom_livery/leathers_pattern.h"
#include "render_files/mesh_builder.h"
#include "rider_anim/rider_skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace RiderMesh
{

namespace
{
using RiderAnim::eJoint;
using RiderAnim::JointTable;

constexpr float kPi = 3.14159265f;
constexpr uint32_t kTextureSide = kLeathersSide;
constexpr uint32_t kPaletteSide = kLeathersPaletteSide;
constexpr uint32_t kBlock = kLeathersBlock;
constexpr uint32_t kNumberLeft = kLeathersNumberLeft, kNumberTop = kLeathersNumberTop,
                   kNumberSide = kLeathersNumberSide;
constexpr int32_t kLevels = 3;
/// Bytes into a vertex of its colour, alpha in the top byte.
constexpr uint32_t kColourOffset = 24;
constexpr const char* kMaterial = "leathers";
constexpr const char* kCasterMaterial = "leathers_caster";
/// The leathers' tint: the palette is drawn in the colours it was painted in.
constexpr float kTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};

/// Per level: sides round a limb, and rings per bone.
constexpr int32_t kSides[kLevels] = {12, 8, 5};
constexpr int32_t kRings[kLevels] = {5, 3, 2};

/// How a cut differs from the racing leathers.
struct sCutShape
{
    float mHelmetWidth = 0.92f, mHelmetLength = 1.08f, mHelmetLow = 0.9f; ///< Of the shell's radius
    float mChinBar = 1.0f;                                                ///< Of the racing chin bar's reach
    bool mWideVisor = false;                                              ///< Tinted, from cheek to cheek, no rim
    float mSleeve = 1.0f;                                                 ///< Of the racing sleeves' radii
    float mShoulder = 1.0f;                                               ///< Of the racing shoulder armour's size
    bool mElbowPads = false;  ///< Armour over the elbows at the finer levels
    bool mKneeSliders = true; ///< On the finest level
    eRiderCut mCut = eRiderCut::Racing;
};

sCutShape ShapeOf(eRiderCut cut)
{
    sCutShape shape;
    shape.mCut = cut;
    if (cut == eRiderCut::StreetRacer)
    {
        shape.mHelmetWidth = 0.98f;
        shape.mHelmetLength = 1.01f;
        shape.mHelmetLow = 0.96f;
        shape.mChinBar = 0.55f;
    }
    else if (cut == eRiderCut::StreetFighter)
    {
        shape.mHelmetWidth = 0.95f;
        shape.mHelmetLength = 1.04f;
        shape.mChinBar = 0.8f;
        shape.mWideVisor = true;
        shape.mSleeve = 1.18f;
        shape.mShoulder = 1.2f;
        shape.mElbowPads = true;
        shape.mKneeSliders = false;
    }
    return shape;
}

struct sInfluence
{
    uint8_t mBones[4] = {};
    float mWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};

sInfluence Rigid(eJoint bone)
{
    sInfluence i;
    i.mBones[0] = uint8_t(bone);
    return i;
}

sInfluence Blend(eJoint a, eJoint b, float wb)
{
    sInfluence i;
    i.mBones[0] = uint8_t(a);
    i.mBones[1] = uint8_t(b);
    i.mWeights[0] = 1.0f - wb;
    i.mWeights[1] = wb;
    return i;
}

struct sVertex
{
    Vector3 mPosition;
    Vector3 mNormal;
    float mU = 0.0f, mV = 0.0f;
    sInfluence mInfluence;
};

/// One ring of a loft: an ellipse square to the loft's axis.
struct sRing
{
    Vector3 mCentre;
    float mHalfWidth = 0.0f; ///< Along the ring's side axis
    float mHalfDepth = 0.0f;
    sInfluence mInfluence;
};

/// The paint of a point round a ring: angle 0 points along the ring's side axis.
using PaintOf = ePaint (*)(float angle, float along, float side);

class cMesh
{
public:
    std::vector<uint8_t> mVertices;
    std::vector<uint16_t> mIndices;
    size_t mTriangles = 0;
    RenderFiles::sBounds mBounds;

    uint32_t VertexCount() const { return uint32_t(mVertices.size() / kVertexStride); }

    /// A quad of four fresh vertices in one paint. Triangles turn their front to the renderer as it culls, so
    /// that the rider, a closed body, is drawn one-sided.
    void Quad(const sVertex (&v)[4], ePaint paint)
    {
        const uint32_t base = VertexCount();
        for (const sVertex& corner : v)
            Put(corner, paint);
        for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
            mIndices.push_back(uint16_t(base + i));
        mTriangles += 2;
    }
    /// A quad of four fresh vertices whose texture coordinates are their own.
    void QuadMapped(const sVertex (&v)[4])
    {
        const uint32_t base = VertexCount();
        for (const sVertex& corner : v)
            Put(corner, corner.mU, corner.mV);
        for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
            mIndices.push_back(uint16_t(base + i));
        mTriangles += 2;
    }
    void Triangle(const sVertex& a, const sVertex& b, const sVertex& c, ePaint paint)
    {
        const uint32_t base = VertexCount();
        for (const sVertex* v : {&a, &b, &c})
            Put(*v, paint);
        for (uint32_t i : {0u, 2u, 1u})
            mIndices.push_back(uint16_t(base + i));
        ++mTriangles;
    }

private:
    void Put(const sVertex& v, ePaint paint)
    {
        float u, t;
        PaintUv(paint, u, t);
        Put(v, u, t);
    }
    void Put(const sVertex& v, float u, float t)
    {
        const float floats[6] = {v.mPosition.x, v.mPosition.y, v.mPosition.z, v.mNormal.x, v.mNormal.y, v.mNormal.z};
        Append(floats, sizeof floats);
        const uint32_t white = 0xFFFFFFFFu;
        Append(&white, 4);
        const float uv[2] = {u, t};
        Append(uv, sizeof uv);
        Append(v.mInfluence.mWeights, 16);
        Append(v.mInfluence.mBones, 4);
        mBounds.Add(v.mPosition);
    }
    void Append(const void* data, size_t bytes)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        mVertices.insert(mVertices.end(), p, p + bytes);
    }
};

/// The triangles of indices [first, first + count), each corner moved onto the first vertex of the same place
/// and bones: the quads' own vertices differ only in normal and paint, which a depth map never reads, and
/// a software renderer skins every vertex it is given.
std::vector<uint16_t> WeldedCorners(const cMesh& mesh, size_t first, size_t count)
{
    constexpr size_t kWeightsAt = 36; // Position at 0; weights and bones from here to the vertex's end
    std::map<std::string, uint16_t> firstOf;
    std::vector<uint16_t> out;
    out.reserve(count);
    for (size_t i = first; i < first + count; ++i)
    {
        const uint16_t v = mesh.mIndices[i];
        const uint8_t* p = mesh.mVertices.data() + size_t(v) * kVertexStride;
        std::string key(reinterpret_cast<const char*>(p), 12);
        key.append(reinterpret_cast<const char*>(p + kWeightsAt), kVertexStride - kWeightsAt);
        out.push_back(firstOf.emplace(std::move(key), v).first->second);
    }
    return out;
}

/// Moves each corner of indices [first, first + count) onto the first vertex equal to it in every byte: the
/// quads of a loft put four vertices of their own, and neighbours of one paint repeat each other's. The
/// picture is the same; a software renderer skins each vertex once instead of once for each quad.
void ShareIdenticalCorners(cMesh& mesh, size_t first, size_t count)
{
    std::map<std::string, uint16_t> firstOf;
    for (size_t i = first; i < first + count; ++i)
    {
        uint16_t& v = mesh.mIndices[i];
        const char* p = reinterpret_cast<const char*>(mesh.mVertices.data() + size_t(v) * kVertexStride);
        v = firstOf.emplace(std::string(p, kVertexStride), v).first->second;
    }
}

Vector3 Bind(eJoint joint)
{
    return JointTable()[size_t(joint)].mBindPosition;
}

Vector3 Normalised(Vector3 v)
{
    v.NormaliseSafe();
    return v;
}

/// Side and depth axes square to an axis; the side axis leans towards the rider's right.
void RingAxes(const Vector3& axis, Vector3& side, Vector3& depth)
{
    Vector3 reference(1.0f, 0.0f, 0.0f);
    if (std::fabs(Vector3Dot(reference, axis)) > 0.9f)
        reference = Vector3(0.0f, 0.0f, 1.0f);
    side = Normalised(reference - axis * Vector3Dot(reference, axis));
    Vector3Cross(depth, axis, side);
    depth = Normalised(depth);
}

/// A loft through rings, the axis at each ring along its neighbours; capped at both ends.
void Loft(cMesh& mesh, const std::vector<sRing>& rings, int32_t sides, PaintOf paintOf, float sideSign)
{
    const size_t n = rings.size();
    std::vector<std::vector<sVertex>> points(n);
    std::vector<Vector3> axes(n);
    for (size_t r = 0; r < n; ++r)
    {
        const Vector3 ahead = rings[std::min(r + 1, n - 1)].mCentre;
        const Vector3 behind = rings[r > 0 ? r - 1 : 0].mCentre;
        axes[r] = Normalised(ahead - behind);
        Vector3 side, depth;
        RingAxes(axes[r], side, depth);
        for (int32_t s = 0; s <= sides; ++s)
        {
            const float a = 2.0f * kPi * float(s) / float(sides);
            const float c = std::cos(a), sn = std::sin(a);
            sVertex v;
            v.mPosition = rings[r].mCentre + side * (rings[r].mHalfWidth * c) + depth * (rings[r].mHalfDepth * sn);
            v.mNormal = Normalised(side * (c / rings[r].mHalfWidth) + depth * (sn / rings[r].mHalfDepth));
            v.mInfluence = rings[r].mInfluence;
            points[r].push_back(v);
        }
    }
    for (size_t r = 0; r + 1 < n; ++r)
        for (int32_t s = 0; s < sides; ++s)
        {
            const float angle = 2.0f * kPi * (float(s) + 0.5f) / float(sides);
            const float along = (float(r) + 0.5f) / float(n - 1);
            const sVertex quad[4] = {points[r][size_t(s)], points[r][size_t(s + 1)], points[r + 1][size_t(s + 1)],
                                     points[r + 1][size_t(s)]};
            mesh.Quad(quad, paintOf(angle, along, sideSign));
        }
    // Caps: fans round each end's centre.
    for (size_t end : {size_t(0), n - 1})
    {
        sVertex centre;
        centre.mPosition = rings[end].mCentre;
        centre.mNormal = end == 0 ? -axes[end] : axes[end];
        centre.mInfluence = rings[end].mInfluence;
        for (int32_t s = 0; s < sides; ++s)
        {
            sVertex a = points[end][size_t(s)], b = points[end][size_t(s + 1)];
            a.mNormal = b.mNormal = centre.mNormal;
            mesh.Triangle(centre, a, b,
                          paintOf(2.0f * kPi * (float(s) + 0.5f) / float(sides), end == 0 ? 0.0f : 1.0f, sideSign));
        }
    }
}

/// Rings along one bone from joint a to joint b, blending into the parent bone at the start and into the
/// next bone at the end. Radii go from (w0, d0) to (w1, d1).
void AddBoneRings(std::vector<sRing>& rings, eJoint bone, eJoint parentBone, eJoint nextBone, const Vector3& a,
                  const Vector3& b, float w0, float d0, float w1, float d1, int32_t count, bool first)
{
    for (int32_t i = first ? 0 : 1; i <= count; ++i)
    {
        const float f = float(i) / float(count);
        sRing ring;
        ring.mCentre = a + (b - a) * f;
        ring.mHalfWidth = w0 + (w1 - w0) * f;
        ring.mHalfDepth = d0 + (d1 - d0) * f;
        if (f < 0.25f && parentBone != bone)
            ring.mInfluence = Blend(bone, parentBone, 0.5f * (0.25f - f) / 0.25f);
        else if (f > 0.75f && nextBone != bone)
            ring.mInfluence = Blend(bone, nextBone, 0.5f * (f - 0.75f) / 0.25f);
        else
            ring.mInfluence = Rigid(bone);
        rings.push_back(ring);
    }
}

ePaint LimbPaint(float angle, float, float side)
{
    // The stripe runs down the outer side of each limb.
    const float outer = side > 0.0f ? 0.0f : kPi;
    float d = std::fabs(angle - outer);
    d = std::min(d, 2.0f * kPi - d);
    return d < 0.45f ? ePaint::Stripe : ePaint::Leathers;
}

ePaint TorsoPaint(float angle, float along, float)
{
    // A narrow stripe down each side, which only the finest level is round enough to hold, and a darker
    // band at the waist.
    if (along > 0.1f && along < 0.2f)
        return ePaint::Dark;
    return std::fabs(std::cos(angle)) > 0.97f ? ePaint::Stripe : ePaint::Leathers;
}

ePaint DarkPaint(float, float, float)
{
    return ePaint::Dark;
}

ePaint LeathersPaint(float, float, float)
{
    return ePaint::Leathers;
}

/// The torso's half width and depth at the lower spine (the waist), the middle spine and the chest.
constexpr float kWaist[2] = {0.14f, 0.105f}, kRibs[2] = {0.168f, 0.115f}, kChest[2] = {0.205f, 0.125f};

/// The torso's rings: hips to lower spine, on up the spine's bones to the chest, the neck and the head;
/// each bone has `rings` rings (the hips' bone one more), so that bone b ends at ring (b + 1) x rings.
std::vector<sRing> TorsoRings(int32_t rings)
{
    std::vector<sRing> r;
    const Vector3 hips = Bind(eJoint::Pelvis) + Vector3(0.0f, -0.08f, -0.02f);
    AddBoneRings(r, eJoint::Pelvis, eJoint::Pelvis, eJoint::SpineLower, hips, Bind(eJoint::SpineLower), 0.165f, 0.125f,
                 kWaist[0], kWaist[1], rings, true);
    AddBoneRings(r, eJoint::SpineLower, eJoint::Pelvis, eJoint::SpineMiddle, Bind(eJoint::SpineLower),
                 Bind(eJoint::SpineMiddle), kWaist[0], kWaist[1], kRibs[0], kRibs[1], rings, false);
    AddBoneRings(r, eJoint::SpineMiddle, eJoint::SpineLower, eJoint::Chest, Bind(eJoint::SpineMiddle),
                 Bind(eJoint::Chest), kRibs[0], kRibs[1], kChest[0], kChest[1], rings, false);
    AddBoneRings(r, eJoint::Chest, eJoint::SpineMiddle, eJoint::Neck, Bind(eJoint::Chest), Bind(eJoint::Neck),
                 kChest[0], kChest[1], 0.07f, 0.07f, rings, false);
    AddBoneRings(r, eJoint::Neck, eJoint::Chest, eJoint::Head, Bind(eJoint::Neck), Bind(eJoint::Head), 0.06f, 0.06f,
                 0.055f, 0.055f, 1, false);
    return r;
}

int32_t TorsoRingsPerBone(int32_t level)
{
    return level == 0 ? 3 : std::max(1, kRings[level] / 2);
}

void AddTorso(cMesh& mesh, int32_t level)
{
    Loft(mesh, TorsoRings(TorsoRingsPerBone(level)), kSides[level] + 4, TorsoPaint, 1.0f);
}

/// Where a logo panel lies on a lofted body: between two fractional ring indexes, round an angle of the
/// rings (pi/2 straight back, 3 pi/2 straight ahead), and which texels it shows.
struct sPanelPlace
{
    float mFromRing, mToRing;
    float mCentre, mHalfAngle;  ///< Radians
    int32_t mLeft, mTop, mSide; ///< Texels of the leathers sheet; the top towards the higher rings
};

/// A panel a few millimetres off a body lofted through rings, following the loft's own ellipses, so that
/// a logo mapped on it sits on the leathers.
void AddRingPanel(cMesh& mesh, const std::vector<sRing>& rings, const sPanelPlace& place, int32_t level)
{
    constexpr float kStandOff = 0.004f; ///< Metres off the body
    const int32_t rows = level == 0 ? 6 : 3, cols = level == 0 ? 6 : 3;
    const size_t n = rings.size();
    const auto onRing = [&](size_t r, float a, Vector3& position, Vector3& normal) {
        const Vector3 axis = Normalised(rings[std::min(r + 1, n - 1)].mCentre - rings[r > 0 ? r - 1 : 0].mCentre);
        Vector3 side, depth;
        RingAxes(axis, side, depth);
        const float c = std::cos(a), sn = std::sin(a);
        position = rings[r].mCentre + side * (rings[r].mHalfWidth * c) + depth * (rings[r].mHalfDepth * sn);
        normal = Normalised(side * (c / rings[r].mHalfWidth) + depth * (sn / rings[r].mHalfDepth));
    };
    const auto point = [&](int32_t row, int32_t col) {
        const float at = place.mFromRing + (place.mToRing - place.mFromRing) * float(row) / float(rows);
        const size_t r = std::min(size_t(std::max(0.0f, at)), n - 2);
        const float f = std::clamp(at - float(r), 0.0f, 1.0f);
        const float across = 1.0f - 2.0f * float(col) / float(cols);
        // The angle grows from the image's left edge to its right as seen from outside, front or back.
        const float a = place.mCentre - place.mHalfAngle * across;
        Vector3 p0, n0, p1, n1;
        onRing(r, a, p0, n0);
        onRing(r + 1, a, p1, n1);
        sVertex v;
        v.mNormal = Normalised(n0 + (n1 - n0) * f);
        v.mPosition = p0 + (p1 - p0) * f + v.mNormal * kStandOff;
        v.mInfluence = f < 0.5f ? rings[r].mInfluence : rings[r + 1].mInfluence;
        v.mU =
            (float(place.mLeft) + 0.5f + (float(place.mSide) - 1.0f) * float(col) / float(cols)) / float(kTextureSide);
        v.mV = (float(place.mTop) + 0.5f + (float(place.mSide) - 1.0f) * (1.0f - float(row) / float(rows))) /
               float(kTextureSide);
        return v;
    };
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            mesh.QuadMapped({point(r, c), point(r, c + 1), point(r + 1, c + 1), point(r + 1, c)});
}

/// The front logo on the upper chest, from the top of the ribs to below the collar: the part of the chest
/// that a rider sitting up shows over the screen.
void AddChestLogo(cMesh& mesh, int32_t level)
{
    const float perBone = float(TorsoRingsPerBone(level));
    const sPanelPlace place{2.9f * perBone,         3.85f * perBone,  1.5f * kPi,       0.62f,
                            kLeathersFrontLogoLeft, kLeathersLogoTop, kLeathersLogoSide};
    AddRingPanel(mesh, TorsoRings(TorsoRingsPerBone(level)), place, level);
}

/// The race number on the back: a board over the back from the lower spine to below the shoulders,
/// standing a few millimetres off the leathers and following the spine's bones.
void AddBackNumber(cMesh& mesh, int32_t level)
{
    const int32_t rows = level == 0 ? 6 : 3, cols = level == 0 ? 6 : 3;
    constexpr float kHalfAngle = 0.58f; ///< Radians either side of straight back
    constexpr float kStandOff = 0.004f; ///< Metres off the leathers
    // The spine's joints with the torso's half width and depth there, as the torso's rings have them.
    struct sSpinePoint
    {
        eJoint mJoint;
        float mHalfWidth, mHalfDepth;
    };
    const sSpinePoint spine[3] = {{eJoint::SpineLower, kWaist[0], kWaist[1]},
                                  {eJoint::SpineMiddle, kRibs[0], kRibs[1]},
                                  {eJoint::Chest, kChest[0], kChest[1]}};
    const auto point = [&](int32_t row, int32_t col) {
        // From part way up the lower spine to just below the chest joint: t runs 0..2 over the two bones.
        const float t = 0.45f + 1.45f * float(row) / float(rows);
        const int32_t b = t < 1.0f ? 0 : 1;
        const float f = t - float(b);
        const sSpinePoint& from = spine[b];
        const sSpinePoint& to = spine[b + 1];
        const Vector3 low = Bind(from.mJoint), high = Bind(to.mJoint);
        Vector3 side, depth;
        RingAxes(Normalised(high - low), side, depth);
        const float halfWidth = from.mHalfWidth + (to.mHalfWidth - from.mHalfWidth) * f;
        const float halfDepth = from.mHalfDepth + (to.mHalfDepth - from.mHalfDepth) * f;
        // Straight back is along the depth axis; the board's left edge (col 0) lies on the +x side, which
        // the engine's left-handed frame shows on the left seen from behind.
        const float a = 0.5f * kPi - kHalfAngle * (1.0f - 2.0f * float(col) / float(cols));
        const float c = std::cos(a), sn = std::sin(a);
        sVertex v;
        v.mNormal = Normalised(side * (c / halfWidth) + depth * (sn / halfDepth));
        v.mPosition =
            low + (high - low) * f + side * (halfWidth * c) + depth * (halfDepth * sn) + v.mNormal * kStandOff;
        v.mInfluence = Blend(from.mJoint, to.mJoint, f);
        // The top of the number towards the shoulders.
        v.mU =
            (float(kNumberLeft) + 0.5f + (float(kNumberSide) - 1.0f) * float(col) / float(cols)) / float(kTextureSide);
        v.mV = (float(kNumberTop) + 0.5f + (float(kNumberSide) - 1.0f) * (1.0f - float(row) / float(rows))) /
               float(kTextureSide);
        return v;
    };
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            mesh.QuadMapped({point(r, c), point(r, c + 1), point(r + 1, c + 1), point(r + 1, c)});
}

void AddLimb(cMesh& mesh, int32_t level, const eJoint (&chain)[5], const float (&radii)[5], eJoint parent, float side)
{
    // chain: root, middle, end, tip, and the joint before the root (whose bone the shoulder or hip
    // blends into).
    std::vector<sRing> r;
    const int32_t rings = kRings[level];
    AddBoneRings(r, chain[0], parent, chain[1], Bind(chain[0]), Bind(chain[1]), radii[0], radii[0], radii[1], radii[1],
                 rings, true);
    AddBoneRings(r, chain[1], chain[0], chain[2], Bind(chain[1]), Bind(chain[2]), radii[1], radii[1], radii[2],
                 radii[2], rings, false);
    Loft(mesh, r, kSides[level], LimbPaint, side);
}

/// A glove or boot: a loft from the end joint to a little beyond the tip, in the dark paint.
void AddExtremity(cMesh& mesh, int32_t level, eJoint end, eJoint tip, float width, float depth, float reach)
{
    std::vector<sRing> r;
    const Vector3 a = Bind(end), b = Bind(tip);
    const Vector3 beyond = b + Normalised(b - a) * reach;
    AddBoneRings(r, end, end, tip, a - Normalised(b - a) * 0.02f, b, width, depth, width * 1.05f, depth, 1, true);
    sRing last;
    last.mCentre = beyond;
    last.mHalfWidth = width * 0.8f;
    last.mHalfDepth = depth * 0.7f;
    last.mInfluence = Rigid(tip);
    r.push_back(last);
    Loft(mesh, r, std::max(5, kSides[level] - 2), DarkPaint, 1.0f);
}

/// The helmet: a shell a little above and ahead of the head joint, longer front to back, whose lower front
/// reaches forward and down into the chin bar; the visor sits across the front in its rim, and the team's
/// design runs over the crown and down each side.
void AddHelmet(cMesh& mesh, int32_t level, const sCutShape& cut)
{
    const Vector3 centre = Bind(eJoint::Head) + Vector3(0.0f, 0.1f, 0.06f);
    const float radius = 0.155f;
    const int32_t around = kSides[level] + (level == 0 ? 8 : 6), down = around / 2;
    const auto shell = [&](float lon, float lat) {
        const Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        Vector3 p(n.x * radius * cut.mHelmetWidth, n.y * radius * (n.y < 0.0f ? cut.mHelmetLow : 1.0f),
                  n.z * radius * cut.mHelmetLength);
        // The chin bar: below the visor and to the front, the shell stands out and drops to a flat underside.
        const float front = std::clamp((std::cos(lon) - 0.2f) / 0.6f, 0.0f, 1.0f);
        const float low = std::clamp((-lat - 0.3f) / 0.35f, 0.0f, 1.0f);
        const float chin = front * low;
        p = p + Vector3(0.0f, -0.03f * chin, 0.05f * chin) * cut.mChinBar;
        // Behind the chin the shell closes in to the neck roll.
        const float back = std::clamp(-std::cos(lon), 0.0f, 1.0f) * low;
        p = p * (1.0f - 0.08f * back);
        return p;
    };
    const auto point = [&](int32_t i, int32_t j) {
        const float lon = 2.0f * kPi * float(i) / float(around);
        const float lat = kPi * float(j) / float(down) - kPi / 2.0f;
        sVertex v;
        v.mPosition = centre + shell(lon, lat);
        // The normal across the shaped shell, from its neighbours along both directions.
        const float d = 0.02f;
        Vector3 east = shell(lon + d, lat) - shell(lon - d, lat);
        Vector3 north = shell(lon, std::min(lat + d, kPi / 2.0f)) - shell(lon, std::max(lat - d, -kPi / 2.0f));
        Vector3 n;
        Vector3Cross(n, east, north);
        const Vector3 radial(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        if (n.LengthSq() < 1e-12f)
            n = radial;
        else if (Vector3Dot(n, radial) < 0.0f)
            n = -n;
        v.mNormal = Normalised(n);
        v.mInfluence = Rigid(eJoint::Head);
        return v;
    };
    for (int32_t j = 0; j < down; ++j)
        for (int32_t i = 0; i < around; ++i)
        {
            const sVertex quad[4] = {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
            const float lon = 2.0f * kPi * (float(i) + 0.5f) / float(around);
            const float lat = kPi * (float(j) + 0.5f) / float(down) - kPi / 2.0f;
            const float c = std::cos(lon), s = std::fabs(std::sin(lon));
            ePaint paint = ePaint::Helmet;
            if (cut.mWideVisor && c > 0.3f && lat > -0.42f && lat < 0.36f)
                paint = ePaint::Visor;
            else if (c > 0.45f && lat > -0.35f && lat < 0.3f)
                paint = (c > 0.6f || level == 2) ? ePaint::Visor : ePaint::VisorRim;
            else if (!cut.mWideVisor && c > 0.3f && lat > -0.5f && lat < 0.5f && level < 2)
                paint = ePaint::VisorRim;
            else if ((s < 0.2f && lat > 0.3f) || (s > 0.75f && lat > 0.0f && lat < 0.5f))
                paint = ePaint::HelmetStripe;
            mesh.Quad(quad, paint);
        }
}

/// The aerodynamic hump: a tapered pod on the upper back that fills the gap from the shoulders to the
/// back of the helmet, on the chest's bone and following the neck at its top.
std::vector<sRing> HumpRings(int32_t level, eRiderCut cut)
{
    const Vector3 chest = Bind(eJoint::Chest), neck = Bind(eJoint::Neck);
    const Vector3 up = Normalised(neck - chest);
    const Vector3 side(1.0f, 0.0f, 0.0f);
    Vector3 back;
    Vector3Cross(back, up, side);
    back = Normalised(back);
    struct sStation
    {
        float mAlong, mOut, mHalfWidth, mHalfDepth, mNeck;
    };
    // The street racer's hump is lower; the street fighter wears a flat back protector down the spine in
    // its place, its foot following the middle of the spine (a negative neck share).
    const sStation racing[4] = {{-0.03f, 0.08f, 0.1f, 0.05f, 0.0f},
                                {0.05f, 0.115f, 0.095f, 0.075f, 0.0f},
                                {0.12f, 0.12f, 0.07f, 0.065f, 0.3f},
                                {0.19f, 0.095f, 0.025f, 0.03f, 0.6f}};
    const sStation streetRacer[4] = {{-0.03f, 0.07f, 0.09f, 0.04f, 0.0f},
                                     {0.05f, 0.09f, 0.085f, 0.06f, 0.0f},
                                     {0.11f, 0.085f, 0.06f, 0.05f, 0.2f},
                                     {0.16f, 0.06f, 0.025f, 0.025f, 0.4f}};
    const sStation backProtector[4] = {{-0.24f, 0.13f, 0.1f, 0.03f, -0.5f},
                                       {-0.12f, 0.14f, 0.13f, 0.035f, -0.2f},
                                       {0.0f, 0.145f, 0.13f, 0.035f, 0.0f},
                                       {0.07f, 0.13f, 0.09f, 0.03f, 0.0f}};
    const sStation(&stations)[4] =
        cut == eRiderCut::StreetFighter ? backProtector : (cut == eRiderCut::StreetRacer ? streetRacer : racing);
    std::vector<sRing> rings;
    for (const sStation& s : stations)
    {
        if (level > 0 && &s == &stations[1])
            continue;
        sRing ring;
        ring.mCentre = chest + up * s.mAlong + back * s.mOut;
        ring.mHalfWidth = s.mHalfWidth;
        ring.mHalfDepth = s.mHalfDepth;
        ring.mInfluence = s.mNeck > 0.0f   ? Blend(eJoint::Chest, eJoint::Neck, s.mNeck)
                          : s.mNeck < 0.0f ? Blend(eJoint::Chest, eJoint::SpineMiddle, -s.mNeck)
                                           : Rigid(eJoint::Chest);
        rings.push_back(ring);
    }
    return rings;
}

void AddHump(cMesh& mesh, int32_t level, eRiderCut cut)
{
    // A stripe in the team's colour runs up its crest.
    Loft(
        mesh, HumpRings(level, cut), level == 0 ? 12 : 6,
        [](float angle, float, float) {
            return std::fabs(std::cos(angle)) < 0.3f && std::sin(angle) > 0.0f ? ePaint::Stripe : ePaint::Leathers;
        },
        1.0f);
}

/// The rear logo on the hump's back, where the chase camera sees it.
void AddHumpLogo(cMesh& mesh, int32_t level, eRiderCut cut)
{
    // The lower levels leave the hump's second station out: the same heights are earlier rings there.
    const float from = level == 0 ? 0.45f : 0.22f, to = level == 0 ? 2.1f : 1.05f;
    const sPanelPlace place{from, to, 0.5f * kPi, 0.75f, kLeathersRearLogoLeft, kLeathersLogoTop, kLeathersLogoSide};
    AddRingPanel(mesh, HumpRings(level, cut), place, level);
}

/// Shoulder armour: a domed cap over the top of the upper arm, in the stripe colour.
void AddShoulderArmour(cMesh& mesh, int32_t level, eJoint upperArm, eJoint elbow, float side, float scale)
{
    const Vector3 a = Bind(upperArm), b = Bind(elbow);
    const Vector3 along = Normalised(b - a);
    std::vector<sRing> rings;
    const float stations[3][3] = {{-0.03f, 0.055f, 0.06f}, {0.03f, 0.075f, 0.078f}, {0.09f, 0.066f, 0.068f}};
    for (const auto& s : stations)
    {
        if (level > 0 && s[0] < 0.0f)
            continue;
        sRing ring;
        ring.mCentre = a + along * s[0] + Vector3(side * 0.012f, 0.012f, 0.0f);
        ring.mHalfWidth = s[1] * scale;
        ring.mHalfDepth = s[2] * scale;
        ring.mInfluence = s[0] < 0.0f ? Blend(upperArm, eJoint::Chest, 0.3f) : Rigid(upperArm);
        rings.push_back(ring);
    }
    Loft(
        mesh, rings, level == 0 ? 10 : 5, [](float, float, float) { return ePaint::Stripe; }, side);
}

/// The hips: a short loft across the pelvis from one hip to the other.
void AddHips(cMesh& mesh, int32_t level)
{
    std::vector<sRing> r;
    const Vector3 l = Bind(eJoint::ThighL), rr = Bind(eJoint::ThighR);
    for (int32_t i = 0; i <= 2; ++i)
    {
        const float f = float(i) / 2.0f;
        sRing ring;
        ring.mCentre = l + (rr - l) * f + Vector3(0.0f, -0.02f, 0.0f);
        ring.mHalfWidth = 0.1f;
        ring.mHalfDepth = 0.13f;
        ring.mInfluence = i == 0 ? Blend(eJoint::Pelvis, eJoint::ThighL, 0.3f)
                                 : (i == 2 ? Blend(eJoint::Pelvis, eJoint::ThighR, 0.3f) : Rigid(eJoint::Pelvis));
        r.push_back(ring);
    }
    r.front().mCentre += Vector3(-0.05f, 0.0f, 0.0f);
    r.back().mCentre += Vector3(0.05f, 0.0f, 0.0f);
    Loft(mesh, r, kSides[level], LeathersPaint, 1.0f);
}

/// A slider: a flat disc just outside a joint on the outer side of a limb.
void AddSlider(cMesh& mesh, int32_t level, eJoint joint, eJoint bone, float side, float out)
{
    std::vector<sRing> r;
    const Vector3 c = Bind(joint) + Vector3(side * out, 0.0f, 0.02f);
    for (int32_t i = 0; i <= 1; ++i)
    {
        sRing ring;
        ring.mCentre = c + Vector3(side * 0.015f * float(i), 0.0f, 0.0f);
        ring.mHalfWidth = 0.05f;
        ring.mHalfDepth = 0.06f;
        ring.mInfluence = Rigid(bone);
        r.push_back(ring);
    }
    Loft(
        mesh, r, std::max(5, kSides[level] - 4), [](float, float, float) { return ePaint::Slider; }, side);
}

void AddLevel(cMesh& mesh, int32_t level, const sCutShape& cut)
{
    AddTorso(mesh, level);
    AddBackNumber(mesh, level);
    AddChestLogo(mesh, level);
    AddHips(mesh, level);
    AddHelmet(mesh, level, cut);
    // The coarsest level, the one the lowest detail draws even close up, keeps its triangles for the limbs.
    if (level < 2)
    {
        AddHump(mesh, level, cut.mCut);
        AddHumpLogo(mesh, level, cut.mCut);
    }
    for (float side : {-1.0f, 1.0f})
    {
        const bool left = side < 0.0f;
        const eJoint clavicle = left ? eJoint::ClavicleL : eJoint::ClavicleR;
        const eJoint arm[5] = {left ? eJoint::UpperArmL : eJoint::UpperArmR, left ? eJoint::ForearmL : eJoint::ForearmR,
                               left ? eJoint::HandL : eJoint::HandR, left ? eJoint::FingersL : eJoint::FingersR,
                               clavicle};
        const float armRadii[5] = {0.062f * cut.mSleeve, 0.05f * cut.mSleeve, 0.042f, 0.0f, 0.0f};
        AddLimb(mesh, level, arm, armRadii, eJoint::Chest, side);
        // The shoulder: from the clavicle to the upper arm.
        std::vector<sRing> shoulder;
        AddBoneRings(shoulder, clavicle, eJoint::Chest, arm[0], Bind(clavicle), Bind(arm[0]), 0.07f, 0.07f, 0.068f,
                     0.068f, 1, true);
        Loft(mesh, shoulder, kSides[level], LeathersPaint, side);
        const eJoint leg[5] = {left ? eJoint::ThighL : eJoint::ThighR, left ? eJoint::ShinL : eJoint::ShinR,
                               left ? eJoint::FootL : eJoint::FootR, left ? eJoint::ToesL : eJoint::ToesR,
                               eJoint::Pelvis};
        const float legRadii[5] = {0.085f, 0.06f, 0.05f, 0.0f, 0.0f};
        AddLimb(mesh, level, leg, legRadii, eJoint::Pelvis, side);
        AddExtremity(mesh, level, arm[2], arm[3], 0.048f, 0.028f, 0.06f);
        AddExtremity(mesh, level, leg[2], leg[3], 0.05f, 0.045f, 0.07f);
        if (level < 2)
            AddShoulderArmour(mesh, level, arm[0], arm[1], side, cut.mShoulder);
        if (level == 0 && cut.mKneeSliders)
            AddSlider(mesh, level, leg[1], leg[0], side, 0.06f);
        // The jacket's elbow armour stands out over its looser sleeve.
        if (cut.mElbowPads && level < 2)
            AddSlider(mesh, level, arm[1], arm[0], side, 0.045f * cut.mSleeve + 0.01f);
        else if (level == 0)
            AddSlider(mesh, level, arm[1], arm[0], side, 0.045f);
    }
}

/// True when no alpha test can cut the rider: the tint and every vertex colour have whole alpha, and so has
/// every texel of every leathers texture written here, since all are painted by PaintLeathers, which paints
/// each texel with alpha 255. Leathers the game paints for itself are judged when it uploads them.
bool AlphaWhole(const cMesh& mesh)
{
    if (kTint[3] < 1.0f)
        return false;
    for (size_t v = 0; v < mesh.VertexCount(); ++v)
    {
        uint32_t colour;
        std::memcpy(&colour, mesh.mVertices.data() + v * kVertexStride + kColourOffset, sizeof colour);
        if ((colour >> 24) != 0xFFu)
            return false;
    }
    return true;
}

std::vector<sVertexElementDesc> Elements()
{
    // Position, normal, colour, texture coordinates, blend weights, blend indices (bytes read as 0..1).
    return {{0, 0, 2, 0, 0},  {0, 12, 2, 3, 0}, {0, kColourOffset, 4, 10, 0},
            {0, 28, 1, 5, 0}, {0, 36, 3, 1, 0}, {0, 52, 8, 2, 0}};
}
} // namespace

void PaintUv(ePaint paint, float& u, float& v)
{
    const uint32_t slot = uint32_t(paint);
    const uint32_t perRow = kPaletteSide / kBlock;
    u = (float(slot % perRow) + 0.5f) * float(kBlock) / float(kTextureSide);
    v = (float(slot / perRow) + 0.5f) * float(kBlock) / float(kTextureSide);
}

sRiderArt BuildRiderArt(eRiderCut cut)
{
    const sCutShape shape = ShapeOf(cut);
    sRiderArt art;
    RenderFiles::sVertexDataRecord data;
    data.mStride = kVertexStride;
    cMesh mesh;
    RenderFiles::sBounds all;
    for (int32_t level = 0; level < kLevels; ++level)
    {
        const uint32_t firstIndex = uint32_t(mesh.mIndices.size());
        const size_t before = mesh.mTriangles;
        mesh.mBounds = RenderFiles::sBounds();
        AddLevel(mesh, level, shape);
        ShareIdenticalCorners(mesh, firstIndex, mesh.mIndices.size() - firstIndex);
        RenderFiles::sGeomRenderable r;
        r.mClass = "cRenderableAnim";
        r.mIndex = uint32_t(level);
        r.mFlags = RenderFiles::eRenderableFlag::kCastsShadows | RenderFiles::eRenderableFlag::kReflectedInTrack;
        if (AlphaWhole(mesh))
            r.mFlags |= RenderFiles::eRenderableFlag::kOpaqueAlpha;
        r.mItems.push_back(
            {"opaque", level, Elements(), kVertexStride, "rider_skinned", RenderFiles::MaterialKeyOf(kMaterial)});
        r.mDraw.mPrimitiveCode = RenderFiles::ePrimitiveCode::kTriangleList;
        r.mDraw.mStride = kVertexStride;
        r.mDraw.mIndexCount = uint32_t(mesh.mIndices.size()) - firstIndex;
        r.mDraw.mFirstIndex = firstIndex;
        r.mDraw.mVertexData = 0;
        r.mBounds = mesh.mBounds;
        r.mBounds.FinishSphere();
        all.mBox.Include(mesh.mBounds.mBox);
        art.mTriangles[size_t(level)] = mesh.mTriangles - before;
        art.mModel.mRenderables.push_back(r);
    }
    // The wet track mirrors the rider with its own material, which skins it too.
    RenderFiles::AlsoDrawIn(art.mModel, "KV_ReflectionCaster_O_Track");
    // The rider throws its shadow through the skinned caster, over the same triangles with shared corners.
    for (int32_t level = 0; level < kLevels; ++level)
    {
        RenderFiles::sGeomRenderable caster = std::get<RenderFiles::sGeomRenderable>(art.mModel.mRenderables[level]);
        const std::vector<uint16_t> corners = WeldedCorners(mesh, caster.mDraw.mFirstIndex, caster.mDraw.mIndexCount);
        caster.mIndex = uint32_t(kLevels + level);
        caster.mFlags &=
            ~(RenderFiles::eRenderableFlag::kReflectedInTrack | RenderFiles::eRenderableFlag::kOpaqueAlpha);
        caster.mItems = {{"KV_Real_time_shadow_caster_Z", level, Elements(), kVertexStride, "rider_skinned_caster",
                          RenderFiles::MaterialKeyOf(kCasterMaterial)}};
        caster.mDraw.mFirstIndex = uint32_t(mesh.mIndices.size());
        mesh.mIndices.insert(mesh.mIndices.end(), corners.begin(), corners.end());
        art.mModel.mRenderables.push_back(caster);
    }
    for (RenderFiles::sRenderableRecord& record : art.mModel.mRenderables)
        std::get<RenderFiles::sGeomRenderable>(record).mDraw.mVertexCount = mesh.VertexCount();
    data.mVertices = std::move(mesh.mVertices);
    data.mIndices = std::move(mesh.mIndices);
    art.mModel.mVertexData.push_back(std::move(data));
    all.FinishSphere();
    art.mModel.mBounds = all;

    RenderFiles::sMaterialDesc leathers;
    leathers.mName = kMaterial;
    leathers.mShader = "rider_skinned";
    leathers.mTextures.push_back({"rider_skinned_diffuse", "leathers", true});
    leathers.mConstants = {{"rider_skinned_tint", {kTint[0], kTint[1], kTint[2], kTint[3]}},
                           {"rider_skinned_params", {0.45f, 24.0f, 0, 0}}};
    art.mMaterials.push_back(leathers);
    RenderFiles::sMaterialDesc caster;
    caster.mName = kCasterMaterial;
    caster.mShader = "rider_skinned_caster";
    caster.mTextures.push_back({"rider_skinned_caster_texture", "leathers", true});
    art.mMaterials.push_back(caster);
    return art;
}

} // namespace RiderMesh
