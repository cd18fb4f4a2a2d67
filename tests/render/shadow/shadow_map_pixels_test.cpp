// Real-time shadow maps on the OpenGL device (Mesa's software renderer): a triangle held above lit ground
// under a sun straight above casts a shadow of its own shape from either map; ground beside it and beyond
// it stays in sun, and a map without casters takes nothing from the other's shadows.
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
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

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

/// One caster of a scene: the triangle moved by a shift, into one of the two maps, its bounding sphere over
/// the triangle wherever it is drawn.
struct sCaster
{
    cShadowMapPair::eHalf mHalf = cShadowMapPair::kTight;
    Vector3 mShift{0, 0, 0};
    float mRadius = 3.0f;
    /// The riders' skinned caster, its bone carrying the triangle by the shift; else a plain model moved by its
    /// world matrix.
    bool mSkinned = false;
};

/// The casters of one map.
class cCasters : public cDRSMCasterIterator
{
public:
    void Add(Model::cModelInstanceBase& instance, const sCaster& caster) { mCasters.push_back({&instance, caster}); }
    void Reset() override { mNext = 0; }
    bool Next() override { return ++mNext <= mCasters.size(); }
    void GetSphere(Vector3& centre, float& radius) override
    {
        centre = Vector3(0, kCasterHeight, 0) + Current().second.mShift;
        radius = Current().second.mRadius;
    }
    void AddToBuckets() override
    {
        Current().first->RequestShadowPass();
        Current().first->Submit(0);
    }
    void UpdateForView(Pigmo2::cView& lightView) override
    {
        Current().first->UpdateForView(lightView, Model::kShadowPass);
    }
    float GetDepthExtension() override { return 0.5f; }

private:
    const std::pair<Model::cModelInstanceBase*, sCaster>& Current() const { return mCasters[mNext - 1]; }

    std::vector<std::pair<Model::cModelInstanceBase*, sCaster>> mCasters;
    size_t mNext = 0;
};

uint32_t Lit(const uint8_t texel[3], float light[3])
{
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        out |= uint32_t(std::fmin(255.0f, std::round(float(texel[c]) * light[c]))) << (16 - 8 * c);
    return out;
}

/// Lit ground under a sun straight above, looked at from straight above, with triangles casting into the
/// tight and the wide map.
class cShadowScene
{
public:
    bool Draw(const char* picture, const std::vector<sCaster>& casters)
    {
        std::unique_ptr<Gfx::IDevice> device;
        MakeTestGlDevice(kSize, kSize, device);
        if (!device)
            return false;
        sRenderDeviceSettings settings;
        settings.mWidth = settings.mHeight = kSize;
        settings.mVerticalSync = false;
        EXPECT_TRUE(InitRenderer(settings, std::move(device)));
        DrawScene(picture, casters);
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
    std::array<uint32_t, cShadowMapPair::kHalves> mCasters{};

private:
    void DrawScene(const char* picture, const std::vector<sCaster>& casters)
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
        Pigmo2::cMaterialComboManager plainCaster(
            "caster", WriteShaderInstanceFile({{1, "caster", ShaderKey("KV_Real_time_shadow_caster_A"), {}, {}}}),
            nullptr);
        Pigmo2::cMaterialComboManager skinnedCaster(
            "skinned_caster", WriteShaderInstanceFile({{1, "caster", ShaderKey("rider_skinned_caster"), {}, {}}}),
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
        ModelTest::WriteModel("shadow_triangle", Model::WriteModelFile(Triangle(false)));
        ModelTest::WriteModel("shadow_skinned_triangle", Model::WriteModelFile(Triangle(true)));
        std::vector<std::unique_ptr<Model::cModelInstanceBase>> triangles;
        std::array<cCasters, cShadowMapPair::kHalves> halves;
        for (const sCaster& c : casters)
        {
            if (c.mSkinned)
            {
                auto env = std::make_unique<SkinnedModel::cRiderRenderEnv>();
                Matrix43 bone;
                bone.mTranslation = c.mShift;
                ASSERT_TRUE(env->WriteBoneMatrices({&bone, 1}));
                triangles.push_back(std::make_unique<Pigmo2::cModelInstanceFileKv>(
                    "rmodel|shadow_skinned_triangle", std::move(env), nullptr, &skinnedCaster, 1.0f));
            }
            else
            {
                auto plain = std::make_unique<Model::cModelInstanceFile>("rmodel|shadow_triangle", nullptr,
                                                                         &plainCaster, false, false);
                Matrix43 moved = Matrix43::Identity;
                moved.mTranslation = c.mShift;
                plain->SetWorldMatrix(moved);
                triangles.push_back(std::move(plain));
            }
            triangles.back()->SetTransform(0.0f);
            triangles.back()->FlipBuffers();
            halves[c.mHalf].Add(*triangles.back(), c);
        }

        cShadowMapManager manager;
        manager.Prepare(256);
        cShadowMapPair pair;
        pair.SetLightDirection(Vector3(0, -1, 0));
        for (uint32_t h = 0; h < cShadowMapPair::kHalves; ++h)
            pair.SetIterators(cShadowMapPair::eHalf(h), &halves[h], &halves[h]);

        // Looking straight down from 10 m: screen x is world x, screen up is world z, 5 m to each edge.
        Pigmo2::cView camera;
        camera.mCamera.mPosition = Vector3(0, 10, 0);
        camera.mCamera.mOrientation.SetLookAt(Vector3(0, -1, 0), Vector3(0, 0, 1));
        camera.mCamera.mHeight = 1.0f;
        camera.mCamera.mFar = 100.0f;
        camera.mCamera.mDirty = true;
        camera.Update();
        pair.Render(camera);
        for (uint32_t h = 0; h < cShadowMapPair::kHalves; ++h)
            mCasters[h] = pair.CasterCount(cShadowMapPair::eHalf(h));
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

using eHalf = cShadowMapPair::eHalf;

TEST(ShadowMapPixels, ATriangleCastsAShadowOfItsShapeFromEitherMap)
{
    // The same caster alone in the tight map and alone in the wide one: an empty map shadows nothing and
    // hides nothing of the other's shadow.
    for (eHalf half : {cShadowMapPair::kTight, cShadowMapPair::kWide})
    {
        SCOPED_TRACE(half == cShadowMapPair::kTight ? "tight map" : "wide map");
        cShadowScene scene;
        if (!scene.Draw(half == cShadowMapPair::kTight ? "shadow_triangle.png" : "shadow_triangle_wide.png", {{half}}))
            return;
        EXPECT_EQ(scene.mCasters[half], 1u);
        EXPECT_EQ(scene.mCasters[1 - half], 0u);
        // Points away from the texture's middle, where its two colours blend.
        const uint8_t* red = LitQuadTest::kTexels[0];
        const uint8_t* other = LitQuadTest::kTexels[1];
        EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.75f, -1), scene.Shaded(red)), 3) << "under it";
        EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.5f, 1), scene.Shaded(red)), 3) << "by its long edge";
        EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.4f, 1.8f), scene.Sunlit(red)), 3) << "across its long edge";
        EXPECT_LE(RenderTest::ChannelDistance(scene.At(1.5f, 1), scene.Sunlit(other)), 3) << "beside it";
        EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.5f, 3), scene.Sunlit(red)), 3) << "beyond it";
    }
}

