#include "net/game/game_worker.h"

#include <algorithm>
#include <cstring>

#include "core/chat_log.h"
#include "core/debug_output.h"
#include "core/maths/random.h"
#include "net/game/bike_state.h"
#include "net/game/grid_order.h"
#include "net/game/net_game.h"
#include "net/game/net_game_host.h"
#include "net/game/net_modes.h"
#include "net/game/net_peer.h"
#include "net/game/net_race.h"
#include "net/game/session_scoring.h"
#include "net/lib/session.h"

namespace NetGame
{
namespace
{
constexpr int32_t kAcceptedAfter = -300; ///< Race ticks before which received ticks are not decoded
constexpr int32_t kParticipantMask = 0x1F;
constexpr int32_t kCrashedFlag = 0x40;
constexpr int32_t kMirrorFlag = 0x80;
constexpr uint32_t kProgressIsTime = 255;

bool InMenus(ePeerState s)
{
    return s == ePeerState::Lobby || s == ePeerState::Menus || s == ePeerState::Loading;
}

bool OnTrack(const cNetPeer& peer)
{
    return peer.mStatus == Net::kPeerIn && peer.mState >= ePeerState::Grid && peer.mState <= ePeerState::Finished;
}

Net::cMessageSignal* Claim(int32_t id)
{
    Net::cNetCore* core = Net::cNetCore::Get();
    return core ? core->RegisterMessageId(id) : nullptr;
}
} // namespace

cNetGameWorker::cNetGameWorker() : Signals::cReceiver<Signals::cNoLock>(3)
{
    if (Net::cMessageSignal* signal = Claim(Net::kRaceState))
        signal->Connect(this, &cNetGameWorker::ReceiveRaceState);
    if (Net::cMessageSignal* signal = Claim(Net::kChat))
        signal->Connect(this, &cNetGameWorker::ReceiveChatLines);
    if (Net::cMessageSignal* signal = Claim(Net::kRaceProgress))
        signal->Connect(this, &cNetGameWorker::ReceiveRaceProgress);
}

cNetGameWorker::~cNetGameWorker()
{
    DisconnectAll();
    if (Net::cNetCore* core = Net::cNetCore::Get())
        for (int32_t id : {Net::kRaceState, Net::kChat, Net::kRaceProgress})
            core->UnregisterMessageId(id);
}

void cNetGameWorker::Update(int32_t)
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!mode || !mode->LocalPeer())
        return;
    Net::cSession& session = mode->Session();
    cNetPeer& local = *mode->LocalPeer();
    INetGameHost* host = game->Host();
    INetRace* race = game->RaceHooks();
    ++mode->mFrameCounter;
    ++mFrames;

    if (host && host->NetworkGame())
    {
        local.UpdateLocalStatus(host->Situation());
        if (race && local.RaceState() != 0 && local.RaceState() != kRaceStateDying)
            CollectLocalResults();
    }
    if (session.mHost)
    {
        ComputeRaceProgress();
        AssignParticipantControl(false);
    }
    RefreshLocalPlayers(*mode);
    NoteHandOvers(*mode);
    if (host && (host->InFrontEnd() || host->InRace()))
        CheckNextRace();
    bool sent = false;
    if (race && local.mStatus == Net::kPeerIn && local.mState != ePeerState::None)
        sent = SendRaceState();
    for (int32_t i = 0; i < session.mPeerCount; ++i)
    {
        auto* peer = static_cast<cNetPeer*>(session.mPeers[i]);
        if (peer == &local)
            continue;
        SendChatLines(*peer);
        if (sent && session.mHost && (peer->InMenus() || peer->mRole != eRole::Racer))
            SendRaceProgress(*peer);
        peer->FlushDatagram();
    }
}

