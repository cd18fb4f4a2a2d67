#include "race/race_progress.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int64_t kUnitsPerTimingPoint = kLapUnits / kTimingPointsPerLap;

/// The shortest signed move from one lap position to another, -32768..32767.
int32_t WrappedDelta(uint16_t from, uint16_t to)
{
    return static_cast<int16_t>(static_cast<uint16_t>(to - from));
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void RecordPassingTimes(sRaceProgress& bike, int64_t from, int64_t to, int32_t frame)
{
    if (to < 0)
        return;
    const int64_t first = std::max<int64_t>(0, FloorDiv(from, kUnitsPerTimingPoint) + 1);
    const int64_t last = to / kUnitsPerTimingPoint;
    if (last >= static_cast<int64_t>(bike.mPassFrames.size()))
        bike.mPassFrames.resize(static_cast<size_t>(last + 1), kNoTime);
    for (int64_t point = first; point <= last; ++point)
        if (bike.mPassFrames[static_cast<size_t>(point)] == kNoTime)
            bike.mPassFrames[static_cast<size_t>(point)] = frame;
}

void PassSplits(sRaceProgress& bike, int64_t lapStart, int32_t frame, const sRaceRules& rules)
{
    // The grid behind the line is no lap: its split points were never raced to.
    if (bike.mLap < 1)
        return;
    sSplitProgress& splits = bike.mSplits;
    while (splits.mNext < rules.mSplitCount && bike.mHighWater >= lapStart + rules.mSplit[splits.mNext])
    {
        const int32_t time = frame - bike.mLaps.mLapStartFrame;
        splits.mTime[splits.mNext] = time;
        if (!bike.mLaps.mLapInvalid && bike.mLap >= 1 &&
            (splits.mBest[splits.mNext] == kNoTime || time < splits.mBest[splits.mNext]))
            splits.mBest[splits.mNext] = time;
        splits.mLastPassed = splits.mNext++;
    }
}

void Finish(sRaceProgress& bike, int32_t frame)
{
    bike.mFinished = true;
    bike.mFinishFrame = frame;
    bike.mRaceTime = frame + bike.mLaps.mPenaltySteps;
}

void CompleteLap(sRaceProgress& bike, int32_t frame, bool leaderFinished, const sRaceRules& rules)
{
    sLapRecord& laps = bike.mLaps;
    laps.mLineCrossed = true;
    if (bike.mLap < 1 && laps.mLapStartFrame == kNoTime)
        laps.mLapStartFrame = frame; // the run-up to a flying lap: the clock starts at the line
    else if (bike.mLap >= 1)
    {
        const int32_t time = frame - laps.mLapStartFrame;
        laps.mPreviousLap = laps.mLastLap;
        laps.mRawLastLap = time;
        laps.mLastLap = laps.mLapInvalid ? kNoTime : time;
        if (laps.mLastLap != kNoTime && (laps.mBestLap == kNoTime || time < laps.mBestLap))
            laps.mBestLap = time;
        laps.mLapStartFrame = frame;
    }
    // A standing start's first lap is timed from the start, not from the first crossing of the line.
    laps.mTimingActive = true;
    laps.mLapInvalid = false;
    bike.mSplits.mNext = 0;
    ++bike.mLap;
    const bool lapsDone = rules.LapsFinish() && bike.mLap > rules.mLapTarget;
    // Only a race of laps brings the others home at the line after the leader; the other ends stop them
    // all in one step.
    if (lapsDone || (leaderFinished && bike.mLap > 1 && rules.LapsFinish()))
        Finish(bike, frame);
}

void StopWhereItStands(sRaceProgress& bike, int32_t frame)
{
    if (bike.mFinished)
        return;
    Finish(bike, frame);
    bike.mFinishedByClock = true;
}

void StopByClock(sRaceProgress& bike, int32_t frame, const sRaceRules& rules)
{
    if (rules.mTimeLimitFrame != kNoTime && frame >= rules.mTimeLimitFrame)
        StopWhereItStands(bike, frame);
}

void ForgetDistanceHistory(sRaceProgress& bike)
{
    bike.mDistanceSamples.fill(bike.mDistance);
    bike.mNextSample = 0;
    bike.mStepsToSample = 0;
}

/// Samples the distance every spacing of steps; true while the bike stands further back than it was at the
/// oldest sample by the rule's loss.
bool LostGround(sRaceProgress& bike, const sRaceRules& rules)
{
    if (--bike.mStepsToSample <= 0)
    {
        bike.mStepsToSample = rules.mSampleSpacing;
        bike.mDistanceSamples[size_t(bike.mNextSample)] = bike.mDistance;
        bike.mNextSample = (bike.mNextSample + 1) % kDistanceSamples;
    }
    const int64_t oldest = bike.mDistanceSamples[size_t(bike.mNextSample)];
    return bike.mDistance - oldest < -int64_t{LapUnitsOf(rules.mBackwardLoss, rules)};
}

void CreditMove(sRaceProgress& bike, int32_t delta, int32_t frame, bool leaderFinished, const sRaceRules& rules)
{
    // A jump further than a bike can travel in a step is a cut across the infield (or a lost tracker):
    // the distance is not credited and the lap will not count.
    if (std::abs(delta) > LapUnitsOf(rules.mMaxCreditedStep, rules))
    {
        bike.mCornerCut = true;
        bike.mLaps.mLapInvalid = true;
        return;
    }
    const int64_t before = bike.mHighWater;
    bike.mDistance += delta;
    bike.mBackwardSteps = delta < 0 ? bike.mBackwardSteps + 1 : 0;
    bike.mWrongWay = bike.mBackwardSteps >= rules.mWrongWaySteps;
    if (rules.mNoBackwardRiders && LostGround(bike, rules))
        bike.mWrongWay = true;
    if (bike.mDistance <= bike.mHighWater)
        return; // Riding back over ground already covered earns nothing, the line included.
    bike.mHighWater = bike.mDistance;
    RecordPassingTimes(bike, before, bike.mHighWater, frame);

    // Laps are counted from the furthest distance: reversing over the line and crossing it again
    // cannot count a lap twice.
    while (!bike.mFinished && bike.mHighWater >= int64_t{bike.mLap} * kLapUnits)
    {
        PassSplits(bike, int64_t{bike.mLap - 1} * kLapUnits, frame, rules);
        CompleteLap(bike, frame, leaderFinished, rules);
    }
    if (!bike.mFinished)
        PassSplits(bike, int64_t{bike.mLap - 1} * kLapUnits, frame, rules);
}

} // namespace

