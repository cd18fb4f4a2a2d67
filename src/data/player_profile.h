#pragma once
// A player's saved profile: the options, controls, unlocks, records, set-ups, the custom rider and the
// career records. It is saved as it lies in memory ("%s/profile" of the player's save folder), so every
// byte is a named member, sections start at fixed offsets and the sizes are checked. Fields are only ever
// added inside a section's reserve, with the layout revision raised.
#include "data/championship_state.h"
#include "data/livery_records.h"
#include "data/player_game_data.h"
#include "data/settings_block.h"

#include <cstddef>
#include <cstdint>

/// Which map the HUD draws.
enum class eMapSetting : int32_t
{
    Off = 0,
    Normal = 1,
    Telemetry = 2,
};

inline constexpr int kTrackCount = 35; ///< Built-in tracks; id 35 means none
inline constexpr int kMaxLocalPlayers = kPlayerPorts;
inline constexpr int kUnlockBits = 512;
inline constexpr int kGoalBits = 256;
inline constexpr int kChallengeRows = 19; ///< The training row is the last
inline constexpr int kChallengesPerRow = 6;
inline constexpr int kSavedSetups = 52;

/// A rider choice saved as indexes: flags (bit 0 locked), rider, custom bike record, bike model, livery.
struct sSavedRiderSelection
{
    int32_t mFlags = 0;
    int32_t mRider = -1;      ///< Built-in rider index; -2 the profile's custom rider
    int32_t mCustomBike = -1; ///< Index of the custom bike record, -1 none
    int32_t mBikeModel = -1;
    int32_t mLivery = -1;
};
static_assert(sizeof(sSavedRiderSelection) == 20);

/// The quick-race record (eight words) and the time-trial record (seven words) of a profile.
struct ModeRaceSettings
{
    /// Championship track (-1 none) and its flip bits, weather, street track (-1 none) and its flip bits,
    /// game type, AI difficulty index, laps index (2: three laps).
    int32_t mQuickRace[8] = {-1, 0, 0, -1, 0, 0, 0, 2};
    /// The quick race's first seven words; the AI difficulty word stores the two-valued pre-race option.
    int32_t mTimeTrial[7] = {-1, 0, 0, -1, 0, 0, 1};
};
static_assert(sizeof(ModeRaceSettings) == 60);

/// The best lap of a track and whether its notice is still to be shown.
struct TrackTimeEntry
{
    uint8_t mPending = 0; ///< The new-record notice has not been shown yet
    uint8_t mFlag = 0;
    uint8_t mPad[2] = {};
    int32_t mTime = 0; ///< Race steps; below 1 for none
    float mValue = 0.0f;
    uint32_t mBikeKey = 0; ///< Five base-102 digits of rider and bike, 0 without a bike
};
static_assert(sizeof(TrackTimeEntry) == 16);

struct sChallengeResult
{
    int32_t mMedal = 0; ///< 0 none, 1 bronze, 2 silver, 3 gold
    float mBest = 0.0f;
};
static_assert(sizeof(sChallengeResult) == 8);

/// The active bike set-up of a player.
struct BikeSetup
{
    int32_t mTyresFront = 1;
    int32_t mTyresRear = 1;
    float mGearRatios[7] = {};
    float mRatioMultiplier = 1.0f;
    int32_t mSuspensionFront = 5;
    int32_t mSuspensionRear = 5;
    int32_t mRakeTrail = 5;
};
static_assert(sizeof(BikeSetup) == 52);

/// A set-up as stored: the ratios and one packed word of tyres (2 + 2 bits), suspensions (4 + 4 bits) and
/// rake (the rest).
struct PackedBikeSetup
{
    float mGearRatios[7] = {};
    float mRatioMultiplier = 1.0f;
    uint32_t mPacked = 0;

    static PackedBikeSetup Pack(const BikeSetup& setup);
    BikeSetup Unpack() const;
};
static_assert(sizeof(PackedBikeSetup) == 36);

struct sSavedSetupEntry
{
    int32_t mDefault = 0; ///< Not 0: the entry holds no set-up of the player's
    char mName[kSavedNameLength] = {};
    PackedBikeSetup mSetup;
};
static_assert(sizeof(sSavedSetupEntry) == 160);

/// A career's experience-credit counters, which only grow, and the amounts the credits screen last
/// acknowledged.
struct sCareerCredits
{
    int32_t mRating = 0;     ///< Worth of the best rating reached
    int32_t mMedals = 0;     ///< Challenge medal steps, training included
    int32_t mGrades = 0;     ///< Result grades of races ridden
    int32_t mConditions = 0; ///< Races finished in rain
    int32_t mAcknowledged[4] = {};
    int32_t mAcknowledgedTotal = 0;
};
static_assert(sizeof(sCareerCredits) == 36);

