#include "physics/coll_skin_shapes.h"

#include "physics/body.h"
#include "physics/narrow_phase.h"
#include "physics/world.h"

#include <algorithm>
#include <cmath>
#include <utility>

// ---- Cylinder set

void cCollSkinCylinder::ComputeCurrent()
{
    mCurrentBox = Box3{};
    for (size_t i = 0; i < mLocal.size(); ++i)
    {
        sCylinder& c = mCurrent[i];
        c = mLocal[i];
        Matrix33Transform(c.mCentre, mLocal[i].mCentre, mRotation);
        c.mCentre += mPosition;
        Matrix33Transform(c.mHalfAxis, mLocal[i].mHalfAxis, mRotation);
        mCurrentBox.IncludeSphere(c.mCentre + c.mHalfAxis, c.mRadius);
        mCurrentBox.IncludeSphere(c.mCentre - c.mHalfAxis, c.mRadius);
    }
}

void cCollSkinCylinder::Place(const Vector3& position, const Matrix33& rotation)
{
    mBox = mPrevBox = Box3{};
    mPosition = position;
    mRotation = rotation;
    ComputeCurrent();
    mPrev = mCurrent;
    mBox = mCurrentBox;
}

void cCollSkinCylinder::Sweep(const Vector3& position, const Matrix33& rotation)
{
    mPosition = position;
    mRotation = rotation;
    std::swap(mCurrent, mPrev);
    mPrevBox = mCurrentBox;
    mBox = mPrevBox;
    ComputeCurrent();
    mBox.Include(mCurrentBox);
}

void cCollSkinCylinder::SetPose(const Vector3& position, const Matrix33& rotation)
{
    mPosition = position;
    mRotation = rotation;
    mBox = mPrevBox;
    ComputeCurrent();
    mBox.Include(mCurrentBox);
}

void cCollSkinCylinder::Translate(const Vector3& offset)
{
    for (sCylinder& c : mCurrent)
        c.mCentre += offset;
    if (!mCurrent.empty())
        mCurrentBox.Translate(offset);
    mBox = mCurrentBox;
    mBox.Include(mPrevBox);
}

void cCollSkinCylinder::SetCylinders(const sCylinder* cylinders, int32_t n)
{
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    mLocal.assign(cylinders, cylinders + count);
    mCurrent.assign(count, sCylinder{});
    mPrev.assign(count, sCylinder{});
    mCurrentBox = mPrevBox = mBox = Box3{};
}

// ---- Polygon grid

bool cCollSkinGridPoly::Build(const sCollTriangle* triangles, int32_t count, float cellSize)
{
    mTriangles.clear();
    mCells.clear();
    mCellsX = mCellsZ = 0;
    mBox = Box3{};
    if (count < 0 || count > kMaxTriangles || !(cellSize > 0.0f))
        return false;
    mTriangles.assign(triangles, triangles + count);
    // A triangle without a plane normal is dropped: the last one takes its place and is looked at in turn.
    for (size_t i = 0; i < mTriangles.size();)
    {
        const Vector3& n = mTriangles[i].mPlane.mNormal;
        if (std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f && std::fabs(n.z) < 1e-6f)
        {
            mTriangles[i] = mTriangles.back();
            mTriangles.pop_back();
            continue;
        }
        mBox.Include(mTriangles[i].mBox);
        ++i;
    }
    if (mTriangles.empty())
        return true;

    const float extentX = mBox.SizeX(), extentZ = mBox.SizeZ();
    if (cellSize > std::max(extentX, extentZ))
    {
        // One cell of the box's extent holds every triangle.
        mCellSize = std::max(extentX, extentZ);
        mCellsX = mCellsZ = 1;
        mCells.assign(1, {});
        for (size_t i = 0; i < mTriangles.size(); ++i)
            mCells[0].push_back(static_cast<int32_t>(i));
        return true;
    }
    mCellSize = cellSize;
    mCellsX = std::max(1, static_cast<int32_t>(std::floor(extentX / cellSize + 0.5f)));
    mCellsZ = std::max(1, static_cast<int32_t>(std::floor(extentZ / cellSize + 0.5f)));
    mCells.assign(static_cast<size_t>(mCellsX) * static_cast<size_t>(mCellsZ), {});
    int32_t entries = 0;
    for (size_t i = 0; i < mTriangles.size(); ++i)
    {
        const Box3& b = mTriangles[i].mBox;
        const int32_t x0 = CellCoordinate(b.mMin.x, mBox.mMin.x, mCellsX);
        const int32_t x1 = CellCoordinate(b.mMax.x, mBox.mMin.x, mCellsX);
        const int32_t z0 = CellCoordinate(b.mMin.z, mBox.mMin.z, mCellsZ);
        const int32_t z1 = CellCoordinate(b.mMax.z, mBox.mMin.z, mCellsZ);
        entries += (x1 - x0 + 1) * (z1 - z0 + 1);
        if (entries > kMaxCellEntries)
        {
            mTriangles.clear();
            mCells.clear();
            mCellsX = mCellsZ = 0;
            mBox = Box3{};
            return false;
        }
        for (int32_t z = z0; z <= z1; ++z)
            for (int32_t x = x0; x <= x1; ++x)
                mCells[static_cast<size_t>(x + z * mCellsX)].push_back(static_cast<int32_t>(i));
    }
    return true;
}

