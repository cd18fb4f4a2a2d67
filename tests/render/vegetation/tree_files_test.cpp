// Trees and vegetation renderables read from a track model written byte by byte: their place in the
// renderable total, what they keep, how they enter the scene, and damaged records refused.

#include "../model/model_test_support.h"
#include "vegetation_test_support.h"

#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/trees/renderable_tree.h"
#include "render/vegetation/renderable_veggie.h"

#include "platform/gfx/null/null_device.h"

#include <gtest/gtest.h>

namespace
{
using namespace VegetationTest;

/// Two strips of float4 positions.
const std::vector<float> kPositions = {-1, 1, 0.5f, 1, -1, -1, 0.5f, 1, 0, 1, 0.5f, 1, 0, -1, 0.5f, 1,
                                       0,  1, 0.5f, 1, 0,  -1, 0.5f, 1, 1, 1, 0.5f, 1, 1, -1, 0.5f, 1};

sTreeRecord ThreePartTree()
{
    sTreeRecord tree;
    tree.mFlags = Trees::cRenderableTree::kShadowFileFlag;
    tree.mPosition = Vector3(1, 2, 3);
    tree.mParts = {{"cRenderableTree_Branches", {{"opaque", 1}}},
                   {"cRenderableTree_Fronds", {{"faceme_veggie_trees", 2}}},
                   {"cRenderableTree_Leafs", {{"faceme_veggie_trees", 3}, {"opaque", 3}}, 4}};
    return tree;
}

/// A vegetation renderable, a tree of three parts, then a plain group.
std::vector<uint8_t> TrackModel(const sTreeRecord& tree, const sVeggieRecord& veggie)
{
    cBytes out;
    ModelHeader(out, 1 + 1 + uint32_t(tree.mParts.size()) + 1, kPositions);
    VeggieRecord(out, veggie, 0, 4);
    Tree(out, tree, 1);
    Geom(out, 2 + uint32_t(tree.mParts.size()), 0x1230);
    ModelBounds(out);
    return out.mData;
}

class TreeFiles : public ::testing::Test
{
protected:
    TreeFiles()
    {
        mWorld.mGlobals = std::make_unique<cGlobalShaderRegisters>(WriteGlobalRegisterFile(Registers()));
        mVegetation = std::make_unique<Veggie::cVeggieManager>();
        mVegetation->CreateBuckets(mWorld.mSetup->Manager());
        Veggie::RegisterRenderableVeggie(Pigmo2::cRenderableFactory::Instance());
        Trees::RegisterTreeRenderables(Pigmo2::cRenderableFactory::Instance());
        mMain = static_cast<Scene::cSceneManagerBasic*>(
            mScenes.Register(std::make_unique<Scene::cSceneManagerBasic>("main")));
        mScenes.Register(std::make_unique<Scene::cSceneManagerShadowCaster>("shadowcaster"));
    }

    std::unique_ptr<Model::cModelFile> Load(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        ModelTest::WriteModel(name, bytes);
        return std::make_unique<Model::cModelFile>("rmodel|" + name, nullptr, mWorld.mMaterials.get(), false, true);
    }

    ModelTest::cModelWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};
    std::unique_ptr<Veggie::cVeggieManager> mVegetation;
    Scene::cSceneManagerDirectory mScenes;
    Scene::cSceneManagerBasic* mMain = nullptr;
};

