#pragma once
// The running race as every part of it reads it: the race frame counter and clock, the phase and its
// transition, the screen fade, race control's own counters, and the race's objects (track and bikes).
//
// The race's objects live on the game heap level that the loading sequence pushed for the race: LoadRace
// makes one cRace and registers a release callback that deletes it before that level is popped. The
// plain values of sRaceState outlast a race and are put back by ResetRace.
#include "data/split_times.h"
#include "game/ai/ai_groups.h"
#include "game/ai/ai_rider.h"
#include "game/race/race_drawing.h"
#include "game/race/race_scoring.h"
#include "game/settings/player_blocks.h"
#include "race/bike_rumble.h"
#include "race/loaded_track.h"
#include "race/moving_assets/moving_assets.h"
#include "race/race_bike_list.h"
#include "race/race_progress.h"
#include "race/race_rider_anim.h"

#include "core/heap/newable.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

struct sSlipstream;

/// The race frame counter before the start lights (and with no network target): test for it before
/// subtracting.
inline constexpr int32_t kNoRaceFrame = INT32_MIN;
inline constexpr float kRaceStepSeconds = 0.016666668f;

enum class eRacePhase : int32_t
{
    SetUp = 0,
    Scenery = 1,
    DemoLap = 2,
    PreRaceCutScene = 3,
    StartingGrid = 4,
    UmbrellaGirls = 5,
    SpinCamera = 6,
    StartingLights = 7,
    Racing = 8,              ///< Nobody has finished
    LeaderFinished = 9,      ///< Someone has finished; a human bike still races
    HumansFinished = 10,     ///< Every human bike has finished; a human_net bike still races
    AllPlayersFinished = 11, ///< Every human and human_net bike has finished; others still race
    AllFinished = 12,
    PostRaceCutScene = 13,
    Replay = 14,
    AfterReplay = 15, ///< Reached when the replay phase is off; no entry and no per-step action
};

/// True for the racing sub-phases 8 to 12.
inline bool IsRacingPhase(eRacePhase phase)
{
    return phase >= eRacePhase::Racing && phase <= eRacePhase::AllFinished;
}

/// A timed or swiped change of phase.
struct sPhaseTransition
{
    bool mActive = false;
    bool mSwipePending = false; ///< The swipe video has still to be started
    int32_t mEndFrame = 0;      ///< The race frame at which the phase changes
};

/// The fade of the picture, 0 clear .. 255 black; moves toward its target by 8 per call of RaceUpdate.
struct sScreenFade
{
    int32_t mLevel = 255;
    int32_t mTarget = 255;
    float mScreenFactor = 0.0f;   ///< 1 - level / 255, for the renderer
    float mCombinedFactor = 0.0f; ///< The screen factor times the fade-in factor, for the sound
    float mFadeIn = 1.0f;         ///< Lowered by the race bikes, rises by 0.0333 per step
};

/// Race control's own counters.
struct sRaceControlState
{
    int32_t mStepsSinceReset = 0;
    bool mOncePerRaceDone = false;  ///< The replay folder check, 11 steps after the reset
    bool mRecordingStarted = false; ///< The replay recording has been started
    int32_t mDemoBlink = 0;         ///< The demo race's start prompt blinks by it
    int32_t mDrawnAtFullFade = 0;   ///< Frames the race draw has drawn at full fade while leaving
    int32_t mDrawnSinceStart = 0;   ///< Frames drawn from race frame 0 on
    int32_t mDrawn = 0;             ///< Frames drawn since the race was reset, the phases before the start too
};

/// The objects of one loaded race. Deleted by the race level's release callback.
class cRace : public DeclareNewable
{
public:
    int mTrackId = 0;
    cLoadedTrack mTrack;
    sRaceRules mRules;
    sRiderAnimData mRiderAnim; ///< Before the bikes, whose riders play it
    RaceBikeList mBikes;
    int mViewCount = 1;
    int32_t mHumanBikes = 0;                          ///< Racers of type human
    int32_t mAiBikes = 0;                             ///< Racers of type ai or ai_net
    std::vector<sSlipstream> mSlipstreams;            ///< One per bike, from the last race step
    sAIRace mAI;                                      ///< What the computer riders read of the race
    std::vector<std::unique_ptr<cAIRider>> mAIRiders; ///< One per bike, by bike index
    std::unique_ptr<cAIGroupManager> mAIGroups;
    uint64_t mRandomSeed = 0;                       ///< Where the computer riders' draws start at each reset
    int32_t mLoadStepCount = 0;                     ///< The game's step count when the race loaded
    std::array<sRumbleState, kPlayerPorts> mRumble; ///< By controller port
    cMovingAssetsManager mMovingAssets;             ///< Read by the drawing and the sound, so before them
    sRaceScoring mScoring;
    sSplitTimes mSplitTargets;              ///< What the HUD holds each split against; none until `UpdateSplitTargets`
    std::unique_ptr<sRaceDrawing> mDrawing; ///< Last, so that it leaves the scene before the bikes go

    cRace();
    ~cRace();
};

struct sRaceState
{
    int32_t mFrame = kNoRaceFrame;          ///< The race frame counter: 0 at the start, one per race step
    int32_t mNetTargetFrame = kNoRaceFrame; ///< The frame the network says the race should be at
    float mClock = 0.0f;                    ///< Seconds, summed per race step
    eRacePhase mPhase = eRacePhase::SetUp;
    eRacePhase mPreviousPhase = eRacePhase::SetUp;
    eRacePhase mPendingPhase = eRacePhase::SetUp; ///< SetUp means "the next one"
    sPhaseTransition mTransition;
    sScreenFade mFade;
    sRaceControlState mControl;
    bool mSplitSideBySide = true; ///< Two views side by side, else one above the other; kept between races
    bool mLoading = false;        ///< Set by LoadRace around its first ResetRace
    cRace* mRace = nullptr;       ///< Null while no race is loaded
};

extern sRaceState gRaceState;

/// The loaded race; null outside the race state.
inline cRace* CurrentRace()
{
    return gRaceState.mRace;
}
