// Skeleton files against hand-made bytes, damaged skeletons refused, poses and joint matrices.

#include "image_bytes.h"

#include "anim/clips/joint_matrices.h"
#include "anim/clips/pose.h"
#include "anim/clips/skeleton.h"

#include "core/maths/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace Vetrin;

namespace
{

constexpr uint32_t kBase = 0x1000;

/// Three bones (a root and two arms that mirror each other), one stored mask of bones 0 and 2. Offsets
/// are stored relative to a saved base of 0x1000.
cImageBytes SkeletonImage()
{
    cImageBytes b(0x190);
    b.Text(0, "cst").U8(3, 'f').U16(4, 100).U16(6, 16).U32(8, kBase);
    b.U16(0x0C, 3).U16(0x0E, 1);
    b.U32(0x10, kBase + 0x100).U32(0x14, kBase + 0x108).U32(0x18, kBase + 0x40);
    for (uint32_t at : {0x1Cu, 0x20u, 0x24u, 0x28u})
        b.U32(at, kBase + 0x130);
    b.U32(0x2C, kBase + 0x110).U32(0x30, kBase + 0x130);
    for (int bone = 0; bone < 3; ++bone)
        for (int d = 0; d < 4; ++d)
            b.F32(0x40 + size_t(bone) * 64 + size_t(d) * 20, 1.0f);
    b.F32(0x40 + 64 + 52, -1.0f); // bone 1: row 3, y
    b.U16(0x100, 7).U16(0x102, 0).U16(0x104, 1);
    b.U16(0x108, 0).U16(0x10A, 2).U16(0x10C, 1);
    b.U32(0x110, 3).U32(0x114, 1).U32(0x128, 4);
    b.U32(0x12C, 0x5u);
    b.Text(0x130, "Pelvis").Text(0x150, "arm_l").Text(0x170, "arm_r");
    return b;
}

std::unique_ptr<cSkeleton> Load(const cImageBytes& b)
{
    std::string error;
    return cSkeleton::FromImage(b.mData, error);
}

/// A skeleton of a chain or tree from a parent list, names "b0", "b1"...
std::unique_ptr<cSkeleton> SkeletonOf(const std::vector<int16_t>& parents, const std::vector<int16_t>& mirrors = {})
{
    const size_t n = parents.size();
    const size_t parentsAt = 0x40, mirrorsAt = parentsAt + 2 * n + 2, bindAt = (mirrorsAt + 2 * n + 15) / 16 * 16;
    const size_t namesAt = bindAt + 64 * n;
    cImageBytes b(namesAt + 32 * n);
    b.Text(0, "cst").U8(3, 'f').U16(4, 100).U16(6, 16).U16(0x0C, uint16_t(n));
    b.U32(0x10, uint32_t(parentsAt)).U32(0x14, uint32_t(mirrorsAt)).U32(0x18, uint32_t(bindAt));
    b.U32(0x2C, uint32_t(namesAt)).U32(0x30, uint32_t(namesAt));
    for (size_t i = 0; i < n; ++i)
    {
        b.U16(parentsAt + 2 * i, uint16_t(parents[i]));
        b.U16(mirrorsAt + 2 * i, uint16_t(mirrors.empty() ? int16_t(i) : mirrors[i]));
        b.Text(namesAt + 32 * i, "b" + std::to_string(i));
    }
    return Load(b);
}

Vector4 AboutZ(float radians)
{
    return {0, 0, std::sin(radians / 2), std::cos(radians / 2)};
}

} // namespace

