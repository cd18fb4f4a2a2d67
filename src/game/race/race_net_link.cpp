#include "game/race/race_net_link.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "game/flow/run_settings.h"
#include "game/race/race_state.h"
#include "game/race/remote_bike.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/game/net_peer.h"
#include "net/game/net_race.h"
#include "physics/bike/kv_bike.h"

namespace
{
using NetGame::kMaxParticipants;
/// Race steps (twenty seconds) the host waits, once every result is confirmed, for a machine that does not
/// say that it holds them.
constexpr int32_t kHostWaitSteps = 1200;

bool SessionGoesOn(Net::cSession& session)
{
    if (!session.mActive || session.AnyTaskFailed())
        return false;
    return session.mHost || (session.mHostPeer && session.mHostPeer->mStatus != Net::kPeerDy &&
                             session.mHostPeer->mStatus != Net::kPeerDed);
}

bool EveryPeerHolds(const Net::cSession& session, uint32_t digest)
{
    for (int32_t i = 0; i < session.mPeerCount; ++i)
    {
        const auto* peer = static_cast<const NetGame::cNetPeer*>(session.mPeers[i]);
        if (peer != session.mLocalPeer && peer->mStatus == Net::kPeerIn && peer->mHeldResults != digest)
            return false;
    }
    return true;
}

class cRaceNetLink final : public NetGame::INetRace
{
public:
    explicit cRaceNetLink(cRace& race) : mRace(race)
    {
        for (int32_t i = 0; i < kMaxParticipants; ++i)
        {
            mValues[size_t(i)].Set(NetGame::kValueRaceTime, &mRaceTime[size_t(i)]);
            mValues[size_t(i)].Set(NetGame::kValueLaps, &mLaps[size_t(i)]);
            mValues[size_t(i)].Set(NetGame::kValueStunt, &mStunt[size_t(i)]);
        }
        for (int32_t i = 0; i < BikeCount(); ++i)
            mOriginalType[size_t(i)] = mRace.mBikes.Bike(i).Type();
    }

    ~cRaceNetLink() override
    {
        for (int32_t i = 0; i < BikeCount(); ++i)
            mRace.mBikes.Bike(i).GameData().mType.Set(int(mOriginalType[size_t(i)]));
    }

    void Watch()
    {
        for (int32_t i = 0; i < BikeCount(); ++i)
        {
            cRaceBike& bike = mRace.mBikes.Bike(i);
            if (!mLocal[size_t(i)] && bike.Type() != eBikeType::Human)
            {
                TakeMeasuredFinish(i, bike);
                continue;
            }
            const bool finished = bike.HasFinishedRace();
            mRaceTime[size_t(i)] = finished && bike.mProgress.mRaceTime != kNoTime ? bike.mProgress.mRaceTime : 0;
            mLaps[size_t(i)] = std::max(0, bike.mProgress.mLap - 1);
            mStunt[size_t(i)] = bike.mScores.mStuntScore;
            mValues[size_t(i)].Watch(RaceTick());
        }
    }

    int32_t RaceTick() const override { return gRaceState.mFrame; }
    int32_t BikeCount() const override { return std::min(mRace.mBikes.Count(), kMaxParticipants); }

    void ReadBike(int32_t index, NetGame::sBikeReport& report) const override
    {
        const cRaceBike& bike = mRace.mBikes.Bike(index);
        const KvBike* body = bike.mPhysicalBike.Body();
        report.mGridIndex = index;
        report.mCrashed = body ? body->mCrashed != 0 : bike.mCrash.mCrashed;
        report.mMirror = false;
        report.mState = {};
        if (body)
            ReadRemoteBody(*body, report.mState);
    }

    float InverseMass(int32_t index) const override
    {
        const KvBike* body = mRace.mBikes.Bike(index).mPhysicalBike.Body();
        return body ? body->mInverseMass : 0.0f;
    }

    void PlaceBike(int32_t index, const NetGame::sBikePlacement& placement) override
    {
        cRaceBike& bike = mRace.mBikes.Bike(index);
        KvBike* body = bike.mPhysicalBike.Body();
        // This machine's own riders are never moved by another's word.
        if (!body || mLocal[size_t(index)] || bike.Type() == eBikeType::Human)
            return;
        bike.mControls.mRemoteControls = PlaceRemoteBody(*body, placement.mState, placement.mCrashed);
    }

