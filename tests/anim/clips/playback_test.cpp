// Layered playback (blocks, fades and the pose command list), the node operations, and two-bone reaching.

#include "image_bytes.h"

#include "anim/clips/anim_blocks.h"
#include "anim/clips/anim_clip.h"
#include "anim/clips/anim_node.h"
#include "anim/clips/pose.h"
#include "anim/clips/pose_commands.h"
#include "anim/clips/skeleton.h"
#include "anim/clips/two_bone_ik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Vetrin;

namespace
{

/// An uncompressed clip of bones bones lasting duration seconds, every bone at x = from at time 0 and x = to
/// at the end; events at the given times, named "e0", "e1"...
std::unique_ptr<cAnimClip> MovingClip(int32_t bones, float duration, float from, float to,
                                      const std::vector<float>& events = {})
{
    cImageBytes b;
    b.Text(0, "BAC 2.07").U8(11, 1).I32(0x0C, bones).F32(0x40, duration).I32(0x44, 0).U32(0x48, 0x70);
    b.I32(0x70, 2).U32(0x74, 0x10).U32(0x78, 0x20);
    b.F32(0x80, 0.0f).F32(0x84, duration);
    size_t at = 0x90;
    for (float x : {from, to})
        for (int32_t i = 0; i < bones; ++i, at += 32)
            b.Transform(at, x, 0, 0, 0, 0, 0, 1);
    const size_t table = at, names = table + 12 * events.size();
    b.I32(0x4C, int32_t(events.size())).U32(0x50, uint32_t(table)).U32(0x58, uint32_t(names));
    for (size_t i = 0; i < events.size(); ++i)
    {
        b.F32(table + 12 * i, events[i]).U32(table + 12 * i + 4, 0).U32(table + 12 * i + 8, uint32_t(3 * i));
        b.Text(names + 3 * i, "e" + std::to_string(i));
    }
    const size_t end = names + 3 * events.size() + 4;
    b.I32(0x5C, 0).U32(0x60, uint32_t(end));
    b.mData.resize(end, 0);
    return CreateAnimClip(b.mData);
}

/// A chain of bones, each its parent's child; paired, bones 0 and 1, 2 and 3... mirror each other.
std::unique_ptr<cSkeleton> Chain(int32_t bones, bool paired = false)
{
    std::string error;
    return cSkeleton::FromImage(ChainSkeletonImage(bones, paired).mData, error);
}

struct sEventLog : IAnimEventHandler
{
    void Event(void*, sAnimState&, const sClipEvent& event) override { mTimes.push_back(event.mTime); }
    std::vector<float> mTimes;
};

/// One running node over a pose of one bone, whose events land in a log.
struct sRunningNode
{
    cPose mFree;
    sAnimUpdateContext mContext;
    sAnimNode mNode;
    sEventLog mLog;

    sRunningNode()
    {
        mFree.InitCount(1);
        mContext.GivePose(&mFree);
    }
    /// After the node's Init: the log hears its events and it runs.
    void Run()
    {
        mNode.State().mEventHandler = &mLog;
        mNode.mRunning = &mNode;
    }
};

} // namespace

TEST(AnimBlocks, ClipBlocksWrapHoldAndFinish)
{
    auto clip = MovingClip(1, 2.0f, 0.0f, 1.0f);
    ASSERT_NE(clip, nullptr);
    cAnimBlockClip looping;
    looping.Init(clip.get(), 1, 0.0f, 1.0f, kLoop, nullptr);
    looping.Update(5.0f);
    EXPECT_FLOAT_EQ(looping.mTime, 1.0f);
    EXPECT_TRUE(looping.mWrapped);
    looping.Update(0.1f);
    EXPECT_FALSE(looping.mWrapped); // for the update that wrapped only
    EXPECT_FALSE(looping.mFinished);

    cAnimBlockClip backwards;
    backwards.Init(clip.get(), 2, 0.0f, 1.0f, kPlayBackwards, nullptr);
    EXPECT_EQ(backwards.mTime, 2.0f);
    backwards.Update(3.0f);
    EXPECT_EQ(backwards.mTime, 0.0f);
    EXPECT_TRUE(backwards.mFinished);

    cAnimBlockClip holding;
    holding.Init(clip.get(), 3, 0.0f, 1.0f, kPlayBackwards | kHoldAtEnd, nullptr);
    holding.Update(3.0f);
    EXPECT_EQ(holding.mTime, 0.0f);
    EXPECT_FALSE(holding.mFinished);
}

