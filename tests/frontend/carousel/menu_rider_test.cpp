#include "frontend/carousel/menu_rider.h"

#include "anim/rider/rider_file_writer.h"
#include "tweak/settings_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

constexpr int32_t kClipFrames = 6;

// A one-bone rider whose idle i holds frames with the bone at x = 10 i + frame, so a pose tells which
// idle and which frame it shows.
class MenuRiderIdles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetSpeed(1.0f);
        sRiderSkeletonRecord skeleton;
        skeleton.mParents = {-1};
        skeleton.mBind = {Matrix43::Identity};
        skeleton.mMirrors = {0};
        std::string error;
        const std::vector<uint8_t> image = WriteRiderSkeleton(skeleton);
        ASSERT_TRUE(mData.mSkeleton.Parse(image, "test.skeleton", error)) << error;
        for (int32_t i = 0; i < kMenuRiderIdles; ++i)
        {
            std::vector<sRiderFrameEntry> frames(kClipFrames);
            for (int32_t k = 0; k < kClipFrames; ++k)
                frames[size_t(k)].mTranslation = Vector4(float(10 * i + k), 0.0f, 0.0f, 0.0f);
            const std::vector<uint8_t> clip = WriteRiderAnimClip(kClipFrames, 1, frames);
            ASSERT_TRUE(mData.mIdles[size_t(i)].Parse(clip, "test.animclipz", error)) << error;
        }
        mData.PrepareSkinning();
        mPose.Init(mData.mSkeleton);
    }
    void TearDown() override { SetSpeed(1.0f); }

    static void SetSpeed(float speed)
    {
        TweakVar::ParseSettingsLine("newfrontend/rideranim/999: Rider Anim Speed = " + std::to_string(speed), false,
                                    false);
    }
    float Shown() const { return mPose.LocalTranslation(0).x; }

    sMenuRiderData mData;
    cRiderPose mPose;
};

TEST_F(MenuRiderIdles, WithRandomIdlesOffTheBreathingIdleAlwaysPlays)
{
    cMenuRiderIdle idle;
    idle.Init(mData, 7);
    idle.SetRandomIdles(false);
    for (int32_t round = 0; round < 4; ++round)
    {
        idle.Start();
        EXPECT_EQ(idle.CurrentIdle(), kMenuRiderAmbientIdle);
        idle.Update(mPose);
        EXPECT_EQ(Shown(), float(10 * kMenuRiderAmbientIdle));
    }
}

TEST_F(MenuRiderIdles, RandomIdlesReachEveryClipAndEachEndStartsTheNextFromItsFirstFrame)
{
    cMenuRiderIdle idle;
    idle.Init(mData, 12345);
    std::set<int32_t> played;
    int32_t last = 0;
    for (int32_t tick = 0; tick < 60 * kClipFrames; ++tick)
    {
        idle.Update(mPose);
        played.insert(idle.CurrentIdle());
        // One frame a tick: a new idle shows its first frame, never a run of frames owed from the last one.
        const int32_t frames = idle.FramesDecoded();
        EXPECT_TRUE(frames == last + 1 || frames == 1) << "tick " << tick << ": " << last << " then " << frames;
        EXPECT_EQ(Shown(), float(10 * idle.CurrentIdle() + frames - 1)) << "tick " << tick;
        last = frames;
    }
    EXPECT_EQ(played.size(), size_t(kMenuRiderIdles));
}

TEST_F(MenuRiderIdles, TheSpeedSettingSetsFramesPerTick)
{
    struct sCase
    {
        float mSpeed;
        int32_t mTicks;
        int32_t mFrames;
    };
    for (const sCase& c : {sCase{1.0f, 4, 4}, sCase{0.5f, 4, 2}, sCase{0.5f, 5, 2}, sCase{0.0f, 5, 0}})
    {
        SetSpeed(c.mSpeed);
        cMenuRiderIdle idle;
        idle.Init(mData, 3);
        for (int32_t i = 0; i < c.mTicks; ++i)
            idle.Update(mPose);
        EXPECT_EQ(idle.FramesDecoded(), c.mFrames) << "speed " << c.mSpeed << ", " << c.mTicks << " ticks";
    }
}

TEST_F(MenuRiderIdles, StartingAtARandomFrameStaysInsideTheIdle)
{
    cMenuRiderIdle idle;
    idle.Init(mData, 99);
    std::set<int32_t> starts;
    for (int32_t round = 0; round < 20; ++round)
    {
        idle.StartAtRandomFrame();
        EXPECT_GE(idle.FramesDecoded(), 0);
        EXPECT_LE(idle.FramesDecoded(), kClipFrames);
        starts.insert(idle.FramesDecoded());
        idle.Update(mPose);
        EXPECT_EQ(Shown(), float(10 * idle.CurrentIdle() + idle.FramesDecoded() - 1));
    }
    EXPECT_GT(starts.size(), 2u);
}

} // namespace
