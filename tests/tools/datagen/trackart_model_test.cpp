// The track art's models as the renderer's model reader takes them: plain primitive groups, vegetation cards
// and trees with their parts in one file, then a whole track's big model, materials and textures. The
// renderer has no vegetation or tree readers yet, so their bodies are read here, field by field. Set KORVAN_PREVIEW_DIR
// for pictures.

#include "../../render/model/model_test_support.h"
#include "trackart_preview.h"

#include "crowds/crowd_content.h"
#include "crowds/crowd_placements.h"
#include "physics/surface.h"
#include "physics/track_tree.h"
#include "render_files/material_set.h"
#include "render_files/model_writer.h"
#include "trackart/crowd_file.h"
#include "trackart/shapes.h"
#include "trackart/textures.h"
#include "trackart/track_art.h"
#include "tracks/camera_writer.h"
#include "tracks/collision_writer.h"
#include "tracks/cut_scene_writer.h"
#include "tracks/pit_garages.h"
#include "tracks/start_writer.h"

#include "render/shader/material_combo_manager.h"

#include "platform/gfx/null/null_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>

namespace
{
using namespace RenderFiles;

std::string ReadString(Loader& loader)
{
    const uint32_t n = loader.ReadU32();
    std::string text(n, '\0');
    loader.Read(text.data(), n);
    loader.Seek(n & 3, true);
    return text.c_str();
}

void ReadBounds(Loader& loader, sRenderableBox& box, sRenderableSphere& sphere)
{
    loader.ReadU32();
    float v[10];
    for (float& f : v)
        f = loader.ReadFloat();
    box = {{v[0], v[2], v[4], 0}, {v[1], v[3], v[5], 0}};
    sphere = {{v[6], v[7], v[8]}, v[9]};
    loader.ReadU32();
}

/// Body of a vegetation renderable, field by field as the format lays it out.
class cVeggieBody : public Pigmo2::cRenderable
{
public:
    bool LoadOld(Loader& loader, Pigmo2::cTextureManager*, Pigmo2::cMaterialComboManager*,
                 std::span<Pigmo2::cVertexData* const> data) override
    {
        EXPECT_EQ(loader.ReadU32(), 0x524E4453u);
        loader.ReadU32();
        mDraw.Load(loader, data);
        mCards = loader.ReadU32();
        mKind = loader.ReadU32();
        mDistance = loader.ReadFloat();
        loader.ReadU32();
        loader.Seek(int64_t(mCards) * 32, true);
        for (int i = 0; i < 3; ++i)
            loader.ReadFloat();
        ReadBounds(loader, mBox, mSphere);
        EXPECT_EQ(loader.ReadU32(), 0x524E4445u);
        return true;
    }
    void Draw() override {}
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }

    Pigmo2::sDrawCall mDraw;
    uint32_t mCards = 0, mKind = 0;
    float mDistance = 0;
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

/// A tree and its parts, field by field as the format lays them out.
class cTreeBody : public Pigmo2::cRenderable
{
public:
    bool LoadOld(Loader& loader, Pigmo2::cTextureManager*, Pigmo2::cMaterialComboManager*,
                 std::span<Pigmo2::cVertexData* const> data) override
    {
        EXPECT_EQ(loader.ReadU32(), 0x524E4453u);
        loader.ReadU32();
        Pigmo2::sDrawCall draw;
        draw.Load(loader, data);
        mKey = loader.ReadU32();
        const uint32_t cards = loader.ReadU32();
        for (int i = 0; i < 3; ++i)
            loader.ReadFloat();
        const uint32_t parts = loader.ReadU32();
        loader.Seek(int64_t(cards) * 24, true);
        ReadBounds(loader, mBox, mSphere);
        EXPECT_EQ(loader.ReadU32(), 0x524E4445u);
        for (uint32_t p = 0; p < parts; ++p)
        {
            mPartClasses.push_back(ReadString(loader));
            loader.ReadU32();
            const uint32_t items = loader.ReadU32();
            for (uint32_t k = 0; k < items; ++k)
            {
                EXPECT_EQ(loader.ReadU32(), 0x00424553u);
                mPartBuckets.push_back(ReadString(loader));
                ReadString(loader);
                loader.ReadU32();
                const uint32_t elements = loader.ReadU32();
                loader.Seek(int64_t(elements) * 20 + 16 * 4, true);
                ReadString(loader);
                loader.ReadU32();
                EXPECT_EQ(loader.ReadU32(), 0x00424545u);
            }
            EXPECT_EQ(loader.ReadU32(), 0x524E4453u);
            loader.ReadU32();
            Pigmo2::sDrawCall part;
            EXPECT_TRUE(part.Load(loader, data));
            mPartIndices += part.mIndexCount;
            sRenderableBox box;
            sRenderableSphere sphere;
            ReadBounds(loader, box, sphere);
            EXPECT_EQ(loader.ReadU32(), 0x524E4445u);
        }
        mParts = parts;
        return true;
    }
    uint32_t GetExtraRecordCount() const override { return mParts; }
    void Draw() override {}
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }

    uint32_t mKey = 0, mParts = 0, mPartIndices = 0;
    std::vector<std::string> mPartClasses, mPartBuckets;
    sRenderableBox mBox;
    sRenderableSphere mSphere;
};

/// Puts the stand-in readers in the process's renderable factory for one test. The factory keeps the first
/// class entered under a name, and other tests of this program enter the engine's own vegetation and tree
/// classes: so it starts empty and is emptied again after, whatever ran before or runs next.
class cStandInReaders
{
public:
    cStandInReaders()
    {
        auto& factory = Pigmo2::cRenderableFactory::Instance();
        factory.Clear();
        factory.Register("cRenderableVeggie", []() -> Pigmo2::cRenderable* { return new cVeggieBody; });
        factory.Register("cRenderableTree", []() -> Pigmo2::cRenderable* { return new cTreeBody; });
    }
    ~cStandInReaders() { Pigmo2::cRenderableFactory::Instance().Clear(); }
    cStandInReaders(const cStandInReaders&) = delete;
    cStandInReaders& operator=(const cStandInReaders&) = delete;
};

class TrackArtModels : public ::testing::Test
{
protected:
    std::unique_ptr<Model::cModelFile> Load(const std::string& name, const sModelRecord& model)
    {
        ModelTest::WriteModel(name, WriteModel(model));
        return std::make_unique<Model::cModelFile>("rmodel|" + name, nullptr, mWorld.mMaterials.get(), false, false);
    }
    cStandInReaders mReaders; ///< Before the world, which enters the geometry classes in its turn
    ModelTest::cModelWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};
};

sMeshGroup Quad(float x)
{
    sMeshGroup g;
    for (int i = 0; i < 4; ++i)
        g.Add({Vector3(x + float(i % 2), 0, float(i / 2)), Vector3(0, 1, 0), 0xFFFFFFFF, 0, 0});
    g.Quad(0, 2, 3, 1);
    return g;
}

