#pragma once
// What a profile has unlocked: the bit map of its unlock bits and the availability tests the menus ask.
// Bits 0-139 are track variants (id + 35 x flip bits), 140-166 custom liveries 0-26, 167-208 riders 0-41
// and 225-226 classes; the rest are reserved.
#include <cstdint>

struct PlayerProfile;

inline constexpr int kTrackVariantBits = 140;
inline constexpr int kCustomLiveryBit = 140;
inline constexpr int kCustomLiveryCount = 27;
inline constexpr int kRiderBit = 167;
inline constexpr int kBuiltInRiderCount = 42;
inline constexpr int kClassBit = 225;
inline constexpr int kSecretRider = 41;          ///< Unlocked by its own switch, never by a goal
inline constexpr int kChampionshipCircuits = 18; ///< Track ids 0-17; the street courses follow

/// Flip bits of a track variant.
inline constexpr int kFlipMirrored = 1;
inline constexpr int kFlipReversed = 2;

inline constexpr int TrackVariantBit(int trackId, int flipBits)
{
    return trackId + 35 * flipBits;
}

/// The hidden options that unlock everything, and the free-parts option.
struct sUnlockOverrides
{
    uint8_t mUnlockAll = 0;     ///< Every track but reversed circuits, riders, liveries and classes
    uint8_t mUnlockTracks = 0;  ///< The same for tracks alone
    uint8_t mProfileAllows = 0; ///< A profile allows every variant but reversed circuits
    uint8_t mFreeParts = 0;
};
extern sUnlockOverrides gUnlockOverrides;

bool TestUnlockBit(const uint32_t* bits, int n);
void SetUnlockBit(uint32_t* bits, int n);

/// Sets the unlock bits and per-track bytes that every new profile starts with.
void GiveNewProfileUnlocks(PlayerProfile& profile);

/// Class n (bit 225 + n); when not strict, also true while an unlock-everything option is on.
bool IsUnlockBitSet(const uint32_t* bits, int n, bool strict);
bool IsCustomLiveryUnlocked(const uint32_t* bits, int n);
/// The livery's custom livery number (0-26), or -1 for a livery that is never locked or no livery.
int CustomLiveryNumber(int livery);
/// Whether the profile may take the livery: one without a custom livery number always, else while
/// its custom livery is unlocked.
bool IsLiveryUnlocked(const PlayerProfile& profile, int livery);
bool IsRiderUnlocked(const uint32_t* bits, int rider);
/// Whether this profile allows the track variant (without the global switches).
bool ProfileAllowsTrack(const PlayerProfile& profile, int trackId, int flipBits);
/// Flip bits: bit 0 mirrored, bit 1 reversed. Mirrored tracks are never available.
bool IsTrackAvailable(int trackId, int flipBits);
/// True when some street course is available forwards.
bool AnyStreetTrackAvailable();
/// The track when it is not -1 and belongs to the game type (2 = any); else the first available track of
/// that type by id; else -1.
int ValidTrackForType(const PlayerProfile& profile, int trackId, int gameType);
/// True when a local player's profile has the hardest difficulty, or an unlock-everything option is on.
bool AnyLocalProfileFlag();