void cNetGameWorker::RefreshLocalPlayers(cNetBase& mode)
{
    cNetGame* game = cNetGame::Get();
    INetGameHost* host = game->Host();
    if (!host)
        return;
    cNetPeer& local = *mode.LocalPeer();
    const int32_t count = std::min(host->LocalPlayerCount(), Net::kMaxLocalPlayers);
    for (int32_t i = 0; i < count; ++i)
    {
        const char* name = "";
        sNetPlayerInfo info;
        info.Clear();
        host->FillLocalPlayer(i, info, name);
        if (mode.Session().mHost)
            local.Player(i).mInfo = info;
        else
            mode.mLocalPlayers[i] = info;
        if (const float rating = host->ProfileRating(i); local.Player(i).mRating < 0.0f && AcceptableRating(rating))
            local.Player(i).mRating = rating;
    }
}

void cNetGameWorker::NoteHandOvers(cNetBase& mode)
{
    cNetGame* game = cNetGame::Get();
    INetRace* race = game->RaceHooks();
    const sSessionRace& table = game->Race();
    const uint16_t me = mode.LocalPeer()->mNetId;
    uint16_t now = 0;
    for (int32_t i = 0; i < table.mParticipantCount; ++i)
        if (table.mParticipants[i].mControllerId != 0 && MachineOf(table.mParticipants[i].mControllerId) == me)
            now = static_cast<uint16_t>(now | 1u << i);
    // A race that is new here has been told nothing yet.
    if (race != mToldRace)
        mSimulatedHere = 0;
    mToldRace = race;
    if (race)
        for (int32_t i = 0; i < table.mParticipantCount && i < race->BikeCount(); ++i)
            if (((now ^ mSimulatedHere) >> i) & 1u)
                race->SetLocallySimulated(i, ((now >> i) & 1u) != 0);
    mSimulatedHere = now;
}

void cNetGameWorker::AssignParticipantControl(bool raceStart)
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game->CurrentMode();
    sSessionRace& race = game->Race();
    cNetPeer* local = mode->LocalPeer();
    if (raceStart)
        race.mStartPending = true;
    else if (race.mStartPending)
    {
        if (!local || local->mState < ePeerState::Racing || local->mState > ePeerState::PausedOnMonitor)
            return;
        race.mStartPending = false;
    }
    struct sCandidate
    {
        cNetPeer* mPeer;
        int32_t mLoad;
    };
    sCandidate candidates[Net::kMaxPeers];
    int32_t count = 0;
    Net::cSession& session = mode->Session();
    for (int32_t p = 0; p < session.mPeerCount; ++p)
    {
        auto* peer = static_cast<cNetPeer*>(session.mPeers[p]);
        int32_t owned = 0;
        for (int32_t i = 0; i < race.mParticipantCount; ++i)
            owned += MachineOf(race.mParticipants[i].mOwnerId) == peer->mNetId ? 1 : 0;
        if (owned == 0 && !race.IsSpectator(peer->mNetId))
            continue;
        if (raceStart ? (peer->mStatus == Net::kPeerIn && peer->mState != ePeerState::None) : OnTrack(*peer))
            candidates[count++] = {peer, raceStart && owned > 0 ? peer->mPlayerCount : 0};
    }
    auto candidateOf = [&](uint16_t id) -> sCandidate* {
        for (int32_t c = 0; c < count; ++c)
            if (candidates[c].mPeer->mNetId == MachineOf(id))
                return &candidates[c];
        return nullptr;
    };
    bool reassign[kMaxParticipants] = {};
    for (int32_t i = 0; i < race.mParticipantCount; ++i)
    {
        sParticipant& entry = race.mParticipants[i];
        if (raceStart)
        {
            reassign[i] = entry.mIsAI;
            continue;
        }
        if (!entry.mIsAI && candidateOf(entry.mOwnerId))
        {
            if (MachineOf(entry.mControllerId) != MachineOf(entry.mOwnerId))
                entry.mControllerId = entry.mOwnerId;
        }
        else if (sCandidate* c = entry.mControllerId ? candidateOf(entry.mControllerId) : nullptr)
            ++c->mLoad;
        else
            reassign[i] = true;
    }
    for (int32_t i = 0; i < race.mParticipantCount; ++i)
    {
        if (!reassign[i])
            continue;
        sParticipant& entry = race.mParticipants[i];
        if (race.mRaceKind == eRaceKind::Timed)
        {
            entry.mControllerId = 0;
            continue;
        }
        sCandidate* best = nullptr;
        for (int32_t c = 0; c < count; ++c)
            if (candidates[c].mLoad < kMaxLoad && (!best || candidates[c].mLoad < best->mLoad))
                best = &candidates[c];
        if (!best)
            continue;
        entry.mControllerId = best->mPeer->mNetId;
        ++best->mLoad;
    }
}

