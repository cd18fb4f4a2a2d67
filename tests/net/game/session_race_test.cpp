// Three machines of the game on the simulated network: a host and two clients meet through the local
// search, race eight bikes of which three are the players', and must end with the same results.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/chat_log.h"
#include "data/game_tables.h"
#include "gen/text_ids.h"
#include "net/game/net_objects.h"
#include "net_game_machines.h"

namespace NetGameTest
{
namespace
{
constexpr int32_t kBikes = 8;
constexpr int32_t kAiRiders[] = {1, 2, 3, 4, 5, 6, 7, 8};

struct sThree
{
    explicit sThree(int32_t loss = 0, int32_t delay = 0) : host(world.Add(2)), first(world.Add(3)), second(world.Add(4))
    {
        for (cGameMachine* m : {&host, &first, &second})
            m->mSim.SetLink({loss, delay / 2, 0});
        host.mHost.mNames = {"Hostrider"};
        first.mHost.mNames = {"Firstguest"};
        second.mHost.mNames = {"Secondguest"};
        host.Host();
        world.Step(5);
        for (cGameMachine* client : {&first, &second})
        {
            client->StartSearch(host.mIp);
            // The session list comes up once the search is over.
            EXPECT_TRUE(world.StepUntil(
                [&] { return client->Lan().FindSession()->Count() == 1 && !client->Lan().FindSession()->Searching(); },
                1200));
            client->Activate();
            EXPECT_TRUE(client->Lan().JoinSession()->Join(0));
            client->Lan().JoinSession()->StartJoin();
            EXPECT_TRUE(
                world.StepUntil([&] { return client->Local() && client->Local()->mStatus == Net::kPeerIn; }, 2400));
        }
        EXPECT_TRUE(world.StepUntil([&] { return host.Session().CountJoinedPeers() == 3; }, 600));
        // The lobby starts a race once everybody is in it.
        EXPECT_TRUE(world.StepUntil(
            [&] {
                for (int32_t p = 0; p < host.Session().mPeerCount; ++p)
                    if (static_cast<cNetPeer*>(host.Session().mPeers[p])->mState != ePeerState::Lobby)
                        return false;
                return true;
            },
            600));
    }

    void StartRace()
    {
        host.Activate();
        host.Race().mOptions.SetDefaults();
        host.Race().mOptions.mAiDifficulty = 2;
        host.Race().mOptions.mScoring = 0;
        host.mGame->Worker().StartSessionRace(kBikes, kAiRiders, 8);
        for (cGameMachine* m : machines)
            ASSERT_TRUE(world.StepUntil([&] { return m->mHost.mEntered == 1; }, 1200)) << m->mIp;
        for (cGameMachine* m : machines)
            m->EnterRace(kBikes);
        // The waiting screen holds everybody on the grid until all are there.
        world.Step(60);
        for (cGameMachine* m : machines)
            m->Go();
    }

    /// A machine that joins while a race runs, once it has been told of the race.
    cGameMachine& JoinLate(uint8_t last)
    {
        cGameMachine& late = world.Add(last);
        EXPECT_TRUE(world.Join(host, late));
        EXPECT_TRUE(world.StepUntil([&] { return late.mHost.mRaceAlerts > 0; }, 600));
        return late;
    }

    bool AllConfirmed(cGameMachine& m) const
    {
        for (int32_t i = 0; i < kBikes; ++i)
            if (m.Race().mParticipants[i].mConfirmedResult < 0)
                return false;
        return m.Race().mParticipantCount == kBikes;
    }
    std::vector<int32_t> Results(cGameMachine& m) const
    {
        std::vector<int32_t> results;
        for (int32_t i = 0; i < m.Race().mParticipantCount; ++i)
            results.push_back(m.Race().mParticipants[i].mConfirmedResult);
        return results;
    }

    cGameWorld world;
    cGameMachine& host;
    cGameMachine& first;
    cGameMachine& second;
    cGameMachine* machines[3] = {&host, &first, &second};
};

/// Where each machine has each bike at each tick, for the distance between a remote copy and its
/// controller's.
struct sTrack
{
    std::map<std::pair<int32_t, int32_t>, float> mControlled; ///< (bike, tick) -> x
    std::vector<float> mDistances;

