#include "physics/narrow_phase.h"
#include "physics/track_tree.h"
#include "physics/world.h"

#include "storage/files/folder/folder_factory.h"
#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

constexpr const char* kName = "track_archive|testring/testring.collision";

/// Writes collision files byte by byte, as the format states them.
struct sCollisionFileWriter
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(12, 0);

    void Int(int32_t v)
    {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void Float(float v)
    {
        int32_t i;
        std::memcpy(&i, &v, 4);
        Int(i);
    }
    void Plane(const sPlane& p)
    {
        Float(p.mNormal.x);
        Float(p.mNormal.y);
        Float(p.mNormal.z);
        Float(p.mD);
    }
    void Triangle(const sCollTriangle& t)
    {
        Plane(t.mPlane);
        for (const sPlane& e : t.mEdges)
            Plane(e);
        Float(t.mBox.mMin.x), Float(t.mBox.mMin.y), Float(t.mBox.mMin.z), Int(0);
        Float(t.mBox.mMax.x), Float(t.mBox.mMax.y), Float(t.mBox.mMax.z), Int(0);
        Int(static_cast<int32_t>(t.mFlags));
    }
    void Node(int c0, int c1, int c2, int c3, int count, int first, const Box3& box)
    {
        Int(c0), Int(c1), Int(c2), Int(c3), Int(count), Int(first);
        Float(box.mMin.x), Float(box.mMin.y), Float(box.mMin.z), Int(0);
        Float(box.mMax.x), Float(box.mMax.y), Float(box.mMax.z), Int(0);
    }
};

sCollTriangle Floor(float x0, float x1, uint32_t flags)
{
    sCollTriangle t;
    EXPECT_TRUE(MakeCollTriangle(Vector3(x0, 0, -5), Vector3(x0, 0, 5), Vector3(x1, 0, -5), flags, t));
    return t;
}

/// Two floor triangles under one inner root with two leaves.
sCollisionFileWriter TwoLeafFile()
{
    const sCollTriangle a = Floor(-10, 0, 2), b = Floor(0, 10, 5 | (1u << 4));
    sCollisionFileWriter w;
    w.Int(2);
    w.Triangle(a);
    w.Triangle(b);
    w.Int(3);
    Box3 all = a.mBox;
    all.Include(b.mBox);
    w.Node(1, 2, -1, -1, 0, -1, all);
    w.Node(-1, -1, -1, -1, 1, 0, a.mBox);
    w.Node(-1, -1, -1, -1, 1, 1, b.mBox);
    return w;
}

constexpr size_t kNodes = 16 + 2 * 100 + 4; ///< Offset of node 0 in TwoLeafFile

void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

} // namespace

TEST(TrackCollision, AHandMadeFileLoadsAndLinesHitIt)
{
    std::string error;
    const auto tree = ParseTrackCollision(TwoLeafFile().bytes, kName, error);
    ASSERT_NE(tree, nullptr) << error;
    EXPECT_EQ(tree->Triangles().size(), 2u);
    EXPECT_EQ(tree->Triangle(1).Surface(), 5);
    EXPECT_EQ(tree->Triangle(1).SurfaceAttribute(), 1);

    float fraction = -1.0f;
    sPlane plane;
    EXPECT_TRUE(TrackLineHit(tree.get(), Vector3(3, 2, 1), Vector3(3, -2, 1), fraction, &plane));
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    EXPECT_FLOAT_EQ(plane.mNormal.y, 1.0f);
    EXPECT_FALSE(TrackLineHit(tree.get(), Vector3(3, 2, 1), Vector3(4, 3, 1), fraction));    // above the box
    EXPECT_FALSE(TrackLineHit(tree.get(), Vector3(30, 2, 1), Vector3(30, -2, 1), fraction)); // beside it

    const Box3 query{Vector3(2, -1, -1), Vector3(3, 1, 1)};
    ASSERT_EQ(tree->LeavesInBox(query).size(), 1u);
    EXPECT_EQ(tree->LeavesInBox(query)[0]->mFirstTriangle, 1);
}

