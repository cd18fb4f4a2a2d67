#include "game/ai/ai_line.h"

#include "core/maths/bin_curve.h"
#include "game/ai/ai_rider.h"
#include "game/ai/ai_tuning.h"
#include "game/ai/ai_work.h"
#include "physics/bike/kv_bike.h"
#include "physics/track_tree.h"
#include "race/race_bike.h"
#include "race/track_spline.h"
#include "tweak/settings_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>

namespace
{

constexpr float kDefaultSpeedCurve[] = {200.0f,     200.0f,     198.17101f, 193.953f,   182.246f,   161.94501f,
                                        139.57499f, 120.841f,   105.92299f, 92.561501f, 79.248901f, 69.181801f,
                                        59.7859f,   51.489601f, 44.481899f, 39.541698f, 35.701302f, 33.0f,
                                        32.3465f,   32.401001f, 31.7635f};

Tallix::cBinCurve1D gSpeedCurve;
uint32_t gSpeedCurveVersion = 0; ///< Counts the curve's builds

/// The node after node in the riding direction (direction is +1 or -1).
int NextNode(int node, int direction, int count)
{
    node += direction;
    if (node >= count)
        return node - count;
    return node < 0 ? node + count : node;
}

template <typename T>
void Store(TypedTweakVariable<T>& variable, T value)
{
    *variable.ValuePtr() = std::clamp(value, variable.Min(), variable.Max());
}

int Wrap(int node, int count)
{
    node %= count;
    return node < 0 ? node + count : node;
}

float ClampLine(float lateral)
{
    const float c = gAILine.mSplineClamp.Value();
    return std::clamp(lateral, -c, c);
}

/// The rider's clamped line offset at a node, plus an offset from it.
Vector3 LinePointAtNode(const cAIRider& rider, int node, float offset)
{
    const TrackSpline& spline = *rider.Race().mSpline;
    const float scale = AILineOffsetScale(rider.Bike().Index());
    return NodeLateralPoint(spline, node, ClampLine(scale * spline.Point(node).mRacingLine + offset));
}

/// The length from a node to the next one in the riding direction.
float RiddenSegmentLength(const TrackSpline& spline, int node, int direction)
{
    return spline.SegmentLength(direction > 0 ? node : NextNode(node, -1, spline.Count()));
}

/// The riding direction at the bike, flat.
Vector3 SplineDirectionAtBike(const cAIRider& rider)
{
    const TrackSpline& spline = *rider.Race().mSpline;
    const int direction = AIDirection(rider);
    const int n = AIRiddenNode(rider), next = Wrap(n + direction, spline.Count());
    const float t = AIRiddenFraction(rider);
    Vector3 dir =
        (spline.Point(n).mForward * (1.0f - t) + spline.Point(next).mForward * t) * static_cast<float>(direction);
    dir.y = 0.0f;
    return dir.Normalise();
}

} // namespace

void BuildAISpeedCurve()
{
    // Before any track has loaded its parameters the list is empty: ride on the default curve, not on zeros.
    if (gAILine.mCurvatureToSpeed.Count() == 0)
        gAILine.mCurvatureToSpeed.SetValues(static_cast<int>(std::size(kDefaultSpeedCurve)), kDefaultSpeedCurve);
    gSpeedCurve.SetValues(std::max(gAILine.mCurvatureToSpeed.Count(), 1), gAILine.mCurvatureToSpeed.Values());
    gSpeedCurve.SetRange(gAILine.mMaxCurve.Value(), 1.0f);
    gAILine.mUpdate.Set(false);
    if (++gSpeedCurveVersion == 0)
        gSpeedCurveVersion = 1;
}

float AICurveSpeed(float curvature)
{
    if (gSpeedCurve.Count() == 0)
        BuildAISpeedCurve();
    return gSpeedCurve.Evaluate(curvature);
}

void LoadAIParams(const std::string& trackName)
{
    for (sAIOverrideSlot& slot : gAILine.mOverrides)
    {
        Store(slot.mPoint, -1);
        Store(slot.mRange, 0);
        Store(slot.mSpeed, 0.0f);
        slot.mReversed.Set(false);
    }
    gAILine.mCurvatureToSpeed.SetValues(static_cast<int>(std::size(kDefaultSpeedCurve)), kDefaultSpeedCurve);
    char path[256];
    std::snprintf(path, sizeof(path), "track_archive|%s/%s.aiparams", trackName.c_str(), trackName.c_str());
    // The file is optional: probe it quietly rather than through the loader that reports a missing file.
    std::string text;
    if (TweakVar::ReadWholeFile(path, 0, text))
        TweakVar::ReadSettingsLines(text, false);
    BuildAISpeedCurve();
}

