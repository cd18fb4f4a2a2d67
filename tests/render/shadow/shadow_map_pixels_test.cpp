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
#include "render/skinning/model_instance_file_kv.h"
#include "render/skinning/rider_render_env.h"
#include "render/texture/texture_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace DualResShadowMap;

constexpr uint32_t kSize = 64;
constexpr float kCasterHeight = 2.0f;

/// A right triangle over the ground's corner x + z < 0. Skinned, its vertices follow bone 0 through the
/// riders' caster; plain, they stay where they are.
Model::sModelFileRecord Triangle(bool skinned)
{
    Model::sModelFileRecord model;
    Model::sModelVertexDataRecord data;
    const float h = kCasterHeight;
    const float corners[3][3] = {{-2, h, -2}, {2, h, -2}, {-2, h, 2}};
    Model::sModelItemRecord item = ModelTest::Item("KV_Real_time_shadow_caster_Z", -1, 1);
    if (skinned)
    {
        // Position, blend weights, blend indices as bytes read as 0..1.
        struct sSkinnedVertex
        {
            float mPosition[3];
            float mWeights[4] = {1, 0, 0, 0};
            uint8_t mBones[4] = {0, 0, 0, 0};
        };
        static_assert(sizeof(sSkinnedVertex) == 32);
        data.mStride = sizeof(sSkinnedVertex);
        for (const auto& c : corners)
        {
            const sSkinnedVertex v{{c[0], c[1], c[2]}};
            const auto* bytes = reinterpret_cast<const uint8_t*>(&v);
            data.mVertices.insert(data.mVertices.end(), bytes, bytes + sizeof v);
        }
        item.mElements = {{0, 0, 2, 0, 0}, {0, 12, 3, 1, 0}, {0, 28, 8, 2, 0}};
        item.mStrides[0] = data.mStride;
    }
    else
    {
        data.mStride = 16;
        for (const auto& c : corners)
            for (float f : {c[0], c[1], c[2], 1.0f})
            {
                const auto* bytes = reinterpret_cast<const uint8_t*>(&f);
                data.mVertices.insert(data.mVertices.end(), bytes, bytes + sizeof f);
            }
    }
    data.mIndices = {0, 1, 2};
    model.mVertexData.push_back(data);
    Model::sModelRenderableRecord triangle;
    triangle.mFlags = 1 | Model::kCastsShadows;
    triangle.mPrimitiveCode = 3;
    triangle.mVertexCount = 3;
    triangle.mIndexCount = 3;
    triangle.mBox.Set(-2, 2, h, h, -2, 2);
    triangle.mRadius = 3.0f;
    triangle.mItems = {item};
    model.mRenderables.push_back(triangle);
    model.mBox.Set(-2, 2, h, h, -2, 2);
    model.mRadius = 3.0f;
    return model;
}

/// The one caster of the test, its sphere over the triangle wherever it is drawn.
class cOneCaster : public cDRSMCasterIterator
{
public:
    cOneCaster(Model::cModelInstanceBase& instance, const Vector3& shift) : mInstance(instance), mShift(shift) {}
    void Reset() override { mGiven = false; }
    bool Next() override { return !std::exchange(mGiven, true); }
    void GetSphere(Vector3& centre, float& radius) override
    {
        centre = Vector3(0, kCasterHeight, 0) + mShift;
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
    Model::cModelInstanceBase& mInstance;
    Vector3 mShift;
    bool mGiven = false;
};

uint32_t Lit(const uint8_t texel[3], float light[3])
{
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        out |= uint32_t(std::fmin(255.0f, std::round(float(texel[c]) * light[c]))) << (16 - 8 * c);
    return out;
}

/// Lit ground under a sun straight above, looked at from straight above, with one triangle casting into the
/// tight map. With a bone shift the triangle is the riders' skinned caster, moved by its bone.
class cShadowScene
{
public:
    bool Draw(const char* picture, const Vector3* boneShift)
    {
        std::unique_ptr<Gfx::IDevice> device;
        MakeTestGlDevice(kSize, kSize, device);
        if (!device)
            return false;
        sRenderDeviceSettings settings;
        settings.mWidth = settings.mHeight = kSize;
        settings.mVerticalSync = false;
        EXPECT_TRUE(InitRenderer(settings, std::move(device)));
        DrawScene(picture, boneShift);
        ShutdownRenderer();
        return true;
    }

