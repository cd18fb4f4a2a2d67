// The vegetation manager: face-me sets shared by their bytes and turned to the camera, tree types and their
// facing cards, the wind, and the states of the vegetation buckets.

#include "vegetation_test_support.h"

#include "render/vegetation/veggie_manager.h"

#include "platform/gfx/null/null_device.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace VegetationTest;
using Veggie::cVeggieManager;
using Veggie::sFaceMeSet;

class Vegetation : public ::testing::Test
{
protected:
    Vegetation() { mWorld.mGlobals = std::make_unique<cGlobalShaderRegisters>(WriteGlobalRegisterFile(Registers())); }

    static void ExpectVector(const float* v, std::array<float, 4> want, const char* what)
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(v[i], want[size_t(i)], 1e-5f) << what << " component " << i;
    }

    BucketTest::cBucketWorld mWorld{Gfx::CreateNullDevice(Gfx::sDeviceSettings())};
};

sFaceMeSet OneCard(float width, float height)
{
    sFaceMeSet set;
    set.mCount = 1;
    set.mCards[0] = {width, height, 0.1f, 0.2f, 0.3f, 0.4f, 5.0f, 6.0f};
    return set;
}

TEST_F(Vegetation, FaceMeSetsAreSharedByTheirBytesUpToTheTable)
{
    cVeggieManager manager;
    const sFaceMeSet a = OneCard(1, 2);
    sFaceMeSet reserved = a;
    reserved.mReserved = 9;
    EXPECT_EQ(manager.AddFaceMeSet(a), 0);
    EXPECT_EQ(manager.AddFaceMeSet(reserved), 1) << "the reserved word alone makes another set";
    EXPECT_EQ(manager.AddFaceMeSet(a), 0) << "byte-identical sets share one index";
    for (uint32_t i = 2; i < cVeggieManager::kMaxFaceMeSets; ++i)
        EXPECT_EQ(manager.AddFaceMeSet(OneCard(float(i), 1)), int32_t(i));
    EXPECT_EQ(manager.AddFaceMeSet(OneCard(100, 1)), -1) << "a full table refuses";
    EXPECT_EQ(manager.FaceMeSetCount(), cVeggieManager::kMaxFaceMeSets);
    manager.ResetForTrack();
    EXPECT_EQ(manager.FaceMeSetCount(), 0u);
    EXPECT_EQ(manager.AddFaceMeSet(OneCard(100, 1)), 0);
}

TEST_F(Vegetation, ACardSetTurnsToTheCameraAndPicksItsBooster)
{
    cVeggieManager manager;
    manager.mSettings.mAlphaBoosterA = 0.5f;
    manager.mSettings.mAlphaBoosterB = 0.25f;
    ExpectVector(Vectors("VeggieFaceme_PC_g_vScale") + 4, {-1, 1, -1, 0}, "scale");
    struct sCase
    {
        Vector3 mForward;
        uint32_t mKind;
        float mBooster;
        std::array<float, 4> mTop; ///< The card's first expand vector (height 2, width 1)
    };
    const sCase cases[] = {
        {{-1, 0, 0}, 1, 0.5f, {0, 2, -0.5f, 0}}, // along -x: yaw 0, unrotated
        {{-1, 0, 0}, 0, 0.25f, {0, 2, -0.5f, 0}},
        {{0, 0, 1}, 2, 0.25f, {-0.5f, 2, 0, 0}}, // a quarter turn
    };
    for (const sCase& c : cases)
    {
        sFaceMeSet set = OneCard(1, 2);
        set.mKind = c.mKind;
        const int32_t index = manager.AddFaceMeSet(set);
        manager.BeginView(Vector3(), c.mForward);
        manager.ApplyFaceMeSet(index);
        EXPECT_FLOAT_EQ(Vectors("VeggieFaceme_PC_g_fAlphaBooster")[0], c.mBooster) << "kind " << c.mKind;
        ExpectVector(Vectors("VeggieFaceme_PC_g_vExpand"), c.mTop, "top corner");
    }
    // The corners' texture coordinates go round the rectangle, each with the card's fade.
    const float* uv = Vectors("VeggieFaceme_PC_g_vUV_and_vFade");
    ExpectVector(uv, {0.1f, 0.2f, 5, 6}, "corner 0");
    ExpectVector(uv + 4, {0.3f, 0.2f, 5, 6}, "corner 1");
    ExpectVector(uv + 8, {0.3f, 0.4f, 5, 6}, "corner 2");
    ExpectVector(uv + 12, {0.1f, 0.4f, 5, 6}, "corner 3");
    EXPECT_EQ(manager.CurrentSet(), -1) << "a new view makes the next renderable write its set";
}

