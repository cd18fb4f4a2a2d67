#include "physics/track_tree.h"

#include "core/debug_output.h"
#include "physics/body.h"
#include "physics/body_contact.h"
#include "physics/narrow_phase.h"
#include "physics/surface.h"
#include "physics/world.h"
#include "storage/files/handles.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

BoolTweakVariable gInfinitePlaneTestbed{false, "bike/code/infinite_plane_testbed"};

constexpr int32_t kFallbackLeafLimit = 10;

/// Trees deeper than this are refused: the queries walk them recursively.
constexpr int kMaxTreeDepth = 64;
constexpr size_t kHeaderSize = 16;

struct sLeafQuery
{
    std::array<const sTreeNode*, cCollSkinKDTree::kMaxQueryLeaves> mLeaves{};
    int mCount = 0;
};
sLeafQuery gLeafQuery;

struct sLeafTrianglesQuery
{
    std::array<sLeafTriangles, cCollSkinKDTree::kMaxQueryLeaves> mLeaves{};
};
sLeafTrianglesQuery gLeafTrianglesQuery;

std::span<const sLeafTriangles> TrianglesOf(std::span<const sTreeNode* const> leaves)
{
    for (size_t i = 0; i < leaves.size(); ++i)
        gLeafTrianglesQuery.mLeaves[i] = {leaves[i]->mFirstTriangle, leaves[i]->mTriangleCount};
    return {gLeafTrianglesQuery.mLeaves.data(), leaves.size()};
}

// The node's box overlaps the query's: every bike asks this each sub-step, so children are tested
// before the call rather than after it.
void CollectOverlappingLeaves(const sTreeNode* node, const Box3& box)
{
    if (node->mTriangleCount > 0)
    {
        if (gLeafQuery.mCount < cCollSkinKDTree::kMaxQueryLeaves)
            gLeafQuery.mLeaves[static_cast<size_t>(gLeafQuery.mCount++)] = node;
        return;
    }
    for (const sTreeNode* child : node->mChildren)
    {
        if (gLeafQuery.mCount >= cCollSkinKDTree::kMaxQueryLeaves)
            return;
        if (child != nullptr && BoxesOverlap(child->mBox, box))
            CollectOverlappingLeaves(child, box);
    }
}

void CollectLeaves(const sTreeNode* node, const Box3& box)
{
    if (gLeafQuery.mCount < cCollSkinKDTree::kMaxQueryLeaves && BoxesOverlap(node->mBox, box))
        CollectOverlappingLeaves(node, box);
}

bool IsUnit(const Vector3& v)
{
    return std::fabs(Vector3Dot(v, v) - 1.0f) < 1e-3f;
}

bool HasUnitNormals(const sCollTriangle& t)
{
    return IsUnit(t.mPlane.mNormal) && IsUnit(t.mEdges[0].mNormal) && IsUnit(t.mEdges[1].mNormal) &&
           IsUnit(t.mEdges[2].mNormal);
}

/// How far the box of a cached leaf query reaches beyond the box asked for, in metres.
constexpr float kLeafCacheMargin = 1.0f;

static_assert(sTrackLeafCache::kCapacity == cCollSkinKDTree::kMaxQueryLeaves);

/// Queries a wider box reaches ahead along the way its box last moved: at racing speed a bike crosses the
/// margin in a few sub-steps, and the leaves ahead are the ones it will ask for next.
constexpr float kLeafCacheLeadQueries = 12.0f;
/// The lead's limit per axis in metres, so that a shape put somewhere else does not search half the track.
constexpr float kLeafCacheMaxLead = 8.0f;

