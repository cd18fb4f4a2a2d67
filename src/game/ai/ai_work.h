#pragma once
// The work block that all computer riders share: they are updated one after another on the main thread and
// keep their intermediate values here. A value one step does not rewrite keeps what the previous rider's
// step left in it, as the throttle and brake targets in the speed dead band do.
#include "core/maths/vector3.h"

#include <cstdint>

class cAIRider;

/// Another bike as a rider sees it this step.
struct sAIObstacle
{
    const cAIRider* mRider = nullptr;
    int mIndex = -1;             ///< In the bike list
    float mDistanceAhead = 0.0f; ///< Metres along the track, the shorter way round the lap
    float mLateral = 0.0f;       ///< -1..1
    float mForwardSpeed = 0.0f;  ///< m/s along its own forward axis
    float mForwardAccel = 0.0f;  ///< m/s2
    bool mComputer = false;      ///< Ridden by the AI on this or another machine
};

struct sAIReach
{
    float mTime = 10.0f; ///< Seconds until the rider reaches the obstacle
    int mObstacle = -1;  ///< Into the candidates
};

struct sAIWork
{
    static constexpr int kLookahead = 50;
    static constexpr int kObstacles = 20;
    static constexpr int kLanes = 8;

    float mSpeed = 0.0f; ///< m/s
    float mSpeedFraction = 0.0f;
    float mBrakingDistance = 0.0f; ///< m
    Vector3 mSideVector;           ///< The body's forward axis turned flat to its right
    float mCurvature[kLookahead] = {};
    float mDistance[kLookahead] = {}; ///< m from the bike's node to each node ahead
    float mLookaheadDistance = 0.0f;  ///< m
    sAIObstacle mCandidates[kObstacles];
    int mCandidateCount = 0;
    sAIReach mReach[kObstacles];
    int mReachCount = 0; ///< Entries with a time below 9.999
    float mTargetSpeed = 0.0f;
    float mSteerDemand = 0.0f;
    Vector3 mAim[2];
    float mLeanTarget = 0.0f;
    float mSteerTarget = 0.0f;
    float mThrottleTarget = 0.0f;
    float mBrakeTarget = 0.0f;
    bool mFollowing = false;
    int mLimitNode = 0; ///< The node that limited the target speed
};

extern sAIWork gAIWork;
