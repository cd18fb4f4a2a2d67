// Real-time shadow maps on the OpenGL device (Mesa's software renderer): a triangle held above lit ground
// under a sun straight above casts a shadow of its own shape; ground beside it and beyond it stays in sun.
// Also the light's basis: the sun is kept steep and never exactly vertical.

#include "../lighting/lit_quad_fixture.h"
#include "../render_test_support.h"
#include "../shader/catalogue/catalogue_files.h"
#include "../shader/gl_test_device.h"
#include "../video_environment.h"

#include "render/bucket/bucket_setup.h"
#include "render/bucket/view.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_instance.h"
#include "render/model/model_registries.h"
#include "render/renderer/renderer.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_set.h"
#include "render/shadow/shadow_maps.h"
#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace DualResShadowMap;

constexpr uint32_t kSize = 64;
constexpr float kCasterHeight = 2.0f;

/// A right triangle over the ground's corner x + z < 0, in the tight map's caster bucket.
Model::sModelFileRecord Triangle()
{
    Model::sModelFileRecord model;
    Model::sModelVertexDataRecord data;
    data.mStride = 16;
    const float h = kCasterHeight;
    const float vertices[3][4] = {{-2, h, -2, 1}, {2, h, -2, 1}, {-2, h, 2, 1}};
    data.mVertices.resize(sizeof(vertices));
    std::memcpy(data.mVertices.data(), vertices, sizeof(vertices));
    data.mIndices = {0, 1, 2};
    model.mVertexData.push_back(data);
    Model::sModelRenderableRecord triangle;
    triangle.mFlags = 1 | Model::kCastsShadows;
    triangle.mPrimitiveCode = 3;
    triangle.mVertexCount = 3;
    triangle.mIndexCount = 3;
    triangle.mBox.Set(-2, 2, h, h, -2, 2);
    triangle.mRadius = 3.0f;
    Model::sModelItemRecord item = ModelTest::Item("KV_Real_time_shadow_caster_Z", -1, 1);
    triangle.mItems = {item};
    model.mRenderables.push_back(triangle);
    model.mBox.Set(-2, 2, h, h, -2, 2);
    model.mRadius = 3.0f;
    return model;
}

/// The one caster of the test.
class cOneCaster : public cDRSMCasterIterator
{
public:
    explicit cOneCaster(Model::cModelInstanceFile& instance) : mInstance(instance) {}
    void Reset() override { mGiven = false; }
    bool Next() override { return !std::exchange(mGiven, true); }
    void GetSphere(Vector3& centre, float& radius) override
    {
        centre = Vector3(0, kCasterHeight, 0);
        radius = 3.0f;
    }
    void AddToBuckets() override
    {
        mInstance.RequestShadowPass();
        mInstance.Submit(0);
    }
    void UpdateForView(Pigmo2::cView& lightView) override { mInstance.UpdateForView(lightView, Model::kShadowPass); }
    float GetDepthExtension() override { return 0.5f; }

private:
    Model::cModelInstanceFile& mInstance;
    bool mGiven = false;
};

uint32_t Lit(const uint8_t texel[3], float light[3])
{
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        out |= uint32_t(std::fmin(255.0f, std::round(float(texel[c]) * light[c]))) << (16 - 8 * c);
    return out;
}

