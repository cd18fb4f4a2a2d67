#include "physics/body.h"
#include "physics/body_contact.h"
#include "physics/wheel.h"
#include "physics_scene.h"

#include <gtest/gtest.h>

TEST(Body, PushOutsInOneDirectionDoNotAddUpAndOppositeOnesCancel)
{
    struct sCase
    {
        float first, second, moved;
    };
    for (const sCase c : {sCase{0.1f, 0.3f, 0.3f}, sCase{0.3f, -0.1f, 0.2f}, sCase{-0.2f, -0.4f, -0.4f}})
    {
        cBody body;
        body.AddPushOut(Vector3(0, c.first, 0), Vector3(0, 0, 0));
        body.AddPushOut(Vector3(0, c.second, 0), Vector3(0, 0, 0));
        body.Integrate(0.0f);
        EXPECT_FLOAT_EQ(body.mPosition.y, c.moved) << c.first << " then " << c.second;
    }
}

TEST(Body, ResetLeavesTheBodyAwakeAndStill)
{
    cBody body;
    body.SetMomenta(Vector3(1, 2, 3), Vector3(0.5f, 0, 0));
    body.mRestState = eRestState::Asleep;
    body.Reset(Vector3(4, 5, 6), Matrix33::Identity);
    EXPECT_EQ(body.mVelocity, Vector3(0, 0, 0));
    EXPECT_EQ(body.mAngularVelocity, Vector3(0, 0, 0));
    EXPECT_EQ(body.mSpeed, 0.0f);
    EXPECT_FALSE(body.IsAsleep());
    EXPECT_EQ(body.mPrevPosition, Vector3(4, 5, 6));
}

TEST(Body, MassZeroIsImmovable)
{
    sBodySetup setup;
    setup.mMass = 0.0f;
    cBody body;
    body.Setup(setup);
    body.ApplyContactImpulse(Vector3(5, 0, 0), Vector3(0, 1, 0), nullptr);
    body.ApplyGravity(0.01f);
    body.Integrate(0.01f);
    EXPECT_EQ(body.mVelocity, Vector3(0, 0, 0));
    EXPECT_EQ(body.mAngularVelocity, Vector3(0, 0, 0));
}

namespace
{

cBodyCollInfo* TrackContact(cBody& body, const Vector3& point, float depth)
{
    cBodyCollInfo* c = AllocBodyCollInfo(&body, nullptr);
    c->mPoint = point;
    c->mNormal = Vector3(0, 1, 0);
    c->mDepth = depth;
    c->mPrevDepth = depth;
    c->Commit();
    return c;
}

} // namespace

TEST(BodyContacts, CloseContactsMergeIntoTheDeeperOne)
{
    ResetPhysicsWorld();
    ResetBodyCollInfoPool();
    cBody body; // closeCollision 0.3
    TrackContact(body, Vector3(0, 0, 0), 0.01f);
    cBodyCollInfo* deeper = TrackContact(body, Vector3(0.2f, 0.2f, 0.2f), 0.05f);
    TrackContact(body, Vector3(0.5f, 0.0f, 0.0f), 0.02f); // 0.3 from the deeper one on x: kept
    body.PruneContacts(0.01f);
    ASSERT_EQ(body.mContactCount, 2);
    EXPECT_EQ(body.mContactHead, deeper);
}

TEST(BodyContacts, SeparatingContactsAreDroppedBeforeResolution)
{
    ResetPhysicsWorld();
    ResetBodyCollInfoPool();
    cBody body;
    body.SetMomenta(Vector3(0, 1, 0), Vector3(0, 0, 0));
    TrackContact(body, Vector3(0, -1, 0), 0.1f); // the body rises off it
    body.PruneContacts(0.01f);
    EXPECT_EQ(body.mContactCount, 0);
}

TEST(BodyContacts, OfTwoOpposedFacesTheOneEnteredLessDeepAtTheStartStays)
{
    ResetPhysicsWorld();
    ResetBodyCollInfoPool();
    cBody body;
    cBodyCollInfo* ceiling = AllocBodyCollInfo(&body, nullptr);
    ceiling->mPoint = Vector3(0, 1, 0);
    ceiling->mNormal = Vector3(0, -1, 0);
    ceiling->mPrevDepth = 0.02f;
    ceiling->Commit();
    cBodyCollInfo* floor = AllocBodyCollInfo(&body, nullptr);
    floor->mPoint = Vector3(5, -1, 0);
    floor->mNormal = Vector3(0, 1, 0);
    floor->mPrevDepth = 0.2f;
    floor->Commit();
    body.PruneContacts(0.01f);
    ASSERT_EQ(body.mContactCount, 1);
    EXPECT_EQ(body.mContactHead, ceiling);
}