TEST(TrackCollision, AnEmptyTreeHoldsNothing)
{
    sCollisionFileWriter w;
    w.Int(0);
    w.Int(1);
    w.Node(-1, -1, -1, -1, 0, -1, Box3{Vector3(0, 0, 0), Vector3(0, 0, 0)});
    std::string error;
    const auto tree = ParseTrackCollision(w.bytes, kName, error);
    ASSERT_NE(tree, nullptr) << error;
    float fraction;
    EXPECT_FALSE(TrackLineHit(tree.get(), Vector3(0, 1, 0), Vector3(0, -1, 0), fraction));
}

TEST(TrackCollision, DamagedFilesAreRefusedWithTheFileName)
{
    struct sDamage
    {
        const char* what;
        void (*apply)(std::vector<uint8_t>&);
    };
    const sDamage damages[] = {
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(10); }},
        {"cut inside the nodes", [](std::vector<uint8_t>& b) { b.resize(b.size() - 20); }},
        {"triangle count too large", [](std::vector<uint8_t>& b) { PutInt(b, 12, 3); }},
        {"negative triangle count", [](std::vector<uint8_t>& b) { PutInt(b, 12, -1); }},
        {"huge triangle count", [](std::vector<uint8_t>& b) { PutInt(b, 12, 0x7fffffff); }},
        {"no nodes", [](std::vector<uint8_t>& b) { PutInt(b, kNodes - 4, 0); }},
        {"child beyond the nodes", [](std::vector<uint8_t>& b) { PutInt(b, kNodes, 7); }},
        {"negative child", [](std::vector<uint8_t>& b) { PutInt(b, kNodes + 4, -5); }},
        {"cycle to the root", [](std::vector<uint8_t>& b) { PutInt(b, kNodes + 56, 0); }},
        {"shared child", [](std::vector<uint8_t>& b) { PutInt(b, kNodes + 8, 1); }},
        {"leaf past the triangles", [](std::vector<uint8_t>& b) { PutInt(b, kNodes + 2 * 56 + 20, 2); }},
        {"leaf before the triangles", [](std::vector<uint8_t>& b) { PutInt(b, kNodes + 56 + 20, -1); }},
        {"negative triangle count in a node", [](std::vector<uint8_t>& b) { PutInt(b, kNodes + 56 + 16, -2); }},
        {"normal not a number",
         [](std::vector<uint8_t>& b) {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             std::memcpy(b.data() + 16 + 4, &nan, 4);
         }},
    };
    for (const sDamage& d : damages)
    {
        std::vector<uint8_t> bytes = TwoLeafFile().bytes;
        d.apply(bytes);
        std::string error;
        EXPECT_EQ(ParseTrackCollision(bytes, kName, error), nullptr) << d.what;
        EXPECT_EQ(error.rfind(kName, 0), 0u) << d.what << ": " << error;
    }
}

TEST(TrackCollision, LoadingGoesThroughTheTrackMount)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvan_track_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "testring");
    WinFileFactory mount("track_archive", 4096);
    mount.SetFolder(folder.string() + "/");
    ASSERT_TRUE(VesRegisterFactory(&mount));
    const std::vector<uint8_t> good = TwoLeafFile().bytes;
    std::ofstream(folder / "testring" / "testring.collision", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    std::ofstream(folder / "testring" / "damaged.collision", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), 40);

    std::string error;
    const auto tree = LoadTrackCollision(kName, 0.0f, error);
    ASSERT_NE(tree, nullptr) << error;
    EXPECT_EQ(tree->Triangles().size(), 2u);
    for (const char* bad : {"track_archive|testring/damaged.collision", "track_archive|testring/missing.collision"})
    {
        error.clear();
        EXPECT_EQ(LoadTrackCollision(bad, 0.0f, error), nullptr) << bad;
        EXPECT_EQ(error.rfind(bad, 0), 0u) << error;
    }

    // Without a path the ground is a flat triangle at height 70; the test bed lays one at the start height.
    const auto fallback = LoadTrackCollision(nullptr, 0.0f, error);
    ASSERT_NE(fallback, nullptr);
    float fraction;
    EXPECT_TRUE(TrackLineHit(fallback.get(), Vector3(0, 71, 0), Vector3(0, 69, 0), fraction));
    FindTweakVariable("bike/code/infinite_plane_testbed")->SetFromText("true");
    const auto testbed = LoadTrackCollision(kName, -12.0f, error);
    FindTweakVariable("bike/code/infinite_plane_testbed")->SetFromText("false");
    ASSERT_NE(testbed, nullptr);
    EXPECT_TRUE(TrackLineHit(testbed.get(), Vector3(50000, -11, 0), Vector3(50000, -13, 0), fraction));

    VesClearFactories();
    std::filesystem::remove_all(folder);
}

