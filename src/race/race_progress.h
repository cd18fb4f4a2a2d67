#pragma once
// Race progress: laps, lap times, splits, passing times and the running order. It works on the
// position round the lap that a bike's spline tracker gives (0..65535 from the start line) and holds
// no pointer to the bike, so the rules can be run and tested on their own. docs/race-rules.md states
// the rules.
#include "data/split_times.h"

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int32_t kLapUnits = 65536;    ///< Lap-position units per lap
inline constexpr int kTimingPointsPerLap = 64; ///< Passing times are kept at these points of a lap
inline constexpr int32_t kNoTime = -1;
inline constexpr int kDistanceSamples = 4; ///< The distance history of the no-riding-backwards rule

/// What ends a bike's race.
enum class eRaceEndRule : int32_t
{
    Laps,     ///< Crossing the line after the lap target
    Distance, ///< The leader covering the lap target's distance stops every bike where it stands
    Clock,    ///< The time limit stops every bike where it stands (mTimeLimitFrame)
    Event,    ///< Only the session's own end (EndRunWhereTheyStand)
    Never,    ///< Nothing: the race runs until it is left
};

/// What the race needs to know of the track and the session.
struct sRaceRules
{
    float mTrackLength = 1.0f;     ///< Metres round the lap
    int32_t mLapTarget = 3;        ///< Laps of the race; finished when the lap count is above it
    float mMaxCreditedStep = 8.0f; ///< Metres; a bigger jump along the lap in one step is not credited
    int32_t mWrongWaySteps = 60;   ///< Steps of going backwards before the wrong-way flag rises
    /// No riding backwards: the wrong-way flag also rises while a bike has lost ground over its recent
    /// history, so that going back now and then between forward steps cannot keep it in the others' way.
    bool mNoBackwardRiders = false;
    int32_t mSampleSpacing = 15;           ///< Steps between two samples of the distance history
    float mBackwardLoss = 2.0f;            ///< Metres lost over the history that mark a bike as riding backwards
    int32_t mSplitCount = 0;               ///< Split points in use, 0..4
    uint16_t mSplit[kMaxSplitPoints] = {}; ///< Lap positions of the split points, from the line
    /// A race against the clock ends for every bike at this race frame, and the lap target ends nothing;
    /// kNoTime for a race of laps.
    int32_t mTimeLimitFrame = kNoTime;
    eRaceEndRule mEnd = eRaceEndRule::Laps;

    /// The lap target finishes a bike at the line.
    bool LapsFinish() const { return mEnd == eRaceEndRule::Laps && mTimeLimitFrame == kNoTime; }
};

/// One bike's lap times, in race steps.
struct sLapRecord
{
    int32_t mLapStartFrame = 0;    ///< When the running lap began
    int32_t mLastLap = kNoTime;    ///< -1 when it did not count
    int32_t mRawLastLap = kNoTime; ///< The last lap as ridden, counted or not
    int32_t mBestLap = kNoTime;
    int32_t mPreviousLap = kNoTime; ///< The lap before the last one
    bool mLapInvalid = false;       ///< The running lap will not count (a cut, a crash, a reposition)
    bool mTimingActive = false;     ///< Set from the first lap on
    bool mLineCrossed = false;      ///< Set in the step that completed a lap
    int32_t mPenaltySteps = 0;      ///< Added to the race time at the finish
};

/// Split times of the running lap.
struct sSplitProgress
{
    int32_t mNext = 0;                                                     ///< The next split to pass this lap
    int32_t mTime[kMaxSplitPoints] = {kNoTime, kNoTime, kNoTime, kNoTime}; ///< This lap, steps from the lap start
    int32_t mBest[kMaxSplitPoints] = {kNoTime, kNoTime, kNoTime, kNoTime}; ///< Own best per split
    int32_t mLastPassed = -1; ///< The split passed most recently, -1 for none
};

