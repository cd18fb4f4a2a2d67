#include "overlays/race_messages.h"

#include "../scratch_folder.h"
#include "../text_table_block.h"
#include "core/language_table.h"
#include "data/player_game_data.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "hud_test_bikes.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "race/track_sections.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "tweak/settings_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// A string table whose crash and leader sentences are set and every other entry empty.
void RegisterSentences()
{
    const int32_t count = TextId::kASection + 1;
    std::vector<std::string> texts(static_cast<size_t>(count));
    texts[size_t(TextId::kRiderCrashed)] = "%1 has crashed";
    texts[size_t(TextId::kRiderTakesLead)] = "%1 takes the lead";
    texts[size_t(TextId::kStoleFromYou)] = "%1 stole %2 from you: %3";
    texts[size_t(TextId::kStoleFromRider)] = "%1 stole %2 from %3: %4";
    texts[size_t(TextId::kYouStole)] = "You stole %1 from %2: %3";
    texts[size_t(TextId::kASection)] = "a section";
    const std::vector<uint8_t> block = KorvanTest::TextTableBlock(texts);
    ASSERT_TRUE(LanguageTable::RegisterTable(block, 0, "test sentences"));
}

class RaceMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSentences();
        mFrame.bikes = &mRace.bikes;
        mFrame.rules = &mRace.rules;
        mFrame.viewCount = 1;
        Order({1, 0, 2, 3});
        mMessages.Reset();
    }
    void Order(std::vector<int> places)
    {
        for (int i = 0; i < 4; ++i)
            mRace.bikes.Bike(i).mProgress.mPosition = places[size_t(i)];
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            mMessages.Step(mFrame);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& m : mMessages.Queue())
            out.push_back(m.text);
        return out;
    }

    sHudTestBikes mRace;
    sHudFrame mFrame;
    cRaceMessages mMessages;
};