TEST_F(TrackArtModels, GroupsVegetationAndTreesReadBackInOrder)
{
    cModelBuilder builder;
    builder.AddGroup(Quad(0), {"opaque", "lit_object", 1}, eRenderableFlag::kCastsShadows);
    sVeggieRenderable veggie;
    veggie.mItems = {{"faceme_veggies", -1, MeshVertexElements(), kMeshVertexStride, "vegetation", 1}};
    veggie.mCards = {{2, 1, 0, 0, 0.5f, 1, 0, 0}, {1, 1, 0.5f, 0, 1, 1, 0, 0}};
    veggie.mDistance = 80.0f;
    veggie.mKind = 1;
    sVertexDataRecord quads;
    quads.mStride = kMeshVertexStride;
    quads.mVertices.resize(kMeshVertexStride * 8);
    veggie.mDraw.mVertexData = builder.AddVertexData(quads);
    veggie.mDraw.mActive = 2;
    veggie.mBounds.Add(Vector3(0, 0, 0));
    veggie.mBounds.Add(Vector3(2, 1, 2));
    veggie.mBounds.FinishSphere();
    builder.AddRenderable(veggie);
    sTreeRenderable tree;
    tree.mTypeKey = 9;
    tree.mCards = {{Vector3(4, 8, 0), Vector3(0.5f, 0, 0)}};
    tree.mBounds = veggie.mBounds;
    for (const char* part : {"cRenderableTree_Branches", "cRenderableTree_Fronds"})
    {
        sTreePart p;
        p.mClass = part;
        p.mItems = {{std::string(part) == "cRenderableTree_Fronds" ? "faceme_veggie_trees" : "opaque", -1,
                     MeshVertexElements(), kMeshVertexStride, "tree_leaves", 2}};
        p.mDraw.mIndexCount = 6;
        p.mDraw.mVertexData = 0;
        tree.mParts.push_back(p);
    }
    builder.AddRenderable(tree);
    builder.AddGroup(Quad(5), {"track", "track_surface", 1}, 0);
    const sModelRecord model = builder.Finish();
    ASSERT_EQ(RenderableTotal(model), 6u) << "a tree counts once for itself and once per part";

    auto file = Load("mixed", model);
    ASSERT_EQ(file->RenderableCount(), 4u) << "the group after the tree must still be read";
    EXPECT_EQ(file->Renderable(0).mFlags, eRenderableFlag::kCastsShadows);
    const auto& v = static_cast<const cVeggieBody&>(file->Renderable(1));
    EXPECT_EQ(v.mCards, 2u);
    EXPECT_EQ(v.mKind, 1u);
    EXPECT_FLOAT_EQ(v.mDistance, 80.0f);
    EXPECT_EQ(v.mDraw.mActive, 2u) << "a vegetation draw call's active word counts its quads";
    const auto& t = static_cast<const cTreeBody&>(file->Renderable(2));
    EXPECT_EQ(t.mKey, 9u);
    EXPECT_EQ(t.mPartClasses, (std::vector<std::string>{"cRenderableTree_Branches", "cRenderableTree_Fronds"}));
    EXPECT_EQ(t.mPartBuckets, (std::vector<std::string>{"opaque", "faceme_veggie_trees"}));
    EXPECT_EQ(t.mPartIndices, 12u);
    const sRenderableSphere& last = file->Renderable(3).GetSphere();
    EXPECT_FLOAT_EQ(last.mCentre[0], 5.5f);
    EXPECT_FLOAT_EQ(file->GetBoundingBox().mMax.x, 6.0f);
}

TEST_F(TrackArtModels, GroupsOverSixteenBitsSplitIntoRenderables)
{
    sMeshGroup big;
    for (uint32_t i = 0; i < 70000; ++i)
        big.Add({Vector3(float(i), 0, 0), Vector3(0, 1, 0), 0xFFFFFFFF, 0, 0});
    for (uint32_t i = 0; i + 2 < 70000; i += 3)
        big.Triangle(i, i + 1, i + 2);
    cModelBuilder builder;
    EXPECT_EQ(builder.AddGroup(big, {"opaque", "lit_object", 1}, 0), 2u);
    const sModelRecord model = builder.Finish();
    size_t indices = 0;
    for (const sRenderableRecord& r : model.mRenderables)
    {
        const sGeomRenderable& g = std::get<sGeomRenderable>(r);
        const sVertexDataRecord& data = model.mVertexData[g.mDraw.mVertexData];
        EXPECT_LE(data.mVertices.size() / kMeshVertexStride, 65536u);
        for (uint32_t k = 0; k < g.mDraw.mIndexCount; ++k)
            EXPECT_LT(data.mIndices[g.mDraw.mFirstIndex + k], data.mVertices.size() / kMeshVertexStride);
        indices += g.mDraw.mIndexCount;
    }
    EXPECT_EQ(indices, big.mIndices.size());
}

struct sBuiltTrack
{
    cTrackGeometry mGeometry;
    const TrackArt::sTheme* mTheme = nullptr;
};

bool BuildFromAssets(cBuildContext& context, const std::string& folder, sBuiltTrack& out)
{
    const std::string source = "tracks/" + folder + ".track";
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    sTrackFault fault;
    if (!MakeTrackGeometry(source, *text, out.mGeometry, fault))
    {
        ADD_FAILURE() << source << ":" << fault.mLine << ": " << fault.mReason;
        return false;
    }
    out.mTheme = TrackArt::FindTheme(context, out.mGeometry.Description().mTheme);
    return out.mTheme != nullptr;
}