TEST(AnimBlocks, PoolRefusesWhenFullOrForAnUnknownKind)
{
    cAnimBlockPool pool(2);
    EXPECT_EQ(pool.Allocate(eBlockKind::Base), nullptr);
    cAnimBlock* a = pool.Allocate(eBlockKind::Clip);
    cAnimBlock* b = pool.Allocate(eBlockKind::Blend);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetKind(), eBlockKind::Clip);
    EXPECT_EQ(b->GetKind(), eBlockKind::Blend);
    EXPECT_EQ(pool.Allocate(eBlockKind::Clip), nullptr);
    pool.Free(a);
    EXPECT_EQ(pool.UsedCount(), 1);
    EXPECT_NE(pool.Allocate(eBlockKind::Clip), nullptr);
}

TEST(AnimBlocks, AddingToAPlayingLayerFadesAndTheFadeIsCleanedUp)
{
    auto clipA = MovingClip(2, 1.0f, 0.0f, 0.0f), clipB = MovingClip(2, 1.0f, 1.0f, 1.0f);
    auto clipC = MovingClip(2, 1.0f, 2.0f, 2.0f);
    ASSERT_TRUE(clipA && clipB && clipC);
    auto skeleton = Chain(2);
    ASSERT_NE(skeleton, nullptr);
    cBoneMask base(2);
    cAnimLayers layers;
    layers.Init(8, &base);
    auto play = [&](const cAnimClip* clip, int32_t key) {
        auto* block = static_cast<cAnimBlockClip*>(layers.Pool().Allocate(eBlockKind::Clip));
        block->Init(clip, key, 0.0f, 1.0f, kLoop, &base);
        return layers.Add(block);
    };
    ASSERT_TRUE(play(clipA.get(), 1));
    ASSERT_TRUE(play(clipB.get(), 2));
    ASSERT_EQ(layers.BaseLayer().size(), 3u);
    EXPECT_EQ(layers.BaseLayer()[2]->GetKind(), eBlockKind::Blend);

    cAnimContext context;
    context.Init(2);
    sPoseCommandList commands;
    commands.mSkeleton = skeleton.get();
    // The fade starts on clip A, is half-way after 0.125 s and ends on clip B; its weights sum to one.
    const float expected[] = {0.0f, 0.5f, 1.0f};
    const float steps[] = {0.0f, 0.125f, 0.125f};
    for (int i = 0; i < 3; ++i)
    {
        layers.Update(steps[i], commands);
        EXPECT_TRUE(std::none_of(commands.mCommands.begin(), commands.mCommands.end(),
                                 [](const sPoseCommand& c) { return c.mOp == ePoseOp::Store; }));
        const cPose* pose = context.Run(commands);
        ASSERT_NE(pose, nullptr);
        EXPECT_NEAR((*pose)[1].mTranslation.x, expected[i], 1e-5f) << "step " << i;
    }
    EXPECT_FALSE(layers.BaseLayer()[2]->mFinished); // at exactly no time left
    layers.Update(0.01f, commands);
    EXPECT_TRUE(layers.BaseLayer()[2]->mFinished);
    EXPECT_TRUE(layers.FindClip(1) != nullptr);

    // The next add removes the finished fade with the clip it faded from.
    ASSERT_TRUE(play(clipC.get(), 3));
    EXPECT_EQ(layers.FindClip(1), nullptr);
    ASSERT_EQ(layers.BaseLayer().size(), 3u);
    EXPECT_EQ(static_cast<cAnimBlockClip*>(layers.BaseLayer()[0])->mKey, 2);
    EXPECT_EQ(static_cast<cAnimBlockClip*>(layers.BaseLayer()[1])->mKey, 3);
    layers.Clear();
    EXPECT_EQ(layers.Pool().UsedCount(), 0);
}

