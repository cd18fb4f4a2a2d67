#include "net/game/net_peer.h"

#include <cstring>
#include <vector>

#include "net/game/net_game.h"
#include "net/game/net_game_host.h"
#include "net/lib/addr.h"

namespace NetGame
{
cNetPeer::cNetPeer() : cSessionPeer(sNetPeerPlayers::mPointers)
{
    cNetPeer::Clear();
}

void cNetPeer::Reset()
{
    cSessionPeer::Reset();
}

void cNetPeer::Clear()
{
    cSessionPeer::Clear();
    mState = ePeerState::None;
    mFlag = 0;
    mRole = eRole::Racer;
    mLastRaceTick = INT32_MIN;
    mStartSignal = 0;
    mChatAcked = 0;
    mChatReceived = 0;
    mClientWords[0] = mClientWords[1] = 0;
    mHeldResults = 0;
}

uint16_t cNetPeer::PackStatus() const
{
    return static_cast<uint16_t>(static_cast<uint32_t>(mState) | uint32_t(mFlag & 15) << 4 |
                                 uint32_t(static_cast<uint8_t>(mRole) & 15) << 8);
}

bool cNetPeer::UnpackStatus(uint32_t word)
{
    const uint32_t state = word & 15, flag = (word >> 4) & 15, role = (word >> 8) & 15;
    if (state > static_cast<uint32_t>(ePeerState::Loading) || flag > 1 ||
        role > static_cast<uint32_t>(eRole::Commentator))
        return false;
    mState = static_cast<ePeerState>(state);
    mFlag = static_cast<uint8_t>(flag);
    mRole = static_cast<eRole>(role);
    return true;
}

int32_t cNetPeer::RaceState() const
{
    if (mStatus == Net::kPeerIn)
        return static_cast<int32_t>(mState);
    return mStatus == Net::kPeerDy ? kRaceStateDying : 0;
}

bool cNetPeer::InMenus() const
{
    return mState == ePeerState::Lobby || mState == ePeerState::Menus || mState == ePeerState::Busy ||
           mState == ePeerState::Loading;
}

void cNetPeer::UpdateLocalStatus(const sLocalSituation& s)
{
    if (mStatus == Net::kPeerIn && mState == ePeerState::None)
        mState = ePeerState::Menus;
    mFlag = (mSession && !mSession->mHost && s.mSitsOut) ? 1 : 0;
    if (mState == ePeerState::None)
        return;
    if (s.mFrontEnd)
    {
        mState = s.mGoAwayShown ? ePeerState::Busy : s.mLobbyShown ? ePeerState::Lobby : ePeerState::Menus;
        mRole = static_cast<eRole>(mFlag);
        return;
    }
    if (s.mLoading)
    {
        mState = s.mLoadingBusy ? ePeerState::Busy : ePeerState::Loading;
        return;
    }
    if (!s.mRace)
        return;
    if (s.mRacePhase < 7)
        mState = s.mWaitingScreenWithPopup ? ePeerState::Busy : ePeerState::Grid;
    else if (s.mPausedLayer)
        mState = s.mQualifyingMonitor ? ePeerState::PausedOnMonitor : ePeerState::Paused;
    else
        mState = s.mRacePhase < 10 ? ePeerState::Racing : ePeerState::Finished;
}

void cNetPeer::OnBecameLocal()
{
    mState = ePeerState::None;
    mStartSignal = 0;
    if (cNetGame* game = cNetGame::Get())
        mChatAcked = game->Chat().Count();
    mChatReceived = 0;
    cNetGame* game = cNetGame::Get();
    if (game && game->Host())
        UpdateLocalStatus(game->Host()->Situation());
    mFlag = 0;
    mRole = eRole::Racer;
    // The players join with the ratings of their profiles; the host's scoring takes it from there.
    if (game && game->Host())
        for (int32_t i = 0; i < kPlayers && i < game->Host()->LocalPlayerCount(); ++i)
        {
            const float rating = game->Host()->ProfileRating(i);
            Player(i).mRating = AcceptableRating(rating) ? rating : -1.0f;
        }
}

void cNetPeer::ChooseColour(int32_t player)
{
    int32_t uses[kPlayerColours] = {};
    if (mSession)
        for (int32_t p = 0; p < mSession->mPeerCount; ++p)
        {
            const auto* other = static_cast<const cNetPeer*>(mSession->mPeers[p]);
            if (!other || other == this)
                continue;
            for (int32_t i = 0; i < other->mPlayerCount && i < kPlayers; ++i)
            {
                const int32_t colour = other->Player(i).mColourIndex;
                if (colour > 0 && colour < kPlayerColours)
                    ++uses[colour];
            }
        }
    int32_t best = 1;
    for (int32_t c = 2; c < kPlayerColours; ++c)
        if (uses[c] < uses[best])
            best = c;
    Player(player).mColourIndex = best;
}

bool cNetPeer::SkipLibraryPart(Net::cInputPacket& packet, int32_t start)
{
    packet.SetPosition(start);
    packet.ReadByte();
    packet.ReadU16();
    const int32_t count = static_cast<int32_t>(packet.ReadByte());
    Net::cAddr address;
    address.Read(packet);
    packet.ReadBytes(nullptr, 2);
    char name[64];
    for (int32_t i = 0; i < count && i < Net::kMaxLocalPlayers; ++i)
    {
        packet.ReadString(name, sizeof name);
        packet.ReadU32();
    }
    return !packet.Failed();
}

void cNetPeer::WriteRaceData(Net::cOutputPacket& packet) const
{
    const cNetGame* game = cNetGame::Get();
    static const sSessionRace kEmpty{};
    const sSessionRace& race = game ? const_cast<cNetGame*>(game)->Race() : kEmpty;
    const int32_t count = race.mParticipantCount;
    packet.WriteU32(race.mRaceNumber);
    packet.WriteU32(race.mRaceNumber);
    packet.WriteByte(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const sParticipant& entry = race.mParticipants[i];
        packet.WriteU16(entry.mOwnerId);
        packet.WriteByte((entry.mIsAI ? 0x80u : 0u) | (entry.mGridValue & 0x7Fu));
        entry.mInfo.Write(packet);
    }
    packet.WriteBytes(&race.mOptions, kRaceOptionsPeerBytes);
    for (int32_t i = 0; i < count; ++i)
        packet.WriteU16(race.mParticipants[i].mControllerId);
    packet.WriteU32(race.mRaceNumber);
    for (int32_t i = 0; i < count; ++i)
        packet.WriteU32(static_cast<uint32_t>(race.mParticipants[i].mConfirmedResult));
}

void cNetPeer::ReadRaceData(Net::cInputPacket& packet, bool take)
{
    // Everything is read into copies and taken only when the whole block is sound.
    struct sRead
    {
        uint16_t mOwner = 0;
        uint8_t mAIAndGrid = 0;
        sNetPlayerInfo mInfo;
        uint16_t mController = 0;
        int32_t mConfirmed = -1;
    };
    static std::vector<sRead> read(kMaxParticipants);
    const uint32_t raceNumber = packet.ReadU32();
    packet.ReadU32();
    const int32_t count = static_cast<int32_t>(packet.ReadByte());
    bool sound = count <= kMaxParticipants;
    for (int32_t i = 0; sound && i < count; ++i)
    {
        read[i].mOwner = static_cast<uint16_t>(packet.ReadU16());
        read[i].mAIAndGrid = static_cast<uint8_t>(packet.ReadByte());
        sound = read[i].mInfo.Read(packet);
    }
    RaceOptions options;
    if (sound)
        packet.ReadBytes(&options, kRaceOptionsPeerBytes);
    for (int32_t i = 0; sound && i < count; ++i)
        read[i].mController = static_cast<uint16_t>(packet.ReadU16());
    const uint32_t resultsRace = packet.ReadU32();
    for (int32_t i = 0; sound && i < count; ++i)
        read[i].mConfirmed = static_cast<int32_t>(packet.ReadU32());
    cNetGame* game = cNetGame::Get();
    if (!sound || packet.Failed() || !take || !game || !RaceOptionsInRange(options, 256))
        return;
    sSessionRace& race = game->Race();
    race.mRaceNumber = raceNumber;
    race.mParticipantCount = count;
    std::memcpy(static_cast<void*>(&race.mOptions), &options, kRaceOptionsPeerBytes);
    for (int32_t i = 0; i < count; ++i)
    {
        sParticipant& entry = race.mParticipants[i];
        entry.mReportedResult = -1;
        entry.mConfirmedResult = -1;
        entry.mFinished = 0;
        entry.mScore = 0;
        entry.mOwnerId = read[i].mOwner;
        entry.mIsAI = (read[i].mAIAndGrid & 0x80) != 0;
        entry.mGridValue = read[i].mAIAndGrid & 0x7F;
        entry.mInfo = read[i].mInfo;
        entry.mControllerId = read[i].mController;
        if (resultsRace == race.mRaceNumber && ResultInRange(read[i].mConfirmed))
            entry.mConfirmedResult = read[i].mConfirmed;
    }
}

bool cNetPeer::Write(Net::cOutputPacket& packet)
{
    if (!cSessionPeer::Write(packet))
        return false;
    packet.WriteU16(PackStatus());
    WriteRaceData(packet);
    for (int32_t i = 0; i < mPlayerCount && i < kPlayers; ++i)
    {
        const cNetPlayer& player = Player(i);
        packet.WriteU16(player.mId);
        packet.WriteU32(static_cast<uint32_t>(player.mRaceValue));
        packet.WriteFloat(AcceptableRating(player.mRating) ? player.mRating : 0.0f);
    }
    for (int32_t i = 0; i < mPlayerCount && i < kPlayers; ++i)
        packet.WriteByte(static_cast<uint32_t>(Player(i).mColourIndex));
    const cSessionPeer* host = mSession ? mSession->mHostPeer : nullptr;
    packet.WriteByte(host ? static_cast<const cNetPeer*>(host)->mStartSignal : 0);
    return !packet.Overflowed();
}

bool cNetPeer::Read(Net::cInputPacket& packet)
{
    const int32_t start = packet.Position();
    if (!cSessionPeer::Read(packet) || !SkipLibraryPart(packet, start))
        return false;
    const bool local = mSession && mSession->mLocalPeer == this;
    const bool fromHostsOwn = mSession && mSession->mHostPeer == this;
    const uint32_t status = packet.ReadU16();
    if (!local && !packet.Failed())
        UnpackStatus(status);
    // The race-wide data is repeated in every peer's object; a late old copy would roll it back, so only
    // the host's own object counts.
    ReadRaceData(packet, fromHostsOwn && !mSession->mHost);
    struct
    {
        uint16_t mId;
        int32_t mRaceValue;
        float mRating;
        uint32_t mColour;
    } players[kPlayers] = {};
    for (int32_t i = 0; i < mPlayerCount && i < kPlayers; ++i)
    {
        players[i].mId = static_cast<uint16_t>(packet.ReadU16());
        players[i].mRaceValue = static_cast<int32_t>(packet.ReadU32());
        players[i].mRating = packet.ReadFloat();
    }
    for (int32_t i = 0; i < mPlayerCount && i < kPlayers; ++i)
        players[i].mColour = packet.ReadByte();
    const uint32_t startSignal = packet.ReadByte();
    if (packet.Failed())
        return true;
    cNetGame* game = cNetGame::Get();
    for (int32_t i = 0; i < mPlayerCount && i < kPlayers; ++i)
    {
        cNetPlayer& player = Player(i);
        // A record for a player that is not this machine's is skipped.
        if (MachineOf(players[i].mId) != MachineOf(mNetId))
            continue;
        if (PointsInRange(players[i].mRaceValue))
            player.mRaceValue = players[i].mRaceValue;
        if (players[i].mColour < kPlayerColours)
            player.mColourIndex = static_cast<int32_t>(players[i].mColour);
        if (!AcceptableRating(players[i].mRating))
            continue;
        player.mRating = players[i].mRating;
        if (local && game && game->Host())
            game->Host()->StoreProfileRating(i, players[i].mRating);
    }
    mStartSignal = static_cast<uint8_t>(startSignal);
    return true;
}

void cNetPeer::WriteJoinAccept(Net::cOutputPacket& packet)
{
    cNetGame* game = cNetGame::Get();
    if (!game)
        return;
    const sSessionRace& race = game->Race();
    const bool racing = game->Host() && (game->Host()->InRace() || game->Host()->Situation().mLoadingBusy);
    packet.WriteU32(race.mRaceNumber - (racing ? 1u : 0u));
    packet.WriteU32(static_cast<uint32_t>(race.mProgress));
    packet.WriteU32(static_cast<uint32_t>(race.mLaps));
    packet.WriteU32(static_cast<uint32_t>(race.mSecondsLeft));
    for (int32_t i = 0; i < mPlayerCount && i < kPlayers; ++i)
        ChooseColour(i);
}

void cNetPeer::ReadJoinAccept(Net::cInputPacket& packet)
{
    const uint32_t number = packet.ReadU32();
    const auto progress = static_cast<int32_t>(packet.ReadU32());
    const auto laps = static_cast<int32_t>(packet.ReadU32());
    const auto secondsLeft = static_cast<int32_t>(packet.ReadU32());
    cNetGame* game = cNetGame::Get();
    if (packet.Failed() || !game)
        return;
    sSessionRace& race = game->Race();
    race.mAcknowledgedRaceNumber = number;
    race.mProgress = progress < -1 ? -1 : progress;
    race.mLaps = laps < 0 || laps > 255 ? 0 : laps;
    race.mSecondsLeft = secondsLeft < -1 ? -1 : secondsLeft;
}

void cNetPeer::WriteJoinRequest(Net::cOutputPacket& packet)
{
    cSessionPeer::WriteJoinRequest(packet);
    for (int32_t i = 0; i < mPlayerCount && i < kPlayers; ++i)
        packet.WriteFloat(Player(i).mRating);
}

bool cNetPeer::ReadJoinRequest(Net::cInputPacket& packet)
{
    if (!cSessionPeer::ReadJoinRequest(packet))
        return false;
    for (int32_t i = 0; i < mPlayerCount && i < kPlayers; ++i)
    {
        const float rating = packet.ReadFloat();
        if (!packet.Failed())
            Player(i).mRating = AcceptableRating(rating) ? rating : -1.0f;
    }
    return true;
}
} // namespace NetGame
