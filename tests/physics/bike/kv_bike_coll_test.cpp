#include "physics/bike/kv_bike.h"
#include "physics/body_contact.h"
#include "physics/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

/// A contact of the bike against the track, for the impulse bookkeeping.
cBodyCollInfo* TrackContact(KvBike& bike)
{
    cBodyCollInfo* c = AllocBodyCollInfo(&bike, nullptr);
    c->mNormal = Vector3(1, 0, 0);
    return c;
}

} // namespace

TEST(KvBikeCollisions, HardHorizontalImpactsCrashAndSofterOnesAddToTheAccumulator)
{
    ResetPhysicsWorld();
    sKvBikeRacer racer;
    KvBike bike(&racer);
    bike.BeginTick();
    const float limit = std::sqrt(KvBike::kCrashImpactEnergy);
    bike.ApplyContactImpulse(Vector3(limit, 0, 0), Vector3(0, 0, 0), TrackContact(bike));
    EXPECT_NEAR(bike.mImpactValues[1], 1.0f, 1e-5f);
    EXPECT_EQ(bike.mCrashed, 0);
    EXPECT_NEAR(bike.mStrongestImpact.mMagnitude, limit, 1e-5f);

    // A vertical impact of the same energy lands hard but does not crash.
    bike.BeginTick();
    bike.ApplyContactImpulse(Vector3(0, limit * 1.1f, 0), Vector3(0, 0, 0), TrackContact(bike));
    EXPECT_EQ(bike.mCrashed, 0);
    EXPECT_NEAR(bike.mImpactValues[1], 2.0f * limit * 1.1f, 1e-4f);

    bike.BeginTick();
    bike.ApplyContactImpulse(Vector3(limit * 1.01f, 0, 0), Vector3(0, 0, 0), TrackContact(bike));
    EXPECT_EQ(bike.mCrashed, 1);
    EXPECT_EQ(bike.mCrashReason, eCrashReason::Impact);
    EXPECT_EQ(bike.mImpactValues[1], 0.0f);
    EXPECT_EQ(bike.mGearbox.mMode, eGearboxMode::ClutchOpen);
    EXPECT_EQ(bike.mGearbox.mHold, 1);
    // The jitter stays within its limit.
    EXPECT_LE(std::fabs(bike.mJitter), 1.0f);
}

TEST(KvBikeCollisions, CrashRequestsKeepTheFirstReasonAndNetworkedBikesNeverCrashHere)
{
    sKvBikeRacer racer;
    KvBike bike(&racer);
    bike.RequestCrash(eCrashReason::Limits, "test", 1);
    bike.RequestCrash(eCrashReason::TippedOver, "test", 2);
    EXPECT_EQ(bike.mCrashReason, eCrashReason::Limits);
    // While crashed the handling's own forces are dropped.
    bike.AddForceAtPoint(Vector3(5, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(bike.mForce, Vector3(0, 0, 0));

    sKvBikeRacer remote;
    remote.mController = eControllerKind::AiNet;
    KvBike networked(&remote);
    networked.RequestCrash(eCrashReason::Limits, "test", 3);
    EXPECT_EQ(networked.mCrashed, 0);
    networked.StartCrash(eCrashReason::Impact); // the network's own state
    networked.ClearCrash(false);
    EXPECT_EQ(networked.mCrashed, 1);
    networked.ClearCrash(true);
    EXPECT_EQ(networked.mCrashed, 0);
    EXPECT_EQ(networked.GetKind(), 3);
    EXPECT_EQ(bike.GetKind(), 2);
}
