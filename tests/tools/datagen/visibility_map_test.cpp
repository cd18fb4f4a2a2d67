// What each hundredth of the lap can see: a solid wall beside the start hides what stands behind it from
// there, a fence does not, and open land hides nothing; the file lays the maps out as the race reads them,
// and a file kept for one model is handed out only for a model that hides the same.
#include "shipped_track.h"

#include "render_files/material_set.h"
#include "render_files/mesh_builder.h"
#include "trackart/visibility_map.h"

#include <gtest/gtest.h>

namespace
{
using namespace TrackArt;
using RenderFiles::sMeshGroup;

const sTrackBuild& Ashford()
{
    static const sTrackBuild track = ShippedTrack("ashford");
    return track;
}

/// A vertical quad through centre, spanning along (unit, level) by half metres each way and up by height.
sMeshGroup Wall(const Vector3& centre, const Vector3& along, float half, float height)
{
    sMeshGroup group;
    const Vector3 up(0.0f, height, 0.0f);
    for (const Vector3& p :
         {centre - along * half, centre + along * half, centre + along * half + up, centre - along * half + up})
        group.Add({p, {0, 0, 1}});
    group.mIndices = {0, 1, 2, 0, 2, 3};
    return group;
}

sMeshGroup Cube(const Vector3& centre)
{
    return Wall(centre, {1.0f, 0.0f, 0.0f}, 1.0f, 2.0f);
}

void Add(RenderFiles::cModelBuilder& model, const sMeshGroup& group, const char* material)
{
    model.AddGroup(group, {"opaque", "lit_object", RenderFiles::MaterialKeyOf(material)}, 0);
}

bool Seen(const sVisibilityMaps& maps, int slot, uint32_t renderable)
{
    const int32_t record = maps.mForward[size_t(slot)];
    return record >= 0 && (maps.mRecords[size_t(record)].mBits[renderable / 32] >> (renderable % 32) & 1u) != 0;
}

TEST(VisibilityMap, ASolidWallHidesWhatStandsBehindItAndAFenceDoesNot)
{
    const cTrackGeometry& track = Ashford().mGeometry;
    const sTrackNode& start = track.Node(0);
    const Vector3 right = start.mRight, along = start.mForward;
    for (const char* material : {"facade", "fence"})
    {
        // 0: the wall 60 m to the right of the line, 500 m long and 80 m high; 1: a tree far away, whose two
        // parts have numbers in the file but not in the game; 2: a box 120 m out behind the wall; 3: a box
        // as far out on the open left.
        RenderFiles::cModelBuilder builder;
        Add(builder, Wall(start.mPosition + right * 60.0f - Vector3(0, 5, 0), along, 250.0f, 80.0f), material);
        RenderFiles::sTreeRenderable tree;
        tree.mBounds.Add(start.mPosition + Vector3(5000, 0, 0));
        tree.mBounds.Add(start.mPosition + Vector3(5002, 10, 2));
        tree.mBounds.FinishSphere();
        tree.mParts.resize(2);
        builder.AddRenderable(tree);
        Add(builder, Cube(start.mPosition + right * 120.0f), "plain");
        Add(builder, Cube(start.mPosition - right * 120.0f), "plain");
        const RenderFiles::sModelRecord model = builder.Finish();
        const sVisibilityMaps maps = BuildVisibilityMaps(track, model);
        ASSERT_EQ(maps.mRenderables, 4u);
        // The file kept for a model that hides the same is the file of this one: the fence's is not the wall's.
        EXPECT_EQ(VisibilityFileOf(track, model), WriteVisibilityFile(maps)) << material;
        const bool solid = std::string(material) == "facade";
        EXPECT_TRUE(Seen(maps, 0, 0)) << material;
        EXPECT_EQ(Seen(maps, 0, 2), !solid) << material;
        EXPECT_TRUE(Seen(maps, 0, 3)) << material;
        EXPECT_EQ(maps.mRecords[size_t(maps.mForward[0])].mMaxRenderables, solid ? 3 : 4) << material;
    }
}

TEST(VisibilityMap, TheFileHoldsBothDirectionsAndEachRecordOnce)
{
    sVisibilityMaps maps;
    maps.mRenderables = 33;
    maps.mRecords.push_back({2, -1, -1, {0x5u, 0x1u}});
    maps.mRecords.push_back({1, -1, -1, {0x2u, 0x0u}});
    for (int i = 0; i < kVisibilitySlots; ++i)
        maps.mForward[size_t(i)] = i < 50 ? 0 : 1;
    for (int i = 0; i < kVisibilitySlots; ++i)
        maps.mReverse[size_t(i)] = maps.mForward[size_t(kVisibilitySlots - 1 - i)];
    const std::vector<uint8_t> bytes = WriteVisibilityFile(maps);
    ASSERT_EQ(bytes.size(), 16u + 800u + 2u * 20u);
    const auto word = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(word(0), 0x5349564Bu);
    EXPECT_EQ(word(4), 1u);
    EXPECT_EQ(word(8), 33u);
    EXPECT_EQ(word(12), 2u);
    EXPECT_EQ(word(16), 0u);                // forward, first hundredth
    EXPECT_EQ(word(16 + 4 * 99), 1u);       // forward, last
    EXPECT_EQ(word(16 + 400), 1u);          // reversed, first: the lap's last hundredth
    EXPECT_EQ(word(16 + 400 + 4 * 99), 0u); // reversed, last
    EXPECT_EQ(word(816), 2u);
    EXPECT_EQ(word(820), 0xFFFFFFFFu);
    EXPECT_EQ(word(828), 0x5u);
    EXPECT_EQ(word(832), 0x1u);
    EXPECT_EQ(word(852), 0x0u);
}

} // namespace