    void Record(cGameMachine& m)
    {
        for (int32_t b = 0; b < kBikes; ++b)
            if (m.mRace->mBikes[static_cast<size_t>(b)].mLocal)
                mControlled[{b, m.mRace->mTick}] = m.mRace->mBikes[static_cast<size_t>(b)].mState.mPosition[0];
    }
    void Compare(cGameMachine& m)
    {
        for (int32_t b = 0; b < kBikes; ++b)
        {
            const auto& bike = m.mRace->mBikes[static_cast<size_t>(b)];
            const auto it = mControlled.find({b, m.mRace->mTick});
            if (!bike.mLocal && it != mControlled.end() && bike.mRaceTime == 0 && it->second < kFinishLine)
                mDistances.push_back(std::fabs(bike.mState.mPosition[0] - it->second));
        }
    }
    float Quantile(float q)
    {
        std::sort(mDistances.begin(), mDistances.end());
        return mDistances.empty() ? 0.0f : mDistances[static_cast<size_t>(q * float(mDistances.size() - 1))];
    }
};

struct sLink
{
    int32_t mLoss;
    int32_t mDelay;
};
class ThreeMachineRace : public testing::TestWithParam<sLink>
{
};

TEST_P(ThreeMachineRace, EveryMachineEndsWithTheControllersResults)
{
    sThree three(GetParam().mLoss, GetParam().mDelay);
    three.StartRace();
    for (cGameMachine* m : three.machines)
    {
        EXPECT_EQ(m->Race().mParticipantCount, kBikes);
        EXPECT_EQ(m->Race().mRaceNumber, 1u);
    }
    sTrack track;
    int32_t ticks = 0;
    const bool done = three.world.StepUntil(
        [&] {
            ++ticks;
            for (cGameMachine* m : three.machines)
                track.Record(*m);
            for (cGameMachine* m : three.machines)
                track.Compare(*m);
            return three.AllConfirmed(three.host) && three.AllConfirmed(three.first) &&
                   three.AllConfirmed(three.second) && three.Results(three.first) == three.Results(three.host) &&
                   three.Results(three.second) == three.Results(three.host);
        },
        60 * 60);
    ASSERT_TRUE(done);
    // Every machine tells the host that it holds those results: the host leaves a finished race on that word.
    const uint32_t digest = three.host.Race().ConfirmedResultsDigest();
    ASSERT_NE(digest, 0u);
    ASSERT_TRUE(three.world.StepUntil(
        [&] {
            const Net::cSession& session = three.host.Session();
            int32_t holding = 0;
            for (int32_t p = 0; p < session.mPeerCount; ++p)
                if (session.mPeers[p] != session.mLocalPeer)
                    holding += static_cast<const cNetPeer*>(session.mPeers[p])->mHeldResults == digest ? 1 : 0;
            return holding == 2;
        },
        600));
    // Each result is the time its controller measured, whoever shows it.
    for (int32_t b = 0; b < kBikes; ++b)
    {
        int32_t measured = -1;
        for (cGameMachine* m : three.machines)
            if (m->mRace->mBikes[static_cast<size_t>(b)].mLocal)
                measured = m->mRace->mBikes[static_cast<size_t>(b)].mRaceTime;
        EXPECT_EQ(three.host.Race().mParticipants[b].mConfirmedResult, measured) << b;
    }
    // The host scores the race by those results, and every machine shows the same points and ratings: a
    // player's position among all eight bikes gives its points, the fastest player gains rating and the
    // slowest loses it.
    std::vector<int32_t> order(kBikes);
    for (int32_t b = 0; b < kBikes; ++b)
        order[size_t(b)] = b;
    const auto& hostTable = three.host.Race().mParticipants;
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return hostTable[a].mConfirmedResult < hostTable[b].mConfirmedResult;
    });
    std::vector<int32_t> players;
    for (int32_t b : order)
        if (!hostTable[b].mIsAI)
            players.push_back(b);
    ASSERT_EQ(players.size(), 3u);
    const auto standing = [](cGameMachine& m, int32_t participant) {
        const uint16_t owner = m.Race().mParticipants[participant].mOwnerId;
        auto* peer = static_cast<cNetPeer*>(m.Session().FindPeer(MachineOf(owner)));
        return peer ? std::pair(peer->Player(owner & 3).mRaceValue, peer->Player(owner & 3).mRating)
                    : std::pair(-1, -1.0f);
    };
    ASSERT_TRUE(three.world.StepUntil(
        [&] {
            for (cGameMachine* m : three.machines)
                for (int32_t p : players)
                    if (standing(*m, p) != standing(three.host, p))
                        return false;
            return true;
        },
        600));
    for (int32_t p : players)
    {
        const int32_t position = int32_t(std::find(order.begin(), order.end(), p) - order.begin());
        EXPECT_EQ(standing(three.host, p).first, PointsForPosition(position, 0)) << p;
        EXPECT_EQ(hostTable[p].mFinished, 1) << p;
    }
    EXPECT_GT(standing(three.host, players.front()).second, 1000.0f);
    EXPECT_LT(standing(three.host, players.back()).second, 1000.0f);

