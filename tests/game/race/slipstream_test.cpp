// The slipstream pass and the rolling start's speed limit, on bikes and splines built by hand.
#include "game/race/slipstream.h"
#include "game/race/start_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr float kSpeed = 0.5f; // world units per step: the leader's draft reaches 30 units

sSlipstreamBike BikeAt(float z, eBikeType type, float speed = kSpeed, float x = 0.0f)
{
    sSlipstreamBike bike;
    bike.mPosition = Vector3(x, 0.0f, z);
    bike.mVelocity = Vector3(0.0f, 0.0f, speed);
    bike.mType = type;
    return bike;
}

std::vector<sSlipstream> Slipstreams(const std::vector<sSlipstreamBike>& bikes)
{
    std::vector<sSlipstream> out(bikes.size());
    ComputeSlipstreams(bikes, out, sSlipstreamShape{});
    return out;
}

TEST(Slipstream, OnlyALeaderLevelOrAheadGivesADraft)
{
    const auto level = Slipstreams({BikeAt(0.0f, eBikeType::Human), BikeAt(0.0f, eBikeType::Ai, kSpeed, 0.1f)});
    EXPECT_EQ(level[0].mSource, 1);
    EXPECT_GT(level[0].mDraft.z, 0.0f);

    const auto behind = Slipstreams({BikeAt(0.0f, eBikeType::Human), BikeAt(-0.01f, eBikeType::Ai)});
    EXPECT_EQ(behind[0].mSource, -1);

    const auto stationary = Slipstreams({BikeAt(0.0f, eBikeType::Human), BikeAt(5.0f, eBikeType::Ai, 0.0f)});
    EXPECT_EQ(stationary[0].mSource, -1);
    EXPECT_EQ(stationary[0].mRange, 0.0f);
}

TEST(Slipstream, AiAndGhostBikesReceiveNothingAndGhostsGiveNothing)
{
    const auto out =
        Slipstreams({BikeAt(0.0f, eBikeType::Ai), BikeAt(5.0f, eBikeType::Human), BikeAt(10.0f, eBikeType::Ghost)});
    EXPECT_EQ(out[0].mSource, -1); // an AI bike never receives
    EXPECT_EQ(out[1].mSource, -1); // the ghost ahead gives nothing
    const auto human = Slipstreams({BikeAt(0.0f, eBikeType::Human), BikeAt(5.0f, eBikeType::Ai)});
    EXPECT_EQ(human[0].mSource, 1); // but an AI bike gives to humans
}

TEST(Slipstream, TheStrongestDraftWinsAndATieKeepsTheLowerIndex)
{
    const auto nearer =
        Slipstreams({BikeAt(0.0f, eBikeType::Human), BikeAt(20.0f, eBikeType::Ai), BikeAt(5.0f, eBikeType::Ai)});
    EXPECT_EQ(nearer[0].mSource, 2);
    const auto tie = Slipstreams({BikeAt(0.0f, eBikeType::Human), BikeAt(5.0f, eBikeType::Ai, kSpeed, 0.2f),
                                  BikeAt(5.0f, eBikeType::Ai, kSpeed, -0.2f)});
    EXPECT_EQ(tie[0].mSource, 1);
    EXPECT_NE(
        tie[0].mLeaderRight,
        Slipstreams({BikeAt(0.0f, eBikeType::Human), BikeAt(5.0f, eBikeType::Ai, kSpeed, -0.2f)})[0].mLeaderRight);
}

TrackSpline SplineOf(const std::vector<Vector3>& points)
{
    std::vector<sSplinePoint> nodes(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        nodes[i].mPosition = nodes[i].mSecondPoint = points[i];
        nodes[i].mForward = Vector3(0.0f, 0.0f, 1.0f);
    }
    TrackSpline spline;
    spline.SetPoints(nodes);
    return spline;
}

TEST(RollingStart, TheSpeedLimitFollowsTheBendsAhead)
{
    std::vector<Vector3> straight;
    for (int i = 0; i < 40; ++i)
        straight.push_back(Vector3(0.0f, 0.0f, 5.0f * float(i)));
    EXPECT_FLOAT_EQ(RollingStartSpeedLimit(SplineOf(straight), 0), 70.0f);

    std::vector<Vector3> bend = straight;
    bend[10] = Vector3(5.0f, 0.0f, 50.0f); // a sharp kink within the window
    EXPECT_FLOAT_EQ(RollingStartSpeedLimit(SplineOf(bend), 0), 30.0f);
    // Past the window, the kink no longer counts.
    EXPECT_FLOAT_EQ(RollingStartSpeedLimit(SplineOf(bend), 12), 70.0f);
}

} // namespace