TEST(AnimBlocks, OverlayBonesWinWhereTheirMaskIsSet)
{
    auto clipA = MovingClip(3, 1.0f, 1.0f, 1.0f), clipB = MovingClip(3, 1.0f, 5.0f, 5.0f);
    ASSERT_TRUE(clipA && clipB);
    auto skeleton = Chain(3);
    ASSERT_NE(skeleton, nullptr);
    cBoneMask base(3), upper(3);
    upper.Set(0, false);
    upper.Set(1, false);
    cAnimLayers layers;
    layers.Init(4, &base);
    auto* a = static_cast<cAnimBlockClip*>(layers.Pool().Allocate(eBlockKind::Clip));
    a->Init(clipA.get(), 1, 0.0f, 1.0f, kLoop, &base);
    auto* b = static_cast<cAnimBlockClip*>(layers.Pool().Allocate(eBlockKind::Clip));
    b->Init(clipB.get(), 2, 0.0f, 1.0f, kLoop, &upper);
    ASSERT_TRUE(layers.Add(a));
    ASSERT_TRUE(layers.Add(b));
    EXPECT_EQ(layers.OverlayLayer().size(), 1u);
    sPoseCommandList commands;
    commands.mSkeleton = skeleton.get();
    layers.Update(0.1f, commands);
    ASSERT_GE(commands.mCommands.size(), 3u);
    EXPECT_EQ(commands.mCommands.back().mOp, ePoseOp::Merge);
    cAnimContext context;
    context.Init(3);
    const cPose* pose = context.Run(commands);
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ((*pose)[0].mTranslation.x, 1.0f);
    EXPECT_EQ((*pose)[1].mTranslation.x, 1.0f);
    EXPECT_EQ((*pose)[2].mTranslation.x, 5.0f);
}

TEST(AnimNodes, PlayOnceStopsAtTheEndAndFiresEventsInOrder)
{
    auto clip = MovingClip(1, 2.0f, 0.0f, 2.0f, {0.5f, 1.0f, 1.5f});
    ASSERT_NE(clip, nullptr);
    sRunningNode rig;
    auto& [free, context, node, log] = rig;
    InitPlayOnce(node.State(), clip.get(), 0.0f, 1.5f, kStateFireEvents, 1.0f, eInterpolation::Linear);
    rig.Run();
    node.State().mTime = 0.4f;
    EXPECT_EQ(node.Update(0.8f, context), &node);
    EXPECT_EQ(log.mTimes, (std::vector<float>{0.5f, 1.0f}));
    ASSERT_EQ(node.mOutput, &free);
    EXPECT_NEAR(free[0].mTranslation.x, 1.2f, 1e-5f);
    // 0.3 s are left and the step is 0.5 s: the state stops exactly at the end and completes.
    EXPECT_EQ(node.Update(0.5f, context), nullptr);
    EXPECT_EQ(node.State().mTime, 1.5f);
    EXPECT_EQ(log.mTimes.back(), 1.5f); // at exactly the new time
    EXPECT_EQ(node.mRunning, nullptr);
}

TEST(AnimNodes, LoopWrapsAndSkipAdvancesWithoutPoses)
{
    auto clip = MovingClip(1, 4.0f, 0.0f, 4.0f, {1.5f});
    ASSERT_NE(clip, nullptr);
    sRunningNode rig;
    auto& [free, context, node, log] = rig;
    InitLoop(node.State(), clip.get(), 1.0f, 3.0f, kStateFireEvents, 1.0f, eInterpolation::Linear);
    rig.Run();
    node.State().mTime = 2.5f;
    node.State().mNextEvent = clip->FindEventAtOrAfter(2.5f);
    EXPECT_EQ(node.Update(1.0f, context), &node);
    EXPECT_FLOAT_EQ(node.State().mTime, 1.5f);
    EXPECT_EQ(log.mTimes, std::vector<float>{1.5f}); // after the wrap, from the range's start
    EXPECT_NEAR(free[0].mTranslation.x, 1.5f, 1e-5f);

    context.mSkip = true;
    free[0].mTranslation.x = 42.0f;
    node.Update(1.0f, context);
    EXPECT_FLOAT_EQ(node.State().mTime, 2.5f);
    EXPECT_EQ(free[0].mTranslation.x, 42.0f);
}

