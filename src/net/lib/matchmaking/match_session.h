#pragma once

// Sessions on the internet: the host's create task reports its session to the matchmaking service, the
// find task lists the sessions of this game, and the worker negotiates a way through address translators
// before a client's join: the joiner's cookie goes to the host through the server's relay, both sides
// report it, learn each other's addresses and probe them.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/lib/lan_session.h"
#include "net/lib/matchmaking/match_available.h"
#include "net/lib/matchmaking/match_kit.h"
#include "net/lib/matchmaking/match_pairs.h"
#include "net/lib/worker.h"

namespace Net
{
/// What one machine's internet tasks share: the service's settings, the router of the game socket's
/// service datagrams, and the availability check.
class cMatchService
{
public:
    explicit cMatchService(const Match::sServiceSettings& settings);
    ~cMatchService();
    const Match::sServiceSettings& Settings() const { return mSettings; }
    /// 1 once the server's address is known, 0 when its name did not resolve, 2 while it is looked up.
    int32_t Resolve() { return Match::ResolveService(mSettings); }
    Match::cServiceRouter& Router() { return mRouter; }
    /// Set by the game's mode to its availability task.
    void SetAvailability(cMatchAvailable* check) { mAvailable = check; }
    bool Available() const { return mAvailable && mAvailable->IsAvailable(); }

private:
    Match::sServiceSettings mSettings;
    Match::cServiceRouter mRouter;
    cMatchAvailable* mAvailable = nullptr;
};

class cMatchWorker;

class cMatchCreateSession : public cCreateSession
{
public:
    static constexpr uint32_t kReportEvery = 120; ///< Ticks between checks for changed game information

    cMatchCreateSession(cMatchService& service, cMatchWorker& worker);
    ~cMatchCreateSession() override;
    void Reset() override;
    void Update(int32_t ticks) override;

    /// The game information changed since the last call (the game's class keeps the snapshot).
    virtual bool GameInfoChanged() { return false; }
    /// The keys to report: the game's class adds its own to the library's.
    virtual void ListKeys(std::vector<Match::sReportKey>& keys);
    bool Reporting() const { return mReporter != nullptr; }

private:
    void StopReporting();

    cMatchService& mService;
    cMatchWorker& mWorker;
    std::unique_ptr<Match::cMatchReporter> mReporter;
    std::vector<Match::sReportKey> mReported; ///< What the server was last told
    uint32_t mTicks = 0;
};

class cMatchFindSession : public cTask
{
public:
    static constexpr int32_t kMaxFound = 32;

    explicit cMatchFindSession(cMatchService& service);
    void Reset() override;
    void Update(int32_t ticks) override;
    void StartSearch();
    /// Fills the record's game information from the listed keys; false leaves the host out.
    virtual bool ReadGameInfo(const Match::sListedHost&, sFoundSession&) { return true; }
    int32_t Count() const { return static_cast<int32_t>(mFound.size()); }
    const sFoundSession& Get(int32_t i) const { return mFound[static_cast<size_t>(i)]; }

private:
    cMatchService& mService;
    std::unique_ptr<Match::cMatchClient> mClient;
    bool mRequested = false;
    std::vector<sFoundSession> mFound;
};

/// The session worker of internet sessions.
class cMatchWorker : public cWorker
{
public:
    static constexpr uint32_t kClientTimeout = 3600; ///< Ticks
    static constexpr uint32_t kHostTimeout = 480;
    static constexpr int32_t kCookieQueue = 64;

    explicit cMatchWorker(cMatchService& service);
    ~cMatchWorker() override;
    void Reset() override;
    void Update(int32_t ticks) override;
    /// A relayed cookie of a joiner: the host negotiates with it.
    void QueueCookie(uint32_t cookie);
    /// The host's address as the service sees it: the scope of its negotiations.
    void SetPublic(const sEndpoint& endpoint) { mPublic = endpoint; }

    const cMatchHostNegotiateList& Pairs() const { return *mPairs; }

private:
    void UpdateClient();
    void UpdateHost();
    void FinishWithPeer(Match::cMatchNegotiation::eState state);
    void StartWithPeer();
    uint32_t NextCookie();
    static uint16_t DrawCookie(void* worker)
    {
        return static_cast<uint16_t>(static_cast<cMatchWorker*>(worker)->NextCookie());
    }

    cMatchService& mService;
    Match::cMatchNegotiation mNegotiation;
    std::unique_ptr<cMatchClientNegotiateState> mState;
    std::unique_ptr<cMatchHostNegotiateList> mPairs;
    uint16_t mPeerTarget = 0; ///< The client being negotiated with; 0 for the host
    uint16_t mPeerCookie = 0;
    bool mNegotiating = false;
    uint32_t mElapsed = 0;
    uint32_t mTimeout = 0;
    struct sCookie
    {
        uint32_t mCookie = 0;
        int32_t mArrived = 0;
        int32_t mTries = 0;
    };
    std::vector<sCookie> mCookies;
    static constexpr int32_t kDoneKept = 16;
    uint32_t mDone[kDoneKept] = {0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000,
                                 0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000};
    int32_t mDoneNext = 0;
    sEndpoint mPublic;
    uint32_t mSeed = 0;
    bool mSeeded = false;
};
} // namespace Net
