// Parameter inheritance, clamping and smoothing of the audio-object tree.

#include "audio/objects/audio_object.h"

#include <gtest/gtest.h>

using namespace Audio;

TEST(RampTowards, StepsByTimeAndLandsOnTheTarget)
{
    float value = 0.0f;
    EXPECT_TRUE(RampTowards(value, 1.0f, 0.02f, 0.02f, 0.005f));
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(RampTowards(value, 1.0f, 0.02f, 0.02f, 0.05f)); // overshoot lands on the target
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(RampTowards(value, 1.0f, 0.02f, 0.02f, 0.005f));
    EXPECT_TRUE(RampTowards(value, 0.5f, 0.02f, 0.0f, 0.005f)); // no time: at once
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST(AudioParams, ChildStartsSilentAndRisesWithItsParentsRampedVolume)
{
    cAudioObject parent;
    auto* child = new cAudioObject;
    parent.AddChild(child);
    child->Local().SetVolume(0.5f);

    parent.Update(0.01f, nullptr);
    // The parent's current volume is halfway up after 0.01 s; the child's target is its share of that.
    EXPECT_FLOAT_EQ(parent.World().mVolumeCurrent, 0.5f);
    EXPECT_FLOAT_EQ(child->World().mVolumeTarget, 0.25f);
    EXPECT_TRUE(child->World().mDirtyFlags & kDirtyVolume);
    parent.Update(0.01f, nullptr);
    parent.Update(0.01f, nullptr);
    EXPECT_FLOAT_EQ(child->World().mVolumeTarget, 0.5f);
    EXPECT_FLOAT_EQ(child->World().mVolumeCurrent, 0.5f);
}

TEST(AudioParams, TargetsAreClampedAndFastVelocitiesDropped)
{
    struct sCase
    {
        float mPitch, mPan, mSpeed;
        float mWantPitch, mWantPan, mWantSpeed;
    };
    const sCase cases[] = {
        {0.0f, -3.0f, 120.0f, 0.01f, -1.0f, 0.0f},
        {100.0f, 0.5f, 100.0f, 32.0f, 0.5f, 100.0f},
    };
    for (const sCase& c : cases)
    {
        cAudioObject object;
        object.Local().SetPitch(c.mPitch);
        object.Local().SetPan(c.mPan);
        object.Local().SetVelocity({c.mSpeed, 0.0f, 0.0f});
        object.Update(0.01f, nullptr);
        EXPECT_FLOAT_EQ(object.World().mPitchTarget, c.mWantPitch);
        EXPECT_FLOAT_EQ(object.World().mPanTarget, c.mWantPan);
        EXPECT_FLOAT_EQ(object.World().mVelocity.x, c.mWantSpeed);
    }
}

TEST(AudioParams, PositionIsRotatedByTheInheritedOrientation)
{
    cAudioObject parent;
    auto* child = new cAudioObject;
    parent.AddChild(child);
    parent.Local().mPosition = {10.0f, 0.0f, 0.0f};
    parent.Local().mOrientation.SetRotationY(1.5707964f); // +Z turns towards +X
    child->Local().mPosition = {0.0f, 0.0f, 2.0f};
    parent.Update(0.01f, nullptr);
    EXPECT_NEAR(child->World().mPosition.x, 12.0f, 1e-5f);
    EXPECT_NEAR(child->World().mPosition.z, 0.0f, 1e-5f);

    child->Local().mInheritFlags = kInheritPosition; // translated only
    parent.Update(0.01f, nullptr);
    EXPECT_NEAR(child->World().mPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(child->World().mPosition.z, 2.0f, 1e-5f);
}

TEST(AudioObject, StateMachineAndPause)
{
    cAudioObject object;
    EXPECT_TRUE(object.IsPaused());
    EXPECT_FALSE(object.Stop());
    EXPECT_TRUE(object.Start());
    EXPECT_EQ(object.State(), eObjectState::StartRequested);
    EXPECT_FALSE(object.Start());
    object.Update(0.01f, nullptr);
    EXPECT_EQ(object.State(), eObjectState::Playing);
    EXPECT_TRUE(object.Stop());
    EXPECT_EQ(object.State(), eObjectState::Idle);

    auto* child = new cAudioObject;
    object.AddChild(child);
    object.Start(true);
    EXPECT_EQ(child->State(), eObjectState::StartRequested);
    object.SetPaused(false);
    EXPECT_FALSE(child->IsPaused());
    object.RemoveChild(child);
    EXPECT_EQ(object.Children().Count(), 0);
    delete child;
}

TEST(AudioObjectPool, OwnsItsChildrenAndPlaysWhileAnyDoes)
{
    cAudioObjectPool<cAudioObject> pool(3);
    ASSERT_EQ(pool.Children().Count(), 3);
    EXPECT_FALSE(pool.IsPlaying());
    pool.Children().Back()->Start();
    EXPECT_TRUE(pool.IsPlaying());
    EXPECT_TRUE(pool.PollTree());
}