TEST(AnimNodes, FixedBlendOfWeightZeroPassesTheFirstChildThrough)
{
    auto clipA = MovingClip(1, 1.0f, 1.0f, 1.0f), clipB = MovingClip(1, 1.0f, 3.0f, 3.0f);
    ASSERT_TRUE(clipA && clipB);
    cPose poses[3];
    sAnimUpdateContext context;
    for (cPose& p : poses)
    {
        p.InitCount(1);
        context.GivePose(&p);
    }
    sAnimNode a, b, parent;
    InitStillPose(a.State(), clipA.get(), 0.0f, 0, eInterpolation::Linear);
    InitStillPose(b.State(), clipB.get(), 0.0f, 0, eInterpolation::Linear);
    parent.mChildA = &a;
    parent.mChildB = &b;
    a.Update(0.0f, context);
    b.Update(0.0f, context);

    InitFixedBlend(parent.State(), 0, 1, 0.25f, 0, eInterpolation::Linear);
    EXPECT_EQ(parent.State().mUpdate, &UpdateFixedBlend);
    parent.Update(0.0f, context);
    ASSERT_NE(parent.mOutput, nullptr);
    EXPECT_FLOAT_EQ((*parent.mOutput)[0].mTranslation.x, 1.5f);

    InitFixedBlend(parent.State(), 0, 1, 0.0f, 0, eInterpolation::Linear);
    EXPECT_EQ(parent.State().mUpdate, &UpdatePassThrough);
    cPose* childPose = a.mOutput;
    parent.Update(0.0f, context);
    EXPECT_EQ(parent.mOutput, childPose); // taken over, not copied
    EXPECT_EQ(a.mOutput, nullptr);
}

TEST(AnimNodes, BackwardsPlayFiresEventsInDecreasingOrder)
{
    struct sCase
    {
        bool mLoop;
        float mStart, mEnd, mFrom, mStep;
        std::vector<float> mEvents;
        float mTime;               ///< After the step
        std::vector<float> mFired; ///< In the order handed out
        bool mCompletes;
    };
    const sCase cases[] = {
        // Past 1.5 and onto 1.0 less than the tolerance away: both fire, the later first.
        {false, 0.0f, 2.0f, 1.6f, 0.6f + 1e-7f, {0.5f, 1.0f, 1.5f}, 1.0f, {1.5f, 1.0f}, false},
        // The step would pass the start: it is cut there, the event at the start fires and the state ends.
        {false, 0.0f, 2.0f, 0.3f, 0.5f, {0.0f, 0.5f}, 0.0f, {0.0f}, true},
        // Below the range's start the time wraps to its end; events fire up to the wrap and again from the
        // end down.
        {true, 1.0f, 3.0f, 1.8f, 1.0f, {1.5f, 2.5f, 2.9f}, 2.8f, {1.5f, 2.9f}, false},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.mLoop ? "loop" : "once") << " from " << c.mFrom);
        auto clip = MovingClip(1, 4.0f, 0.0f, 4.0f, c.mEvents);
        ASSERT_NE(clip, nullptr);
        sRunningNode rig;
        auto& [free, context, node, log] = rig;
        const int32_t flags = kStateFireEvents | kStateBackwards;
        if (c.mLoop)
            InitLoop(node.State(), clip.get(), c.mStart, c.mEnd, flags, 1.0f, eInterpolation::Linear);
        else
            InitPlayOnce(node.State(), clip.get(), c.mStart, c.mEnd, flags, 1.0f, eInterpolation::Linear);
        EXPECT_EQ(node.State().mTime, c.mEnd); // backwards starts at the end
        rig.Run();
        node.State().mTime = c.mFrom;
        node.State().mNextEvent = clip->FindEventAtOrBefore(c.mFrom);
        EXPECT_EQ(node.Update(c.mStep, context) == nullptr, c.mCompletes);
        EXPECT_NEAR(node.State().mTime, c.mTime, 1e-5f);
        EXPECT_EQ(log.mTimes, c.mFired);
        ASSERT_EQ(node.mOutput, &free);
        EXPECT_NEAR(free[0].mTranslation.x, c.mTime, 1e-5f); // x runs with the clip's time
    }
}

