// A career's races ridden from the menus, headless, with the computer on the player's bike: the schedule's
// race item taken before practice and qualifying, the race ridden to its end, its results and the
// standings shown and the round closed with the player's points as his place earns them; and a season's
// last round ridden the same way after the debug skip has simulated the others, to the completion screen,
// the credits film of a champion and the season choice.
#include "career_walk.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "game/season/season_garage.h"
#include "game/season/season_rewards.h"
#include "game/settings/career_settings.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace
{

using namespace KorvanTest;

struct sRaceRidden
{
    int mPlace = -1;        ///< The player's place in the results, from 1
    int mPoints = -1;       ///< His standings points after the round
    int mWinnerPoints = -1; ///< The winner's
};

class CareerRaceTest : public cCareerWalk<cInProcessGameTest>
{
protected:
    /// The game headless on the keyboard, the computer riding the player's bike, at the single-player menu.
    void StartGame(std::vector<std::string> words)
    {
        if (!fs::exists(kData / "tracks" / "ashford.ark"))
            GTEST_SKIP() << "the game data has no track files";
        words.insert(words.begin(),
                     {"--headless", "--verbose", "newfrontend/AIControlHuman/01: Let AI Control Human Players=on"});
        mRunning = StartInProcess(words, &KeyInGame);
        ASSERT_GT(mRunning.mPid, 0);
        mLog = mRunning.mStderr;
        mKeys = true;
        ASSERT_NO_FATAL_FAILURE(WalkToSinglePlayer());
    }

    void StartCareer(std::vector<std::string> words = {})
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(std::move(words)));
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(WalkIntoCareer(0));
        ASSERT_TRUE(PressToScreen("a")) << Log(); // the status screen's Continue: the schedule
        Step("the schedule");
    }

    /// From the schedule, on practice, the round's qualifying ridden until its time is up and left from the
    /// monitor: the player starts the race from the place his best lap earns.
    /// `downs` is 1 on practice, 0 on qualifying itself; the championship class's qualifying pays nothing.
    void RideQualifying(int round, int downs = 1, bool pays = true)
    {
        if (downs > 0)
        {
            ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log();
        }
        const size_t from = Log().size();
        ASSERT_TRUE(Press("a", "Season: session 2 of round " + std::to_string(round) + " at")) << Log();
        Step("qualifying");
        ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer", from, 240)) << Log().substr(from); // the monitor
        Step("the qualifying monitor");
        bool taken = false;
        for (int attempt = 0; attempt < 10 && !taken; ++attempt)
        {
            const size_t before = Log().size();
            PressOnce("a"); // End Session
            taken = AwaitLog(mLog, "Career: session 2 taken, round " + std::to_string(round) + ", stage 3", before, 10);
        }
        ASSERT_TRUE(taken) << Log().substr(from);
        if (!pays)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return;
        }
        // The session paid: its notice stands over the schedule until it is taken away.
        ASSERT_TRUE(AwaitLog(mLog, "credits earned", from, 30)) << Log().substr(from);
        ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 2", Log().find("credits earned", from), 60))
            << Log().substr(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        PressOnce("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }

    /// Presses back until the session under way pauses, and gives its menu a moment in place.
    void PauseTheSession(size_t from)
    {
        bool paused = false;
        for (int attempt = 0; attempt < 80 && !paused; ++attempt)
        {
            const size_t before = Log().size();
            PressOnce("b");
            paused = AwaitLog(mLog, "Race paused", before, 3);
        }
        ASSERT_TRUE(paused) << Log().substr(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }

    /// From the schedule, on practice, the round's practice left from the pause menu.
    void RidePractice(int round)
    {
        const size_t from = Log().size();
        ASSERT_TRUE(Press("a", "Season: session 1 of round " + std::to_string(round) + " at")) << Log();
        Step("practice");
        ASSERT_NO_FATAL_FAILURE(PauseTheSession(from));
        ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log().substr(from); // Quit Practice
        ASSERT_TRUE(PressToScreen("a")) << Log().substr(from);                                // the question, on Yes
        ASSERT_TRUE(Press("a", "Career: session 1 taken, round " + std::to_string(round) + ", stage 2"))
            << Log().substr(from);
        ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 2", Log().find("Career: session 1 taken", from), 60))
            << Log().substr(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }

    /// The player's entry of a table, or null.
    static const StandingsEntry* PlayerEntry(const StandingsEntry (&table)[kStandingsEntries])
    {
        for (const StandingsEntry& entry : table)
            if (entry.mKind == eStandingsKind::Profile)
                return &entry;
        return nullptr;
    }

    /// From the schedule, `downs` items above the race (2 on practice, 0 on the race itself), the round's race
    /// ridden to its results and its standings shown.
    void RideTheRace(int round, sRaceRidden& ridden, int downs = 2)
    {
        for (int item = 3 - downs; item < 3; ++item)
            ASSERT_TRUE(Press("dpdown", "Menu selection moves to item " + std::to_string(item + 1))) << Log();
        size_t from = Log().size();
        ASSERT_TRUE(Press("a", "Season: session 3 of round " + std::to_string(round) + " at")) << Log();
        Step("the race");
        ASSERT_TRUE(AwaitLog(mLog, "Race results shown", from, 240)) << Log();
        Step("the results");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const std::string results = Log().substr(from);
        const int slot = Number(results, "the player in slot (\\d+)");
        ASSERT_GE(slot, 0) << results;
        ridden.mPlace = Number(results, ("Race results: position (\\d+), slot " + std::to_string(slot) + ",").c_str());
        ASSERT_GE(ridden.mPlace, 1) << results;

        // The results closed award the race and show the standings.
        from = Log().size();
        const std::string awarded = "Season: round " + std::to_string(round) + " awarded, the player classified with";
        ASSERT_TRUE(Press("a", awarded)) << Log();
        const std::string line = Log().substr(from);
        ridden.mPoints = Number(line, (awarded + " (\\d+) points").c_str());
        ridden.mWinnerPoints = Number(line, "awarded, .*, the winner with (\\d+)");
        Step("the standings");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }

    /// Leaves the standings until the flow ("Career" or "Championship") has taken the race into its record.
    void CloseTheRound(const std::string& flow = "Career")
    {
        bool closed = false;
        for (int attempt = 0; attempt < 10 && !closed; ++attempt)
        {
            const size_t before = Log().size();
            PressOnce("a");
            closed = AwaitLog(mLog, flow + ": session 3 taken", before, 10);
        }
        ASSERT_TRUE(closed) << Log();
    }

    using cCareerWalk::PressUntil;
    /// Presses Enter until the line shows: the credits the race earned may come first.
    bool PressUntil(const std::string& text, size_t from, int attempts = 4)
    {
        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            if (AwaitLog(mLog, text, from, 10))
                return true;
            PressOnce("a");
        }
        return false;
    }

    /// Takes away the notice shown since `from` and goes back one screen.
    void DismissAndGoBack(size_t from)
    {
        ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer", from, 10)) << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        PressOnce("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_TRUE(PressToScreen("b")) << Log();
    }

    /// The words that simulate a season's rounds before `round`, the player winning each.
    static std::vector<std::string> SkipToRound(int round, std::vector<std::string> words = {})
    {
        words.insert(words.end(),
                     {"debug/career/enable_round_skip=on", "debug/career/round_to_skip_to=" + std::to_string(round),
                      "debug/career/Fake Results=on", "debug/career/Player Position=0"});
        return words;
    }

    /// From the completion screen: the final standings, the champion's credits film, and the film left.
    void LeaveTheCompletion(size_t from)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(PressToScreen("a")) << Log(); // the final standings
        ASSERT_TRUE(Press("a", "Season: the credits film plays after place 1")) << Log().substr(from);
        Step("the film");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ASSERT_TRUE(PressToScreen("a")) << Log().substr(from);
    }

    void Quit()
    {
        Send("quit");
        const sResult result = Finish(mRunning, 120);
        EXPECT_EQ(result.mExit, 0) << result.mStderr;
    }

    sRunning mRunning;
};

TEST_F(CareerRaceTest, AWeekendRiddenFromTheScheduleIsSavedAfterEachSessionAndCountsThePlaceInTheStandings)
{
    ASSERT_NO_FATAL_FAILURE(StartCareer());
    if (IsSkipped())
        return;
    const auto season = [](const PlayerProfile& profile) -> const ChampionshipState& {
        return profile.mSeasons[0].mChampionship;
    };

    // Practice left from the pause menu: the round expects qualifying.
    ASSERT_NO_FATAL_FAILURE(RidePractice(1));
    std::unique_ptr<PlayerProfile> saved =
        SavedProfileOnce([&](const PlayerProfile& profile) { return season(profile).mStage == 2; });
    ASSERT_TRUE(saved) << "no profile of the expected size under " << mHome;
    EXPECT_EQ(season(*saved).mStage, 2);
    EXPECT_EQ(season(*saved).mCompletedRounds, 0);
    EXPECT_EQ(saved->mSeasons[0].mCareer.mPendingSession, 0);
    const int credits = saved->mCredits;

    // Qualifying ended from the monitor: the player's best lap in the round's table, the race next; the
    // championship class earns nothing.
    ASSERT_NO_FATAL_FAILURE(RideQualifying(1, 0, false));
    saved = SavedProfileOnce([&](const PlayerProfile& profile) { return season(profile).mStage == 3; });
    ASSERT_TRUE(saved);
    EXPECT_EQ(season(*saved).mStage, 3);
    EXPECT_EQ(saved->mSeasons[0].mCareer.mPendingSession, 0);
    const StandingsEntry* qualified = PlayerEntry(season(*saved).mRounds[0].mQualifying);
    ASSERT_NE(qualified, nullptr) << "the player is missing from the qualifying table";
    EXPECT_GT(qualified->mPoints, 0.0f) << "the computer on the player's bike set no lap time";
    EXPECT_EQ(saved->mCredits, credits);
    EXPECT_EQ(saved->mPendingCredits, 0);

    // The race from the grid that qualifying made, its place in the standings.
    sRaceRidden ridden;
    ASSERT_NO_FATAL_FAILURE(RideTheRace(1, ridden, 0));
    EXPECT_EQ(ridden.mPoints, PointsForPosition(ridden.mPlace - 1, 0)) << "place " << ridden.mPlace;
    EXPECT_EQ(ridden.mWinnerPoints, PointsForPosition(0, 0));
    const size_t from = Log().size();
    ASSERT_NO_FATAL_FAILURE(CloseTheRound());
    // One round done, the schedule on the second.
    EXPECT_EQ(Number(Log().substr(from), "Career: session 3 taken, round (\\d+), stage \\d+, 1 rounds done"), 2)
        << Log().substr(from);
    Step("the next round");
    saved = SavedProfileOnce([&](const PlayerProfile& profile) { return season(profile).mCompletedRounds == 1; });
    ASSERT_TRUE(saved);
    EXPECT_EQ(season(*saved).mCompletedRounds, 1);
    EXPECT_EQ(season(*saved).mCurrentRound, 1);
    EXPECT_EQ(saved->mSeasons[0].mCareer.mPendingSession, 0);
    const StandingsEntry* raced = PlayerEntry(season(*saved).mRounds[0].mRace);
    ASSERT_NE(raced, nullptr) << "the player is missing from the race table";
    const StandingsEntry* standing = PlayerEntry(season(*saved).mStandings);
    ASSERT_NE(standing, nullptr) << "the player is missing from the standings";
    EXPECT_EQ(int(standing->mPoints), ridden.mPoints);
    EXPECT_EQ(saved->mCredits, credits);
    ExpectAChampionshipBikeBought();
    Quit();
}

TEST_F(CareerRaceTest, TheFirstBikeIsBoughtOnThePickerAndSkippedRoundsScoreNothingAndEarnNoCredits)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({}));
    if (IsSkipped())
        return;
    // The second bike of the class bought on the picker: the saved profile holds it and the money left.
    ASSERT_NO_FATAL_FAILURE(WalkIntoCareer(0, 1));
    const auto season = [](const PlayerProfile& profile) -> const sSeasonRecord& { return profile.mSeasons[0]; };
    std::unique_ptr<PlayerProfile> saved =
        SavedProfileOnce([&](const PlayerProfile& profile) { return season(profile).mLevel >= 0; });
    ASSERT_TRUE(saved) << "no profile of the expected size under " << mHome;
    const std::string log = Log();
    const int livery = Number(log, "Career: bike (\\d+) bought for season 0");
    const int left = Number(log, "Career: bike \\d+ bought for season 0, (\\d+) credits left");
    ASSERT_GE(livery, 0) << log;
    ExpectAChampionshipBikeBought();
    EXPECT_EQ(saved->mCredits, left);
    ASSERT_GE(season(*saved).mBike, 0);
    EXPECT_EQ(GarageLivery(season(*saved), season(*saved).mBike), livery);
    // A new career's credits: 20 and the rating's worth, all spent on the credits screen.
    const sCareerCredits credits = saved->mCareerCredits;
    EXPECT_EQ(CreditsTotal(credits), 20 + credits.mRating + credits.mMedals + credits.mGrades + credits.mConditions);
    EXPECT_EQ(credits.mGrades, 0);
    EXPECT_EQ(credits.mConditions, 0);
    EXPECT_EQ(credits.mAcknowledgedTotal, CreditsTotal(credits));
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the status screen's Continue: the schedule

    // Round 1: practice and qualifying ridden, then the race skipped: the round closes, the player
    // unclassified.
    ASSERT_NO_FATAL_FAILURE(RidePractice(1));
    ASSERT_NO_FATAL_FAILURE(RideQualifying(1, 0, false));
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 4")) << Log(); // on the race: Skip
    ASSERT_TRUE(PressToScreen("a")) << Log();                                // the question, on No
    ASSERT_TRUE(AnswerYes("Career: round 1 skipped")) << Log();
    saved = SavedProfileOnce(
        [&](const PlayerProfile& profile) { return season(profile).mChampionship.mCompletedRounds == 1; });
    ASSERT_TRUE(saved);
    EXPECT_EQ(season(*saved).mChampionship.mCompletedRounds, 1);
    EXPECT_EQ(PlayerEntry(season(*saved).mChampionship.mRounds[0].mRace), nullptr)
        << "a skipped race classifies the player";
    const StandingsEntry* standing = PlayerEntry(season(*saved).mChampionship.mStandings);
    EXPECT_TRUE(!standing || standing->mPoints == 0.0f) << "a skipped race scores";
    Step("round 1 skipped");

    // Round 2: the race started from practice and quit from the pause menu: the race greyed, Skip closes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 3")) << Log();
    size_t from = Log().size();
    ASSERT_TRUE(Press("a", "Season: session 3 of round 2 at")) << Log();
    ASSERT_NO_FATAL_FAILURE(PauseTheSession(from));
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log().substr(from); // Restart Race
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log().substr(from); // Quit Race
    ASSERT_TRUE(PressToScreen("a")) << Log().substr(from);                                // the question, on Yes
    // Yes, then the notices on the way back (a best lap of the race) taken away: the session is taken.
    ASSERT_TRUE(PressUntil("Career: session 3 taken, round 2, stage 4", Log().size(), 8)) << Log().substr(from);
    saved = SavedProfileOnce([&](const PlayerProfile& profile) { return season(profile).mChampionship.mStage == 4; });
    ASSERT_TRUE(saved);
    EXPECT_EQ(season(*saved).mChampionship.mStage, 4);
    EXPECT_EQ(season(*saved).mChampionship.mCompletedRounds, 1);
    Step("round 2 quit");
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 2", Log().find("stage 4", from), 60)) << Log().substr(from);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    from = Log().size();
    ASSERT_TRUE(Press("a", "Screen shown on layer")) << Log().substr(from); // the status screen's Continue
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The schedule opens on Skip, the greyed race above it.
    ASSERT_TRUE(PressToScreen("a")) << Log().substr(from);
    ASSERT_TRUE(AnswerYes("Career: round 2 skipped")) << Log().substr(from);
    saved = SavedProfileOnce(
        [&](const PlayerProfile& profile) { return season(profile).mChampionship.mCompletedRounds == 2; });
    ASSERT_TRUE(saved);
    EXPECT_EQ(season(*saved).mChampionship.mCompletedRounds, 2);
    EXPECT_EQ(season(*saved).mChampionship.mStage, 1) << "round 3 opens at practice";
    standing = PlayerEntry(season(*saved).mChampionship.mStandings);
    EXPECT_TRUE(!standing || standing->mPoints == 0.0f) << "a skipped race scores";
    // Neither a skipped nor a quit race earns money or experience credits.
    EXPECT_EQ(saved->mCredits, left);
    EXPECT_EQ(std::memcmp(&saved->mCareerCredits, &credits, sizeof credits), 0);
    Step("round 2 skipped");
    Quit();
}