    // The players' bikes are simulated by their own machines, the computer riders' spread over all three.
    int32_t simulated[3] = {};
    for (int32_t m = 0; m < 3; ++m)
        for (const auto& bike : three.machines[m]->mRace->mBikes)
            simulated[m] += bike.mLocal ? 1 : 0;
    EXPECT_EQ(simulated[0] + simulated[1] + simulated[2], kBikes);
    EXPECT_LE(
        std::max({simulated[0], simulated[1], simulated[2]}) - std::min({simulated[0], simulated[1], simulated[2]}), 1);

    const float seconds = static_cast<float>(ticks) / 60.0f;
    std::printf("loss %d%% delay %d ms: %.0f bytes/s per peer sent by the host; remote bike distance median "
                "%.2f m, 95%% %.2f m over %zu samples\n",
                GetParam().mLoss, GetParam().mDelay,
                static_cast<double>(three.host.mGame->Worker().RaceStateBytesSent()) / seconds / 2.0,
                double(track.Quantile(0.5f)), double(track.Quantile(0.95f)), track.mDistances.size());
    EXPECT_LE(track.Quantile(0.5f), 1.0f);
    EXPECT_LE(track.Quantile(0.95f), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Links, ThreeMachineRace, testing::Values(sLink{0, 0}, sLink{10, 100}));

TEST(NetGameScoring, ALaterResultReplacesTheEarlierScoringAndOnlyTheOwnerMayChangeAFinish)
{
    sThree three;
    three.StartRace();
    ASSERT_TRUE(three.world.StepUntil([&] { return three.AllConfirmed(three.host); }, 60 * 60));
    three.host.Activate();
    sSessionRace& table = three.host.Race();
    const auto points = [&](int32_t participant) {
        const uint16_t owner = table.mParticipants[participant].mOwnerId;
        return static_cast<cNetPeer*>(three.host.Session().FindPeer(MachineOf(owner)))->Player(owner & 3).mRaceValue;
    };
    std::vector<int32_t> humans;
    int32_t slowest = 0;
    for (int32_t i = 0; i < kBikes; ++i)
    {
        if (!table.mParticipants[i].mIsAI)
            humans.push_back(i);
        slowest = std::max(slowest, table.mParticipants[i].mConfirmedResult);
    }
    ASSERT_EQ(humans.size(), 3u);
    const int32_t p = humans[0];
    const auto before = three.Results(three.host);

    // The machine that only stands in for a finished rider cannot change its result.
    three.host.mGame->Worker().RecordParticipantResult(p, slowest + 600, false);
    EXPECT_EQ(three.Results(three.host), before);

    // A rider whose owner left before its finish keeps the figure of the first machine that stood in:
    // one that takes the bike over later has only the crossing of its placed copy, a tick or two apart.
    const int32_t q = humans[1];
    table.mParticipants[q].mFinished = 0;
    table.mParticipants[q].mConfirmedResult = -1;
    three.host.mGame->Worker().RecordParticipantResult(q, slowest + 300, false);
    three.host.mGame->Worker().RecordParticipantResult(q, slowest + 299, false);
    EXPECT_EQ(table.mParticipants[q].mConfirmedResult, slowest + 300);
    EXPECT_EQ(table.mParticipants[q].mFinished, 0);
    three.host.mGame->Worker().RecordParticipantResult(q, slowest + 299, true);
    EXPECT_EQ(table.mParticipants[q].mConfirmedResult, slowest + 299);

    // A correction from the owner moves the rider behind everyone: its points are those of last place,
    // not added to what the first scoring gave.
    three.host.mGame->Worker().RecordParticipantResult(p, slowest + 600, true);
    EXPECT_EQ(table.mParticipants[p].mConfirmedResult, slowest + 600);
    EXPECT_EQ(points(p), PointsForPosition(kBikes - 1, 0));
    int32_t awarded = 0;
    for (int32_t h : humans)
        awarded += points(h);
    int32_t expected = 0;
    for (int32_t h : humans)
    {
        int32_t position = 0;
        for (int32_t i = 0; i < kBikes; ++i)
            position += table.mParticipants[i].mConfirmedResult < table.mParticipants[h].mConfirmedResult ? 1 : 0;
        expected += PointsForPosition(position, 0);
    }
    EXPECT_EQ(awarded, expected);

    // Once the host has changed the options, results are kept but score nothing.
    table.mOptionsChanged = true;
    const int32_t kept = points(p);
    three.host.mGame->Worker().RecordParticipantResult(p, 1, true);
    EXPECT_EQ(table.mParticipants[p].mConfirmedResult, 1);
    EXPECT_EQ(points(p), kept);
}

TEST(NetGameGrid, TheHostLinesUpTheNextRaceByTheGameTypesGridRule)
{
    sThree three;
    three.host.Activate();
    sSessionRace& table = three.host.Race();
    const auto onHost = [&](cGameMachine& m) { return three.host.mGame->CurrentMode()->FindPeer(m.Local()->mNetId); };
    onHost(three.host)->Player(0).mRaceValue = 10;
    onHost(three.first)->Player(0).mRaceValue = 40;
    onHost(three.second)->Player(0).mRaceValue = 25;
    const uint16_t host = three.host.Local()->mNetId, first = three.first.Local()->mNetId,
                   second = three.second.Local()->mNetId;
    // Most points first, and the computer riders, with none, behind; reversed, the other way round.
    const struct
    {
        uint8_t mGrid;
        std::vector<uint16_t> mFront;
    } cases[] = {{3, {first, second, host}}, {5, {0, 0, 0, 0, 0, host, second, first}}};
    for (const auto& c : cases)
    {
        table.mOptions.SetDefaults();
        table.mOptions.mGrid = c.mGrid;
        three.host.mGame->Worker().StartSessionRace(kBikes, kAiRiders, 8);
        ASSERT_EQ(table.mParticipantCount, kBikes);
        std::vector<uint16_t> front;
        for (size_t i = 0; i < c.mFront.size(); ++i)
            front.push_back(MachineOf(table.mParticipants[i].mOwnerId));
        EXPECT_EQ(front, c.mFront) << int(c.mGrid);
    }
}

TEST(NetGameHandOver, ABikeWhoseMachineLeavesFinishesUnderAnotherWithTheSameResultEverywhere)
{
    sThree three;
    three.StartRace();
    three.world.Step(200);
    // The first client leaves mid-race; its player's bike goes to another machine, which rides it on.
    three.first.Activate();
    three.first.Session().Leave(Net::kAllFlags);
    three.first.mFrozen = true;
    ASSERT_TRUE(three.world.StepUntil(
        [&] {
            return three.AllConfirmed(three.host) && three.AllConfirmed(three.second) &&
                   three.Results(three.second) == three.Results(three.host);
        },
        60 * 60));
    int32_t riders = 0;
    for (cGameMachine* m : {&three.host, &three.second})
        riders += m->mRace->mBikes[1].mLocal ? 1 : 0;
    EXPECT_EQ(riders, 1) << "the leaver's bike has one machine";
}

TEST(NetGameHandOver, AKilledClientIsDroppedAndItsBikesHandedOn)
{
    sThree three;
    three.StartRace();
    three.world.Step(60);
    std::vector<int32_t> killedBikes;
    for (int32_t b = 0; b < kBikes; ++b)
        if (three.second.mRace->mBikes[static_cast<size_t>(b)].mLocal)
            killedBikes.push_back(b);
    ASSERT_FALSE(killedBikes.empty());
    three.second.mFrozen = true;
    // Within the host's drop time nobody takes the bikes over; after it they are ridden on elsewhere.
    three.world.Step(Net::sWorkerTiming::kHostDrops - 120);
    for (int32_t b : killedBikes)
        EXPECT_FALSE(three.host.mRace->mBikes[static_cast<size_t>(b)].mLocal ||
                     three.first.mRace->mBikes[static_cast<size_t>(b)].mLocal);
    ASSERT_TRUE(three.world.StepUntil(
        [&] {
            for (int32_t b : killedBikes)
                if (!three.host.mRace->mBikes[static_cast<size_t>(b)].mLocal &&
                    !three.first.mRace->mBikes[static_cast<size_t>(b)].mLocal)
                    return false;
            return true;
        },
        600));
    ASSERT_TRUE(three.world.StepUntil(
        [&] {
            return three.AllConfirmed(three.host) && three.AllConfirmed(three.first) &&
                   three.Results(three.first) == three.Results(three.host);
        },
        60 * 60));
}

// A machine that joins while a race runs is told so once, in its lobby: Wait keeps it there for the rest of
// the race, Watch takes it into the race.
TEST(NetGameEvents, ALateJoinerIsToldOnceOfTheRaceAndWatchesOnlyIfItChoosesTo)
{
    for (const bool watch : {false, true})
    {
        SCOPED_TRACE(watch ? "watch" : "wait");
        sThree three;
        three.StartRace();
        three.world.Step(60);
        cGameMachine& late = three.JoinLate(5);
        ASSERT_TRUE(late.mHost.mAnswer);
        EXPECT_EQ(late.mHost.mEntered, 0) << "nobody enters before the answer";
        late.mHost.mAnswer(watch);
        three.world.Step(600);
        EXPECT_EQ(late.mHost.mRaceAlerts, 1);
        EXPECT_EQ(late.mHost.mEntered, watch ? 1 : 0);
        EXPECT_EQ(late.Race().mRaceNumber, three.host.Race().mRaceNumber);
    }
}

// A machine that watched the last race comes back to the lobby with the others and races the next one
// untold; a machine that joins during that second race is told once of it.
TEST(NetGameEvents, AfterALateWatchersRaceTheNextRaceTakesItAndTellsTheNextLateJoinerOnce)
{
    sThree three;
    three.StartRace();
    three.world.Step(60);
    cGameMachine& watcher = three.JoinLate(5);
    ASSERT_TRUE(watcher.mHost.mAnswer);
    watcher.mHost.mAnswer(true);
    ASSERT_EQ(watcher.mHost.mEntered, 1);
    watcher.EnterRace(kBikes);
    watcher.Go();
    ASSERT_TRUE(three.world.StepUntil([&] { return three.AllConfirmed(three.host); }, 60 * 60));

    // Everyone's results, then the lobby.
    std::vector<cGameMachine*> all = {&three.host, &three.first, &three.second, &watcher};
    for (cGameMachine* m : all)
    {
        m->Activate();
        m->mGame->SetRace(nullptr);
        m->mRace.reset();
        m->mHost.mSituation = sLocalSituation{.mFrontEnd = true, .mLobbyShown = true};
    }
    const auto inLobby = [&](cGameMachine& m) {
        cNetPeer* peer = three.host.mGame->CurrentMode()->FindPeer(m.Local()->mNetId);
        return peer && peer->mState == ePeerState::Lobby;
    };
    ASSERT_TRUE(three.world.StepUntil(
        [&] { return std::all_of(all.begin(), all.end(), [&](cGameMachine* m) { return inLobby(*m); }); }, 600));

    three.host.Activate();
    three.host.mGame->Worker().StartSessionRace(kBikes, kAiRiders, 8);
    ASSERT_EQ(three.host.Race().mRaceNumber, 2u);
    bool watcherRaces = false;
    for (int32_t i = 0; i < three.host.Race().mParticipantCount; ++i)
        watcherRaces =
            watcherRaces || (!three.host.Race().mParticipants[i].mIsAI &&
                             MachineOf(three.host.Race().mParticipants[i].mOwnerId) == watcher.Local()->mNetId);
    EXPECT_TRUE(watcherRaces);
    for (cGameMachine* m : all)
        ASSERT_TRUE(three.world.StepUntil([&] { return m->mHost.mEntered == 2; }, 1200)) << m->mIp;
    EXPECT_EQ(watcher.mHost.mRaceAlerts, 1) << "a racer of the race is not told of it";
    for (cGameMachine* m : all)
        m->EnterRace(kBikes);
    three.world.Step(60);
    for (cGameMachine* m : all)
        m->Go();
    three.world.Step(60);

    cGameMachine& late = three.JoinLate(6);
    ASSERT_TRUE(late.mHost.mAnswer);
    EXPECT_EQ(late.Race().mRaceNumber, 2u);
    late.mHost.mAnswer(false);
    three.world.Step(600);
    EXPECT_EQ(late.mHost.mRaceAlerts, 1);
    EXPECT_EQ(late.mHost.mEntered, 0);
    EXPECT_EQ(watcher.mHost.mRaceAlerts, 1);
}

TEST(NetGameChat, ALineReachesTheOthersWithinTwoSecondsAtLoss)
{
    sThree three(10, 100);
    ChatLog::Clear();
    three.world.Step(30);
    three.host.Activate();
    three.host.mGame->Chat().Post("Grid in five");
    int32_t ticks = 0;
    const auto received = [] {
        int32_t n = 0;
        for (int32_t i = 0; i < ChatLog::Count(); ++i)
            if (const ChatLog::sLine* line = ChatLog::Newest(i); line && std::string(line->mText) == "Grid in five")
                ++n;
        return n;
    };
    EXPECT_TRUE(three.world.StepUntil([&] { return ++ticks, received() == 2; }, 120)) << ticks;
    const ChatLog::sLine* line = ChatLog::Newest(0);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->mSender, "Hostrider");
    EXPECT_EQ(line->mColour, PlayerColour(three.host.Local()->Player(0).mColourIndex));
    // Repeats of the same lines add nothing.
    three.world.Step(240);
    EXPECT_EQ(received(), 2);
}