int32_t cCollSkinGridPoly::CellCoordinate(float value, float minimum, int32_t cells) const
{
    const float cell = (value - minimum) / mCellSize;
    if (!(cell > 0.0f))
        return 0;
    return std::min(static_cast<int32_t>(cell), cells - 1);
}

std::span<const int32_t> cCollSkinGridPoly::CellsInBox(const Box3& box) const
{
    mQuery.clear();
    if (mCells.empty())
        return {};
    if (mCells.size() == 1)
    {
        mQuery.push_back(0);
        return mQuery;
    }
    const int32_t x0 = CellCoordinate(box.mMin.x, mBox.mMin.x, mCellsX);
    const int32_t x1 = CellCoordinate(box.mMax.x, mBox.mMin.x, mCellsX);
    const int32_t z0 = CellCoordinate(box.mMin.z, mBox.mMin.z, mCellsZ);
    const int32_t z1 = CellCoordinate(box.mMax.z, mBox.mMin.z, mCellsZ);
    for (int32_t z = z0; z <= z1; ++z)
        for (int32_t x = x0; x <= x1; ++x)
            mQuery.push_back(x + z * mCellsX);
    return mQuery;
}

// ---- Polygon quad tree

namespace
{

/// How much a rectangle in x and z grows in area to hold a box's x-z extent.
float QuarterGrowth(float x0, float x1, float z0, float z1, const Box3& b)
{
    const float gx = std::max(0.0f, x0 - b.mMin.x) + std::max(0.0f, b.mMax.x - x1);
    const float gz = std::max(0.0f, z0 - b.mMin.z) + std::max(0.0f, b.mMax.z - z1);
    return gx * (z1 - z0) + gz * (x1 - x0) + gx * gz;
}

} // namespace

void cCollSkinQuadTree::Build(const sCollTriangle* triangles, int32_t count, int32_t depthLimit, int32_t splitThreshold)
{
    mTriangles.clear();
    mNodes.clear();
    mBox = Box3{};
    if (count <= 0)
        return;
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    mTriangles.reserve(static_cast<size_t>(count));
    MakeNode(order, 0, depthLimit, std::max(splitThreshold, 1), triangles);
    mBox = mNodes.front()->mBox;
}

