#pragma once
// A machine of a session as the game sees it: its players, where it is (lobby, menus, grid, racing,
// finished...), the last race tick it sent, and, on the host's peer object, the race data that the host
// decides for everyone.

#include <cstdint>

#include "net/game/net_player.h"
#include "net/lib/session.h"

namespace NetGame
{
/// Where a machine is; 4 bits on the wire.
enum class ePeerState : uint8_t
{
    None = 0,
    Lobby = 1,
    Menus = 2,
    Busy = 3, ///< Options or a pop-up
    Grid = 4,
    Racing = 5,
    Paused = 6,
    PausedOnMonitor = 7, ///< Paused on the qualifying monitor
    Finished = 8,
    Loading = 9,
};
/// The race state of a dying peer; never stored as a status.
constexpr int32_t kRaceStateDying = 10;

enum class eRole : uint8_t
{
    Racer = 0,
    Spectator = 1,
    Watching = 2, ///< Not in the current race
    Commentator = 3,
};

/// The host's start signal that releases the machines on the waiting screen.
constexpr uint8_t kStartSignalGo = 8;

/// What the game tells the status rule about this machine.
struct sLocalSituation
{
    bool mFrontEnd = false;
    bool mLoading = false;
    bool mLoadingBusy = false; ///< Game flag 8 with loading
    bool mRace = false;
    bool mGoAwayShown = false;
    bool mLobbyShown = false;
    int32_t mRacePhase = 0; ///< Below 7 before the start lights; 10 on is after the finish
    bool mWaitingScreenWithPopup = false;
    bool mPausedLayer = false;
    bool mQualifyingMonitor = false;
    bool mSitsOut = false; ///< The settings block's network option
};

/// The four player records, built before the session peer that points at them.
struct sNetPeerPlayers
{
    cNetPlayer mStore[Net::kMaxLocalPlayers];
    Net::cPlayer* mPointers[Net::kMaxLocalPlayers] = {&mStore[0], &mStore[1], &mStore[2], &mStore[3]};
};

class cNetPeer final : private sNetPeerPlayers, public Net::cSessionPeer
{
public:
    static constexpr int32_t kPlayers = Net::kMaxLocalPlayers;

    cNetPeer();

    void Reset() override;
    bool Read(Net::cInputPacket& packet) override;
    bool Write(Net::cOutputPacket& packet) override;
    void Clear() override;
    void OnBecameLocal() override;
    void ReadJoinAccept(Net::cInputPacket& packet) override;
    void WriteJoinAccept(Net::cOutputPacket& packet) override;
    bool ReadJoinRequest(Net::cInputPacket& packet) override;
    void WriteJoinRequest(Net::cOutputPacket& packet) override;

    uint16_t PackStatus() const;
    /// False for a word whose status is not one of ePeerState (nothing changes then).
    bool UnpackStatus(uint32_t word);
    void UpdateLocalStatus(const sLocalSituation& situation);
    /// The status while the session holds the peer in, the dying value while it dies, else 0.
    int32_t RaceState() const;
    bool InMenus() const;

    cNetPlayer& Player(int32_t i) { return mStore[i]; }
    const cNetPlayer& Player(int32_t i) const { return mStore[i]; }
    /// Picks the least used colour of the other machines' players.
    void ChooseColour(int32_t player);

    ePeerState mState = ePeerState::None;
    uint8_t mFlag = 0;
    eRole mRole = eRole::Racer;
    int32_t mLastRaceTick = INT32_MIN;
    uint8_t mStartSignal = 0;
    int32_t mChatAcked = 0;    ///< Our last line that this peer confirmed
    int32_t mChatReceived = 0; ///< Its last line that we took
    uint32_t mClientWords[2] = {};
    uint32_t mHeldResults = 0; ///< The digest of the confirmed results that the peer last said it holds

private:
    /// Moves past the library's part of the peer data, which it leaves half read for the local peer.
    static bool SkipLibraryPart(Net::cInputPacket& packet, int32_t start);
    void ReadRaceData(Net::cInputPacket& packet, bool take);
    void WriteRaceData(Net::cOutputPacket& packet) const;
};
} // namespace NetGame
