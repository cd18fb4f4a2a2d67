// The rider's skinning on the OpenGL device (Mesa's software renderer): quads stored at the origin follow
// their bones' skin matrices through the "rider_skinned" material, and the processor's SkinPoint puts
// them where the picture shows them. Skin matrices round-trip through the environment's registers.

#include "skinned_quads.h"

#include "render/bucket/view.h"
#include "render/model/model_instance.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_object.h"
#include "render/shader/material_combo_manager.h"
#include "render/shader/shader_file_writer.h"
#include "render/shader/shader_key.h"
#include "render/skinning/model_instance_file_kv.h"
#include "render/skinning/renderable_anim.h"
#include "render/skinning/rider_render_env.h"
#include "render/skinning/skin_matrices.h"
#include "render/texture/texture_manager.h"

#include <cmath>
#include <cstring>

namespace
{
using namespace ModelTest;
using namespace SkinningTest;

constexpr uint32_t kTextureId = 21;
constexpr uint32_t kStride = 56;

struct sVertex
{
    float mPosition[3];
    float mNormal[3];
    uint32_t mColour = 0xFFFFFFFFu;
    float mUv[2] = {0.5f, 0.5f};
    float mWeights[4];
    uint8_t mBones[4];
};
static_assert(sizeof(sVertex) == kStride);

/// Quads at the origin facing the camera, each with one set of bones and weights.
Model::sModelFileRecord SkinnedQuads(const std::vector<sSkinInfluence>& influences)
{
    const auto corner = [](const sSkinInfluence& influence, float x, float y) {
        sVertex v{{x, y, 0.0f}, {0.0f, 0.0f, -1.0f}};
        std::memcpy(v.mWeights, influence.mWeights, sizeof v.mWeights);
        std::memcpy(v.mBones, influence.mBones, sizeof v.mBones);
        return v;
    };
    // Position, normal, colour, texture coordinates, blend weights, blend indices as bytes read as 0..1.
    return SkinningTest::SkinnedQuads<sVertex>(
        influences, corner,
        {{0, 0, 2, 0, 0}, {0, 12, 2, 3, 0}, {0, 24, 4, 10, 0}, {0, 28, 1, 5, 0}, {0, 36, 3, 1, 0}, {0, 52, 8, 2, 0}});
}

std::vector<uint8_t> Materials()
{
    const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
    sMaterialRecord skin{1, "leathers", ShaderKey("rider_skinned"), {}, {}};
    skin.mPixelValues = {{"rider_skinned_diffuse", 3, {}, kTextureId, clamp},
                         {"rider_skinned_tint", 2, {1, 1, 1, 1}},
                         {"rider_skinned_params", 2, {0, 1, 0, 0}}};
    return WriteShaderInstanceFile({skin});
}

void WriteWhiteTexture()
{
    std::vector<uint8_t> texels;
    for (int i = 0; i < 4; ++i)
        texels.insert(texels.end(), {255, 255, 255, 255});
    RenderTest::cBytes records;
    RenderTest::AppendTextureRecord(records, "leathers", kTextureId, 4, 1, {texels});
    RenderTest::WriteFile("skin.textures", RenderTest::TextureFile(records.mData, 1));
}

Matrix43 Translation(float x, float y, float z)
{
    Matrix43 m;
    m.mTranslation = Vector3(x, y, z);
    return m;
}

TEST(RiderSkinning, SkinMatricesRoundTripThroughTheEnvironment)
{
    SkinnedModel::cRiderRenderEnv env;
    Matrix43 turned;
    turned.SetRotationZ(0.5f);
    turned.mTranslation = Vector3(1, 2, 3);
    const Matrix43 skin[2] = {Translation(0, 0, 0), turned};
    env.WriteBoneMatrices(skin);
    const Matrix43 back = env.WrittenBone(1);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(back[r], turned[r]) << "row " << r;
    EXPECT_EQ(env.Written(SkinnedModel::cRiderRenderEnv::kBoneSlot).Values()[15], 1.0f);
    // Bones the pose does not reach stay the identity, in both buffers.
    for (uint32_t buffer = 0; buffer < 2; ++buffer)
    {
        env.SetBufferIndex(buffer);
        EXPECT_EQ(env.WrittenBone(SkinnedModel::cRiderRenderEnv::kMaxBones - 1), Matrix43::Identity) << buffer;
    }

    // A rest frame and its pose: the skin matrix carries a rest point along with the bone.
    Matrix43 rest = Translation(0, 1, 0), inverse;
    InverseRestFrames({&rest, 1}, {&inverse, 1});
    Matrix43 posed;
    posed.SetRotationZ(float(M_PI) / 2.0f);
    posed.mTranslation = Vector3(0, 1, 0);
    Matrix43 matrix;
    SkinMatrices({&inverse, 1}, {&posed, 1}, {&matrix, 1});
    const Vector3 p = SkinPoint(Vector3(0, 2, 0), sSkinInfluence{}, {&matrix, 1});
    EXPECT_NEAR(p.x, -1.0f, 1e-5f) << "a point one unit up the bone turns with it";
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

TEST(RiderSkinning, QuadsAreDrawnWhereTheirBonesPutThem)
{
    std::unique_ptr<sGlModelWorld> gl;
    ASSERT_NO_FATAL_FAILURE(SkinningTest::MakeSkinningWorld("Riders", gl));
    if (!gl)
        return;
    cModelWorld& world = gl->mWorld;
    WriteWhiteTexture();
    Pigmo2::cGenericTextureManager textures("rtex|skin");
    Pigmo2::cMaterialComboManager materials("skin", Materials(), &textures);

    // Quad A follows bone 1 alone; quad B is shared evenly between bones 0 and 2; quad C has no weights and
    // so follows its first bone, 3.
    sSkinInfluence a, b, c;
    a.mBones[0] = 1;
    b.mBones[0] = 0, b.mBones[1] = 2, b.mWeights[0] = b.mWeights[1] = 0.5f;
    c.mBones[0] = 3, c.mWeights[0] = 0.0f;
    const std::vector<sSkinInfluence> influences = {a, b, c};
    WriteModel("skinned_quads", Model::WriteModelFile(SkinnedQuads(influences)));
    const Matrix43 skin[4] = {Translation(0, 0, 0), Translation(-1.5f, 0.8f, 0), Translation(2.4f, 0, 0),
                              Translation(0, -1.2f, 0)};

    Scene::cSceneManagerBasic manager("main");
    Pigmo2::cView view = ViewAt();
    auto env = std::make_unique<SkinnedModel::cRiderRenderEnv>();
    SkinnedModel::cRiderRenderEnv* riderEnv = env.get();
    Pigmo2::cModelInstanceFileKv instance("rmodel|skinned_quads", std::move(env), &textures, &materials, 1.0f);
    ASSERT_NE(instance.ModelFile(), nullptr);
    ASSERT_GT(instance.ModelFile()->RenderableCount(), 0u);
    instance.SetWorldMatrix(Translation(0, 0, 5));
    ASSERT_TRUE(riderEnv->WriteBoneMatrices(skin)) << "the bones' register exists";
    instance.SetTransform(0.0f);
    instance.FlipBuffers();
    Scene::cSceneObjectModelInstance object(&manager, &instance);
    manager.Add(&object);
    const RenderTest::sPixels pixels = SkinningTest::DrawFrame(world, manager, view, "rider_skinning.png");

    const auto covered = [&](float x, float y) { return (pixels.At(Column(x), Row(y)) & 0xFFFFFF) != 0x0000FFu; };
    for (size_t q = 0; q < influences.size(); ++q)
    {
        const Vector3 centre = SkinPoint(Vector3(0, 0, 0), influences[q], skin);
        EXPECT_TRUE(covered(centre.x, centre.y)) << "quad " << q << " at " << centre.x << ", " << centre.y;
        // Just outside its drawn edges the picture keeps the clear colour.
        EXPECT_FALSE(covered(centre.x + kHalf + 0.2f, centre.y)) << "quad " << q;
        EXPECT_FALSE(covered(centre.x, centre.y - kHalf - 0.2f)) << "quad " << q;
    }
    EXPECT_NEAR(SkinPoint(Vector3(), b, skin).x, 1.2f, 1e-6f) << "halfway between bones 0 and 2";
    EXPECT_FALSE(covered(0.0f, 0.0f)) << "nothing stays at the rest position";
    manager.Remove(&object);
}

} // namespace