bool cNetGameWorker::SendRaceState()
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game->CurrentMode();
    INetRace* race = game->RaceHooks();
    if (mode->mFrameCounter <= mode->mSendInterval)
        return false;
    mode->mFrameCounter = 0;
    const sSessionRace& table = game->Race();
    const int32_t tick = race->RaceTick();
    Net::cSizedOutputPacket<kRaceStateBytes> message;
    message.SetMessageId(Net::kRaceState);
    const sTickHeader header = EncodeTick(tick, table.mRaceNumber);
    message.WriteU16(header.mLow);
    message.WriteByte(header.mHigh);
    const uint16_t me = mode->LocalPeer()->mNetId;
    const int32_t n = std::min(table.mParticipantCount, race->BikeCount());
    for (int32_t i = 0; i < n; ++i)
    {
        if (table.mParticipants[i].mControllerId == 0 || MachineOf(table.mParticipants[i].mControllerId) != me)
            continue;
        sBikeReport report;
        race->ReadBike(i, report);
        message.WriteByte(static_cast<uint32_t>(report.mGridIndex & kParticipantMask) |
                          (report.mCrashed ? kCrashedFlag : 0) | (report.mMirror ? kMirrorFlag : 0));
        race->ValueTable(i).WriteOne(message, tick);
        WriteBikeState(message, report.mState);
    }
    if (message.Overflowed())
        return true;
    Net::cSession& session = mode->Session();
    for (int32_t p = 0; p < session.mPeerCount; ++p)
    {
        auto* peer = static_cast<cNetPeer*>(session.mPeers[p]);
        if (peer != mode->LocalPeer() && OnTrack(*peer))
            mRaceStateBytes += peer->AppendMessage(message);
    }
    return true;
}

cNetPeer* cNetGameWorker::Sender(bool* handled, const Net::cAddr* sender)
{
    *handled = true;
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!mode || !sender)
        return nullptr;
    auto* peer = static_cast<cNetPeer*>(mode->Session().FindPeerByAddress(*sender));
    return peer && peer != mode->LocalPeer() ? peer : nullptr;
}

void cNetGameWorker::ReceiveRaceState(bool* handled, Net::cAddr* sender, Net::cInputPacket* message)
{
    cNetPeer* peer = Sender(handled, sender);
    cNetGame* game = cNetGame::Get();
    INetRace* race = game ? game->RaceHooks() : nullptr;
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!peer || !race || !mode->LocalPeer())
        return;
    const cNetPeer& local = *mode->LocalPeer();
    if (local.mStatus != Net::kPeerIn || local.mState == ePeerState::None)
        return;
    sTickHeader header;
    header.mLow = static_cast<uint16_t>(message->ReadU16());
    header.mHigh = static_cast<uint8_t>(message->ReadByte());
    const sSessionRace& table = game->Race();
    if (message->Failed() || TickRaceBits(header) != (table.mRaceNumber & 3))
        return;
    const int32_t localTick = race->RaceTick();
    const int32_t tick = localTick < kAcceptedAfter ? localTick : DecodeTick(header, localTick);
    if (tick <= peer->mLastRaceTick)
        return;
    peer->mLastRaceTick = tick;
    game->RaiseHighestRemoteTick(tick);
    while (!message->AtEnd() && !message->Failed())
    {
        const auto flags = static_cast<int32_t>(message->ReadByte());
        const int32_t index = flags & kParticipantMask;
        if (message->Failed() || index >= table.mParticipantCount || index >= race->BikeCount())
            return;
        // Only the machine that simulates a participant places its bike; another's record is passed over.
        const uint16_t controller = table.mParticipants[index].mControllerId;
        ApplyBikeState(index, *message, flags, tick, controller != 0 && MachineOf(controller) == peer->mNetId);
    }
}

