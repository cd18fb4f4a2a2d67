#include "race/track_spline.h"

#include "storage/files/handles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr int kCurvatureReach = 5;         ///< Nodes behind and ahead for the turn angle
constexpr float kMaxSegmentLength = 10.0f; ///< A longer segment is a gap in the spline and counts 0

Vector3 ReadVector(Loader& loader)
{
    const float x = loader.ReadFloat();
    const float y = loader.ReadFloat();
    const float z = loader.ReadFloat();
    return {x, y, z};
}

float FlatDistance(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

Matrix43 sSplinePoint::Frame() const
{
    Matrix43 frame;
    frame.Row(0) = mSide;
    frame.Row(1) = mUp;
    frame.Row(2) = mForward;
    frame.Translation() = mPosition;
    return frame;
}

bool TrackSpline::Read(Loader& loader)
{
    mPoints.clear();
    const uint32_t bytes = loader.Remaining();
    if (bytes == 0 || bytes % kSplinePointBytes != 0)
        return false;
    const uint32_t count = bytes / kSplinePointBytes;
    mPoints.resize(count);
    for (sSplinePoint& point : mPoints)
    {
        point.mPosition = ReadVector(loader);
        point.mLapFraction = loader.ReadFloat();
        point.mForward = ReadVector(loader);
        point.mLeftExtent = loader.ReadFloat();
        point.mSide = ReadVector(loader);
        point.mRightExtent = loader.ReadFloat();
        point.mUp = ReadVector(loader);
        point.mRacingLine = loader.ReadFloat();
        point.mSecondPoint = ReadVector(loader);
        point.mTurnId = static_cast<int32_t>(loader.ReadU32());
        for (float& reserved : point.mReserved)
            reserved = loader.ReadFloat();
    }
    if (loader.Error() != VesError::OK)
    {
        mPoints.clear();
        return false;
    }
    BuildDerived();
    return true;
}

bool TrackSpline::ReadTurns(Loader& loader)
{
    mTurns.clear();
    const uint32_t count = loader.ReadU32();
    constexpr uint32_t kTurnBytes = 16;
    if (loader.Error() != VesError::OK || count > loader.Remaining() / kTurnBytes)
        return false;
    mTurns.resize(count);
    for (sTrackTurn& turn : mTurns)
    {
        turn.mStart = static_cast<int32_t>(loader.ReadU32());
        turn.mApex = static_cast<int32_t>(loader.ReadU32());
        turn.mEnd = static_cast<int32_t>(loader.ReadU32());
        turn.mType = static_cast<int32_t>(loader.ReadU32());
        const auto inSpline = [this](int32_t i) { return i >= 0 && i < Count(); };
        if (!inSpline(turn.mStart) || !inSpline(turn.mApex) || !inSpline(turn.mEnd) || turn.mType < 1 ||
            turn.mType > 18)
        {
            mTurns.clear();
            return false;
        }
    }
    return loader.Error() == VesError::OK;
}

void TrackSpline::SetPoints(std::vector<sSplinePoint> points)
{
    mPoints = std::move(points);
    BuildDerived();
}

void TrackSpline::BuildDerived()
{
    const int n = Count();
    mCurvature.assign(static_cast<size_t>(n), 0.0f);
    mSegmentLength.assign(static_cast<size_t>(n), 0.0f);
    mDistance.assign(static_cast<size_t>(n), 0.0f);
    mLength = 0.0f;
    float previous = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const Vector3& behind = Point((i - kCurvatureReach % n + n) % n).mSecondPoint;
        const Vector3& here = Point(i).mSecondPoint;
        const Vector3& ahead = Point((i + kCurvatureReach) % n).mSecondPoint;
        const float ax = here.x - behind.x, az = here.z - behind.z;
        const float bx = ahead.x - here.x, bz = ahead.z - here.z;
        const float lengths = std::sqrt((ax * ax + az * az) * (bx * bx + bz * bz));
        const float sine = lengths > 0.0f ? std::fabs(ax * bz - az * bx) / lengths : 0.0f;
        const float curvature = std::min(sine / 2.0f, 1.0f);
        mCurvature[static_cast<size_t>(i)] = i == 0 ? curvature : (curvature + previous) / 2.0f;
        previous = mCurvature[static_cast<size_t>(i)];

        const float length = Vector3Length(Point((i + 1) % n).mPosition - Point(i).mPosition);
        mSegmentLength[static_cast<size_t>(i)] = length > kMaxSegmentLength ? 0.0f : length;
        mDistance[static_cast<size_t>(i)] = mLength;
        mLength += mSegmentLength[static_cast<size_t>(i)];
    }
}

