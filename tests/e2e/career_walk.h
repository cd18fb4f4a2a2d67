#pragma once
// A new player's way into the career, on the software pad in a window or on the keyboard headless: the
// profile made at the sign-on, the career started, the season's first bike bought, the rider made, the
// credits spent, the first level chosen and the status screen left for the round's schedule.
#include "data/player_profile.h"
#include "in_process_game.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace KorvanTest
{

/// The keyboard's key for a pad button of the walk. The headless menus step so fast that a pad button held
/// for one poll of the command thread repeats, where a key goes down and up in the same breath.
inline const char* KeyForButton(const std::string& button)
{
    return button == "a"         ? "Return"
           : button == "dpdown"  ? "Down"
           : button == "dpup"    ? "Up"
           : button == "dpleft"  ? "Left"
           : button == "dpright" ? "Right"
           : button == "x"       ? "End"
           : button == "y"       ? "Tab"
                                 : "Escape";
}

/// The words of the quick races that the computer rides on the player's bike, alone on the grid.
inline const std::vector<std::string> kComputerRidesAlone = {
    "newfrontend/AIControlHuman/01: Let AI Control Human Players=on", "game/max_bikes_all=1", "game/fast=on"};

template <class tGameTest>
class cCareerWalk : public tGameTest
{
protected:
    /// A button's press, by the pad or, headless, by its key.
    void PressOnce(const char* button)
    {
        this->Send(mKeys ? std::string("key ") + KeyForButton(button) : std::string("press ") + button);
    }
    /// Presses and waits for the outcome; a second press at once may be taken for the first one's repeat.
    bool Press(const char* button, const std::string& text)
    {
        const size_t before = Log().size();
        PressOnce(button);
        const bool seen = this->AwaitLog(mLog, text, before, 120);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return seen;
    }
    /// Presses until the outcome shows: a screen still sliding in takes no input.
    bool PressUntil(const char* button, const std::string& text)
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            const size_t before = Log().size();
            PressOnce(button);
            if (this->AwaitLog(mLog, text, before, 3))
                return true;
        }
        return false;
    }
    /// A screen needs a moment in place before it takes input.
    bool PressToScreen(const char* button)
    {
        const bool shown = Press(button, "Screen shown on layer");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return shown;
    }
    /// Says on the test's output how far the walk has come, so that a walk stopped by the time limit shows where.
    void Step(const char* what) const
    {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - mStart);
        std::printf("[%3lld s] %s\n", static_cast<long long>(seconds.count()), what);
        std::fflush(stdout);
    }
    static int Number(const std::string& text, const char* pattern)
    {
        std::smatch match;
        return std::regex_search(text, match, std::regex(pattern)) ? std::stoi(match[1]) : -1;
    }
    std::string Log() const { return ReadFile(mLog); }

    /// Answers Yes to a two-choice question shown on No and waits for what the answer does. A popup still
    /// sliding in takes no input: Yes is pressed for until the selection moves to it.
    bool AnswerYes(const std::string& text)
    {
        bool yes = false;
        for (int attempt = 0; attempt < 10 && !yes; ++attempt)
        {
            const size_t before = Log().size();
            PressOnce("dpleft");
            yes = this->AwaitLog(mLog, "Menu selection moves to item 0", before, 3);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return yes && Press("a", text);
    }

    /// From the title of a first start to the single-player menu.
    void WalkToSinglePlayer()
    {
        ASSERT_TRUE(this->AwaitLog(mLog, "Title shown", 0, 120)) << Log();
        Step("the title");
        if (!mKeys)
        {
            ASSERT_TRUE(this->SendAwaiting("plug", mLog, "The software pad is open in the game")) << Log();
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        ASSERT_TRUE(Press("a", "Entered the menus")) << Log();
        ASSERT_TRUE(this->AwaitLog(mLog, "Screen shown on layer 2", 0, 60)) << Log();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(Press("a", "joined")) << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // New Profile, the proposed name, then signed in.
        ASSERT_TRUE(PressToScreen("a")) << Log();
        ASSERT_TRUE(Press("a", "the profile list holds 1")) << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const size_t from = Log().size();
        ASSERT_TRUE(Press("a", mKeys ? "port 0 ready" : "port 1 ready")) << Log();
        ASSERT_TRUE(this->AwaitLog(mLog, "Screen shown on layer 2", from, 60)) << Log(); // the main menu
        Step("signed in");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_TRUE(PressToScreen("a")) << Log(); // single player
    }

    /// Starts the game headless with the words after its own, on the test's keys, and walks from the title
    /// of a first start to the single-player menu.
    void StartHeadlessAtSinglePlayer(const std::vector<std::string>& words, typename tGameTest::sRunning& running)
    {
        std::vector<std::string> all = {"--headless", "--verbose"};
        all.insert(all.end(), words.begin(), words.end());
        running = this->StartInProcess(all, &KeyInGame);
        ASSERT_GT(running.mPid, 0);
        mLog = running.mStderr;
        mKeys = true;
        ASSERT_NO_FATAL_FAILURE(WalkToSinglePlayer());
    }

    /// From the single-player menu: the quick race's options, Start Race, and the race ridden to its
    /// results; started is the log's length when the race was started.
    void RideQuickRaceToResults(size_t& started)
    {
        ASSERT_TRUE(Press("a", "Quick race options")) << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        started = Log().size();
        ASSERT_TRUE(Press("a", "Starting the race from the menus with 1 riding")) << Log();
        ASSERT_TRUE(this->AwaitLog(mLog, "Race results shown", started, 240)) << Log().substr(started);
        Step("the results");
    }

    /// From the single-player menu into a new career's season (0 championship class, 1 street, which must be
    /// open), the bike of that place in the season's list bought and the garage's notice taken, to the rider
    /// editor, on its Done.
    void WalkToRiderEditor(int season, int bike = 0)
    {
        ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 1")) << Log();
        ASSERT_TRUE(Press("dpdown", "Menu selection moves to item 2")) << Log();
        ASSERT_TRUE(Press("a", "Career: started with")) << Log();
        Step("the career");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));

        // The season list takes no input while it slides in: the press is made again until it moves.
        if (season > 0)
        {
            ASSERT_TRUE(PressUntil("dpdown", "Menu selection moves to item 1")) << Log();
        }
        ASSERT_TRUE(PressToScreen("a")) << Log(); // the season's bikes for sale, on the bike picker
        // The picker turns only onto a bike its ring has loaded: each move is pressed for until it is taken.
        for (int item = 1; item <= bike; ++item)
            ASSERT_TRUE(PressUntil("dpdown", "Bike picker: on bike " + std::to_string(item + 1) + " of")) << Log();
        ASSERT_TRUE(PressToScreen("a")) << Log(); // buy it: the question, on No
        ASSERT_TRUE(AnswerYes("Career: bike")) << Log();
        Step("a bike bought");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ASSERT_TRUE(PressToScreen("a")) << Log(); // the garage notice: the rider editor follows
    }

    /// From the single-player menu into a new career's season (0 championship class, 1 street, which must be
    /// open), the bike of that place in the season's list bought, the rider made, the credits spent and the
    /// first level chosen, to its status screen.
    void WalkIntoCareer(int season, int bike = 0)
    {
        ASSERT_NO_FATAL_FAILURE(WalkToRiderEditor(season, bike));
        ASSERT_NO_FATAL_FAILURE(LeaveRiderEditorToSeason(season));
    }

    /// From the rider editor of a new career, on its Done: the rider made, the credits spent and the first
    /// level chosen, to the season's status screen.
    void LeaveRiderEditorToSeason(int season)
    {
        ASSERT_TRUE(PressToScreen("a")) << Log(); // Done makes the rider: the credits
        for (int i = 0; i < 3; ++i)
        {
            PressOnce("dpright");
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        ASSERT_TRUE(PressToScreen("a")) << Log(); // the level
        // A press that reaches the level screen while it still slides in is lost: it is made again
        // until the season begins, which a press taken shows within seconds.
        bool begun = false;
        size_t before = 0;
        for (int attempt = 0; attempt < 6 && !begun; ++attempt)
        {
            before = Log().size();
            PressOnce("a");
            begun =
                this->AwaitLog(mLog, "Career: season 1 of class " + std::to_string(season) + " at level 0", before, 15);
        }
        ASSERT_TRUE(begun) << Log();
        // The status screen in place before it takes a press.
        ASSERT_TRUE(this->AwaitLog(mLog, "Screen shown on layer", Log().find("Career: season 1", before), 60)) << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        Step("the status screen");
    }

    /// From the title of a first start to the status screen of a season of a class, on the bike of that place
    /// in the class's list.
    void WalkToSeasonStatus(int season, int bike)
    {
        ASSERT_NO_FATAL_FAILURE(WalkToSinglePlayer());
        ASSERT_NO_FATAL_FAILURE(WalkIntoCareer(season, bike));
    }

    /// From the title of a first start to the schedule of the championship season's first round.
    void WalkToFirstSchedule()
    {
        ASSERT_NO_FATAL_FAILURE(WalkToSinglePlayer());
        ASSERT_NO_FATAL_FAILURE(WalkIntoCareer(0));
        ASSERT_TRUE(PressToScreen("a")) << Log(); // the status screen's Continue: the schedule
        Step("the schedule");
    }

    /// The profile as the game last saved it, once `written` holds for it: the save is a job of the data file
    /// worker and lands a little after the log line of the session it follows. Null after `seconds` without.
    template <typename Written>
    std::unique_ptr<PlayerProfile> SavedProfileOnce(Written written, int seconds = 60) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;)
        {
            std::unique_ptr<PlayerProfile> saved = SavedProfile();
            if (saved && written(*saved))
                return saved;
            if (std::chrono::steady_clock::now() > until)
                return saved;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }

    /// The profile as the game last saved it, read from its file (a six-byte header, then the block).
    std::unique_ptr<PlayerProfile> SavedProfile() const
    {
        for (const auto& entry : fs::recursive_directory_iterator(this->mHome))
        {
            if (entry.path().filename() != "profile")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (bytes.size() != 6 + sizeof(PlayerProfile))
                return nullptr;
            auto profile = std::make_unique<PlayerProfile>();
            std::memcpy(static_cast<void*>(profile.get()), bytes.data() + 6, sizeof(PlayerProfile));
            return profile;
        }
        return nullptr;
    }

    /// The money the career started with less the first bike's price, as the log tells them.
    void ExpectAChampionshipBikeBought() const
    {
        const std::string log = Log();
        const int start = Number(log, "Career: started with (\\d+) credits");
        const int left = Number(log, "Career: bike \\d+ bought for season 0, (\\d+) credits left");
        ASSERT_GT(start, 0) << log;
        // A championship bike costs 6,000 to 10,000.
        EXPECT_GE(start - left, 6000) << log;
        EXPECT_LE(start - left, 10000) << log;
    }

    fs::path mLog;
    bool mKeys = false; ///< The walk on the keyboard, not the pad
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

} // namespace KorvanTest