void cNetGameWorker::ApplyBikeState(int32_t participant, Net::cInputPacket& packet, int32_t flags, int32_t tick,
                                    bool take)
{
    INetRace* race = cNetGame::Get()->RaceHooks();
    int32_t tag = 0;
    uint32_t value = 0;
    packet.ReadTagged(tag, value);
    sBikeState state;
    const bool sound = ReadBikeState(packet, state);
    if (!take || packet.Failed())
        return;
    race->ValueTable(participant).Receive(tag, value);
    if (!sound)
        return;
    const int32_t age = race->RaceTick() - tick;
    sBikePlacement placement;
    placement.mState = Extrapolate(state, race->InverseMass(participant), age);
    placement.mCrashed = (flags & kCrashedFlag) != 0;
    placement.mMirror = (flags & kMirrorFlag) != 0;
    race->PlaceBike(participant, placement);
}

void cNetGameWorker::CollectLocalResults()
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game->CurrentMode();
    INetRace* race = game->RaceHooks();
    sSessionRace& table = game->Race();
    const uint16_t me = mode->LocalPeer()->mNetId;
    const bool host = mode->Session().mHost;
    for (int32_t i = 0; i < table.mParticipantCount && i < race->BikeCount(); ++i)
    {
        sParticipant& entry = table.mParticipants[i];
        if (entry.mControllerId == 0 || MachineOf(entry.mControllerId) != me)
            continue;
        const int32_t result = race->MeasuredResult(i);
        if (result < 0)
            continue;
        entry.mReportedResult = result;
        if (host)
            RecordParticipantResult(i, result, MachineOf(entry.mOwnerId) == me);
    }
}

void cNetGameWorker::RecordParticipantResult(int32_t participant, int32_t result, bool fromOwner)
{
    sSessionRace& table = cNetGame::Get()->Race();
    if (participant < 0 || participant >= table.mParticipantCount || result < 0 || !ResultInRange(result))
        return;
    sParticipant& entry = table.mParticipants[participant];
    // The owner's word is final; a machine that stood in for it may only fill the gap until then. The first
    // stand-in's figure is kept: a machine that takes the bike over after its finish has only seen the
    // crossing of its placed copy, which is ahead of the measured one by the records' delay.
    const bool take = fromOwner ? (entry.mFinished == 0 || result != entry.mConfirmedResult)
                                : (entry.mFinished == 0 && entry.mConfirmedResult < 0);
    if (!take)
        return;
    entry.mConfirmedResult = result;
    if (fromOwner || entry.mIsAI)
        entry.mFinished = 1;
    if (cNetBase* mode = cNetGame::Get()->CurrentMode())
        ScoreSessionRace(table, mode->Session());
    DebugPrintf("Session race %u: bike %d's result %d frames, %d points\n", table.mRaceNumber, participant, result,
                entry.mScore);
}