TEST(TrackCollision, BuiltTreesHoldEveryTriangleInBoxedLeaves)
{
    constexpr int kCount = 157;
    auto triangles = std::make_unique<sCollTriangle[]>(kCount);
    for (int i = 0; i < kCount; ++i)
        triangles[i] = Floor(static_cast<float>(i), static_cast<float>(i) + 0.9f, 2);
    cCollSkinKDTree tree;
    tree.Build(std::move(triangles), kCount, 10);
    const auto leaves = tree.LeavesInBox(tree.Box());
    int held = 0;
    for (const sTreeNode* leaf : leaves)
    {
        EXPECT_LE(leaf->mTriangleCount, 10);
        held += leaf->mTriangleCount;
        for (int i = 0; i < leaf->mTriangleCount; ++i)
            EXPECT_TRUE(BoxesOverlap(leaf->mBox, tree.Triangle(leaf->mFirstTriangle + i).mBox));
    }
    EXPECT_EQ(held, kCount);
    float fraction;
    EXPECT_TRUE(TrackLineHit(&tree, Vector3(100.5f, 1, -3), Vector3(100.5f, -1, -3), fraction));
    EXPECT_FALSE(TrackLineHit(&tree, Vector3(100.95f, 1, -3), Vector3(100.95f, -1, -3), fraction)); // in a gap
}

// A shape that keeps its leaves between queries must get exactly the leaves, in the order, that a fresh
// query gives: the contacts are made in that order.
TEST(TrackCollision, KeptLeavesMatchAFreshQuery)
{
    constexpr int kSide = 60;
    auto triangles = std::make_unique<sCollTriangle[]>(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i)
    {
        const float x = static_cast<float>(i % kSide), z = static_cast<float>(i / kSide);
        EXPECT_TRUE(
            MakeCollTriangle(Vector3(x, 0, z), Vector3(x, 0, z + 0.9f), Vector3(x + 0.9f, 0, z), 2, triangles[i]));
    }
    cCollSkinKDTree tree;
    tree.Build(std::move(triangles), kSide * kSide, 2);
    sTrackLeafCache cache;
    const auto same = [&](const Box3& box) {
        const std::span<const sLeafTriangles> kept = tree.LeafTrianglesInBox(box, cache);
        const std::vector<sLeafTriangles> copy(kept.begin(), kept.end());
        const std::span<const sTreeNode* const> fresh = tree.LeavesInBox(box);
        return std::equal(copy.begin(), copy.end(), fresh.begin(), fresh.end(),
                          [](const sLeafTriangles& k, const sTreeNode* f) {
                              return k.mFirst == f->mFirstTriangle && k.mCount == f->mTriangleCount;
                          });
    };
    // A small box sliding across the grid, now inside the kept box and now beyond it; then boxes so large
    // that the list is full, and an empty box.
    for (int step = 0; step < 200; ++step)
    {
        const float t = static_cast<float>(step) * 0.29f;
        const Vector3 centre(5.0f + t, 0.2f, 7.0f + 0.5f * t);
        EXPECT_TRUE(same(Box3{centre - Vector3(1, 1, 1.5f), centre + Vector3(1, 1, 1.5f)})) << step;
    }
    for (float half : {8.0f, 30.0f, 2.0f})
        EXPECT_TRUE(same(Box3{Vector3(30 - half, -1, 30 - half), Vector3(30 + half, 1, 30 + half)})) << half;
    EXPECT_TRUE(same(Box3{}));

    // In a file whose leaf reaches outside its parent's box, a query must not find the leaf through the
    // part the parent does not cover.
    sCollisionFileWriter w = TwoLeafFile();
    const float wide = 50.0f;
    std::memcpy(w.bytes.data() + kNodes + 2 * sTreeNode::kFileSize + 40, &wide, 4); // leaf b's max x
    std::string error;
    const auto loose = ParseTrackCollision(w.bytes, kName, error);
    ASSERT_NE(loose, nullptr) << error;
    sTrackLeafCache looseCache;
    EXPECT_EQ(loose->LeafTrianglesInBox(Box3{Vector3(9, -1, -1), Vector3(11, 1, 1)}, looseCache).size(), 1u);
    EXPECT_TRUE(loose->LeafTrianglesInBox(Box3{Vector3(11.5f, -1, -1), Vector3(12.5f, 1, 1)}, looseCache).empty());
}