TEST(BodyContacts, ThePoolRefusesContactsOnceFullAndAPartnerFindsItsMirror)
{
    ResetPhysicsWorld();
    ResetBodyCollInfoPool();
    cBody a, b;
    int made = 0;
    while (cBodyCollInfo* c = AllocBodyCollInfo(&a, &b))
    {
        c->Commit();
        ++made;
    }
    // A partnered contact and its mirror count twice each against the capacity.
    EXPECT_EQ(made, BodyCollInfoPoolCapacity() / 4);
    EXPECT_EQ(a.mContactCount, made);
    EXPECT_EQ(b.mContactCount, made);
    EXPECT_EQ(b.mContactHead->mNormal, -a.mContactHead->mNormal);
    ResetBodyCollInfoPool();
    EXPECT_NE(AllocBodyCollInfo(&a, nullptr), nullptr);
}

TEST(BodyContacts, FrictionIsLimitedToFortyTimesTheMass)
{
    ResetPhysicsWorld();
    ResetBodyCollInfoPool();
    cBody body;
    body.SetMomenta(Vector3(30, -5, 0), Vector3(0, 0, 0));
    cBodyCollInfo* c = TrackContact(body, Vector3(0, 0, 0), 0.0f);
    c->mFriction = 1.0f;
    c->mRestitution = 0.0f;
    body.ResolveContacts(0.01f);
    EXPECT_NEAR(body.mVelocity.y, 0.0f, 1e-4f); // restitution 0 stops the approach
    EXPECT_NEAR(body.mForce.x, -40.0f, 1e-3f);
}

namespace
{

struct sTestOwner final : IWheelOwner
{
    cBody& WheelBody() override { return body; }
    float WheelGearRatio() const override { return ratio; }
    float WheelRevs() const override { return 6000.0f; }
    float WheelThrottle() const override { return 1.0f; }
    cBody body;
    float ratio = 0.0f;
};

struct sTestWheel final : cWheel
{
    void Step(float) override {}
    void ResolveContacts(float) override {}
};

} // namespace

TEST(Wheel, ResetPlacesTheWheelAtItsMountWithNoContact)
{
    sTestOwner owner;
    owner.body.Reset(Vector3(1, 2, 3), Matrix33::Identity);
    sTestWheel wheel;
    wheel.mVehicle = &owner;
    wheel.Setup(sWheelSetup(Vector3(0, 0.25f, -1.4f)));
    EXPECT_EQ(wheel.mCentre, Vector3(1, 2.25f, 1.6f));
    EXPECT_EQ(wheel.mPrevCentre, wheel.mCentre);
    EXPECT_EQ(wheel.mGroundAlignment, -2.0f);
    EXPECT_EQ(wheel.mGroundDepth, -1.0f);
    EXPECT_EQ(wheel.mSurfaceFactor, 1.0f);

    // Off the ground in neutral the wheel spins down; its angle stays in [0, 2 pi) however fast it turns.
    wheel.mSpin = 1.0e6f;
    for (int i = 0; i < 100; ++i)
    {
        wheel.ProbeContact(1.0f / 120.0f);
        ASSERT_GE(wheel.mAngle, 0.0f);
        ASSERT_LT(wheel.mAngle, 6.2831855f);
    }
    EXPECT_LT(wheel.mSpin, 1.0e6f * 0.01f);
}

TEST(Wheel, SnapshotMakesTheFlagsAgreeWithTheirAmounts)
{
    sTestOwner owner;
    sTestWheel wheel;
    wheel.mVehicle = &owner;
    wheel.Setup(sWheelSetup());
    wheel.mSpinning = 1;
    wheel.mSpinAmount = 0.0f;
    wheel.mLocked = 0;
    wheel.mLockAmount = 0.3f;
    uint8_t record[cWheel::kSnapshotSize];
    wheel.SaveSnapshot(record);
    EXPECT_EQ(wheel.mSpinning, 0);
    EXPECT_EQ(wheel.mLockAmount, 0.0f);
    EXPECT_EQ(record[36], 0);
}

TEST(Wheel, TheContactPoolHoldsOneHundredContactsPerSubStep)
{
    ResetPhysicsWorld();
    sTestOwner owner;
    sTestWheel wheel;
    wheel.mVehicle = &owner;
    wheel.Setup(sWheelSetup());
    ResetWheelCollInfoPool();
    for (int i = 0; i < 100; ++i)
    {
        cWheelCollInfo* c = AllocWheelCollInfo(&owner.body, 0, &wheel, nullptr);
        ASSERT_NE(c, nullptr);
        c->Commit();
    }
    EXPECT_EQ(AllocWheelCollInfo(&owner.body, 0, &wheel, nullptr), nullptr);
    EXPECT_EQ(wheel.mContactCount, 100);
    ResetWheelCollInfoPool();
    EXPECT_NE(AllocWheelCollInfo(&owner.body, 0, &wheel, nullptr), nullptr);
}
