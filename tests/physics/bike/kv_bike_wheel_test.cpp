#include "bike_scene.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"
#include "physics/body_contact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace PhysicsScene;
using BikeScene::sTestBike;

TEST(KvBikeWheels, TheStarterBikeSettlesOnItsSuspensionAndStaysAtRest)
{
    sGroundWorld world;
    sTestBike test(Vector3(2.0f, 0.8f, -3.0f));
    // Before the start the bike is never put to rest, so it settles on its springs.
    test.racer.mRaceStarted = false;
    RegisterPhysObj(&test.entry, false, false);
    for (int tick = 0; tick < 120; ++tick)
    {
        PhysicsTick(kTick);
        ASSERT_GT(test.bike.mPosition.y, 0.3f) << "tick " << tick;
    }
    EXPECT_EQ(test.bike.mContactCount, 2);
    // Each wheel carries half the weight: 12.5 / 250 = 0.05 of compression, ground depth included.
    EXPECT_NEAR(test.bike.mFrontWheel.mSuspension + test.bike.mFrontWheel.mGroundDepth, 0.05f, 0.005f);
    EXPECT_NEAR(test.bike.mBackWheel.mSuspension + test.bike.mBackWheel.mGroundDepth, 0.05f, 0.005f);
    EXPECT_EQ(test.bike.mFrontWheel.mSurface, static_cast<int32_t>(eSurface::Track));
    EXPECT_EQ(test.bike.mFrontWheel.mAirTime, 0.0f);

    test.racer.mRaceStarted = true;
    const Vector3 settled = test.bike.mPosition;
    for (int tick = 0; tick < 5 * 60; ++tick)
        PhysicsTick(kTick);
    EXPECT_NEAR(test.bike.mPosition.y, 0.5f, 0.03f);
    EXPECT_LT(Vector3Length(test.bike.mPosition - settled), 0.01f);
    EXPECT_NEAR(test.bike.mRotation.Row(1).y, 1.0f, 1e-3f);
    EXPECT_EQ(test.bike.mCrashed, 0);
}

TEST(KvBikeWheels, AWheelWithoutContactsIsInTheAirAndItsSpringRelaxes)
{
    ResetPhysicsWorld();
    sTestBike test(Vector3(0.0f, 5.0f, 0.0f));
    KvBikeWheel& wheel = test.bike.mFrontWheel;
    wheel.mSuspension = 0.1f;
    test.bike.ClearContacts();
    wheel.Step(0.01f);
    EXPECT_FLOAT_EQ(wheel.mAirTime, 0.01f);
    EXPECT_EQ(wheel.mOnGround, 0);
    EXPECT_EQ(wheel.mGroundAlignment, -2.0f);
    EXPECT_EQ(wheel.mGroundDepth, -1.0f);
    EXPECT_EQ(wheel.mSurfaceFactor, 1.0f);
    wheel.ResolveContacts(0.01f);
    EXPECT_EQ(test.bike.mForce, Vector3(0, 0, 0));
    for (int i = 0; i < 200; ++i)
    {
        wheel.Step(0.01f);
        wheel.ProbeContact(0.01f);
    }
    EXPECT_NEAR(wheel.mSuspension, 0.0f, 0.01f);
}

TEST(KvBikeWheels, OpposedContactsKeepTheOneEnteredLessDeepAndSideContactsDoNotGround)
{
    ResetPhysicsWorld();
    ResetWheelCollInfoPool();
    sTestBike test(Vector3(0.0f, 5.0f, 0.0f));
    KvBikeWheel& wheel = test.bike.mBackWheel;
    test.bike.ClearContacts();
    auto add = [&](const Vector3& normal, float depth, float prevDepth) {
        cWheelCollInfo* c = AllocWheelCollInfo(&test.bike, 1, &wheel, nullptr);
        c->mContact.mNormal = normal;
        c->mContact.mDepth = depth;
        c->mContact.mPrevDepth = prevDepth;
        c->mContact.mPoint = Vector3(0.0f, -0.5f, -0.7f);
        c->Commit();
        return c;
    };
    const float c100 = std::cos(100.0f * 3.14159265f / 180.0f), s100 = std::sin(100.0f * 3.14159265f / 180.0f);
    add(Vector3(0, 1, 0), 0.01f, 0.02f);
    add(Vector3(s100, c100, 0), 0.03f, 0.05f);                        // newer and entered deeper: it goes
    add(Vector3(std::cos(0.087f), std::sin(0.087f), 0), 0.02f, 0.0f); // on the tyre's side, moving apart
    wheel.Step(0.01f);
    EXPECT_EQ(wheel.mContactCount, 2);
    EXPECT_EQ(wheel.mOnGround, 1);
    EXPECT_EQ(wheel.mGroundDepth, 0.01f);
    EXPECT_EQ(test.bike.mImpulse, Vector3(0, 0, 0));
}