    NetGame::cBikeValueTable& ValueTable(int32_t index) override { return mValues[size_t(index)]; }

    int32_t MeasuredResult(int32_t index) const override
    {
        const cRaceBike& bike = mRace.mBikes.Bike(index);
        if (!bike.HasFinishedRace() || bike.mProgress.mRaceTime == kNoTime || bike.mProgress.mRaceTime <= 0)
            return -1;
        return bike.mProgress.mRaceTime;
    }

    void SetLocallySimulated(int32_t index, bool local) override
    {
        if (index < 0 || index >= BikeCount())
            return;
        mLocal[size_t(index)] = local;
        cRaceBike& bike = mRace.mBikes.Bike(index);
        const eBikeType original = mOriginalType[size_t(index)];
        // A bike this machine takes over is ridden by the computer from where it was last placed; one
        // that another machine rides follows that machine's records.
        if (original == eBikeType::Human)
            return;
        const bool computer = original == eBikeType::Ai || original == eBikeType::AiNet;
        bike.GameData().mType.Set(int(local ? eBikeType::Ai : computer ? eBikeType::AiNet : eBikeType::HumanNet));
    }

    int32_t TimeLimitSeconds() const override
    {
        const int32_t frames = mRace.mRules.mTimeLimitFrame;
        return frames == kNoTime ? -1 : frames / 60;
    }

    int32_t LeaderProgress() const override
    {
        int32_t best = 0;
        for (int32_t i = 0; i < BikeCount(); ++i)
        {
            const cRaceBike& bike = mRace.mBikes.Bike(i);
            if (mOriginalType[size_t(i)] != eBikeType::Human && mOriginalType[size_t(i)] != eBikeType::HumanNet)
                continue;
            // Laps done in hundreds, the running lap's share in the last two digits ("Lap 1.40 of 3").
            const int32_t laps = std::max(0, bike.mProgress.mLap - 1);
            const int32_t share =
                bike.mProgress.mLap > 0 ? std::min(99, int32_t(bike.mProgress.mLapPosition) * 100 / kLapUnits) : 0;
            best = std::max(best, bike.HasFinishedRace() ? LapCount() * 100 : laps * 100 + share);
        }
        return best;
    }

    int32_t LapCount() const override { return mRace.mRules.mLapTarget; }

    /// Every result is confirmed, as seen once a race step. The host stays on until every machine still in
    /// the session holds the same results (its peer data goes again until each has it), or until one that
    /// does not answer has been waited for long enough. A race whose session has ended, its host gone, has
    /// nobody left to confirm anything: it ends with what it holds.
    bool ResultsSettled()
    {
        NetGame::cNetGame* game = NetGame::cNetGame::Get();
        NetGame::cNetBase* mode = game ? game->CurrentMode() : nullptr;
        if (!mode || !SessionGoesOn(mode->Session()))
            return true;
        const uint32_t digest = game->Race().ConfirmedResultsDigest();
        mCompleteSteps = digest != 0 ? mCompleteSteps + 1 : 0;
        if (digest == 0)
            return false;
        return !mode->Session().mHost || EveryPeerHolds(mode->Session(), digest) || mCompleteSteps > kHostWaitSteps;
    }

private:
    // A bike that another machine simulates finishes when that machine says so, with the race time and
    // laps it measured: the crossing of the placed copy here is late by the records' delay.
    void TakeMeasuredFinish(int32_t i, cRaceBike& bike)
    {
        const int32_t time = mRaceTime[size_t(i)];
        if (time <= 0)
            return;
        sRaceProgress& progress = bike.mProgress;
        if (!progress.mFinished)
        {
            progress.mFinished = true;
            progress.mFinishFrame = gRaceState.mFrame;
        }
        progress.mRaceTime = time;
        if (mRace.mRules.LapsFinish())
            progress.mLap = std::max(progress.mLap, std::min(mLaps[size_t(i)], mRace.mRules.mLapTarget) + 1);
    }

