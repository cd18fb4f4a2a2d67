#pragma once
// The four profile slots of the local players: who is signed in, with which profile, where it is saved,
// and the copy of it as last saved against which changes are found.
#include "data/player_profile.h"

#include <cstdint>

enum class eSlotState : int32_t
{
    Empty = 0,
    Playing = 1,  ///< Signed in and playing
    SignedIn = 2, ///< Signed in but not playing: no menu buttons
};

inline constexpr int kSavePathLength = 256;

struct ProfileSlot
{
    eSlotState mState = eSlotState::Empty;
    int32_t mController = -1;
    bool mGuest = false;
    int32_t mLocalPlayer = -1;
    char mSavePath[kSavePathLength] = {}; ///< "save(noassert)|Player NAME"; empty for a guest
    PlayerProfile mProfile;
    PlayerProfile mSaved;     ///< As last read or written
    bool mLeaveAlone = false; ///< The player chose to leave a damaged file: nothing is written to it
};

/// The four slots.
ProfileSlot* ProfileSlots();
ProfileSlot& GetProfileSlot(int slot);

/// The signed-in local players in the order they signed in.
struct sLocalPlayerOrder
{
    int32_t mCount = 0;
    int32_t mSlots[kMaxLocalPlayers] = {-1, -1, -1, -1};
};
const sLocalPlayerOrder& LocalPlayerOrder();

/// What a sign-in is for, which decides how many players it needs.
enum class eProfileLoadKind : int32_t
{
    Any = 0,
    OnePlayer = 3,   ///< Exactly one player
    SplitScreen = 4, ///< At least two players
    SomePlayer = 5,  ///< At least one player
    SplitScreenLoad = 6,
};

/// Called once every named profile has been loaded (or found new).
using tProfilesReady = void (*)(void* context);

/// True for a name that can name a profile folder: not empty, at most 16 characters, no separator, bar or
/// wildcard, not "." or "..".
bool IsValidProfileName(const char* name);

/// CreateProfiles' answer to a name that IsValidProfileName refuses.
inline constexpr int32_t kProfileNameRefused = -2;

/// Resets the four slots; each non-null name signs a player in (an empty one a guest), named profiles are
/// loaded one slot after the other and then ready runs. Returns the text id of the refusal to show
/// (ready is not called then), kProfileNameRefused, or -1 when it went ahead.
int32_t CreateProfiles(const char* const names[kMaxLocalPlayers], tProfilesReady ready, void* context,
                       eProfileLoadKind kind);
/// True while a sign-in is of the split-screen kind.
bool IsSplitScreenLoad();

/// Reads the slot's profile, or keeps the new-profile defaults when it has no file yet, then runs done.
void LoadProfile(int slot, tProfilesReady done, void* context);
/// Writes the slot's profile and keeps the copy for change detection. False when nothing could be written.
bool SaveProfile(int slot);
/// Saves the settings block when it changed, then each local profile that differs from its saved copy,
/// then runs done (which may be null).
void SaveChangedProfiles(tProfilesReady done, void* context);
/// Empties the four slots and the local player order, then runs done (which may be null).
void ResetLocalPlayers(tProfilesReady done, void* context);

struct ProfileListEntry
{
    char mName[kSavedNameLength] = {};
    uint8_t mSaved = 0;
};
inline constexpr int kProfileListSize = 100;
/// One entry per saved profile folder; true when there were more than fit.
bool ListSavedProfiles(ProfileListEntry (&entries)[kProfileListSize]);