std::vector<std::string> TrackFolders()
{
    std::vector<std::string> folders;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets/tracks"))
        if (entry.path().extension() == ".track")
            folders.push_back(entry.path().stem().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

/// Builds the art of every track of the assets in turn and hands each to visit(folder, track, art); the number
/// of tracks built.
template <class Visit>
size_t ForEachTrackArt(Visit&& visit)
{
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    size_t tracks = 0;
    for (const std::string& folder : TrackFolders())
    {
        sBuiltTrack track;
        if (!BuildFromAssets(context, folder, track))
            continue;
        ++tracks;
        TrackArt::sTrackArt art;
        TrackArt::BuildTrackArt(track.mGeometry, *track.mTheme, art);
        visit(folder, track, art);
    }
    return tracks;
}

/// The shape and art of the first track of a kind, with plain cards for the vegetation.
bool BuildFirstTrackArt(sBuiltTrack& track, TrackArt::sTrackArt& art, eTrackKind kind = eTrackKind::Circuit)
{
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    bool found = false;
    for (const std::string& folder : TrackFolders())
        if (BuildFromAssets(context, folder, track) && track.mGeometry.Description().mKind == kind)
        {
            found = true;
            break;
        }
    if (!found)
        return false;
    TrackArt::sTrackArtOptions plain;
    plain.mEngineVegetation = false;
    TrackArt::BuildTrackArt(track.mGeometry, *track.mTheme, art, plain);
    return true;
}

TEST_F(TrackArtModels, ATrackReadsBackWholeWithItsMaterialsAndStaysInBudget)
{
    sBuiltTrack track;
    TrackArt::sTrackArt art;
    ASSERT_TRUE(BuildFirstTrackArt(track, art));

    auto file = Load("track", art.mModel);
    ASSERT_EQ(file->RenderableCount(), art.mModel.mRenderables.size());
    // Every item names a material of the set, and every material a texture of the theme.
    Pigmo2::cMaterialComboManager materials("trackart", WriteMaterialSet(art.mMaterials), nullptr);
    std::set<uint32_t> keys;
    for (const sMaterialDesc& m : art.mMaterials)
    {
        ASSERT_NE(materials.Find(MaterialKeyOf(m.mName)), nullptr) << m.mName;
        keys.insert(MaterialKeyOf(m.mName));
    }
    std::set<std::string> textures;
    for (const sTextureSource& t : TrackArt::PaintThemeTextures(*track.mTheme))
        textures.insert(t.mName);
    // The track's texture file adds the clouds' shadow, which every material scrolls over its surface.
    textures.insert(TrackArt::kCloudShadowTexture);
    for (const sMaterialDesc& m : art.mMaterials)
        for (const sMaterialTexture& t : m.mTextures)
            EXPECT_TRUE(textures.count(t.mTexture)) << m.mName << " shows " << t.mTexture;
    size_t roadTriangles = 0;
    for (const sRenderableRecord& r : art.mModel.mRenderables)
        if (const auto* g = std::get_if<sGeomRenderable>(&r))
        {
            EXPECT_TRUE(keys.count(g->mItems[0].mMaterialKey));
            // The road faces up: seen from above its triangles run counter-clockwise.
            if (g->mItems[0].mMaterialKey != MaterialKeyOf("road"))
                continue;
            const sVertexDataRecord& data = art.mModel.mVertexData[g->mDraw.mVertexData];
            for (uint32_t k = 0; k < g->mDraw.mIndexCount; k += 3)
            {
                Vector3 p[3];
                for (int c = 0; c < 3; ++c)
                    std::memcpy(
                        &p[c], &data.mVertices[size_t(data.mIndices[g->mDraw.mFirstIndex + k + c]) * kMeshVertexStride],
                        12);
                const Vector3 a = p[1] - p[0], b = p[2] - p[0];
                EXPECT_LT(a.z * b.x - a.x * b.z, 0.0f) << "counter-clockwise from above";
                ++roadTriangles;
            }
        }
    EXPECT_GT(roadTriangles, size_t(track.mGeometry.Count()) * 6);
    EXPECT_LT(art.mStats.mMostInView, 45000u) << "the software renderer's budget for one view";
    EXPECT_GT(file->GetBoundingSphere().mRadius, 1000.0f) << "read to the end: the bounds follow the renderables";
    EXPECT_EQ(art.mStats.mTrees, 0u) << "plain cards when the engine's renderables are off";

    // With the engine's renderables the trees and grass move to the end of the model, and read back.
    TrackArt::sTrackArtOptions engine;
    engine.mEngineVegetation = true;
    TrackArt::sTrackArt withEngine;
    TrackArt::BuildTrackArt(track.mGeometry, *track.mTheme, withEngine, engine);
    EXPECT_GT(withEngine.mStats.mTrees, 0u);
    EXPECT_GT(withEngine.mStats.mTufts, 0u);
    EXPECT_TRUE(std::holds_alternative<sTreeRenderable>(withEngine.mModel.mRenderables.back()));
    auto engineFile = Load("track_engine", withEngine.mModel);
    EXPECT_EQ(engineFile->RenderableCount(), withEngine.mModel.mRenderables.size());
    EXPECT_LT(withEngine.mStats.mMostInView, 45000u);

    sBuiltTrack sameTrack;
    TrackArt::sTrackArt again;
    ASSERT_TRUE(BuildFirstTrackArt(sameTrack, again));
    EXPECT_EQ(WriteModel(art.mModel), WriteModel(again.mModel)) << "the same sources give the same bytes";
}

/// The paint and gantry of the first track of a kind, whose race fills its first `raced` grid slots.
void PaintsItsGridUnderItsOwnSlots(eTrackKind kind, int raced)
{
    sBuiltTrack track;
    TrackArt::sTrackArt art;
    ASSERT_TRUE(BuildFirstTrackArt(track, art, kind));

    constexpr uint32_t kDirections[2] = {eRenderableFlag::kForwardRaceOnly, eRenderableFlag::kReversedRaceOnly};
    std::vector<Vector3> painted[2];
    Vector3 gantry[2];
    int gantryVertices[2] = {};
    for (const sRenderableRecord& r : art.mModel.mRenderables)
    {
        const auto* g = std::get_if<sGeomRenderable>(&r);
        if (g && g->mItems[0].mMaterialKey == MaterialKeyOf("gantry"))
        {
            const sVertexDataRecord& data = art.mModel.mVertexData[g->mDraw.mVertexData];
            for (int d = 0; d < 2; ++d)
                for (uint32_t k = 0; (g->mFlags & kDirections[d]) && k < g->mDraw.mIndexCount; ++k)
                {
                    Vector3 p;
                    std::memcpy(
                        &p, &data.mVertices[size_t(data.mIndices[g->mDraw.mFirstIndex + k]) * kMeshVertexStride], 12);
                    gantry[d] += p;
                    ++gantryVertices[d];
                }
        }
        if (!g || g->mItems[0].mMaterialKey != MaterialKeyOf("marking"))
            continue;
        const bool forward = (g->mFlags & kDirections[0]) != 0, reversed = (g->mFlags & kDirections[1]) != 0;
        ASSERT_NE(forward, reversed) << "every marking belongs to one direction";
        const sVertexDataRecord& data = art.mModel.mVertexData[g->mDraw.mVertexData];
        for (uint32_t k = 0; k < g->mDraw.mIndexCount; ++k)
        {
            Vector3 p;
            std::memcpy(&p, &data.mVertices[size_t(data.mIndices[g->mDraw.mFirstIndex + k]) * kMeshVertexStride], 12);
            painted[reversed ? 1 : 0].push_back(p);
        }
    }
    for (int d = 0; d < 2; ++d)
    {
        SCOPED_TRACE(d == 1 ? "reversed" : "forward");
        ASSERT_GT(gantryVertices[d], 0);
        const sTrackNode& line = track.mGeometry.Node(0);
        const float past = TrackArt::Dot3(gantry[d] * (1.0f / float(gantryVertices[d])) - line.mPosition,
                                          line.mForward * (d == 1 ? -1.0f : 1.0f));
        EXPECT_GT(past, 4.0f) << "the gantry stands past the line";
        EXPECT_LT(past, 15.0f);
        // The start file's slots, of which a race fills the first ones.
        std::vector<sStartPlace> slots;
        for (int slot = 0; slot < kGridSlots; ++slot)
            slots.push_back(GridSlot(track.mGeometry, slot, d == 1));
        const auto nearest = [&](const Vector3& p, int from, int to) {
            float best = 1.0e9f;
            for (int slot = from; slot < to; ++slot)
                best = std::min(best, std::sqrt((p - slots[size_t(slot)].mPosition).LengthSq()));
            return best;
        };
        ASSERT_FALSE(painted[d].empty());
        for (const Vector3& p : painted[d])
            EXPECT_LT(nearest(p, 0, raced), 2.5f) << "paint away from the slots this direction's race fills";
        for (const Vector3& p : painted[1 - d])
            EXPECT_GT(nearest(p, 0, kGridSlots), 5.0f) << "the other direction's box under a slot";
        for (int slot = raced; slot < kGridSlots; ++slot)
        {
            float clear = 1.0e9f;
            for (const Vector3& p : painted[d])
                clear = std::min(clear, std::sqrt((p - slots[size_t(slot)].mPosition).LengthSq()));
            EXPECT_GT(clear, 2.0f) << "a box under slot " << slot << ", which the race leaves empty";
        }
        for (const sStartPlace& slot : std::span(slots).first(size_t(raced)))
        {
            // The bar across lies ahead of the bike, the side lines reach back past it.
            float ahead = -1.0e9f, behind = 1.0e9f;
            for (const Vector3& p : painted[d])
                if ((p - slot.mPosition).LengthSq() < 2.5f * 2.5f)
                {
                    const float along = TrackArt::Dot3(p - slot.mPosition, slot.mForward);
                    ahead = std::max(ahead, along);
                    behind = std::min(behind, along);
                }
            EXPECT_GT(ahead, 0.8f);
            EXPECT_LT(behind, -0.8f);
        }
    }
}

// Each direction's grid is painted under the slots of the start file that a race fills (all twenty on a
// circuit, the first sixteen on a street course), and its start gantry stands just past the line, in
// renderables marked for that direction alone, so that a race in the other direction can leave them out.
TEST_F(TrackArtModels, TheLitObjectsDrawnWithoutTheAlphaTestAreOpaqueEverywhere)
{
    // The track bucket draws without the alpha test. A lit object's alpha is its texture's times its tint's
    // times its vertex colour's, so one of those below the test's reference would have had holes cut.
    for (const eTrackKind kind : {eTrackKind::Circuit, eTrackKind::Street})
    {
        sBuiltTrack track;
        TrackArt::sTrackArt art;
        ASSERT_TRUE(BuildFirstTrackArt(track, art, kind));
        const std::vector<sTextureSource> textures = TrackArt::PaintThemeTextures(*track.mTheme);
        std::set<uint32_t> untested;
        for (const sMaterialDesc& m : art.mMaterials)
        {
            if (TrackArt::BucketOfMaterial(m.mName) != "track" || m.mShader != "lit_object")
                continue;
            untested.insert(MaterialKeyOf(m.mName));
            for (const sTextureSource& t : textures)
                if (t.mName == m.mTextures[0].mTexture)
                {
                    EXPECT_FALSE(t.mCutOut) << m.mName;
                    for (size_t i = 3; i < t.mImage.mRgba.size(); i += 4)
                        ASSERT_EQ(t.mImage.mRgba[i], 255) << m.mName << " texel " << i / 4;
                }
            for (const sMaterialConstant& c : m.mConstants)
                if (c.mRegister == "lit_object_tint")
                {
                    EXPECT_EQ(c.mValues[3], 1.0f) << m.mName;
                }
        }
        EXPECT_GE(untested.size(), 10u) << "barriers, boards, buildings and the plain parts";
        size_t vertices = 0;
        for (const sRenderableRecord& r : art.mModel.mRenderables)
            if (const auto* g = std::get_if<sGeomRenderable>(&r); g && untested.count(g->mItems[0].mMaterialKey))
            {
                const sVertexDataRecord& data = art.mModel.mVertexData[g->mDraw.mVertexData];
                for (uint32_t k = 0; k < g->mDraw.mIndexCount; ++k, ++vertices)
                {
                    const size_t at = size_t(data.mIndices[g->mDraw.mFirstIndex + k]) * kMeshVertexStride;
                    ASSERT_EQ(data.mVertices[at + 27], 255)
                        << "vertex alpha, material key " << g->mItems[0].mMaterialKey;
                }
            }
        EXPECT_GT(vertices, 1000u) << int(kind);
    }
}

/// Calls visit(corners, us, normal) for every triangle of the material: its corners, their texture u and the
/// first corner's normal.
template <class Visit>
void ForEachTriangle(const TrackArt::sTrackArt& art, const char* material, Visit&& visit)
{
    for (const sRenderableRecord& r : art.mModel.mRenderables)
    {
        const auto* g = std::get_if<sGeomRenderable>(&r);
        if (!g || g->mItems[0].mMaterialKey != MaterialKeyOf(material))
            continue;
        const sVertexDataRecord& data = art.mModel.mVertexData[g->mDraw.mVertexData];
        for (uint32_t k = 0; k + 2 < g->mDraw.mIndexCount; k += 3)
        {
            Vector3 p[3], n;
            float u[3];
            for (int c = 0; c < 3; ++c)
            {
                const uint8_t* v =
                    &data.mVertices[size_t(data.mIndices[g->mDraw.mFirstIndex + k + c]) * kMeshVertexStride];
                std::memcpy(&p[c], v, 12);
                std::memcpy(&u[c], v + 28, 4);
                if (c == 0)
                    std::memcpy(&n, v + 12, 12);
            }
            if (visit(p, u, n))
                return;
        }
    }
}

/// For each upright front face of a material, whether its texture's u rises to the right of someone standing in
/// front of it (the right being up x the way they look, as the game's cameras have it): +1 or -1 per face.
std::vector<int> ReadingDirections(const TrackArt::sTrackArt& art, const char* material)
{
    using TrackArt::Cross3;
    using TrackArt::Dot3;
    std::vector<int> found;
    ForEachTriangle(art, material, [&](const Vector3(&p)[3], const float(&u)[3], const Vector3& n) {
        if (std::fabs(n.y) > 0.6f)
            return false;
        // The gradient of u over the triangle, against the viewer's right.
        const Vector3 e1 = p[1] - p[0], e2 = p[2] - p[0];
        const float a = Dot3(e1, e1), b = Dot3(e1, e2), c = Dot3(e2, e2), det = a * c - b * b;
        if (det < 1e-6f)
            return false;
        const float du1 = u[1] - u[0], du2 = u[2] - u[0];
        const Vector3 gradient = e1 * ((du1 * c - du2 * b) / det) + e2 * ((du2 * a - du1 * b) / det);
        const float along = Dot3(gradient, Cross3(Vector3(0, 1, 0), n * -1.0f));
        if (std::fabs(along) > 1e-4f)
            found.push_back(along > 0.0f ? 1 : -1);
        return false;
    });
    return found;
}

// The garage numbers and team signs of the pit building and the prints of every advertising board (billboards,
// A-frames and columns) read the way the braking boards' figures do, not mirrored, on every face: from the road,
// from the pit lane and from the scenes' cameras in front of the garages.
TEST_F(TrackArtModels, ThePitsSignsAndTheBoardsPrintsReadTheWayTheBrakingBoardsDo)
{
    sBuiltTrack track;
    TrackArt::sTrackArt art;
    ASSERT_TRUE(BuildFirstTrackArt(track, art, eTrackKind::Circuit));
    const std::vector<int> boards = ReadingDirections(art, "boards");
    ASSERT_GE(boards.size(), 6u);
    const int reads = boards.front();
    EXPECT_EQ(std::count(boards.begin(), boards.end(), reads), std::ptrdiff_t(boards.size()));
    for (const char* material : {"pits", "hoardings"})
    {
        const std::vector<int> faces = ReadingDirections(art, material);
        ASSERT_GT(faces.size(), 60u) << material;
        EXPECT_EQ(std::count(faces.begin(), faces.end(), reads), std::ptrdiff_t(faces.size()))
            << "faces of the " << material << " read mirrored";
    }
}

/// Row r of the named focal point's transform in a cut-scene description.
Vector3 FocalRow(const std::string& scene, const std::string& name, int r)
{
    const size_t at = scene.find("Name=\"" + name + "\"");
    const std::string row = "<Row" + std::to_string(r) + " ";
    const size_t found = at == std::string::npos ? at : scene.find(row, at);
    Vector3 v(0, 0, 0);
    if (found != std::string::npos)
        std::sscanf(scene.c_str() + found + row.size(), "X=\"%f\" Y=\"%f\" Z=\"%f\"", &v.x, &v.y, &v.z);
    return v;
}

/// The u of the material's upright face that faces out and passes through the point, or nothing.
std::optional<float> FaceUAt(const TrackArt::sTrackArt& art, const char* material, const Vector3& point,
                             const Vector3& out)
{
    using TrackArt::Dot3;
    std::optional<float> found;
    ForEachTriangle(art, material, [&](const Vector3(&p)[3], const float(&u)[3], const Vector3& n) {
        if (Dot3(n, out) < 0.9f || std::fabs(Dot3(point - p[0], n)) > 0.5f)
            return false;
        // Barycentric weights of the point in the triangle's plane.
        const Vector3 e1 = p[1] - p[0], e2 = p[2] - p[0], d = point - p[0];
        const float a = Dot3(e1, e1), b = Dot3(e1, e2), c = Dot3(e2, e2), det = a * c - b * b;
        if (det < 1e-6f)
            return false;
        const float s = (Dot3(d, e1) * c - Dot3(d, e2) * b) / det;
        const float t = (Dot3(d, e2) * a - Dot3(d, e1) * b) / det;
        if (s < 0.0f || t < 0.0f || s + t > 1.0f)
            return false;
        found = u[0] + (u[1] - u[0]) * s + (u[2] - u[0]) * t;
        return true;
    });
    return found;
}

// Over the door of each garage that the garage scenes show, the pit building paints that garage's number:
// 1 to 22 along the building, none repeated.
TEST_F(TrackArtModels, EachGarageDoorShowsTheNumberTheGarageScenesGiveIt)
{
    sBuiltTrack track;
    TrackArt::sTrackArt art;
    ASSERT_TRUE(BuildFirstTrackArt(track, art, eTrackKind::Circuit));
    const std::string scene = WritePracticeCutScene(track.mGeometry);
    for (int garage = 1; garage <= PitGarages::kGarages; ++garage)
    {
        const std::string name = "garage_" + std::to_string(garage);
        // Half way up the door, where the sign above it is in the same bay of the texture.
        const Vector3 door = FocalRow(scene, name, 3) + Vector3(0, 2.0f, 0);
        const std::optional<float> u = FaceUAt(art, "pits", door, FocalRow(scene, name, 2));
        ASSERT_TRUE(u.has_value()) << name << " has no pit front at its door";
        const float wrapped = *u - std::floor(*u);
        EXPECT_EQ(PitGarages::GarageOfBay(int(wrapped * float(PitGarages::kTextureBays))), garage) << name;
    }
}

/// The surface of the highest collision triangle under a point (within a metre), or None.
eSurface GroundUnder(const cCollSkinKDTree& tree, const Vector3& point)
{
    // A line down the shared edge of two triangles may slip between them, as the game's ground probe knows:
    // a hair to the side.
    const Vector3 at = point + Vector3(0.003f, 0.0f, 0.002f);
    const Vector3 top = at + Vector3(0, 1.0f, 0), bottom = at - Vector3(0, 1.0f, 0);
    Box3 box;
    box.SetEmpty().AddPoint(top).AddPoint(bottom);
    float nearest = 2.0f;
    eSurface surface = eSurface::None;
    for (const sTreeNode* leaf : tree.LeavesInBox(box))
        for (int32_t i = 0; i < leaf->mTriangleCount; ++i)
        {
            const sCollTriangle& triangle = tree.Triangle(leaf->mFirstTriangle + i);
            float fraction = 0.0f;
            if (SegmentTriangle(triangle, top, bottom, fraction) && fraction < nearest)
                nearest = fraction, surface = eSurface(triangle.Surface());
        }
    return surface;
}

/// Builds each circuit of the shipped tracks in turn, with its drawn art when asked for, and visits it: the
/// number of circuits.
template <typename Visit>
int ForEachCircuit(bool withArt, Visit&& visit)
{
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    int circuits = 0;
    for (const std::string& folder : TrackFolders())
    {
        sBuiltTrack track;
        if (!BuildFromAssets(context, folder, track) || track.mGeometry.Description().mKind != eTrackKind::Circuit)
            continue;
        ++circuits;
        TrackArt::sTrackArt art;
        if (withArt)
        {
            TrackArt::sTrackArtOptions plain;
            plain.mEngineVegetation = false;
            TrackArt::BuildTrackArt(track.mGeometry, *track.mTheme, art, plain);
        }
        visit(folder, track, art);
    }
    return circuits;
}

// The garage scenes' bike rides out of any of the 22 garages and along the pit lane, and back: on every
// circuit the whole of both ways lies on the ground behind the pit wall, also beyond the building's ends,
// and a metre or more from the wall, so that the bike neither falls off its end nor is put back on the track.
TEST_F(TrackArtModels, EveryGaragesWayInAndOutLiesOnTheGroundBehindThePitWall)
{
    const int circuits = ForEachCircuit(false, [&](const std::string& folder, const sBuiltTrack& track,
                                                   const TrackArt::sTrackArt&) {
        const std::vector<uint8_t> image = WriteCollisionFile(track.mGeometry);
        std::string error;
        const auto tree = ParseTrackCollision(image, folder.c_str(), error);
        ASSERT_TRUE(tree) << error;
        const std::string scene = WritePracticeCutScene(track.mGeometry);
        for (bool leaving : {true, false})
        {
            // The path's points, in the frame of the garage it leaves or comes back to.
            const std::string paths = WriteGarageCutScenePaths(leaving);
            std::vector<std::pair<float, float>> points;
            const std::regex point("<Point X=\"(-?[0-9.]+)\" Y=\"0\" Z=\"(-?[0-9.]+)\"/>");
            for (auto it = std::sregex_iterator(paths.begin(), paths.end(), point); it != std::sregex_iterator(); ++it)
                points.emplace_back(std::stof((*it)[1]), std::stof((*it)[2]));
            ASSERT_GE(points.size(), 2u);
            for (int garage = 1; garage <= PitGarages::kGarages; ++garage)
            {
                const std::string name = "garage_" + std::to_string(garage);
                const Vector3 right = FocalRow(scene, name, 0), forward = FocalRow(scene, name, 2);
                const Vector3 origin = FocalRow(scene, name, 3);
                int off = 0;
                std::string first;
                for (size_t i = 0; i + 1 < points.size(); ++i)
                    for (float t = 0.0f; t < 1.0f; t += 0.1f)
                    {
                        const float x = points[i].first + (points[i + 1].first - points[i].first) * t;
                        const float z = points[i].second + (points[i + 1].second - points[i].second) * t;
                        // The pit ground goes on for a metre or more towards the wall.
                        constexpr float kClear = 1.0f;
                        const Vector3 at = origin + right * x + forward * z;
                        if (GroundUnder(*tree, at) == eSurface::Concrete &&
                            GroundUnder(*tree, at + forward * kClear) == eSurface::Concrete)
                            continue;
                        if (off++ == 0)
                            first = std::to_string(x) + ", " + std::to_string(z);
                    }
                EXPECT_EQ(off, 0) << folder << " " << name << (leaving ? " leaving" : " coming back") << ": " << off
                                  << " points off the pit ground, the first at " << first;
            }
        }
    });
    EXPECT_GE(circuits, 10);
}

/// Whether the segment from a to b passes through the triangle.
bool SegmentCrosses(const Vector3& a, const Vector3& b, const Vector3 (&p)[3])
{
    using TrackArt::Cross3;
    using TrackArt::Dot3;
    const Vector3 d = b - a, e1 = p[1] - p[0], e2 = p[2] - p[0];
    const Vector3 h = Cross3(d, e2);
    const float det = Dot3(e1, h);
    if (std::fabs(det) < 1e-9f)
        return false;
    const Vector3 s = a - p[0];
    const float u = Dot3(s, h) / det;
    const Vector3 q = Cross3(s, e1);
    const float v = Dot3(d, q) / det;
    const float t = Dot3(e2, q) / det;
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f && t > 0.0f && t < 1.0f;
}

// Whichever garage is the player's, on every circuit, no drawn wall, barrier, catch fence or hoarding stands
// between a camera of the garage scenes and what it looks at: a camera on the track's side of the pit wall
// sees the garages through the fence's mesh, big in front of it.
TEST_F(TrackArtModels, NoWallOrFenceStandsBetweenTheGarageScenesCamerasAndWhatTheyLookAt)
{
    const int circuits =
        ForEachCircuit(true, [&](const std::string& folder, const sBuiltTrack& track, const TrackArt::sTrackArt& art) {
            std::vector<sCameraSight> sights = GarageCutSceneSights(track.mGeometry, true);
            const std::vector<sCameraSight> back = GarageCutSceneSights(track.mGeometry, false);
            sights.insert(sights.end(), back.begin(), back.end());
            ASSERT_FALSE(sights.empty());
            Box3 near;
            near.SetEmpty();
            for (const sCameraSight& sight : sights)
                near.AddPoint(sight.mEye).AddPoint(sight.mTarget);
            struct sSolid
            {
                const char* mMaterial;
                std::array<Vector3, 3> mCorners;
            };
            std::vector<sSolid> solids;
            for (const char* material : {"wall", "armco", "tyrewall", "fence", "hoardings"})
                ForEachTriangle(art, material, [&](const Vector3(&p)[3], const float(&)[3], const Vector3&) {
                    bool inside = false;
                    for (const Vector3& c : p)
                        inside = inside || (c.x > near.mMin.x - 10.0f && c.x < near.mMax.x + 10.0f &&
                                            c.z > near.mMin.z - 10.0f && c.z < near.mMax.z + 10.0f);
                    if (inside)
                        solids.push_back({material, {p[0], p[1], p[2]}});
                    return false;
                });
            ASSERT_FALSE(solids.empty()) << folder << ": no wall drawn by the pits";
            int blocked = 0;
            std::string first;
            for (const sCameraSight& sight : sights)
                for (const sSolid& solid : solids)
                {
                    const Vector3 p[3] = {solid.mCorners[0], solid.mCorners[1], solid.mCorners[2]};
                    if (!SegmentCrosses(sight.mEye, sight.mTarget, p))
                        continue;
                    if (blocked++ == 0)
                        first = std::string(solid.mMaterial) + " before the camera at " + std::to_string(sight.mEye.x) +
                                ", " + std::to_string(sight.mEye.y) + ", " + std::to_string(sight.mEye.z);
                    break;
                }
            EXPECT_EQ(blocked, 0) << folder << ": " << blocked << " of " << sights.size()
                                  << " camera frames look through a wall or fence, the first the " << first;
        });
    EXPECT_GE(circuits, 10);
}

/// The height of the triangle over the point's x, z, if it lies over it.
std::optional<float> HeightOver(const Vector3 (&p)[3], float x, float z)
{
    const float d = (p[1].z - p[2].z) * (p[0].x - p[2].x) + (p[2].x - p[1].x) * (p[0].z - p[2].z);
    if (std::fabs(d) < 1e-9f)
        return std::nullopt;
    const float a = ((p[1].z - p[2].z) * (x - p[2].x) + (p[2].x - p[1].x) * (z - p[2].z)) / d;
    const float b = ((p[2].z - p[0].z) * (x - p[2].x) + (p[0].x - p[2].x) * (z - p[2].z)) / d;
    const float c = 1.0f - a - b;
    if (a < 0.0f || b < 0.0f || c < 0.0f)
        return std::nullopt;
    return a * p[0].y + b * p[1].y + c * p[2].y;
}

// Behind the pit wall, from the wall to the garages and along the pit lane beyond the building's ends, the
// ground drawn on top is the pit's concrete, where the bikes ride on it: no grass or land over or in its place.
TEST_F(TrackArtModels, ThePitLaneBehindTheWallIsDrawnAsConcreteWhereTheBikesRide)
{
    const int circuits =
        ForEachCircuit(true, [&](const std::string& folder, const sBuiltTrack& track, const TrackArt::sTrackArt& art) {
            const cTrackGeometry& geometry = track.mGeometry;
            // Across the lane, from just behind the wall to the building's front, at the middle of each node's
            // stretch; the ground the bike rides there.
            std::vector<Vector3> points;
            for (int i = PitGarages::ApronFirstNode(geometry); i < PitGarages::ApronEndNode(geometry); ++i)
            {
                Vector3 inner0, outer0, inner1, outer1;
                PitApronEdges(geometry, geometry.Wrap(i), inner0, outer0);
                PitApronEdges(geometry, geometry.Wrap(i + 1), inner1, outer1);
                const Vector3 inner = (inner0 + inner1) * 0.5f, outer = (outer0 + outer1) * 0.5f;
                const float depth = TrackArt::Length3(outer - inner);
                for (float out = kWallThickness + 0.2f; out <= PitGarages::kPitSetBack; out += 1.0f)
                    points.push_back(inner + (outer - inner) * (out / depth));
            }
            Box3 near;
            near.SetEmpty();
            for (const Vector3& p : points)
                near.AddPoint(p);
            struct sGround
            {
                std::string mMaterial;
                Vector3 mCorners[3];
            };
            std::vector<sGround> ground;
            for (const char* material : {"road", "kerb", "grass", "gravel", "sand", "concrete", "terrain"})
                ForEachTriangle(art, material, [&](const Vector3(&p)[3], const float(&)[3], const Vector3&) {
                    for (const Vector3& c : p)
                        if (c.x > near.mMin.x - 30.0f && c.x < near.mMax.x + 30.0f && c.z > near.mMin.z - 30.0f &&
                            c.z < near.mMax.z + 30.0f)
                        {
                            ground.push_back({material, {p[0], p[1], p[2]}});
                            break;
                        }
                    return false;
                });
            int wrong = 0;
            std::string first;
            for (const Vector3& p : points)
            {
                std::optional<float> top;
                std::string material;
                for (const sGround& g : ground)
                    if (const std::optional<float> h = HeightOver(g.mCorners, p.x, p.z); h && (!top || *h > *top))
                        top = h, material = g.mMaterial;
                // Drawn where the bike's wheels meet the ground, within a few centimetres.
                if (material == "concrete" && std::fabs(*top - p.y) < 0.06f)
                    continue;
                if (wrong++ == 0)
                    first = (material.empty() ? std::string("nothing") : material) + " at " + std::to_string(p.x) +
                            ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                            (top ? " drawn at height " + std::to_string(*top) : std::string());
            }
            EXPECT_EQ(wrong, 0) << folder << ": " << wrong << " of " << points.size()
                                << " points of the pit lane are not drawn as its concrete, the first " << first;
        });
    EXPECT_GE(circuits, 10);
}

TEST_F(TrackArtModels, EachDirectionPaintsItsGridUnderItsOwnSlots)
{
    for (const auto& [kind, raced] : {std::pair(eTrackKind::Circuit, 20), std::pair(eTrackKind::Street, 16)})
    {
        SCOPED_TRACE(kind == eTrackKind::Street ? "street course" : "circuit");
        PaintsItsGridUnderItsOwnSlots(kind, raced);
    }
}

// The stands the art places are where the race hears its crowd: full along each stand on its side of the
// lap, fading to nothing beyond its ends, also across the line.
TEST_F(TrackArtModels, TheCrowdFileIsFullAlongEachStandAndFadesBeyondIt)
{
    sBuiltTrack track;
    TrackArt::sTrackArt art;
    ASSERT_TRUE(BuildFirstTrackArt(track, art));
    const cTrackGeometry& geometry = track.mGeometry;
    ASSERT_FALSE(art.mStands.empty());
    EXPECT_EQ(art.mStands[0].mNode, 4) << "the main stand by the start";
    EXPECT_TRUE(art.mStands[0].mRight);

    const int n = geometry.Count();
    const auto nodeAt = [&](float metres) {
        int best = 0;
        for (int i = 0; i < n; ++i)
            if (std::fabs(geometry.Node(i).mDistance - metres) < std::fabs(geometry.Node(best).mDistance - metres))
                best = i;
        return best;
    };
    const TrackArt::sStandPlace stand{nodeAt(10.0f), true, 40.0f};
    const std::vector<uint8_t> bytes = TrackArt::WriteCrowdFile(geometry, {stand});
    ASSERT_EQ(bytes.size(), 4u + 2u * size_t(n));
    EXPECT_EQ(int32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24), n);
    const auto right = [&](float metres) { return int(bytes[4 + 2 * size_t(nodeAt(metres)) + 1]); };
    const auto left = [&](float metres) { return int(bytes[4 + 2 * size_t(nodeAt(metres))]); };
    EXPECT_EQ(right(10.0f), 255);
    EXPECT_EQ(left(10.0f), 0);
    EXPECT_EQ(right(28.0f), 255) << "within the stand";
    EXPECT_NEAR(right(30.0f + TrackArt::kCrowdFade * 0.5f), 128, 12) << "half way out";
    EXPECT_EQ(right(30.0f + TrackArt::kCrowdFade + 10.0f), 0);
    EXPECT_GT(right(geometry.Length() - 20.0f), 200) << "behind the line";
}

TEST_F(TrackArtModels, HalfTheStandsWearWeatherGearWithImposterSlotsNearAndFar)
{
    sBuiltTrack track;
    TrackArt::sTrackArt art;
    ASSERT_TRUE(BuildFirstTrackArt(track, art));
    const auto groups = CrowdPlacements::PlaceCrowd(track.mGeometry, art.mStands, false);
    int people[2] = {}, dressed[2] = {}, umbrellas[2] = {}, sunHats[2] = {};
    for (const CrowdPlacements::sPlacedGroup& g : groups)
        for (const CrowdPlacements::sPerson& p : g.mPeople)
        {
            const bool stand = p.mPlacement == CrowdPlacements::ePlacement::Stand ||
                               p.mPlacement == CrowdPlacements::ePlacement::Dressed;
            if (!stand)
            {
                EXPECT_EQ(p.mOutfit, -1) << "only the stands are dressed by the placement";
                continue;
            }
            ++people[g.mImposters];
            // The game drops a stored outfit of a person with a placement kind.
            EXPECT_EQ(p.mOutfit >= 0, p.mPlacement == CrowdPlacements::ePlacement::Dressed);
            if (p.mOutfit < 0)
                continue;
            ++dressed[g.mImposters];
            ASSERT_LT(p.mOutfit, CrowdContent::kSlottedSpectatorOutfits) << "an outfit without an imposter slot";
            const std::string parts = CrowdContent::SpectatorParts(p.mOutfit) + " ";
            umbrellas[g.mImposters] += parts.find(" umbrella ") != std::string::npos;
            sunHats[g.mImposters] += parts.find(" sun_hat ") != std::string::npos;
        }
    for (const bool far : {false, true})
    {
        ASSERT_GT(people[far], 30) << "far " << far;
        EXPECT_NEAR(double(dressed[far]) / people[far], 0.5, 0.02) << "far " << far;
        // Umbrellas for the wet and sun hats for the dry, each on about half of the dressed.
        EXPECT_NEAR(double(umbrellas[far]) / dressed[far], 0.5, 0.05) << "far " << far;
        EXPECT_NEAR(double(sunHats[far]) / dressed[far], 0.5, 0.05) << "far " << far;
    }
    EXPECT_EQ(CrowdPlacements::WriteSmartFile(groups),
              CrowdPlacements::WriteSmartFile(CrowdPlacements::PlaceCrowd(track.mGeometry, art.mStands, false)));
}

// A crown between a trackside or television camera and the road it follows fills its picture.
TEST_F(TrackArtModels, NoTreeStandsBetweenACameraAndItsRoad)
{
    sBuiltTrack track;
    TrackArt::sTrackArt plain;
    ASSERT_TRUE(BuildFirstTrackArt(track, plain));
    TrackArt::sTrackArt art;
    TrackArt::BuildTrackArt(track.mGeometry, *track.mTheme, art);
    const std::vector<sCameraStand> cameras = CameraStands(track.mGeometry);
    ASSERT_FALSE(cameras.empty());
    // Plan distance from a point to the line of sight from a camera to a node.
    const auto distance = [](const Vector3& p, const Vector3& a, const Vector3& b) {
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
        return std::hypot(p.x - a.x - dx * t, p.z - a.z - dz * t);
    };
    size_t trees = 0;
    for (const sRenderableRecord& r : art.mModel.mRenderables)
        if (const auto* tree = std::get_if<sTreeRenderable>(&r))
        {
            ++trees;
            for (const sCameraStand& c : cameras)
                for (int i = c.mFirst; i <= c.mLast; i += 2)
                    ASSERT_GE(distance(tree->mPosition, c.mAt, track.mGeometry.Node(i).mPosition), 6.0f)
                        << "a tree at " << tree->mPosition.x << ", " << tree->mPosition.z << " before the camera at "
                        << c.mAt.x << ", " << c.mAt.z;
        }
    EXPECT_GT(trees, 20u) << "the trees keep out of the cameras' views, not away from the track";
}

/// The land and the run-off are laid beside the road and under it, never over it: a ground triangle above the
/// asphalt hides the road wherever it lies, whatever is drawn first.
TEST_F(TrackArtModels, NoGroundLiesOverTheRoadOfAnyTrack)
{
    std::set<uint32_t> ground;
    for (const char* name : {"terrain", "grass", "gravel", "sand", "concrete", "water"})
        ground.insert(MaterialKeyOf(name));
    const size_t tracks = ForEachTrackArt([&](const std::string& folder, const sBuiltTrack& track,
                                              const TrackArt::sTrackArt& art) {
        const cTrackGeometry& g = track.mGeometry;
        size_t over = 0;
        Vector3 first;
        // Height of the road surface under a plan point, when the point lies on the road between its edges.
        const auto roadBelow = [&](const Vector3& p, float& y) {
            float lateral = 0.0f;
            const sTrackNode& n = g.Node(g.NearestNode(p.x, p.z, &lateral));
            const Vector3 d = p - n.mPosition;
            const float along = d.x * n.mForward.x + d.z * n.mForward.z;
            if (std::fabs(along) > kNodeSpacing || lateral < 0.3f - n.mLeftWidth || lateral > n.mRightWidth - 0.3f)
                return false;
            y = n.Across(lateral).y + along * n.mForward.y;
            return true;
        };
        for (const sRenderableRecord& r : art.mModel.mRenderables)
        {
            const auto* geom = std::get_if<sGeomRenderable>(&r);
            if (!geom || !ground.count(geom->mItems[0].mMaterialKey))
                continue;
            const sVertexDataRecord& data = art.mModel.mVertexData[geom->mDraw.mVertexData];
            const auto vertex = [&](uint32_t k) {
                float f[3];
                std::memcpy(f, &data.mVertices[size_t(data.mIndices[geom->mDraw.mFirstIndex + k]) * kMeshVertexStride],
                            sizeof(f));
                return Vector3(f[0], f[1], f[2]);
            };
            for (uint32_t k = 0; k + 2 < geom->mDraw.mIndexCount; k += 3)
            {
                const Vector3 a = vertex(k), b = vertex(k + 1), c = vertex(k + 2);
                const Vector3 mid = (a + b + c) * (1.0f / 3.0f);
                const int near = g.NearestNode(mid.x, mid.z);
                const float size = std::max({(a - mid).LengthSq(), (b - mid).LengthSq(), (c - mid).LengthSq()});
                if ((g.Node(near).mPosition - mid).LengthSq() > (std::sqrt(size) + 30.0f) * (std::sqrt(size) + 30.0f))
                    continue;
                // Points spread over the triangle, a few metres apart on the largest cells.
                constexpr int kSteps = 12;
                for (int u = 0; u <= kSteps; ++u)
                    for (int v = 0; u + v <= kSteps; ++v)
                    {
                        const float s = float(u) / kSteps, t = float(v) / kSteps;
                        const Vector3 p = a * (1.0f - s - t) + b * s + c * t;
                        float road = 0.0f;
                        if (roadBelow(p, road) && p.y > road + 0.02f && over++ == 0)
                            first = p;
                    }
            }
        }
        EXPECT_EQ(over, 0u) << folder << ": ground over the road, first at " << first.x << ", " << first.y << ", "
                            << first.z;
    });
    EXPECT_GT(tracks, 1u);
}

/// Grass, bushes and trees stand on the land as it is drawn. The land sinks under the walls and runs straight
/// between its cell corners, so what is set at the track's own ground height floats beside the walls.
TEST_F(TrackArtModels, NoTuftOrTreeFloatsOverTheDrawnLand)
{
    const uint32_t terrain = MaterialKeyOf("terrain");
    const size_t tracks = ForEachTrackArt([&](const std::string& folder, const sBuiltTrack&,
                                              const TrackArt::sTrackArt& art) {
        // The land's triangles near the track, found by 10 m squares of plan.
        std::vector<std::array<Vector3, 3>> land;
        std::map<std::pair<int, int>, std::vector<size_t>> squares;
        const auto square = [](float v) { return int(std::floor(v / 10.0f)); };
        for (const sRenderableRecord& r : art.mModel.mRenderables)
        {
            const auto* geom = std::get_if<sGeomRenderable>(&r);
            if (!geom || geom->mItems[0].mMaterialKey != terrain)
                continue;
            const sVertexDataRecord& data = art.mModel.mVertexData[geom->mDraw.mVertexData];
            for (uint32_t k = 0; k + 2 < geom->mDraw.mIndexCount; k += 3)
            {
                std::array<Vector3, 3> t;
                for (int c = 0; c < 3; ++c)
                    std::memcpy(&t[size_t(c)],
                                &data.mVertices[size_t(data.mIndices[geom->mDraw.mFirstIndex + k + uint32_t(c)]) *
                                                kMeshVertexStride],
                                12);
                const auto [x0, x1] = std::minmax({t[0].x, t[1].x, t[2].x});
                const auto [z0, z1] = std::minmax({t[0].z, t[1].z, t[2].z});
                if (x1 - x0 > 50.0f)
                    continue; // the coarse ring, far from anything placed
                for (int i = square(x0); i <= square(x1); ++i)
                    for (int j = square(z0); j <= square(z1); ++j)
                        squares[{i, j}].push_back(land.size());
                land.push_back(t);
            }
        }
        // Height of the land drawn under a plan point, or nothing where none is drawn.
        const auto landAt = [&](const Vector3& p) -> std::optional<float> {
            const auto found = squares.find({square(p.x), square(p.z)});
            if (found == squares.end())
                return std::nullopt;
            for (size_t index : found->second)
            {
                const auto& t = land[index];
                const float d = (t[1].z - t[2].z) * (t[0].x - t[2].x) + (t[2].x - t[1].x) * (t[0].z - t[2].z);
                const float u = ((t[1].z - t[2].z) * (p.x - t[2].x) + (t[2].x - t[1].x) * (p.z - t[2].z)) / d;
                const float v = ((t[2].z - t[0].z) * (p.x - t[2].x) + (t[0].x - t[2].x) * (p.z - t[2].z)) / d;
                if (u >= -1e-4f && v >= -1e-4f && u + v <= 1.0001f)
                    return t[0].y * u + t[1].y * v + t[2].y * (1.0f - u - v);
            }
            return std::nullopt;
        };
        float worst = -1.0f;
        Vector3 worstAt;
        size_t placed = 0;
        const auto stands = [&](const Vector3& base) {
            ++placed;
            if (const std::optional<float> y = landAt(base); y && base.y - *y > worst)
                worst = base.y - *y, worstAt = base;
        };
        for (const sRenderableRecord& r : art.mModel.mRenderables)
        {
            if (const auto* tree = std::get_if<sTreeRenderable>(&r))
                stands(tree->mPosition);
            const auto* veggie = std::get_if<sVeggieRenderable>(&r);
            if (!veggie)
                continue;
            // Each clump is a card of four corners; its foot is the middle of its two lowest.
            const sVertexDataRecord& data = art.mModel.mVertexData[veggie->mDraw.mVertexData];
            for (uint32_t q = 0; q < veggie->mDraw.mActive; ++q)
            {
                std::array<Vector3, 4> corner;
                for (size_t c = 0; c < 4; ++c)
                    std::memcpy(&corner[c], &data.mVertices[(size_t(q) * 4 + c) * kMeshVertexStride], 12);
                std::sort(corner.begin(), corner.end(), [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
                stands((corner[0] + corner[1]) * 0.5f);
            }
        }
        EXPECT_GT(placed, 0u) << folder;
        EXPECT_LT(worst, 0.04f) << folder << ": " << worst << " m over the land at " << worstAt.x << ", " << worstAt.z;
    });
    EXPECT_GT(tracks, 1u);
}

/// Triangle counts of every track, and pictures when asked for.
TEST_F(TrackArtModels, EveryTrackReportsItsCounts)
{
    cBuildContext context(std::filesystem::path(KORVAN_SOURCE_DIR) / "assets");
    const char* preview = std::getenv("KORVAN_PREVIEW_DIR");
    for (const std::string& folder : TrackFolders())
    {
        sBuiltTrack track;
        if (!BuildFromAssets(context, folder, track))
            continue;
        TrackArt::sTrackArt art;
        TrackArt::BuildTrackArt(track.mGeometry, *track.mTheme, art);
        std::printf("track %-14s %-9s tris %7zu  most in view %6zu  renderables %5zu  trees %3zu  tufts %5zu\n",
                    folder.c_str(), track.mTheme->mName.c_str(), art.mStats.mTriangles, art.mStats.mMostInView,
                    art.mStats.mRenderables, art.mStats.mTrees, art.mStats.mTufts);
        EXPECT_LT(art.mStats.mMostInView, 45000u) << folder;
        if (!preview)
            continue;
        const std::vector<sTextureSource> textures = TrackArt::PaintThemeTextures(*track.mTheme);
        std::map<uint32_t, const sTextureSource*> byMaterial;
        for (const sMaterialDesc& m : art.mMaterials)
            for (const sTextureSource& t : textures)
                if (t.mName == m.mTextures[0].mTexture)
                    byMaterial[MaterialKeyOf(m.mName)] = &t;
        for (const sMaterialDesc& m : art.mSkyMaterials)
            for (const sTextureSource& t : textures)
                if (t.mName == m.mTextures[0].mTexture)
                    byMaterial[MaterialKeyOf(m.mName)] = &t;
        const cTrackGeometry& g = track.mGeometry;
        const struct
        {
            const char* mName;
            int mNode;
            float mBack, mUp, mSide;
        } views[] = {{"chase", 6, 7.0f, 2.6f, 0.0f},
                     {"grid", g.Count() - 12, 10.0f, 3.0f, 0.0f},
                     {"trackside", g.Count() / 3, -30.0f, 5.0f, 22.0f},
                     {"high", g.Count() / 2, 60.0f, 40.0f, 0.0f}};
        for (const auto& view : views)
        {
            const sTrackNode& n = g.Node(view.mNode);
            TrackArtPreview::sCamera camera;
            camera.mEye = n.mPosition - n.mForward * view.mBack + Vector3(0, view.mUp, 0) + n.mRight * view.mSide;
            const Vector3 target = g.Node(view.mNode + 6).mPosition + Vector3(0, 1, 0);
            camera.mForward = target - camera.mEye;
            TrackArtPreview::cPicture picture(640, 360);
            picture.Clear(*track.mTheme);
            picture.Draw(art.mSky, byMaterial, *track.mTheme, camera, true);
            picture.Draw(art.mModel, byMaterial, *track.mTheme, camera, false);
            picture.Save(std::string(preview) + "/" + folder + "_" + view.mName + ".png");
        }
    }
}

} // namespace
