#include "bike_scene.h"
#include "physics/bike/coll_skin_kv_rider.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace BikeScene;

namespace
{

std::vector<uint8_t> AnimColl(std::initializer_list<std::pair<sSphere, uint32_t>> spheres)
{
    std::vector<uint8_t> b(4);
    const uint32_t count = static_cast<uint32_t>(spheres.size());
    std::memcpy(b.data(), &count, 4);
    for (const auto& [s, joint] : spheres)
    {
        const float f[4] = {s.mCentre.x, s.mCentre.y, s.mCentre.z, s.mRadius};
        const size_t at = b.size();
        b.resize(at + 20);
        std::memcpy(b.data() + at, f, 16);
        std::memcpy(b.data() + at + 16, &joint, 4);
    }
    return b;
}

} // namespace

TEST(RiderShape, SpheresFollowTheirJointsAndTouchTheTrackOnlyOnceTheBikeHasCrashed)
{
    PhysicsScene::sGroundWorld world(100.0f, 4);
    sTestBike bike(Vector3(0.0f, 0.55f, 0.0f));
    CollSkinKvRider rider;
    std::string error;
    ASSERT_TRUE(rider.Parse(AnimColl({{sSphere{Vector3(0, 0, 0), 0.2f}, 1}, {sSphere{Vector3(0, 0.5f, 0), 0.2f}, 0}}),
                            "test.animcoll", 2, error))
        << error;
    ASSERT_EQ(rider.Count(), 2);
    // Joint 1 carries the first sphere down to 0.1 above the road; joint 0 stays put.
    Matrix43 joints[2];
    joints[1].Translation() = Vector3(0.0f, 0.1f, 0.0f);
    rider.SetJoints(joints);
    rider.SetBike(&bike.bike);
    rider.mBody = &bike.bike;
    PhysRider entry(&rider);
    ASSERT_TRUE(RegisterPhysObj(&entry, false, false));
    // Away from the mesh's edges, so that one triangle lies under the rider.
    const Vector3 at(3.0f, 0.0f, 7.0f);
    rider.Place(at, Matrix33::Identity);
    rider.Sweep(at, Matrix33::Identity);
    EXPECT_NEAR(rider.Spheres()[0].mCentre.y, 0.1f, 1e-6f);
    EXPECT_NEAR(rider.Spheres()[1].mCentre.y, 0.5f, 1e-6f);

    PhysicsDetectOnly();
    EXPECT_EQ(rider.Contacts().size(), 0u) << "an upright bike's rider does not touch the track";
    bike.bike.StartCrash(eCrashReason::Impact);
    PhysicsDetectOnly();
    ASSERT_EQ(rider.Contacts().size(), 1u);
    const sRiderContact& c = rider.Contacts()[0];
    EXPECT_TRUE(c.mInUse);
    EXPECT_EQ(c.mKind, 2);
    EXPECT_NEAR(c.mPlane.mNormal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(c.mPoint.y, -0.1f, 1e-5f);
    UnregisterPhysObj(&entry);
}

TEST(RiderShape, DamagedFilesAndUnknownJointsAreRefusedByName)
{
    CollSkinKvRider rider;
    std::string error;
    std::vector<uint8_t> shortFile = AnimColl({{sSphere{Vector3(0, 0, 0), 0.2f}, 0}});
    shortFile.resize(shortFile.size() - 1);
    const std::vector<uint8_t> cases[] = {{},
                                          shortFile,
                                          AnimColl({{sSphere{Vector3(0, 0, 0), 0.2f}, 5}}),
                                          AnimColl({{sSphere{Vector3(0, 0, 0), -1.0f}, 0}})};
    for (const auto& image : cases)
    {
        error.clear();
        EXPECT_FALSE(rider.Parse(image, "rider.animcoll", 3, error));
        EXPECT_NE(error.find("rider.animcoll"), std::string::npos) << error;
        EXPECT_EQ(rider.Count(), 0);
    }
    EXPECT_FALSE(rider.Load("nowhere|rider.animcoll", 3, error));
    EXPECT_NE(error.find("nowhere|rider.animcoll"), std::string::npos);
}
