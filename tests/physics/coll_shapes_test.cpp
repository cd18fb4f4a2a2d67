#include "physics/body_contact.h"
#include "physics/coll_skin_shapes.h"
#include "physics_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace PhysicsScene;

namespace
{

/// A flat square of ground at height 0 from (0, 0) to (size, size), cells x cells of two triangles each.
std::vector<sCollTriangle> GroundTriangles(float size, int cells)
{
    std::vector<sCollTriangle> out(static_cast<size_t>(cells * cells * 2));
    const float step = size / static_cast<float>(cells);
    size_t n = 0;
    for (int i = 0; i < cells; ++i)
    {
        for (int j = 0; j < cells; ++j)
        {
            const float x0 = step * static_cast<float>(i), x1 = x0 + step;
            const float z0 = step * static_cast<float>(j), z1 = z0 + step;
            MakeCollTriangle(Vector3(x0, 0, z0), Vector3(x0, 0, z1), Vector3(x1, 0, z0), 0, out[n++]);
            MakeCollTriangle(Vector3(x1, 0, z1), Vector3(x1, 0, z0), Vector3(x0, 0, z1), 0, out[n++]);
        }
    }
    return out;
}

Box3 BoxOf(float x0, float x1, float z0, float z1)
{
    Box3 b;
    b.Set(x0, x1, -1.0f, 1.0f, z0, z1);
    return b;
}

bool Holds(const Box3& outer, const Box3& inner)
{
    return outer.mMin.x <= inner.mMin.x && outer.mMin.z <= inner.mMin.z && outer.mMax.x >= inner.mMax.x &&
           outer.mMax.z >= inner.mMax.z;
}

} // namespace

TEST(GridPoly, SortsTrianglesIntoTheCellsTheirBoxesCoverAndAnswersCellsZOuterXInner)
{
    auto triangles = GroundTriangles(8.0f, 4);
    // A triangle without a normal is dropped; the last one moves into its place and is kept.
    triangles[3].mPlane.mNormal = Vector3(0, 0, 0);
    cCollSkinGridPoly grid;
    ASSERT_TRUE(grid.Build(triangles.data(), static_cast<int32_t>(triangles.size()), 4.0f));
    EXPECT_EQ(grid.Triangles().size(), triangles.size() - 1);
    EXPECT_EQ(grid.CellsX(), 2);
    EXPECT_EQ(grid.CellsZ(), 2);
    for (int32_t cell = 0; cell < grid.CellCount(); ++cell)
    {
        const float x0 = 4.0f * static_cast<float>(cell % 2), z0 = 4.0f * static_cast<float>(cell / 2);
        for (int32_t t : grid.Cell(cell))
        {
            const Box3& b = grid.Triangles()[static_cast<size_t>(t)].mBox;
            EXPECT_TRUE(BoxesOverlap(b, BoxOf(x0, x0 + 4.0f, z0, z0 + 4.0f))) << "cell " << cell;
        }
    }
    const auto cells = grid.CellsInBox(BoxOf(3.0f, 5.0f, 3.0f, 5.0f));
    EXPECT_EQ(std::vector<int32_t>(cells.begin(), cells.end()), (std::vector<int32_t>{0, 1, 2, 3}));
    const auto one = grid.CellsInBox(BoxOf(5.0f, 6.0f, -20.0f, 1.0f)); // clamped into the grid
    EXPECT_EQ(std::vector<int32_t>(one.begin(), one.end()), (std::vector<int32_t>{1}));

    // A cell wider than the ground makes one cell of every triangle.
    ASSERT_TRUE(grid.Build(triangles.data(), static_cast<int32_t>(triangles.size()), 20.0f));
    EXPECT_EQ(grid.CellCount(), 1);
    EXPECT_EQ(grid.Cell(0).size(), triangles.size() - 1);
    EXPECT_EQ(grid.CellsInBox(BoxOf(100.0f, 101.0f, 100.0f, 101.0f)).size(), 1u);
}

TEST(GridPoly, RefusesMoreThanItHoldsAndLeavesItselfEmpty)
{
    const auto triangles = GroundTriangles(8.0f, 4);
    cCollSkinGridPoly grid;
    EXPECT_FALSE(grid.Build(triangles.data(), static_cast<int32_t>(triangles.size()), 0.0f));
    // A big triangle over a fine grid fills more cell entries than a grid holds.
    std::vector<sCollTriangle> big(1);
    MakeCollTriangle(Vector3(0, 0, 0), Vector3(0, 0, 1000), Vector3(1000, 0, 0), 0, big[0]);
    EXPECT_FALSE(grid.Build(big.data(), 1, 1.0f));
    EXPECT_EQ(grid.CellCount(), 0);
    EXPECT_TRUE(grid.Triangles().empty());
}

