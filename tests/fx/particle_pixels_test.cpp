// The particle pools drawn on the OpenGL device (Mesa's software renderer) through the race's view: a
// smoke puff and a grass bit in front of the camera show over the haze, whichever way the camera looks, and
// so does a falling rain drop's streak.
#include "fx/particles/particle_faceme.h"
#include "fx/particles/particle_grass_bit.h"
#include "fx/particles/particle_manager.h"
#include "fx/particles/particle_model.h"
#include "fx/particles/particle_rain.h"

#include "../render/lighting/lit_quad_fixture.h"
#include "../render/render_test_support.h"
#include "../render/video_environment.h"
#include "../render/view_drawing_rig.h"

#include "game/render/race_view.h"
#include "render/bucket/view.h"
#include "render/lighting/environment_lighting.h"
#include "render/renderer/renderer.h"
#include "render/shader/shader_register_data.h"
#include "render/shader/shader_set.h"
#include "render/state/render_state_stack.h"
#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
constexpr uint32_t kSize = 32; ///< Two square views side by side, each half of the width

TEST(ParticlePixels, APuffAGrassBitAndARainStreakShowOverTheHazeWhateverTheCullingLeftCurrent)
{
    RenderTest::cRendererScope renderer(true, kSize, kSize / 2);
    RENDER_REQUIRE_GL(renderer);
    {
        RenderTest::sViewDrawingRig rig;
        ASSERT_TRUE(rig.mLoaded);
        cEnvironmentLighting& lighting = rig.mLighting;
        lighting.BeginTrackLoad();
        RenderTest::TextureFolder();
        LitQuadTest::WriteTexture();
        Pigmo2::cGenericTextureManager textures("rtex|lit");
        lighting.EndTrackLoad();
        if (Pigmo2::cShaderRegisterData* dust = rig.mGlobals.FindConstant("dust_intensity_darkening", true))
            dust->SetVector4(Vector4(2.77f, 0.22f, 0.0f, 0.0f));

        cParticleModel smoke("smoke", "smoke", textures.FindByName("paint"), eParticleVertex::Faceme);
        cParticleModel grass("grass", "alpha", textures.FindByName("paint"), eParticleVertex::GrassBit);
        ASSERT_TRUE(smoke.IsDrawable());
        ASSERT_TRUE(grass.IsDrawable());
        cParticleInstance smokeInstance(smoke, "smoke");
        cParticleInstance grassInstance(grass, "grass");
        cParticleFaceme puffs(3000);
        cParticleGrassBit bits(4);
        puffs.SetModel(&smoke);
        bits.SetModel(&grass);
        const float still[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const float up[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        const float white[3] = {1.0f, 1.0f, 1.0f};
        Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
        gfx.SetRenderState(Gfx::eRenderState::Blend, 1);
        // Ahead the puff, behind the camera the grass bit; the right view looks back at the bit.
        const float ahead[4] = {0.0f, 0.0f, 5.0f, 1.0f};
        ASSERT_TRUE(puffs.Emit(ahead, still, up, 1.5f, 1.0f, 100.0f, white, 0.0f, 0.0f, 0, 4.0f));
        ASSERT_TRUE(bits.Emit(Vector3(0.0f, 0.0f, -5.0f), Vector3(), Vector3(0.0f, 1.0f, 0.0f), 1.5f, 1.5f, 100.0f,
                              white, 0.0f, 0.0f));
        cCameraView forward, back;
        forward.mHeight = back.mHeight = 1.0f;
        back.mOrientation.SetLookAt(Vector3(0, 0, -1), Vector3(0, 1, 0));
        // One drawn frame of both views, with the pools' hand-over before it and their frame end after.
        const auto drawFrame = [&](std::initializer_list<cParticle*> pools) {
            for (cParticle* pool : pools)
                pool->SetupDraw();
            BeginRaceViews(false);
            DrawRaceSceneView(0, forward, {0.0f, 0.0f, 0.5f, 1.0f});
            DrawRaceSceneView(1, back, {0.5f, 0.0f, 0.5f, 1.0f});
            EndRaceViews();
            rig.mScenes.Flip("main");
            for (cParticle* pool : pools)
            {
                pool->AdvanceRead();
                pool->EndFrame();
            }
        };
        // The culling that whatever was drawn before leaves current must not hide the quads.
        for (Gfx::eCull left : {Gfx::eCull::Clockwise, Gfx::eCull::CounterClockwise})
        {
            SCOPED_TRACE(left == Gfx::eCull::Clockwise ? "clockwise culled" : "counter-clockwise culled");
            for (int frameNumber = 0; frameNumber < 3; ++frameNumber)
            {
                cRenderStateStack::Current()->SetCullMode(left);
                cRenderStateStack::Current()->Flush();
                // Sorted far to near, as every puff of a race is.
                sFacemeCamera eye;
                eye.mViewAngle = 1.15f;
                puffs.SetSorted();
                puffs.Update(1.0f / 60.0f, eye);
                bits.FlipBuffers();
                drawFrame({&puffs, &bits});
            }
            const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
            RenderTest::SavePicture(pixels, "particle_pixels.png");
            EXPECT_GT(RenderTest::ChannelDistance(pixels.At(kSize / 4, kSize / 4), pixels.At(1, 1)), 20)
                << "the puff in the middle of the left view, the haze at its corner";
            EXPECT_GT(RenderTest::ChannelDistance(pixels.At(3 * kSize / 4, kSize / 4), pixels.At(kSize - 2, 1)), 20)
                << "the grass bit in the middle of the right view";
        }

        // Then only a rain drop, hanging 5 m ahead with its streak reaching a metre up from the middle of
        // the left view.
        puffs.Clear();
        bits.Clear();
        cParticleModel streaks("rain", "particles", textures.FindByName("paint"), eParticleVertex::Spark);
        ASSERT_TRUE(streaks.IsDrawable());
        cParticleInstance rainInstance(streaks, "rain");
        cParticleRain rain(4, nullptr);
        rain.SetModel(&streaks);
        RainParams hanging;
        hanging.mStartXRange = hanging.mStartZRange = 0.0f;
        hanging.mStartHeight = 1.0f;
        hanging.mStartVelocity = 0.0f;
        hanging.mGravY = 0.0f;
        hanging.mNumberRainParticlesCreatedEachFrame = 1;
        hanging.mStreakLength = 1.0f;
        hanging.mRemoveRainBehindCamera = false;
        hanging.mHitPos = -0.001f; // a drop starts between this ground and the start height
        ParticleWind calm;
        calm.mVelocity = Vector3();
        const Vector3 below(0.0f, -1.0f, 5.0f), looking(0.0f, 0.0f, 1.0f);
        rain.Update(0.0f, below, looking, calm, hanging);
        hanging.mNumberRainParticlesCreatedEachFrame = 0;
        for (int frameNumber = 0; frameNumber < 3; ++frameNumber)
        {
            sFacemeCamera eye;
            puffs.Update(1.0f / 60.0f, eye);
            bits.FlipBuffers();
            rain.Update(0.0f, below, looking, calm, hanging);
            rain.FlipBuffers();
            drawFrame({&puffs, &bits, &rain});
        }
        const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        RenderTest::SavePicture(pixels, "rain_pixels.png");
        int streak = 0;
        for (uint32_t y = 0; y < kSize / 2; ++y)
            for (uint32_t x = kSize / 4 - 1; x <= kSize / 4; ++x)
                streak = std::max(streak, RenderTest::ChannelDistance(pixels.At(x, y), pixels.At(1, 1)));
        EXPECT_GT(streak, 20) << "the streak up the middle of the left view, the haze at its corner";
        EXPECT_LT(RenderTest::ChannelDistance(pixels.At(3 * kSize / 4, kSize / 4), pixels.At(kSize - 2, 1)), 8)
            << "the grass bit is gone from the right view";
        rain.SetModel(nullptr);
        puffs.SetModel(nullptr);
        bits.SetModel(nullptr);
        ForgetBoundShader();
    }
}

} // namespace
