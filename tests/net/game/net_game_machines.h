#pragma once
// Machines of the game's network layer in one process, on the simulated network: each has its own
// network object, a stand-in for the game around it (its state, its boxes, its players) and a small race
// whose bikes ride straight down a track under a steady push, so that where each bike should be is known.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/game/game_worker.h"
#include "net/game/net_game.h"
#include "net/game/net_game_host.h"
#include "net/game/net_modes.h"
#include "net/game/net_race.h"
#include "net/lib/interface_list.h"
#include "net/lib/sim_network.h"

namespace NetGameTest
{
using namespace NetGame;

constexpr float kFinishLine = 400.0f; ///< Metres down the track

class cTestHost final : public INetGameHost
{
public:
    sLocalSituation Situation() const override { return mSituation; }
    bool NetworkGame() const override { return true; }
    bool EventsMayShow() const override { return true; }
    bool InRace() const override { return mSituation.mRace; }
    bool InFrontEnd() const override { return mSituation.mFrontEnd; }
    bool AlertShown() const override { return mAlertUp; }
    void ShowNetworkError(int32_t textId) override
    {
        mErrors.push_back(textId);
        mAlertUp = true;
    }
    void ShowLeaving(std::function<void()> done) override
    {
        if (done)
            done();
    }
    bool BusyCancelled() const override { return mCancel; }
    int32_t LocalPlayerCount() const override { return static_cast<int32_t>(mNames.size()); }
    void FillLocalPlayer(int32_t order, sNetPlayerInfo& info, const char*& name) const override
    {
        info.SetDefaults();
        info.mRider = mFirstRider < 0 ? -1 : mFirstRider + order;
        name = mNames[static_cast<size_t>(order)].c_str();
    }
    float ProfileRating(int32_t) const override { return 1000.0f; }
    void StoreProfileRating(int32_t, float rating) override { mStoredRatings.push_back(rating); }
    bool LobbyOnTop() const override { return mSituation.mLobbyShown; }
    void ShowRaceInProgress(int32_t, int32_t, int32_t, std::function<void(bool)> answered) override
    {
        ++mRaceAlerts;
        mAnswer = std::move(answered);
    }
    void EnterSessionRace() override
    {
        ++mEntered;
        cNetGame::Get()->Race().mAcknowledgedRaceNumber = cNetGame::Get()->Race().mRaceNumber;
    }

    sLocalSituation mSituation{.mFrontEnd = true, .mLobbyShown = true};
    std::vector<std::string> mNames{"Rider"};
    int32_t mFirstRider =
        10; ///< The built-in rider of the first player, the next for each further one; -1 rides the created rider
    std::vector<int32_t> mErrors;
    std::vector<float> mStoredRatings;
    bool mAlertUp = false;
    bool mCancel = false;
    int32_t mRaceAlerts = 0;
    int32_t mEntered = 0;
    std::function<void(bool)> mAnswer;
};

/// Bikes on a straight, each pushed by its own force that swells and fades (throttle and brakes),
/// finishing at the line.
class cTestRace final : public INetRace
{
public:
    static constexpr float kMass = 200.0f;

    explicit cTestRace(int32_t bikes) : mBikes(static_cast<size_t>(bikes))
    {
        for (size_t i = 0; i < mBikes.size(); ++i)
        {
            sBike& b = mBikes[i];
            b.mState.mPosition[1] = static_cast<float>(i) * 2.0f;
            b.mState.mMomentum[0] = kMass * 10.0f;
            b.mPush = kMass * (3.0f + 0.25f * static_cast<float>(i)) / 60.0f;
            b.mTable.Set(kValueRaceTime, &b.mRaceTime);
            b.mTable.Set(kValueLaps, &b.mLaps);
        }
    }

    int32_t RaceTick() const override { return mTick; }
    int32_t BikeCount() const override { return static_cast<int32_t>(mBikes.size()); }
    void ReadBike(int32_t bike, sBikeReport& report) const override
    {
        const sBike& b = mBikes[static_cast<size_t>(bike)];
        report.mState = b.mState;
        report.mGridIndex = bike;
    }
    float InverseMass(int32_t) const override { return 1.0f / kMass; }
    void PlaceBike(int32_t bike, const sBikePlacement& placement) override
    {
        sBike& b = mBikes[static_cast<size_t>(bike)];
        b.mState = placement.mState;
        ++b.mPlacements;
    }
    cBikeValueTable& ValueTable(int32_t bike) override { return mBikes[static_cast<size_t>(bike)].mTable; }
    int32_t MeasuredResult(int32_t bike) const override
    {
        const sBike& b = mBikes[static_cast<size_t>(bike)];
        return b.mLocal && b.mRaceTime > 0 ? b.mRaceTime : -1;
    }
    void SetLocallySimulated(int32_t bike, bool local) override
    {
        mBikes[static_cast<size_t>(bike)].mLocal = local;
        ++mHandOvers;
    }
    int32_t TimeLimitSeconds() const override { return -1; }
    int32_t LeaderProgress() const override { return 0; }
    int32_t LapCount() const override { return 1; }