void ReachAhead(Box3& box, const Vector3& moved)
{
    // A step that is not a number leads nowhere.
    const auto lead = [](float step) {
        const float l = step * kLeafCacheLeadQueries;
        return l > 0.0f ? std::min(l, kLeafCacheMaxLead) : l < 0.0f ? std::max(l, -kLeafCacheMaxLead) : 0.0f;
    };
    const float x = lead(moved.x), y = lead(moved.y), z = lead(moved.z);
    (x > 0.0f ? box.mMax.x : box.mMin.x) += x;
    (y > 0.0f ? box.mMax.y : box.mMin.y) += y;
    (z > 0.0f ? box.mMax.z : box.mMin.z) += z;
}

bool BoxInside(const Box3& inner, const Box3& outer)
{
    return inner.mMin.x >= outer.mMin.x && inner.mMin.y >= outer.mMin.y && inner.mMin.z >= outer.mMin.z &&
           inner.mMax.x <= outer.mMax.x && inner.mMax.y <= outer.mMax.y && inner.mMax.z <= outer.mMax.z;
}

bool ChildrenInside(const sTreeNode& node)
{
    return std::all_of(std::begin(node.mChildren), std::end(node.mChildren),
                       [&](const sTreeNode* child) { return child == nullptr || BoxInside(child->mBox, node.mBox); });
}

Box3 UnionOfTriangles(const sCollTriangle* triangles, int32_t first, int32_t count)
{
    Box3 box = Box3{};
    for (int32_t i = first; i < first + count; ++i)
        box.Include(triangles[i].mBox);
    return box;
}

int32_t NodesNeeded(int32_t n, int32_t leafLimit)
{
    if (n <= leafLimit)
        return 1;
    const int32_t half = n / 2, rest = n - half;
    return 1 + NodesNeeded(half / 2, leafLimit) + NodesNeeded(half - half / 2, leafLimit) +
           NodesNeeded(rest / 2, leafLimit) + NodesNeeded(rest - rest / 2, leafLimit);
}

float CentreOnAxis(const sCollTriangle& t, int axis)
{
    const Vector3 c = (t.mBox.mMin + t.mBox.mMax) * 0.5f;
    return axis == 0 ? c.x : (axis == 1 ? c.y : c.z);
}

/// Sorts a range by box centre along the longest axis of its box.
void SortAlongLongestAxis(sCollTriangle* triangles, int32_t first, int32_t count)
{
    const Box3 box = UnionOfTriangles(triangles, first, count);
    const Vector3 extent = box.mMax - box.mMin;
    int axis = 0;
    if (extent.y > extent.x)
        axis = 1;
    if (extent.z > extent.x && extent.z > extent.y)
        axis = 2;
    // Shell sort with the gaps 1, 4, 13, 40 ...: the tree's shape depends on this exact order.
    int32_t gap = 1;
    if (count / 9 > 0)
    {
        gap = 4;
        while (gap <= count / 9)
            gap = 3 * gap + 1;
    }
    sCollTriangle* a = triangles + first;
    for (; gap > 0; gap /= 3)
    {
        for (int32_t i = gap; i < count; ++i)
        {
            const sCollTriangle moving = a[i];
            const float key = CentreOnAxis(moving, axis);
            int32_t j = i;
            while (j >= gap && CentreOnAxis(a[j - gap], axis) > key)
            {
                a[j] = a[j - gap];
                j -= gap;
            }
            a[j] = moving;
        }
    }
}

struct sTreeBuilder
{
    sCollTriangle* mTriangles;
    sTreeNode* mNodes;
    int32_t mNext = 0;
    int32_t mLeafLimit;

    sTreeNode* BuildNode(int32_t first, int32_t n)
    {
        sTreeNode* node = &mNodes[mNext++];
        node->mBox = UnionOfTriangles(mTriangles, first, n);
        if (n <= mLeafLimit)
        {
            node->mTriangleCount = n;
            node->mFirstTriangle = first;
            return node;
        }
        node->mTriangleCount = 0;
        node->mFirstTriangle = -1;
        const int32_t half = n / 2, rest = n - half;
        SortAlongLongestAxis(mTriangles, first, n);
        SortAlongLongestAxis(mTriangles, first, half);
        SortAlongLongestAxis(mTriangles, first + half, rest);
        const int32_t q0 = half / 2, q1 = half - q0, q2 = rest / 2, q3 = rest - q2;
        node->mChildren[0] = BuildNode(first, q0);
        node->mChildren[1] = BuildNode(first + q0, q1);
        node->mChildren[2] = BuildNode(first + half, q2);
        node->mChildren[3] = BuildNode(first + half + q2, q3);
        return node;
    }
};

