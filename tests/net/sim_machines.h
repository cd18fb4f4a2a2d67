#pragma once

// Machines of a session in one process, over the simulated network or the real one. Each machine has its
// own core, object manager, peers, session and tasks; the harness makes a machine current before it runs
// any of its code.

#include <cstring>
#include <map>
#include <memory>

#include "net/lib/interface_list.h"
#include "net/lib/lan_session.h"
#include "net/lib/net_core.h"
#include "net/lib/net_system.h"
#include "net/lib/sim_network.h"
#include "net/lib/worker.h"

namespace NetTest
{
using namespace Net;

struct sPlayers
{
    cPlayer mStore[kMaxLocalPlayers];
    cPlayer* mPointers[kMaxLocalPlayers] = {&mStore[0], &mStore[1], &mStore[2], &mStore[3]};
};

class cTestPeer : private sPlayers, public cSessionPeer
{
public:
    cTestPeer() : cSessionPeer(sPlayers::mPointers) {}
};

/// A host object of the game: one number.
class cHostValue final : public cDO
{
public:
    cHostValue() : cDO(1024, 0) {}
    bool Read(cInputPacket& packet) override
    {
        const uint32_t v = packet.ReadU32();
        if (packet.Failed())
            return false;
        mValue = v;
        return true;
    }
    bool Write(cOutputPacket& packet) override { return packet.WriteU32(mValue); }
    uint32_t mValue = 0;
};

/// A client object of the game: each machine's own number; the host keeps one per slot.
class cClientValue final : public cClientDO
{
public:
    cClientValue() : cClientDO(4096, 0) {}
    bool Read(cSessionPeer& peer, cInputPacket& packet) override
    {
        const uint32_t v = packet.ReadU32();
        if (packet.Failed())
            return false;
        mHeld[peer.mSlotIndex] = v;
        return true;
    }
    bool Write(cSessionPeer&, cOutputPacket& packet) override { return packet.WriteU32(mOwn); }
    uint32_t mOwn = 0;
    std::map<int32_t, uint32_t> mHeld;
};

/// The join information of a local-network game: one byte, the game type.
class cTestWorker final : public cWorker
{
public:
    void WriteJoinInfo(cOutputPacket& packet) override { packet.WriteByte(mGameType); }
    bool CheckJoinInfo(cInputPacket& packet) override
    {
        const uint32_t type = packet.ReadByte();
        return !packet.Failed() && type == mGameType;
    }
    uint8_t mGameType = 0;
};

class cTestCreate final : public cLANCreateSession
{
public:
    void WriteGameInfo(cOutputPacket& packet) override { packet.WriteBytes(mInfo, kGameInfoBytes); }
    uint8_t mInfo[kGameInfoBytes] = {0, 0, 2, 3, 5, 1, 1};
};

class cTestFind final : public cLANFindSession
{
public:
    bool ReadGameInfo(cInputPacket& packet, sFoundSession& record) override
    {
        packet.ReadBytes(record.mGameInfo, kGameInfoBytes);
        // A game type this game does not know is not listed.
        return !packet.Failed() && record.mGameInfo[0] >= 0 && record.mGameInfo[0] <= 1;
    }
};

/// What every machine holds before its session: its core, object manager, peers and the game's objects,
/// made in the same order on every machine.
class cMachineBase
{
public:
    /// system null: the real sockets.
    cMachineBase(INetSystem* system, uint32_t bindIp, uint16_t gamePort, uint16_t broadcastPort,
                 const char* gameId = "kvn_21")
        : mSystem(system)
    {
        Activate();
        mCore = std::make_unique<cNetCore>(gameId, gamePort, broadcastPort, bindIp);
        mCore->MakeCurrent();
        mObjects = std::make_unique<cDOManager>();
        mObjects->MakeCurrent();
        mPeers = std::make_unique<cTPeerAllocator<cTestPeer, kMaxPeers>>();
        mHostValue = std::make_unique<cHostValue>();
        mClientValue = std::make_unique<cClientValue>();
    }
    virtual ~cMachineBase()
    {
        Activate();
        mSession.reset();
        mClientValue.reset();
        mHostValue.reset();
        mPeers.reset();
        mObjects.reset();
        mCore.reset();
        SetSystem(nullptr);
    }

    void Activate()
    {
        SetSystem(mSystem);
        if (mCore)
            mCore->MakeCurrent();
        if (mObjects)
            mObjects->MakeCurrent();
        NetInterfaceList::Forget();
        SetActiveTaskManager(mSession.get());
    }
    void Step(int32_t ticks)
    {
        Activate();
        mSession->Update(ticks);
    }
    /// Slot index to net id of every peer that is in.
    std::map<int32_t, uint16_t> PeersIn() const
    {
        std::map<int32_t, uint16_t> list;
        for (int32_t i = 0; i < mSession->mPeerCount; ++i)
            if (mSession->mPeers[i]->mStatus == kPeerIn)
                list[mSession->mPeers[i]->mSlotIndex] = mSession->mPeers[i]->mNetId;
        return list;
    }