    /// One race step: the tick with the network's catch-up, then every bike moves. Bikes simulated here
    /// feel their push; the others carry on as they were last placed, as a body without its rider's
    /// controls would.
    void Step(int32_t highestRemoteTick)
    {
        ++mTick;
        if (highestRemoteTick > mTick + 2)
            ++mTick;
        for (sBike& b : mBikes)
        {
            if (b.mLocal)
            {
                const float swell = std::sin(static_cast<float>(mTick) / 40.0f + b.mState.mPosition[1]);
                b.mState.mMomentumChange[0] = b.mPush * (1.0f + 0.8f * swell);
            }
            for (int32_t k = 0; k < 3; ++k)
            {
                b.mState.mMomentum[k] += b.mState.mMomentumChange[k];
                b.mState.mPosition[k] += b.mState.mMomentum[k] / kMass / 60.0f;
            }
            if (b.mLocal && b.mRaceTime == 0 && b.mState.mPosition[0] >= kFinishLine)
            {
                b.mRaceTime = mTick;
                b.mLaps = 1;
            }
            b.mTable.Watch(mTick);
        }
    }

    struct sBike
    {
        sBikeState mState;
        float mPush = 0.0f;
        bool mLocal = false;
        int32_t mRaceTime = 0;
        int32_t mLaps = 0;
        int32_t mPlacements = 0;
        cBikeValueTable mTable;
    };
    int32_t mTick = 0;
    std::vector<sBike> mBikes;
    int32_t mHandOvers = 0;
};

class cGameMachine
{
public:
    cGameMachine(Net::cSimNetwork& network, uint32_t ip) : mSim(network, ip, Net::MakeIp(255, 255, 255, 0)), mIp(ip)
    {
        Net::SetSystem(&mSim);
        Net::NetInterfaceList::Forget();
        mGame = std::make_unique<cNetGame>("kvn_21", 41655, 41656, ip);
        mGame->SetHost(&mHost);
    }
    ~cGameMachine()
    {
        Activate();
        mGame.reset();
        Net::SetSystem(nullptr);
    }
    void Activate()
    {
        Net::SetSystem(&mSim);
        Net::NetInterfaceList::Forget();
        mGame->Activate();
    }
    void Step()
    {
        Activate();
        mClock += 1.0f / 60.0f;
        if (mRace)
            mRace->Step(mGame->HighestRemoteTick());
        mGame->Update(mClock);
    }
    cLanMode& Lan() { return mGame->Lan(); }
    Net::cSession& Session() { return mGame->CurrentMode()->Session(); }
    sSessionRace& Race() { return mGame->Race(); }
    cNetPeer* Local() { return mGame->CurrentMode()->LocalPeer(); }
    cNetPeer* HostPeer() { return mGame->CurrentMode()->HostPeer(); }

    void Host()
    {
        Activate();
        mGame->SetCurrentMode(&mGame->Lan());
        mGame->Lan().CreateSession()->Create(nullptr);
    }
    void StartSearch(uint32_t target)
    {
        Activate();
        mGame->SetCurrentMode(&mGame->Lan());
        mGame->Lan().SetSearchTarget(target);
        mGame->Lan().FindSession()->Find(nullptr);
    }
    /// Enters a race whose bikes are simulated where the table says.
    void EnterRace(int32_t bikes)
    {
        Activate();
        mRace = std::make_unique<cTestRace>(bikes);
        mGame->SetRace(mRace.get());
        mGame->ResetHighestRemoteTick();
        mGame->CurrentMode()->ResetPeerRaceTicks();
        mHost.mSituation = sLocalSituation{.mRace = true, .mRacePhase = 5};
    }
    /// The start lights: from the grid to racing.
    void Go() { mHost.mSituation.mRacePhase = 8; }

    Net::cSimMachine mSim;
    uint32_t mIp;
    cTestHost mHost;
    std::unique_ptr<cNetGame> mGame;
    std::unique_ptr<cTestRace> mRace;
    float mClock = 0.0f;
    bool mFrozen = false; ///< A machine that stops answering, as if killed
};

class cGameWorld
{
public:
    explicit cGameWorld(uint32_t seed = 5) : mNetwork(seed) {}
    ~cGameWorld() { mMachines.clear(); }
    cGameMachine& Add(uint8_t last)
    {
        mMachines.push_back(std::make_unique<cGameMachine>(mNetwork, Net::MakeIp(10, 0, 0, last)));
        return *mMachines.back();
    }
    /// One tick of every machine that is still running, then of the network.
    void Step(int32_t ticks = 1)
    {
        for (int32_t t = 0; t < ticks; ++t)
        {
            for (auto& machine : mMachines)
                if (!machine->mFrozen)
                    machine->Step();
            mNetwork.Advance(1000 / 60);
        }
    }
    bool StepUntil(const std::function<bool()>& done, int32_t limit)
    {
        for (int32_t t = 0; t < limit; ++t)
        {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    Net::cSimNetwork& Network() { return mNetwork; }
    /// A machine that hosts a session on the local network, with a few ticks to open it.
    cGameMachine& AddHost(uint8_t last)
    {
        cGameMachine& host = Add(last);
        host.Host();
        Step(5);
        return host;
    }
    /// The client finds the host's session by its address and joins it: true once it is in.
    bool Join(cGameMachine& host, cGameMachine& client)
    {
        client.StartSearch(host.mIp);
        if (!StepUntil(
                [&] { return client.Lan().FindSession()->Count() == 1 && !client.Lan().FindSession()->Searching(); },
                1200))
            return false;
        client.Activate();
        if (!client.Lan().JoinSession()->Join(0))
            return false;
        client.Lan().JoinSession()->StartJoin();
        return StepUntil([&] { return client.Local() && client.Local()->mStatus == Net::kPeerIn; }, 2400);
    }

private:
    Net::cSimNetwork mNetwork;
    std::vector<std::unique_ptr<cGameMachine>> mMachines;
};
} // namespace NetGameTest
