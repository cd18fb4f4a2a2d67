#include "core/heap/kv_heap_interface.h"
#include "physics/body_contact.h"
#include "physics/narrow_phase.h"
#include "physics_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace PhysicsScene;

TEST(PhysicsWorld, SphereFallingOntoTheMeshComesToRest)
{
    sGroundWorld world;
    sSphereActor& ball = world.Add(Vector3(3.0f, 4.0f, -2.0f), 0.5f, 0.0f);
    bool touched = false;
    for (int tick = 0; tick < 600 && !ball.body.IsAsleep(); ++tick)
    {
        PhysicsTick(kTick);
        touched = touched || ball.body.mContactCount > 0;
        ASSERT_GT(ball.body.mPosition.y, 0.4f) << "tick " << tick;
    }
    EXPECT_TRUE(touched);
    EXPECT_TRUE(ball.body.IsAsleep());
    EXPECT_NEAR(ball.body.mPosition.y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.body.mPosition.x, 3.0f, 1e-3f);
    EXPECT_NEAR(ball.body.mPosition.z, -2.0f, 1e-3f);

    // Asleep, it stays exactly where it is under gravity.
    const Vector3 rested = ball.body.mPosition;
    for (int tick = 0; tick < 30; ++tick)
        PhysicsTick(kTick);
    EXPECT_EQ(ball.body.mPosition, rested);
}

TEST(PhysicsWorld, BouncySphereSettlesOnTheMeshWithinTheContactTolerance)
{
    // With restitution every sub-step's gravity bounces back, so the ball hovers within the tolerance of
    // the triangle test instead of sleeping; it must neither sink nor drift.
    sGroundWorld world;
    sSphereActor& ball = world.Add(Vector3(-7.0f, 4.0f, 9.0f), 0.5f);
    for (int tick = 0; tick < 300; ++tick)
        PhysicsTick(kTick);
    for (int tick = 0; tick < 120; ++tick)
    {
        PhysicsTick(kTick);
        ASSERT_GE(ball.body.mPosition.y, 0.5f - 0.01f);
        ASSERT_LE(ball.body.mPosition.y, 0.5f + 0.031f);
        ASSERT_LT(ball.body.mSpeed, 0.5f);
    }
    EXPECT_NEAR(ball.body.mPosition.x, -7.0f, 1e-3f);
    EXPECT_NEAR(ball.body.mPosition.z, 9.0f, 1e-3f);
}