int AIDirection(const cAIRider& rider)
{
    return rider.Race().mReverseTrack ? -1 : 1;
}

int AIRiddenNode(const cAIRider& rider)
{
    const TrackSplineTracker& tracker = rider.Bike().mTracker;
    // Riding backwards, the bike has passed the far end of its tracker's segment.
    return AIDirection(rider) > 0 ? tracker.Node() : Wrap(tracker.Node() + 1, rider.Race().mSpline->Count());
}

float AIRiddenFraction(const cAIRider& rider)
{
    const float t = rider.Bike().mTracker.Fraction();
    return AIDirection(rider) > 0 ? t : 1.0f - t;
}

Vector3 AIFlatSide(const Vector3& forward)
{
    Vector3 side(-forward.z, 0.0f, forward.x);
    return side.Normalise();
}

float AILateralSign(const sSplinePoint& node)
{
    return Vector3Dot(AIFlatSide(node.mForward), node.mSide) < 0.0f ? -1.0f : 1.0f;
}

Vector3 NodeLateralPoint(const TrackSpline& spline, int node, float lateral)
{
    const sSplinePoint& p = spline.Point(node);
    const float width = lateral >= 0.0f ? p.mRightExtent : -p.mLeftExtent;
    return p.mPosition + p.mSide * (lateral * width);
}

float AILineOffsetScale(int index)
{
    if (index < 2)
        return 1.0f;
    constexpr float kScales[4] = {1.0f, 1.1f, 0.8f, 0.5f};
    return kScales[index % 4];
}

float AIRacingLineAtBike(const cAIRider& rider)
{
    const TrackSpline& spline = *rider.Race().mSpline;
    const TrackSplineTracker& tracker = rider.Bike().mTracker;
    const int n = tracker.Node();
    const float t = tracker.Fraction();
    return spline.Point(n).mRacingLine * (1.0f - t) + spline.Point(Wrap(n + 1, spline.Count())).mRacingLine * t;
}

float AIDesiredLateral(const cAIRider& rider)
{
    return ClampLine(AILineOffsetScale(rider.Bike().Index()) * AIRacingLineAtBike(rider) + rider.mLineOffset);
}

void BuildAILookahead(cAIRider& rider)
{
    const TrackSpline& spline = *rider.Race().mSpline;
    const int count = spline.Count();
    const int direction = AIDirection(rider);
    const int first = AIRiddenNode(rider);
    cAIRider::sLookahead& kept = rider.mLookahead;
    if (kept.mSpline != &spline || kept.mNode != first || kept.mDirection != direction)
    {
        int node = first;
        float sum = 0.0f;
        for (int k = 0; k < sAIWork::kLookahead; ++k)
        {
            const int next = NextNode(node, direction, count);
            sum += RiddenSegmentLength(spline, next, direction);
            kept.mCurvature[k] = spline.Curvature(next);
            kept.mDistance[k] = sum;
            node = next;
        }
        kept.mSpline = &spline;
        kept.mNode = first;
        kept.mDirection = direction;
    }
    std::copy(std::begin(kept.mCurvature), std::end(kept.mCurvature), gAIWork.mCurvature);
    std::copy(std::begin(kept.mDistance), std::end(kept.mDistance), gAIWork.mDistance);
}

std::span<const float> AICurveSpeeds(sAIRace& race)
{
    const TrackSpline& spline = *race.mSpline;
    const size_t count = static_cast<size_t>(spline.Count());
    if (race.mCurveSpeedsVersion == 0 || race.mCurveSpeedsVersion != gSpeedCurveVersion ||
        race.mCurveSpeeds.size() != count)
    {
        race.mCurveSpeeds.resize(count);
        race.mLeastCurveSpeedSq = std::numeric_limits<float>::infinity();
        for (size_t node = 0; node < count; ++node)
        {
            const float speed = AICurveSpeed(spline.Curvature(static_cast<int>(node))) * kMphToMs;
            race.mCurveSpeeds[node] = speed;
            race.mLeastCurveSpeedSq = std::min(race.mLeastCurveSpeedSq, speed * speed);
        }
        // The first evaluation may have built the curve.
        race.mCurveSpeedsVersion = gSpeedCurveVersion;
    }
    return race.mCurveSpeeds;
}