int32_t LapUnitsOf(float metres, const sRaceRules& rules)
{
    if (rules.mTrackLength <= 0.0f)
        return 0;
    return static_cast<int32_t>(std::lround(metres / rules.mTrackLength * kLapUnits));
}

void PlaceAtStart(sRaceProgress& bike, uint16_t lapPosition, bool behindLine, int32_t frame)
{
    const int32_t grid = bike.mGridIndex;
    bike = sRaceProgress{};
    bike.mGridIndex = grid;
    bike.mLapPosition = lapPosition;
    bike.mDistance = behindLine ? int64_t{lapPosition} - kLapUnits : int64_t{lapPosition};
    bike.mHighWater = bike.mDistance;
    bike.mStartDistance = bike.mDistance;
    bike.mLap = behindLine ? 0 : 1;
    bike.mStartLap = bike.mLap;
    // Placed before the start (the race frames count up to 0 at the lights), its first lap is timed from
    // the start.
    bike.mLaps.mLapStartFrame = std::max(frame, 0);
    bike.mLaps.mTimingActive = bike.mLap >= 1;
    ForgetDistanceHistory(bike);
}

void PlaceForFlyingLap(sRaceProgress& bike, uint16_t lapPosition, int32_t frame)
{
    const bool behindLine = lapPosition >= kLapUnits / 2;
    PlaceAtStart(bike, lapPosition, behindLine, frame);
    if (behindLine)
        bike.mLaps.mLapStartFrame = kNoTime;
}

void Reposition(sRaceProgress& bike, uint16_t lapPosition)
{
    // The count follows a bike put back, and never one put further on than it has ridden.
    bike.mDistance = std::min(bike.mDistance + WrappedDelta(bike.mLapPosition, lapPosition), bike.mHighWater);
    bike.mLapPosition = lapPosition;
    bike.mLaps.mLapInvalid = true;
    bike.mBackwardSteps = 0;
    bike.mWrongWay = false;
    ForgetDistanceHistory(bike);
}