/// The progress of one bike.
struct sRaceProgress
{
    int32_t mGridIndex = 0;
    int64_t mDistance = 0;     ///< Credited lap units from the line; negative before the first crossing
    int64_t mHighWater = 0;    ///< The furthest credited distance so far
    uint16_t mLapPosition = 0; ///< Where the tracker last was, from the line
    int32_t mLap = 0;          ///< 0 on the grid behind the line, 1 on the first lap...
    int32_t mStartLap = 0;
    int64_t mStartDistance = 0; ///< The distance where the bike started the run
    bool mFinished = false;
    bool mFinishedByClock = false; ///< Stopped by the time limit, where it was, not at the line
    int32_t mFinishFrame = kNoTime;
    int32_t mRaceTime = kNoTime; ///< Steps from the start to the finish, penalties included
    int32_t mBackwardSteps = 0;
    bool mWrongWay = false;
    /// The distance a sample spacing apart, the oldest at mNextSample (no riding backwards only).
    std::array<int64_t, kDistanceSamples> mDistanceSamples{};
    int32_t mNextSample = 0;
    int32_t mStepsToSample = 0;
    bool mOffTrack = false;
    int32_t mOffTrackSteps = 0;  ///< Steps off the track, this race
    bool mCornerCut = false;     ///< Set in a step whose jump was not credited
    int32_t mPosition = 0;       ///< Running order, 0 = leader
    int32_t mClassification = 0; ///< Frozen once finished
    bool mClassified = false;    ///< The classification is final
    sLapRecord mLaps;
    sSplitProgress mSplits;
    std::vector<int32_t> mPassFrames; ///< The frame each timing point was first reached, from the line

    bool HasFinishedRace(const sRaceRules& rules) const
    {
        return rules.LapsFinish() ? mLap > rules.mLapTarget : mFinished;
    }
};

/// Lap units of a number of metres.
int32_t LapUnitsOf(float metres, const sRaceRules& rules);

/// Puts a bike at the start: behind the line it begins on lap 0, ahead of it (a rolling start) on lap 1.
/// A frame before the race's frame 0 times the first lap from frame 0.
void PlaceAtStart(sRaceProgress& bike, uint16_t lapPosition, bool behindLine, int32_t frame);
/// Puts a bike on the run-up to a flying lap: behind the line (the back half of the lap) it is on lap 0,
/// untimed, and its first crossing starts the first lap's clock; on the front half it is on lap 1.
void PlaceForFlyingLap(sRaceProgress& bike, uint16_t lapPosition, int32_t frame);
/// Moves the bike to where it is put back: a move back is followed, a move on is not credited beyond the
/// furthest distance ridden; the running lap will not count.
void Reposition(sRaceProgress& bike, uint16_t lapPosition);
/// One race step: the tracker's lap position, whether the bike is outside the track's extents, and
/// whether the leader has finished (then this bike finishes at the line too).
void StepProgress(sRaceProgress& bike, uint16_t lapPosition, bool offTrack, int32_t frame, bool leaderFinished,
                  const sRaceRules& rules);

/// After every bike's step: in a race run over a distance, once a bike has ridden the lap target's laps
/// from where it started, every bike still running finishes where it stands. True when that happened this step.
bool StopAtDistance(const std::vector<sRaceProgress*>& bikes, int32_t frame, const sRaceRules& rules);
/// The session ends now: every bike still running finishes where it stands, ranked by what it covered.
void EndRunWhereTheyStand(const std::vector<sRaceProgress*>& bikes, int32_t frame);

/// Sorts the bikes into the running order and sets their positions; finished bikes keep their
/// classification. The order is written leader first into order (indices into bikes).
void UpdateStandings(const std::vector<sRaceProgress*>& bikes, std::vector<int>& order);
void UpdateStandings(std::vector<sRaceProgress>& bikes, std::vector<int>& order);
/// Race steps behind the leader at the last timing point that this bike has reached; 0 for the leader
/// or when the leader has no time there.
int32_t GapToBike(const sRaceProgress& ahead, const sRaceProgress& bike);
/// Whole laps this bike is behind another.
int32_t LapsBehind(const sRaceProgress& ahead, const sRaceProgress& bike);
