// People skinned on the graphics card (crews, cut scenes) on the OpenGL device (Mesa's software renderer):
// through "crowd_gpu_skinned" each part follows the skin matrices its environment's pose gives, and takes
// its colour from the atlas tile its quadrant's outfit offset points to.

#include "../../anim/clips/image_bytes.h"
#include "../../render/skinning/skinned_quads.h"

#include "anim/clips/joint_matrices.h"
#include "anim/clips/skeleton.h"
#include "game/crowd/crowd_render_envs.h"
#include "render/bucket/view.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_object.h"
#include "render/shader/material_combo_manager.h"
#include "render/shader/shader_file_writer.h"
#include "render/shader/shader_key.h"
#include "render/skinning/model_instance_file_kv.h"
#include "render/skinning/renderable_anim.h"
#include "render/texture/texture_manager.h"

#include <array>

namespace
{
using namespace ModelTest;
using namespace SkinningTest;

constexpr uint32_t kTextureId = 23;

/// The people's vertex as their model files store it (72 bytes).
struct sVertex
{
    float mPosition[3];
    float mNormal[3] = {0.0f, 0.0f, -1.0f};
    float mWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float mBones[4] = {};
    float mUv[4] = {0.125f, 0.5f, 0.0f, 0.0f}; ///< The first texel's centre; z is the quadrant
};
static_assert(sizeof(sVertex) == 72);

struct sPart
{
    float mBone;
    float mQuadrant;
};

/// Quads at the origin facing the camera, each following one bone and textured from one quadrant.
Model::sModelFileRecord SkinnedQuads(const std::vector<sPart>& parts)
{
    const auto corner = [](const sPart& part, float x, float y) {
        sVertex v{{x, y, 0.0f}};
        v.mBones[0] = part.mBone;
        v.mUv[2] = part.mQuadrant;
        return v;
    };
    // Position, normal, blend weights, blend indices and atlas coordinates, all floats.
    return SkinningTest::SkinnedQuads<sVertex>(
        parts, corner, {{0, 0, 2, 0, 0}, {0, 12, 2, 3, 0}, {0, 24, 3, 1, 0}, {0, 40, 3, 2, 0}, {0, 56, 3, 5, 0}});
}

std::vector<uint8_t> Materials()
{
    const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
    sMaterialRecord people{1, "people", ShaderKey("crowd_gpu_skinned"), {}, {}};
    people.mPixelValues = {{"crowd_gpu_skinned_diffuse", 3, {}, kTextureId, clamp},
                           {"crowd_gpu_skinned_tint", 2, {1, 1, 1, 1}}};
    return WriteShaderInstanceFile({people});
}

/// Four tiles of one texel: white, green, magenta, black (the same in either byte order).
void WriteAtlas()
{
    const std::vector<uint8_t> texels = {255, 255, 255, 255, 0, 255, 0, 255, 255, 0, 255, 255, 0, 0, 0, 255};
    RenderTest::cBytes records;
    RenderTest::AppendTextureRecord(records, "people_atlas", kTextureId, 4, 1, {texels});
    RenderTest::WriteFile("people.textures", RenderTest::TextureFile(records.mData, 1));
}

/// A skeleton of three bones under the root, all resting at the origin but bone 2, which rests 0.6 to the
/// left (its bind-to-joint matrix adds 0.6).
std::unique_ptr<Vetrin::cSkeleton> ThreeBones()
{
    cImageBytes b(0x1E0);
    b.Text(0, "cst").U8(3, 'f').U16(4, 100).U16(6, 16).U16(0x0C, 3);
    b.U32(0x10, 0x40).U32(0x14, 0x80).U32(0x18, 0xC0).U32(0x2C, 0x1E0).U32(0x30, 0x180);
    b.U16(0x40, 0xFFFF).U16(0x42, 0).U16(0x44, 0);
    b.U16(0x80, 0).U16(0x82, 1).U16(0x84, 2);
    for (size_t bone = 0; bone < 3; ++bone)
        for (size_t i = 0; i < 4; ++i)
            b.F32(0xC0 + 64 * bone + 20 * i, 1.0f);
    b.F32(0xC0 + 64 * 2 + 48, 0.6f);
    b.Text(0x180, "root").Text(0x1A0, "body").Text(0x1C0, "head");
    std::string error;
    auto skeleton = Vetrin::cSkeleton::FromImage(b.mData, error);
    EXPECT_NE(skeleton, nullptr) << error;
    return skeleton;
}

enum class eSeen
{
    Clear,
    Green,
    Magenta,
    Other,
};

eSeen Seen(uint32_t argb)
{
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if ((argb & 0xFFFFFF) == (SkinningTest::kClear & 0xFFFFFF))
        return eSeen::Clear;
    if (g > 100 && r < 40 && b < 40)
        return eSeen::Green;
    if (r > 100 && b > 100 && g < 40)
        return eSeen::Magenta;
    return eSeen::Other;
}

TEST(CrowdGpuSkinning, PartsFollowTheirBonesAndWearTheOutfitsTiles)
{
    std::unique_ptr<sGlModelWorld> gl;
    ASSERT_NO_FATAL_FAILURE(SkinningTest::MakeSkinningWorld("Crowds", gl));
    if (!gl)
        return;
    cModelWorld& world = gl->mWorld;
    // Plain white light from everywhere, so that the tiles' colours come through.
    GlobalShaderRegisters()->FindConstant("light_ambient")->SetVector4({1.0f / 0.7f, 1.0f / 0.7f, 1.0f / 0.7f, 0.0f});
    WriteAtlas();
    Pigmo2::cGenericTextureManager textures("rtex|people");
    Pigmo2::cMaterialComboManager materials("people", Materials(), &textures);

    // The body follows bone 1 and is textured from quadrant 0; the head follows bone 2, from quadrant 1.
    WriteModel("crowd_gpu_quads", Model::WriteModelFile(SkinnedQuads({{1.0f, 0.0f}, {2.0f, 1.0f}})));
    const std::unique_ptr<Vetrin::cSkeleton> skeleton = ThreeBones();
    ASSERT_NE(skeleton, nullptr);
    Vetrin::cJointMatrices joints;
    joints.Init(*skeleton);
    joints[1][3] = Vector4(-1.5f, 0.8f, 0.0f, 1.0f);
    // Bone 2 is moved 0.6 by its bind frame before its joint moves it on to 1.6.
    joints[2][3] = Vector4(1.0f, -0.9f, 0.0f, 1.0f);

    Scene::cSceneManagerBasic manager("main");
    Pigmo2::cView view = ViewAt();
    auto env = std::make_unique<cCrowdGpuRenderEnv>();
    cCrowdGpuRenderEnv* crowdEnv = env.get();
    ASSERT_TRUE(crowdEnv->HasUvOffsets()) << "the outfit offsets' register exists";
    Pigmo2::cModelInstanceFileKv instance("rmodel|crowd_gpu_quads", std::move(env), &textures, &materials, 1.0f);
    ASSERT_NE(instance.ModelFile(), nullptr);
    Matrix43 place;
    place.SetIdentity();
    place.mTranslation = Vector3(0, 0, 5);
    instance.SetWorldMatrix(place);
    Scene::cSceneObjectModelInstance object(&manager, &instance);
    manager.Add(&object);

    const auto draw = [&](const char* picture) {
        crowdEnv->WritePose(*skeleton, joints);
        instance.SetTransform(0.0f);
        instance.FlipBuffers();
        return SkinningTest::DrawFrame(world, manager, view, picture);
    };

    // Body in tile 1 (green), head in tile 2 (magenta).
    const std::array<float, 2> outfit[2] = {{0.25f, 0.0f}, {0.5f, 0.0f}};
    crowdEnv->SetUvOffsets(outfit);
    RenderTest::sPixels pixels = draw("crowd_gpu_skinning.png");
    EXPECT_EQ(Seen(pixels.At(Column(-1.5f), Row(0.8f))), eSeen::Green) << "the body where bone 1 put it";
    EXPECT_EQ(Seen(pixels.At(Column(1.6f), Row(-0.9f))), eSeen::Magenta) << "the head where bone 2 put it";
    EXPECT_EQ(Seen(pixels.At(Column(0.0f), Row(0.0f))), eSeen::Clear) << "nothing stays at the rest position";
    EXPECT_EQ(Seen(pixels.At(Column(-1.5f + kHalf + 0.2f), Row(0.8f))), eSeen::Clear) << "just beside the body";

    // Another outfit swaps the tiles; another pose moves the parts.
    const std::array<float, 2> swapped[2] = {{0.5f, 0.0f}, {0.25f, 0.0f}};
    crowdEnv->SetUvOffsets(swapped);
    joints[1][3] = Vector4(0.0f, 1.0f, 0.0f, 1.0f);
    pixels = draw("crowd_gpu_skinning_swapped.png");
    EXPECT_EQ(Seen(pixels.At(Column(0.0f), Row(1.0f))), eSeen::Magenta) << "the body moved and re-dressed";
    EXPECT_EQ(Seen(pixels.At(Column(-1.5f), Row(0.8f))), eSeen::Clear) << "the body left its old place";
    EXPECT_EQ(Seen(pixels.At(Column(1.6f), Row(-0.9f))), eSeen::Green) << "the head re-dressed";
    manager.Remove(&object);
}

} // namespace