void StepProgress(sRaceProgress& bike, uint16_t lapPosition, bool offTrack, int32_t frame, bool leaderFinished,
                  const sRaceRules& rules)
{
    bike.mLaps.mLineCrossed = false;
    bike.mCornerCut = false;
    bike.mOffTrack = offTrack;
    if (offTrack)
        ++bike.mOffTrackSteps;
    const int32_t delta = WrappedDelta(bike.mLapPosition, lapPosition);
    bike.mLapPosition = lapPosition;
    if (bike.mFinished)
        return; // The order and the times are frozen; the bike rides on to the pit.
    CreditMove(bike, delta, frame, leaderFinished, rules);
    // The clock stops a bike after its last step has been credited, wherever it is.
    StopByClock(bike, frame, rules);
}

bool StopAtDistance(const std::vector<sRaceProgress*>& bikes, int32_t frame, const sRaceRules& rules)
{
    if (rules.mEnd != eRaceEndRule::Distance)
        return false;
    const int64_t distance = int64_t{rules.mLapTarget} * kLapUnits;
    bool reached = false;
    for (const sRaceProgress* bike : bikes)
        reached |= !bike->mFinished && bike->mHighWater - bike->mStartDistance >= distance;
    if (reached)
        EndRunWhereTheyStand(bikes, frame);
    return reached;
}

void EndRunWhereTheyStand(const std::vector<sRaceProgress*>& bikes, int32_t frame)
{
    for (sRaceProgress* bike : bikes)
        StopWhereItStands(*bike, frame);
}

namespace
{

/// The distance a bike is ranked by: frozen at the line for bikes that finished there, where the clock
/// stopped them for the others.
int64_t RankDistance(const sRaceProgress& bike)
{
    if (bike.mFinishedByClock)
        return bike.mHighWater;
    return bike.mFinished ? int64_t{bike.mLap - 1} * kLapUnits : bike.mDistance;
}

/// The frame the bike reached its ranked distance; later arrivals rank behind.
int32_t ArrivalFrame(const sRaceProgress& bike)
{
    if (bike.mFinished && !bike.mFinishedByClock)
        return bike.mFinishFrame;
    const int64_t point = bike.mHighWater / kUnitsPerTimingPoint;
    if (bike.mHighWater < 0 || point >= static_cast<int64_t>(bike.mPassFrames.size()))
        return 0;
    return bike.mPassFrames[static_cast<size_t>(point)];
}

bool RanksAhead(const sRaceProgress& a, const sRaceProgress& b)
{
    const int64_t da = RankDistance(a), db = RankDistance(b);
    if (da != db)
        return da > db;
    if (a.mFinished != b.mFinished)
        return a.mFinished;
    const int32_t fa = ArrivalFrame(a), fb = ArrivalFrame(b);
    if (fa != fb)
        return fa < fb;
    return a.mGridIndex < b.mGridIndex;
}

} // namespace

void UpdateStandings(const std::vector<sRaceProgress*>& bikes, std::vector<int>& order)
{
    order.resize(bikes.size());
    for (size_t i = 0; i < bikes.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return RanksAhead(*bikes[static_cast<size_t>(a)], *bikes[static_cast<size_t>(b)]);
    });
    for (size_t place = 0; place < order.size(); ++place)
    {
        sRaceProgress& bike = *bikes[static_cast<size_t>(order[place])];
        bike.mPosition = static_cast<int32_t>(place);
        if (!bike.mClassified)
            bike.mClassification = static_cast<int32_t>(place);
        bike.mClassified = bike.mFinished;
    }
}

void UpdateStandings(std::vector<sRaceProgress>& bikes, std::vector<int>& order)
{
    std::vector<sRaceProgress*> pointers;
    pointers.reserve(bikes.size());
    for (sRaceProgress& bike : bikes)
        pointers.push_back(&bike);
    UpdateStandings(pointers, order);
}

int32_t GapToBike(const sRaceProgress& ahead, const sRaceProgress& bike)
{
    if (bike.mHighWater < 0)
        return 0;
    const int64_t point = bike.mHighWater / kUnitsPerTimingPoint;
    const auto at = [point](const sRaceProgress& p) {
        return point < static_cast<int64_t>(p.mPassFrames.size()) ? p.mPassFrames[static_cast<size_t>(point)] : kNoTime;
    };
    const int32_t mine = at(bike), theirs = at(ahead);
    if (mine == kNoTime || theirs == kNoTime)
        return 0;
    return std::max(0, mine - theirs);
}

int32_t LapsBehind(const sRaceProgress& ahead, const sRaceProgress& bike)
{
    const int64_t gap = RankDistance(ahead) - RankDistance(bike);
    return gap > 0 ? static_cast<int32_t>(gap / kLapUnits) : 0;
}
