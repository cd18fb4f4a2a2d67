#include "game/ai/ai_traffic.h"

#include "game/ai/ai_line.h"
#include "game/ai/ai_rider.h"
#include "game/ai/ai_tuning.h"
#include "game/ai/ai_work.h"
#include "physics/bike/kv_bike.h"
#include "race/race_bike.h"
#include "race/track_spline.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace
{

constexpr float kLevel = 1.5f;       ///< Metres ahead or behind within which a bike counts as alongside
constexpr float kNoReach = 10.0f;    ///< Seconds: never reached
constexpr float kUsedReach = 9.999f; ///< Entries below this time are in use
constexpr float kFreeLane = 1000.0f; ///< Seconds: nothing in the lane
constexpr float kTwoPi = 6.2831853f;

bool IsComputer(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Ai || bike.Type() == eBikeType::AiNet;
}

sAIObstacle SeeBike(const cAIRider& other, int index, float distanceAhead)
{
    const KvBike& body = other.Body();
    const Vector3& forward = body.mRotation.mRow[2];
    sAIObstacle o;
    o.mRider = &other;
    o.mIndex = index;
    o.mDistanceAhead = distanceAhead;
    o.mLateral = other.Bike().mTracker.Lateral();
    o.mForwardSpeed = Vector3Dot(body.mVelocity, forward);
    // The physics runs two half steps per race step.
    o.mForwardAccel = (o.mForwardSpeed - Vector3Dot(body.mPrevVelocity, forward)) * 120.0f;
    o.mComputer = IsComputer(other.Bike());
    return o;
}

bool Ignored(const cRaceBike& bike)
{
    return bike.mView.mHidden || bike.GameData().mGhosted.Value() || bike.mCrash.mNotMakingProgressSteps > 0;
}

float ReachTime(float d, float closing)
{
    const float relMin = gAITraffic.mRelVelMin.Value();
    if (d > kLevel)
        return closing < -1.0f ? kNoReach : d / std::max(closing, relMin);
    if (d < -kLevel)
        return closing > 1.0f ? kNoReach : d / std::min(closing, -relMin);
    return 0.0f;
}

void InsertReach(float time, int obstacle)
{
    sAIReach* reach = gAIWork.mReach;
    const int last = sAIWork::kObstacles - 1;
    if (!(time < reach[last].mTime))
        return;
    int at = last;
    while (at > 0 && reach[at - 1].mTime > time)
    {
        reach[at] = reach[at - 1];
        --at;
    }
    reach[at] = {time, obstacle};
}

float LaneCentre(int lane)
{
    return static_cast<float>(2 * lane + 1) * 0.125f - 1.0f;
}

int LaneOf(float lateral)
{
    return static_cast<int>(std::clamp((lateral + 1.0f) * 4.0f, 0.0f, 7.0f));
}

float SwerveScale(float u)
{
    if (u > 10.0f)
        return 0.5f - (u - 10.0f) * 0.0005f;
    if (u > 2.0f)
        return 1.0f - (u - 2.0f) * 0.0625f;
    return 1.0f;
}

/// Moves the line offset to pass the leader on the side away from it.
void PullOut(cAIRider& rider, float ownLateral, float leaderLateral)
{
    rider.mLineOffset = leaderLateral < ownLateral ? (1.0f + leaderLateral) / 2.0f : (-1.0f + leaderLateral) / 2.0f;
}

void Follow(cAIRider& rider)
{
    const float ownLateral = rider.Bike().mTracker.Lateral();
    const float avoid = gAITraffic.mFollowAvoid.Value();
    // Computer riders brush past one another at half the energy, so they follow each other closely; a
    // human's bike under the computer takes a computer rider's knock in full.
    const bool brushes = IsComputer(rider.Bike());
    const sAIObstacle* leader = nullptr;
    for (int c = 0; c < gAIWork.mCandidateCount; ++c)
    {
        const sAIObstacle& o = gAIWork.mCandidates[c];
        float width = avoid;
        if (o.mComputer && brushes)
            width *= 0.6f;
        else if (o.mForwardSpeed < 5.0f)
            width *= 2.0f;
        else if (o.mForwardSpeed < 10.0f)
            width *= 1.5f;
        if (!(std::fabs(o.mLateral - ownLateral) < width))
            continue;
        const float d = o.mDistanceAhead;
        if (d > 0.0f && d < 100.0f && (leader == nullptr || d < leader->mDistanceAhead))
            leader = &o;
    }
    if (leader == nullptr)
        return;

    const float vL = leader->mForwardSpeed;
    const float g = leader->mComputer ? 1.0f : gAITraffic.mFollowAggression.Value();
    const float gap = leader->mDistanceAhead - gAITraffic.mFollowTargetDist.Value();
    float fs = vL;
    if (gap < -1.0f)
        fs = 0.5f * vL;
    else if (gap > 0.0f)
    {
        const float x = (AIBrakingAccel() - leader->mForwardAccel) * gap * -2.0f;
        fs = vL + g * (x < 0.0f ? 100000.0f - vL : std::sqrt(x));
    }
    // A zero avoid width would divide by zero; the smallest width keeps the rule.
    const float w = std::fabs(leader->mLateral - ownLateral) / std::max(avoid, 0.001f) * 10.0f + 5.0f;
    if (fs < w)
    {
        // The crawl keeps a computer rider moving while it pulls out, but it would shove a player's bike
        // that stands or rolls slowly ahead: behind one the rider keeps to its braking curve instead.
        const bool holdBack = !leader->mComputer && gAITraffic.mFollowHoldBack.Value();
        fs = holdBack ? std::max(fs, vL) : w;
        PullOut(rider, ownLateral, leader->mLateral);
    }
    if (gAIWork.mSpeed - gAITraffic.mEvasiveSpeedDiff.Value() > fs)
        PullOut(rider, ownLateral, leader->mLateral);
    if (fs - 1.0f < gAIWork.mTargetSpeed)
    {
        gAIWork.mTargetSpeed = fs - 1.0f;
        gAIWork.mFollowing = true;
    }
}

float LapFraction(uint16_t position)
{
    return static_cast<float>(position) / 65535.0f;
}

/// AILapFractionDelta with the first position already a fraction of the lap.
float LapFractionDeltaFrom(float from, uint16_t to)
{
    const float a = LapFraction(to) - from;
    float best = a;
    if (std::fabs(a + 1.0f) < std::fabs(best))
        best = a + 1.0f;
    if (std::fabs(a - 1.0f) < std::fabs(best))
        best = a - 1.0f;
    return best;
}

} // namespace

