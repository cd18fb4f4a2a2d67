// The race's view drawing on the OpenGL device (Mesa's software renderer), through the post-processing
// chain as the game runs it: two split-screen views of one scene, each drawn into its own half of the
// picture, one seeing the lit quad and one looking away into the haze.

#include "../../render/lighting/lit_quad_fixture.h"
#include "../../render/render_test_support.h"
#include "../../render/video_environment.h"
#include "../../render/view_drawing_rig.h"

#include "game/render/camera_manager.h"
#include "game/render/race_view.h"
#include "render/bucket/view.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_instance.h"
#include "render/renderer/renderer.h"
#include "render/shader/shader_set.h"
#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 32;

// Starts the lighting's track load and writes the lit quad's texture before its manager opens the folder.
struct sLitTrackLoadStart
{
    explicit sLitTrackLoadStart(cEnvironmentLighting& lighting)
    {
        lighting.BeginTrackLoad();
        RenderTest::TextureFolder();
        LitQuadTest::WriteTexture();
    }
};

// The lit quad's texture and materials, loaded inside the lighting's track load, which ends once they exist.
struct sLitQuadMaterials : sLitTrackLoadStart
{
    explicit sLitQuadMaterials(cEnvironmentLighting& lighting)
        : sLitTrackLoadStart(lighting), mTextures("rtex|lit"), mMaterials("lit", LitQuadTest::Materials(), &mTextures)
    {
        lighting.EndTrackLoad();
    }

    Pigmo2::cGenericTextureManager mTextures;
    Pigmo2::cMaterialComboManager mMaterials;
};

// The lit quad written as the named model, standing 5 m down +z from the origin in the rig's main scene.
struct sQuadAhead
{
    sQuadAhead(RenderTest::sViewDrawingRig& rig, sLitQuadMaterials& lit, const std::string& name)
        : mInstance(WrittenModel(name).c_str(), nullptr, &lit.mMaterials, false, false), mObject(rig.mMain, &mInstance)
    {
        Matrix43 frame;
        frame.mTranslation = Vector3(0, 0, 5);
        mInstance.SetWorldMatrix(frame);
        mInstance.SetTransform(0.0f);
        mInstance.FlipBuffers();
        rig.mMain->Add(&mObject);
    }

    static std::string WrittenModel(const std::string& name)
    {
        ModelTest::WriteModel(name, Model::WriteModelFile(LitQuadTest::TexturedQuad()));
        return "rmodel|" + name;
    }

    Model::cModelInstanceFile mInstance;
    Scene::cSceneObjectModelInstance mObject;
};

// A view-drawing rig with the lit quad standing ahead of the origin, once the rig has loaded.
struct sQuadAheadScene
{
    /// False when the rig did not load; the quad is then left out.
    bool Load(const std::string& name)
    {
        if (!mRig.mLoaded)
            return false;
        mLit.emplace(mRig.mLighting);
        mQuad.emplace(mRig, *mLit, name);
        return true;
    }

    RenderTest::sViewDrawingRig mRig;
    std::optional<sLitQuadMaterials> mLit;
    std::optional<sQuadAhead> mQuad;
};

TEST(RaceViewPixels, SplitScreenViewsDrawTheirOwnCameraIntoTheirHalf)
{
    RenderTest::cRendererScope renderer(true, kWidth, kHeight);
    RENDER_REQUIRE_GL(renderer);
    {
        sQuadAheadScene scene;
        ASSERT_TRUE(scene.Load("race_view_quad"));
        RenderTest::sViewDrawingRig& rig = scene.mRig;

        // The left view looks down +z at the quad, the right one the other way; each half is square.
        cCameraView ahead, behind;
        ahead.mHeight = behind.mHeight = 1.0f;
        behind.mOrientation.SetLookAt(Vector3(0, 0, -1), Vector3(0, 1, 0));
        // The 2D layer left blending on behind the state stack; the race picture starts without it.
        Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
        gfx.SetRenderState(Gfx::eRenderState::Blend, 1);
        // The views cull in one frame and draw what they culled in the next.
        for (int frameNumber = 0; frameNumber < 2; ++frameNumber)
        {
            BeginRaceViews(false);
            EXPECT_EQ(gfx.RenderState(Gfx::eRenderState::Blend), 0u);
            DrawRaceSceneView(0, ahead, {0.0f, 0.0f, 0.5f, 1.0f});
            DrawRaceSceneView(1, behind, {0.5f, 0.0f, 0.5f, 1.0f});
            EndRaceViews();
            rig.mScenes.Flip("main");
        }
        const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        RenderTest::SavePicture(pixels, "race_views.png");
        const uint32_t haze = pixels.At(kWidth - 2, 1);
        const uint32_t quad = pixels.At(kWidth / 4 - 3, kHeight / 2);
        EXPECT_GT(RenderTest::ChannelDistance(quad, haze), 20) << "the left view sees the quad";
        EXPECT_GT(quad >> 16 & 0xFF, quad >> 8 & 0xFF) << "its red half";
        EXPECT_LE(RenderTest::ChannelDistance(pixels.At(1, 1), haze), 1) << "the left view's haze around it";
        EXPECT_LE(RenderTest::ChannelDistance(pixels.At(3 * kWidth / 4, kHeight / 2), haze), 1)
            << "the right view looks away from it";
        ForgetBoundShader();
    }
}