TEST(Skeleton, ReadsItsTablesFromHandMadeBytes)
{
    auto skeleton = Load(SkeletonImage());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->BoneCount(), 3);
    EXPECT_EQ(skeleton->Parent(0), -1); // the root's stored entry is not read
    EXPECT_EQ(skeleton->Parent(1), 0);
    EXPECT_EQ(skeleton->Parent(2), 1);
    EXPECT_EQ(skeleton->Mirror(1), 2);
    EXPECT_EQ(skeleton->Mirror(2), 1);
    EXPECT_EQ(skeleton->FindBone("PELVIS"), 0);
    EXPECT_EQ(skeleton->FindBone("arm_r"), 2);
    EXPECT_EQ(skeleton->FindBone("arm"), -1);
    EXPECT_EQ(skeleton->BindToJoint(1)[3].y, -1.0f);
    EXPECT_EQ(skeleton->BindToJoint(2), Matrix44());
    ASSERT_EQ(skeleton->MaskCount(), 1);
    const cBoneMask& mask = skeleton->StoredMask(0);
    EXPECT_EQ(mask.BitCount(), 3u);
    EXPECT_TRUE(mask.Test(0));
    EXPECT_FALSE(mask.Test(1));
    EXPECT_TRUE(mask.Test(2));
}

TEST(Skeleton, DamagedImagesAreRefused)
{
    struct sCase
    {
        const char* mName;
        std::function<void(cImageBytes&)> mChange;
    };
    const sCase cases[] = {
        {"version 101", [](cImageBytes& b) { b.U16(4, 101); }},
        {"17 at 0x06", [](cImageBytes& b) { b.U16(6, 17); }},
        {"another tag", [](cImageBytes& b) { b.U8(3, 'g'); }},
        {"shorter than the header", [](cImageBytes& b) { b.mData.resize(0x33); }},
        {"names cut off", [](cImageBytes& b) { b.mData.resize(0x180); }},
        {"no bones", [](cImageBytes& b) { b.U16(0x0C, 0); }},
        {"more bones than the tables hold", [](cImageBytes& b) { b.U16(0x0C, 40); }},
        {"negative mask count", [](cImageBytes& b) { b.U16(0x0E, 0xFFFF); }},
        {"parent of its own index", [](cImageBytes& b) { b.U16(0x104, 2); }},
        {"parent of a later bone", [](cImageBytes& b) { b.U16(0x102, 2); }},
        {"negative parent", [](cImageBytes& b) { b.U16(0x104, 0xFFFF); }},
        {"mirror out of range", [](cImageBytes& b) { b.U16(0x10A, 3); }},
        {"negative mirror", [](cImageBytes& b) { b.U16(0x108, 0xFFFF); }},
        {"table offset below the saved base", [](cImageBytes& b) { b.U32(0x18, kBase - 0x10); }},
        {"table offset beyond the file", [](cImageBytes& b) { b.U32(0x10, kBase + 0x18F); }},
        {"mask of more bits than bones", [](cImageBytes& b) { b.U32(0x110, 40); }},
        {"mask larger than its capacity", [](cImageBytes& b) { b.U32(0x128, 0); }},
        {"name without terminator", [](cImageBytes& b) { b.Text(0x170, std::string(32, 'x')); }},
    };
    for (const sCase& c : cases)
    {
        cImageBytes b = SkeletonImage();
        c.mChange(b);
        std::string error;
        EXPECT_EQ(cSkeleton::FromImage(b.mData, error), nullptr) << c.mName;
        EXPECT_FALSE(error.empty()) << c.mName;
    }
}

