// A whole championship-class career season from a new profile through the career's own steps: each
// session started as the schedule starts it and taken back as the menus take it, the profile saved and
// read back from its file after every session. Round 1 is ridden and won, round 2 skipped, round 3's race
// quit and then skipped, the rest skipped and the last round won, which ends the season; the same season
// twice gives the same file.
#include "../../data/game_tables_fixture.h"
#include "../../scratch_folder.h"

#include "screens/career/career_flow.h"
#include "screens/career/season_flow.h"
#include "screens/career/season_sessions.h"

#include "data/profile_slots.h"
#include "frontend/race_setup/race_setup.h"
#include "game/season/career.h"
#include "game/season/running_season.h"
#include "game/season/season_garage.h"
#include "game/season/season_rewards.h"
#include "game/season/season_rules.h"
#include "storage/data_files/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr eSeasonKind kKind = eSeasonKind::CareerKv;

class SeasonRunTest : public GameTablesFixture
{
protected:
    void SetUp() override
    {
        LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        ASSERT_TRUE(LoadSeasonRules());
    }
    void TearDown() override
    {
        ResetRaceSetup();
        ResetLocalPlayers(nullptr, nullptr);
        ClearRunningSeason();
        GameTablesFixture::TearDown();
    }

    static PlayerProfile& Profile() { return GetProfileSlot(0).mProfile; }
    static ChampionshipState& Record() { return SeasonRecordOf(Profile(), kKind); }
    std::filesystem::path ProfileFile() const { return mFolder / "Player Tester" / "profile"; }