std::unique_ptr<cCollSkinKDTree> FlatTree(float height, float extent)
{
    auto triangles = std::make_unique<sCollTriangle[]>(1);
    MakeCollTriangle(Vector3(-extent, height, -extent), Vector3(0.0f, height, extent), Vector3(extent, height, -extent),
                     static_cast<uint32_t>(eSurface::Track), triangles[0]);
    auto tree = std::make_unique<cCollSkinKDTree>();
    tree->Build(std::move(triangles), 1, kFallbackLeafLimit);
    return tree;
}

// The little-endian reading of a collision image, bounded by the image.
class cImageReader
{
public:
    explicit cImageReader(std::span<const uint8_t> image) : mImage(image) {}

    int32_t Int(size_t at) const
    {
        int32_t v;
        std::memcpy(&v, mImage.data() + at, 4);
        return v;
    }
    float Float(size_t at) const
    {
        float v;
        std::memcpy(&v, mImage.data() + at, 4);
        return v;
    }
    bool Vector(size_t at, Vector3& out) const
    {
        out = Vector3(Float(at), Float(at + 4), Float(at + 8));
        return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
    }
    bool Plane(size_t at, sPlane& out) const
    {
        const float d = Float(at + 12);
        out.mD = d;
        return Vector(at, out.mNormal) && std::isfinite(d);
    }

private:
    std::span<const uint8_t> mImage;
};

bool Fail(std::string& error, const char* name, const char* what)
{
    error = std::string(name) + ": damaged collision file: " + what;
    return false;
}

bool ReadTriangle(const cImageReader& r, size_t at, sCollTriangle& t)
{
    Vector3 lo, hi;
    const bool ok = r.Plane(at, t.mPlane) && r.Plane(at + 16, t.mEdges[0]) && r.Plane(at + 32, t.mEdges[1]) &&
                    r.Plane(at + 48, t.mEdges[2]) && r.Vector(at + 64, lo) && r.Vector(at + 80, hi);
    t.mBox = Box3{lo, hi};
    t.mFlags = static_cast<uint32_t>(r.Int(at + 96));
    return ok;
}

/// Turns the child indices of the nodes reachable from the root into pointers, checking every index and
/// leaf range; a node reached twice (a cycle or a shared child) damages the file.
bool LinkNodes(const cImageReader& r, size_t nodeBase, int32_t nodeCount, int32_t triangleCount, sTreeNode* nodes,
               const char* name, std::string& error)
{
    std::vector<uint8_t> visited(static_cast<size_t>(nodeCount), 0);
    struct sPending
    {
        int32_t mIndex;
        int mDepth;
    };
    std::vector<sPending> stack{{0, 1}};
    visited[0] = 1;
    while (!stack.empty())
    {
        const sPending pending = stack.back();
        stack.pop_back();
        const size_t at = nodeBase + static_cast<size_t>(pending.mIndex) * sTreeNode::kFileSize;
        sTreeNode& node = nodes[pending.mIndex];
        node.mTriangleCount = r.Int(at + 16);
        node.mFirstTriangle = r.Int(at + 20);
        Vector3 lo, hi;
        if (!r.Vector(at + 24, lo) || !r.Vector(at + 40, hi))
            return Fail(error, name, "a node's box is not a number");
        node.mBox = Box3{lo, hi};
        if (node.mTriangleCount < 0)
            return Fail(error, name, "a node has a negative triangle count");
        if (node.mTriangleCount > 0 &&
            (node.mFirstTriangle < 0 || node.mFirstTriangle > triangleCount - node.mTriangleCount))
            return Fail(error, name, "a leaf's triangles lie outside the triangle table");
        for (int c = 0; c < 4; ++c)
        {
            const int32_t child = r.Int(at + static_cast<size_t>(c) * 4);
            if (child == -1)
                continue;
            if (child < 0 || child >= nodeCount)
                return Fail(error, name, "a child index lies outside the node table");
            if (visited[static_cast<size_t>(child)] != 0)
                return Fail(error, name, "a node is reached twice (the tree has a cycle)");
            if (pending.mDepth >= kMaxTreeDepth)
                return Fail(error, name, "the tree is too deep");
            visited[static_cast<size_t>(child)] = 1;
            node.mChildren[c] = &nodes[child];
            stack.push_back({child, pending.mDepth + 1});
        }
    }
    return true;
}

} // namespace