void cNetGameWorker::StartSessionRace(int32_t bikes, const int32_t* riders, int32_t riderCount)
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!mode || !mode->Session().mHost)
        return;
    sSessionRace& table = game->Race();
    Net::cSession& session = mode->Session();
    const sPreviousResults previous = TakePreviousResults(table);
    const eRaceKind previousKind = table.mRaceKind;
    table.mSpectatorCount = 0;
    table.mParticipantCount = 0;
    mode->mCommentatorIds[2] = 0;
    for (int32_t p = 0; p < session.mPeerCount; ++p)
    {
        auto* peer = static_cast<cNetPeer*>(session.mPeers[p]);
        if (peer->mStatus != Net::kPeerIn)
            continue;
        for (int32_t i = 0; i < peer->mPlayerCount && i < Net::kMaxLocalPlayers; ++i)
        {
            const cNetPlayer& player = peer->Player(i);
            if (peer->mFlag != 0)
            {
                if (table.mSpectatorCount < 16)
                    table.mSpectators[table.mSpectatorCount++] = player.mId;
                continue;
            }
            if (table.mParticipantCount >= kMaxParticipants)
                continue;
            sParticipant& entry = table.mParticipants[table.mParticipantCount++];
            entry.Reset();
            entry.mGridValue = static_cast<uint8_t>(player.mColourIndex & 0x7F);
            entry.mInfo = player.mInfo;
            entry.mOwnerId = entry.mControllerId = player.mId;
        }
    }
    const RaceOptions& options = table.mOptions;
    const int32_t limit = std::min(bikes, kMaxParticipants);
    if (options.mAiDifficulty != 0 && options.mQualifyingNext == 0 && options.mScoring != 1)
        for (int32_t r = 0; r < riderCount && table.mParticipantCount < limit; ++r)
        {
            bool used = false;
            for (int32_t i = 0; i < table.mParticipantCount; ++i)
                used = used || table.mParticipants[i].mInfo.mRider == riders[r];
            if (used)
                continue;
            sParticipant& entry = table.mParticipants[table.mParticipantCount++];
            entry.Reset();
            entry.mIsAI = true;
            entry.mInfo.SetDefaults();
            entry.mInfo.mRider = riders[r];
        }
    sGridSources sources;
    sources.mPoints = [mode](uint16_t id) {
        const cNetPeer* peer = mode->FindPeer(MachineOf(id));
        return peer ? peer->Player(id & 3).mRaceValue : 0;
    };
    sources.mRandom = [] { return RandomNext(); };
    OrderGrid(table, previous, previousKind, options.mGrid, sources);
    table.mRaceKind = options.mQualifyingNext ? eRaceKind::Timed
                      : options.mScoring <= 3 ? static_cast<eRaceKind>(options.mScoring)
                                              : eRaceKind::Normal;
    table.mQualifying = options.mQualifyingNext && options.mScoring != 1 ? 1 : 0;
    AssignParticipantControl(true);
    // The last race's start signal must not release the machines waiting for this one.
    mode->LocalPeer()->mStartSignal = 0;
    ++table.mRaceNumber;
    table.mOptionsChanged = false;
    for (int32_t p = 0; p < session.mPeerCount; ++p)
    {
        auto* peer = static_cast<cNetPeer*>(session.mPeers[p]);
        for (int32_t i = 0; i < Net::kMaxLocalPlayers; ++i)
            peer->Player(i).mStartRating = peer->Player(i).mRating;
    }
}

void cNetGameWorker::ComputeRaceProgress()
{
    cNetGame* game = cNetGame::Get();
    sSessionRace& table = game->Race();
    INetRace* race = game->RaceHooks();
    table.mProgress = -1;
    table.mLaps = 0;
    table.mSecondsLeft = -1;
    if (!race)
        return;
    const int32_t limit = race->TimeLimitSeconds();
    if (limit >= 0)
    {
        table.mSecondsLeft = std::max(0, limit - race->RaceTick() / 60);
        return;
    }
    table.mLaps = race->LapCount();
    table.mProgress = std::min(std::max(0, race->LeaderProgress()), table.mLaps * 100);
}

void cNetGameWorker::SendRaceProgress(cNetPeer& peer)
{
    const sSessionRace& table = cNetGame::Get()->Race();
    Net::cSizedOutputPacket<64> message;
    message.SetMessageId(Net::kRaceProgress);
    if (table.mProgress >= 0)
    {
        message.WriteByte(static_cast<uint32_t>(table.mLaps) & 0xFF);
        message.WriteU16(static_cast<uint32_t>(table.mProgress));
    }
    else if (table.mSecondsLeft >= 0)
    {
        message.WriteByte(kProgressIsTime);
        message.WriteU16(static_cast<uint32_t>(table.mSecondsLeft));
    }
    peer.AppendMessage(message);
}

void cNetGameWorker::ReceiveRaceProgress(bool* handled, Net::cAddr* sender, Net::cInputPacket* message)
{
    cNetPeer* peer = Sender(handled, sender);
    cNetGame* game = cNetGame::Get();
    // Only the host tells how far the race is.
    if (!peer || peer != game->CurrentMode()->HostPeer())
        return;
    const uint32_t lead = message->ReadByte();
    const uint32_t value = message->ReadU16();
    sSessionRace& table = game->Race();
    if (lead == kProgressIsTime)
    {
        table.mSecondsLeft = static_cast<int32_t>(value);
        table.mProgress = -1;
        table.mLaps = 0;
    }
    else
    {
        table.mLaps = static_cast<int32_t>(lead);
        table.mProgress = static_cast<int32_t>(value);
        table.mSecondsLeft = -1;
    }
}

