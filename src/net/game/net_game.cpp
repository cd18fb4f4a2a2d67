#include "net/game/net_game.h"

#include <chrono>
#include <cstdio>

#include "core/debug_output.h"
#include "gen/text_ids.h"
#include "net/game/game_worker.h"
#include "net/game/net_game_host.h"
#include "net/game/net_modes.h"
#include "net/game/net_objects.h"
#include "net/lib/filter_system.h"
#include "net/lib/net_settings.h"
#include "net/lib/net_system.h"
#include "net/lib/task.h"

namespace NetGame
{
namespace
{
std::unique_ptr<cNetGame> gProcessGame;
std::unique_ptr<Net::cFilterSystem> gFilter;
} // namespace

cNetGame::cNetGame(const char* gameId, uint16_t gamePort, uint16_t broadcastPort, uint32_t bindIp)
    : cNetCore(gameId, gamePort, broadcastPort, bindIp)
{
    gCurrent = this;
    MakeCurrent();
    // The order fixes every object's table index, which names it on the wire.
    mObjects = std::make_unique<Net::cDOManager>();
    mObjects->MakeCurrent();
    mWorker = std::make_unique<cNetGameWorker>();
    mClientObject = std::make_unique<cToHostClientObject>();
    mHostObject = std::make_unique<cFromHostObject>();
    mLan = std::make_unique<cLanMode>(*mWorker);
    mInternet = std::make_unique<cInternetMode>(*mWorker);
    mSplitscreen = std::make_unique<cSplitscreenMode>(*mWorker);
    mRace.Reset();
    mChat.Clear();
}

cNetGame::~cNetGame()
{
    Activate();
    mCurrent = nullptr;
    Net::SetActiveTaskManager(nullptr);
    mSplitscreen.reset();
    mInternet.reset();
    mLan.reset();
    mHostObject.reset();
    mClientObject.reset();
    mWorker.reset();
    mObjects.reset();
    if (gCurrent == this)
        gCurrent = nullptr;
}

void cNetGame::Activate()
{
    gCurrent = this;
    MakeCurrent();
    mObjects->MakeCurrent();
    Net::SetActiveTaskManager(mCurrent ? &mCurrent->Session() : nullptr);
}

void cNetGame::SetCurrentMode(cNetBase* mode)
{
    if (mode != mCurrent)
    {
        mErrorShown = false;
        if (mode)
            DebugPrintf("Network mode %d is current\n", int(mode->Mode()));
        else
            DebugPrintf("No network mode is current\n");
    }
    mCurrent = mode;
    Net::SetActiveTaskManager(mode ? &mode->Session() : nullptr);
}

void cNetGame::RaiseHighestRemoteTick(int32_t tick)
{
    if (tick > mHighestRemoteTick)
        mHighestRemoteTick = tick;
}

void cNetGame::Update(float nowSeconds)
{
    if (gFilter)
        gFilter->SendDue();
    if (!mCurrent)
        return;
    const float elapsed = nowSeconds - mLastUpdate;
    if (elapsed > kUpdateEvery)
    {
        mLastUpdate = nowSeconds;
        Net::UpdateActiveTaskManager(elapsed < kLongestUpdate ? elapsed : kLongestUpdate);
    }
    PumpEvents();
}

void cNetGame::PumpEvents()
{
    if (!mCurrent || !mHost || !mHost->EventsMayShow())
        return;
    Net::cSession& session = mCurrent->Session();
    if (mHost->InRace() && mCurrent->Mode() != eNetMode::Splitscreen && !session.mActive)
    {
        if (!mHost->AlertShown())
            mHost->ShowNetworkError(TextId::kNetConnectionLost);
        return;
    }
    Net::cTaskStatus* status = session.FirstBusy();
    if (!status || !status->Failed())
        return;
    // One box at a time: a check that fails again while its box is up is not told twice.
    if (mHost->AlertShown())
        return;
    switch (status->mState)
    {
    case Net::kTaskLostHost:
    case Net::kTaskSessionClosed: {
        const int32_t text =
            status->mState == Net::kTaskLostHost ? TextId::kNetConnectionLost : TextId::kNetSessionClosed;
        if (session.mActive)
            session.Leave(Net::kAllFlags);
        status->SetIdle();
        mHost->ShowNetworkError(text);
        return;
    }
    case Net::kTaskFull:
        session.Leave(Net::kAllFlags);
        mHost->ShowNetworkError(TextId::kNetSessionFull);
        return;
    default:
        session.Leave(Net::kAllFlags);
        // A check that fails again and again (a service that cannot be reached) is told once while its
        // mode is current.
        if (!mErrorShown)
            mHost->ShowNetworkError(TextId::kNetError);
        mErrorShown = true;
        return;
    }
}

cNetGame& CreateNetCore()
{
    if (gProcessGame)
        return *gProcessGame;
    Net::sFilterSettings filter;
    if (Net::SimFilterSetting(filter))
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const uint32_t seed =
            Net::SimSeedSetting(Net::BindAddressSetting(), Net::GamePortSetting(), static_cast<uint64_t>(now.count()));
        // Told so that a run's losses can be had again with "net/sim/seed".
        DebugPrintf("Network simulation: loss %d %%, delay %d ms, seed %u\n", filter.mLossPercent, filter.mDelayMs,
                    seed);
        gFilter = std::make_unique<Net::cFilterSystem>(Net::System(), filter, seed);
        Net::SetSystem(gFilter.get());
    }
    char gameId[16];
    std::snprintf(gameId, sizeof gameId, "kvn_%d", kProtocolNumber);
    gProcessGame = std::make_unique<cNetGame>(gameId, Net::GamePortSetting(), Net::BroadcastPortSetting(),
                                              Net::BindAddressSetting());
    return *gProcessGame;
}

void DestroyNetCore()
{
    gProcessGame.reset();
    if (gFilter)
    {
        Net::SetSystem(nullptr);
        gFilter.reset();
    }
}
} // namespace NetGame