/// What a career season keeps beside its championship record.
struct sCareerSeasonWords
{
    /// The session kind of a challenge ridden from the progress list: the career comes back to that list.
    static constexpr int32_t kChallengeSession = 6;
    int32_t mPendingSession = 0;     ///< Not 0: the last session (1 to 3, or kChallengeSession) is still to be followed
    uint32_t mVisitedChallenges = 0; ///< Bit per challenge set opened from the schedule
    uint8_t mLevelUnlocked[3] = {};  ///< Levels 0..2 open to this season
    uint8_t mPad = 0;
};
static_assert(sizeof(sCareerSeasonWords) == 12);

/// One season of a career in one class.
struct sSeasonRecord
{
    ChampionshipState mChampionship;
    int32_t mState = 0;
    int32_t mSeasonNumber = 0;
    int32_t mChallengeSet = 0;
    int32_t mLevel = 0;
    int32_t mRound = 0;
    int32_t mTeam = -1;
    int32_t mBike = -1;
    int32_t mFinished = 0;
    sCareerSeasonWords mCareer;
    uint8_t mWords[864 - sizeof(sCareerSeasonWords)] = {};
    int32_t mOwnedBikes[8][4][2] = {}; ///< Per garage slot: livery index and kind
};
static_assert(sizeof(sSeasonRecord) == 48256);

struct PlayerProfile
{
    // Head.
    char mName[kSavedNameLength] = {}; ///< At most 16 characters are entered
    uint32_t mFlags = 0;               ///< Bit 5: the hardest difficulty
    uint32_t mRevision = 2;

    // Options.
    int32_t mRiderNameDisplay = 0;
    uint32_t mOptionWord = 0;  ///< Bit 2 hides the ghost display
    int32_t mHudOpacity = 100; ///< 0..100; 0 hides the HUD
    int32_t mHudScale = 100;   ///< Percent
    eMapSetting mMap = eMapSetting::Normal;
    int32_t mControllerOption = 0;
    int32_t mSensitivity = 5;    ///< 0..10
    int32_t mRumbleStrength = 5; ///< 0..10
    uint8_t mShowSpeedometer = 1;
    uint8_t mMetricSpeed = 0; ///< Speeds in km/h when set
    uint8_t mOptionPad[2] = {};
    int32_t mAiSkill = 50;
    float mRating = 0.0f;
    float mBestRating = 0.0f;
    ModeRaceSettings mModeRaces;
    int32_t mGoalListSelection[2] = {}; ///< Time trial, the other modes
    sSavedRiderSelection mNetworkRider;
    /// The livery the own rider rides in the quick race (row 0) and the time trial (row 1), in the
    /// championship and the street class: a livery index plus 1, 0 for the bike of his custom bike record
    /// (as every profile written before these words reads).
    int32_t mModeRaceLiveries[2][2] = {};
    uint8_t mOptionReserve[360] = {};

    // Controls.
    eControl mControls[PlayerControlSettings::kControls] = {}; ///< The layout, in the port's order
    uint8_t mControlReserve[56] = {};

    // Unlocks.
    uint32_t mUnlockBits[kUnlockBits / 32] = {};
    uint32_t mGoalsReached[kGoalBits / 32] = {};
    uint32_t mGoalsAnnounced[kGoalBits / 32] = {};
    uint8_t mUnlockReserve[128] = {};

    // Per track.
    TrackTimeEntry mTrackTimes[kTrackCount];
    uint32_t mAchievements[kTrackCount] = {};
    int32_t mTimeTrialBest[kTrackCount] = {}; ///< Best time-trial lap, race steps; below 1 for none
    uint8_t mTrackUnlocked[kTrackCount] = {};
    uint8_t mBestPlace[kTrackCount] = {}; ///< 1-based; 0 for none
    uint8_t mTrackReserve[kTrackCount][14] = {};
    uint8_t mTrackSectionReserve[136] = {};

    // Counters.
    int32_t mRacesStarted = 0;
    int32_t mRacesFinished = 0;
    int32_t mRacesWon = 0;
    int32_t mPodiums = 0;
    int32_t mFastestLaps = 0;
    int32_t mRacesLeftEarly = 0;
    int32_t mOnlineRaces = 0;
    int32_t mOnlineWins = 0;
    int32_t mStatCounters[16] = {};
    int32_t mStatTable[8][4] = {};
    int16_t mTrackWins[kTrackCount] = {};
    int16_t mCounterPad = 0;
    int32_t mLastResultTrack = -1;
    int32_t mLastResultMode = 0;
    StandingsEntry mLastResults[kStandingsEntries];
    uint8_t mCounterReserve[120] = {};