    cRace& mRace;
    std::array<NetGame::cBikeValueTable, kMaxParticipants> mValues;
    std::array<int32_t, kMaxParticipants> mRaceTime{};
    std::array<int32_t, kMaxParticipants> mLaps{};
    std::array<int32_t, kMaxParticipants> mStunt{};
    std::array<bool, kMaxParticipants> mLocal{};
    std::array<eBikeType, kMaxParticipants> mOriginalType{};
    int32_t mCompleteSteps = 0; ///< Looks in a row that found every result confirmed
};

std::unique_ptr<cRaceNetLink> gLink;
/// The step runner's throttle before the race: a race between machines keeps to the real clock, even in a
/// run that otherwise steps as fast as it can.
int32_t gThrottleBefore = 0;

/// A split-screen race: every bike is this machine's, and the session's table takes its results and
/// points as it does from a race between machines.
bool gSplitScreen = false;

NetGame::cNetBase* ActiveSessionMode()
{
    NetGame::cNetGame* game = NetGame::cNetGame::Get();
    NetGame::cNetBase* mode = game ? game->CurrentMode() : nullptr;
    return mode && mode->Session().mActive ? mode : nullptr;
}
} // namespace

bool RaceIsBetweenMachines()
{
    return gLink != nullptr && !gSplitScreen;
}

int32_t ConfirmedResult(int32_t bike)
{
    NetGame::cNetGame* game = NetGame::cNetGame::Get();
    if (!RaceIsBetweenMachines() || !game || bike < 0 || bike >= game->Race().mParticipantCount)
        return -1;
    return std::max(-1, game->Race().mParticipants[bike].mConfirmedResult);
}

int32_t ConfirmedPlace(int32_t bike)
{
    NetGame::cNetGame* game = NetGame::cNetGame::Get();
    if (!RaceIsBetweenMachines() || !game || bike < 0 || bike >= game->Race().mParticipantCount)
        return 0;
    // Finishers by their times, then the others in grid order, as the host awards the points.
    const auto before = [](int32_t a, int32_t ia, int32_t b, int32_t ib) {
        const bool aIn = a >= 0, bIn = b >= 0;
        return aIn != bIn ? aIn : aIn && a != b ? a < b : ia < ib;
    };
    const int32_t mine = ConfirmedResult(bike);
    int32_t place = 1;
    for (int32_t i = 0; i < game->Race().mParticipantCount; ++i)
        if (i != bike && before(ConfirmedResult(i), i, mine, bike))
            ++place;
    return place;
}

bool ConfirmedResultsComplete()
{
    return !gLink || gLink->ResultsSettled();
}

void ConnectRaceToNetwork(cRace& race)
{
    DisconnectRaceFromNetwork();
    NetGame::cNetBase* mode = ActiveSessionMode();
    if (!mode)
        return;
    gLink = std::make_unique<cRaceNetLink>(race);
    gSplitScreen = mode->Mode() == NetGame::eNetMode::Splitscreen;
    gThrottleBefore = gRunSettings.mUpdateThrottle;
    if (!gSplitScreen)
        gRunSettings.mUpdateThrottle = 0;
    NetGame::cNetGame::Get()->ResetHighestRemoteTick();
    NetGame::cNetGame::Get()->SetRace(gLink.get());
}

void DisconnectRaceFromNetwork()
{
    if (!gLink)
        return;
    if (NetGame::cNetGame* game = NetGame::cNetGame::Get(); game && game->RaceHooks() == gLink.get())
        game->SetRace(nullptr);
    gLink.reset();
    gRunSettings.mUpdateThrottle = gThrottleBefore;
    gSplitScreen = false;
}

void UpdateRaceNetLink()
{
    if (!gLink)
        return;
    gLink->Watch();
    const int32_t highest = NetGame::cNetGame::Get() ? NetGame::cNetGame::Get()->HighestRemoteTick() : INT32_MIN;
    gRaceState.mNetTargetFrame = highest == INT32_MIN || gRaceState.mFrame == kNoRaceFrame ? kNoRaceFrame : highest;
}
