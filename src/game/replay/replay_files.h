#pragma once
// Saved replays and stored ghost laps: memory images of a replay buffer with a header that lets the game
// rebuild the race around them, each kept as a data-file pair (the header, and the buffer's memory in
// the companion). A replay lives in the folder "Replay/NAME" of the replay mount, a ghost lap as
// "ghostTRACK" in its player's save folder.
#include "data/packed_player.h"
#include "game/replay/replay_buffer.h"

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t kReplayFileVersion = 12; ///< Lean keyframe bodies, pieces packed within the body too
/// The oldest version still read: its keyframes hold the full layout, each packed against the one before.
inline constexpr uint16_t kOldestReplayFileVersion = 11;
inline constexpr int kReplayNameLength = 40;
inline constexpr int kReplayListSize = 8;

/// The race settings a replay rebuilds its race from.
struct sReplayRaceSettings
{
    uint64_t mSeed = 0;
    uint32_t mCheatBits = 0;
    int32_t mWeather = 0;
    int32_t mTrackId = 0;
    int32_t mMode = 0;
    int32_t mAiDifficulty = 0;
    int32_t mNumLaps = 0;
    uint8_t mSwitches[6] = {}; ///< No collisions, pit lane start, rolling start, AI catch-up, ghost bike, store replay
    uint8_t mUnused38[2] = {};
    int32_t mScoringMode = 0;
    int32_t mTagMode = 0;
    int32_t mRaceEnd = 0;
    uint8_t mPhases[4] = {};
    int32_t mMessages[6] = {};
    int32_t mStunt[11] = {};
    int32_t mTimeLimit = 0;
    int32_t mSeason = 0;
    uint8_t mUnused132[4] = {};
};
static_assert(offsetof(sReplayRaceSettings, mSwitches) == 32);
static_assert(offsetof(sReplayRaceSettings, mScoringMode) == 40);
static_assert(offsetof(sReplayRaceSettings, mMessages) == 56);
static_assert(offsetof(sReplayRaceSettings, mTimeLimit) == 124);
static_assert(sizeof(sReplayRaceSettings) == 136);

struct sReplayHeader
{
    uint8_t mValid = 0;
    uint8_t mStamp[3] = {}; ///< The pair's stamp, written by the data-file layer
    sReplayStateRecord mState;
    sPackedPlayer mPlayers[20];
    sReplayRaceSettings mRace;
};
static_assert(offsetof(sReplayHeader, mPlayers) == 32);
static_assert(offsetof(sReplayHeader, mRace) == 27152);
static_assert(sizeof(sReplayHeader) == 27288);

struct sGhostHeader
{
    uint8_t mStored = 0; ///< 1 when a best lap is stored, 0 for a cleared ghost
    uint8_t mStamp[3] = {};
    sReplayStateRecord mState;
    sPackedPlayer mPlayer;
};
static_assert(sizeof(sGhostHeader) == 1388);

/// A name that can name a replay folder: not empty, not "." or "..", no separator, bar or wildcard, and
/// short enough for the list.
bool IsValidReplayName(const char* name);

/// The race's replay under that name; false when the name is refused or it could not be written.
bool SaveReplay(const char* name);
/// True when a replay of that name has been saved.
bool ReplayExists(const char* name);

struct sReplayListEntry
{
    char mName[kReplayNameLength] = {};
    uint64_t mTime = 0; ///< The folder's time stamp
};
static_assert(sizeof(sReplayListEntry) == 48);
/// Up to max saved replays, newest first: with older true the ones just older than reference (the newest
/// for an empty reference), with older false the ones just newer. The flags say whether more lie before
/// and after the page.
int ListReplays(sReplayListEntry* list, int max, bool older, const sReplayListEntry& reference, bool& moreBefore,
                bool& moreAfter);
bool DeleteReplay(const char* name);
int CountReplays();
/// Whether the replay folder can be written (once per race); the warning is given once until a later
/// check succeeds. The replay panel's Save cell asks ReplaysCanBeSaved.
bool CheckReplayFolderWritable();
bool ReplaysCanBeSaved();

/// Reads a saved replay to be watched as the next race: the race is set up as it was recorded (track,
/// settings, every grid slot's player data). False when it cannot be watched, with the reason in message
/// when the player should be told (a circuit replay of another season).
bool LoadReplay(const char* name, const char*& message);
/// True while the next or current race is a saved replay being watched.
bool IsWatchingSavedReplay();
/// At the race's set-up: the race buffer takes the saved replay again (its memory was read already).
void RestoreWatchedReplay();
/// The first race step of a watched replay: viewing starts, and the race is left when it ends.
void StartWatchingSavedReplay();
/// The race of a watched replay is unloaded: the races after it are the player's own again. A replay read
/// whose race has not yet run stays chosen.
void LeaveWatchedReplay();
/// The keyframes the watched replay reached and matched, and those that differed.
void WatchedReplayCheck(int32_t& matched, int32_t& differed);

/// The best-lap ghost of the track for the current profile, before a time trial: B takes its lap, or is
/// emptied when there is none. A missing or cleared file, or one of an older layout, is no ghost and no
/// error. Returns whether the
/// ghost was read without an error (the best lap may then be saved).
bool LoadGhost(int trackId);
/// At the end of a time trial: stores the best lap, when one is unsaved and the ghost was read.
bool SaveBestLapGhost();
/// Empties a profile slot's ghost of a track; the current profile's for ClearCurrentGhost.
bool ClearGhostFile(int profileSlot, int trackId);
bool ClearCurrentGhost(int trackId);
/// Copies a ghost (file and companion) from one profile slot to another.
bool CopyGhostFiles(int destinationSlot, int sourceSlot, int trackId);
/// Copies a file of a folder mount: the source is read first, so a missing source changes nothing.
bool CopyFile(const char* destination, const char* source);
/// The race may save its best lap (a time trial with a profile, set by its start).
void AllowGhostSaving(bool allow);