    // Challenges.
    sChallengeResult mChallenges[kChallengeRows][kChallengesPerRow];
    uint8_t mChallengeReserve[112] = {};

    // Bike set-up.
    BikeSetup mActiveSetup;
    int32_t mLastSavedSetup = -1;
    uint8_t mSetupChanged = 0; ///< Set by the set-up screens, cleared by the pause menu
    uint8_t mSetupPad[3] = {};
    uint8_t mSetupReserve[324] = {};
    sSavedSetupEntry mSavedSetups[kSavedSetups];

    // The custom rider.
    sSavedRiderData mRiderSave;
    CustomRiderBlock mRider;
    uint8_t mRiderCreated = 0;
    uint8_t mRiderPad[3] = {};
    int32_t mRiderLook = 0;
    uint8_t mRiderReserve[372] = {};

    // Career.
    int32_t mCareerGameType = 0;
    int32_t mCredits = 0;
    int32_t mPendingCredits = 0;
    uint32_t mCareerFlags = 0;
    int32_t mSeasonKind = 0;
    int32_t mCareerLaps = 2;
    int32_t mCareerQualifying = 10;
    sCareerCredits mCareerCredits;
    uint8_t mCareerHeadReserve[228 - sizeof(sCareerCredits)] = {};
    sSeasonRecord mSeasons[2];

    // Championship.
    uint8_t mChampionshipInProgress = 0;
    uint8_t mChampionshipFinished = 1;
    uint8_t mChampionshipPad[2] = {};
    int32_t mReplacedRider = -1;
    sSavedRiderSelection mChampionshipRider;
    int32_t mChampionshipLevel = 0;
    int32_t mChampionshipLaps = 2;
    int32_t mChampionshipQualifying = 10; ///< Minutes
    int32_t mChampionshipSession = 0;
    uint8_t mChampionshipReserve[468] = {};
    ChampionshipState mChampionship;

    // Single weekend.
    uint8_t mWeekend[1536] = {};

    uint8_t mReserve[21320] = {};

    static constexpr uint16_t kVersion = 104;
    static constexpr uint32_t kHardestDifficultyBit = 1u << 5;
    static constexpr uint32_t kHideGhostBit = 1u << 2;

    /// New-profile defaults: visible HUD, speedometer and map on, the default control layout, the unlocks
    /// of a new profile, empty records.
    void Reset();
    /// Copies the name and the gear and powerslide choices into a racer, and the rumble and the controls into
    /// its port's block.
    void ApplyToGameData(PlayerGameData& racer, PlayerControlSettings* port) const;
    /// Checks a loaded profile field by field: indexes, enumerations, counts and terminators out of their
    /// range take their defaults, each with one report line naming what. Returns how many were put right.
    int FixUp(const char* source);
};
static_assert(offsetof(PlayerProfile, mRiderNameDisplay) == 128);
static_assert(offsetof(PlayerProfile, mControls) == 640);
static_assert(offsetof(PlayerProfile, mUnlockBits) == 768);
static_assert(offsetof(PlayerProfile, mTrackTimes) == 1024);
static_assert(offsetof(PlayerProfile, mRacesStarted) == 2560);
static_assert(offsetof(PlayerProfile, mChallenges) == 3584);
static_assert(offsetof(PlayerProfile, mActiveSetup) == 4608);
static_assert(offsetof(PlayerProfile, mSavedSetups) == 4608 + 384);
static_assert(offsetof(PlayerProfile, mRiderSave) == 13312);
static_assert(offsetof(PlayerProfile, mCareerGameType) == 14848);
static_assert(offsetof(PlayerProfile, mSeasons) == 14848 + 256);
static_assert(offsetof(PlayerProfile, mChampionshipInProgress) == 111616);
static_assert(offsetof(PlayerProfile, mChampionship) == 111616 + 512);
static_assert(offsetof(PlayerProfile, mWeekend) == 159232);
static_assert(offsetof(PlayerProfile, mReserve) == 160768);
static_assert(sizeof(PlayerProfile) == 182088);

/// The profile of each local profile slot, and the current one.
PlayerProfile& GetPlayerProfile(int slot);
int CurrentProfileSlot();
void SetCurrentProfileSlot(int slot);
/// The profile of a racer's "player_number", or null for racers no local player controls.
const PlayerProfile* ProfileOfRacer(const PlayerGameData& racer);