TEST(QuadTree, LeavesHoldEveryTriangleOnceContiguouslyAndTheQueryFindsOnlyOverlappingLeaves)
{
    const auto triangles = GroundTriangles(16.0f, 8);
    cCollSkinQuadTree tree;
    tree.Build(triangles.data(), static_cast<int32_t>(triangles.size()), 8, 4);
    ASSERT_NE(tree.Root(), nullptr);
    EXPECT_GT(tree.NodeCount(), 1);
    EXPECT_EQ(tree.Triangles().size(), triangles.size());
    const auto all = tree.LeavesInBox(BoxOf(-1.0f, 17.0f, -1.0f, 17.0f));
    std::vector<const sTreeNode*> leaves(all.begin(), all.end());
    int32_t next = 0;
    for (const sTreeNode* leaf : leaves)
    {
        EXPECT_LT(leaf->mTriangleCount, 4);
        EXPECT_EQ(leaf->mFirstTriangle, next); // depth first order is the triangles' order
        next += leaf->mTriangleCount;
        for (int32_t i = 0; i < leaf->mTriangleCount; ++i)
            EXPECT_TRUE(Holds(leaf->mBox, tree.Triangles()[static_cast<size_t>(leaf->mFirstTriangle + i)].mBox));
    }
    EXPECT_EQ(next, static_cast<int32_t>(triangles.size()));

    const Box3 corner = BoxOf(0.5f, 1.0f, 0.5f, 1.0f);
    const auto some = tree.LeavesInBox(corner);
    EXPECT_FALSE(some.empty());
    EXPECT_LT(some.size(), leaves.size());
    for (const sTreeNode* leaf : some)
        EXPECT_TRUE(BoxesOverlap(leaf->mBox, corner));

    // At the depth limit the root is the one leaf.
    tree.Build(triangles.data(), static_cast<int32_t>(triangles.size()), 0, 4);
    EXPECT_EQ(tree.NodeCount(), 1);
    EXPECT_EQ(tree.Root()->mTriangleCount, static_cast<int32_t>(triangles.size()));
}

TEST(TriangleShapes, ASphereOnTheGroundTouchesTheGridAndTheTreeAsItTouchesTheTrackMesh)
{
    const auto triangles = GroundTriangles(16.0f, 8);
    cCollSkinGridPoly grid;
    ASSERT_TRUE(grid.Build(triangles.data(), static_cast<int32_t>(triangles.size()), 4.0f));
    cCollSkinQuadTree tree;
    tree.Build(triangles.data(), static_cast<int32_t>(triangles.size()), 8, 4);
    auto mesh = std::make_unique<cCollSkinKDTree>();
    auto copy = std::make_unique<sCollTriangle[]>(triangles.size());
    std::copy(triangles.begin(), triangles.end(), copy.get());
    mesh->Build(std::move(copy), static_cast<int32_t>(triangles.size()), 4);

    struct sCase
    {
        Vector3 from, to;
        int contacts;
    };
    // Sinking into one triangle's middle; resting clear above; coming up from below the ground.
    const sCase cases[] = {{Vector3(5.3f, 0.6f, 5.3f), Vector3(5.3f, 0.4f, 5.3f), 1},
                           {Vector3(5.3f, 1.0f, 5.3f), Vector3(5.3f, 0.6f, 5.3f), 0},
                           {Vector3(5.3f, -1.0f, 5.3f), Vector3(5.3f, 0.4f, 5.3f), 0}};
    for (const sCase& c : cases)
    {
        float depths[3] = {};
        for (int shape = 0; shape < 3; ++shape)
        {
            ResetPhysicsWorld();
            ResetBodyCollInfoPool();
            sSphereActor actor(c.from, 0.5f);
            actor.body.Reset(c.to, Matrix33::Identity);
            actor.skin.Sweep(c.to, Matrix33::Identity);
            const int made = shape == 0   ? CollideSpheresGridPoly(actor.skin, grid)
                             : shape == 1 ? CollideSpheresQuadTree(actor.skin, tree)
                                          : CollideSpheresTrackTree(actor.skin, *mesh);
            ASSERT_EQ(made, c.contacts) << "shape " << shape << " at y " << c.to.y;
            if (made > 0)
            {
                depths[shape] = actor.body.mContactHead->mDepth;
                EXPECT_GT(actor.body.mContactHead->mNormal.y, 0.99f);
            }
        }
        EXPECT_EQ(depths[0], depths[2]);
        EXPECT_EQ(depths[1], depths[2]);
    }
}

TEST(CylinderSet, FollowsItsPosesAndItsBoxCoversBothEndsOfBoth)
{
    const sCylinder local{Vector3(1, 0, 0), Vector3(0, 1, 0), 0.25f, 0.0f};
    cCollSkinCylinder skin;
    skin.SetCylinders(&local, 1);
    skin.Place(Vector3(0, 5, 0), Matrix33::Identity);
    EXPECT_EQ(skin.Cylinders()[0].mCentre, Vector3(1, 5, 0));
    EXPECT_EQ(skin.PrevCylinders()[0].mCentre, Vector3(1, 5, 0));
    EXPECT_FLOAT_EQ(skin.Box().mMax.y, 6.25f);
    EXPECT_FLOAT_EQ(skin.Box().mMin.y, 3.75f);

    // A quarter turn about z lays the axis along x; the previous pose stays in the box.
    Matrix33 turn = Matrix33::Identity;
    turn.Row(0) = Vector3(0, 1, 0);
    turn.Row(1) = Vector3(-1, 0, 0);
    skin.Sweep(Vector3(10, 5, 0), turn);
    EXPECT_EQ(skin.PrevCylinders()[0].mCentre, Vector3(1, 5, 0));
    EXPECT_FLOAT_EQ(skin.Cylinders()[0].mHalfAxis.x, -1.0f);
    EXPECT_FLOAT_EQ(skin.Cylinders()[0].mCentre.y, 6.0f);
    EXPECT_FLOAT_EQ(skin.Box().mMin.x, 0.75f);
    EXPECT_FLOAT_EQ(skin.Box().mMax.x, 11.25f);
    EXPECT_FLOAT_EQ(skin.CurrentBox().mMin.x, 8.75f);

    skin.Translate(Vector3(0, 0, 2));
    EXPECT_FLOAT_EQ(skin.Cylinders()[0].mCentre.z, 2.0f);
    EXPECT_FLOAT_EQ(skin.Box().mMax.z, 2.25f);
    EXPECT_FLOAT_EQ(skin.Box().mMin.z, -0.25f);
}