void cCollSkinKDTree::SetData(std::unique_ptr<sCollTriangle[]> triangles, int32_t triangleCount,
                              std::unique_ptr<sTreeNode[]> nodes, int32_t nodeCount)
{
    mTriangles = std::move(triangles);
    mTriangleCount = triangleCount;
    mNodes = std::move(nodes);
    mNodeCount = nodeCount;
    mBox = mNodeCount > 0 ? mNodes[0].mBox : Box3{};
    mUnitPlanes = std::all_of(mTriangles.get(), mTriangles.get() + mTriangleCount, HasUnitNormals);
    // With nested boxes a leaf that meets a box is reached by the search for it, since every box above it
    // meets the box too: the leaves of a box are those of any wider box that meet it, in the same order.
    mNestedBoxes = std::all_of(mNodes.get(), mNodes.get() + mNodeCount, ChildrenInside);
    static std::atomic<uint64_t> serials{0};
    mSerial = ++serials;
}

void cCollSkinKDTree::Build(std::unique_ptr<sCollTriangle[]> triangles, int32_t triangleCount, int32_t leafLimit)
{
    const int32_t limit = std::max(leafLimit, 1);
    const int32_t nodeCount = NodesNeeded(triangleCount, limit);
    auto nodes = std::make_unique<sTreeNode[]>(static_cast<size_t>(nodeCount));
    sTreeBuilder builder{triangles.get(), nodes.get(), 0, limit};
    builder.BuildNode(0, triangleCount);
    SetData(std::move(triangles), triangleCount, std::move(nodes), nodeCount);
}

std::span<const sTreeNode* const> cCollSkinKDTree::LeavesInBox(const Box3& box) const
{
    gLeafQuery.mCount = 0;
    if (mNodeCount > 0)
        CollectLeaves(&mNodes[0], box);
    return {gLeafQuery.mLeaves.data(), static_cast<size_t>(gLeafQuery.mCount)};
}