float AILapFractionDelta(uint16_t from, uint16_t to)
{
    return LapFractionDeltaFrom(LapFraction(from), to);
}

void ScanAIObstacles(const cAIRider& rider)
{
    const float ahead = std::max(3.0f * gAIWork.mBrakingDistance, 20.0f);
    const float behind = gAITraffic.mLookBehind.Value();
    const sAIRace& race = rider.Race();
    // Every other bike is measured from the same place: its fraction of the lap is worked out once.
    const float own = LapFraction(rider.Bike().mTracker.LapPosition());
    const float length = race.mSpline->Length();
    const float direction = static_cast<float>(AIDirection(rider));
    gAIWork.mReachCount = 0;
    // Counted in a local: the stores into the work block would otherwise make every pass re-read the
    // count and the list.
    const std::span<cAIRider* const> riders(race.mRiders);
    int candidates = 0;
    for (size_t i = 0; i < riders.size() && candidates < sAIWork::kObstacles; ++i)
    {
        const cAIRider* other = riders[i];
        if (other == &rider || other == nullptr)
            continue;
        // Metres along the track, the shorter way round the lap. Most bikes are out of range: the distance
        // decides before the rest is read.
        const float distance = LapFractionDeltaFrom(own, other->Bike().mTracker.LapPosition()) * length * direction;
        if (distance >= behind && distance <= ahead && !Ignored(other->Bike()))
            gAIWork.mCandidates[candidates++] = SeeBike(*other, static_cast<int>(i), distance);
    }
    gAIWork.mCandidateCount = candidates;
    if (candidates == 0)
        return;

    for (sAIReach& r : gAIWork.mReach)
        r = sAIReach{};
    const float ownLateral = rider.Bike().mTracker.Lateral();
    for (int c = 0; c < gAIWork.mCandidateCount; ++c)
    {
        const sAIObstacle& o = gAIWork.mCandidates[c];
        if (std::fabs(o.mLateral - ownLateral) > gAITraffic.mCrossExtent.Value())
            continue;
        InsertReach(ReachTime(o.mDistanceAhead, gAIWork.mSpeed - o.mForwardSpeed), c);
    }
    while (gAIWork.mReachCount < sAIWork::kObstacles && gAIWork.mReach[gAIWork.mReachCount].mTime < kUsedReach)
        ++gAIWork.mReachCount;
}

