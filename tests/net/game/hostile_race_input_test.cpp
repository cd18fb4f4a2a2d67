// Race messages, peer objects and client objects of random bytes, fed into machines in a race from a
// peer's own address: nothing out of range may reach the table, the bikes or a profile.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "net/game/net_objects.h"
#include "net_game_machines.h"

namespace NetGameTest
{
namespace
{
bool Sound(cGameMachine& m)
{
    const sSessionRace& race = m.Race();
    if (race.mParticipantCount < 0 || race.mParticipantCount > kMaxParticipants || race.mSecondsLeft < -1 ||
        race.mProgress < -1 || !RaceOptionsInRange(race.mOptions, 256))
        return false;
    for (const auto& bike : m.mRace->mBikes)
        for (int32_t k = 0; k < 3; ++k)
            if (!std::isfinite(bike.mState.mPosition[k]) || !std::isfinite(bike.mState.mMomentum[k]))
                return false;
    for (float rating : m.mHost.mStoredRatings)
        if (!std::isfinite(rating) || rating < 0.0f)
            return false;
    for (int32_t p = 0; p < m.Session().mPeerCount; ++p)
    {
        const auto* peer = static_cast<const cNetPeer*>(m.Session().mPeers[p]);
        if (static_cast<int32_t>(peer->mState) > 9 || static_cast<int32_t>(peer->mRole) > 3)
            return false;
        for (int32_t i = 0; i < Net::kMaxLocalPlayers; ++i)
            if (peer->Player(i).mColourIndex < 0 || peer->Player(i).mColourIndex >= kPlayerColours)
                return false;
    }
    return true;
}

/// A host and a client on the grid of a six-bike race with four computer riders.
void StartRace(cGameWorld& world, cGameMachine& host, cGameMachine& client)
{
    ASSERT_TRUE(world.Join(host, client));
    ASSERT_TRUE(world.StepUntil(
        [&] {
            const cNetPeer* seen = host.mGame->CurrentMode()->FindPeer(client.Local()->mNetId);
            return seen && seen->mState == ePeerState::Lobby;
        },
        600));
    host.Activate();
    host.Race().mOptions.SetDefaults();
    host.Race().mOptions.mAiDifficulty = 2;
    const int32_t riders[] = {1, 2, 3, 4};
    host.mGame->Worker().StartSessionRace(6, riders, 4);
    ASSERT_TRUE(world.StepUntil([&] { return client.mHost.mEntered == 1; }, 1200));
    host.EnterRace(6);
    client.EnterRace(6);
    world.Step(60);
    host.Go();
    client.Go();
}

/// What one machine writes of its copy of a peer, read by another into its own copy of that peer.
void Send(cGameMachine& from, cNetPeer& written, cGameMachine& to, cNetPeer& read)
{
    from.Activate();
    Net::cSizedOutputPacket<2048> out;
    ASSERT_TRUE(written.Write(out));
    to.Activate();
    // An input packet keeps one header byte in front of the data.
    std::vector<uint8_t> bytes(size_t(out.Length()) + 1);
    std::memcpy(bytes.data() + 1, out.Data(), size_t(out.Length()));
    const auto size = static_cast<int32_t>(bytes.size());
    Net::cInputPacket in(bytes.data(), size, size);
    ASSERT_TRUE(read.Read(in));
}

TEST(HostileRaceInput, RandomMessagesAndObjectsChangeNothingOutOfRange)
{
    cGameWorld world;
    cGameMachine& host = world.AddHost(2);
    cGameMachine& client = world.Add(3);
    StartRace(world, host, client);
    if (testing::Test::HasFatalFailure())
        return;

    std::mt19937 random(11);
    uint8_t bytes[600];
    for (int32_t round = 0; round < 3000; ++round)
    {
        cGameMachine& target = round % 2 ? host : client;
        cGameMachine& from = round % 2 ? client : host;
        target.Activate();
        const auto size = static_cast<int32_t>(random() % 500) + 2;
        for (int32_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(random());
        // Now and then a plausible start: the right race bits and a tick near the receiver's.
        if (round % 3 == 0)
        {
            const sTickHeader header = EncodeTick(target.mRace->mTick, target.Race().mRaceNumber);
            bytes[1] = static_cast<uint8_t>(header.mLow);
            bytes[2] = static_cast<uint8_t>(header.mLow >> 8);
            bytes[3] = header.mHigh;
            bytes[4] = static_cast<uint8_t>(random() % 8);
        }
        Net::cInputPacket packet(bytes, size, size);
        cNetPeer* sender = target.mGame->CurrentMode()->FindPeer(from.Local()->mNetId);
        ASSERT_NE(sender, nullptr);
        Net::cAddr address = sender->Address();
        bool handled = false;
        switch (round % 5)
        {
        case 0:
        case 1: target.mGame->Dispatch(Net::kRaceState, &handled, &address, &packet); break;
        case 2:
            target.mGame->Dispatch(round % 10 == 2 ? Net::kChat : Net::kRaceProgress, &handled, &address, &packet);
            break;
        case 3:
            if (&target == &client)
                sender->Read(packet);
            else
                target.mGame->ClientObject().Read(*sender, packet);
            break;
        default: target.mGame->CurrentMode()->LocalPeer()->Read(packet); break;
        }
        ASSERT_TRUE(Sound(target)) << "round " << round;
        if (round % 50 == 0)
            world.Step();
    }
    world.Step(120);
    EXPECT_TRUE(Sound(host));
    EXPECT_TRUE(Sound(client));
}

TEST(HostileRaceInput, PointsAndResultsOutsideTheirRangesAreRefused)
{
    cGameWorld world;
    cGameMachine& host = world.AddHost(2);
    cGameMachine& client = world.Add(3);
    StartRace(world, host, client);
    if (testing::Test::HasFatalFailure())
        return;
    cNetPeer& clientOnHost = *host.mGame->CurrentMode()->FindPeer(client.Local()->mNetId);
    cNetPeer& hostOnClient = *client.mGame->CurrentMode()->FindPeer(host.Local()->mNetId);

    // The host's points for the client's player reach it; points no scoring can give do not.
    clientOnHost.Player(0).mRaceValue = 12;
    Send(host, clientOnHost, client, *client.Local());
    EXPECT_EQ(client.Local()->Player(0).mRaceValue, 12);
    for (const int32_t points : {-1, kMaxSessionPoints + 1, INT32_MAX, INT32_MIN})
    {
        clientOnHost.Player(0).mRaceValue = points;
        Send(host, clientOnHost, client, *client.Local());
        EXPECT_EQ(client.Local()->Player(0).mRaceValue, 12) << points;
    }

    // A confirmed result in the host's table reaches the client; one past any race time leaves it unknown.
    struct sCase
    {
        int32_t mSent;
        int32_t mTaken;
    };
    for (const sCase c : {sCase{3000, 3000}, sCase{kMaxResult, kMaxResult}, sCase{kMaxResult + 1, -1},
                          sCase{INT32_MAX, -1}, sCase{-2, -1}})
    {
        host.Race().mParticipants[0].mConfirmedResult = c.mSent;
        Send(host, *host.Local(), client, hostOnClient);
        EXPECT_EQ(client.Race().mParticipants[0].mConfirmedResult, c.mTaken) << c.mSent;
    }

    // A result reported to the host past any race time is not recorded and scores nothing.
    host.Activate();
    int32_t own = 0;
    while (MachineOf(host.Race().mParticipants[own].mOwnerId) != client.Local()->mNetId)
        ++own;
    host.Race().mParticipants[own].mConfirmedResult = -1;
    host.Race().mParticipants[own].mFinished = 0;
    host.mGame->Worker().RecordParticipantResult(own, kMaxResult + 1, true);
    EXPECT_EQ(host.Race().mParticipants[own].mConfirmedResult, -1);
    EXPECT_EQ(host.Race().mParticipants[own].mFinished, 0);
}
} // namespace
} // namespace NetGameTest
