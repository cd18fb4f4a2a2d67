// The racing bike on shaped track meshes: slopes, a crest, kerbs and a wall.
#include "bike_scene.h"
#include "physics/coll_triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace BikeScene;

namespace
{

constexpr float kHalfWidth = 12.0f;
constexpr float kMetresPerSecondPerMph = 0.44704f;

/// A road across x in [-kHalfWidth, kHalfWidth] that follows a height profile of (z, height) points.
std::unique_ptr<cCollSkinKDTree> ProfileRoad(const std::vector<std::pair<float, float>>& profile,
                                             std::vector<sCollTriangle> extra = {})
{
    std::vector<sCollTriangle> triangles = std::move(extra);
    const uint32_t track = static_cast<uint32_t>(eSurface::Track);
    for (size_t i = 0; i + 1 < profile.size(); ++i)
    {
        const auto [z0, y0] = profile[i];
        const auto [z1, y1] = profile[i + 1];
        for (float x0 = -kHalfWidth; x0 < kHalfWidth; x0 += 4.0f)
        {
            const float x1 = x0 + 4.0f;
            sCollTriangle a, b;
            MakeCollTriangle(Vector3(x0, y0, z0), Vector3(x0, y1, z1), Vector3(x1, y0, z0), track, a);
            MakeCollTriangle(Vector3(x1, y1, z1), Vector3(x1, y0, z0), Vector3(x0, y1, z1), track, b);
            triangles.push_back(a);
            triangles.push_back(b);
        }
    }
    auto copy = std::make_unique<sCollTriangle[]>(triangles.size());
    std::copy(triangles.begin(), triangles.end(), copy.get());
    auto tree = std::make_unique<cCollSkinKDTree>();
    tree->Build(std::move(copy), static_cast<int>(triangles.size()), 10);
    return tree;
}

/// A wall across the road at z, facing the bikes that come along +z.
std::vector<sCollTriangle> Wall(float z)
{
    std::vector<sCollTriangle> wall(2);
    const uint32_t flags = static_cast<uint32_t>(eSurface::Track);
    MakeCollTriangle(Vector3(-kHalfWidth, -1, z), Vector3(-kHalfWidth, 6, z), Vector3(kHalfWidth, -1, z), flags,
                     wall[0]);
    MakeCollTriangle(Vector3(kHalfWidth, 6, z), Vector3(kHalfWidth, -1, z), Vector3(-kHalfWidth, 6, z), flags, wall[1]);
    return wall;
}

/// One bike on a road of its own, started at a forward speed.
struct sRoadRide
{
    sRoadRide(std::unique_ptr<cCollSkinKDTree> road, float startZ, float mph)
        : ground(std::move(road)), groundEntry(ground.get())
    {
        ResetPhysicsWorld();
        RegisterPhysObj(&groundEntry, true, false);
        bike = std::make_unique<sTestBike>(Vector3(0.0f, 0.55f, startZ));
        RegisterPhysObj(&bike->entry, false, false);
        KvBike& b = bike->bike;
        // Settle on the wheels first, then set off.
        for (int i = 0; i < 30; ++i)
            PhysicsTick(PhysicsScene::kTick);
        b.SetMomenta(Vector3(0.0f, 0.0f, mph * kMetresPerSecondPerMph), Vector3(0, 0, 0));
    }

    /// One tick: the physics, then the controls for the next one.
    void Tick(float throttle)
    {
        PhysicsTick(PhysicsScene::kTick);
        KvBike& b = bike->bike;
        b.mThrottleTarget = throttle;
        b.mBrakeTarget = b.mFrontBrakeTarget = b.mBackBrakeTarget = 0.0f;
        b.mSteerTarget = 0.0f;
        b.mRiderPosTarget = 0.0f;
        b.UpdateControls(PhysicsScene::kTick);
    }

    /// Kinetic plus potential energy per unit of mass.
    float Energy() const
    {
        const KvBike& b = bike->bike;
        return 0.5f * Vector3Dot(b.mVelocity, b.mVelocity) - PhysicsGravity().y * b.mPosition.y;
    }

