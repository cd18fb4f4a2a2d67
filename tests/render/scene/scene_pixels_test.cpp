// A lit model drawn on the OpenGL device (Mesa's software renderer): two instances of one model file culled
// by the main scene manager into the real buckets, each lit by its own light direction, read back.

#include "../model/gl_model_world.h"
#include "../render_test_support.h"
#include "../video_environment.h"

#include "render/bucket/view.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"

namespace
{
using namespace ModelTest;

constexpr uint32_t kSize = 64;

/// Diffuse light from "ObjectLightDir" on the vertex normals, times the material's tint.
sShaderSource LitShader()
{
    sShaderSource s;
    s.mKey = ShaderKey("Lit");
    s.mVertexRegisters = {{"TransViewProj", 2, 0, 4}, {"ObjectLightDir", 2, 4, 1}};
    s.mVertexSource = "void main() { gl_Position = kvInPosition * kvRows(0);"
                      " float l = max(dot(kvInNormal.xyz, -kvVC[4].xyz), 0.0); kvColour0 = vec4(l, l, l, 1.0); }";
    s.mPixelRegisters = {{"Tint", 2, 0, 1}};
    s.mPixelSource = "void main() { kvOut = kvPC[0] * kvColour0; }";
    s.mVertexGlobals = {"TransViewProj", "ObjectLightDir"};
    return s;
}

TEST(ScenePixels, ALitModelCulledIntoTheBucketsIsDrawnWithItsLight)
{
    auto gl = MakeGlModelWorld(kSize, kSize);
    if (!gl)
        return;
    cModelWorld& world = gl->mWorld;
    world.mShaders->LoadShaderBytes(WriteFxcFile({LitShader()}), WriteShadersFile({LitShader()}), "lit");
    const sMaterialValue tint{"Tint", 2, {1.0f, 0.5f, 0.25f, 1.0f}};
    Pigmo2::cMaterialComboManager materials("lit", WriteShaderInstanceFile({{1, "lit", ShaderKey("Lit"), {}, {tint}}}),
                                            nullptr);
    WriteModel("lit_quad", Model::WriteModelFile(FacingQuad(false)));

    Scene::cSceneManagerBasic manager("main");
    Pigmo2::cView view = ViewAt();
    // Left: lit head-on. Right: lit edge-on, so dark. Behind the camera: culled.
    const Vector3 places[3] = {{-1.2f, 0, 5}, {1.2f, 0, 5}, {0, 0, -5}};
    const Vector3 lights[3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    std::vector<std::unique_ptr<Model::cModelInstanceFile>> instances;
    std::vector<std::unique_ptr<Scene::cSceneObjectModelInstance>> objects;
    for (int i = 0; i < 3; ++i)
    {
        instances.push_back(
            std::make_unique<Model::cModelInstanceFile>("rmodel|lit_quad", nullptr, &materials, false, false));
        ASSERT_EQ(instances.back()->ModelFile()->RenderableCount(), 1u);
        Matrix43 frame;
        frame.mTranslation = places[i];
        instances.back()->SetWorldMatrix(frame);
        instances.back()->SetLightDirection(lights[i]);
        instances.back()->SetTransform(0.0f);
        instances.back()->FlipBuffers();
        objects.push_back(std::make_unique<Scene::cSceneObjectModelInstance>(&manager, instances.back().get()));
        manager.Add(objects.back().get());
    }
    manager.Cull(0, view, Scene::kCullSortSecond | Scene::kCullDeferApart);
    manager.Flip();
    EXPECT_EQ(manager.Visible(0, true).size(), 2u);

    Gfx::IDevice& gfx = *world.mDevice;
    gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF0000FF, 1.0f, 0);
    PushView(&view);
    manager.AddVisible(0, view, 0, nullptr);
    EXPECT_EQ(BucketCount(world.Bucket("opaque")), 2u);
    world.mSetup->Manager().RenderPass(kPassMain);
    PopView();

    const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
    RenderTest::SavePicture(pixels, "scene_lit_model.png");
    EXPECT_LE(RenderTest::ChannelDistance(pixels.At(kSize / 4, kSize / 2), 0xFFFF8040u), 2) << "lit head-on";
    EXPECT_EQ(pixels.At(3 * kSize / 4, kSize / 2) & 0xFFFFFF, 0u) << "lit edge-on: drawn black over the blue";
    EXPECT_EQ(pixels.At(kSize / 2, 2) & 0xFFFFFF, 0x0000FFu) << "the clear colour above the quads";
}

} // namespace
