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

/// The post's caster reads the post's texture, clamped.
sMaterialValue PostTexture()
{
    const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
    return {"KV_ReflectionCaster_O_Track_texture", 3, {}, LitQuadTest::kTextureId, clamp};
}

/// A black wet track and a post, red at its foot and blue at its top, 4 m ahead of an eye 1 m above the track
/// looking level along +z, everything moved along z by the frame's offset; the post's caster is the only
/// object of "reflection_track".
struct sWetTrackScene
{
    std::map<std::string, std::vector<uint8_t>> mFiles = CatalogueTest::CatalogueFiles();
    cGlobalShaderRegisters mGlobals{mFiles.at("default.global_regs")};
    bool mLoaded = [this] {
        for (const char* set : {"Models", "CustomShaders"})
        {
            const std::string path = std::string("shaders/") + set;
            if (ShaderManager()->LoadShaderBytes(mFiles.at(path + ".fxc"), mFiles.at(path + ".shaders"), set) == 0)
                return false;
        }
        ShaderLibrary()->Adopt(std::make_unique<Pigmo2::cMaterialComboManager>(
            kCustomShaderSet, mFiles.at("custom_shaders.shaderinst"), nullptr));
        RenderTest::TextureFolder();
        LitQuadTest::WriteTexture();
        ModelTest::WriteModel("reflection_post", Model::WriteModelFile(QuadIn("opaque")));
        ModelTest::WriteModel("reflection_post_caster", Model::WriteModelFile(QuadIn("KV_ReflectionCaster_O_Track")));
        ModelTest::WriteModel("reflection_track", Model::WriteModelFile(QuadIn("opaque")));
        return true;
    }();
    Model::cModelRegistries mRegistries;
    cBucketSetup mBuckets;
    Scene::cSceneManagerDirectory mScenes;
    Scene::cSceneManager* mTrack = mScenes.Register(std::make_unique<Scene::cSceneManagerBasic>("reflection_track"));
    cEnvironmentLighting mLighting;
    Pigmo2::cGenericTextureManager mTextures{"rtex|lit"};
    Pigmo2::cMaterialComboManager mPostMaterials{"lit", LitQuadTest::Materials(), &mTextures};
    Pigmo2::cMaterialComboManager mCasterMaterials{
        "caster",
        WriteShaderInstanceFile({{1, "caster", ShaderKey("KV_ReflectionCaster_O_Track"), {}, {PostTexture()}}}),
        &mTextures};
    // A black track: only its reflection shows.
    Pigmo2::cMaterialComboManager mTrackMaterials{
        "track", WriteShaderInstanceFile({{1, "track", ShaderKey("track_surface"), {}, {}}}), nullptr};
    Model::cModelInstanceFile mPostSeen{"rmodel|reflection_post", nullptr, &mPostMaterials, false, false};
    Model::cModelInstanceFile mPostReflected{"rmodel|reflection_post_caster", nullptr, &mCasterMaterials, false, false};
    Model::cModelInstanceFile mGround{"rmodel|reflection_track", nullptr, &mTrackMaterials, false, false};
    Scene::cSceneObjectModelInstance mReflected{mTrack, &mPostReflected};
    Pigmo2::cTrackReflectionManager mReflection;

    sWetTrackScene()
    {
        mTrack->Add(&mReflected);
        mReflection.SetEnabled(true);
        mReflection.Setup(1);
        mReflection.Update();
    }
    ~sWetTrackScene()
    {
        mReflection.Release();
        ForgetBoundShader();
    }

    /// The post stood up 0.1 m to 1.1 m above the track, u running upwards, and the track under it; the
    /// transforms set now are the ones drawn after the next FlipBuffers.
    void Place(float offset)
    {
        Matrix43 post;
        post.mRow[0] = Vector3(0, 0.5f, 0);
        post.mRow[1] = Vector3(0.5f, 0, 0);
        post.mRow[2] = Vector3(0, 0, 0.5f);
        post.mTranslation = Vector3(0, 0.6f, 4 + offset);
        Matrix43 flat;
        flat.mRow[0] = Vector3(20, 0, 0);
        flat.mRow[1] = Vector3(0, 0, 20);
        flat.mRow[2] = Vector3(0, 20, 0);
        flat.mTranslation = Vector3(0, 0, offset);
        for (auto [instance, frame] : {std::pair{&mPostSeen, post}, {&mPostReflected, post}, {&mGround, flat}})
        {
            instance->SetWorldMatrix(frame);
            instance->SetTransform(0.0f);
        }
    }
    void FlipBuffers()
    {
        for (Model::cModelInstanceFile* instance : {&mPostSeen, &mPostReflected, &mGround})
            instance->FlipBuffers();
    }