std::span<const sLeafTriangles> cCollSkinKDTree::LeafTrianglesInBox(const Box3& box, sTrackLeafCache& cache) const
{
    if (!mNestedBoxes)
        return TrianglesOf(LeavesInBox(box));
    const Vector3 centre = (box.mMin + box.mMax) * 0.5f;
    const Vector3 moved = centre - cache.mLastCentre;
    cache.mLastCentre = centre;
    if (cache.mTreeSerial != mSerial || cache.mCount < 0 || !BoxInside(box, cache.mBox))
    {
        const Vector3 margin(kLeafCacheMargin, kLeafCacheMargin, kLeafCacheMargin);
        Box3 wide{box.mMin - margin, box.mMax + margin};
        ReachAhead(wide, moved);
        const std::span<const sTreeNode* const> leaves = LeavesInBox(wide);
        // A full list may have left leaves out.
        if (leaves.size() >= cache.mLeaves.size())
        {
            cache.mCount = -1;
            return TrianglesOf(LeavesInBox(box));
        }
        for (size_t i = 0; i < leaves.size(); ++i)
        {
            sTrackLeafCache::sLeaf& kept = cache.mLeaves[i];
            kept.mBox = leaves[i]->mBox;
            kept.mTriangles = {leaves[i]->mFirstTriangle, leaves[i]->mTriangleCount};
        }
        cache.mTreeSerial = mSerial;
        cache.mBox = wide;
        cache.mCount = static_cast<int>(leaves.size());
    }
    // Every kept leaf is written out and only those under the box are counted, so that the list grows
    // without a branch on each leaf's answer.
    size_t count = 0;
    for (int i = 0; i < cache.mCount; ++i)
    {
        const sTrackLeafCache::sLeaf& kept = cache.mLeaves[static_cast<size_t>(i)];
        gLeafTrianglesQuery.mLeaves[count] = kept.mTriangles;
        count += BoxesOverlap(kept.mBox, box) ? 1u : 0u;
    }
    return {gLeafTrianglesQuery.mLeaves.data(), count};
}

std::unique_ptr<cCollSkinKDTree> ParseTrackCollision(std::span<const uint8_t> image, const char* name,
                                                     std::string& error)
{
    const cImageReader r(image);
    if (image.size() < kHeaderSize + 4)
    {
        Fail(error, name, "shorter than its header");
        return nullptr;
    }
    const int32_t triangleCount = r.Int(12);
    const size_t triangleBytes = static_cast<size_t>(triangleCount) * sCollTriangle::kFileSize;
    if (triangleCount < 0 || triangleBytes > image.size() - kHeaderSize - 4)
    {
        Fail(error, name, "the triangle count does not fit the file");
        return nullptr;
    }
    const size_t nodeCountAt = kHeaderSize + triangleBytes;
    const int32_t nodeCount = r.Int(nodeCountAt);
    const size_t nodeBase = nodeCountAt + 4;
    if (nodeCount < 1 || static_cast<size_t>(nodeCount) > (image.size() - nodeBase) / sTreeNode::kFileSize)
    {
        Fail(error, name, "the node count does not fit the file");
        return nullptr;
    }

    auto triangles = std::make_unique<sCollTriangle[]>(static_cast<size_t>(triangleCount));
    for (int32_t i = 0; i < triangleCount; ++i)
    {
        if (!ReadTriangle(r, kHeaderSize + static_cast<size_t>(i) * sCollTriangle::kFileSize, triangles[i]))
        {
            Fail(error, name, "a triangle holds a value that is not a number");
            return nullptr;
        }
    }
    auto nodes = std::make_unique<sTreeNode[]>(static_cast<size_t>(nodeCount));
    if (!LinkNodes(r, nodeBase, nodeCount, triangleCount, nodes.get(), name, error))
        return nullptr;
    auto tree = std::make_unique<cCollSkinKDTree>();
    tree->SetData(std::move(triangles), triangleCount, std::move(nodes), nodeCount);
    return tree;
}

bool InfinitePlaneTestbed()
{
    return gInfinitePlaneTestbed.Value();
}

std::unique_ptr<cCollSkinKDTree> LoadTrackCollision(const char* path, float startHeight, std::string& error)
{
    if (gInfinitePlaneTestbed.Value())
        return FlatTree(startHeight, 200000.0f);
    if (path == nullptr || path[0] == '\0')
        return FlatTree(70.0f, 2000.0f);

    Loader loader;
    std::vector<uint8_t> image;
    if (loader.OpenQuiet(path))
    {
        image.resize(loader.Remaining());
        if (loader.Read(image.data(), static_cast<uint32_t>(image.size())) != image.size())
            image.clear();
    }
    std::unique_ptr<cCollSkinKDTree> tree;
    if (image.empty())
        error = std::string(path) + ": the collision file cannot be read";
    else
        tree = ParseTrackCollision(image, path, error);
    if (tree == nullptr)
        DebugPrintf("%s\n", error.c_str());
    return tree;
}