TEST(JointMatrices, KnownPoseGivesKnownPlacements)
{
    // A chain: bone 1 turns a quarter about z, so bone 2's offset along x points along y.
    auto skeleton = SkeletonOf({-1, 0, 1});
    ASSERT_NE(skeleton, nullptr);
    cPose pose;
    pose.Init(*skeleton);
    pose[0].mTranslation = {1, 0, 0};
    pose[1].mTranslation = {0, 1, 0};
    pose[1].mRotation = AboutZ(1.5707963f);
    pose[2].mTranslation = {1, 0, 0};
    cJointMatrices joints;
    joints.Init(*skeleton);
    BuildJointMatrices(joints, pose);
    const Vector3 expected[] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(joints[i][3][c], expected[i][c], 1e-6f) << "bone " << i << " axis " << c;
    EXPECT_NEAR(joints[2][0].y, 1.0f, 1e-6f); // bone 2's x axis has turned onto y
    EXPECT_NEAR(joints[2][3].w, 1.0f, 0.0f);

    // With bone 0 left out of the mask its matrix stays, and its children still build from it.
    joints[0][3] = {5, 0, 0, 1};
    pose.Mask()->Set(0, false);
    BuildJointMatrices(joints, pose);
    EXPECT_EQ(joints[0][3].x, 5.0f);
    EXPECT_NEAR(joints[2][3].x, 5.0f, 1e-6f);
    EXPECT_NEAR(joints[2][3].y, 2.0f, 1e-6f);

    auto single = SkeletonOf({-1});
    ASSERT_NE(single, nullptr);
    cPose one;
    one.Init(*single);
    one[0].mTranslation = {0, 3, 0};
    cJointMatrices only;
    only.Init(*single);
    BuildJointMatrices(only, one);
    EXPECT_EQ(only.Count(), 1);
    EXPECT_EQ(only[0][3].y, 3.0f);
}

TEST(JointMatrices, ChainingAndBlendingMatrixSets)
{
    Matrix44 local[3];
    local[0][3] = {1, 0, 0, 1};
    local[1][3] = {0, 2, 0, 1};
    local[2][3] = {0, 0, 3, 1};
    const int32_t parents[] = {-1, 0, 0};
    Matrix44 model[3];
    ChainMatricesFrom(model, local, 3, parents, nullptr);
    EXPECT_EQ(model[1][3], Vector4(1, 2, 0, 1));
    EXPECT_EQ(model[2][3], Vector4(1, 0, 3, 1));
    ChainMatricesInPlace(local, 3, parents, nullptr);
    EXPECT_EQ(local[2], model[2]);

    Matrix44 a[2], b[2], out[2], a2[2], b2[2], out2[2];
    b[0][3] = {2, 0, 0, 1};
    b[1][3] = {4, 0, 0, 1};
    b2[0][3] = {8, 0, 0, 1};
    cBoneMask first(2);
    first.Set(1, false);
    sMatrixArrayPair pa{a, a2}, pb{b, b2}, po{out, out2};
    BlendMatrixSets(po, pa, pb, 2, 0.25f, &first, false);
    EXPECT_EQ(out[0][3].x, 0.5f);
    EXPECT_EQ(out[1][3].x, 0.0f);  // not in the mask
    EXPECT_EQ(out2[0][3].x, 0.0f); // second arrays only when asked
    BlendMatrixSets(po, pa, pb, 2, 0.25f, &first, true);
    EXPECT_EQ(out2[0][3].x, 2.0f);
}

TEST(PoseOperations, MirrorSwapBlendAndSelect)
{
    // Bone 3 and bone 7 are partners: one swap, not two.
    std::vector<int16_t> mirror = {0, 1, 2, 7, 4, 5, 6, 3};
    sBoneTransform entries[8];
    for (int i = 0; i < 8; ++i)
        entries[i].mTranslation.x = float(i);
    SwapMirroredBones(entries, 8, mirror);
    EXPECT_EQ(entries[3].mTranslation.x, 7.0f);
    EXPECT_EQ(entries[7].mTranslation.x, 3.0f);
    EXPECT_EQ(entries[4].mTranslation.x, 4.0f);

    auto skeleton = SkeletonOf({-1, 0});
    ASSERT_NE(skeleton, nullptr);
    sBoneTransform in[2], out[2];
    in[1].mTranslation = {1, 2, 3};
    in[1].mRotation = {0.1f, 0.2f, 0.3f, 0.927362f};
    MirrorPose(out, in, nullptr, *skeleton);
    EXPECT_EQ(out[0].mRotation, Vector4(0, 0, 0, -1)); // the identity, as its negative
    EXPECT_EQ(out[1].mTranslation, Vector3(-1, 2, 3));
    EXPECT_EQ(out[1].mRotation, Vector4(-0.1f, 0.2f, 0.3f, -0.927362f));

    sBoneTransform a[2], b[2], blended[2];
    a[0].mTranslation = {0, 0, 0};
    b[0].mTranslation = {4, 0, 0};
    a[1].mRotation = AboutZ(0.0f);
    b[1].mRotation = AboutZ(1.0f);
    for (float f : {0.0f, 1.0f})
    {
        BlendPoses(blended, a, b, 2, f, eInterpolation::Spherical, nullptr);
        const sBoneTransform* expected = f == 0.0f ? a : b;
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_NEAR(Vector3Length(blended[i].mTranslation - expected[i].mTranslation), 0.0f, 1e-6f);
            EXPECT_NEAR(std::fabs(blended[i].mRotation.Dot(expected[i].mRotation)), 1.0f, 1e-6f);
        }
    }

    cBoneMask firstMask(2), secondMask(2);
    firstMask.Set(1, false);
    secondMask.ClearAll();
    sBoneTransform selected[2];
    selected[1].mTranslation = {9, 9, 9};
    SelectPoses(selected, a, b, 2, &firstMask, &secondMask);
    EXPECT_EQ(selected[0].mTranslation.x, 4.0f);
    EXPECT_EQ(selected[1].mTranslation.x, 9.0f);
}