TEST(AnimNodes, MirroringPassThroughCopiesAndSwapsThePairedBones)
{
    auto skeleton = Chain(3, true);
    ASSERT_NE(skeleton, nullptr);
    cPose poses[2];
    sAnimUpdateContext context;
    context.mSkeleton = skeleton.get();
    for (cPose& p : poses)
    {
        p.InitCount(3);
        context.GivePose(&p);
    }
    cPose childPose;
    childPose.InitCount(3);
    for (int32_t i = 0; i < 3; ++i)
    {
        childPose[i].mTranslation.x = float(i + 1);
        childPose[i].mTranslation.y = float(10 * (i + 1));
        childPose[i].mRotation = Vector4(0.5f, 0.5f, 0.5f, 0.5f);
    }
    sAnimNode child, parent;
    child.mOutput = &childPose;
    parent.mChildA = &child;
    InitPassThrough(parent.State(), 0, kStateMirror, eInterpolation::Linear);
    parent.Update(0.0f, context);
    ASSERT_NE(parent.mOutput, nullptr);
    ASSERT_NE(parent.mOutput, &childPose); // a mirror copies, the child keeps its own
    EXPECT_EQ(child.mOutput, &childPose);
    const cPose& out = *parent.mOutput;
    // Bones 0 and 1 trade places; bone 2 has no partner and stays. Each is reflected across x = 0.
    const int32_t from[] = {1, 0, 2};
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].mTranslation.x, -float(from[i] + 1));
        EXPECT_EQ(out[i].mTranslation.y, float(10 * (from[i] + 1)));
        EXPECT_EQ(out[i].mRotation.x, -0.5f);
        EXPECT_EQ(out[i].mRotation.y, 0.5f);
        EXPECT_EQ(out[i].mRotation.w, -0.5f);
        EXPECT_EQ(childPose[i].mTranslation.x, float(i + 1));
    }
}

TEST(TwoBoneIK, ReachesTargetsWithinReachAndRefusesOthers)
{
    auto skeleton = Chain(3);
    ASSERT_NE(skeleton, nullptr);
    auto setUp = [](Matrix44* local, Matrix44* model) {
        for (int i = 0; i < 3; ++i)
        {
            local[i] = Matrix44();
            local[i][3] = i == 0 ? Vector4(0, 0, 0, 1) : Vector4(1, 0, 0, 1);
        }
        model[0] = local[0];
        MatrixMultiply(model[1], local[1], model[0]);
        MatrixMultiply(model[2], local[2], model[1]);
    };
    Matrix44 local[3], model[3];
    struct sCase
    {
        Vector3 mTarget;
        bool mSolved;
        Vector3 mEnd;
    };
    const sCase cases[] = {
        {{0, 2, 0}, true, {0, 2, 0}}, // exactly at full reach: straightened
        {{1, 1, 0}, true, {1, 1, 0}}, // bent
        {{0.5f, 0, 0.5f}, true, {0.5f, 0, 0.5f}},
        {{0, 3, 0}, false, {2, 0, 0}}, // beyond reach: nothing moves
    };
    for (const sCase& c : cases)
    {
        setUp(local, model);
        cTwoBoneIK ik;
        ik.Init(*skeleton, 2, -1);
        EXPECT_EQ(ik.Solve(local, model, c.mTarget), c.mSolved);
        EXPECT_EQ(ik.mReach, 2.0f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(model[2][3][i], c.mEnd[i], 1e-4f) << c.mTarget.x << "," << c.mTarget.y << " axis " << i;
        EXPECT_NEAR(Vector3Length(model[1][3].Xyz() - model[0][3].Xyz()), 1.0f, 1e-4f);
    }
    setUp(local, model);
    cTwoBoneIK reaching;
    reaching.Init(*skeleton, 2, -1);
    EXPECT_TRUE(reaching.SolveReaching(local, model, {0, 3, 0}));
    EXPECT_NEAR(model[2][3].y, 2.0f * 0.999999f, 1e-4f);
    EXPECT_NEAR(reaching.mClampedTarget.y, 1.999998f, 1e-5f);
}

TEST(TwoBoneIK, Rotations)
{
    Matrix33 m;
    RotationAboutAxis(m, {0, 0, 1}, 0.0005f);
    EXPECT_EQ(m, Matrix33());
    RotationAboutAxis(m, {0, 0, 2}, 1.5707963f);
    Vector3 turned;
    Matrix33Transform(turned, {1, 0, 0}, m);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    struct sCase
    {
        Vector3 mFrom, mTo;
    };
    const sCase cases[] = {
        {{1, 0, 0}, {0, 0, 3}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 0, 0}, {-1, 0, 0}}, {{1, 1, 0}, {1, 1, 0}}};
    for (const sCase& c : cases)
    {
        RotationBetween(m, c.mFrom, c.mTo);
        Vector3 from = c.mFrom, to = c.mTo;
        Matrix33Transform(turned, from.NormaliseSafe(), m);
        to.NormaliseSafe();
        EXPECT_NEAR(Vector3Length(turned - to), 0.0f, 1e-5f) << c.mTo.x << "," << c.mTo.y << "," << c.mTo.z;
    }
}