// A new profile's first bikes for sale: the picker moves onto a bike whose livery is still locked, accept
// there asks nothing, and the open bike beside it is bought.
TEST_F(CareerRaceTest, ALockedLiveryIsRefusedOnTheFirstBikesForSaleAndAnOpenOneIsBought)
{
    ASSERT_NO_FATAL_FAILURE(StartGame({}));
    if (IsSkipped())
        return;
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log();
    ASSERT_TRUE(Press("a", "Career: started with")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the championship class's bikes for sale
    // The class's fifth livery carries a custom livery number past the three a new profile has open; the
    // fourth carries one of those three.
    for (int item = 1; item < 5; ++item)
        ASSERT_TRUE(PressUntil("dpdown", "Bike picker: on bike " + std::to_string(item + 1) + " of")) << Log();
    size_t from = Log().size();
    ASSERT_TRUE(Press("a", " is locked")) << Log().substr(from);
    const int locked = Number(Log().substr(from), "Bike picker: livery (\\d+) is locked");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(Log().find("Bike chosen", from), std::string::npos) << Log().substr(from);
    EXPECT_EQ(Log().find("Screen shown on layer", from), std::string::npos) << "a question over a locked bike";
    Step("the locked bike refused");

    ASSERT_TRUE(PressUntil("dpup", "Bike picker: on bike 4 of")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // buy it: the question, on No
    from = Log().size();
    ASSERT_TRUE(AnswerYes("bought for season 0")) << Log().substr(from);
    const int bought = Number(Log().substr(from), "Career: bike (\\d+) bought for season 0");
    EXPECT_GE(bought, 0);
    EXPECT_NE(bought, locked);
    Step("the open bike bought");
    Quit();
}

TEST_F(CareerRaceTest, TheLastRoundRiddenEndsTheSeasonWithItsCompletionAndTheChampionsFilm)
{
    // The first 17 rounds simulated, the player winning each.
    ASSERT_NO_FATAL_FAILURE(StartCareer(SkipToRound(18)));
    if (IsSkipped())
        return;
    ASSERT_NE(Log().find("Season: rounds skipped to round 18"), std::string::npos) << Log();
    sRaceRidden ridden;
    ASSERT_NO_FATAL_FAILURE(RideTheRace(18, ridden));
    // The standings carry the simulated rounds' points on.
    EXPECT_EQ(ridden.mPoints, 17 * PointsForPosition(0, 0) + PointsForPosition(ridden.mPlace - 1, 0))
        << "place " << ridden.mPlace;
    const size_t from = Log().size();
    ASSERT_NO_FATAL_FAILURE(CloseTheRound());
    // The championship class pays no prize.
    ASSERT_TRUE(PressUntil("Career: season finished in place 1, prize 0", from)) << Log().substr(from);
    Step("the completion");
    // The film left: the season's choice.
    ASSERT_NO_FATAL_FAILURE(LeaveTheCompletion(from));
    Quit();
}

TEST_F(CareerRaceTest, AStreetSeasonBuysAndSellsABikeAndPaysItsPrizeOnceAtTheEnd)
{
    // The code word's switch opens the street season; the first 16 rounds are simulated, the player
    // winning each.
    ASSERT_NO_FATAL_FAILURE(StartGame(SkipToRound(17, {"game/unlock_championships=on"})));
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(WalkIntoCareer(1));
    ASSERT_NE(Log().find("Season: rounds skipped to round 17"), std::string::npos) << Log();

    // The workshop: a second bike bought, then sold from the garage.
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the workshop
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the bikes for sale, on the bike picker
    ASSERT_TRUE(PressUntil("dpdown", "Bike picker: on bike 2 of")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the question, on No
    size_t from = Log().size();
    ASSERT_TRUE(AnswerYes("Career: bike")) << Log();
    Step("a second bike bought");
    ASSERT_NO_FATAL_FAILURE(DismissAndGoBack(from)); // back in the workshop
    ASSERT_TRUE(Press("dpup", "Menu selection moves to item 0")) << Log();
    from = Log().size();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the garage, on the season's bike
    ASSERT_NE(Log().find("Bike picker: 2 bikes of class 1", from), std::string::npos) << Log().substr(from);
    // The second bike, which became the season's bike when it was bought, sold: the season asks for
    // another of the garage before it goes on.
    ASSERT_TRUE(PressToScreen("y")) << Log(); // sell it: the question, on No
    from = Log().size();
    ASSERT_TRUE(AnswerYes("Career: garage slot 1 sold for")) << Log();
    Step("the second bike sold");
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer", from, 10)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the notice taken away: the bikes to choose from
    from = Log().size();
    ASSERT_TRUE(Press("a", "Career: garage slot 0 chosen for season 1")) << Log();
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer", from, 30)) << Log(); // the status screen
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressToScreen("a")) << Log(); // Continue: the schedule

    // Qualifying first: the race then starts from the player's place on the grid, not from its back.
    ASSERT_NO_FATAL_FAILURE(RideQualifying(17));
    sRaceRidden ridden;
    ASSERT_NO_FATAL_FAILURE(RideTheRace(17, ridden, 0));
    EXPECT_EQ(ridden.mPoints, 16 * PointsForPosition(0, 1) + PointsForPosition(ridden.mPlace - 1, 1))
        << "place " << ridden.mPlace;
    // The first ten places of a street race pay.
    EXPECT_LE(ridden.mPlace, 10) << "the race earns nothing";
    from = Log().size();
    ASSERT_NO_FATAL_FAILURE(CloseTheRound());
    // A paying last round: the money's notice stands over the experience credits the place earned, and the
    // completion follows them, each taken away in turn.
    ASSERT_TRUE(AwaitLog(mLog, "experience credits to distribute", from, 60)) << Log().substr(from);
    ASSERT_TRUE(AwaitLog(mLog, "credits earned", from, 60)) << Log().substr(from);
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer 4", Log().find("credits earned", from), 60))
        << Log().substr(from);
    Step("the money's notice");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(Log().find("season finished", from), std::string::npos) << "the completion came before the credits";
    ASSERT_TRUE(PressUntil("Career: season finished in place 1, prize", from, 8)) << Log().substr(from);
    Step("the completion");

    // The money: the start less both bikes, plus the sale, what qualifying and the race earned and the prize.
    const std::string log = Log();
    const int start = Number(log, "Career: started with (\\d+) credits");
    const std::regex bought("Career: bike \\d+ bought for season 1, (\\d+) credits left");
    std::vector<int> left;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), bought); it != std::sregex_iterator(); ++it)
        left.push_back(std::stoi((*it)[1]));
    ASSERT_EQ(left.size(), 2u) << log;
    const int firstPrice = start - left[0];
    const int secondPrice = left[0] - left[1];
    // A street bike costs 8,000 to 11,000; the dearest championship bike and the cheapest street bike fit.
    for (const int price : {firstPrice, secondPrice})
    {
        EXPECT_GE(price, 8000) << log;
        EXPECT_LE(price, 11000) << log;
    }
    const int resale = Number(log, "Career: garage slot 1 sold for (\\d+),");
    EXPECT_GT(resale, 0) << log;
    EXPECT_LT(resale, secondPrice) << "a bike sells for less than it cost";
    EXPECT_EQ(Number(log, "sold for \\d+, (\\d+) credits"), left[1] + resale) << log;
    // What qualifying and the race earned, each announced once.
    const std::regex announced("Career: (\\d+) credits earned");
    int earned = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), announced); it != std::sregex_iterator(); ++it)
        earned += std::stoi((*it)[1]);
    EXPECT_GE(earned, Ex600RaceReward(0, ridden.mPlace - 1)) << log;
    EXPECT_GT(Ex600RaceReward(0, ridden.mPlace - 1), 0);
    const int prize = Number(log, "season finished in place 1, prize (\\d+),");
    EXPECT_GT(prize, 0) << log;
    EXPECT_EQ(Number(log, "season finished in place 1, prize \\d+, level -?\\d+ opened, (\\d+) credits"),
              left[1] + resale + earned + prize)
        << log;

    // The completion's prize is paid once: the final standings and the season choice pay nothing more.
    ASSERT_NO_FATAL_FAILURE(LeaveTheCompletion(from));
    const std::string after = Log().substr(from);
    EXPECT_EQ(after.find("season finished"), after.rfind("season finished")) << after;
    Quit();
}