TEST(NetGameEvents, AClosedSessionIsToldOnceOnEveryClient)
{
    sThree three;
    three.host.Activate();
    three.host.Session().Leave(Net::kAllFlags);
    three.world.Step(120);
    for (cGameMachine* client : {&three.first, &three.second})
    {
        ASSERT_EQ(client->mHost.mErrors.size(), 1u) << client->mIp;
        EXPECT_EQ(client->mHost.mErrors[0], TextId::kNetSessionClosed);
    }
}

// A join the host turns away is told once, with the box the refusal names, and the joiner's session ends
// there: a full session, and a host of another game type (the joiner's bike class changed after the search).
TEST(NetGameEvents, AJoinTurnedAwayForAFullSessionOrAnotherGameTypeIsToldOnce)
{
    struct sCase
    {
        const char* name;
        int32_t places;
        int32_t joinerGameType;
        int32_t text;
    };
    const sCase cases[] = {{"full", 1, 0, TextId::kNetSessionFull}, {"another game type", 16, 1, TextId::kNetError}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cGameWorld world;
        cGameMachine& host = world.AddHost(2);
        host.Session().mMaxPlayers = c.places;
        cGameMachine& client = world.Add(3);
        client.StartSearch(host.mIp);
        ASSERT_TRUE(world.StepUntil(
            [&] { return client.Lan().FindSession()->Count() == 1 && !client.Lan().FindSession()->Searching(); },
            1200));
        client.Activate();
        ASSERT_TRUE(client.Lan().JoinSession()->Join(0));
        client.Race().mGameType = c.joinerGameType;
        client.Lan().JoinSession()->StartJoin();
        ASSERT_TRUE(world.StepUntil([&] { return !client.mHost.mErrors.empty(); }, 2400));
        // The box stays up a while, then is answered: nothing more is told.
        world.Step(240);
        client.mHost.mAlertUp = false;
        world.Step(240);
        ASSERT_EQ(client.mHost.mErrors.size(), 1u);
        EXPECT_EQ(client.mHost.mErrors[0], c.text);
        EXPECT_FALSE(client.Session().mActive);
        EXPECT_EQ(host.Session().CountJoinedPeers(), 1);
    }
}

