#pragma once

// The client side of the matchmaking service: the availability check and the listing on a socket of
// the kit's own, session reporting and negotiation on the game socket. Only datagrams from the configured
// server are taken; the secret key signs requests and never travels. Everything is polled by the caller
// with the time in milliseconds.

#include <cstdint>
#include <functional>
#include <vector>

#include "net/lib/matchmaking/match_requests.h"
#include "net/lib/net_core.h"
#include "net/lib/net_system.h"

namespace Net::Match
{
/// The service's settings: "net/matchmaker/host", "/port", "/game_name", "/secret_key", "/game_id".
struct sServiceSettings
{
    sEndpoint mServer;       ///< ip 0 until the host name is resolved
    char mHostName[65] = {}; ///< The server's host when it is a name, not an address
    char mGameName[kMaxName + 1] = "korvan";
    char mSecret[65] = {}; ///< Never logged or shown
    int32_t mGameId = 0;
};
/// Reads the settings; false when the server's host is empty.
bool ServiceSettings(sServiceSettings& settings);
/// Resolves the server's host name through the primer when it is one: 1 resolved, 0 failed, 2 pending.
int32_t ResolveService(sServiceSettings& settings);

enum class eCheck : uint8_t
{
    Waiting,
    Available,
    Unavailable, ///< An answer of no, or none within 3 s
};

/// Availability and listing, on a socket of their own.
class cMatchClient
{
public:
    explicit cMatchClient(const sServiceSettings& settings);
    ~cMatchClient();

    void StartAvailability(uint64_t nowMs);
    eCheck PollAvailability(uint64_t nowMs);

    void StartList(uint64_t nowMs);
    /// Waiting while the list comes; Available once its end mark came; Unavailable on time-out.
    eCheck PollList(uint64_t nowMs);
    const std::vector<sListedHost>& Hosts() const { return mHosts; }
    sEndpoint Observed() const { return mObserved; }

private:
    void Receive(uint64_t nowMs);
    void SendAvailQuery();
    void SendList();

    sServiceSettings mSettings;
    int mSocket = -1;
    uint64_t mAvailStart = 0, mAvailSent = 0;
    eCheck mAvail = eCheck::Waiting;
    bool mAvailRunning = false;
    uint64_t mListStart = 0, mListSent = 0;
    eCheck mList = eCheck::Waiting;
    bool mListRunning = false;
    uint32_t mToken = 0;
    std::vector<sListedHost> mHosts;
    sEndpoint mObserved;
};

/// Session reporting on the game socket.
class cMatchReporter
{
public:
    using tKeys = std::function<std::vector<sReportKey>()>;
    using tCookie = std::function<void(uint32_t cookie, const sEndpoint& from)>;

    cMatchReporter(const sServiceSettings& settings, tKeys keys, tCookie cookie);

    void Start(uint64_t nowMs);
    void Stop();
    /// The game information changed: the next think reports it.
    void StateChanged() { mDirty = true; }
    /// 0 while fine; 5 when no acknowledgement came within 10 s.
    int32_t Think(uint64_t nowMs);
    bool Registered() const { return mRegistered; }
    /// This machine's game socket as the server sees it.
    sEndpoint Observed() const { return mObserved; }
    /// Takes a datagram that began FE FD.
    void Take(const uint8_t* data, int32_t size, const sEndpoint& from);

private:
    void SendRegister();

    sServiceSettings mSettings;
    tKeys mKeys;
    tCookie mCookie;
    bool mRunning = false;
    bool mRegistered = false;
    bool mDirty = false;
    uint32_t mToken = 0;
    sEndpoint mObserved;
    uint64_t mStart = 0, mLastSent = 0, mLastAck = 0;
};

/// One negotiation: both sides report the cookie to the server, learn each other's addresses and probe
/// both; the first address a probe comes from wins.
class cMatchNegotiation
{
public:
    enum class eState : uint8_t
    {
        Idle,
        Running,
        Succeeded,
        Failed,
    };
    static constexpr uint64_t kInitEveryMs = 500;
    static constexpr uint64_t kProbeEveryMs = 200;
    static constexpr uint64_t kGiveUpMs = 6000;
    static constexpr uint64_t kAnswerMs = 3000; ///< Probes are answered this long after the end

    explicit cMatchNegotiation(const sServiceSettings& settings) : mSettings(settings) {}

    void Start(uint32_t cookie, uint8_t index, const sEndpoint& scope, const sEndpoint& own, uint64_t nowMs);
    void Cancel() { mState = eState::Idle; }
    /// Also relays the cookie to this host through the server until the pair is made.
    void RelayTo(const sEndpoint& host) { mRelayTo = host; }
    eState Think(uint64_t nowMs);
    eState State() const { return mState; }
    /// The address the other side was reached at.
    sEndpoint Result() const { return mResult; }
    /// Takes a datagram that began FD FC.
    void Take(const uint8_t* data, int32_t size, const sEndpoint& from, uint64_t nowMs);

private:
    sServiceSettings mSettings;
    eState mState = eState::Idle;
    uint32_t mCookie = 0;
    uint8_t mIndex = 0;
    sEndpoint mScope, mOwn, mRelayTo;
    uint32_t mToken = 0;
    bool mPaired = false;
    sEndpoint mOtherPublic, mOtherPrivate;
    sEndpoint mResult;
    uint64_t mStart = 0, mLastInit = 0, mLastProbe = 0, mEnded = 0;
};

/// Routes the service's datagrams from the game socket to the reporter and the negotiation.
class cServiceRouter final : public IServiceInput
{
public:
    cServiceRouter(const sServiceSettings& settings, INetSystem& clock) : mSettings(settings), mClock(clock) {}
    void SetReporter(cMatchReporter* reporter) { mReporter = reporter; }
    void SetNegotiation(cMatchNegotiation* negotiation) { mNegotiation = negotiation; }
    void OnServiceDatagram(const uint8_t* data, int32_t size, const sEndpoint& from) override;

private:
    sServiceSettings mSettings;
    INetSystem& mClock;
    cMatchReporter* mReporter = nullptr;
    cMatchNegotiation* mNegotiation = nullptr;
};
} // namespace Net::Match