TEST_F(CareerRaceTest, TheChampionshipModeRidesItsLastRoundToTheFinalStandingsAndTheFilm)
{
    // The first 17 rounds simulated, the player winning each, in a built-in rider's seat.
    ASSERT_NO_FATAL_FAILURE(StartGame(SkipToRound(18)));
    if (IsSkipped())
        return;
    ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the seats
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the first rider's: the difficulty
    bool begun = false;
    size_t from = 0;
    for (int attempt = 0; attempt < 6 && !begun; ++attempt)
    {
        from = Log().size();
        PressOnce("a");
        begun = AwaitLog(mLog, "Championship: season 1 at level 0", from, 15);
    }
    ASSERT_TRUE(begun) << Log();
    ASSERT_NE(Log().find("Season: rounds skipped to round 18"), std::string::npos) << Log();
    ASSERT_TRUE(AwaitLog(mLog, "Screen shown on layer", Log().find("Championship: season 1", from), 60)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(PressToScreen("a")) << Log(); // the status screen's Continue: the schedule
    Step("the schedule");

    sRaceRidden ridden;
    ASSERT_NO_FATAL_FAILURE(RideTheRace(18, ridden));
    EXPECT_EQ(ridden.mPoints, 17 * PointsForPosition(0, 0) + PointsForPosition(ridden.mPlace - 1, 0))
        << "place " << ridden.mPlace;
    from = Log().size();
    ASSERT_NO_FATAL_FAILURE(CloseTheRound("Championship"));
    ASSERT_TRUE(PressUntil("Championship: season finished in place 1", from)) << Log().substr(from);
    Step("the completion");
    // The film left: the single-player menu; the championship mode pays nothing.
    ASSERT_NO_FATAL_FAILURE(LeaveTheCompletion(from));
    EXPECT_EQ(Log().find("credits earned"), std::string::npos) << Log();
    Quit();
}

} // namespace
