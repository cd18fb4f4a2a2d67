// The crowd batch's exemplars on the null device: an imposter slot's exemplar is built after the frame's
// members, in its own model space with its outfit's atlas offsets, and listed in the order it was queued;
// no member is taken after it, and what cannot be built is refused when it is queued.

#include "../../render/render_test_support.h"
#include "../clips/image_bytes.h"

#include "anim/clips/joint_matrices.h"
#include "anim/clips/skeleton.h"
#include "anim/crowd/animated_character.h"
#include "anim/crowd/animation_data.h"
#include "anim/crowd/crowd_batcher.h"
#include "anim/crowd/crowd_vertex.h"
#include "render/geometry/vertex_data.h"
#include "render/skinning/skinned_vertex_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace SkinnedModel;
using tUv = std::array<std::array<float, 2>, cCharacterAssetDatabase::kMaxQuadrants>;

/// The people's vertex as their model files store it.
struct sVertex
{
    float mPosition[3];
    float mNormal[3] = {0.0f, 0.0f, 1.0f};
    float mWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float mBones[4] = {};
    float mUv[4] = {0.0f, 0.0f, 0.0f, 0.0f}; ///< z is the quadrant
};
static_assert(sizeof(sVertex) == kCrowdVertexStride);

tUv Offset(float u, float v)
{
    tUv uv{};
    uv[0] = {u, v};
    return uv;
}

class CrowdBatcherExemplars : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRenderer.Up());
        // Two bones resting at the origin (bind matrices of identity).
        cImageBytes image = ChainSkeletonImage(2);
        for (size_t bone = 0; bone < 2; ++bone)
            for (size_t d = 0; d < 4; ++d)
                image.F32(0xC0 + 64 * bone + 20 * d, 1.0f);
        std::string error;
        mSkeleton = Vetrin::cSkeleton::FromImage(image.mData, error);
        ASSERT_NE(mSkeleton, nullptr) << error;
        mJoints.InitCount(2);
        mJoints.Matrices()[0] = Matrix44::Identity;
        mJoints.Matrices()[1] = Matrix44::Identity;
        // Two shared animations, so two types; their clips need not load for the batch.
        sAnimClipRecord records[2];
        std::strcpy(records[0].mFilename, "no_such_clip_a");
        std::strcpy(records[1].mFilename, "no_such_clip_b");
        SharedAnimations().Init(mSkeleton.get(), records, 2);
        ASSERT_EQ(SharedAnimations().Count(), 2);

        // One part: a triangle whose corners are told apart by position and atlas coordinates.
        sVertex vertices[3] = {{{0.0f, 0.0f, 0.0f}}, {{1.0f, 0.0f, 0.0f}}, {{0.0f, 1.5f, 0.0f}}};
        for (int k = 0; k < 3; ++k)
        {
            vertices[k].mUv[0] = 0.01f * float(k + 1);
            vertices[k].mUv[1] = 0.02f * float(k + 1);
        }
        const uint16_t indices[3] = {0, 1, 2};
        ASSERT_TRUE(mVertexData.CreateFromMemory(vertices, sizeof(vertices), indices, 3, 2, 0));
        mDrawCall.Set(3, 1, kCrowdVertexStride, 3, 3, 2, &mVertexData);
        ASSERT_TRUE(mPart.InitFromGeometry(mDrawCall));
        const auto elements = CrowdVertexElements();
        ASSERT_TRUE(mPart.SetVertexFormat(elements, nullptr));
        sLodParts lod;
        lod.mParts[0] = &mPart;
        lod.mPartCount = 1;
        mMember = std::make_unique<cAnimatedCharacter>(std::span(&lod, 1), mSkeleton.get(), 1u,
                                                       std::span<const int32_t>(), nullptr, nullptr, true);

        mBatcher.Startup();
        ASSERT_TRUE(mBatcher.IsReady());
        mBatcher.InitTypes(*mMember);
        mBatcher.SetBatchMode(true);
    }
    void TearDown() override
    {
        mBatcher.Shutdown();
        SharedAnimations().Release();
    }

    void BeginFrame()
    {
        mBatcher.BeginFrame(Vector3(10.0f, 0.0f, 0.0f));
        mBatcher.ComputeBones(0, *mSkeleton, mJoints);
        mBatcher.ComputeBones(1, *mSkeleton, mJoints);
    }
    static Matrix43 At(float x, float z)
    {
        Matrix43 m;
        m.SetIdentity();
        m.mTranslation = Vector3(x, 0.0f, z);
        return m;
    }

    RenderTest::cRendererScope mRenderer{false};
    std::unique_ptr<Vetrin::cSkeleton> mSkeleton;
    Vetrin::cJointMatrices mJoints;
    Pigmo2::cVertexData mVertexData;
    Pigmo2::sDrawCall mDrawCall;
    cSkinnedVertexData mPart;
    std::unique_ptr<cAnimatedCharacter> mMember;
    cCrowdBatcher& mBatcher = cCrowdBatcher::Get();
};