    /// The eye at the offset: the horizon is the middle row.
    static Pigmo2::cView Eye(float offset)
    {
        Pigmo2::cView camera;
        camera.mCamera.mPosition = Vector3(0, 1, offset);
        camera.mCamera.mHeight = 1.0f;
        camera.mCamera.mDirty = true;
        camera.Update();
        return camera;
    }

    /// One frame of the race view's reflection, culled for the next frame with cull, then the post and the
    /// track seen by the drawn camera.
    RenderTest::sPixels Draw(Pigmo2::cView& drawn, const cCameraView& cull)
    {
        mReflection.Cull(cull, Pigmo2::MirrorCameraInPlane(cull, 0.0f), 0);
        mReflection.ClearTargets(0);
        mReflection.RenderTrack(Pigmo2::MirrorCameraInPlane(drawn.mCamera, 0.0f), 0);
        mReflection.RenderBikes(drawn.mCamera, 0);
        mReflection.VerticalBlur(0);
        mReflection.BindReflection(0);

        Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
        cRenderDevice::Current()->SetRenderTargetSetup(nullptr);
        gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF000000, 1.0f, 0);
        PushView(&drawn);
        for (Model::cModelInstanceFile* instance : {&mPostSeen, &mGround})
        {
            instance->UpdateForView(drawn, 0);
            instance->Submit(0);
        }
        mBuckets.Manager().RenderPass(kPassMain);
        PopView();
        return RenderTest::ReadBack(gfx);
    }
    /// The frames of a ride along -z at the speed: each frame the post and the eye are placed, the reflection
    /// is culled with that frame's eye and drawn, as the race view draws, with the eye and transforms of the
    /// frame before. The last frame's picture.
    RenderTest::sPixels Ride(int frames, float metresAFrame)
    {
        Pigmo2::cView drawn = Eye(0.0f);
        RenderTest::sPixels pixels;
        for (int frame = 0; frame < frames; ++frame)
        {
            const float travelled = -metresAFrame * float(frame);
            Place(travelled);
            const Pigmo2::cView written = Eye(travelled);
            pixels = Draw(drawn, written.mCamera);
            drawn = written;
            mTrack->Flip();
            FlipBuffers();
        }
        return pixels;
    }
};

constexpr uint32_t kMiddle = kSize / 2;

// The post stands still, or comes fast at a camera that rides 4 m in front of it: each frame both move 10 m
// towards -z. A frame draws the transforms and the camera of the frame before; its spheres are already 10 m
// on, so tested against the drawn camera the post lay 6 m behind it and its reflection dropped. Culled with
// the camera of its own frame, into the table the next frame draws, the reflection stays.
TEST(TrackReflectionPixels, TheWetTrackShowsThePostUpsideDownStillOrComingFastAtTheCamera)
{
    const struct
    {
        int mFrames;
        float mMetresAFrame;
        const char* mPicture;
    } rides[] = {{2, 0.0f, "track_reflection.png"}, {3, 10.0f, "track_reflection_fast.png"}};
    for (const auto& ride : rides)
    {
        SCOPED_TRACE(ride.mPicture);
        RenderTest::cRendererScope renderer(true, kSize, kSize);
        RENDER_REQUIRE_GL(renderer);
        sWetTrackScene scene;
        ASSERT_TRUE(scene.mLoaded);
        const RenderTest::sPixels pixels = scene.Ride(ride.mFrames, ride.mMetresAFrame);
        RenderTest::SavePicture(pixels, ride.mPicture);

        // Rows: the post's red foot 38 to 46 and blue top 30 to 38; its reflection red from 50 to 58, blue below.
        EXPECT_GT(Red(pixels.At(kMiddle, 42)), Blue(pixels.At(kMiddle, 42))) << "the post's foot";
        EXPECT_GT(Blue(pixels.At(kMiddle, 34)), Red(pixels.At(kMiddle, 34))) << "the post's top";
        EXPECT_GT(Red(pixels.At(kMiddle, 53)), Blue(pixels.At(kMiddle, 53)) + 20)
            << "the reflected foot, next to the foot";
        EXPECT_GT(Blue(pixels.At(kMiddle, 61)), Red(pixels.At(kMiddle, 61)) + 20) << "the reflected top, further down";
        EXPECT_LE(Red(pixels.At(4, 53)) + Blue(pixels.At(4, 53)), 10) << "beside it the black track reflects nothing";
    }
}

} // namespace