TEST(NarrowPhase, SphereAgainstTriangle)
{
    const sCollTriangle floor = Floor(-10, 10, 2);
    sTriangleHit hit;
    const float r = 0.5f;
    // Resting exactly on it, and within the tolerance, it touches with depth 0; beyond, it does not.
    EXPECT_TRUE(SphereTriangleTest(floor, Vector3(-5, r, 0), Vector3(-5, r, 0), r, hit, false));
    EXPECT_EQ(hit.mDepth, 0.0f);
    EXPECT_TRUE(SphereTriangleTest(floor, Vector3(-5, r + 0.029f, 0), Vector3(-5, r + 0.029f, 0), r, hit, false));
    EXPECT_FALSE(SphereTriangleTest(floor, Vector3(-5, r + 0.04f, 0), Vector3(-5, r + 0.04f, 0), r, hit, false));
    // Pressed in, it reports the depth now and at the start of its motion.
    EXPECT_TRUE(SphereTriangleTest(floor, Vector3(-5, 0.6f, 0), Vector3(-5, 0.4f, 0), r, hit, false));
    EXPECT_FLOAT_EQ(hit.mDepth, 0.1f);
    EXPECT_FLOAT_EQ(hit.mPrevDepth, -0.1f);
    // Coming from behind the triangle it gets no contact, however deep it is.
    EXPECT_FALSE(SphereTriangleTest(floor, Vector3(-5, -0.6f, 0), Vector3(-5, 0.1f, 0), r, hit, false));
    // Over an edge: with edges allowed the normal points from the edge towards the centre.
    const Vector3 overEdge(-10.3f, 0.2f, 0);
    EXPECT_FALSE(SphereTriangleTest(floor, overEdge, overEdge, r, hit, false));
    ASSERT_TRUE(SphereTriangleTest(floor, overEdge, overEdge, r, hit, true));
    EXPECT_LT(hit.mPlane.mNormal.x, -0.5f);
    EXPECT_GT(hit.mPlane.mNormal.y, 0.3f);
}

TEST(NarrowPhase, UprightWheelTouchesAFlatTriangleAtTheBottomOfItsTyre)
{
    const sCollTriangle floor = Floor(-10, 10, 2);
    Matrix33 upright; // axle x, up y, forward z
    sTriangleHit hit;
    Vector3 offset;
    const Vector3 centre(0, 0.3f, 0);
    ASSERT_TRUE(TorusTriangleTest(floor, upright, centre, centre, 0.22f, 0.08f, hit, offset));
    EXPECT_NEAR(offset.x, 0.0f, 1e-6f);
    EXPECT_NEAR(offset.y, -0.3f, 1e-6f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-6f);
}