int TrackSpline::NearestPoint(const Vector3& position) const
{
    int best = 0;
    float bestDistance = -1.0f;
    for (int i = 0; i < Count(); ++i)
    {
        const float d = (Point(i).mPosition - position).LengthSq();
        if (bestDistance < 0.0f || d < bestDistance)
            best = i, bestDistance = d;
    }
    return best;
}

int TrackSpline::NearestPointNear(const Vector3& position, int start, int maxSteps) const
{
    const int n = Count();
    const auto distance = [&](int i) { return (Point(i).mPosition - position).LengthSq(); };
    int best = start;
    float bestDistance = distance(start);
    // Walk each way while the nodes come closer: the nearest node of the stretch the bike is on.
    for (int direction : {1, -1})
    {
        int at = start;
        float atDistance = distance(start);
        for (int step = 0; step < maxSteps && step < n; ++step)
        {
            const int next = (at + direction + n) % n;
            const float nextDistance = distance(next);
            if (!(nextDistance < atDistance))
                break;
            at = next;
            atDistance = nextDistance;
        }
        if (atDistance < bestDistance)
            best = at, bestDistance = atDistance;
    }
    return best;
}

float TrackSpline::FractionAlong(int i, const Vector3& position) const
{
    const Vector3 a = Point(i).mPosition;
    const Vector3 segment = Point((i + 1) % Count()).mPosition - a;
    const float lengthSq = segment.LengthSq();
    if (lengthSq <= 0.0f)
        return 0.0f;
    return std::clamp(Vector3Dot(position - a, segment) / lengthSq, 0.0f, 1.0f);
}

float TrackSpline::Lateral(int i, const Vector3& position) const
{
    return Vector3Dot(position - Point(i).mPosition, Point(i).mSide);
}

float TrackSpline::DistanceAt(int i, float fraction) const
{
    return mDistance[static_cast<size_t>(i)] + fraction * mSegmentLength[static_cast<size_t>(i)];
}

void TrackSplineTracker::Update(const Vector3& position, int)
{
    const TrackSpline& spline = *mSpline;
    if (spline.Count() == 0)
        return;
    int node;
    const bool near = mSearched && FlatDistance(spline.Point(mSegment).mPosition, position) < kLocalRange;
    if (near)
        node = spline.NearestPointNear(position, mSegment, spline.Count());
    else
        node = spline.NearestPoint(position);
    Locate(node, position);
    mSearched = true;
}

float TrackSplineTracker::Search(const Vector3& position, int flags)
{
    Update(position, flags);
    return mSpline->Count() ? mSpline->DistanceAt(mSegment, mFraction) : 0.0f;
}

void TrackSplineTracker::Locate(int node, const Vector3& position)
{
    const TrackSpline& spline = *mSpline;
    const int n = spline.Count();
    // The nearest node may lie just past the point: then the point is on the segment before it.
    const int previous = (node - 1 + n) % n;
    if (n > 1 && spline.FractionAlong(previous, position) < 1.0f && spline.FractionAlong(node, position) <= 0.0f)
        node = previous;
    mSegment = node;
    mFraction = spline.FractionAlong(node, position);
    const sSplinePoint& point = spline.Point(node);
    const float lateral = spline.Lateral(node, position);
    const float extent = lateral < 0.0f ? -point.mLeftExtent : point.mRightExtent;
    mLateral = extent > 0.0f ? lateral / extent : (lateral == 0.0f ? 0.0f : (lateral < 0.0f ? -2.0f : 2.0f));
    const float length = spline.Length();
    const float along = length > 0.0f ? spline.DistanceAt(node, mFraction) / length : 0.0f;
    mLapPosition = static_cast<uint16_t>(static_cast<int64_t>(along * 65536.0f) & 0xFFFF);
}

uint16_t TrackSpline::StartLapPosition() const
{
    if (mStartSegment >= Count() || mLength <= 0.0f)
        return 0;
    return static_cast<uint16_t>(static_cast<int64_t>(DistanceAt(mStartSegment, 0.0f) / mLength * 65536.0f) & 0xFFFF);
}
