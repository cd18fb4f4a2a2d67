#pragma once
// The options of a race: tweak variables under "game/" and a few neighbouring directories. The front end
// writes them, replays and network sessions copy them, and the race reads them where it decides; no race
// option is passed as an argument.

#include "tweak/tweak.h"

#include <cstdint>

enum class eWeather : int32_t
{
    Sunny,
    Cloudy,
    Rainy,
    Real,
    Random,
    Max,
};

enum class eGameMode : int32_t
{
    None,
    QuickRace,
    KvQualify,
    KvRace,
    ExQualify,
    ExRace,
    Practice,
    Preview,
    Training,
    TimeTrial,
    SplitScreen,
    Lan,
    Live,
    Demo,
    Replay,
};

enum class eAiDifficulty : int32_t
{
    Off,
    Easy,
    Normal,
    Hard,
    Legend,
};

enum class eScoringMode : int32_t
{
    ChampionshipFixedLength,
    Championship,
    Tag,
    Stunt,
    Qualify,
    None,
};

enum class eTagMode : int32_t
{
    Ownership,
    KingOfTheHill,
    Monopoly,
};

enum class eRaceEnd : int32_t
{
    LapCount,
    Distance,
    TimeLimit,
    Event,
    Never,
};

/// For which bikes the HUD shows a race message.
enum class eMessageOption : int32_t
{
    Never,
    Always,
    Humans,
    Local,
    Remote,
    AiRemote,
};

/// The race phases that a switch can leave out; phases 8 to 12 have none.
struct sPhaseSettings
{
    BoolTweakVariable mScenery{true, "game/phase/scenery"};
    BoolTweakVariable mDemoLap{false, "game/phase/demo_lap"};
    BoolTweakVariable mPreRaceCutScene{true, "game/phase/prerace_cutscene"};
    BoolTweakVariable mStartingGrid{true, "game/phase/starting_grid"};
    BoolTweakVariable mUmbrellaGirls{false, "game/phase/umbrella_girls"};
    BoolTweakVariable mSpinCamera{true, "game/phase/spin_camera"};
    BoolTweakVariable mStartingLights{true, "game/phase/starting_lights"};
    BoolTweakVariable mPostRaceCutScene{true, "game/phase/postrace_cutscene"};
    BoolTweakVariable mReplay{true, "game/phase/replay"};

    /// A restart in place goes straight to the start lights: the four opening phases off (each to the
    /// first value its mask allows from off).
    void SkipOpeningPhases();
};

struct sMessageSettings
{
    Kv2EnumTweakVariable<eMessageOption> mLeader;
    Kv2EnumTweakVariable<eMessageOption> mCrash;
    Kv2EnumTweakVariable<eMessageOption> mSplit;
    Kv2EnumTweakVariable<eMessageOption> mSection;
    Kv2EnumTweakVariable<eMessageOption> mFastestLap;
    Kv2EnumTweakVariable<eMessageOption> mWinner;
    BoolTweakVariable mStartGridScoringMode{true, "overlays/messages/startgridscoringmode"};
    BoolTweakVariable mShowMap{true, "overlays/map/show"};
    BoolTweakVariable mDisableGridOverlay{false, "ui/startinggridscreen/disablegridoverlay"};

    sMessageSettings();
};

/// Stunt points by stunt kind (1 to 8), and the arcade scoring's percentages.
struct sStuntSettings
{
    static constexpr int kKinds = 10; ///< Kinds 0 and 9 score nothing
    IntTweakVariable mCleanSection{0, "game/stunt/CleanSectionScore"};
    IntTweakVariable mWheelie{0, "game/stunt/WheelieScore"};
    IntTweakVariable mEndo{0, "game/stunt/EndoScore"};
    IntTweakVariable mPowerslide{0, "game/stunt/PowerslideScore"};
    IntTweakVariable mBurnout{0, "game/stunt/BurnoutScore"};
    IntTweakVariable mOvertake{0, "game/stunt/OvertakeScore"};
    IntTweakVariable mJump{0, "game/stunt/JumpScore"};
    IntTweakVariable mKill{0, "game/stunt/KillScore"};
    IntTweakVariable mCleanSectionAccumulate{0, "game/stunt/CleanSectionAccumulate"};
    IntTweakVariable mFinishPositionScore{0, "game/stunt/FinishPositionScore"}; ///< Percent
    IntTweakVariable mTimeLimitScale{0, "game/stunt/TimeLimitScale"};           ///< Percent