void ComputeAILookaheadDistance(const cAIRider& rider)
{
    float s = std::clamp(gAIWork.mSpeedFraction, 0.0f, 1.0f);
    const bool starting = rider.mState == eAIState::Starting && !rider.Race().mReverseTrack;
    if (starting || rider.mState == eAIState::Recovering)
    {
        const float u = 1.0f - rider.mStateTimer;
        s = std::max(s, 1.0f - u * u);
    }
    const float lo = gAILine.mLookaheadStartMin.Value(), hi = gAILine.mLookaheadStartMax.Value();
    gAIWork.mLookaheadDistance = std::max(lo + (hi - lo) * s, 5.0f);
}

void ComputeAITargetSpeed(cAIRider& rider)
{
    const TrackSpline& spline = *rider.Race().mSpline;
    const int count = spline.Count();
    const int n = AIRiddenNode(rider), direction = AIDirection(rider);
    if (gAILine.mLookAheadEnd.Value() > sAIWork::kLookahead)
        Store(gAILine.mLookAheadEnd, sAIWork::kLookahead);
    const bool reversed = rider.Race().mReverseTrack;
    const float braking = AIBrakingAccel();

    // Every rider runs this every step over the whole look-ahead: the override slots that can touch a node
    // of this track in this direction are gathered once, in their order, since the last one that covers a
    // node wins.
    struct sActiveOverride
    {
        int mPoint, mRange;
        float mSpeed; ///< m/s
    };
    sActiveOverride active[sAILineTuning::kOverrides];
    int activeCount = 0;
    // Look-ahead entry i is the curvature of the node after node i, as BuildAILookahead fills it.
    const std::span<const float> curveSpeeds = AICurveSpeeds(rider.Race());
    float leastSq = rider.Race().mLeastCurveSpeedSq; ///< No node's speed squared is below it
    for (const sAIOverrideSlot& slot : gAILine.mOverrides)
    {
        const int point = slot.mPoint.Value(), range = slot.mRange.Value();
        if (slot.mReversed.Value() == reversed && point + range >= 0 && point - range < count)
        {
            active[activeCount++] = {point, range, slot.mSpeed.Value() * kMphToMs};
            leastSq = std::min(leastSq, active[activeCount - 1].mSpeed * active[activeCount - 1].mSpeed);
        }
    }
    const float distMultiplier = gAILine.mDistMultiplier.Value(), fudge = gAILine.mFudge.Value();
    // With the bike braking and the look-ahead's distances growing, a node's r is never below the least
    // speed's at its distance, and that bound only rises along the look-ahead: once it reaches the best
    // r, no later node can be slower.
    const bool boundRises = braking < 0.0f && distMultiplier >= 0.0f;
    float best = 1000.0f;
    // The square root and the positive fudge's product never fall as r grows, so a node whose r is no
    // smaller than the best one's cannot be slower: its root is not taken. Infinity while the best did
    // not come from a root.
    float bestR = std::numeric_limits<float>::infinity();
    const bool rising = fudge > 0.0f;
    const int start = gAILine.mLookAheadStart.Value(), end = gAILine.mLookAheadEnd.Value();
    int node = Wrap(n + direction * start, count);
    for (int i = start; i < end; ++i)
    {
        if (boundRises && leastSq - 2.0f * gAIWork.mDistance[i] * distMultiplier * braking >= bestR)
            break;
        const int next = NextNode(node, direction, count);
        float s = curveSpeeds[static_cast<size_t>(next)];
        for (int k = 0; k < activeCount; ++k)
            if (std::abs(active[k].mPoint - node) <= active[k].mRange)
                s = active[k].mSpeed;
        const float r = s * s - 2.0f * gAIWork.mDistance[i] * distMultiplier * braking;
        if (r >= bestR)
        {
            node = next;
            continue;
        }
        const float v = fudge * (r < 0.0f ? 100000.0f : std::sqrt(r));
        if (v < best)
        {
            best = v;
            bestR = rising && r >= 0.0f ? r : std::numeric_limits<float>::infinity();
            gAIWork.mLimitNode = next;
        }
        node = next;
    }

    float target = std::max(best, gAILine.mClamp.Value());
    if (gAILine.mForceSpeedMult.Value() > 0.1f)
        rider.mSpeedMult = gAILine.mForceSpeedMult.Value();
    target *= rider.mSpeedMult;

    const float dev = std::max(std::fabs(rider.Bike().mTracker.Lateral() - AIDesiredLateral(rider)) -
                                   gAILine.mOffSplineTolerance.Value(),
                               0.0f);
    target *= std::max(1.0f - gAILine.mOffSplineLoss.Value() * dev, gAILine.mOffSplineMin.Value());

    if (InfinitePlaneTestbed())
        target = 300.0f;
    if (rider.Bike().Type() == eBikeType::Human && !gAILine.mAIControlHuman.Value())
        target *= gAILine.mHumanCatchupSpeed.Value();
    gAIWork.mTargetSpeed = target;
}

