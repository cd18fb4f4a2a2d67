#include "net/game/net_modes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/chat_log.h"
#include "net/game/game_worker.h"
#include "net/game/net_game.h"
#include "net/game/net_game_host.h"
#include "net/lib/cable_monitor.h"
#include "net/lib/matchmaking/match_available.h"
#include "net/lib/net_settings.h"

namespace NetGame
{
namespace
{
constexpr int32_t kTaskSlots = 32;
constexpr const char* kSessionName = "a map name";
constexpr const char* kGameModeName = "a game mode";

/// The session's task through which it runs the game's worker, which every mode shares.
class cWorkerLink final : public Net::cTask
{
public:
    explicit cWorkerLink(cNetGameWorker& worker) : mWorker(worker) {}
    void Update(int32_t ticks) override { mWorker.Update(ticks); }

private:
    cNetGameWorker& mWorker;
};

/// A create task that only holds the session open: split screen has no traffic.
class cSplitscreenCreate final : public Net::cCreateSession
{
public:
    void Update(int32_t) override {}
};

/// The session worker of local sessions: a joiner must have the host's game type.
class cLanWorker final : public Net::cWorker
{
public:
    void WriteJoinInfo(Net::cOutputPacket& packet) override { packet.WriteByte(static_cast<uint32_t>(GameType())); }
    bool CheckJoinInfo(Net::cInputPacket& packet) override
    {
        const uint32_t type = packet.ReadByte();
        return !packet.Failed() && static_cast<int32_t>(type) == GameType();
    }

private:
    static int32_t GameType()
    {
        const cNetGame* game = cNetGame::Get();
        return game ? const_cast<cNetGame*>(game)->Race().mGameType : 0;
    }
};

bool BusyCancelled()
{
    const cNetGame* game = cNetGame::Get();
    return game && game->Host() && game->Host()->BusyCancelled();
}

/// Reads the seven bytes of a local answer; an unknown game type is not listed.
bool ReadInfoBytes(Net::cInputPacket& packet, Net::sFoundSession& record)
{
    packet.ReadBytes(record.mGameInfo, Net::kGameInfoBytes);
    return !packet.Failed() && record.mGameInfo[kInfoGameType] >= 0 && record.mGameInfo[kInfoGameType] < kGameTypes;
}
/// Joining a found session, alike on the local network and the internet (which negotiates a way through
/// address translators first).
class cFoundSessionJoin final : public Net::cJoinSession, public INetJoinSession
{
public:
    cFoundSessionJoin(cNetBase& mode, INetFindSession& find, bool negotiate)
        : cJoinSession(negotiate), mMode(mode), mFind(find)
    {
    }
    void Update(int32_t ticks) override
    {
        if (mPhase == kPhaseJoining && BusyCancelled())
            Cancel();
        cJoinSession::Update(ticks);
    }
    bool Join(int32_t index) override
    {
        if (index < 0 || index >= mFind.Count())
            return false;
        mChosen = mFind.Get(index);
        if (cNetGame* game = cNetGame::Get())
            game->Race().mGameType = mChosen.mGameInfo[kInfoGameType];
        return true;
    }
    void StartJoin() override
    {
        mMode.ResetGameState();
        Net::sLocalPlayer players[Net::kMaxLocalPlayers];
        const int32_t n = mMode.SignedInPlayers(players);
        cJoinSession::Join(mChosen.mHost, players, players + n);
    }

private:
    cNetBase& mMode;
    INetFindSession& mFind;
    Net::sFoundSession mChosen;
};

/// Opens a session hosted here with the signed-in players.
void HostWithSignedInPlayers(cNetBase& mode, Net::cCreateSession& task, int32_t places, int32_t value)
{
    mode.ResetGameState();
    Net::sLocalPlayer players[Net::kMaxLocalPlayers];
    const int32_t n = mode.SignedInPlayers(players);
    task.Start(places, 0, kSessionName, kGameModeName, players, players + n, value);
}
} // namespace

void FillGameInfo(int8_t (&info)[Net::kGameInfoBytes])
{
    cNetGame* game = cNetGame::Get();
    std::memset(info, 0, sizeof info);
    if (!game)
        return;
    const sSessionRace& race = game->Race();
    info[kInfoGameType] = static_cast<int8_t>(race.mGameType);
    info[kInfoInRace] = game->Host() && (game->Host()->InRace() || game->Host()->Situation().mLoadingBusy) ? 1 : 0;
    info[kInfoScoring] = static_cast<int8_t>(race.mOptions.mScoring);
    info[kInfoGrid] = static_cast<int8_t>(race.mOptions.mGrid);
    info[kInfoLaps] = static_cast<int8_t>(race.mOptions.mLaps);
    info[kInfoAiDifficulty] = static_cast<int8_t>(race.mOptions.mAiDifficulty);
    info[kInfoCollisions] = static_cast<int8_t>(race.mOptions.mCollisions);
}

cNetBase::cNetBase(eNetMode mode, cNetGameWorker& worker) : mMode(mode), mWorker(worker)
{
    for (sNetPlayerInfo& info : mLocalPlayers)
        info.SetDefaults();
}

cNetBase::~cNetBase() = default;

void cNetBase::AddGameWorker()
{
    Session().AddTask(std::make_unique<cWorkerLink>(mWorker));
}

bool cNetBase::IsCurrent() const
{
    const cNetGame* game = cNetGame::Get();
    return game && game->CurrentMode() == this;
}

cNetPeer* cNetBase::LocalPeer()
{
    return static_cast<cNetPeer*>(Session().mLocalPeer);
}

cNetPeer* cNetBase::HostPeer()
{
    return static_cast<cNetPeer*>(Session().mHostPeer);
}

cNetPeer* cNetBase::Peer(int32_t index)
{
    Net::cSession& session = Session();
    return index >= 0 && index < session.mPeerCount ? static_cast<cNetPeer*>(session.mPeers[index]) : nullptr;
}

cNetPeer* cNetBase::FindPeer(uint16_t id)
{
    return static_cast<cNetPeer*>(Session().FindPeer(id));
}

void cNetBase::ResetPeerRaceTicks()
{
    Net::cSession& session = Session();
    for (int32_t i = 0; i < session.mPeerCount; ++i)
        static_cast<cNetPeer*>(session.mPeers[i])->mLastRaceTick = INT32_MIN;
}

void cNetBase::ResetGameState()
{
    cNetGame* game = cNetGame::Get();
    for (uint16_t& id : mCommentatorIds)
        id = 0;
    if (game)
    {
        const int32_t gameType = game->Race().mGameType;
        game->Race().Reset();
        game->Race().mGameType = gameType;
        game->Chat().Clear();
    }
    mSendInterval = kSendIntervals[0];
    mFrameCounter = kCounterReset;
    mSecondCounter = kCounterReset;
    ChatLog::Clear();
}

void cNetBase::UpdateSendInterval(bool inRace)
{
    const cNetGame* game = cNetGame::Get();
    int32_t n = game ? const_cast<cNetGame*>(game)->Race().mParticipantCount : 0;
    n = n < 0 ? 0 : n > 16 ? 16 : n;
    mSendInterval = kSendIntervals[inRace ? n : 0];
}

int32_t cNetBase::SignedInPlayers(Net::sLocalPlayer (&players)[Net::kMaxLocalPlayers]) const
{
    for (Net::sLocalPlayer& player : players)
        player = {};
    const cNetGame* game = cNetGame::Get();
    const INetGameHost* host = game ? game->Host() : nullptr;
    const int32_t count = host ? host->LocalPlayerCount() : 0;
    int32_t n = 0;
    for (int32_t i = 0; i < count && n < Net::kMaxLocalPlayers; ++i)
    {
        sNetPlayerInfo info;
        const char* name = "";
        host->FillLocalPlayer(i, info, name);
        players[n].mLocalIndex = n;
        std::strncpy(players[n].mName, name ? name : "", sizeof players[n].mName - 1);
        ++n;
    }
    return n;
}

void cNetBase::LeaveSession(tDone done)
{
    Session().Leave(Net::kAllFlags);
    cNetGame* game = cNetGame::Get();
    if (game && game->Host())
        game->Host()->ShowLeaving(std::move(done));
    else if (done)
        done();
}

void cNetBase::Close(tDone done)
{
    if (!IsCurrent())
    {
        LeaveSession(std::move(done));
        return;
    }
    LeaveSession([done = std::move(done)]() {
        if (cNetGame* game = cNetGame::Get())
            game->SetCurrentMode(nullptr);
        if (done)
            done();
    });
}

cSplitscreenMode::cSplitscreenMode(cNetGameWorker& worker) : cNetBase(eNetMode::Splitscreen, worker)
{
    mSession = std::make_unique<Net::cSession>(mPeers, Net::kMaxPeers, kTaskSlots);
    auto create = std::make_unique<cSplitscreenCreate>();
    mCreate = create.get();
    mSession->AddTask(std::move(create));
    AddGameWorker();
}

void cSplitscreenMode::Create(tDone done)
{
    HostWithSignedInPlayers(*this, *mCreate, Net::kMaxLocalPlayers, 1);
    if (done)
        done();
}

class cLanMode::cCreate final : public Net::cLANCreateSession, public INetCreateSession
{
public:
    explicit cCreate(cLanMode& mode) : mMode(mode) {}
    void WriteGameInfo(Net::cOutputPacket& packet) override
    {
        int8_t info[Net::kGameInfoBytes];
        FillGameInfo(info);
        packet.WriteBytes(info, sizeof info);
    }
    void Create(tDone done) override
    {
        HostWithSignedInPlayers(mMode, *this, Net::kMaxPeers, kAnswerQueries);
        if (done)
            done();
    }

private:
    cLanMode& mMode;
};

class cLanMode::cFind final : public Net::cLANFindSession, public INetFindSession
{
public:
    void Update(int32_t ticks) override
    {
        if (State() == Net::kTaskBusy && BusyCancelled())
            CancelSearch();
        cLANFindSession::Update(ticks);
    }
    bool ReadGameInfo(Net::cInputPacket& packet, Net::sFoundSession& record) override
    {
        return ReadInfoBytes(packet, record);
    }
    void Find(tDone done) override
    {
        Reset();
        SetTarget(mTarget, 0);
        StartSearch();
        if (done)
            done();
    }
    int32_t Count() const override { return cLANFindSession::Count(); }
    bool Searching() const override { return State() == Net::kTaskBusy; }
    const Net::sFoundSession& Get(int32_t index) const override { return cLANFindSession::Get(index); }
    uint32_t mTarget = 0;
};

cLanMode::cLanMode(cNetGameWorker& worker) : cNetBase(eNetMode::Lan, worker)
{
    mSession = std::make_unique<Net::cSession>(mPeers, Net::kMaxPeers, kTaskSlots);
    auto find = std::make_unique<cFind>();
    auto create = std::make_unique<cCreate>(*this);
    auto join = std::make_unique<cFoundSessionJoin>(*this, *find, false);
    mFind = find.get();
    mCreate = create.get();
    mJoin = join.get();
    mSession->AddTask(std::make_unique<Net::cCableMonitor>());
    mSession->AddTask(std::move(find));
    mSession->AddTask(std::move(create));
    mSession->AddTask(std::move(join));
    mSession->AddTask(std::make_unique<cLanWorker>());
    AddGameWorker();
}

INetCreateSession* cLanMode::CreateSession()
{
    return mCreate;
}

INetFindSession* cLanMode::FindSession()
{
    return mFind;
}

INetJoinSession* cLanMode::JoinSession()
{
    return mJoin;
}

void cLanMode::SetSearchTarget(uint32_t ip)
{
    mFind->mTarget = ip;
}

namespace
{
constexpr uint8_t kFirstInfoKey = 105;

Net::Match::sServiceSettings ReadServiceSettings()
{
    Net::Match::sServiceSettings settings;
    Net::Match::ServiceSettings(settings);
    return settings;
}
} // namespace

class cInternetMode::cCreate final : public Net::cMatchCreateSession, public INetCreateSession
{
public:
    cCreate(cInternetMode& mode, Net::cMatchWorker& worker) : cMatchCreateSession(mode.Service(), worker), mMode(mode)
    {
    }
    bool GameInfoChanged() override
    {
        int8_t info[Net::kGameInfoBytes];
        FillGameInfo(info);
        const bool changed = std::memcmp(info, mReported, sizeof info) != 0;
        std::memcpy(mReported, info, sizeof info);
        return changed;
    }
    void ListKeys(std::vector<Net::Match::sReportKey>& keys) override
    {
        cMatchCreateSession::ListKeys(keys);
        int8_t info[Net::kGameInfoBytes];
        FillGameInfo(info);
        for (int32_t i = 0; i < Net::kGameInfoBytes; ++i)
            keys.push_back(
                Net::Match::MakeReportKey(static_cast<uint8_t>(kFirstInfoKey + i), std::to_string(info[i]).c_str()));
    }
    void Create(tDone done) override
    {
        HostWithSignedInPlayers(mMode, *this, Net::kMaxPeers, 1);
        if (done)
            done();
    }

private:
    cInternetMode& mMode;
    int8_t mReported[Net::kGameInfoBytes] = {};
};

class cInternetMode::cFind final : public Net::cMatchFindSession, public INetFindSession
{
public:
    explicit cFind(Net::cMatchService& service) : cMatchFindSession(service) {}
    void Update(int32_t ticks) override
    {
        // Back on the busy pop-up ends the search before the service's list has come: nothing is listed.
        if (State() == Net::kTaskBusy && BusyCancelled())
        {
            Reset();
            return;
        }
        cMatchFindSession::Update(ticks);
    }
    bool ReadGameInfo(const Net::Match::sListedHost& host, Net::sFoundSession& record) override
    {
        // A missing or unreadable key gives -1; a session of an unknown game type is not listed.
        for (int32_t i = 0; i < Net::kGameInfoBytes; ++i)
        {
            const char* value = host.Key(static_cast<uint8_t>(kFirstInfoKey + i));
            char* end = nullptr;
            const long n = value ? std::strtol(value, &end, 10) : -1;
            record.mGameInfo[i] =
                static_cast<int8_t>(value && end != value && *end == 0 && n >= -1 && n <= 127 ? n : -1);
        }
        return record.mGameInfo[kInfoGameType] >= 0 && record.mGameInfo[kInfoGameType] < kGameTypes;
    }
    void Find(tDone done) override
    {
        Reset();
        StartSearch();
        if (done)
            done();
    }
    int32_t Count() const override { return cMatchFindSession::Count(); }
    bool Searching() const override { return State() == Net::kTaskBusy; }
    const Net::sFoundSession& Get(int32_t index) const override { return cMatchFindSession::Get(index); }
};

cInternetMode::cInternetMode(cNetGameWorker& worker) : cNetBase(eNetMode::Internet, worker)
{
    mService = std::make_unique<Net::cMatchService>(ReadServiceSettings());
    mSession = std::make_unique<Net::cSession>(mPeers, Net::kMaxPeers, kTaskSlots);
    auto available = std::make_unique<Net::cMatchAvailable>(mService->Settings());
    mService->SetAvailability(available.get());
    mAvailable = available.get();
    auto matchWorker = std::make_unique<Net::cMatchWorker>(*mService);
    auto create = std::make_unique<cCreate>(*this, *matchWorker);
    auto find = std::make_unique<cFind>(*mService);
    auto join = std::make_unique<cFoundSessionJoin>(*this, *find, true);
    mCreate = create.get();
    mFind = find.get();
    mJoin = join.get();
    mSession->AddTask(std::make_unique<Net::cCableMonitor>());
    mSession->AddTask(std::move(available));
    mSession->AddTask(std::move(create));
    mSession->AddTask(std::move(find));
    mSession->AddTask(std::move(join));
    mSession->AddTask(std::move(matchWorker));
    AddGameWorker();
}

cInternetMode::~cInternetMode()
{
    // The session's tasks use the service: they go first.
    mSession.reset();
}

const Net::cTaskStatus* cInternetMode::BusyOperation()
{
    for (int32_t i = 0; i < mSession->TaskCount(); ++i)
    {
        Net::cTask* task = mSession->TaskAt(i);
        if (task != mAvailable && task->State() != Net::kTaskIdle)
            return &task->Status();
    }
    return nullptr;
}

INetCreateSession* cInternetMode::CreateSession()
{
    return mCreate;
}

INetFindSession* cInternetMode::FindSession()
{
    return mFind;
}

INetJoinSession* cInternetMode::JoinSession()
{
    return mJoin;
}
} // namespace NetGame
