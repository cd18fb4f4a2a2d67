// The wet track's reflection on the OpenGL device (Mesa's software renderer): a post, red at its foot and
// blue at its top, stands on a black wet track; below its foot the track shows the post again, upside down:
// red nearest the foot, blue further down.

#include "../lighting/lit_quad_fixture.h"
#include "../render_test_support.h"
#include "../shader/catalogue/catalogue_files.h"
#include "../video_environment.h"

#include "render/bucket/bucket_setup.h"
#include "render/bucket/view.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_instance.h"
#include "render/model/model_registries.h"
#include "render/reflection/track_reflection.h"
#include "render/renderer/renderer.h"
#include "render/scene/scene_manager_directory.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_library.h"
#include "render/shader/shader_set.h"
#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kSize = 64;

/// The fixture's quad, its items in the given bucket with material 1.
Model::sModelFileRecord QuadIn(const char* bucket)
{
    Model::sModelFileRecord model = LitQuadTest::TexturedQuad();
    model.mRenderables[0].mItems[0].mBucket = bucket;
    return model;
}

int Red(uint32_t pixel)
{
    return int(pixel >> 16 & 0xFF);
}

int Blue(uint32_t pixel)
{
    return int(pixel & 0xFF);
}

TEST(TrackReflectionPixels, TheWetTrackShowsThePostUpsideDown)
{
    RenderTest::cRendererScope renderer(true, kSize, kSize);
    RENDER_REQUIRE_GL(renderer);
    {
        auto files = CatalogueTest::CatalogueFiles();
        cGlobalShaderRegisters globals(files.at("default.global_regs"));
        for (const char* set : {"Models", "CustomShaders"})
        {
            const std::string path = std::string("shaders/") + set;
            ASSERT_NE(ShaderManager()->LoadShaderBytes(files.at(path + ".fxc"), files.at(path + ".shaders"), set), 0u);
        }
        ShaderLibrary()->Adopt(std::make_unique<Pigmo2::cMaterialComboManager>(
            kCustomShaderSet, files.at("custom_shaders.shaderinst"), nullptr));
        Model::cModelRegistries registries;
        cBucketSetup buckets;
        Scene::cSceneManagerDirectory scenes;
        Scene::cSceneManager* track = scenes.Register(std::make_unique<Scene::cSceneManagerBasic>("reflection_track"));
        cEnvironmentLighting lighting;
        RenderTest::TextureFolder();
        LitQuadTest::WriteTexture();
        Pigmo2::cGenericTextureManager textures("rtex|lit");
        const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
        const sMaterialValue postTexture{"KV_ReflectionCaster_O_Track_texture", 3, {}, LitQuadTest::kTextureId, clamp};
        Pigmo2::cMaterialComboManager postMaterials("lit", LitQuadTest::Materials(), &textures);
        Pigmo2::cMaterialComboManager casterMaterials(
            "caster",
            WriteShaderInstanceFile({{1, "caster", ShaderKey("KV_ReflectionCaster_O_Track"), {}, {postTexture}}}),
            &textures);
        // A black track: only its reflection shows.
        Pigmo2::cMaterialComboManager trackMaterials(
            "track", WriteShaderInstanceFile({{1, "track", ShaderKey("track_surface"), {}, {}}}), nullptr);

        // The post: the quad stood up 0.1 m to 1.1 m above the track, 4 m ahead, u running upwards.
        Matrix43 post;
        post.mRow[0] = Vector3(0, 0.5f, 0);
        post.mRow[1] = Vector3(0.5f, 0, 0);
        post.mRow[2] = Vector3(0, 0, 0.5f);
        post.mTranslation = Vector3(0, 0.6f, 4);
        Matrix43 flat;
        flat.mRow[0] = Vector3(20, 0, 0);
        flat.mRow[1] = Vector3(0, 0, 20);
        flat.mRow[2] = Vector3(0, 20, 0);
        ModelTest::WriteModel("reflection_post", Model::WriteModelFile(QuadIn("opaque")));
        ModelTest::WriteModel("reflection_post_caster", Model::WriteModelFile(QuadIn("KV_ReflectionCaster_O_Track")));
        ModelTest::WriteModel("reflection_track", Model::WriteModelFile(QuadIn("opaque")));
        Model::cModelInstanceFile postSeen("rmodel|reflection_post", nullptr, &postMaterials, false, false);
        Model::cModelInstanceFile postReflected("rmodel|reflection_post_caster", nullptr, &casterMaterials, false,
                                                false);
        Model::cModelInstanceFile ground("rmodel|reflection_track", nullptr, &trackMaterials, false, false);
        for (auto [instance, frame] : {std::pair{&postSeen, post}, {&postReflected, post}, {&ground, flat}})
        {
            instance->SetWorldMatrix(frame);
            instance->SetTransform(0.0f);
            instance->FlipBuffers();
        }
        Scene::cSceneObjectModelInstance reflected(track, &postReflected);
        track->Add(&reflected);

        // Eye 1 m above the track, looking level along +z: the horizon is the middle row.
        Pigmo2::cView camera;
        camera.mCamera.mPosition = Vector3(0, 1, 0);
        camera.mCamera.mHeight = 1.0f;
        camera.mCamera.mDirty = true;
        camera.Update();

        Pigmo2::cTrackReflectionManager reflection;
        reflection.SetEnabled(true);
        reflection.Setup(1);
        reflection.Update();
        ASSERT_NE(reflection.Target(0, Pigmo2::cTrackReflectionManager::kBlur), nullptr);
        reflection.ClearTargets(0);
        reflection.RenderTrack(Pigmo2::MirrorCameraInPlane(camera.mCamera, 0.0f), 0);
        reflection.RenderBikes(camera.mCamera, 0);
        reflection.VerticalBlur(0);
        reflection.BindReflection(0);

        Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
        cRenderDevice::Current()->SetRenderTargetSetup(nullptr);
        gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);
        PushView(&camera);
        for (Model::cModelInstanceFile* instance : {&postSeen, &ground})
        {
            instance->UpdateForView(camera, 0);
            instance->Submit(0);
        }
        buckets.Manager().RenderPass(kPassMain);
        PopView();
        const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        RenderTest::SavePicture(pixels, "track_reflection.png");

        // Rows: the post's red foot 38 to 46 and blue top 30 to 38; its reflection red from 50 to 58, blue below.
        const uint32_t x = kSize / 2;
        EXPECT_GT(Red(pixels.At(x, 42)), Blue(pixels.At(x, 42))) << "the post's foot";
        EXPECT_GT(Blue(pixels.At(x, 34)), Red(pixels.At(x, 34))) << "the post's top";
        EXPECT_GT(Red(pixels.At(x, 53)), Blue(pixels.At(x, 53)) + 20) << "the reflected foot, next to the foot";
        EXPECT_GT(Blue(pixels.At(x, 61)), Red(pixels.At(x, 61)) + 20) << "the reflected top, further down";
        EXPECT_LE(Red(pixels.At(4, 53)) + Blue(pixels.At(4, 53)), 10) << "beside it the black track reflects nothing";
        reflection.Release();
        ForgetBoundShader();
    }
}

} // namespace