TEST_F(CrowdBatcherExemplars, FollowTheMembersInModelSpaceWithTheirOutfitAndInQueueOrder)
{
    BeginFrame();
    ASSERT_TRUE(mBatcher.Queue(0, 0, At(12.0f, 3.0f), 1u, Offset(0.5f, 0.5f)));
    ASSERT_TRUE(mBatcher.Queue(1, 0, At(14.0f, -3.0f), 1u, Offset(0.5f, 0.5f)));
    ASSERT_TRUE(mBatcher.QueueExemplar(7, 0, 0, 1u, Offset(0.25f, 0.125f)));
    ASSERT_TRUE(mBatcher.QueueExemplar(3, 1, 0, 1u, Offset(0.75f, 0.0f)));
    EXPECT_FALSE(mBatcher.Queue(0, 0, At(12.0f, 3.0f), 1u, Offset(0.5f, 0.5f)))
        << "a member after the exemplars would be built but drawn by nobody";
    mBatcher.Build();
    mBatcher.Rotate();

    ASSERT_EQ(mBatcher.DrawnExemplarCount(), 2);
    EXPECT_EQ(mBatcher.DrawnExemplarSlot(0), 7);
    EXPECT_EQ(mBatcher.DrawnExemplarSlot(1), 3);
    const std::span<const sBatchVertex> built = mBatcher.BuiltVertices(mBatcher.DrawSet());
    ASSERT_EQ(built.size(), 12u);
    // Members relative to the frame's camera, then the exemplars at their model's origin.
    const Vector3 origins[4] = {{2.0f, 0.0f, 3.0f}, {4.0f, 0.0f, -3.0f}, {0, 0, 0}, {0, 0, 0}};
    const float offsets[4][2] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.125f}, {0.75f, 0.0f}};
    const float corners[3][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.5f}};
    for (size_t who = 0; who < 4; ++who)
        for (size_t k = 0; k < 3; ++k)
        {
            const sBatchVertex& v = built[3 * who + k];
            SCOPED_TRACE(testing::Message() << "queued " << who << ", corner " << k);
            EXPECT_FLOAT_EQ(v.mPosition[0], origins[who].x + corners[k][0]);
            EXPECT_FLOAT_EQ(v.mPosition[1], origins[who].y + corners[k][1]);
            EXPECT_FLOAT_EQ(v.mPosition[2], origins[who].z);
            EXPECT_FLOAT_EQ(v.mUv[0], offsets[who][0] + 0.01f * float(k + 1));
            EXPECT_FLOAT_EQ(v.mUv[1], offsets[who][1] + 0.02f * float(k + 1));
        }

    // The next frame of the same set starts without exemplars.
    BeginFrame();
    mBatcher.Build();
    mBatcher.Rotate();
    EXPECT_EQ(mBatcher.DrawnExemplarCount(), 0);
}

TEST_F(CrowdBatcherExemplars, WhatCannotBeBuiltIsRefusedWhenQueued)
{
    EXPECT_FALSE(mBatcher.QueueExemplar(0, 0, 0, 1u, {})) << "outside a frame";
    BeginFrame();
    struct sCase
    {
        int32_t mSlot, mType, mLod;
        uint32_t mParts;
        const char* mWhy;
    };
    const sCase refused[] = {
        {-1, 0, 0, 1u, "no slot"},         {0, 2, 0, 1u, "an unknown type"},
        {0, -1, 0, 1u, "a negative type"}, {0, 0, 1, 1u, "a level of detail the type lacks"},
        {0, 0, 0, 0u, "no part to draw"},
    };
    for (const sCase& c : refused)
        EXPECT_FALSE(mBatcher.QueueExemplar(c.mSlot, c.mType, c.mLod, c.mParts, {})) << c.mWhy;
    int32_t taken = 0;
    while (taken <= cCrowdBatcher::kMaxExemplars && mBatcher.QueueExemplar(taken, 0, 0, 1u, {}))
        ++taken;
    EXPECT_EQ(taken, cCrowdBatcher::kMaxExemplars) << "the exemplar list is full";
    mBatcher.Build();
    mBatcher.Rotate();
    EXPECT_EQ(mBatcher.DrawnExemplarCount(), cCrowdBatcher::kMaxExemplars);
    EXPECT_EQ(mBatcher.DrawnExemplarSlot(cCrowdBatcher::kMaxExemplars - 1), cCrowdBatcher::kMaxExemplars - 1);
}

} // namespace
