#pragma once
// The track's collision mesh: collision triangles in a tree whose inner nodes have four children. It is
// loaded from a ".collision" file when a race loads, registered as a static entry of the physics world,
// and never moves.
#include "core/maths/box3.h"
#include "core/maths/vector3.h"
#include "physics/coll_skin.h"
#include "physics/coll_triangle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct sTreeNode : DeclareNewable
{
    static constexpr int kFileSize = 56; ///< Bytes of one node in a collision file

    sTreeNode* mChildren[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t mTriangleCount = 0;  ///< More than 0 for a leaf
    int32_t mFirstTriangle = -1; ///< First triangle of a leaf
    Box3 mBox;                   ///< Holds the boxes of every triangle below
};

/// A leaf's triangles: mCount of them from mFirst on.
struct sLeafTriangles
{
    int32_t mFirst = 0;
    int32_t mCount = 0;
};

/// The leaves under a wider box, kept by one shape from one query to the next: while the shape's box stays
/// inside the wider one, its leaves are picked from these in the tree's order instead of searched for.
struct sTrackLeafCache
{
    static constexpr int kCapacity = 128;

    /// A kept leaf's box beside its triangles, so that picking leaves reads the cache alone rather than a
    /// node for each leaf.
    struct sLeaf
    {
        Box3 mBox;
        sLeafTriangles mTriangles;
    };

    uint64_t mTreeSerial = 0; ///< The tree the leaves belong to; 0 for none
    Box3 mBox;                ///< The wider box
    Vector3 mLastCentre;      ///< Of the box last asked for
    int mCount = -1;          ///< -1 while nothing is kept
    std::array<sLeaf, kCapacity> mLeaves{};
};

class cCollSkinKDTree : public cCollSkin
{
public:
    /// A leaf query answers at most this many leaves.
    static constexpr int kMaxQueryLeaves = 128;

    cCollSkinKDTree() : cCollSkin(eSkinKind::TrackTree) {}

    /// Takes parsed arrays; node 0 is the root.
    void SetData(std::unique_ptr<sCollTriangle[]> triangles, int32_t triangleCount, std::unique_ptr<sTreeNode[]> nodes,
                 int32_t nodeCount);
    /// Builds the tree over the triangles, leaves holding at most leafLimit of them.
    void Build(std::unique_ptr<sCollTriangle[]> triangles, int32_t triangleCount, int32_t leafLimit);

    /// The leaves whose boxes overlap box, depth first, at most kMaxQueryLeaves. The list is shared by
    /// every query and valid until the next one.
    std::span<const sTreeNode* const> LeavesInBox(const Box3& box) const;
    /// The triangles of the same leaves in the same order, picked from the cache's wider box when box lies
    /// inside it; the cache is filled afresh when it does not. The list is shared by every such query and
    /// valid until the next one.
    std::span<const sLeafTriangles> LeafTrianglesInBox(const Box3& box, sTrackLeafCache& cache) const;

    std::span<const sCollTriangle> Triangles() const { return {mTriangles.get(), static_cast<size_t>(mTriangleCount)}; }
    const sCollTriangle& Triangle(int32_t i) const { return mTriangles[static_cast<size_t>(i)]; }
    const sTreeNode* Root() const { return mNodeCount > 0 ? &mNodes[0] : nullptr; }
    int32_t NodeCount() const { return mNodeCount; }
    /// Every triangle's plane and edge planes have unit normals (to rounding), so that a plane's value at
    /// a point is its distance.
    bool HasUnitPlanes() const { return mUnitPlanes; }

private:
    std::unique_ptr<sCollTriangle[]> mTriangles;
    int32_t mTriangleCount = 0;
    std::unique_ptr<sTreeNode[]> mNodes;
    int32_t mNodeCount = 0;
    bool mUnitPlanes = false;
    bool mNestedBoxes = false; ///< Every node's box holds its children's, as a cached query needs
    uint64_t mSerial = 0;      ///< Set with the data, different for every tree: caches tell trees apart by it
};

/// Reads a collision file image. Counts, child indices, triangle ranges and numbers are checked: a
/// damaged image gives null and an error text that starts with name.
std::unique_ptr<cCollSkinKDTree> ParseTrackCollision(std::span<const uint8_t> image, const char* name,
                                                     std::string& error);

/// Loads the track's mesh ("track_archive|%s/%s.collision"). Without a path, a flat triangle at height 70;
/// with "bike/code/infinite_plane_testbed" on, a huge flat triangle at startHeight. Null, with an error
/// naming the file and a debug line, when the file cannot be read or is damaged.
std::unique_ptr<cCollSkinKDTree> LoadTrackCollision(const char* path, float startHeight, std::string& error);
/// "bike/code/infinite_plane_testbed": the track is a flat plane, for trying the handling.
bool InfinitePlaneTestbed();

/// Does the segment p0 -> p1 hit a triangle of the tree? The first triangle found depth first, not the
/// nearest. fraction is meaningful only on a hit; plane may be null; start null means the root.
bool TrackLineHit(const cCollSkinKDTree* tree, const Vector3& p0, const Vector3& p1, float& fraction,
                  sPlane* plane = nullptr, const sTreeNode* start = nullptr);
bool SegmentTriangle(const sCollTriangle& triangle, const Vector3& p0, const Vector3& p1, float& fraction);

struct sTriangleHit;
/// A sphere's contact with a fixed triangle for the body, with the triangle's surface; false when the
/// contact pool is full.
bool CommitTriangleContact(cBody* body, const sCollTriangle& triangle, const sSphere& sphere, const sTriangleHit& hit);
/// Every sphere of the set against the triangles of the leaves under its box.
int CollideSpheresTrackTree(const cCollSkinSphere& spheres, const cCollSkinKDTree& tree);
/// Pair-table cell [sphere set][track tree].
int CollideSpheresTrackTreeCell(cCollSkin* a, cCollSkin* b);