TEST_F(RaceMessages, ANewLeaderIsAnnouncedOnlyWhenAHumanIsInvolvedAndHoldsOnForASecond)
{
    Steps(5); // bike 1 (computer) leads
    Order({2, 3, 0, 1});
    Steps(100); // a computer rider takes over from another: nothing
    EXPECT_TRUE(Texts().empty());
    Order({0, 3, 1, 2});
    Steps(61); // the human leads, but not yet for more than 60 steps
    EXPECT_TRUE(Texts().empty());
    Steps(1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Vesta takes the lead"});
    // Lost and won back before the new leader held on: nothing more.
    Order({1, 0, 2, 3});
    Steps(30);
    Order({0, 1, 2, 3});
    Steps(80);
    EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(RaceMessages, CrashesFollowTheirVisibilityAndACoolDown)
{
    Steps(130);                                 // past the start's cool-down
    mRace.bikes.Bike(0).mCrash.mCrashed = true; // the local rider: not shown by default ("remote")
    mRace.bikes.Bike(3).mCrash.mCrashed = true; // a remote rider
    Steps(1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Quorn has crashed"});
    mRace.bikes.Bike(0).mCrash.mCrashed = false;
    mRace.bikes.Bike(3).mCrash.mCrashed = false;
    Steps(1);
    mRace.bikes.Bike(3).mCrash.mCrashed = true; // down again within two seconds: not announced
    Steps(20);
    mRace.bikes.Bike(3).mCrash.mCrashed = false;
    Steps(200);
    EXPECT_TRUE(Texts().empty()); // the first message has been shown and dropped
    // A finished rider never gets a message.
    mRace.rules.mLapTarget = 1;
    mRace.bikes.Bike(3).mProgress.mLap = 2;
    mRace.bikes.Bike(3).mCrash.mCrashed = true;
    Steps(1);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(RaceMessages, TheQueueIsBoundedAndLongNamesAreCut)
{
    const std::string name(3000, 'W');
    for (size_t i = 0; i < cRaceMessages::kQueueCapacity + 3; ++i)
        mMessages.Push(name.c_str(), TextId::kRiderCrashed);
    ASSERT_EQ(mMessages.Queue().size(), cRaceMessages::kQueueCapacity);
    const char* text = mMessages.Queue().front().text;
    EXPECT_LT(std::strlen(text), cRaceMessages::kTextSize);
    EXPECT_EQ(std::string(text, 4), "WWWW");
}

TEST_F(RaceMessages, TheFastestLapAndTheSplitsAreFollowedWithoutAMessage)
{
    mRace.rules.mSplitCount = 2;
    mFrame.rules = &mRace.rules;
    sRaceProgress& a = mRace.bikes.Bike(0).mProgress;
    sRaceProgress& b = mRace.bikes.Bike(1).mProgress;
    a.mLaps.mBestLap = 3100, b.mLaps.mBestLap = 2950;
    a.mLap = 1, a.mSplits.mNext = 0; // on the first lap, no split yet
    b.mLap = 3, b.mSplits.mNext = 1; // past the first split of its third lap
    Steps(1);
    EXPECT_EQ(mMessages.BestLapTime(), 2950);
    EXPECT_EQ(mMessages.LastSplit(0), -1);
    EXPECT_EQ(mMessages.LastSplit(1), 6) << "two laps of two splits and the line, then one";
    a.mLap = 2; // across the line: the split that stands for the lap
    Steps(1);
    EXPECT_EQ(mMessages.LastSplit(0), 2);
    EXPECT_TRUE(mMessages.Queue().empty());

    // With two views the splits are not followed; a reset forgets them and the lap.
    mFrame.viewCount = 2;
    b.mSplits.mNext = 2;
    Steps(1);
    EXPECT_EQ(mMessages.LastSplit(1), 6);
    mMessages.Reset();
    EXPECT_EQ(mMessages.BestLapTime(), INT32_MAX);
    EXPECT_EQ(mMessages.LastSplit(1), -1);
}

TEST_F(RaceMessages, ThreeLinesWaitAndEachIsShownForItsTimeThenTheNextAtOnce)
{
    for (const char* name : {"Ada", "Bo", "Cy", "Di"})
        mMessages.Push(name, TextId::kRiderCrashed);
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Ada has crashed", "Bo has crashed", "Cy has crashed"}))
        << "the fourth is lost";
    Steps(90);
    EXPECT_EQ(mMessages.HeadAlpha(), 1.0f);
    Steps(15);
    EXPECT_NEAR(mMessages.HeadAlpha(), 0.5f, 1e-6f);
    Steps(15);
    EXPECT_EQ(mMessages.Queue().front().text, std::string("Ada has crashed")) << "shown for 120 steps";
    Steps(1);
    EXPECT_EQ(mMessages.Queue().front().text, std::string("Bo has crashed")) << "replaced in the 121st";
    EXPECT_EQ(mMessages.HeadAlpha(), 1.0f);
}

TEST_F(RaceMessages, TheDebugLinesComeFromTheSettingsEvenWithTheChecksOff)
{
    TweakVar::ReadSettingsLines("overlays/messages/none = on\n"
                                "overlays/messages/message = Pit lane closed\n"
                                "overlays/messages/trigger = on\n",
                                false);
    Steps(2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Pit lane closed"})) << "the trigger queues its line once";
    TweakVar::ReadSettingsLines("overlays/messages/override = on\n", false);
    Steps(3);
    ASSERT_EQ(mMessages.Queue().size(), cRaceMessages::kQueueCapacity) << "a full queue drops the rest";
    EXPECT_EQ(Texts().back(), "WWWWWWWWWWWWWWW stole Start-Finish Straight from WWWWWWWWWWWWWWW: -10.00");
    TweakVar::ReadSettingsLines("overlays/messages/override = off\noverlays/messages/none = off\n", false);
}

// Two sections read from a small map file; the riders are the fixture's (0 the local human, 1 and 2
// computer riders).
class OwnageMessages : public RaceMessages
{
protected:
    void SetUp() override
    {
        RaceMessages::SetUp();
        const std::filesystem::path root = MakeScratchFolder("ownage_messages");
        std::filesystem::create_directories(root);
        std::vector<uint8_t> bytes;
        for (uint32_t v : {161u, 2u, 20u, 2u, 0u, 9u, 0u, 10u, 19u, 1u, 0u})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(v >> (8 * i)));
        std::ofstream(root / "tag.map", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        VesClearFactories();
        mFolder.SetFolder(root.string() + "/");
        VesRegisterFactory(&mFolder);
        Loader map;
        ASSERT_TRUE(map.OpenQuiet("tag_test|tag.map"));
        ASSERT_TRUE(mSections.Read(map, 20, false));
        ASSERT_GE(mSections.Count(), 2);
        for (int i = 0; i < mRace.bikes.Count(); ++i)
            mRace.bikes.Bike(i).mProgress.mGridIndex = i;
        mFrame.sections = &mSections;
        gGameSettings.mScoringMode.Set(int(eScoringMode::Tag));
    }
    void TearDown() override
    {
        gGameSettings.mScoringMode.Set(int(eScoringMode::Championship));
        VesClearFactories();
    }
    void Own(int section, int32_t owner, int32_t time)
    {
        mSections.Section(section).mOwner = owner;
        mSections.Section(section).mBestTime = time;
        Steps(1);
    }

    WinFileFactory mFolder{"tag_test", 4096};
    cTrackSections mSections;
};

TEST_F(OwnageMessages, ASectionTakenIsToldToTheHumanWhoLostOrTookIt)
{
    Own(0, 1, 600); // a first owner is no news
    EXPECT_TRUE(Texts().empty());
    Own(0, 0, 570);
    Own(1, 2, 700);
    Own(1, 1, 650); // between two computer riders: nobody is told
    Own(0, 2, 560);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"You stole a section from Kettle: -0.50",
                                                 "Marrow stole a section from you: -0.17"}));

    // With two views one line names both riders.
    mFrame.viewCount = 2;
    Own(1, 0, 640);
    EXPECT_EQ(Texts().back(), "Vesta stole a section from Kettle: -0.17");

    // Outside a tag race, and for the first change after a reset, nothing.
    const size_t lines = Texts().size();
    mMessages.Reset();
    Own(1, 2, 630);
    gGameSettings.mScoringMode.Set(int(eScoringMode::Championship));
    Own(1, 0, 620);
    EXPECT_EQ(Texts().size(), lines);
}

TEST(ShouldShowMessage, ReadsTheSettingForTheRidersKind)
{
    static const TrackSpline spline = HudTestLine();
    sRaceRules rules;
    struct sCase
    {
        eBikeType type;
        int32_t setting, views;
        bool shown;
    };
    const sCase cases[] = {
        {eBikeType::Ai, 0, 1, false},      {eBikeType::Ai, 1, 1, true},        {eBikeType::Ai, 2, 1, false},
        {eBikeType::HumanNet, 2, 1, true}, {eBikeType::HumanNet, 3, 1, false}, {eBikeType::Human, 3, 1, true},
        {eBikeType::Human, 4, 1, false},   {eBikeType::HumanNet, 4, 1, true},  {eBikeType::Human, 4, 2, true},
        {eBikeType::Ai, 4, 2, false},      {eBikeType::Ai, 5, 1, true},        {eBikeType::Human, 5, 1, false},
        {eBikeType::Ai, 9, 1, false},
    };
    for (const sCase& c : cases)
    {
        PlayerGameData& data = CompetitorBlock(7);
        data.mType.Set(int(c.type));
        cRaceBike bike(7, data, nullptr, spline);
        bike.SetRules(rules);
        EXPECT_EQ(ShouldShowMessage(bike, c.setting, c.views), c.shown)
            << int(c.type) << " setting " << c.setting << " views " << c.views;
    }
}

} // namespace
