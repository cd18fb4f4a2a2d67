#include "net/game/net_objects.h"

#include "net/game/game_worker.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/game/net_peer.h"

namespace NetGame
{
bool cToHostClientObject::Write(Net::cSessionPeer& self, Net::cOutputPacket& packet)
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!mode)
        return false;
    auto& peer = static_cast<cNetPeer&>(self);
    packet.WriteU16(peer.PackStatus());
    const int32_t players = peer.mPlayerCount < 0 ? 0 : peer.mPlayerCount > 4 ? 4 : peer.mPlayerCount;
    packet.WriteByte(static_cast<uint32_t>(players));
    for (int32_t i = 0; i < players; ++i)
        mode->mLocalPlayers[i].Write(packet);
    const sSessionRace& race = game->Race();
    int32_t count = 0;
    for (int32_t i = 0; i < race.mParticipantCount; ++i)
    {
        const sParticipant& entry = race.mParticipants[i];
        if (entry.mReportedResult >= 0 &&
            (MachineOf(entry.mOwnerId) == peer.mNetId || MachineOf(entry.mControllerId) == peer.mNetId))
            ++count;
    }
    packet.WriteByte(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < race.mParticipantCount; ++i)
    {
        const sParticipant& entry = race.mParticipants[i];
        if (entry.mReportedResult >= 0 &&
            (MachineOf(entry.mOwnerId) == peer.mNetId || MachineOf(entry.mControllerId) == peer.mNetId))
            packet.WriteTagged(i + kRaceTagStep * static_cast<int32_t>(race.mRaceNumber % 3),
                               static_cast<uint32_t>(entry.mReportedResult));
    }
    // The host's results as this machine holds them: the host stays in a finished race until every
    // machine has them.
    packet.WriteU32(race.ConfirmedResultsDigest());
    return !packet.Overflowed();
}

bool cToHostClientObject::Read(Net::cSessionPeer& sender, Net::cInputPacket& packet)
{
    cNetGame* game = cNetGame::Get();
    if (!game)
        return false;
    auto& peer = static_cast<cNetPeer&>(sender);
    const uint32_t status = packet.ReadU16();
    const int32_t players = static_cast<int32_t>(packet.ReadByte());
    if (packet.Failed() || players > Net::kMaxLocalPlayers || players > peer.mPlayerCount)
        return false;
    sNetPlayerInfo infos[Net::kMaxLocalPlayers];
    for (int32_t i = 0; i < players; ++i)
        if (!infos[i].Read(packet))
            return false;
    const int32_t results = static_cast<int32_t>(packet.ReadByte());
    struct
    {
        int32_t mTag;
        uint32_t mValue;
    } read[64] = {};
    if (packet.Failed() || results > 64)
        return false;
    for (int32_t i = 0; i < results; ++i)
        packet.ReadTagged(read[i].mTag, read[i].mValue);
    const uint32_t heldResults = packet.ReadU32();
    if (packet.Failed() || !peer.UnpackStatus(status))
        return false;
    peer.mHeldResults = heldResults;
    for (int32_t i = 0; i < players; ++i)
        peer.Player(i).mInfo = infos[i];
    sSessionRace& race = game->Race();
    for (int32_t i = 0; i < results; ++i)
    {
        const int32_t index = read[i].mTag % kRaceTagStep;
        // A result of an earlier race, of a participant past the table, or of one that the sender neither
        // races nor simulates counts for nothing.
        if (read[i].mTag / kRaceTagStep != static_cast<int32_t>(race.mRaceNumber % 3) ||
            index >= race.mParticipantCount)
            continue;
        const sParticipant& entry = race.mParticipants[index];
        if (MachineOf(entry.mOwnerId) != peer.mNetId && MachineOf(entry.mControllerId) != peer.mNetId)
            continue;
        game->Worker().RecordParticipantResult(index, static_cast<int32_t>(read[i].mValue),
                                               MachineOf(entry.mOwnerId) == peer.mNetId);
    }
    return true;
}
} // namespace NetGame