    /// The points of a stunt kind; 0 for kinds without a score.
    int PointsFor(int kind) const;
};

/// The front end's soak test ("autotest/...").
struct sAutotestSettings
{
    static constexpr int kTracks = 35;  ///< Track indices 0 to 34
    static constexpr int kWeathers = 3; ///< Sunny, cloudy, rainy
    IntTweakVariable mForceExit{0, "game/autotest_force_exit", 0, 1};
    BoolTweakVariable mMemory{false, "autotest/memory"};
    BoolTweakVariable mFps{false, "autotest/fps"};
    BoolTweakVariable mExtreme{false, "autotest/extreme"};
    BoolTweakVariable mPracticeQualifyRace{false, "autotest/practicequalifyrace"};
    IntTweakVariable mTrack{-1, "autotest/track", -1, 50};
    IntTweakVariable mWeather{0, "autotest/weather", 0, 3};

    /// Whether the test may race and record (track, weather): its table has 35 tracks by 3 weathers,
    /// although the variables allow more.
    static bool MayRace(int track, int weather);
};

struct sGameSettings
{
    StringTweakVariable<80> mTrack{"", "game/track"};
    StringTweakVariable<80> mBikeSet{"bikes_extreme", "game/bikeset"};
    Kv2EnumTweakVariable<eWeather> mWeather;
    Kv2EnumTweakVariable<eGameMode> mMode;
    Kv2EnumTweakVariable<eAiDifficulty> mAiDifficulty;
    IntTweakVariable mNumLaps{3, "game/numlaps", 1, 50};
    IntTweakVariable mMaxBikesAll{20, "game/max_bikes_all", 1, 20};
    BoolTweakVariable mMaxBikesLimit{false, "game/max_bikes/limit"};            ///< Nothing reads it
    BoolTweakVariable mMaxBikesLimitDebug{false, "game/max_bikes/limit_debug"}; ///< Nothing reads it
    IntTweakVariable mMaxUniqueAiBikes{20, "game/max_unique_ai_bikes", 0, 32};
    BoolTweakVariable mNoCollisions{false, "game/no_collisions"};
    BoolTweakVariable mNoBackwardRiders{false, "game/no_backward_riders"};
    BoolTweakVariable mPitLaneStart{false, "game/pit_lane_start"};
    BoolTweakVariable mRollingStart{false, "game/rolling_start"};
    BoolTweakVariable mAiCatchUp{true, "ai/catchup/on"};
    BoolTweakVariable mGhostBike{false, "game/ghost_bike"};
    BoolTweakVariable mStoreReplay{true, "game/store_replay"};
    Kv2EnumTweakVariable<eScoringMode> mScoringMode;
    Kv2EnumTweakVariable<eTagMode> mTagMode;
    Kv2EnumTweakVariable<eRaceEnd> mRaceEnd;
    IntTweakVariable mTimeLimit{120, "game/timelimit"}; ///< Seconds
    StringTweakVariable<80> mStartPointFile{"", "game/startpoint/filename"};
    IntTweakVariable mStartPointFlags{1, "game/startpoint/flags"};
    StringTweakVariable<80> mInstancesFile{"", "instances/filename"};
    IntTweakVariable mChallengeNumber{0, "challenge/number"};
    StringTweakVariable<80> mFirstTrackKv{"ashford_main", "game/first_track_kv"};            ///< Nothing reads it
    StringTweakVariable<80> mFirstTrackExtreme{"amberbay_main", "game/first_track_extreme"}; ///< Nothing reads it
    BoolTweakVariable mTestSettingsMode{false, "game/test_settings_mode"};

    sPhaseSettings mPhases;
    sMessageSettings mMessages;
    sStuntSettings mStunts;
    sAutotestSettings mAutotest;

    sGameSettings();

    eGameMode Mode() const { return mMode.Get(); }
    eWeather Weather() const { return mWeather.Get(); }
    bool IsRainy() const { return Weather() == eWeather::Rainy; }
    /// Splitscreen, lan and live.
    bool IsMultiplayerMode() const;
};

extern sGameSettings gGameSettings;
