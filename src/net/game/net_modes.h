#pragma once
// The three network modes. Each owns a pool of 16 peers, a session and the tasks that serve it; the menus
// make one of them current and reach its session only through the create, find and join interfaces.

#include <cstdint>
#include <functional>
#include <memory>

#include "net/game/net_peer.h"
#include "net/lib/lan_session.h"
#include "net/lib/matchmaking/match_session.h"
#include "net/lib/session.h"
#include "net/lib/worker.h"

namespace NetGame
{
class cNetGameWorker;

enum class eNetMode : int32_t
{
    Lan = 1,
    Internet = 2,
    Splitscreen = 3,
};

using tDone = std::function<void()>;

class INetCreateSession
{
public:
    virtual ~INetCreateSession() = default;
    /// Opens a session hosted here with the signed-in players; done runs at once.
    virtual void Create(tDone done) = 0;
};

class INetFindSession
{
public:
    virtual ~INetFindSession() = default;
    /// Searches afresh; done runs when the busy pop-up closes (the screens') or at once without one.
    virtual void Find(tDone done) = 0;
    virtual int32_t Count() const = 0;
    virtual const Net::sFoundSession& Get(int32_t index) const = 0;
    virtual bool Searching() const = 0;
};

class INetJoinSession
{
public:
    virtual ~INetJoinSession() = default;
    /// Chooses a found session; false for an index past the list.
    virtual bool Join(int32_t index) = 0;
    /// Joins the chosen session with the signed-in players.
    virtual void StartJoin() = 0;
};

/// The seven bytes of game information that a found session carries.
enum eGameInfo : int32_t
{
    kInfoGameType = 0,
    kInfoInRace = 1,
    kInfoScoring = 2,
    kInfoGrid = 3,
    kInfoLaps = 4,
    kInfoAiDifficulty = 5,
    kInfoCollisions = 6,
};
/// The game types a session may have; a found session of another is not listed.
constexpr int32_t kGameTypes = 2;
void FillGameInfo(int8_t (&info)[Net::kGameInfoBytes]);

class cNetBase
{
public:
    static constexpr int32_t kSendIntervals[17] = {3, 3, 3, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7};
    static constexpr int32_t kCounterReset = 3600;

    cNetBase(eNetMode mode, cNetGameWorker& worker);
    virtual ~cNetBase();
    cNetBase(const cNetBase&) = delete;
    cNetBase& operator=(const cNetBase&) = delete;

    virtual Net::cSession& Session() = 0;
    virtual INetCreateSession* CreateSession() = 0;
    virtual INetFindSession* FindSession() = 0;
    virtual INetJoinSession* JoinSession() = 0;
    /// The first task still busy with an operation the player waits for (a search, a join, a leave), or
    /// failed; null when none is.
    virtual const Net::cTaskStatus* BusyOperation() { return Session().FirstBusy(); }

    /// Leaves the session and ends the mode; done runs once the mode is no longer current.
    void Close(tDone done);
    /// Leaves the session behind the busy pop-up; done runs when it closes.
    void LeaveSession(tDone done);
    /// No race tick received from any peer yet.
    void ResetPeerRaceTicks();
    /// Before every session start.
    void ResetGameState();
    void UpdateSendInterval(bool inRace);
    bool IsCurrent() const;
    eNetMode Mode() const { return mMode; }

    cNetPeer* LocalPeer();
    cNetPeer* HostPeer();
    cNetPeer* Peer(int32_t index);
    cNetPeer* FindPeer(uint16_t id);

    int32_t mSendInterval = kSendIntervals[0];
    int32_t mFrameCounter = kCounterReset;
    int32_t mSecondCounter = kCounterReset;
    uint16_t mCommentatorIds[3] = {};
    /// What a client tells the host about its players, filled from the profiles.
    sNetPlayerInfo mLocalPlayers[Net::kMaxLocalPlayers];
    /// The signed-in players given to the session at its start.
    int32_t SignedInPlayers(Net::sLocalPlayer (&players)[Net::kMaxLocalPlayers]) const;

protected:
    /// Adds the link through which the session runs the game's worker.
    void AddGameWorker();
    Net::cTPeerAllocator<cNetPeer, Net::kMaxPeers> mPeers;

private:
    eNetMode mMode;
    cNetGameWorker& mWorker;
};

class cSplitscreenMode final : public cNetBase, private INetCreateSession
{
public:
    explicit cSplitscreenMode(cNetGameWorker& worker);
    Net::cSession& Session() override { return *mSession; }
    INetCreateSession* CreateSession() override { return this; }
    INetFindSession* FindSession() override { return nullptr; }
    INetJoinSession* JoinSession() override { return nullptr; }

private:
    void Create(tDone done) override;

    std::unique_ptr<Net::cSession> mSession;
    Net::cCreateSession* mCreate = nullptr;
};

class cLanMode final : public cNetBase
{
public:
    explicit cLanMode(cNetGameWorker& worker);
    Net::cSession& Session() override { return *mSession; }
    INetCreateSession* CreateSession() override;
    INetFindSession* FindSession() override;
    INetJoinSession* JoinSession() override;
    /// Searches ask only this address (ip 0: broadcast again).
    void SetSearchTarget(uint32_t ip);

private:
    std::unique_ptr<Net::cSession> mSession;
    class cCreate;
    class cFind;
    cCreate* mCreate = nullptr;
    cFind* mFind = nullptr;
    INetJoinSession* mJoin = nullptr;
};

class cInternetMode final : public cNetBase
{
public:
    explicit cInternetMode(cNetGameWorker& worker);
    ~cInternetMode() override;
    Net::cSession& Session() override { return *mSession; }
    INetCreateSession* CreateSession() override;
    INetFindSession* FindSession() override;
    INetJoinSession* JoinSession() override;
    Net::cMatchService& Service() { return *mService; }
    /// The availability check runs again and again while the service cannot be reached: nobody waits on it.
    const Net::cTaskStatus* BusyOperation() override;

private:
    std::unique_ptr<Net::cMatchService> mService;
    Net::cTask* mAvailable = nullptr;
    std::unique_ptr<Net::cSession> mSession;
    class cCreate;
    class cFind;
    cCreate* mCreate = nullptr;
    cFind* mFind = nullptr;
    INetJoinSession* mJoin = nullptr;
};
} // namespace NetGame
