#pragma once

// A machine of an internet session: the library's internet tasks over the given network system. The
// find task is the library's or a test's own.

#include <cstring>
#include <memory>

#include "../net/sim_machines.h"
#include "net/lib/matchmaking/match_session.h"

namespace NetTest
{
template <typename tFind = cMatchFindSession>
class cInternetMachine : public cMachineBase
{
public:
    cInternetMachine(INetSystem* system, uint32_t ip, const Match::sServiceSettings& settings,
                     const char* gameId = "kvn_21")
        : cMachineBase(system, ip, 41655, 0xFFFF, gameId)
    {
        mService = std::make_unique<cMatchService>(settings);
        mSession = std::make_unique<cSession>(*mPeers, kMaxPeers, 32);
        auto available = std::make_unique<cMatchAvailable>(settings);
        mService->SetAvailability(available.get());
        auto worker = std::make_unique<cMatchWorker>(*mService);
        mWorker = worker.get();
        auto create = std::make_unique<cMatchCreateSession>(*mService, *mWorker);
        auto find = std::make_unique<tFind>(*mService);
        auto join = std::make_unique<cJoinSession>(true);
        mAvailable = available.get();
        mCreate = create.get();
        mFind = find.get();
        mJoin = join.get();
        mSession->AddTask(std::move(available));
        mSession->AddTask(std::move(create));
        mSession->AddTask(std::move(find));
        mSession->AddTask(std::move(join));
        mSession->AddTask(std::move(worker));
    }
    ~cInternetMachine() override
    {
        Activate();
        mSession.reset();
        mService.reset();
    }
    static sLocalPlayer Player(const char* name, uint32_t uid = 7)
    {
        sLocalPlayer p;
        std::strcpy(p.mName, name);
        p.mUid = uid;
        return p;
    }

    std::unique_ptr<cMatchService> mService;
    cMatchAvailable* mAvailable = nullptr;
    cMatchWorker* mWorker = nullptr;
    cMatchCreateSession* mCreate = nullptr;
    tFind* mFind = nullptr;
    cJoinSession* mJoin = nullptr;
};
} // namespace NetTest