TEST_F(Vegetation, TreeTypesFaceTheCameraWithTheirFirstTwoCards)
{
    cVeggieManager manager;
    const Veggie::sTreeCardParameter cards[] = {
        {{2, 4, 0}, {0.5f, 0, 0}}, {{1, 1, 0}, {0, 0, 0}}, {{9, 9, 0}, {0, 0, 0}}};
    ASSERT_EQ(manager.AddTreeType(7, cards), 0);
    EXPECT_EQ(manager.AddTreeType(8, {cards, 1}), 1);
    EXPECT_EQ(manager.AddTreeType(7, {cards + 1, 1}), 0) << "a known key keeps its type";
    EXPECT_EQ(manager.TreeType(0).mCards.size(), 3u);
    manager.BeginView(Vector3(), Vector3(-1, 0, 0));
    const auto& faceMe = manager.TreeType(0).mFaceMe;
    const std::array<float, 4> corners[] = {{0, 4, 1, 0}, {0, 4, -1, 0}, {0, 0, -1, 0}, {0, 0, 1, 0}};
    for (int k = 0; k < 8; ++k)
        ExpectVector(&faceMe[size_t(k)].x, corners[k % 4], "first card");
    ExpectVector(&faceMe[8].x, {0, 1, 1, 0}, "second card, pivot at its corner");
    // Looking down at 45 degrees tilts the card back by as much; its foot stays on the ground line.
    const float half = std::sqrt(0.5f);
    manager.BeginView(Vector3(), Vector3(-half, -half, 0));
    ExpectVector(&manager.TreeType(0).mFaceMe[2].x, {0, 0, -1, 0}, "foot corner");
    const Vector4& top = manager.TreeType(0).mFaceMe[0];
    EXPECT_NEAR(top.y, 4.0f * half, 1e-5f);
    EXPECT_NEAR(std::fabs(top.x), 4.0f * half, 1e-5f);
    EXPECT_NEAR(top.z, 1.0f, 1e-5f);

    for (uint32_t key = 100; manager.TreeTypeCount() < cVeggieManager::kMaxTreeTypes; ++key)
        manager.AddTreeType(key, cards);
    EXPECT_EQ(manager.AddTreeType(1, cards), -1) << "a full table refuses";
}

TEST_F(Vegetation, TreeConstantsCarryTheWindAndThePosition)
{
    cVeggieManager manager;
    manager.mSettings.mWindStrength = 0.0f;
    manager.UpdateWind(0.5f);
    for (uint32_t m = 0; m < cVeggieManager::kWindMatrices; ++m)
        EXPECT_EQ(manager.WindMatrix(m), Matrix44::Identity) << "no strength, no sway: matrix " << m;
    manager.mSettings.mWindStrength = 0.3f;
    manager.UpdateWind(1.0f);
    const Matrix44& sway = manager.WindMatrix(1);
    EXPECT_NE(sway, Matrix44::Identity);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(Vector3(sway[row].x, sway[row].y, sway[row].z).LengthSq(), 1.0f, 1e-5f) << "a rotation";

    const int32_t type = manager.AddTreeType(3, {});
    manager.SetTreeConstants(type, Vector3(4, 5, 6));
    ExpectVector(Vectors("tree_g_vWorldPos"), {4, 5, 6, 0}, "position");
    ExpectVector(Vectors("tree_g_matWind") + 16, {sway[0].x, sway[0].y, sway[0].z, sway[0].w}, "wind matrix 1");
    EXPECT_FLOAT_EQ(Vectors("tree_alphabooster_g_fAlphaBooster")[0], 1.0f);
    manager.mSettings.mTreeAlphaFar = 0.0f;
    manager.SetTreeConstants(type, Vector3(100, 0, 0));
    EXPECT_FLOAT_EQ(Vectors("tree_alphabooster_g_fAlphaBooster")[0], 0.75f) << "fades with the squared distance";
}

TEST_F(Vegetation, GrassBlendsAndTreeCardsAreAlphaTested)
{
    cVeggieManager manager;
    cRenderableBucketManager& buckets = mWorld.mSetup->Manager();
    manager.CreateBuckets(buckets);
    for (const char* name : {"veggie_alphatomask", "veggie_opaque", "faceme_veggie_trees", "faceme_veggies"})
        ASSERT_NE(buckets.FindBucket(name), nullptr) << name;
    manager.FrameUpdate(1.0f / 60.0f, false);
    const auto wanted = [&](const char* bucket, Gfx::eRenderState state) -> int64_t {
        for (const sRenderStatePair& pair : buckets.FindBucket(bucket)->StateBlock())
            if (pair.mState == state)
                return pair.mValue;
        return -1;
    };
    EXPECT_EQ(wanted("faceme_veggies", Gfx::eRenderState::Blend), 1);
    EXPECT_EQ(wanted("faceme_veggies", Gfx::eRenderState::DepthWrite), 0);
    EXPECT_EQ(wanted("faceme_veggie_trees", Gfx::eRenderState::AlphaRef), 84);
    EXPECT_EQ(wanted("veggie_alphatomask", Gfx::eRenderState::AlphaTest), 1);
    EXPECT_TRUE(buckets.FindBucket("veggie_opaque")->StateBlock().empty());
    EXPECT_FLOAT_EQ(manager.Time(), 1.0f / 60.0f);
    manager.FrameUpdate(1.0f, true);
    EXPECT_FLOAT_EQ(manager.Time(), 1.0f / 60.0f) << "paused, the clock stands";
}

} // namespace