TEST(PhysicsWorld, MovingSpheresCollideAndArePushedApartSideways)
{
    sGroundWorld world;
    sSphereActor& a = world.Add(Vector3(-1.5f, 0.5f, 0.0f), 0.5f);
    sSphereActor& b = world.Add(Vector3(0.0f, 0.5f, 0.0f), 0.5f);
    a.body.SetMomenta(Vector3(6.0f, 0.0f, 0.0f), Vector3(0, 0, 0));
    for (int tick = 0; tick < 30; ++tick)
        PhysicsTick(kTick);
    EXPECT_GT(b.body.mVelocity.x, 1.0f);
    EXPECT_LT(a.body.mVelocity.x, 5.0f);
    EXPECT_GT(b.body.mPosition.x - a.body.mPosition.x, 0.95f);
    // Spheres meet at the height of their bodies: nothing lifts them off the ground.
    EXPECT_NEAR(b.body.mPosition.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, SnapshotRestoreRunsOnWithTheSameBits)
{
    sGroundWorld world;
    std::vector<sSphereActor*> balls;
    for (int i = 0; i < 6; ++i)
    {
        sSphereActor& ball = world.Add(Vector3(-3.0f + static_cast<float>(i), 1.0f + 0.7f * i, 0.3f * i), 0.45f);
        ball.body.SetMomenta(Vector3(2.0f - 0.8f * i, 0.0f, 1.0f - 0.3f * i), Vector3(0.1f * i, 0.0f, 0.0f));
        balls.push_back(&ball);
    }
    for (int tick = 0; tick < 40; ++tick)
        PhysicsTick(kTick);

    std::vector<std::vector<uint8_t>> saved;
    for (sSphereActor* ball : balls)
    {
        std::vector<uint8_t> record(cBody::kSnapshotSize + cCollSkinSphere::kSnapshotSize, 0xAB);
        ball->body.SaveSnapshot(std::span(record).first(cBody::kSnapshotSize));
        ball->skin.SaveSnapshot(std::span(record).subspan(cBody::kSnapshotSize));
        saved.push_back(record);
    }
    // The bytes that the layouts leave unwritten are zeros, whatever the buffer held.
    EXPECT_EQ(saved[0][12], 0);
    EXPECT_EQ(saved[0][88], 0);
    EXPECT_EQ(saved[0][cBody::kSnapshotSize + 44], 0);

    auto runAndRecord = [&]() {
        std::vector<uint8_t> bits;
        for (int tick = 0; tick < 90; ++tick)
        {
            PhysicsTick(kTick);
            for (sSphereActor* ball : balls)
            {
                const uint8_t* p = reinterpret_cast<const uint8_t*>(&ball->body.mPosition);
                bits.insert(bits.end(), p, p + sizeof(Vector3));
                const uint8_t* q = reinterpret_cast<const uint8_t*>(&ball->body.mOrientation);
                bits.insert(bits.end(), q, q + sizeof(Vector4));
            }
        }
        return bits;
    };
    const std::vector<uint8_t> first = runAndRecord();
    for (size_t i = 0; i < balls.size(); ++i)
    {
        balls[i]->body.RestoreSnapshot(std::span<const uint8_t>(saved[i]).first(cBody::kSnapshotSize));
        balls[i]->skin.RestoreSnapshot(std::span<const uint8_t>(saved[i]).subspan(cBody::kSnapshotSize));
    }
    const std::vector<uint8_t> second = runAndRecord();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0);
}

TEST(PhysicsWorld, EntriesBeyondAListsCapacityAreRefused)
{
    ResetPhysicsWorld();
    std::vector<PhysObj> entries(kSpecialListCapacity + 1);
    for (int i = 0; i < kSpecialListCapacity; ++i)
        EXPECT_TRUE(RegisterPhysObj(&entries[static_cast<size_t>(i)], false, true));
    EXPECT_FALSE(RegisterPhysObj(&entries.back(), false, true));
    EXPECT_EQ(PhysList(ePhysList::Special).size(), static_cast<size_t>(kSpecialListCapacity));
    // Entries without a skin are left out of the sort and the sweep.
    PhysicsTick(kTick);
}

TEST(PhysicsWorld, BoxTests)
{
    const Box3 a{Vector3(0, 0, 0), Vector3(1, 1, 1)};
    const Box3 touching{Vector3(1, 0, 0), Vector3(2, 1, 1)};
    const Box3 apartInZ{Vector3(0, 0, 1.5f), Vector3(1, 1, 2)};
    EXPECT_TRUE(BoxesOverlap(a, touching));
    EXPECT_FALSE(BoxesOverlap(a, apartInZ));
    EXPECT_TRUE(SegmentMissesBox(Vector3(-1, 2, 0), Vector3(3, 2, 0), a));
    EXPECT_FALSE(SegmentMissesBox(Vector3(-1, 2, 0), Vector3(3, -2, 0), a));
}

TEST(PhysicsWorld, ThePoolsShrinkToNothingWhenTheRacesHeapLevelGoes)
{
    cKvHeapInterface* heap = GetGameHeap();
    ASSERT_TRUE(heap->PushGameLevel());
    ResetPhysicsWorld();
    EXPECT_EQ(BodyCollInfoPoolCapacity(), 1500);
    // A level pushed and popped inside the race's leaves the pools alone.
    ASSERT_TRUE(heap->PushGameLevel());
    heap->PopGameLevel();
    EXPECT_EQ(BodyCollInfoPoolCapacity(), 1500);
    heap->PopGameLevel();
    EXPECT_EQ(BodyCollInfoPoolCapacity(), 0);
    EXPECT_EQ(AllocBodyCollInfo(nullptr, nullptr), nullptr);
    ResetPhysicsWorld();
    EXPECT_EQ(BodyCollInfoPoolCapacity(), 1500);
}
