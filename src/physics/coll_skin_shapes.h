#pragma once
// Further collision shapes: a set of cylinders fixed to a body, and two fixed triangle shapes, a uniform
// grid over x and z and a tree of quarters. The race builds none of them; a sphere set meets the triangle
// shapes through the tests at the end.
#include "physics/coll_skin.h"
#include "physics/coll_triangle.h"
#include "physics/track_tree.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct sCylinder
{
    Vector3 mCentre = Vector3(0, 0, 0);
    Vector3 mHalfAxis = Vector3(0, 1, 0); ///< From the centre to the middle of one cap
    float mRadius = 0.0f;
    float mSpare = 0.0f; ///< Carried with the record, read by nothing
};

/// A set of cylinders fixed to a body; its poses work as the sphere set's.
class cCollSkinCylinder : public cCollSkin
{
public:
    cCollSkinCylinder() : cCollSkin(eSkinKind::Cylinder) {}

    void Place(const Vector3& position, const Matrix33& rotation) override;
    void Sweep(const Vector3& position, const Matrix33& rotation) override;
    void SetPose(const Vector3& position, const Matrix33& rotation) override;
    void Translate(const Vector3& offset) override;

    /// Copies n cylinders in body space; place the shape afterwards. 0 frees them.
    void SetCylinders(const sCylinder* cylinders, int32_t n);

    int32_t Count() const { return static_cast<int32_t>(mLocal.size()); }
    std::span<const sCylinder> Cylinders() const { return mCurrent; }
    std::span<const sCylinder> PrevCylinders() const { return mPrev; }
    const Box3& CurrentBox() const { return mCurrentBox; }

    cBody* mBody = nullptr; ///< Not owned

private:
    void ComputeCurrent();

    std::vector<sCylinder> mLocal, mCurrent, mPrev;
    Box3 mCurrentBox, mPrevBox;
    Vector3 mPosition = Vector3(0, 0, 0);
    Matrix33 mRotation = Matrix33::Identity;
};

/// Fixed collision triangles sorted into a uniform grid over x and z.
class cCollSkinGridPoly : public cCollSkin
{
public:
    static constexpr int32_t kMaxTriangles = 65536;
    static constexpr int32_t kMaxCellEntries = 200000;

    cCollSkinGridPoly() : cCollSkin(eSkinKind::GridPoly) {}

    /// Sorts the triangles into square cells of cellSize, dropping those without a plane normal. False,
    /// with the shape left empty, for more triangles or cell entries than a grid holds, or a cell size that
    /// is not a positive number.
    bool Build(const sCollTriangle* triangles, int32_t count, float cellSize);
    /// The cells that the box covers, z outer and x inner; valid until the next query.
    std::span<const int32_t> CellsInBox(const Box3& box) const;

    std::span<const sCollTriangle> Triangles() const { return mTriangles; }
    std::span<const int32_t> Cell(int32_t cell) const { return mCells[static_cast<size_t>(cell)]; }
    int32_t CellCount() const { return static_cast<int32_t>(mCells.size()); }
    int32_t CellsX() const { return mCellsX; }
    int32_t CellsZ() const { return mCellsZ; }

private:
    int32_t CellCoordinate(float value, float minimum, int32_t cells) const;

    std::vector<sCollTriangle> mTriangles;
    std::vector<std::vector<int32_t>> mCells;
    float mCellSize = 0.0f;
    int32_t mCellsX = 0;
    int32_t mCellsZ = 0;
    mutable std::vector<int32_t> mQuery;
};

/// Fixed collision triangles in a tree whose nodes split their box into quarters in x and z.
class cCollSkinQuadTree : public cCollSkin
{
public:
    cCollSkinQuadTree() : cCollSkin(eSkinKind::QuadTree) {}

    /// Splits every node of at least splitThreshold triangles above depthLimit (the root is depth 0).
    /// Each triangle goes to the quarter that grows least to hold it; a leaf's triangles are contiguous.
    void Build(const sCollTriangle* triangles, int32_t count, int32_t depthLimit, int32_t splitThreshold);
    /// The leaves whose boxes overlap the box, depth first, children in order; valid until the next query.
    std::span<const sTreeNode* const> LeavesInBox(const Box3& box) const;

    std::span<const sCollTriangle> Triangles() const { return mTriangles; }
    const sTreeNode* Root() const { return mNodes.empty() ? nullptr : mNodes.front().get(); }
    int32_t NodeCount() const { return static_cast<int32_t>(mNodes.size()); }

private:
    sTreeNode* MakeNode(std::vector<int32_t>& order, int32_t depth, int32_t depthLimit, int32_t splitThreshold,
                        const sCollTriangle* triangles);

    std::vector<sCollTriangle> mTriangles;
    std::vector<std::unique_ptr<sTreeNode>> mNodes; ///< The root first
    mutable std::vector<const sTreeNode*> mQuery;
};

/// Every sphere of the set against the triangles of the tree's leaves under its box.
int CollideSpheresQuadTree(const cCollSkinSphere& spheres, const cCollSkinQuadTree& tree);
/// Every sphere of the set against the triangles of the grid's cells under its box; a triangle in
/// several cells is tested once per cell.
int CollideSpheresGridPoly(const cCollSkinSphere& spheres, const cCollSkinGridPoly& grid);
/// Pair-table cell [sphere set][quad tree].
int CollideSpheresQuadTreeCell(cCollSkin* a, cCollSkin* b);