    /// The picture at a point of the ground.
    uint32_t At(float x, float z) const
    {
        return mPixels.At(uint32_t(32.0f + x / 5.0f * 32.0f), uint32_t(32.0f - z / 5.0f * 32.0f));
    }
    uint32_t Shaded(const uint8_t texel[3]) const
    {
        float shade[3] = {mAmbient.x, mAmbient.y, mAmbient.z};
        return Lit(texel, shade);
    }
    uint32_t Sunlit(const uint8_t texel[3]) const
    {
        float sun[3] = {mAmbient.x + 0.6f, mAmbient.y + 0.6f, mAmbient.z + 0.6f};
        return Lit(texel, sun);
    }
    uint32_t mCasters = 0;

private:
    void DrawScene(const char* picture, const Vector3* boneShift)
    {
        auto files = CatalogueTest::CatalogueFiles();
        cGlobalShaderRegisters globals(files.at("default.global_regs"));
        ASSERT_NE(ShaderManager()->LoadShaderBytes(files.at("shaders/Models.fxc"), files.at("shaders/Models.shaders"),
                                                   "Models"),
                  0u);
        ASSERT_NE(ShaderManager()->LoadShaderBytes(files.at("shaders/Riders.fxc"), files.at("shaders/Riders.shaders"),
                                                   "Riders"),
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
        mAmbient = lighting.Daylight().mAmbient;
        GlobalShaderRegisters()->FindConstant("light_sun_direction")->SetVector4({0, 1, 0, 0});
        const char* casterShader = boneShift ? "rider_skinned_caster" : "KV_Real_time_shadow_caster_A";
        Pigmo2::cMaterialComboManager casterMaterials(
            "caster", WriteShaderInstanceFile({{1, "caster", ShaderKey(casterShader), {}, {}}}), nullptr);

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
        const char* name = boneShift ? "shadow_skinned_triangle" : "shadow_triangle";
        ModelTest::WriteModel(name, Model::WriteModelFile(Triangle(boneShift != nullptr)));
        std::unique_ptr<Model::cModelInstanceBase> triangle;
        const std::string path = std::string("rmodel|") + name;
        if (boneShift)
        {
            auto env = std::make_unique<SkinnedModel::cRiderRenderEnv>();
            Matrix43 bone;
            bone.mTranslation = *boneShift;
            ASSERT_TRUE(env->WriteBoneMatrices({&bone, 1}));
            auto rider =
                std::make_unique<Pigmo2::cModelInstanceFileKv>(path, std::move(env), nullptr, &casterMaterials, 1.0f);
            rider->SetTransform(0.0f);
            triangle = std::move(rider);
        }
        else
        {
            auto plain = std::make_unique<Model::cModelInstanceFile>(path, nullptr, &casterMaterials, false, false);
            plain->SetTransform(0.0f);
            triangle = std::move(plain);
        }
        triangle->FlipBuffers();

        cShadowMapManager manager;
        manager.Prepare(256);
        cShadowMapPair pair;
        pair.SetLightDirection(Vector3(0, -1, 0));
        cOneCaster caster(*triangle, boneShift ? *boneShift : Vector3(0, 0, 0));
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
        mCasters = pair.CasterCount(cShadowMapPair::kTight);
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
        mPixels = RenderTest::ReadBack(gfx);
        RenderTest::SavePicture(mPixels, picture);
        manager.SetActivePair(nullptr);
        ForgetBoundShader();
    }

    RenderTest::sPixels mPixels;
    Vector4 mAmbient;
};

TEST(ShadowMapPixels, ATriangleCastsAShadowOfItsShape)
{
    cShadowScene scene;
    if (!scene.Draw("shadow_triangle.png", nullptr))
        return;
    EXPECT_EQ(scene.mCasters, 1u);
    // Points away from the texture's middle, where its two colours blend.
    const uint8_t* red = LitQuadTest::kTexels[0];
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.75f, -1), scene.Shaded(red)), 3) << "under it";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.5f, 1), scene.Shaded(red)), 3) << "under it, by its long edge";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.4f, 1.8f), scene.Sunlit(red)), 3) << "across its long edge";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(1.5f, 1), scene.Sunlit(LitQuadTest::kTexels[1])), 3) << "beside it";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.5f, 3), scene.Sunlit(red)), 3) << "beyond it";
}