Vector3 AILinePointAhead(const cAIRider& rider, float distance, float offset)
{
    const int count = rider.Race().mSpline->Count();
    const int n = AIRiddenNode(rider), direction = AIDirection(rider);
    int i = 0;
    while (i < sAIWork::kLookahead && gAIWork.mDistance[i] < distance)
        ++i;
    if (i == sAIWork::kLookahead)
        return LinePointAtNode(rider, Wrap(n + direction * (sAIWork::kLookahead - 1), count), offset);
    if (i == 0)
        return LinePointAtNode(rider, n, offset);
    const float span = gAIWork.mDistance[i] - gAIWork.mDistance[i - 1];
    const float t = span > 0.0f ? (distance - gAIWork.mDistance[i - 1]) / span : 0.0f;
    const Vector3 a = LinePointAtNode(rider, Wrap(n + direction * (i - 1), count), offset);
    const Vector3 b = LinePointAtNode(rider, Wrap(n + direction * i, count), offset);
    return a * (1.0f - t) + b * t;
}

void ComputeAIAimPoints(const cAIRider& rider)
{
    const TrackSpline& spline = *rider.Race().mSpline;
    const KvBike& body = rider.Body();
    const float rem = RiddenSegmentLength(spline, AIRiddenNode(rider), AIDirection(rider)) * AIRiddenFraction(rider);
    for (int k = 0; k < 2; ++k)
    {
        const float d = (1.0f + 0.7f * static_cast<float>(k)) * gAIWork.mLookaheadDistance + rem;
        gAIWork.mAim[k] = AILinePointAhead(rider, d, rider.mLineOffset);
    }
    if (InfinitePlaneTestbed())
    {
        const Vector3 far = body.mPosition + body.mRotation.mRow[2] * 100000.0f;
        gAIWork.mAim[0] = gAIWork.mAim[1] = far;
    }

    const Vector3 dir = SplineDirectionAtBike(rider);
    const Vector3 side = AIFlatSide(dir);
    const Vector3 p0 = AILinePointAhead(rider, 0.0f, rider.mLineOffset);
    const float e = Vector3Dot(body.mPosition - p0, side) * gAILine.mSplineCorrection.Value();
    const float r =
        std::clamp(Vector3Dot(body.mVelocity, side) * gAILine.mSplineCorrectionDifferential.Value(), -2.0f, 2.0f);
    for (Vector3& aim : gAIWork.mAim)
        aim = aim - side * (e + r);
}

void ComputeAISteerDemand(const cAIRider& rider)
{
    const KvBike& body = rider.Body();
    const float g = gAILine.mTurnSpeedMultBase.Value() + gAILine.mTurnSpeedMultScale.Value() * gAIWork.mSpeedFraction;
    float sum = 0.0f;
    for (int k = 0; k < 2; ++k)
    {
        Vector3 to = gAIWork.mAim[k] - body.mPosition;
        to.Normalise();
        sum += Vector3Dot(to, gAIWork.mSideVector) * (1.0f - static_cast<float>(k) * gAILine.mAngleMultStep.Value());
    }
    const float sens = std::max(gAILine.mStrengthSens.Value(), 0.001f);
    // Lateral values count along the spline's side, which may point against the steering side.
    const TrackSplineTracker& tracker = rider.Bike().mTracker;
    const float sign =
        AILateralSign(rider.Race().mSpline->Point(tracker.Node())) * static_cast<float>(AIDirection(rider));
    float v = sign * (tracker.Lateral() - AIDesiredLateral(rider)) / sens;
    if (sum < 0.0f)
        v = -v;
    const float inside = gAILine.mStrengthInside.Value(), on = gAILine.mStrengthOn.Value(),
                outside = gAILine.mStrengthOutside.Value();
    if (v > 0.0f)
        gAIWork.mSteerDemand = sum * (on + std::min(v, 1.0f) * (inside - on)) * g;
    else
        gAIWork.mSteerDemand = sum * (on - std::max(v, -1.0f) * (outside - on)) * g;
}