    std::vector<char> FileBytes() const
    {
        std::ifstream in(ProfileFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// The profile written, then read back from its file over a wiped copy: what was read is what the
    /// game held.
    void SaveAndReadBack(const char* after)
    {
        SCOPED_TRACE(after);
        ASSERT_TRUE(SaveProfile(0));
        const PlayerProfile held = Profile();
        Profile().Reset();
        bool read = false;
        LoadProfile(
            0, [](void* done) { *static_cast<bool*>(done) = true; }, &read);
        ASSERT_TRUE(read);
        EXPECT_EQ(std::memcmp(&held, &Profile(), sizeof(PlayerProfile)), 0) << "the file lost or changed fields";
    }

    /// A session started as the schedule starts it, ridden, and taken back by the career's next step.
    void RideSession(eSeasonSession session)
    {
        int32_t& pending = Profile().mSeasons[0].mCareer.mPendingSession;
        ASSERT_TRUE(LaunchSeasonSessionFrom(SeasonSessionStart(kKind, session, 0, Profile().mCareerLaps, 1), pending,
                                            eMenuState::Career));
        ASSERT_TRUE(RunningSeason().mActive);
        ASSERT_EQ(pending, int32_t(session));
    }

    /// Back in the menus after a session: the session taken, the money it earned paid into the total.
    void TakeBack()
    {
        mPaid += std::max(Profile().mPendingCredits, 0);
        CareerNextStep(false, true);
        EXPECT_EQ(Profile().mPendingCredits, 0);
    }

    /// A race started from the schedule and won by the player: the finishing order the race's end hands
    /// over, the grid's riders with the player in front.
    void WinRace()
    {
        RideSession(eSeasonSession::Race);
        std::vector<sSessionResult> order;
        for (const sSessionResult& block : RunningSeason().mBlocks)
            if (block.mKind == eStandingsKind::Profile)
                order.insert(order.begin(), block);
            else if (block.mKind != eStandingsKind::Empty)
                order.push_back(block);
        for (size_t i = 0; i < order.size(); ++i)
            order[i].mTime = int32_t(100000 + 500 * i);
        ASSERT_FALSE(order.empty());
        ASSERT_EQ(order[0].mKind, eStandingsKind::Profile);
        RecordRaceAndAward(Record(), order, 0);
    }

    /// One season from a new profile; files gets the saved file's bytes after each session.
    void PlaySeason(std::vector<std::vector<char>>& files)
    {
        mPaid = 0;
        mFolder = MakeScratchFolder("season_run_test") / std::to_string(mRun++);
        std::filesystem::create_directories(mFolder);
        VesClearFactories();
        mData.SetFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        VesRegisterFactory(&mData);
        mSave.SetFolder(mFolder.string() + "/");
        VesRegisterFactory(&mSave);
        DataFiles::ResetDataFileState();
        const char* names[kMaxLocalPlayers] = {"Tester", nullptr, nullptr, nullptr};
        EXPECT_EQ(CreateProfiles(names, nullptr, nullptr, eProfileLoadKind::Any), -1);
        SetCurrentProfileSlot(0);

        // The career's steps before the season: new career, first bike, rider, credits, level.
        PlayerProfile& profile = Profile();
        EXPECT_TRUE(CareerIsNew(profile));
        StartNewCareer(profile);
        const int32_t startMoney = profile.mCredits;
        profile.mSeasonKind = 0;
        int livery = -1;
        for (int i = 0; const BikeLiveryData* data = GetBikeLiveryData(i); ++i)
            if (data->mType == GameType::Kv && CheckBikePurchase(profile, 0, i, false) == eBikePurchase::Bought)
            {
                livery = i;
                break;
            }
        EXPECT_GE(livery, 0);
        EXPECT_EQ(BuyBike(profile, 0, livery, false), eBikePurchase::Bought);
        const int32_t price = GetBikeLiveryData(livery)->mBuyingCost;
        EXPECT_EQ(profile.mCredits, startMoney - price);
        profile.mRiderCreated = 1;
        AcknowledgeCredits(profile.mCareerCredits);
        sSeasonRecord& season = profile.mSeasons[0];
        season.mLevel = 0;
        sSeasonStart start;
        start.mKind = kKind;
        start.mLevel = 0;
        start.mSeasonNumber = season.mSeasonNumber;
        start.mSeed = SeasonSeed(profile, kKind, start.mSeasonNumber);
        start.mChallenges = false;
        ResetSeason(season.mChampionship, start);
        profile.mCareerLaps = 0;
        EXPECT_EQ(NextCareerStep(profile), eCareerStep::Season);
        SaveAndReadBack("season started");
        files.push_back(FileBytes());

        const int rounds = SeasonRoundCount(GameType::Kv);
        // Round 1: practice, qualifying and the race, the player first over the line.
        RideSession(eSeasonSession::Practice);
        TakeBack();
        EXPECT_EQ(CurrentStage(Record()), eSeasonStage::Qualifying);
        SaveAndReadBack("practice");
        files.push_back(FileBytes());

        RideSession(eSeasonSession::Qualifying);
        TakeBack();
        EXPECT_EQ(CurrentStage(Record()), eSeasonStage::Race);
        SaveAndReadBack("qualifying");
        files.push_back(FileBytes());

        WinRace();
        const int32_t moneyBefore = profile.mCredits;
        const int32_t earned = profile.mPendingCredits;
        TakeBack();
        EXPECT_EQ(Record().mCompletedRounds, 1);
        EXPECT_EQ(Record().mCurrentRound, 1);
        EXPECT_EQ(StandingsPoints(Record(), 0, eStandingsKind::Profile, 0), PointsForPosition(0, 1));
        EXPECT_EQ(profile.mCredits, moneyBefore + std::max(earned, 0)) << "the race's money paid once";
        EXPECT_EQ(profile.mPendingCredits, 0);
        SaveAndReadBack("race won");
        files.push_back(FileBytes());
        const int pointsAfterWin = StandingsPoints(Record(), 0, eStandingsKind::Profile, 0);

        // Round 2: skipped, the player scores nothing.
        EXPECT_FALSE(SkipSeasonRound(Record(), kKind, 0, profile.mCareerLaps));
        EXPECT_EQ(Record().mCurrentRound, 2);
        EXPECT_EQ(StandingsPoints(Record(), 1, eStandingsKind::Profile, 0), pointsAfterWin) << "a skip scores nothing";
        SaveAndReadBack("skip");
        files.push_back(FileBytes());

        // Round 3: the race quit from the pause menu waits, marked abandoned, until it is skipped.
        RideSession(eSeasonSession::Race);
        EXPECT_TRUE(MarkRunningRaceQuit());
        TakeBack();
        EXPECT_EQ(CurrentStage(Record()), eSeasonStage::RaceAbandoned);
        EXPECT_EQ(Record().mCurrentRound, 2);
        SaveAndReadBack("race quit");
        EXPECT_EQ(CurrentStage(Record()), eSeasonStage::RaceAbandoned) << "the abandoned race is kept in the file";
        files.push_back(FileBytes());
        EXPECT_FALSE(SkipSeasonRound(Record(), kKind, 0, profile.mCareerLaps));
        EXPECT_EQ(StandingsPoints(Record(), 2, eStandingsKind::Profile, 0), pointsAfterWin);
        SaveAndReadBack("quit race skipped");
        files.push_back(FileBytes());

        // The rest skipped but the last round, whose race won finishes the season.
        for (int round = 3; round < rounds - 1; ++round)
        {
            EXPECT_FALSE(SkipSeasonRound(Record(), kKind, 0, profile.mCareerLaps)) << round;
            SaveAndReadBack("later skip");
        }
        EXPECT_FALSE(Record().mFinished);
        WinRace();
        TakeBack();
        EXPECT_TRUE(Record().mFinished);
        EXPECT_EQ(Record().mCompletedRounds, rounds);
        EXPECT_EQ(StandingsPoints(Record(), rounds - 1, eStandingsKind::Profile, 0),
                  pointsAfterWin + PointsForPosition(0, 1));
        EXPECT_EQ(NextCareerStep(profile), eCareerStep::Season) << "a finished season waits for its completion";
        EXPECT_EQ(profile.mCredits, startMoney - price + mPaid) << "money lost or paid twice";
        SaveAndReadBack("season finished");
        EXPECT_TRUE(Record().mFinished) << "the finished season is kept in the file";
        files.push_back(FileBytes());
    }

    std::filesystem::path mFolder;
    WinFileFactory mSave{"save", 4096};
    int mRun = 0;
    int32_t mPaid = 0;
};

TEST_F(SeasonRunTest, ASeasonFromANewProfileIsSavedAfterEverySessionAndRepeatsByteForByte)
{
    std::vector<std::vector<char>> first;
    PlaySeason(first);
    ASSERT_FALSE(HasFailure());
    ResetLocalPlayers(nullptr, nullptr);
    ClearRunningSeason();
    ResetRaceSetup();
    std::vector<std::vector<char>> second;
    PlaySeason(second);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_FALSE(first[i].empty()) << i;
        EXPECT_TRUE(first[i] == second[i]) << "saved file " << i << " differs between the two runs";
    }
}

} // namespace