TEST(ShadowMapPixels, EachMapShadowsWhatItHoldsWhereverBothCoverTheGround)
{
    // The player's bike on the left in the tight map, its sphere wide enough that the map reaches past the
    // middle; another bike on the right in the wide map, part of its shadow inside the tight map.
    cShadowScene scene;
    if (!scene.Draw("shadow_two_maps.png", {{cShadowMapPair::kTight, Vector3(-2.5f, 0, 0), 5.0f},
                                            {cShadowMapPair::kWide, Vector3(2.5f, 0, 0)}}))
        return;
    EXPECT_EQ(scene.mCasters[cShadowMapPair::kTight], 1u);
    EXPECT_EQ(scene.mCasters[cShadowMapPair::kWide], 1u);
    const uint8_t* red = LitQuadTest::kTexels[0];
    const uint8_t* other = LitQuadTest::kTexels[1];
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-3.5f, -1.5f), scene.Shaded(red)), 3) << "under the player's bike";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(1.75f, -1.5f), scene.Shaded(other)), 3)
        << "under the other bike, inside the tight map";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(3.5f, -1.75f), scene.Shaded(other)), 3)
        << "under the other bike, outside the tight map";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(1.75f, 1.5f), scene.Sunlit(other)), 3)
        << "beside the other bike, inside the tight map";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(3.5f, 1.5f), scene.Sunlit(other)), 3) << "beside the other bike";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-3.5f, 3.5f), scene.Sunlit(red)), 3) << "beyond the player's bike";
}

TEST(ShadowMapPixels, AMapSwitchedOffShadowsNothing)
{
    // Its caster is still counted, but the map is neither cleared nor drawn: the ground must not read it.
    TweakVariable* tight = FindTweakVariable("Display/DualResShadowMap/EnableTightMap");
    ASSERT_NE(tight, nullptr);
    tight->SetFromText("0");
    cShadowScene scene;
    const bool drawn = scene.Draw("shadow_tight_off.png", {{cShadowMapPair::kTight}});
    tight->SetFromText("1");
    if (!drawn)
        return;
    const uint8_t* red = LitQuadTest::kTexels[0];
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.75f, -1), scene.Sunlit(red)), 3) << "under the caster";
    EXPECT_LE(RenderTest::ChannelDistance(scene.At(-1.5f, 3), scene.Sunlit(red)), 3) << "beyond it";
}

TEST(ShadowMapPixels, ASkinnedCasterShadowsWhereItsBonesPutIt)
{
    // The bone carries the triangle 3 m along x: its shadow moves with it, off the spot where it rests.
    sCaster rider;
    rider.mShift = Vector3(3, 0, 0);
    rider.mSkinned = true;
    cShadowScene scene;
    if (!scene.Draw("shadow_skinned_triangle.png", {rider}))
        return;
    EXPECT_EQ(scene.mCasters[cShadowMapPair::kTight], 1u);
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
