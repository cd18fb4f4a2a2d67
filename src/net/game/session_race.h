#pragma once
// The race data of a session that the host decides and every machine holds: the race number, the table
// of participants (who races each bike and which machine simulates it), the session's race options and
// the spectators.

#include <cstdint>

#include "data/race_options.h"
#include "net/game/net_player.h"

namespace NetGame
{
constexpr int32_t kMaxParticipants = 16;
/// Participants one machine may simulate at most.
constexpr int32_t kMaxLoad = 42;
/// A result is a race time in ticks or a score; a larger one (over 77 hours of racing) cannot be real.
constexpr int32_t kMaxResult = (1 << 24) - 1;
/// A player's points in a session; what lies outside cannot come from scoring.
constexpr int32_t kMaxSessionPoints = 1 << 30;

inline bool ResultInRange(int32_t result)
{
    return result >= -1 && result <= kMaxResult;
}

inline bool PointsInRange(int32_t points)
{
    return points >= 0 && points <= kMaxSessionPoints;
}

struct sParticipant
{
    bool mIsAI = false;
    uint8_t mGridValue = 0; ///< 7 bits
    int32_t mReportedResult = -1;
    int32_t mConfirmedResult = -1;
    uint8_t mFinished = 0;
    int32_t mScore = 0;
    sNetPlayerInfo mInfo;
    uint16_t mOwnerId = 0;
    uint16_t mControllerId = 0; ///< 0: no machine simulates it

    void Reset();
};

/// The mode number of a race.
enum class eRaceKind : int32_t
{
    Normal = 0,
    Timed = 1, ///< A timed session or a qualifying: a participant no machine races is parked
    Tag = 2,
    Stunt = 3,
};

struct sSessionRace
{
    int32_t mParticipantCount = 0;
    sParticipant mParticipants[kMaxParticipants];
    uint32_t mRaceNumber = 0;             ///< The host's; grows by one per race started
    uint32_t mAcknowledgedRaceNumber = 0; ///< The last race this machine has taken part in
    RaceOptions mOptions;
    eRaceKind mRaceKind = eRaceKind::Normal;
    int32_t mTrack = 0;
    uint8_t mQualifying = 0;
    bool mOptionsChanged = false;
    bool mJoinable = false; ///< The lobby may enter the running race
    uint16_t mSpectators[16] = {};
    int32_t mSpectatorCount = 0;
    int32_t mSecondsLeft = -1;
    int32_t mProgress = -1;
    int32_t mLaps = 0;
    bool mStartPending = false;
    uint32_t mScheduleMovedFor = 0; ///< The host's last race after which the schedule moved on
    /// The game type of the session (0 championship bikes, 1 street bikes); sessions start from it.
    int32_t mGameType = 0;

    void Reset();
    bool IsSpectator(uint16_t peerId) const;
    /// A digest of the race's confirmed results, the same on every machine that holds them all; 0 while
    /// one is missing.
    uint32_t ConfirmedResultsDigest() const;
};

/// The machine of a player id.
constexpr uint16_t MachineOf(uint16_t playerId)
{
    return static_cast<uint16_t>(playerId & 0xFFFC);
}

/// Received race options are used as indexes: false when any of them is out of range.
bool RaceOptionsInRange(const RaceOptions& options, int32_t trackCount);
} // namespace NetGame