TEST(ShadowMapPixels, ATriangleCastsAShadowOfItsShape)
{
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(kSize, kSize, device);
    if (!device)
        return;
    sRenderDeviceSettings settings;
    settings.mWidth = settings.mHeight = kSize;
    settings.mVerticalSync = false;
    ASSERT_TRUE(InitRenderer(settings, std::move(device)));
    {
        auto files = CatalogueTest::CatalogueFiles();
        cGlobalShaderRegisters globals(files.at("default.global_regs"));
        ASSERT_NE(ShaderManager()->LoadShaderBytes(files.at("shaders/Models.fxc"), files.at("shaders/Models.shaders"),
                                                   "Models"),
                  0u);
        Model::cModelRegistries registries;
        cBucketSetup buckets;
        cEnvironmentLighting lighting;
        lighting.BeginTrackLoad();
        RenderTest::TextureFolder();
        LitQuadTest::WriteTexture();
        Pigmo2::cGenericTextureManager textures("rtex|lit");
        Pigmo2::cMaterialComboManager groundMaterials("lit", LitQuadTest::Materials(), &textures);
        lighting.EndTrackLoad();
        GlobalShaderRegisters()->FindConstant("light_sun_direction")->SetVector4({0, 1, 0, 0});
        Pigmo2::cMaterialComboManager casterMaterials(
            "caster", WriteShaderInstanceFile({{1, "caster", ShaderKey("KV_Real_time_shadow_caster_A"), {}, {}}}),
            nullptr);

        // The ground: the fixture's quad made 10 x 10 and laid flat, u running along x.
        ModelTest::WriteModel("shadow_ground", Model::WriteModelFile(LitQuadTest::TexturedQuad()));
        Model::cModelInstanceFile ground("rmodel|shadow_ground", nullptr, &groundMaterials, false, false);
        Matrix43 flat;
        flat.mRow[0] = Vector3(5, 0, 0);
        flat.mRow[1] = Vector3(0, 0, 5);
        flat.mRow[2] = Vector3(0, 5, 0);
        ground.SetWorldMatrix(flat);
        ground.SetTransform(0.0f);
        ground.FlipBuffers();
        ModelTest::WriteModel("shadow_triangle", Model::WriteModelFile(Triangle()));
        Model::cModelInstanceFile triangle("rmodel|shadow_triangle", nullptr, &casterMaterials, false, false);
        triangle.SetTransform(0.0f);
        triangle.FlipBuffers();

        cShadowMapManager manager;
        manager.Prepare(256);
        cShadowMapPair pair;
        pair.SetLightDirection(Vector3(0, -1, 0));
        cOneCaster caster(triangle);
        pair.SetIterators(cShadowMapPair::kTight, &caster, &caster);

        // Looking straight down from 10 m: screen x is world x, screen up is world z, 5 m to each edge.
        Pigmo2::cView camera;
        camera.mCamera.mPosition = Vector3(0, 10, 0);
        camera.mCamera.mOrientation.SetLookAt(Vector3(0, -1, 0), Vector3(0, 0, 1));
        camera.mCamera.mHeight = 1.0f;
        camera.mCamera.mFar = 100.0f;
        camera.mCamera.mDirty = true;
        camera.Update();
        pair.Render(camera);
        EXPECT_EQ(pair.CasterCount(cShadowMapPair::kTight), 1u);
        manager.SetActivePair(&pair);
        manager.UploadForFrame(false, -0.0001f);

        Gfx::IDevice& gfx = *cRenderDevice::Current()->Device();
        cRenderDevice::Current()->SetRenderTargetSetup(nullptr);
        gfx.Clear(Gfx::kClearColour | Gfx::kClearDepth, 0xFF0000FF, 1.0f, 0);
        PushView(&camera);
        ground.UpdateForView(camera, 0);
        ground.Submit(0);
        buckets.Manager().RenderPass(kPassMain);
        PopView();
        const RenderTest::sPixels pixels = RenderTest::ReadBack(gfx);
        RenderTest::SavePicture(pixels, "shadow_triangle.png");

        const Vector4 a = lighting.Daylight().mAmbient;
        float shade[3] = {a.x, a.y, a.z}, sun[3] = {a.x + 0.6f, a.y + 0.6f, a.z + 0.6f};
        const auto at = [&](float x, float z) {
            return pixels.At(uint32_t(32.0f + x / 5.0f * 32.0f), uint32_t(32.0f - z / 5.0f * 32.0f));
        };
        // Points away from the texture's middle, where its two colours blend.
        const uint8_t* red = LitQuadTest::kTexels[0];
        EXPECT_LE(RenderTest::ChannelDistance(at(-1.75f, -1), Lit(red, shade)), 3) << "under it";
        EXPECT_LE(RenderTest::ChannelDistance(at(-1.5f, 1), Lit(red, shade)), 3) << "under it, by its long edge";
        EXPECT_LE(RenderTest::ChannelDistance(at(-1.4f, 1.8f), Lit(red, sun)), 3) << "across its long edge";
        EXPECT_LE(RenderTest::ChannelDistance(at(1.5f, 1), Lit(LitQuadTest::kTexels[1], sun)), 3) << "beside it";
        EXPECT_LE(RenderTest::ChannelDistance(at(-1.5f, 3), Lit(red, sun)), 3) << "beyond it";
        manager.SetActivePair(nullptr);
        ForgetBoundShader();
    }
    ShutdownRenderer();
}

TEST(ShadowMapBasis, TheSunIsKeptSteepAndNeverExactlyVertical)
{
    cShadowMapPair pair;
    pair.SetLightDirection(Vector3(0, -0.5f, 1));
    const Vector3 expected = Vector3(0, -0.75f, 1) * (1.0f / std::sqrt(0.75f * 0.75f + 1.0f));
    EXPECT_NEAR(pair.LightDirection().y, expected.y, 1e-6f);
    EXPECT_NEAR(pair.LightDirection().z, expected.z, 1e-6f);
    pair.SetLightDirection(Vector3(0, -1, 0));
    EXPECT_FLOAT_EQ(pair.LightDirection().z, 0.01f) << "nudged off the vertical";
    const Matrix33& basis = pair.LightBasis();
    EXPECT_NEAR(Vector3Dot(basis.Row(0), basis.Row(2)), 0.0f, 1e-6f);
    EXPECT_NEAR(basis.Row(0).LengthSq(), 1.0f, 1e-5f);
}

} // namespace
