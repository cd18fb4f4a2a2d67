#pragma once
// The stunt scoring of arcade races: each bike runs a chain of points per kind of event (a wheelie, a
// jump, a clean section...), banked into its total a moment after the event ends and lost in a crash,
// while a time limit runs that every human lap extends. docs/race-rules.md states the rules.
//
// The record reads what it needs of its bike through sArcadeBikeState, filled by the race step, so that
// the rules run and are tested without a physics bike.
#include <array>
#include <cstdint>
#include <span>

class IArcadePoints;

enum class eArcadeEvent : int32_t
{
    FinishPosition,
    CleanSection,
    Wheelie,
    Endo,
    Powerslide,
    Burnout,
    Overtake,
    Jump,
    Kill, ///< A bike this one hit crashed
    TimeUp,
    Count
};
inline constexpr int kArcadeEvents = int(eArcadeEvent::Count);
inline constexpr int32_t kArcadeNoBike = -1;

/// What the scoring reads of its bike in one step.
struct sArcadeBikeState
{
    bool mScoringSurface = true; ///< Both wheels on surfaces that score (track, kerb, jumps, pit lane)
    bool mCrashed = false;
    bool mCollided = false; ///< The bike or its rider hit something this step
    bool mHidden = false;
    bool mFinished = false;
    bool mHuman = false; ///< Human or human_net
    bool mWheelie = false;
    bool mEndo = false;
    bool mPowerslide = false;
    bool mBurnout = false;
    bool mAirborne = false; ///< Neither wheel touches
    int32_t mSection = 0;   ///< The split counter: grows by one at each split point and at the line
    int32_t mPosition = 0;  ///< Running order, 0 = leader
    int32_t mLap = 0;
    int32_t mFinishPosition = 0;      ///< Classification, read once finished
    int32_t mBikeHit = kArcadeNoBike; ///< The other bike hit this step, by index
};

/// What the scoring reads of the race in one step.
struct sArcadeRaceState
{
    int32_t mFrame = 0;
    int32_t mLapTarget = 3;
    bool mAnyFinished = false;      ///< A bike has finished the race
    bool mStunt = true;             ///< The stunt scoring is on (the lap time only extends the limit then)
    bool mTurbo = false;            ///< The turbo cheat halves the time each lap adds
    int32_t mLapTime = 0;           ///< Seconds each human lap adds (ArcadeLapTime of the track)
    std::span<const bool> mCrashed; ///< Every bike's crashed flag, by index
    int32_t* mHumanLap = nullptr;   ///< The lap last counted for any human bike; 1 after the reset
};

class cArcadeScore
{
public:
    /// Back to the start of a race; the time limit becomes limitFrame.
    void Reset(int32_t section, int32_t limitFrame);
    /// The bike hit another one: it becomes a kill if that bike crashes within 120 steps.
    void NoteHit(int32_t other, bool otherCrashed);

    std::array<bool, kArcadeEvents> mActive{};
    std::array<int32_t, kArcadeEvents> mHold{};
    std::array<float, kArcadeEvents> mChain{}; ///< mChain[TimeUp] is 1 while the time has run out
    std::array<int32_t, kArcadeEvents> mBanked{};
    std::array<int32_t, kArcadeEvents> mLost{};
    int32_t mTotal = 0;
    IArcadePoints* mOverlay = nullptr; ///< The view that shows this bike's points; may be none
    bool mClean = true;
    int32_t mLastSection = 0;
    int32_t mLastPosition = -1;
    int32_t mLastLap = 0;
    int32_t mCleanValue = 0;
    int32_t mOvertakeValue = 0;
    int32_t mLastEndedEvent = -1;
    int32_t mCombo = 0;
    int32_t mAirSteps = 0;
    bool mFinishBanked = false;
    int32_t mHitBike = kArcadeNoBike;
    int32_t mHitSteps = 0;
    int32_t mTimeLimit = 0;                      ///< Race frame at which the bike's time runs out
    std::array<int32_t, kArcadeEvents> mShown{}; ///< Points the overlay shows per running chain

    bool TimeUp() const { return mChain[size_t(eArcadeEvent::TimeUp)] == 1.0f; }
};

/// The text that names an event in the points display.
int32_t ArcadeEventTextId(eArcadeEvent event);

/// One race step of a bike's score.
void UpdateArcadeScore(cArcadeScore& score, const sArcadeBikeState& bike, const sArcadeRaceState& race);
/// The finishing bonus of place p (0 = first); places after the ninth, or a bike out of time, get none.
void AwardArcadeFinishPosition(cArcadeScore& score, int32_t place);
/// The stunt race's first time limit on a track, in seconds.
int32_t ArcadeInitialTime(int trackId);
/// The seconds each human lap adds on a track.
int32_t ArcadeLapTime(int trackId);
