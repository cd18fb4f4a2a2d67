#include "tracks/collision_writer.h"

#include "physics/coll_triangle.h"
#include "physics/track_tree.h"
#include "tracks/pit_garages.h"
#include "tracks/track_file_writers.h"

#include <algorithm>
#include <array>
#include <memory>

namespace
{

constexpr int32_t kLeafLimit = 8;
constexpr float kKerbRise = 0.05f; ///< Metres that a kerb's outer edge stands above the road edge

/// The surface of each strip between two columns, left to right.
void StripSurfaces(const sTrackNode& node, eSurface (&surfaces)[kCollisionColumns - 1])
{
    const bool street = node.mRunOffSurfaceLeft == eSurface::Concrete;
    const eSurface wall = street ? eSurface::Concrete : eSurface::CrashBarrier;
    const eSurface wallLeft = node.mRunOffSurfaceLeft == eSurface::Gravel ? eSurface::TyreWall : wall;
    const eSurface wallRight = node.mRunOffSurfaceRight == eSurface::Gravel ? eSurface::TyreWall : wall;
    surfaces[0] = wallLeft;
    surfaces[1] = node.mRunOffSurfaceLeft;
    surfaces[2] = node.mKerbLeft ? eSurface::Kerb : node.mRunOffSurfaceLeft;
    surfaces[3] = eSurface::Track;
    surfaces[4] = eSurface::Track;
    surfaces[5] = node.mKerbRight ? eSurface::Kerb : node.mRunOffSurfaceRight;
    surfaces[6] = node.mRunOffSurfaceRight;
    surfaces[7] = wallRight;
}

void WriteTriangle(cByteWriter& out, const sCollTriangle& t)
{
    const auto plane = [&](const sPlane& p) {
        out.Vector(p.mNormal);
        out.Float(p.mD);
    };
    plane(t.mPlane);
    for (const sPlane& edge : t.mEdges)
        plane(edge);
    out.Vector(t.mBox.mMin);
    out.U32(0);
    out.Vector(t.mBox.mMax);
    out.U32(0);
    out.U32(t.mFlags);
}

/// The ground behind a circuit's left wall along the pit building and the pit lane beyond its ends, from the
/// wall's foot into the garages, so that a bike can be ridden out of, or back into, any garage along the pit
/// lane: level with the foot of the wall.
int32_t AddPitApron(const cTrackGeometry& geometry, sCollTriangle* triangles)
{
    const uint32_t flags = static_cast<uint32_t>(eSurface::Concrete);
    int32_t count = 0;
    for (int i = PitGarages::ApronFirstNode(geometry); i < PitGarages::ApronEndNode(geometry); ++i)
    {
        Vector3 outer0, inner0, outer1, inner1;
        PitApronEdges(geometry, geometry.Wrap(i), inner0, outer0);
        PitApronEdges(geometry, geometry.Wrap(i + 1), inner1, outer1);
        // Left to right and along the lap, as the road's strips: facing up.
        if (MakeCollTriangle(outer0, outer1, inner0, flags, triangles[count]))
            ++count;
        if (MakeCollTriangle(inner0, outer1, inner1, flags, triangles[count]))
            ++count;
    }
    return count;
}

} // namespace

void PitApronEdges(const cTrackGeometry& geometry, int i, Vector3& inner, Vector3& outer)
{
    constexpr float kIntoGarages = 4.0f; ///< Metres of garage floor behind the building's front
    const sTrackNode& node = geometry.Node(i);
    Vector3 flat(node.mRight.x, 0.0f, node.mRight.z);
    flat.NormaliseSafe();
    Vector3 columns[kCollisionColumns];
    CollisionSection(geometry, i, columns);
    inner = columns[1];
    outer = inner - flat * (PitGarages::kPitSetBack + kIntoGarages);
}

