#pragma once
// What a race reads of a local player's saved profile, and the game options. Saving, careers and the
// menus' records come with the menus; a profile made here is always a valid, visible one.
#include "data/player_game_data.h"

#include <cstdint>

/// Sound options, 0..10 each; the audio reads them as tenths.
struct GameOptions
{
    int32_t mFrontEndMusic = 7;
    int32_t mRaceMusic = 7;
    int32_t mGameSound = 6;
    int32_t mFourthLevel = 6;
};

/// Which map the HUD draws.
enum class eMapSetting : int32_t
{
    Off = 0,
    Normal = 1,
    Telemetry = 2,
};

inline constexpr int kTrackCount = 35; ///< Built-in tracks; id 35 means none
inline constexpr int kMaxLocalPlayers = kPlayerPorts;

struct PlayerProfile
{
    char mName[kNameLength] = {};     ///< At most 16 characters are entered
    char mSavePath[kNameLength] = {}; ///< Empty when the slot holds no profile
    uint32_t mFlags = 0;              ///< Bit 5: the hardest difficulty
    int32_t mHudOpacity = 100;        ///< 0..100; 0 hides the HUD
    int32_t mHudScale = 100;          ///< Percent
    bool mShowSpeedometer = true;
    eMapSetting mMap = eMapSetting::Normal;
    bool mMetricSpeed = false;                                 ///< Speeds in km/h when set
    uint32_t mOptionWord = 0;                                  ///< Bit 2 hides the ghost display
    int32_t mRumbleStrength = 5;                               ///< 0..10
    bool mSetupChanged = false;                                ///< Set by the set-up screens, cleared by the pause menu
    eControl mControls[PlayerControlSettings::kControls] = {}; ///< The layout, in the port's order
    float mRating = 0.0f;
    float mBestRating = 0.0f;
    int32_t mBestTime[kTrackCount] = {}; ///< Ticks of 1/60 s per track; below 1 for none
    uint32_t mAchievements[kTrackCount] = {};
    GameOptions mOptions;

    static constexpr uint32_t kHardestDifficultyBit = 1u << 5;
    static constexpr uint32_t kHideGhostBit = 1u << 2;

    /// New-profile defaults: visible HUD, speedometer and map on, the default control layout.
    void Reset();
    /// Copies the name into a racer, and the rumble and the controls into its port's block.
    void ApplyToGameData(PlayerGameData& racer, PlayerControlSettings* port) const;
};

/// The profile of each local profile slot, and the current one.
PlayerProfile& GetPlayerProfile(int slot);
int CurrentProfileSlot();
void SetCurrentProfileSlot(int slot);
/// The profile of a racer's "player_number", or null for racers no local player controls.
const PlayerProfile* ProfileOfRacer(const PlayerGameData& racer);
