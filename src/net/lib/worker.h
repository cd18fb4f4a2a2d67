#pragma once

// The session worker speaks the session protocol: joining, keep-alive ticks, time-outs, refusals and
// leaving. It also drives the distributed objects and flushes every peer's datagram once per update.

#include <cstdint>

#include "core/signals.h"
#include "net/lib/session.h"

namespace Net
{
/// Time-outs and intervals in ticks of 1/60 s.
struct sWorkerTiming
{
    static constexpr uint32_t kReportPending = 7; ///< Report with a datagram that is going anyway
    static constexpr uint32_t kReport = 20;       ///< Report and re-send pass
    static constexpr uint32_t kTickPending = 60;  ///< Keep-alive with a datagram that is going anyway
    static constexpr uint32_t kTick = 90;         ///< Keep-alive
    static constexpr int32_t kResendBudget = 128; ///< Bytes of re-sent objects per pass, less the report
    static constexpr uint32_t kClientGivesUp = 960;
    static constexpr uint32_t kHostDrops = 1440;
    static constexpr uint32_t kJoinGivesUp = 2400;
    static constexpr uint32_t kJoinRepeat = 60;
    static constexpr uint32_t kVoiceFlush = 7;
};

class cWorker : public cTask, public Signals::cReceiver<Signals::cNoLock>
{
public:
    cWorker();
    ~cWorker() override;

    void Reset() override;
    void Update(int32_t ticks) override;
    virtual void WriteJoinInfo(cOutputPacket&) {}
    virtual bool CheckJoinInfo(cInputPacket&) { return true; }

protected:
    cSession* Session() const { return mOwner; }

private:
    void Register();
    void Unregister();
    bool UpdateHostPeer(int32_t ticks, cSessionPeer& peer);
    bool UpdateClient(int32_t ticks);
    void SendReportsAndObjects(int32_t ticks, cSessionPeer& peer);
    void SyncPeers();
    /// Common start of the receivers: whether the message is to be looked at.
    bool Accepting(bool* handled, cAddr* sender, cSessionPeer*& peer);
    bool ProcessJoinRequest(cSessionPeer& peer, const cAddr& sender, cInputPacket& message);
    void AppendJoinOk(cSessionPeer& peer);

    void OnHostMessage(bool* handled, cAddr* sender, cInputPacket* message);
    void OnClientMessage(bool* handled, cAddr* sender, cInputPacket* message);
    void OnLeave(bool* handled, cAddr* sender, cInputPacket* message);
    void OnDefault(bool* handled, cAddr* sender, cInputPacket* message);

    bool mRegistered = false;
};

class cJoinSession : public cTask
{
public:
    enum ePhase : int32_t
    {
        kPhaseIdle = 0,
        kPhaseJoining = 5,
        kPhaseJoined = 6,
    };

    explicit cJoinSession(bool useNatNegotiation = false) : mUseNat(useNatNegotiation) {}

    void Reset() override;
    void Update(int32_t ticks) override;
    virtual void OnJoined() {}
    /// Starts joining the host; returns the count of records given.
    int32_t Join(const cAddr& host, const sLocalPlayer* begin, const sLocalPlayer* end);
    void Cancel() { mCancelled = true; }
    int32_t Phase() const { return mPhase; }

protected:
    cAddr mHost;
    sLocalPlayer mPlayers[kMaxLocalPlayers];
    int32_t mPlayerCount = 0;
    int32_t mPhase = kPhaseIdle;
    uint32_t mElapsed = 0;
    bool mCancelled = false;
    bool mUseNat = false;
    uint8_t mFlags = 0;
};
} // namespace Net