void CollisionSection(const cTrackGeometry& geometry, int i, Vector3 (&columns)[kCollisionColumns])
{
    const sTrackNode& node = geometry.Node(i);
    Vector3 flat(node.mRight.x, 0.0f, node.mRight.z);
    flat.NormaliseSafe();
    const Vector3 leftEdge = node.Across(-node.mLeftWidth);
    const Vector3 rightEdge = node.Across(node.mRightWidth);
    // A kerb strip always exists in the mesh; without a kerb it is run-off, so every section matches.
    Vector3 leftKerb = leftEdge - flat * kKerbWidth;
    Vector3 rightKerb = rightEdge + flat * kKerbWidth;
    leftKerb.y += node.mKerbLeft ? kKerbRise : 0.0f;
    rightKerb.y += node.mKerbRight ? kKerbRise : 0.0f;
    Vector3 leftFoot = geometry.WallFootLeft(i);
    Vector3 rightFoot = geometry.WallFootRight(i);
    // The run-off lies level with the outer edge of the kerb.
    leftFoot.y = leftKerb.y;
    rightFoot.y = rightKerb.y;
    const Vector3 wall(0.0f, kWallHeight, 0.0f);
    columns[0] = leftFoot + wall;
    columns[1] = leftFoot;
    columns[2] = leftKerb;
    columns[3] = leftEdge;
    columns[4] = node.mPosition;
    columns[5] = rightEdge;
    columns[6] = rightKerb;
    columns[7] = rightFoot;
    columns[8] = rightFoot + wall;
}

std::vector<uint8_t> WriteCollisionFile(const cTrackGeometry& geometry)
{
    const int n = geometry.Count();
    std::vector<std::array<Vector3, kCollisionColumns>> sections(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        Vector3 columns[kCollisionColumns];
        CollisionSection(geometry, i, columns);
        std::copy(std::begin(columns), std::end(columns), sections[static_cast<size_t>(i)].begin());
    }
    const bool pits = geometry.Description().mKind == eTrackKind::Circuit;
    const int32_t apron = pits ? PitGarages::ApronEndNode(geometry) - PitGarages::ApronFirstNode(geometry) : 0;
    const int32_t capacity = n * (kCollisionColumns - 1) * 2 + apron * 2;
    auto triangles = std::make_unique<sCollTriangle[]>(static_cast<size_t>(capacity));
    int32_t count = 0;
    for (int i = 0; i < n; ++i)
    {
        const auto& here = sections[static_cast<size_t>(i)];
        const auto& next = sections[static_cast<size_t>(geometry.Wrap(i + 1))];
        eSurface surfaces[kCollisionColumns - 1];
        StripSurfaces(geometry.Node(i), surfaces);
        for (int c = 0; c + 1 < kCollisionColumns; ++c)
        {
            // Across to the right and along the lap: (a, ahead, right) faces up on the ground and
            // towards the road on both walls.
            const uint32_t flags = static_cast<uint32_t>(surfaces[c]);
            const size_t c0 = static_cast<size_t>(c), c1 = c0 + 1;
            if (MakeCollTriangle(here[c0], next[c0], here[c1], flags, triangles[count]))
                ++count;
            if (MakeCollTriangle(here[c1], next[c0], next[c1], flags, triangles[count]))
                ++count;
        }
    }
    if (pits)
        count += AddPitApron(geometry, &triangles[count]);
    cCollSkinKDTree tree;
    tree.Build(std::move(triangles), count, kLeafLimit);

    cByteWriter out;
    for (int k = 0; k < 3; ++k)
        out.U32(0);
    out.I32(count);
    for (const sCollTriangle& t : tree.Triangles())
        WriteTriangle(out, t);
    out.I32(tree.NodeCount());
    const sTreeNode* root = tree.Root();
    for (int32_t k = 0; k < tree.NodeCount(); ++k)
    {
        const sTreeNode& node = root[k];
        for (const sTreeNode* child : node.mChildren)
            out.I32(child ? static_cast<int32_t>(child - root) : -1);
        out.I32(node.mTriangleCount);
        out.I32(node.mFirstTriangle);
        out.Vector(node.mBox.mMin);
        out.U32(0);
        out.Vector(node.mBox.mMax);
        out.U32(0);
    }
    return std::move(out.Bytes());
}
