#pragma once

// Sessions on the local network: the host's create task answers discovery requests (message 2) with a
// description of its session (message 3); the find task asks by broadcast, or at one target address, and
// lists the answers.

#include <cstdint>

#include "core/signals.h"
#include "net/lib/session.h"

namespace Net
{
constexpr int32_t kGameInfoBytes = 7;

/// One session that a search found.
struct sFoundSession
{
    cAddr mHost;
    char mHostName[65] = {};
    char mSessionName[65] = {};
    char mGameModeName[65] = {};
    int32_t mPublicPlaces = 0;
    int32_t mPublicPlayers = 0;
    int32_t mPrivateTotal = 0;
    int32_t mPrivateUsed = 0;
    uint8_t mNeedsNegotiation = 0;
    int8_t mGameInfo[kGameInfoBytes] = {};

    int32_t PlayerCount() const { return mPublicPlayers + mPrivateUsed; }
    int32_t FreePlaces() const { return mPublicPlaces + mPrivateTotal - mPublicPlayers - mPrivateUsed; }
};

/// A task that opens a session as its host.
class cCreateSession : public cTask
{
public:
    /// Opens the session; ignored unless the task is idle and the session inactive.
    virtual void Start(int32_t publicPlaces, int32_t privatePlaces, const char* sessionName, const char* gameModeName,
                       const sLocalPlayer* begin, const sLocalPlayer* end, int32_t value);
    void Update(int32_t ticks) override;
    int32_t Value() const { return mValue; }

protected:
    int32_t mValue = 0;
};

class cLANCreateSession : public cCreateSession, public Signals::cReceiver<Signals::cNoLock>
{
public:
    /// Bit 0 of the value: answer discovery requests.
    static constexpr int32_t kAnswerQueries = 1;

    cLANCreateSession();
    ~cLANCreateSession() override;
    virtual void WriteGameInfo(cOutputPacket&) {}

private:
    void OnQuery(bool* handled, cAddr* sender, cInputPacket* message);
};

class cLANFindSession : public cTask, public Signals::cReceiver<Signals::cNoLock>
{
public:
    static constexpr int32_t kMaxFound = 32;
    static constexpr uint32_t kSearchTicks = 300;
    static constexpr uint32_t kQueryEvery = 75;

    cLANFindSession();
    ~cLANFindSession() override;

    void Reset() override;
    void Update(int32_t ticks) override;
    virtual void StartSearch();
    /// False drops the answer (a session the game cannot show).
    virtual bool ReadGameInfo(cInputPacket&, sFoundSession&) { return true; }

    /// Where requests go: ip 0 asks by broadcast (or at the search-target setting).
    void SetTarget(uint32_t ip, uint32_t port);
    void CancelSearch();
    int32_t Count() const { return mCount; }
    const sFoundSession& Get(int32_t i) const { return mFound[i]; }
    uint32_t SearchTimeLeft() const { return mTimeLeft; }

private:
    void SendQuery();
    void OnReply(bool* handled, cAddr* sender, cInputPacket* message);

    uint32_t mTimeLeft = 0;
    uint32_t mNextQuery = 0;
    cAddr mTarget;
    sFoundSession mFound[kMaxFound];
    int32_t mCount = 0;
};
} // namespace Net