TEST(BoneTransform, BlendModes)
{
    sBoneTransform a, b, out;
    a.mRotation = AboutZ(0.8f);
    b.mRotation = -a.mRotation; // the same rotation with the other sign
    b.mTranslation = {2, 0, 0};
    BlendBoneTransform(out, a, b, 0.5f, eInterpolation::Spherical);
    EXPECT_NEAR(out.mRotation.Dot(a.mRotation), 1.0f, 1e-6f);
    EXPECT_EQ(out.mTranslation.x, 1.0f);

    b.mRotation = AboutZ(-0.8f);
    BlendBoneTransform(out, a, b, 0.5f, eInterpolation::NormalisedLinear);
    EXPECT_NEAR(out.mRotation.w, 1.0f, 1e-6f);
    BlendBoneTransform(out, a, b, 0.5f, eInterpolation::Linear);
    EXPECT_NEAR(out.mRotation.w, std::cos(0.4f), 1e-6f); // not normalised
    BlendBoneTransform(out, a, b, 0.6f, eInterpolation::Step);
    EXPECT_EQ(out.mRotation, b.mRotation);
    BlendBoneTransform(out, a, b, 0.5f, eInterpolation::Step);
    EXPECT_EQ(out.mRotation, a.mRotation);
    sBoneTransform untouched;
    untouched.mTranslation = {7, 7, 7};
    BlendBoneTransform(untouched, a, b, 0.5f, eInterpolation(9));
    EXPECT_EQ(untouched.mTranslation.x, 7.0f);
}

TEST(Skeleton, RandomlyDamagedImagesAreRefusedOrHoldConsistentTables)
{
    cRandom random(99, cRandom::kDefaultMultiplier);
    const cImageBytes source = SkeletonImage();
    for (int trial = 0; trial < 1000; ++trial)
    {
        std::vector<uint8_t> image = source.mData;
        for (int c = 0; c < 3; ++c)
            image[random.NextInt() % image.size()] = uint8_t(random.NextInt());
        std::string error;
        auto skeleton = cSkeleton::FromImage(image, error);
        if (skeleton == nullptr)
            continue;
        for (int32_t i = 1; i < skeleton->BoneCount(); ++i)
        {
            ASSERT_GE(skeleton->Parent(i), 0);
            ASSERT_LT(skeleton->Parent(i), i);
        }
        for (int32_t i = 0; i < skeleton->BoneCount(); ++i)
        {
            ASSERT_GE(skeleton->Mirror(i), 0);
            ASSERT_LT(skeleton->Mirror(i), skeleton->BoneCount());
            ASSERT_LT(std::strlen(skeleton->BoneName(i)), kBoneNameSize);
        }
        for (int32_t k = 0; k < skeleton->MaskCount(); ++k)
            ASSERT_LE(skeleton->StoredMask(k).BitCount(), uint32_t(skeleton->BoneCount()));
    }
}
