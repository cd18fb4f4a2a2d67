#include "fx/rain/rooster_tails.h"

#include <gtest/gtest.h>

namespace
{

// Tails without a scene or model files: what they are told and how they fade.
class RoosterTails : public ::testing::Test
{
protected:
    void SetUp() override { mTails.CreateAll(); }

    cRoosterTailModelInstance& Front(int slot = 0) { return *mTails.Tail(slot, cRoosterTailEffects::kFront); }
    cRoosterTailModelInstance& Rear(int slot = 0) { return *mTails.Tail(slot, cRoosterTailEffects::kRear); }
    static float Fade(cRoosterTailModelInstance& tail) { return tail.TailEnv().WrittenFade(); }
    void Drive(float speed, bool wheelie, int slot = 0)
    {
        mTails.UpdateBike(slot, speed, wheelie, Matrix43::Identity, Vector3(0, 0, 0.7f), Vector3(0, 0, -0.7f));
    }
    void Frame(float seconds) { mTails.UpdateInstances(seconds, {}); }

    cRoosterTailEffects mTails;
};

TEST_F(RoosterTails, AreMadeHiddenForEverySlotUntilTheirBikeDrivesThem)
{
    EXPECT_EQ(cRoosterTailEffects::Get(), &mTails);
    for (int slot = 0; slot < cRoosterTailEffects::kSlots; ++slot)
    {
        EXPECT_FALSE(Front(slot).Visible()) << slot;
        EXPECT_FALSE(Rear(slot).Visible()) << slot;
    }
    Drive(100.0f, false, 3);
    EXPECT_TRUE(Front(3).Visible());
    EXPECT_TRUE(Rear(3).Visible());
    // The slots no bike drives (empty ones, ghosts) stay hidden.
    EXPECT_FALSE(Front(4).Visible());
    EXPECT_FALSE(Rear(0).Visible());
    EXPECT_EQ(mTails.Tail(cRoosterTailEffects::kSlots, cRoosterTailEffects::kRear), nullptr);
}

TEST_F(RoosterTails, FadeInWithSpeed)
{
    const struct
    {
        float mSpeed, mFade;
    } cases[] = {{0.0f, 1.0f}, {112.5f, 0.5f}, {225.0f, 0.0f}, {300.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Drive(c.mSpeed, false);
        EXPECT_FLOAT_EQ(Fade(Rear()), c.mFade) << c.mSpeed;
        EXPECT_FLOAT_EQ(Fade(Front()), c.mFade) << c.mSpeed;
        EXPECT_FLOAT_EQ(Rear().TailEnv().WrittenScroll()[0], RoosterTweaks().mUAnimMaxVel);
    }
}

TEST_F(RoosterTails, AWheelieFadesTheFrontOutOverRatioTimesTheFadeSpeed)
{
    // 180 km/h is a ratio of 0.8: the front plume is gone after 0.8 x 1.25 s.
    Drive(180.0f, false);
    EXPECT_NEAR(Fade(Front()), 0.2f, 1e-5f);
    Drive(180.0f, true);
    Frame(0.5f);
    EXPECT_NEAR(Fade(Front()), 1.0f - 0.4f, 1e-5f);
    EXPECT_NEAR(Fade(Rear()), 0.2f, 1e-5f);
    Drive(180.0f, true);
    Frame(0.5f);
    EXPECT_NEAR(Fade(Front()), 1.0f, 1e-5f);
    // Down again: the front takes the speed's fade at once.
    Drive(180.0f, false);
    EXPECT_FALSE(Front().Fading());
    EXPECT_NEAR(Fade(Front()), 0.2f, 1e-5f);
}

TEST_F(RoosterTails, FollowTheBikeAtTheirOffsets)
{
    Matrix43 bike = Matrix43::Identity;
    bike.Translation() = Vector3(100.0f, 5.0f, -20.0f);
    mTails.UpdateBike(0, 150.0f, false, bike, Vector3(0, 0, 0.7f), Vector3(0, 0, -0.7f));
    const sRoosterTweaks& t = RoosterTweaks();
    const Vector3 front = Front().WorldMatrix().Translation(), rear = Rear().WorldMatrix().Translation();
    EXPECT_FLOAT_EQ(front.y, 5.0f + t.mFrontOffsetY);
    EXPECT_FLOAT_EQ(front.z, -20.0f + 0.7f + t.mFrontOffsetZ);
    EXPECT_FLOAT_EQ(rear.z, -20.0f - 0.7f + t.mRearOffsetZ);
    // A crashed or hidden bike's tails are put at the origin, fully faded.
    mTails.UpdateBike(0, 0.0f, false, Matrix43::Identity, Vector3(), Vector3());
    EXPECT_FLOAT_EQ(Rear().WorldMatrix().Translation().x, t.mRearOffsetX);
    EXPECT_FLOAT_EQ(Fade(Rear()), 1.0f);
}

TEST(RoosterTailEffects, GoWithTheirOwner)
{
    {
        cRoosterTailEffects tails;
        tails.CreateAll();
        tails.DestroyAll();
        EXPECT_EQ(tails.Tail(0, cRoosterTailEffects::kFront), nullptr);
    }
    EXPECT_EQ(cRoosterTailEffects::Get(), nullptr);
}

} // namespace