TEST_F(TreeFiles, ATreeStandsForItsPartsAndWhatFollowsReadsBack)
{
    auto model = Load("trees", TrackModel(ThreePartTree(), sVeggieRecord()));
    ASSERT_TRUE(model->Load(model->Name()));
    ASSERT_EQ(model->RenderableCount(), 3u) << "the total counts the tree as 1 + its 3 parts";
    EXPECT_EQ(model->Renderable(2).mFlags, 0x1230u) << "the group after the tree is read in step";

    const auto& veggie = dynamic_cast<const Veggie::cRenderableVeggie&>(model->Renderable(0));
    EXPECT_EQ(veggie.mFlags, Veggie::cRenderableVeggie::kVeggieFlags);
    EXPECT_FLOAT_EQ(veggie.CullDistance(), 30.0f + 5.0f) << "the set's distance and the sphere's radius";
    EXPECT_EQ(veggie.mDrawCall.mType, ePrimitiveType::TriangleList);
    EXPECT_EQ(veggie.WorldOffset(), Vector3(1, 2, 3));
    EXPECT_EQ(mVegetation->FaceMeSetCount(), 1u);

    const auto& tree = dynamic_cast<const Trees::cRenderableTree&>(model->Renderable(1));
    EXPECT_EQ(tree.mFlags, Trees::cRenderableTree::kShadowFlagsRead);
    ASSERT_EQ(tree.PartCount(), 3u);
    EXPECT_NE(dynamic_cast<const Trees::cRenderableTree_Fronds*>(tree.Part(1).mPart.get()), nullptr);
    EXPECT_EQ(tree.Part(2).mItems.size(), 2u);
    EXPECT_EQ(tree.Part(2).mBuckets[1], mWorld.mSetup->Manager().FindBucket("opaque"));
    EXPECT_EQ(tree.Part(2).mPart->mWorldPosition, Vector3(1, 2, 3));
    EXPECT_EQ(tree.Part(0).mPart->mTreeType, tree.TreeType());
    EXPECT_EQ(mVegetation->TreeType(uint32_t(tree.TreeType())).mKey, 7u);
    EXPECT_GT(tree.Part(0).mPart->GetSphere().mRadius, 1e30f) << "parts are culled with their tree";

    // The parts' items belong to the tree: the model submits only the grass's and the group's.
    size_t modelItems = 0;
    for (size_t e = 0; e < model->EntryCount(); ++e)
        modelItems += model->Entry(e).mItems.size();
    EXPECT_EQ(modelItems, 2u);

    Pigmo2::cLocalRenderEnv env;
    model->AttachRenderables(&env);
    ASSERT_NE(tree.MainObject(), nullptr);
    EXPECT_EQ(tree.MainObject()->PairCount(), 4u);
    EXPECT_TRUE(tree.MainObject()->mFilterable);
    EXPECT_EQ(tree.MainObject()->GetSection(false), 1) << "the tree's own index";
    EXPECT_EQ(tree.ShadowObject(), nullptr) << "the file's shadow bit becomes flags 8";
    EXPECT_EQ(mMain->Objects().Count(), 1);
    model.reset();
    EXPECT_EQ(mMain->Objects().Count(), 0) << "the tree's object leaves with the model";
}

TEST_F(TreeFiles, DamagedRecordsAreRefused)
{
    struct sCase
    {
        const char* mWhat;
        void (*mDamage)(sTreeRecord&, sVeggieRecord&);
    };
    const sCase cases[] = {
        {"nine card parameters", [](sTreeRecord& t, sVeggieRecord&) { t.mCards.resize(9); }},
        {"a part of an unknown class", [](sTreeRecord& t, sVeggieRecord&) { t.mParts[1].mClass = "cOak"; }},
        {"a part that is no tree part", [](sTreeRecord& t, sVeggieRecord&) { t.mParts[0].mClass = "cRenderableGeom"; }},
        {"a part drawing past its vertices", [](sTreeRecord& t, sVeggieRecord&) { t.mParts[2].mFirstVertex = 6; }},
        {"seventeen cards of grass", [](sTreeRecord&, sVeggieRecord& v) { v.mCards.resize(17); }},
        {"grass quads past the vertices", [](sTreeRecord&, sVeggieRecord& v) { v.mQuads = 3; }},
    };
    for (const sCase& c : cases)
    {
        sTreeRecord tree = ThreePartTree();
        sVeggieRecord veggie;
        c.mDamage(tree, veggie);
        auto model = Load("damaged", TrackModel(tree, veggie));
        EXPECT_FALSE(model->Load(model->Name())) << c.mWhat;
        EXPECT_LT(model->RenderableCount(), 3u) << c.mWhat;
    }

    // Cut short anywhere, and with any word of the tree's records made huge, the model is refused or
    // read in step, never read past its end.
    const std::vector<uint8_t> whole = TrackModel(ThreePartTree(), sVeggieRecord());
    for (size_t length = 0; length < whole.size(); length += 4)
    {
        auto model = Load("cut", {whole.begin(), whole.begin() + std::ptrdiff_t(length)});
        EXPECT_FALSE(model->Load(model->Name())) << "cut at " << length;
    }
    for (size_t at = 0; at + 4 <= whole.size(); at += 4)
    {
        std::vector<uint8_t> mutated = whole;
        for (size_t i = 0; i < 4; ++i)
            mutated[at + i] = 0xFF;
        auto model = Load("mutated", mutated);
        model->Load(model->Name());
        EXPECT_LE(model->RenderableCount(), 3u) << "word " << at / 4;
    }
}

} // namespace