void ChooseAILane(cAIRider& rider)
{
    const sAIRace& race = rider.Race();
    const float line = AILineOffsetScale(rider.Bike().Index()) * AIRacingLineAtBike(rider);
    const float lateral = rider.Bike().mTracker.Lateral();

    const float phase = static_cast<float>(rider.Bike().Index()) / static_cast<float>(std::max(race.BikeCount(), 1));
    const float frame = static_cast<float>(race.mFrame);
    const float period =
        (phase * gAITraffic.mWanderRandomness.Value() + 1.0f) * gAITraffic.mWanderWavelength.Value() * 60.0f;
    const float wave = std::sin(kTwoPi * (phase + frame / period));
    const float clampWander = gAITraffic.mWanderClamp.Value();
    float desired = std::clamp(line + wave * gAITraffic.mWanderAmount.Value(), -clampWander, clampWander);
    if (rider.mState == eAIState::Starting)
    {
        desired = (1.0f - rider.mStateTimer) * desired + rider.mStateTimer * lateral;
        rider.mLineOffset = desired - line;
    }

    if (gAIWork.mReachCount == 0)
        rider.mLineOffset = (desired - line) + 0.95f * (rider.mLineOffset - (desired - line));
    else
    {
        float lanes[sAIWork::kLanes];
        std::fill(std::begin(lanes), std::end(lanes), kFreeLane);
        const float avoid = gAITraffic.mTurningAvoid.Value();
        for (int r = 0; r < gAIWork.mReachCount; ++r)
        {
            const sAIObstacle& o = gAIWork.mCandidates[gAIWork.mReach[r].mObstacle];
            const int lo = std::clamp(static_cast<int>((o.mLateral - avoid + 1.0f) * 4.0f), 0, 7);
            const int hi = std::clamp(static_cast<int>((o.mLateral + avoid + 1.0f) * 4.0f), 0, 7);
            for (int lane = lo; lane <= hi; ++lane)
                lanes[lane] = gAIWork.mReach[r].mTime;
        }

        const int desiredLane = LaneOf(desired);
        // Far off the track the bike's own lane lies outside; the search stays within lanes 1 to 6.
        const int cur = static_cast<int>((lateral + 1.0f) * 4.0f);
        const int first = std::clamp(cur - 8, 1, 6), last = std::clamp(cur + 8, 1, 6);
        int best = first;
        float u = kFreeLane;
        for (int lane = first; lane <= last; ++lane)
        {
            const bool nearer = std::abs(lane - desiredLane) < std::abs(best - desiredLane);
            if (lanes[lane] > lanes[best] || (lanes[lane] == lanes[best] && nearer))
                best = lane;
            u = std::min(u, lanes[lane]);
        }
        const float s = SwerveScale(u);
        rider.mLineOffset += gAITraffic.mSwerve.Value() * (s * LaneCentre(best) - desired - rider.mLineOffset);
        Follow(rider);
    }

    if (std::fabs(gAITraffic.mForceOffset.Value()) > 0.01f)
        rider.mLineOffset = gAITraffic.mForceOffset.Value();
}