TEST(KvBikeWheels, ShapeSnapshotRestoresTheSameShape)
{
    ResetPhysicsWorld();
    sTestBike test(Vector3(1.0f, 2.0f, 3.0f));
    Matrix33 turned;
    turned.SetRotationY(0.3f);
    test.bike.Reset(Vector3(1.5f, 2.0f, 3.2f), turned);
    test.skin.Sweep(test.bike.mPosition, test.bike.mRotation);
    std::vector<uint8_t> record(CollSkinKvBike::kSnapshotSize, 0xEE);
    test.skin.SaveSnapshot(record);
    const Box3 box = test.skin.Box();
    const Vector3 prevCentre = test.skin.mWheelCentrePrev[1];
    test.skin.Place(Vector3(9, 9, 9), Matrix33::Identity);
    test.skin.RestoreSnapshot(record);
    EXPECT_EQ(test.skin.mWheelCentrePrev[1], prevCentre);
    EXPECT_EQ(test.skin.mBodySpheres.Count(), 6);
    EXPECT_EQ(record[12], 0);
    EXPECT_NEAR(test.skin.Box().mMin.x, box.mMin.x, 1e-5f);
    EXPECT_NEAR(test.skin.Box().mMax.z, box.mMax.z, 1e-5f);
}

namespace
{

void ExpectSameSpheres(const cCollSkinSphere& a, const cCollSkinSphere& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (size_t i = 0; i < a.Spheres().size(); ++i)
    {
        EXPECT_EQ(a.Spheres()[i].mCentre, b.Spheres()[i].mCentre);
        EXPECT_EQ(a.PrevSpheres()[i].mCentre, b.PrevSpheres()[i].mCentre);
    }
    EXPECT_EQ(a.PrevPosition(), b.PrevPosition());
    EXPECT_EQ(a.Box().mMin, b.Box().mMin);
    EXPECT_EQ(a.Box().mMax, b.Box().mMax);
    EXPECT_EQ(a.CurrentBox().mMin, b.CurrentBox().mMin);
    EXPECT_EQ(a.CurrentBox().mMax, b.CurrentBox().mMax);
}

} // namespace

// The wheels' spheres are brought up to date only when read: read after several sweeps, after a shift of
// the whole shape or a new pose, they hold the same bits as sphere sets that follow every move of the wheels.
TEST(KvBikeWheels, WheelSpheresReadLateMatchSpheresThatFollowEveryMove)
{
    ResetPhysicsWorld();
    sTestBike test(Vector3(1.0f, 2.0f, 3.0f));
    CollSkinKvBike& skin = test.skin;
    cCollSkinSphere followers[2];
    for (int w = 0; w < 2; ++w)
    {
        const sSphere sphere{Vector3(0, 0, 0), test.bike.Wheel(w).mRadius};
        followers[w].SetSpheres(&sphere, 1);
        followers[w].Place(skin.mWheelCentre[w], skin.mOrientation);
    }
    const auto sweep = [&](int step) {
        Matrix33 turned;
        turned.SetRotationY(0.05f * static_cast<float>(step));
        test.bike.Reset(Vector3(1.0f + 0.37f * static_cast<float>(step), 2.0f, 3.0f + 0.11f * static_cast<float>(step)),
                        turned);
        skin.Sweep(test.bike.mPosition, test.bike.mRotation);
        for (int w = 0; w < 2; ++w)
            followers[w].Sweep(skin.mWheelCentre[w], test.bike.mRotation);
    };
    const auto expectSame = [&] {
        for (int w = 0; w < 2; ++w)
            ExpectSameSpheres(skin.WheelSkin(w), followers[w]);
    };
    for (int step = 1; step <= 3; ++step)
        sweep(step);
    expectSame();
    sweep(4);
    const Vector3 shift(0.25f, -0.5f, 0.125f);
    skin.Translate(shift);
    for (cCollSkinSphere& f : followers)
        f.Translate(shift);
    sweep(5);
    expectSame();
    for (int step = 6; step <= 8; ++step)
        sweep(step);
    expectSame();
    test.bike.Reset(Vector3(4.0f, 2.0f, 6.0f), Matrix33::Identity);
    skin.SetPose(test.bike.mPosition, test.bike.mRotation);
    for (int w = 0; w < 2; ++w)
        followers[w].SetPose(skin.mWheelCentre[w], test.bike.mRotation);
    sweep(9);
    sweep(10);
    expectSame();
}