bool SegmentTriangle(const sCollTriangle& triangle, const Vector3& p0, const Vector3& p1, float& fraction)
{
    const float e = triangle.mPlane.Distance(p0);
    const float f = triangle.mPlane.Distance(p1);
    // A distance of exactly 0 counts as positive.
    if ((e >= 0.0f) == (f >= 0.0f) || std::fabs(f - e) < 1e-6f)
        return false;
    const float t = e / (e - f);
    fraction = t;
    const Vector3 crossing = p0 + (p1 - p0) * t;
    for (const sPlane& edge : triangle.mEdges)
    {
        if (edge.Distance(crossing) > 0.0f)
            return false;
    }
    return true;
}

bool TrackLineHit(const cCollSkinKDTree* tree, const Vector3& p0, const Vector3& p1, float& fraction, sPlane* plane,
                  const sTreeNode* start)
{
    if (tree == nullptr)
        return false;
    const sTreeNode* node = start != nullptr ? start : tree->Root();
    if (node == nullptr || SegmentMissesBox(p0, p1, node->mBox))
        return false;
    for (int32_t i = 0; i < node->mTriangleCount; ++i)
    {
        const sCollTriangle& t = tree->Triangle(node->mFirstTriangle + i);
        if (SegmentTriangle(t, p0, p1, fraction))
        {
            if (plane != nullptr)
                *plane = t.mPlane;
            return true;
        }
    }
    for (const sTreeNode* child : node->mChildren)
    {
        if (child != nullptr && TrackLineHit(tree, p0, p1, fraction, plane, child))
            return true;
    }
    return false;
}

bool CommitTriangleContact(cBody* body, const sCollTriangle& triangle, const sSphere& sphere, const sTriangleHit& hit)
{
    cBodyCollInfo* c = AllocBodyCollInfo(body, nullptr);
    if (c == nullptr)
        return false;
    const sSurface& surface = SurfaceRecord(triangle.Surface());
    c->mPoint = sphere.mCentre - hit.mPlane.mNormal * sphere.mRadius - body->mPosition;
    c->mNormal = hit.mPlane.mNormal;
    c->mPlaneValue = hit.mPlane.mD;
    c->mDepth = hit.mDepth;
    c->mPrevDepth = hit.mPrevDepth;
    c->mFriction = surface.mFriction * body->mFriction * PhysicsFrictionScale();
    c->mRestitution = surface.mHardness * body->mHardness;
    c->mSurface = KnownSurface(triangle.Surface());
    c->Commit();
    return true;
}

int CollideSpheresTrackTree(const cCollSkinSphere& set, const cCollSkinKDTree& tree)
{
    cBody* body = set.mBody;
    if (body == nullptr)
        return 0;
    const auto spheres = set.Spheres();
    const auto prevSpheres = set.PrevSpheres();
    int made = 0;
    for (const sTreeNode* leaf : tree.LeavesInBox(set.Box()))
    {
        for (int32_t i = 0; i < leaf->mTriangleCount; ++i)
        {
            const sCollTriangle& triangle = tree.Triangle(leaf->mFirstTriangle + i);
            for (size_t s = 0; s < spheres.size(); ++s)
            {
                sTriangleHit hit;
                const float radius = spheres[s].mRadius;
                if (!SphereTriangleTest(triangle, prevSpheres[s].mCentre, spheres[s].mCentre, radius, hit, false))
                    continue;
                if (!CommitTriangleContact(body, triangle, spheres[s], hit))
                    return made;
                ++made;
            }
        }
    }
    return made;
}

int CollideSpheresTrackTreeCell(cCollSkin* a, cCollSkin* b)
{
    return CollideSpheresTrackTree(static_cast<const cCollSkinSphere&>(*a), static_cast<const cCollSkinKDTree&>(*b));
}