// The race's views outlive a renderer: under the next one (a device made again) they draw as under the first,
// bound to nothing the first one held.
TEST(RaceViewPixels, TheViewsDrawUnderEachRendererInTurn)
{
    for (int lifetime = 0; lifetime < 2; ++lifetime)
    {
        RenderTest::cRendererScope renderer(true, kWidth, kHeight);
        RENDER_REQUIRE_GL(renderer);
        sQuadAheadScene scene;
        ASSERT_TRUE(scene.Load("race_view_again_quad"));
        RenderTest::sViewDrawingRig& rig = scene.mRig;
        cCameraView ahead;
        ahead.mHeight = 1.0f;
        for (int frameNumber = 0; frameNumber < 2; ++frameNumber)
        {
            BeginRaceViews(false);
            DrawRaceSceneView(0, ahead, {0.0f, 0.0f, 1.0f, 1.0f});
            EndRaceViews();
            rig.mScenes.Flip("main");
        }
        Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
        const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        EXPECT_GT(RenderTest::ChannelDistance(pixels.At(kWidth / 2 - 3, kHeight / 2), pixels.At(kWidth - 2, 1)), 20)
            << "the quad ahead is drawn under renderer " << lifetime;
        ForgetBoundShader();
    }
}

// A camera that the race's camera manager reads: it looks down +z from where the test puts it.
class cPlacedCamera : public Pigmo2::IViewCamera
{
public:
    void UpdateShakeAndClip() override {}
    void UpdateViewport() override {}
    Pigmo2::sViewCameraState ViewState() const override { return mState; }

    Pigmo2::sViewCameraState mState;
};

// A bike coming fast at a camera that rides 5 m in front of it (the orbit camera ahead of it at speed): each
// frame both move 10 m towards -z. The table culled in one frame is drawn in the next, with that frame's
// transform and camera; culled with the camera drawn meanwhile, a frame behind, the quad fell behind it.
TEST(RaceViewPixels, AQuadComingFastAtTheCameraInFrontOfItIsDrawn)
{
    RenderTest::cRendererScope renderer(true, kWidth, kHeight);
    RENDER_REQUIRE_GL(renderer);
    {
        RenderTest::sViewDrawingRig rig;
        ASSERT_TRUE(rig.mLoaded);
        sLitQuadMaterials lit(rig.mLighting);
        ModelTest::WriteModel("race_view_fast_quad", Model::WriteModelFile(LitQuadTest::TexturedQuad()));
        Model::cModelInstanceFile instance("rmodel|race_view_fast_quad", nullptr, &lit.mMaterials, false, false);
        Scene::cSceneObjectModelInstance object(rig.mMain, &instance);
        rig.mMain->Add(&object);

        Pigmo2::cCameraManager cameras;
        cPlacedCamera camera;
        camera.mState.mFieldOfView = 1.5707964f;
        camera.mState.mAspect = float(kWidth) / float(kHeight);
        camera.mState.mViewport = {0.0f, 0.0f, 1.0f, 1.0f};
        ASSERT_TRUE(cameras.AddCamera(&camera));
        Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
        gfx.SetRenderState(Gfx::eRenderState::Blend, 1);
        for (int frameNumber = 0; frameNumber < 3; ++frameNumber)
        {
            const float travelled = -10.0f * float(frameNumber);
            Matrix43 frame;
            frame.mTranslation = Vector3(0, 0, travelled + 5.0f);
            instance.SetWorldMatrix(frame);
            instance.SetTransform(0.0f);
            camera.mState.mPosition = Vector3(0, 0, travelled);
            cameras.UpdateViews();
            if (const Pigmo2::cView* drawn = cameras.GetView(0))
            {
                BeginRaceViews(false);
                DrawRaceSceneView(0, drawn->mCamera, camera.mState.mViewport);
                EndRaceViews();
            }
            cameras.Flip();
            rig.mScenes.Flip("main");
            instance.FlipBuffers();
        }
        const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        RenderTest::SavePicture(pixels, "race_view_fast_quad.png");
        const uint32_t haze = pixels.At(kWidth - 2, 1);
        EXPECT_GT(RenderTest::ChannelDistance(pixels.At(kWidth / 2 - 3, kHeight / 2), haze), 20)
            << "the quad 5 m in front of the camera is drawn";
        ForgetBoundShader();
    }
}

} // namespace