TEST(ShadowMapPixels, ASkinnedCasterShadowsWhereItsBonesPutIt)
{
    // The bone carries the triangle 3 m along x: its shadow moves with it, off the spot where it rests.
    const Vector3 shift(3, 0, 0);
    cShadowScene scene;
    if (!scene.Draw("shadow_skinned_triangle.png", &shift))
        return;
    EXPECT_EQ(scene.mCasters, 1u);
    const uint8_t* red = LitQuadTest::kTexels[0];
    const uint8_t* other = LitQuadTest::kTexels[1];
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(1.75f, -1), scene.Shaded(other)), 3) << "under it";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(1.5f, 1), scene.Shaded(other)), 3) << "by its long edge";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(1.6f, 1.8f), scene.Sunlit(other)), 3) << "across its long edge";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.75f, -1), scene.Sunlit(red)), 3) << "where it rests";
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

/// A camera at the origin looking along +z with a square 90-degree view reaching 100 m.
Pigmo2::cView ForwardCamera()
{
    Pigmo2::cView camera;
    camera.mCamera.mOrientation.SetLookAt(Vector3(0, 0, 1), Vector3(0, 1, 0));
    camera.mCamera.mWidth = camera.mCamera.mHeight = 2.0f;
    camera.mCamera.mNear = 1.0f;
    camera.mCamera.mFar = 100.0f;
    camera.mCamera.mDirty = true;
    camera.Update();
    return camera;
}

TEST(ShadowMapSilhouette, TheSunsPlaceAgainstTheViewChoosesTheCasterTest)
{
    using eSilhouette = cShadowMapPair::eSilhouette;
    struct sCase
    {
        const char* mName;
        Vector3 mLight;
        eSilhouette mExpected;
    };
    // The light is always turned at least 0.75 downwards; the view's side planes lean back towards the eye.
    const sCase cases[] = {
        {"sun behind the camera, shining along the view", Vector3(0, -0.75f, 1), eSilhouette::Frustum},
        {"sun ahead, shining into the camera", Vector3(0, -0.75f, -1), eSilhouette::Everyone},
        {"sun to the side", Vector3(1, -0.75f, 0), eSilhouette::Planes},
    };
    const Pigmo2::cView camera = ForwardCamera();
    for (const sCase& c : cases)
    {
        cShadowMapPair pair;
        pair.SetLightDirection(c.mLight);
        pair.ComputeViewSilhouette(camera);
        EXPECT_EQ(pair.Silhouette(), c.mExpected) << c.mName;
    }
}

TEST(ShadowMapSilhouette, PlanesKeepCastersWhoseShadowsCanReachTheView)
{
    // Sun from +x, shining down towards -x: a caster high on the sunny side throws its shadow into the view,
    // one on the other side throws it away.
    cShadowMapPair pair;
    pair.SetLightDirection(Vector3(-1, -0.75f, 0));
    const Pigmo2::cView camera = ForwardCamera();
    pair.ComputeViewSilhouette(camera);
    ASSERT_EQ(pair.Silhouette(), cShadowMapPair::eSilhouette::Planes);
    for (const Vector4& plane : pair.SilhouettePlanes())
    {
        const Vector3 n(plane.x, plane.y, plane.z);
        EXPECT_NEAR(Vector3Dot(n, pair.LightDirection()), 0.0f, 1e-5f) << "each plane holds the light's direction";
        EXPECT_NEAR(plane.w, 0.0f, 1e-5f) << "and the camera's position";
    }
    EXPECT_TRUE(pair.CasterInView(camera, Vector3(0, 0, 20), 1.0f)) << "in view";
    EXPECT_TRUE(pair.CasterInView(camera, Vector3(60, 40, 20), 1.0f)) << "off to the sunny side";
    EXPECT_FALSE(pair.CasterInView(camera, Vector3(-60, 40, 20), 1.0f)) << "off to the shadow side";
    EXPECT_TRUE(pair.CasterInView(camera, Vector3(-60, 40, 20), 70.0f)) << "large enough to reach back";

    // With the sun behind the camera the view's own frustum decides.
    pair.SetLightDirection(Vector3(0, -0.75f, 1));
    pair.ComputeViewSilhouette(camera);
    EXPECT_TRUE(pair.CasterInView(camera, Vector3(0, 0, 20), 1.0f));
    EXPECT_FALSE(pair.CasterInView(camera, Vector3(0, 0, -20), 1.0f)) << "behind the eye";
}

} // namespace