    INetSystem* mSystem;
    std::unique_ptr<cNetCore> mCore;
    std::unique_ptr<cDOManager> mObjects;
    std::unique_ptr<cTPeerAllocator<cTestPeer, kMaxPeers>> mPeers;
    std::unique_ptr<cHostValue> mHostValue;
    std::unique_ptr<cClientValue> mClientValue;
    std::unique_ptr<cSession> mSession;
};

/// A machine of a local-network session.
class cMachine : public cMachineBase
{
public:
    cMachine(INetSystem* system, uint32_t bindIp, uint16_t gamePort = 41655, uint16_t broadcastPort = 0xFFFF)
        : cMachineBase(system, bindIp, gamePort, broadcastPort)
    {
        mSession = std::make_unique<cSession>(*mPeers, kMaxPeers, 32);
        auto find = std::make_unique<cTestFind>();
        auto create = std::make_unique<cTestCreate>();
        auto join = std::make_unique<cJoinSession>();
        auto worker = std::make_unique<cTestWorker>();
        mFind = find.get();
        mCreate = create.get();
        mJoin = join.get();
        mWorker = worker.get();
        mSession->AddTask(std::move(find));
        mSession->AddTask(std::move(create));
        mSession->AddTask(std::move(join));
        mSession->AddTask(std::move(worker));
    }

    void Host(int32_t players = 1, const char* name = "Hostrider")
    {
        Activate();
        sLocalPlayer local[kMaxLocalPlayers];
        for (int32_t i = 0; i < players; ++i)
        {
            std::strcpy(local[i].mName, name);
            local[i].mUid = 100 + static_cast<uint32_t>(i);
            local[i].mLocalIndex = i;
        }
        mCreate->Start(16, 0, "a map name", "a game mode", local, local + players, cLANCreateSession::kAnswerQueries);
    }
    void Join(uint32_t ip, uint32_t port, int32_t players = 1, const char* name = "Guest")
    {
        Activate();
        sLocalPlayer local[kMaxLocalPlayers];
        for (int32_t i = 0; i < players; ++i)
        {
            std::strcpy(local[i].mName, name);
            local[i].mUid = 200 + static_cast<uint32_t>(i);
            local[i].mLocalIndex = i;
        }
        cAddr host;
        host.Clear();
        host.Set(ip, port);
        mJoin->Join(host, local, local + players);
    }
    cTestFind* mFind = nullptr;
    cTestCreate* mCreate = nullptr;
    cJoinSession* mJoin = nullptr;
    cTestWorker* mWorker = nullptr;
};

/// Machines on one simulated network, stepped together.
class cSimWorld
{
public:
    static constexpr uint16_t kPort = 41655;
    static constexpr uint16_t kBroadcastPort = 41656;

    explicit cSimWorld(uint32_t seed = 7) : mNetwork(seed) {}
    cMachine& Add(uint32_t ip)
    {
        mSims.push_back(std::make_unique<cSimMachine>(mNetwork, ip, MakeIp(255, 255, 255, 0)));
        mMachines.push_back(std::make_unique<cMachine>(mSims.back().get(), ip, kPort, kBroadcastPort));
        return *mMachines.back();
    }
    cSimMachine& Sim(size_t i) { return *mSims[i]; }
    /// Steps every machine by ticks, then lets that much time pass on the network.
    void Step(int32_t ticks = 2, int32_t times = 1)
    {
        for (int32_t n = 0; n < times; ++n)
        {
            for (auto& machine : mMachines)
                machine->Step(ticks);
            mNetwork.Advance(static_cast<uint64_t>(ticks) * 1000 / 60);
        }
    }
    cSimNetwork& Network() { return mNetwork; }
    void Remove(cMachine& machine)
    {
        for (size_t i = 0; i < mMachines.size(); ++i)
            if (mMachines[i].get() == &machine)
            {
                mMachines.erase(mMachines.begin() + static_cast<long>(i));
                mSims.erase(mSims.begin() + static_cast<long>(i));
                return;
            }
    }
    ~cSimWorld()
    {
        mMachines.clear();
        mSims.clear();
    }

private:
    cSimNetwork mNetwork;
    std::vector<std::unique_ptr<cSimMachine>> mSims;
    std::vector<std::unique_ptr<cMachine>> mMachines;
};
} // namespace NetTest
