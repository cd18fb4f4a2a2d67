#include "data/unlocks.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "game/flow/cheats.h"
#include "game/settings/career_settings.h"

sUnlockOverrides gUnlockOverrides;

namespace
{

// The riders that goals unlock; with the secret rider they are locked in a new profile.
constexpr int kGoalRiders[] = {3, 6, 10, 13, 17, 20, 24, 27, 31, 34, 38};

bool IsStreetTrack(int trackId)
{
    return trackId >= kChampionshipCircuits && trackId < kTrackCount;
}

bool TrackOfGameType(int trackId, int gameType)
{
    if (gameType == 2)
        return true;
    return gameType == 1 ? IsStreetTrack(trackId) : trackId >= 0 && trackId < kChampionshipCircuits;
}

// The switches that open a whole kind of lock: the code words' ("game/unlock_...") and the hidden
// options' ("debugcheat/...").
bool TrackSwitchOn()
{
    return gUnlockOverrides.mUnlockAll || gUnlockOverrides.mUnlockTracks || gCareerSettings.mUnlocks.mTracks.Value() ||
           gDebugCheats.mUnlockTracks.Value();
}

bool RiderSwitchOn(int rider)
{
    if (gUnlockOverrides.mUnlockAll)
        return true;
    // The secret rider has a word of its own; "all riders" means the riders that goals open.
    if (rider == kSecretRider)
        return gCareerSettings.mUnlocks.mUsSecretRider.Value();
    return gCareerSettings.mUnlocks.mAllRiders.Value() || gDebugCheats.mUnlockRiders.Value();
}

bool LiverySwitchOn()
{
    return gUnlockOverrides.mUnlockAll || gCareerSettings.mUnlocks.mLiveries.Value() ||
           gDebugCheats.mUnlockLiveries.Value();
}

} // namespace

bool TestUnlockBit(const uint32_t* bits, int n)
{
    return n >= 0 && n < kUnlockBits && (bits[n / 32] >> (n % 32) & 1u) != 0;
}

void SetUnlockBit(uint32_t* bits, int n)
{
    if (n >= 0 && n < kUnlockBits)
        bits[n / 32] |= 1u << (n % 32);
}

void GiveNewProfileUnlocks(PlayerProfile& profile)
{
    for (int track = 0; track <= 5; ++track)
        SetUnlockBit(profile.mUnlockBits, TrackVariantBit(track, 0));
    for (int track = 18; track <= 21; ++track)
        SetUnlockBit(profile.mUnlockBits, TrackVariantBit(track, 0));
    for (int track = 0; track < kTrackCount; ++track)
        profile.mTrackUnlocked[track] = TestUnlockBit(profile.mUnlockBits, TrackVariantBit(track, 0)) ? 1 : 0;
    for (int livery = 0; livery <= 2; ++livery)
        SetUnlockBit(profile.mUnlockBits, kCustomLiveryBit + livery);
    for (int rider = 0; rider < kBuiltInRiderCount; ++rider)
    {
        bool locked = rider == kSecretRider;
        for (int goalRider : kGoalRiders)
            locked = locked || goalRider == rider;
        if (!locked)
            SetUnlockBit(profile.mUnlockBits, kRiderBit + rider);
    }
    SetUnlockBit(profile.mUnlockBits, kClassBit + 0);
}

bool IsUnlockBitSet(const uint32_t* bits, int n, bool strict)
{
    if (!strict && gUnlockOverrides.mUnlockAll)
        return true;
    return TestUnlockBit(bits, kClassBit + n);
}

bool IsCustomLiveryUnlocked(const uint32_t* bits, int n)
{
    if (n < 0 || n >= kCustomLiveryCount)
        return false;
    return LiverySwitchOn() || TestUnlockBit(bits, kCustomLiveryBit + n);
}

int CustomLiveryNumber(int livery)
{
    const BikeLiveryData* data = GetBikeLiveryData(livery);
    if (!data || data->mCustomLivery < 0 || data->mCustomLivery >= kCustomLiveryCount)
        return -1;
    return data->mCustomLivery;
}

bool IsLiveryUnlocked(const PlayerProfile& profile, int livery)
{
    const int number = CustomLiveryNumber(livery);
    return number < 0 || IsCustomLiveryUnlocked(profile.mUnlockBits, number);
}

bool IsRiderUnlocked(const uint32_t* bits, int rider)
{
    if (rider < 0 || rider >= kBuiltInRiderCount)
        return false;
    return RiderSwitchOn(rider) || TestUnlockBit(bits, kRiderBit + rider);
}

bool ProfileAllowsTrack(const PlayerProfile& profile, int trackId, int flipBits)
{
    if (trackId < 0 || trackId >= kTrackCount || flipBits < 0 || flipBits > 3)
        return false;
    if (trackId < kChampionshipCircuits && flipBits == kFlipReversed)
        return false;
    if (gUnlockOverrides.mProfileAllows)
        return true;
    return TestUnlockBit(profile.mUnlockBits, TrackVariantBit(trackId, flipBits));
}

bool IsTrackAvailable(int trackId, int flipBits)
{
    if (flipBits & kFlipMirrored)
        return false;
    if (TrackSwitchOn())
        return trackId >= 0 && trackId < kTrackCount &&
               !(trackId < kChampionshipCircuits && (flipBits & kFlipReversed));
    if (trackId < 0 || trackId >= kTrackCount)
        return false;
    for (int slot = 0; slot < kMaxLocalPlayers; ++slot)
        if (ProfileSlots()[slot].mState != eSlotState::Empty &&
            ProfileAllowsTrack(ProfileSlots()[slot].mProfile, trackId, flipBits))
            return true;
    return false;
}

bool AnyStreetTrackAvailable()
{
    for (int track = kChampionshipCircuits; track < kTrackCount; ++track)
        if (IsTrackAvailable(track, 0))
            return true;
    return false;
}

int ValidTrackForType(const PlayerProfile& profile, int trackId, int gameType)
{
    if (trackId != -1 && TrackOfGameType(trackId, gameType))
        return trackId;
    for (int track = 0; track < kTrackCount; ++track)
        if (TrackOfGameType(track, gameType) && ProfileAllowsTrack(profile, track, 0))
            return track;
    return -1;
}

bool AnyLocalProfileFlag()
{
    if (gUnlockOverrides.mUnlockAll)
        return true;
    for (int slot = 0; slot < kMaxLocalPlayers; ++slot)
        if (ProfileSlots()[slot].mState != eSlotState::Empty &&
            (ProfileSlots()[slot].mProfile.mFlags & PlayerProfile::kHardestDifficultyBit))
            return true;
    return false;
}