TEST(NetGameObjects, TheObjectsTableIndexesAreFixed)
{
    Net::cSimNetwork network;
    cGameMachine machine(network, Net::MakeIp(10, 0, 0, 2));
    cNetGame& game = *machine.mGame;
    EXPECT_EQ(game.ClientObject().TableIndex(), Net::cDOManager::kTableSize - 1);
    EXPECT_EQ(game.HostObject().TableIndex(), 0);
    cNetBase* modes[] = {&game.Lan(), &game.Internet(), &game.Splitscreen()};
    for (int32_t m = 0; m < 3; ++m)
        for (int32_t slot = 0; slot < Net::kMaxPeers; ++slot)
            EXPECT_EQ(modes[m]->Session().mAllocator.SlotPeer(slot)->TableIndex(),
                      1 + m * Net::kMaxPeers + slot + (m == 2 ? 1 : 0));
    // Between the internet mode's peers and the split screen's lies its worker's list of negotiations.
    EXPECT_EQ(game.Objects().HostObjectCount(), 2 + 3 * Net::kMaxPeers);
}

/// A split-screen session of two signed-in players, opened and settled.
void OpenSplitScreen(cGameMachine& machine)
{
    machine.mHost.mNames = {"Left", "Right"};
    machine.mGame->SetCurrentMode(&machine.mGame->Splitscreen());
    machine.mGame->Splitscreen().CreateSession()->Create(nullptr);
    for (int32_t i = 0; i < 30; ++i)
        machine.Step();
}