    std::unique_ptr<cCollSkinKDTree> ground;
    PhysObj groundEntry;
    std::unique_ptr<sTestBike> bike;
};

} // namespace

TEST(TrackMesh, ClimbingCrestingAndTakingKerbsNeverGainsEnergy)
{
    // Up a 10 % slope, over a crest, down again, then a row of 6 cm kerbs.
    std::vector<std::pair<float, float>> profile = {{-60, 0}, {0, 0}, {80, 8}, {95, 8.5f}, {110, 8}, {190, 0}};
    for (float z = 200.0f; z < 260.0f; z += 6.0f)
        for (const auto& [dz, h] :
             std::initializer_list<std::pair<float, float>>{{0, 0}, {0.4f, 0.06f}, {1.4f, 0.06f}, {1.8f, 0}})
            profile.emplace_back(z + dz, h);
    profile.emplace_back(320.0f, 0.0f);

    sRoadRide ride(ProfileRoad(profile), -40.0f, 75.0f);
    const KvBike& b = ride.bike->bike;
    // The energy on the flat before the climb, after the descent and after the kerbs, where the springs
    // are back at rest: no feature may hand back more than it took.
    const float marks[] = {-5.0f, 196.0f, 266.0f};
    std::vector<float> atMarks;
    float previous = ride.Energy();
    float maxHeight = 0.0f;
    for (int tick = 0; tick < 60 * 20 && b.mPosition.z < 300.0f; ++tick)
    {
        const float z = b.mPosition.z;
        ride.Tick(0.0f);
        const float e = ride.Energy();
        ASSERT_TRUE(std::isfinite(e)) << "tick " << tick;
        // The springs trade a little energy back and forth, never a kick.
        EXPECT_LT(e, previous * 1.01f) << "tick " << tick << " z " << b.mPosition.z;
        previous = e;
        maxHeight = std::max(maxHeight, b.mPosition.y);
        for (float mark : marks)
            if (z < mark && b.mPosition.z >= mark)
                atMarks.push_back(e);
    }
    ASSERT_EQ(atMarks.size(), 3u) << "the bike did not get past the kerbs";
    EXPECT_LT(atMarks[1], atMarks[0]) << "the climb and descent gave energy";
    EXPECT_LT(atMarks[2], atMarks[1]) << "the kerbs gave energy";
    EXPECT_GT(maxHeight, 8.5f) << "the bike did not climb the crest";
    EXPECT_EQ(b.mCrashed, 0);
    EXPECT_GT(b.mRotation.Row(1).y, 0.9f);
}

TEST(TrackMesh, SquareIntoAWallCrashesAtSixtyNotAtFiveAndNeverPassesThrough)
{
    constexpr float kWallZ = 30.0f;
    struct sCase
    {
        float mph;
        bool crashes;
    };
    for (const sCase c : {sCase{5.0f, false}, sCase{60.0f, true}, sCase{185.0f, true}})
    {
        sRoadRide ride(ProfileRoad({{-60, 0}, {kWallZ + 20.0f, 0}}, Wall(kWallZ)), 0.0f, c.mph);
        const KvBike& b = ride.bike->bike;
        float furthest = b.mPosition.z;
        bool crashed = false;
        for (int tick = 0; tick < 60 * 15; ++tick)
        {
            // Hold the speed up to the wall.
            const float mph = b.mVelocity.z / kMetresPerSecondPerMph;
            ride.Tick(b.mCrashed != 0 ? 0.0f : std::clamp((c.mph - mph) * 0.2f, 0.0f, 1.0f));
            furthest = std::max(furthest, b.mPosition.z);
            crashed = crashed || b.mCrashed != 0;
            ASSERT_TRUE(std::isfinite(b.mPosition.z));
        }
        EXPECT_EQ(crashed, c.crashes) << c.mph << " mph";
        EXPECT_LT(furthest, kWallZ) << c.mph << " mph: the bike went through the wall";
    }
}
