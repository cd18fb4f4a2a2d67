#pragma once
// The game's traffic during a session: every machine sends the state of the bikes it simulates, places
// the others' bikes at its own tick, passes chat lines between machines in the menus, and the host tells
// late machines how far the race is. One worker serves whichever mode is current.

#include <cstdint>

#include "core/signals.h"
#include "net/lib/net_core.h"

namespace NetGame
{
class cNetBase;
class cNetPeer;

class cNetGameWorker final : public Signals::cReceiver<Signals::cNoLock>
{
public:
    static constexpr int32_t kRaceStateBytes = 4096;
    static constexpr int32_t kChatCycle = 30; ///< Worker frames over which chat visits every peer

    cNetGameWorker();
    ~cNetGameWorker() override;

    void Update(int32_t ticks);

    bool SendRaceState();
    void SendChatLines(cNetPeer& peer);
    void SendRaceProgress(cNetPeer& peer);
    void ComputeRaceProgress();
    void CollectLocalResults();
    /// The host's result store: the result of a participant as its machine measured it.
    void RecordParticipantResult(int32_t participant, int32_t result, bool ownerLocal);
    /// The host: who simulates each participant. With raceStart, every computer rider is handed out.
    void AssignParticipantControl(bool raceStart);
    void CheckNextRace();
    /// The host fixes the next race: a participant for every racing player, computer riders (from riders,
    /// by built-in index) up to bikes, who simulates each, and a new race number.
    void StartSessionRace(int32_t bikes, const int32_t* riders, int32_t riderCount);

    int32_t Frames() const { return mFrames; }
    /// Bytes of race-state messages queued since the worker was made.
    int64_t RaceStateBytesSent() const { return mRaceStateBytes; }

private:
    void ReceiveRaceState(bool* handled, Net::cAddr* sender, Net::cInputPacket* message);
    void ReceiveChatLines(bool* handled, Net::cAddr* sender, Net::cInputPacket* message);
    void ReceiveRaceProgress(bool* handled, Net::cAddr* sender, Net::cInputPacket* message);
    cNetPeer* Sender(bool* handled, const Net::cAddr* sender);
    void ApplyBikeState(int32_t participant, Net::cInputPacket& packet, int32_t flags, int32_t tick, bool take);
    void RefreshLocalPlayers(cNetBase& mode);
    /// Tells the race about participants whose control came here or went away.
    void NoteHandOvers(cNetBase& mode);
    bool ShowRaceInProgress();

    int32_t mFrames = 0;
    int64_t mRaceStateBytes = 0;
    uint16_t mSimulatedHere = 0; ///< Bit per participant, as the race was last told
    const void* mToldRace = nullptr;
};
} // namespace NetGame
