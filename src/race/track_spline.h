#pragma once
// The track's centre spline: one node per few metres along the track, each with its frame, its extents
// to the left and right of the centre and its fraction of the lap. Trackers find where a world point
// lies on it, searching near their last answer first.
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Loader;

/// One node as stored in the ".spline" file: 23 little-endian floats (92 bytes), see docs/formats.md.
struct sSplinePoint
{
    Vector3 mPosition;         ///< Floats 0..2
    float mLapFraction = 0.0f; ///< Float 3: 0 at the line .. 1
    Vector3 mForward;          ///< Floats 4..6, unit length
    float mLeftExtent = 0.0f;  ///< Float 7: metres, 0 or less
    Vector3 mSide;             ///< Floats 8..10, unit length, pointing right
    float mRightExtent = 0.0f; ///< Float 11: metres, 0 or more
    Vector3 mUp;               ///< Floats 12..14
    float mRacingLine = 0.0f;  ///< Float 15: lateral offset of the racing line, -1..1
    Vector3 mSecondPoint;      ///< Floats 16..18: a point ahead, for curvature and lengths
    int32_t mTurnId = -1;      ///< Float slot 19 holds an integer: the turn, negative for none
    float mReserved[3] = {};   ///< Floats 20..22

    /// Rows side, up, forward, position.
    Matrix43 Frame() const;
};
inline constexpr uint32_t kSplinePointBytes = 92;

/// A turn of the ".spline_turns" file.
struct sTrackTurn
{
    int32_t mStart = 0, mApex = 0, mEnd = 0; ///< Spline points
    int32_t mType = 0;                       ///< 1..18
};

class TrackSpline
{
public:
    /// Reads a whole ".spline" file; false for a file that is empty, not a whole number of points, or
    /// short. Builds the curvature and segment lengths.
    bool Read(Loader& loader);
    /// Reads a ".spline_turns" file: a 32-bit count, then the turns; false when it is damaged.
    bool ReadTurns(Loader& loader);
    /// For tests and tools: takes the points as they are.
    void SetPoints(std::vector<sSplinePoint> points);
    /// For tests and tools: takes the turns as they are.
    void SetTurns(std::vector<sTrackTurn> turns) { mTurns = std::move(turns); }

    int Count() const { return static_cast<int>(mPoints.size()); }
    const sSplinePoint& Point(int i) const { return mPoints[static_cast<size_t>(i)]; }
    float Curvature(int i) const { return mCurvature[static_cast<size_t>(i)]; }
    float SegmentLength(int i) const { return mSegmentLength[static_cast<size_t>(i)]; }
    float Length() const { return mLength; } ///< Metres round the lap
    /// Metres from node 0 to a fraction along segment i.
    float DistanceAt(int i, float fraction) const;
    const std::vector<sTrackTurn>& Turns() const { return mTurns; }

    /// The segment from the start line's node; the race measures laps from it.
    uint16_t StartSegment() const { return mStartSegment; }
    void SetStartSegment(uint16_t segment) { mStartSegment = segment; }
    /// The start line's position round the lap, 0..65535 from node 0.
    uint16_t StartLapPosition() const;

    /// The node nearest to a point among all of them.
    int NearestPoint(const Vector3& position) const;
    /// The nearest node reached from a start node by walking each way, at most maxSteps nodes, while the
    /// nodes come closer to the point.
    int NearestPointNear(const Vector3& position, int start, int maxSteps) const;
    /// Fraction 0..1 of a point's projection along the segment from node i to node i + 1.
    float FractionAlong(int i, const Vector3& position) const;
    /// Signed lateral distance of a point from node i's centre, metres, positive to the right.
    float Lateral(int i, const Vector3& position) const;

private:
    void BuildDerived();

    std::vector<sSplinePoint> mPoints;
    std::vector<float> mCurvature;
    std::vector<float> mSegmentLength;
    std::vector<float> mDistance; ///< From node 0 to each node
    std::vector<sTrackTurn> mTurns;
    float mLength = 0.0f;
    uint16_t mStartSegment = 0;
};

/// Finds a world point on a spline. A fresh tracker stands on segment 0 with no previous search.
class TrackSplineTracker
{
public:
    explicit TrackSplineTracker(const TrackSpline& spline) : mSpline(&spline) {}

    /// Moves to the segment nearest the point: a local search from the last segment while the point
    /// is within kLocalRange metres of it, else a search of the whole spline.
    void Update(const Vector3& position, int flags = 0);
    /// As Update; returns the distance along the track from node 0, metres.
    float Search(const Vector3& position, int flags = 0);

    uint16_t Segment() const { return static_cast<uint16_t>(mSegment); }
    int Node() const { return mSegment; }
    float Fraction() const { return mFraction; } ///< Along the current segment, 0..1
    float Lateral() const { return mLateral; }   ///< -1 at the left extent .. +1 at the right one
    /// Position round the lap, 0..65535, counted from node 0.
    uint16_t LapPosition() const { return mLapPosition; }
    const TrackSpline& Spline() const { return *mSpline; }

    static constexpr float kLocalRange = 200.0f;

    /// What a replay keyframe keeps of the tracker: its next search starts from the same segment.
    struct sState
    {
        int32_t mSegment = 0;
        bool mSearched = false;
        float mFraction = 0.0f;
        float mLateral = 0.0f;
        uint16_t mLapPosition = 0;
    };
    sState State() const { return {mSegment, mSearched, mFraction, mLateral, mLapPosition}; }
    /// A segment outside the spline is not taken.
    void Restore(const sState& state)
    {
        if (state.mSegment < 0 || state.mSegment >= mSpline->Count())
            return;
        mSegment = state.mSegment;
        mSearched = state.mSearched;
        mFraction = state.mFraction;
        mLateral = state.mLateral;
        mLapPosition = state.mLapPosition;
    }

private:
    void Locate(int node, const Vector3& position);

    const TrackSpline* mSpline;
    int mSegment = 0;
    bool mSearched = false;
    float mFraction = 0.0f;
    float mLateral = 0.0f;
    uint16_t mLapPosition = 0;
};
