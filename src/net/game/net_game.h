#pragma once
// The game's network object: the socket core of the network library with the object manager, the game's
// worker, the two game objects and the three network modes (local network, internet, split screen), all
// made in one fixed order for the life of the process, since the objects' table indexes are identities on
// the wire. The menus make one mode current; the game's update functions poll it.

#include <cstdint>
#include <memory>

#include "net/game/chat_outbox.h"
#include "net/game/session_race.h"
#include "net/lib/distributed_object.h"
#include "net/lib/net_core.h"

namespace NetGame
{
class cNetBase;
class cLanMode;
class cInternetMode;
class cSplitscreenMode;
class cNetGameWorker;
class cToHostClientObject;
class cFromHostObject;
class INetRace;
class INetGameHost;

constexpr int32_t kProtocolNumber = 21;

class cNetGame final : public Net::cNetCore
{
public:
    /// How often the library runs at most, and the most time one run is given.
    static constexpr float kUpdateEvery = 0.025f;
    static constexpr float kLongestUpdate = 1.0f;

    cNetGame(const char* gameId, uint16_t gamePort, uint16_t broadcastPort, uint32_t bindIp);
    ~cNetGame() override;

    /// The current machine's object; a process holds one, tests of several machines make each current.
    static cNetGame* Get() { return gCurrent; }
    /// Makes this machine's core, object manager and current mode's session current.
    void Activate();

    /// Once per update step with the game clock in seconds: runs the library at most every 0.025 s and
    /// pumps the mode's events each time. Nothing happens while no mode is current.
    void Update(float nowSeconds);
    void PumpEvents();

    cNetBase* CurrentMode() const { return mCurrent; }
    void SetCurrentMode(cNetBase* mode);
    cLanMode& Lan() { return *mLan; }
    cInternetMode& Internet() { return *mInternet; }
    cSplitscreenMode& Splitscreen() { return *mSplitscreen; }
    cNetGameWorker& Worker() { return *mWorker; }
    cToHostClientObject& ClientObject() { return *mClientObject; }
    cFromHostObject& HostObject() { return *mHostObject; }
    Net::cDOManager& Objects() { return *mObjects; }

    sSessionRace& Race() { return mRace; }
    cChatOutbox& Chat() { return mChat; }

    /// The race being run, installed by the race while it runs; null in the menus.
    void SetRace(INetRace* race) { mRaceHooks = race; }
    INetRace* RaceHooks() const { return mRaceHooks; }
    /// What the network layer asks of the game (its state, its screens, the profiles).
    void SetHost(INetGameHost* host) { mHost = host; }
    INetGameHost* Host() const { return mHost; }

    int32_t HighestRemoteTick() const { return mHighestRemoteTick; }
    void RaiseHighestRemoteTick(int32_t tick);
    /// The race reset: no tick received yet.
    void ResetHighestRemoteTick() { mHighestRemoteTick = INT32_MIN; }
    float LastUpdate() const { return mLastUpdate; }

private:
    static inline cNetGame* gCurrent = nullptr;

    std::unique_ptr<Net::cDOManager> mObjects;
    std::unique_ptr<cNetGameWorker> mWorker;
    std::unique_ptr<cToHostClientObject> mClientObject;
    std::unique_ptr<cFromHostObject> mHostObject;
    std::unique_ptr<cLanMode> mLan;
    std::unique_ptr<cInternetMode> mInternet;
    std::unique_ptr<cSplitscreenMode> mSplitscreen;
    cNetBase* mCurrent = nullptr;
    sSessionRace mRace;
    cChatOutbox mChat;
    INetRace* mRaceHooks = nullptr;
    INetGameHost* mHost = nullptr;
    int32_t mHighestRemoteTick = INT32_MIN;
    float mLastUpdate = 0.0f;
    bool mErrorShown = false; ///< A network error was told since the mode became current
};

/// Makes the process's network object from the network settings (addresses, ports, the simulated
/// network's filter); returns the existing one when it is made already.
cNetGame& CreateNetCore();
/// The process's object, ended before the process.
void DestroyNetCore();
} // namespace NetGame