void cNetGameWorker::SendChatLines(cNetPeer& peer)
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game->CurrentMode();
    const cChatOutbox& chat = game->Chat();
    const cNetPeer& local = *mode->LocalPeer();
    const bool chatting =
        peer.mStatus == Net::kPeerIn && local.mStatus == Net::kPeerIn && InMenus(peer.mState) && InMenus(local.mState);
    if (!chatting)
    {
        peer.mChatAcked = chat.Count();
        return;
    }
    Net::cSession& session = mode->Session();
    const int32_t n = session.mPeerCount;
    int32_t position = 0;
    while (position < n && session.mPeers[position] != &peer)
        ++position;
    const int32_t k = kChatCycle / n;
    if (k == 0 || mFrames % (k * n) != k * position)
        return;
    Net::cSizedOutputPacket<1024> message;
    message.SetMessageId(Net::kChat);
    message.WriteU32(static_cast<uint32_t>(peer.mChatReceived));
    for (int32_t j = std::max(chat.Count() - (cChatOutbox::kLines - 1), peer.mChatAcked + 1); j <= chat.Count(); ++j)
        if (const char* line = chat.Line(j))
        {
            message.WriteU32(static_cast<uint32_t>(j));
            message.WriteString(line);
        }
    peer.AppendMessage(message);
}

void cNetGameWorker::ReceiveChatLines(bool* handled, Net::cAddr* sender, Net::cInputPacket* message)
{
    cNetPeer* peer = Sender(handled, sender);
    if (!peer)
        return;
    const auto acked = static_cast<int32_t>(message->ReadU32());
    if (message->Failed())
        return;
    const int32_t count = cNetGame::Get()->Chat().Count();
    // Nobody confirms a line that was never posted.
    peer->mChatAcked = std::max(peer->mChatAcked, std::min(acked, count));
    const char* name = peer->mPlayerCount > 0 ? peer->Player(0).mName.CStr() : "";
    const uint32_t colour = PlayerColour(peer->mPlayerCount > 0 ? peer->Player(0).mColourIndex : 0);
    while (!message->AtEnd())
    {
        const auto j = static_cast<int32_t>(message->ReadU32());
        char text[256];
        // Read within the message: a line without its terminator ends the message.
        if (!message->ReadString(text, sizeof text) || message->Failed())
            return;
        if (j <= peer->mChatReceived)
            continue;
        char line[cChatOutbox::kTextBytes];
        CopyWholeCharacters(line, sizeof line, text, static_cast<int32_t>(std::strlen(text)));
        ChatLog::Add(name, colour, line);
        peer->mChatReceived = j;
    }
}

bool cNetGameWorker::ShowRaceInProgress()
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game->CurrentMode();
    INetGameHost* host = game->Host();
    sSessionRace& table = game->Race();
    const uint16_t me = mode->LocalPeer()->mNetId;
    for (int32_t i = 0; i < table.mParticipantCount; ++i)
        if (MachineOf(table.mParticipants[i].mOwnerId) == me)
            return true;
    if (table.IsSpectator(me))
        return true;
    if (!host || (host->InFrontEnd() && !host->LobbyOnTop()))
        return false;
    table.mAcknowledgedRaceNumber = table.mRaceNumber;
    host->ShowRaceInProgress(table.mProgress, table.mLaps, table.mSecondsLeft, [](bool watch) {
        cNetGame* current = cNetGame::Get();
        if (!current)
            return;
        current->Race().mJoinable = true;
        if (watch && current->Host())
        {
            current->Race().mJoinable = false;
            current->Host()->EnterSessionRace();
        }
    });
    return false;
}

void cNetGameWorker::CheckNextRace()
{
    cNetGame* game = cNetGame::Get();
    sSessionRace& table = game->Race();
    if (table.mRaceNumber > table.mAcknowledgedRaceNumber && ShowRaceInProgress() && game->Host())
        game->Host()->EnterSessionRace();
}
} // namespace NetGame