sTreeNode* cCollSkinQuadTree::MakeNode(std::vector<int32_t>& order, int32_t depth, int32_t depthLimit,
                                       int32_t splitThreshold, const sCollTriangle* triangles)
{
    mNodes.push_back(std::make_unique<sTreeNode>());
    sTreeNode* node = mNodes.back().get();
    for (int32_t i : order)
        node->mBox.Include(triangles[i].mBox);
    if (static_cast<int32_t>(order.size()) < splitThreshold || depth >= depthLimit)
    {
        // A leaf: its triangles are written out next, so they lie together in the shape's list.
        node->mFirstTriangle = static_cast<int32_t>(mTriangles.size());
        node->mTriangleCount = static_cast<int32_t>(order.size());
        for (int32_t i : order)
            mTriangles.push_back(triangles[i]);
        return node;
    }
    const Box3 box = node->mBox;
    const float midX = (box.mMin.x + box.mMax.x) * 0.5f, midZ = (box.mMin.z + box.mMax.z) * 0.5f;
    // Quarters in order: low x low z, high x low z, low x high z, high x high z.
    const float qx[4][2] = {{box.mMin.x, midX}, {midX, box.mMax.x}, {box.mMin.x, midX}, {midX, box.mMax.x}};
    const float qz[4][2] = {{box.mMin.z, midZ}, {box.mMin.z, midZ}, {midZ, box.mMax.z}, {midZ, box.mMax.z}};
    std::vector<int32_t> quarters[4];
    for (int32_t i : order)
    {
        int best = 0;
        float bestGrowth = QuarterGrowth(qx[0][0], qx[0][1], qz[0][0], qz[0][1], triangles[i].mBox);
        for (int q = 1; q < 4; ++q)
        {
            const float growth = QuarterGrowth(qx[q][0], qx[q][1], qz[q][0], qz[q][1], triangles[i].mBox);
            if (growth < bestGrowth)
            {
                best = q;
                bestGrowth = growth;
            }
        }
        quarters[best].push_back(i);
    }
    order.clear();
    order.shrink_to_fit();
    for (int q = 0; q < 4; ++q)
    {
        if (!quarters[q].empty())
            node->mChildren[q] = MakeNode(quarters[q], depth + 1, depthLimit, splitThreshold, triangles);
    }
    return node;
}

namespace
{

void CollectLeaves(const sTreeNode* node, const Box3& box, std::vector<const sTreeNode*>& out)
{
    if (!BoxesOverlap(node->mBox, box))
        return;
    if (node->mTriangleCount > 0)
    {
        out.push_back(node);
        return;
    }
    for (const sTreeNode* child : node->mChildren)
    {
        if (child != nullptr)
            CollectLeaves(child, box, out);
    }
}

} // namespace

std::span<const sTreeNode* const> cCollSkinQuadTree::LeavesInBox(const Box3& box) const
{
    mQuery.clear();
    if (const sTreeNode* root = Root())
        CollectLeaves(root, box, mQuery);
    return mQuery;
}

// ---- Sphere sets against the triangle shapes

namespace
{

int CollideSpheresTriangles(const cCollSkinSphere& set, std::span<const sCollTriangle> triangles,
                            std::span<const int32_t> indices, int32_t first, int32_t count)
{
    cBody* body = set.mBody;
    const auto spheres = set.Spheres();
    const auto prevSpheres = set.PrevSpheres();
    int made = 0;
    const int32_t n = indices.empty() ? count : static_cast<int32_t>(indices.size());
    for (int32_t k = 0; k < n; ++k)
    {
        const sCollTriangle& triangle = triangles[static_cast<size_t>(indices.empty() ? first + k : indices[k])];
        if (!BoxesOverlap(triangle.mBox, set.Box()))
            continue;
        for (size_t s = 0; s < spheres.size(); ++s)
        {
            sTriangleHit hit;
            const float radius = spheres[s].mRadius;
            if (!SphereTriangleTest(triangle, prevSpheres[s].mCentre, spheres[s].mCentre, radius, hit, false))
                continue;
            if (CommitTriangleContact(body, triangle, spheres[s], hit))
                ++made;
        }
    }
    return made;
}

} // namespace

int CollideSpheresQuadTree(const cCollSkinSphere& set, const cCollSkinQuadTree& tree)
{
    if (set.mBody == nullptr)
        return 0;
    int made = 0;
    for (const sTreeNode* leaf : tree.LeavesInBox(set.Box()))
        made += CollideSpheresTriangles(set, tree.Triangles(), {}, leaf->mFirstTriangle, leaf->mTriangleCount);
    return made;
}

int CollideSpheresGridPoly(const cCollSkinSphere& set, const cCollSkinGridPoly& grid)
{
    if (set.mBody == nullptr)
        return 0;
    int made = 0;
    for (int32_t cell : grid.CellsInBox(set.Box()))
    {
        const auto indices = grid.Cell(cell);
        if (!indices.empty())
            made += CollideSpheresTriangles(set, grid.Triangles(), indices, 0, 0);
    }
    return made;
}

int CollideSpheresQuadTreeCell(cCollSkin* a, cCollSkin* b)
{
    return CollideSpheresQuadTree(static_cast<const cCollSkinSphere&>(*a), static_cast<const cCollSkinQuadTree&>(*b));
}
