// Race messages, peer objects and client objects of random bytes, fed into machines in a race from a
// peer's own address: nothing out of range may reach the table, the bikes or a profile.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

TEST(HostileRaceInput, RandomMessagesAndObjectsChangeNothingOutOfRange)
{
    cGameWorld world;
    cGameMachine& host = world.AddHost(2);
    cGameMachine& client = world.Add(3);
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
} // namespace
} // namespace NetGameTest