TEST(NetGameModes, SplitScreenOpensWithEverySignedInPlayerAndNoTraffic)
{
    Net::cSimNetwork network;
    cGameMachine machine(network, Net::MakeIp(10, 0, 0, 2));
    OpenSplitScreen(machine);
    Net::cSession& session = machine.Session();
    EXPECT_TRUE(session.mActive);
    EXPECT_TRUE(session.mHost);
    EXPECT_EQ(session.mLocalPlayerCount, 2);
    EXPECT_EQ(session.mMaxPlayers, 4);
    EXPECT_EQ(network.InFlight(), 0);
    EXPECT_TRUE(machine.mHost.mErrors.empty());
}

TEST(NetGameModes, ASplitScreenRaceScoresItsPlayersInTheSessionsTable)
{
    Net::cSimNetwork network;
    cGameMachine machine(network, Net::MakeIp(10, 0, 0, 2));
    OpenSplitScreen(machine);
    constexpr int32_t kSplitBikes = 4;
    machine.Race().mOptions.SetDefaults();
    machine.Race().mOptions.mAiDifficulty = 2;
    machine.Race().mOptions.mScoring = 0;
    machine.mGame->Worker().StartSessionRace(kSplitBikes, kAiRiders, 8);
    for (int32_t i = 0; i < 600 && machine.mHost.mEntered == 0; ++i)
        machine.Step();
    ASSERT_EQ(machine.mHost.mEntered, 1);
    machine.EnterRace(kSplitBikes);
    for (int32_t i = 0; i < 60; ++i)
        machine.Step();
    machine.Go();
    sSessionRace& table = machine.Race();
    const auto allConfirmed = [&] {
        for (int32_t i = 0; i < table.mParticipantCount; ++i)
            if (table.mParticipants[i].mConfirmedResult < 0)
                return false;
        return table.mParticipantCount == kSplitBikes;
    };
    for (int32_t i = 0; i < 60 * 60 && !allConfirmed(); ++i)
        machine.Step();
    ASSERT_TRUE(allConfirmed());

    // Both players are this machine's: each takes his place's points and a rating moved from the start.
    cNetPeer& local = *machine.Local();
    int32_t players = 0;
    for (int32_t p = 0; p < kSplitBikes; ++p)
    {
        const sParticipant& entry = table.mParticipants[p];
        if (entry.mIsAI)
            continue;
        ++players;
        int32_t position = 0;
        for (int32_t i = 0; i < kSplitBikes; ++i)
            position += table.mParticipants[i].mConfirmedResult < entry.mConfirmedResult ? 1 : 0;
        const cNetPlayer& player = local.Player(entry.mOwnerId & 3);
        EXPECT_EQ(entry.mFinished, 1) << p;
        EXPECT_EQ(player.mRaceValue, PointsForPosition(position, 0)) << p;
        EXPECT_NE(player.mRating, player.mStartRating) << p;
    }
    EXPECT_EQ(players, 2);
    EXPECT_EQ(network.InFlight(), 0);
}
} // namespace
} // namespace NetGameTest
