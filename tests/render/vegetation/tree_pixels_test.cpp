// Trees drawn on the OpenGL device (Mesa's software renderer): a tree read from its model enters the scene
// as one object, each part is drawn where its tree's position puts it, and fronds show both their sides
// while leaf cards are culled like any other face.

#include "../model/gl_model_world.h"
#include "../render_test_support.h"
#include "../video_environment.h"
#include "vegetation_test_support.h"

#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/trees/renderable_tree.h"

#include <gtest/gtest.h>

namespace
{
using namespace VegetationTest;

constexpr uint32_t kSize = 64;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;

/// Places positions by "TransViewProj" after moving them by the tree's position.
sShaderSource TreeShader()
{
    sShaderSource s;
    s.mKey = ShaderKey("TreeFlat");
    s.mVertexRegisters = {{"TransViewProj", 2, 0, 4}, {"tree_g_vWorldPos", 2, 4, 1}};
    s.mVertexSource = "void main() { gl_Position = vec4(kvInPosition.xyz + kvVC[4].xyz, 1.0) * kvRows(0); }";
    s.mPixelRegisters = {{"Tint", 2, 0, 1}};
    s.mPixelSource = "void main() { kvOut = kvPC[0]; }";
    s.mVertexGlobals = {"TransViewProj", "tree_g_vWorldPos"};
    return s;
}

std::vector<uint8_t> TreeMaterials()
{
    std::vector<sMaterialRecord> records;
    const float tints[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (uint32_t key = 1; key <= 3; ++key)
        records.push_back({key,
                           "tree " + std::to_string(key),
                           ShaderKey("TreeFlat"),
                           {},
                           {{"Tint", 2, std::vector<float>(tints[key - 1], tints[key - 1] + 4)}}});
    return WriteShaderInstanceFile(records);
}

/// Clip-space strips: a trunk facing the camera, then a crown card wound the other way round.
const std::vector<float> kTreeVertices = {
    -0.1f, 0.0f, 0.5f, 1, -0.1f, -0.8f, 0.5f, 1, 0.1f,  0.0f, 0.5f, 1, 0.1f, -0.8f, 0.5f, 1,
    -0.3f, 0.8f, 0.5f, 1, 0.3f,  0.8f,  0.5f, 1, -0.3f, 0.1f, 0.5f, 1, 0.3f, 0.1f,  0.5f, 1,
};

std::vector<uint8_t> TwoTrees()
{
    sTreeRecord left;
    left.mPosition = Vector3(-0.5f, 0, 0);
    left.mParts = {{"cRenderableTree_Branches", {{"opaque", 1}}, 0},
                   {"cRenderableTree_Fronds", {{"faceme_veggie_trees", 2}}, 4}};
    sTreeRecord right = left;
    right.mPosition = Vector3(0.5f, 0, 0);
    right.mParts[1].mClass = "cRenderableTree_Leafs";
    right.mParts[1].mItems = {{"faceme_veggie_trees", 3}};
    cBytes out;
    ModelHeader(out, 6, kTreeVertices);
    Tree(out, left, 0);
    Tree(out, right, 3);
    ModelBounds(out);
    return out.mData;
}

TEST(TreePixels, EachPartIsDrawnAtItsTreeAndFrondsShowBothSides)
{
    auto gl = ModelTest::MakeGlModelWorld(kSize, kSize);
    if (!gl)
        return;
    ModelTest::cModelWorld& world = gl->mWorld;
    world.mGlobals.reset();
    world.mGlobals = std::make_unique<cGlobalShaderRegisters>(WriteGlobalRegisterFile(Registers()));
    ASSERT_NE(world.mShaders->LoadShaderBytes(WriteFxcFile({TreeShader()}), WriteShadersFile({TreeShader()}), "trees"),
              0u);
    Pigmo2::cMaterialComboManager materials("trees", TreeMaterials(), nullptr);
    Veggie::cVeggieManager vegetation;
    vegetation.CreateBuckets(world.mSetup->Manager());
    ASSERT_TRUE(Trees::RegisterTreeRenderables(Pigmo2::cRenderableFactory::Instance()));
    Scene::cSceneManagerDirectory scenes;
    Scene::cSceneManager* main = scenes.Register(std::make_unique<Scene::cSceneManagerBasic>("main"));

    ModelTest::WriteModel("two_trees", TwoTrees());
    Model::cModelFile model("rmodel|two_trees", nullptr, &materials, false, false);
    ASSERT_EQ(model.RenderableCount(), 2u);
    Pigmo2::cLocalRenderEnv env;
    env.Drawn(Pigmo2::cLocalRenderEnv::kTransViewProj).SetMatrix(Matrix44());
    model.AttachRenderables(&env);

    Pigmo2::cView view = ModelTest::ViewAt();
    main->Cull(0, view, Scene::kCullSortSecond | Scene::kCullDeferApart);
    main->Flip();
    EXPECT_EQ(static_cast<Scene::cSceneManagerBasic*>(main)->Visible(0, true).size(), 2u) << "one object a tree";
    Gfx::IDevice& gfx = *world.mDevice;
    gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, kClear, 1.0f, 0);
    vegetation.FrameUpdate(1.0f / 60.0f, false);
    vegetation.BeginView(view.mCamera.mPosition, view.mCamera.mOrientation[2]);
    main->AddVisible(0, view, 0, nullptr);
    world.mSetup->Manager().RenderPass(kPassMain);
    const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
    RenderTest::SavePicture(pixels, "two_trees.png");

    // Clip x and y to the pixel: 32 pixels a unit, y down.
    const auto at = [&](float x, float y) {
        return pixels.At(uint32_t((x + 1.0f) * 32.0f), uint32_t((1.0f - y) * 32.0f)) | 0xFF000000u;
    };
    EXPECT_EQ(at(-0.5f, -0.4f), kRed) << "the left tree's trunk";
    EXPECT_EQ(at(0.5f, -0.4f), kRed) << "the right tree's trunk, moved by its own position";
    EXPECT_EQ(at(0.0f, -0.4f), kClear) << "nothing between them";
    EXPECT_EQ(at(-0.5f, 0.45f), kGreen) << "fronds seen from behind";
    EXPECT_EQ(at(0.5f, 0.45f), kClear) << "leaf cards seen from behind are culled";
}

} // namespace
