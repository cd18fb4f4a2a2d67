// Three copies of the game on one machine, each on its own loopback address and home, driven by key presses
// through the real menus: one hosts a local-network session, the others find it in the session list and
// join, and the host starts the race from the lobby. The computer rides every bike, the players' too, over
// a lossy, slow link; every copy must end with the same order and the same times.
#include "../matchmaker/server_program.h"
#include "game/flow/fixed_step_runner.h"
#include "in_process_game.h"

#include <SDL.h>

#include <map>
#include <regex>

namespace
{

using namespace KorvanTest;

constexpr int kCopies = 3;
// Each test has machines and ports of its own, so the two can run side by side.
constexpr const char* kAddresses[6][kCopies] = {
    {"127.0.0.60", "127.0.0.61", "127.0.0.62"}, {"127.0.0.63", "127.0.0.64", "127.0.0.65"},
    {"127.0.0.66", "127.0.0.67", "127.0.0.68"}, {"127.0.0.69", "127.0.0.60", "127.0.0.61"},
    {"127.0.0.62", "127.0.0.63", "127.0.0.64"}, {"127.0.0.65", "127.0.0.66", "127.0.0.67"}};
// Behind a translator a socket is bound 1000 ports up, on the translator's outer address: 41566 and on.
constexpr int kGamePorts[6] = {41560, 41562, 41564, 41566, 41568, 40566};
constexpr uint16_t kServicePort = 41568; // on 127.0.0.1
constexpr const char* kServiceKey = "race-test-key";

/// Which test a copy belongs to: each has its own machines and ports.
enum class eRun
{
    Report,
    Lobby,
    KilledClient,
    LeavingClient,
    Errors,
    Internet,
};

struct sCopy
{
    pid_t mPid = -1;
    int mCommands = -1;
    fs::path mLog;
    fs::path mReport;
};

struct sReportRow
{
    int mPosition = 0;
    int mResult = 0;
    bool operator==(const sReportRow&) const = default;
};

std::map<int, sReportRow> ReportRows(const std::string& report)
{
    std::map<int, sReportRow> rows;
    const std::regex row("\"slot\": (\\d+), \"position\": (\\d+), \"finished\": \\w+, \"result_frames\": (-?\\d+)");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), row); it != std::sregex_iterator(); ++it)
        rows[std::stoi((*it)[1])] = {std::stoi((*it)[2]), std::stoi((*it)[3])};
    return rows;
}

class NetworkRaceTest : public cRaceProgramTest
{
protected:
    void TearDown() override
    {
        for (sCopy& copy : mCopies)
        {
            if (copy.mCommands >= 0)
                close(copy.mCommands);
            if (copy.mPid > 0 && waitpid(copy.mPid, nullptr, WNOHANG) == 0)
            {
                kill(copy.mPid, SIGKILL);
                waitpid(copy.mPid, nullptr, 0);
            }
        }
        cRaceProgramTest::TearDown();
    }

    /// A copy of the game, headless, from its title, on the address of its index in the run's set of
    /// machines; the copies whose results are compared write reports.
    void StartCopy(int index, eRun run)
    {
        const int set = static_cast<int>(run);
        // The copy that leaves its race goes back to the menus: with a report it would end there.
        const bool report =
            run != eRun::Lobby && run != eRun::Errors && !(run == eRun::LeavingClient && index == kCopies - 1);
        sCopy& copy = mCopies[size_t(index)];
        const fs::path home = mRoot / ("copy" + std::to_string(index));
        fs::create_directories(home);
        copy.mLog = home / "stderr.txt";
        copy.mReport = home / "report.json";
        std::vector<std::string> args = {"korvan",
                                         "--home=" + home.string(),
                                         "--data=" + kData.string(),
                                         "--headless",
                                         "--verbose",
                                         "net/bind_address=" + std::string(kAddresses[set][index]),
                                         "net/search_target=" + std::string(kAddresses[set][0]),
                                         "net/game_port=" + std::to_string(kGamePorts[set]),
                                         "net/broadcast_port=" + std::to_string(kGamePorts[set] + 1),
                                         "game/max_bikes_all=8",
                                         "game/race_end_timeout=120",
                                         "newfrontend/AIControlHuman/01: Let AI Control Human Players=on"};
        if (report)
            args.push_back("--report=" + copy.mReport.string());
        // Every copy talks over a lossy, slow link.
        args.insert(args.end(), {"net/sim/loss=10", "net/sim/delay=100"});
        // On the internet each copy is behind a translator of its own and meets the others through the
        // service.
        if (run == eRun::Internet)
            args.insert(args.end(), {"net/sim/nat=cone:" + std::string(kAddresses[set][index]),
                                     "net/matchmaker/host=127.0.0.1:" + std::to_string(kServicePort),
                                     "net/matchmaker/secret_key=" + std::string(kServiceKey)});
        copy.mCommands = ForkGame(args, copy.mLog, &KeyInGame, copy.mPid);
        ASSERT_GE(copy.mCommands, 0);
    }

    std::string Log(int index) const { return ReadFile(mCopies[size_t(index)].mLog); }

    bool AwaitLog(int index, const std::string& text, size_t from = 0, int seconds = 60, int pollMs = 50) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            const std::string log = Log(index);
            if (log.size() > from && log.find(text, from) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        }
        return false;
    }

    void Command(int index, const std::string& command)
    {
        const std::string line = command + "\n";
        ASSERT_EQ(write(mCopies[size_t(index)].mCommands, line.data(), line.size()), ssize_t(line.size()));
    }

    /// Presses a key and waits for the text to show in the log after it.
    bool Press(int index, const char* key, const std::string& text)
    {
        const size_t before = Log(index).size();
        Command(index, std::string("key ") + key);
        const bool seen = AwaitLog(index, text, before);
        // The menus move on their own steps: the next press waits until this one has been taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return seen;
    }

    /// From the title of a first start to the main menu, signed in as a new profile.
    void SignIn(int index)
    {
        ASSERT_TRUE(AwaitLog(index, "Title shown", 0, 120)) << Log(index);
        ASSERT_TRUE(Press(index, "Return", "Entered the menus")) << Log(index);
        ASSERT_TRUE(Press(index, "Return", " joined")) << Log(index);
        ASSERT_TRUE(Press(index, "Return", "Screen shown on layer 4")) << Log(index);
        ASSERT_TRUE(Press(index, "Return", "Sign-on: created the profile Rider")) << Log(index);
        ASSERT_TRUE(AwaitLog(index, "Sign-on: the profile list holds 1")) << Log(index);
        ASSERT_TRUE(Press(index, "Return", "Screen shown on layer 2")) << Log(index); // the main menu
        ASSERT_TRUE(SelectItem(index, 0, 1)) << Log(index);                           // Multiplayer
        ASSERT_TRUE(Press(index, "Return", "Screen shown on layer 2")) << Log(index);
    }

    /// Moves the selection of the menu just shown (on `first` until a move is logged) to the item. A key
    /// press can reach a menu twice or not at all while its selection still slides, so the selection the
    /// log last told of is put right until it holds.
    bool SelectItem(int index, int first, int item)
    {
        const size_t from = Log(index).size();
        const std::regex moved("Menu selection moves to item (\\d+)");
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            const std::string log = Log(index).substr(from);
            int now = first;
            for (auto it = std::sregex_iterator(log.begin(), log.end(), moved); it != std::sregex_iterator(); ++it)
                now = std::stoi((*it)[1]);
            if (now == item)
                return true;
            Command(index, now < item ? "key Down" : "key Up");
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        return false;
    }

    /// Hosting: the bike class, the first saved game type, the host's rider and the track, each as offered.
    void Host(int item = 1)
    {
        ASSERT_TRUE(SelectItem(0, 0, item)) << Log(0);                        // Host on Local Network
        ASSERT_TRUE(Press(0, "Return", "Screen shown on layer 4")) << Log(0); // the bike class
        ASSERT_TRUE(Press(0, "Return", "Hosting: bike class 0")) << Log(0);
        ASSERT_TRUE(Press(0, "Return", "Hosting: game type 0")) << Log(0);
        ASSERT_TRUE(Press(0, "Return", "Hosting: player 0 rides")) << Log(0);
        ASSERT_TRUE(Press(0, "Return", "Lobby: 1 players")) << Log(0); // the track, then the lobby
    }

    /// The answer to the question or box on top ends the network mode, and the main menu comes in.
    void LeaveForTheMainMenu(int index)
    {
        const size_t before = Log(index).size();
        ASSERT_TRUE(Press(index, "Return", "No network mode is current")) << Log(index);
        ASSERT_TRUE(AwaitLog(index, "Main menu: 1 playing", before)) << Log(index);
        const size_t entered = Log(index).find("Main menu: 1 playing", before);
        ASSERT_TRUE(AwaitLog(index, "Screen shown on layer 2", entered)) << Log(index);
    }

    /// The host's game type raced over one lap: the lobby's options, the game type, its laps.
    void ChooseOneLap()
    {
        ASSERT_TRUE(Press(0, "Tab", "Lobby options: 7 entries")) << Log(0);
        ASSERT_TRUE(SelectItem(0, 0, 4)) << Log(0); // Game Type
        const size_t before = Log(0).size();
        ASSERT_TRUE(Press(0, "Return", "laps on row")) << Log(0);
        std::smatch row;
        const std::string log = Log(0).substr(before);
        ASSERT_TRUE(std::regex_search(log, row, std::regex("laps on row (\\d+)"))) << log;
        ASSERT_TRUE(SelectItem(0, 0, std::stoi(row[1]))) << Log(0);
        ASSERT_TRUE(Press(0, "Return", "Screen shown on layer")) << Log(0); // the laps' choices, on 3
        ASSERT_TRUE(SelectItem(0, 2, 0)) << Log(0);                         // 1
        ASSERT_NO_FATAL_FAILURE(Command(0, "key Return"));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(Press(0, "Escape", "Lobby options:")) << Log(0);
        ASSERT_TRUE(Press(0, "Escape", "Screen shown on layer 2")) << Log(0); // the lobby
    }

    /// Searches the internet until the host's session is listed. A lost part of the service's list leaves
    /// it empty: the question that follows is answered "search again", as a player would.
    void SearchUntilFound(int index)
    {
        for (int search = 0; search < 4; ++search)
        {
            const size_t before = Log(index).size();
            if (search == 0)
                Command(index, "key Return"); // Search the Internet
            else
            {
                // The answers stand side by side: "No" is to the right of "Yes".
                Command(index, "key Right");
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                Command(index, "key Return");
            }
            ASSERT_TRUE(AwaitLog(index, "Session list: ", before)) << Log(index);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (Log(index).find("Session list: 1 sessions", before) != std::string::npos)
                return;
            ASSERT_TRUE(AwaitLog(index, "Screen shown on layer", before)) << Log(index); // the question
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }
        FAIL() << "the host's session was never listed\n" << Log(index);
    }

    /// Three copies through the menus into one race.
    void RaceThroughTheMenus(eRun run)
    {
        for (int i = 0; i < kCopies; ++i)
            ASSERT_NO_FATAL_FAILURE(StartCopy(i, run));
        for (int i = 0; i < kCopies; ++i)
            ASSERT_NO_FATAL_FAILURE(SignIn(i));

        const bool internet = run == eRun::Internet;
        ASSERT_NO_FATAL_FAILURE(Host(internet ? 3 : 1));
        ASSERT_NO_FATAL_FAILURE(ChooseOneLap());
        for (int i = 1; i < kCopies; ++i)
        {
            if (internet)
            {
                ASSERT_TRUE(SelectItem(i, 0, 2)) << Log(i); // Search the Internet
            }
            if (internet)
            {
                ASSERT_NO_FATAL_FAILURE(SearchUntilFound(i));
            }
            else
            {
                ASSERT_TRUE(Press(i, "Return", "Session list: 1 sessions")) << Log(i); // Search Local Network
            }
            ASSERT_TRUE(Press(i, "Return", "Lobby:")) << Log(i); // the host's session
            ASSERT_TRUE(AwaitLog(0, "Lobby: " + std::to_string(i + 1) + " players")) << Log(0);
        }
        ASSERT_TRUE(Press(0, "Return", "Starting the session's race 1")) << Log(0);
        for (int i = 1; i < kCopies; ++i)
            ASSERT_TRUE(AwaitLog(i, "Starting the session's race 1")) << Log(i);
    }

    /// The first `count` copies end by themselves before the deadline, and their reports list the same eight
    /// bikes, each with a result.
    void ExpectTheSameFinishedReports(int count, std::chrono::steady_clock::time_point end)
    {
        std::array<std::map<int, sReportRow>, kCopies> rows;
        for (int i = 0; i < count; ++i)
        {
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(end - std::chrono::steady_clock::now());
            const sResult result =
                Finish({mCopies[size_t(i)].mPid, mCopies[size_t(i)].mLog}, std::max(1, int(left.count())));
            mCopies[size_t(i)].mPid = -1;
            ASSERT_EQ(result.mExit, 0) << result.mStderr;
            rows[size_t(i)] = ReportRows(ReadFile(mCopies[size_t(i)].mReport));
        }
        ASSERT_EQ(rows[0].size(), 8u) << ReadFile(mCopies[0].mReport);
        for (int i = 1; i < count; ++i)
            EXPECT_EQ(rows[size_t(i)], rows[0]) << ReadFile(mCopies[size_t(i)].mReport) << ReadFile(mCopies[0].mReport);
        for (const auto& [slot, row] : rows[0])
            EXPECT_GT(row.mResult, 0) << slot;
    }

    std::array<sCopy, kCopies> mCopies;
};

TEST_F(NetworkRaceTest, ThreeCopiesRaceFromTheLobbyAndReportTheSameResults)
{
    // One deadline for the whole test, inside the runner's 300 seconds: a copy that never ends fails it
    // with its log, however slow the menus were.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(280);
    ASSERT_NO_FATAL_FAILURE(RaceThroughTheMenus(eRun::Report));
    ASSERT_NO_FATAL_FAILURE(ExpectTheSameFinishedReports(kCopies, end));
}

TEST_F(NetworkRaceTest, AClientKilledMidRaceIsHandedOnAndTheOthersReportTheSameResults)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(280);
    ASSERT_NO_FATAL_FAILURE(RaceThroughTheMenus(eRun::KilledClient));
    // The last client dies once its race has started: no goodbye reaches the others, which drop it when it
    // has been silent long enough and ride its bike on to the finish.
    constexpr int kKilled = kCopies - 1;
    const size_t started = Log(kKilled).find("Starting the session's race 1");
    ASSERT_TRUE(AwaitLog(kKilled, "Waiting for players: the host has started the race", started, 120)) << Log(kKilled);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_EQ(kill(mCopies[kKilled].mPid, SIGKILL), 0);
    waitpid(mCopies[kKilled].mPid, nullptr, 0);
    mCopies[kKilled].mPid = -1;
    ASSERT_NO_FATAL_FAILURE(ExpectTheSameFinishedReports(kKilled, end));
}

TEST_F(NetworkRaceTest, AClientLeavingFromThePauseMenuIsHandedOnAndTheOthersReportTheSameResults)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(280);
    ASSERT_NO_FATAL_FAILURE(RaceThroughTheMenus(eRun::LeavingClient));
    // The last client leaves through its pause menu once the race runs: Quit, then yes.
    constexpr int kLeaving = kCopies - 1;
    const size_t started = Log(kLeaving).find("Starting the session's race 1");
    ASSERT_TRUE(AwaitLog(kLeaving, "Waiting for players: the host has started the race", started, 120))
        << Log(kLeaving);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(Press(kLeaving, "Escape", "Race paused")) << Log(kLeaving);
    ASSERT_TRUE(SelectItem(kLeaving, 0, 1)) << Log(kLeaving);
    ASSERT_TRUE(Press(kLeaving, "Return", "Screen shown on layer")) << Log(kLeaving); // the question
    ASSERT_TRUE(Press(kLeaving, "Return", "Entered the menus")) << Log(kLeaving);
    ASSERT_NO_FATAL_FAILURE(ExpectTheSameFinishedReports(kLeaving, end));
}

TEST_F(NetworkRaceTest, ThreeCopiesEachBehindATranslatorRaceThroughTheServiceAndReportTheSameResults)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(280);
    NetTest::cServerProgram service(kServiceKey, kServicePort, 300);
    ASSERT_NO_FATAL_FAILURE(RaceThroughTheMenus(eRun::Internet));
    ASSERT_NO_FATAL_FAILURE(ExpectTheSameFinishedReports(kCopies, end));
}

/// The last text of each lobby row the copy has logged since the log's first `from` bytes.
std::map<int, std::string> LobbyRows(const std::string& log, size_t from)
{
    std::map<int, std::string> rows;
    const std::string after = log.substr(std::min(from, log.size()));
    const std::regex row("Lobby row (\\d+): ([^\\n]*)");
    for (auto it = std::sregex_iterator(after.begin(), after.end(), row); it != std::sregex_iterator(); ++it)
        rows[std::stoi((*it)[1])] = (*it)[2];
    return rows;
}

TEST_F(NetworkRaceTest, WithoutAReportEveryCopyComesBackToTheLobbyWithTheSamePointsAndRatings)
{
    ASSERT_NO_FATAL_FAILURE(RaceThroughTheMenus(eRun::Lobby));
    std::array<size_t, kCopies> raceStart{};
    for (int i = 0; i < kCopies; ++i)
        raceStart[size_t(i)] = Log(i).find("Starting the session's race 1");
    // Each player leaves the results once every bike is home; the front end brings it back to the lobby.
    for (int i = 0; i < kCopies; ++i)
    {
        ASSERT_TRUE(AwaitLog(i, "Race results shown", raceStart[size_t(i)], 240)) << Log(i);
        const size_t shown = Log(i).find("Race results shown", raceStart[size_t(i)]);
        for (int press = 0; press < 6 && Log(i).find("Entered the menus", shown) == std::string::npos; ++press)
        {
            Command(i, "key Return");
            AwaitLog(i, "Entered the menus", shown, 5);
        }
        // A first race on a new profile may leave a best-time notice over the lobby: it is answered first.
        size_t answered = shown;
        for (int wait = 0; wait < 4 && !AwaitLog(i, "Lobby: 3 players", shown, 15); ++wait)
            if (const size_t notice = Log(i).find("Notice: ", answered); notice != std::string::npos)
            {
                // One press for each notice: a press more would reach the lobby and start a race.
                Command(i, "key Return");
                answered = notice + 1;
            }
        ASSERT_TRUE(AwaitLog(i, "Lobby: 3 players", shown, 60)) << Log(i);
    }
    // The host's points and ratings reach every lobby: the same rows, in the same order, everywhere.
    const auto settled = [&] {
        const std::map<int, std::string> host = LobbyRows(Log(0), raceStart[0]);
        if (host.size() < 3u)
            return false;
        for (const auto& [index, text] : host)
            if (text.find("In the Lobby") == std::string::npos)
                return false;
        for (int i = 1; i < kCopies; ++i)
        {
            const std::map<int, std::string> rows = LobbyRows(Log(i), raceStart[size_t(i)]);
            for (int r = 0; r < 3; ++r)
                if (!rows.count(r) || rows.at(r) != host.at(r))
                    return false;
        }
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!settled() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string all;
    for (int i = 0; i < kCopies; ++i)
        for (const auto& [index, text] : LobbyRows(Log(i), raceStart[size_t(i)]))
            all += std::to_string(i) + ": " + text + "\n";
    ASSERT_TRUE(settled()) << all;
    // Three players among eight bikes: the race gave points, and every player has a rating.
    int points = 0;
    const std::regex row("^(\\d+)   Rider\\d*   (\\d+)   ");
    for (const auto& [index, text] : LobbyRows(Log(0), raceStart[0]))
    {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, row)) << text;
        points += std::stoi(match[2]);
    }
    EXPECT_GT(points, 0) << all;
}

/// How many network errors the log tells of after its first `from` bytes.
int CountErrors(const std::string& log, size_t from)
{
    int count = 0;
    for (size_t at = log.find("Network error shown: ", from); at != std::string::npos;
         at = log.find("Network error shown: ", at + 1))
        ++count;
    return count;
}

// Two clients in the host's lobby: when the host leaves, each is told once that the session closed; when
// the host dies, once that the connection was lost. Each answer ends the mode and leaves for the
// multiplayer menu, from which the clients search again.
TEST_F(NetworkRaceTest, ClientsAreToldOnceOfAClosedSessionAndOfALostHost)
{
    for (int i = 0; i < kCopies; ++i)
        ASSERT_NO_FATAL_FAILURE(StartCopy(i, eRun::Errors));
    for (int i = 0; i < kCopies; ++i)
        ASSERT_NO_FATAL_FAILURE(SignIn(i));
    const auto joinBoth = [&] {
        for (int i = 1; i < kCopies; ++i)
        {
            const size_t before = Log(0).size();
            ASSERT_TRUE(Press(i, "Return", "Session list: 1 sessions")) << Log(i);
            ASSERT_TRUE(Press(i, "Return", "Lobby:")) << Log(i);
            ASSERT_TRUE(AwaitLog(0, "Lobby: " + std::to_string(i + 1) + " players", before)) << Log(0);
        }
    };
    const auto toldOnce = [&](const std::string& text, std::array<size_t, kCopies> from) {
        for (int i = 1; i < kCopies; ++i)
        {
            ASSERT_TRUE(AwaitLog(i, "Network error shown: " + text, from[size_t(i)], 60)) << Log(i);
            // A second box would follow at once, while the failed check is still seen.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            EXPECT_EQ(CountErrors(Log(i), from[size_t(i)]), 1) << Log(i).substr(from[size_t(i)]);
            ASSERT_NO_FATAL_FAILURE(LeaveForTheMainMenu(i));
        }
    };
    const auto logEnds = [&] {
        std::array<size_t, kCopies> ends{};
        for (int i = 0; i < kCopies; ++i)
            ends[size_t(i)] = Log(i).size();
        return ends;
    };

    ASSERT_NO_FATAL_FAILURE(Host());
    ASSERT_NO_FATAL_FAILURE(joinBoth());
    std::array<size_t, kCopies> from = logEnds();
    ASSERT_TRUE(Press(0, "Escape", "Screen shown on layer")) << Log(0); // the question
    ASSERT_NO_FATAL_FAILURE(LeaveForTheMainMenu(0));
    ASSERT_NO_FATAL_FAILURE(toldOnce("The host has closed the session.", from));

    // Everyone goes back to the multiplayer menu and the host's copy hosts again; it dies with both clients
    // in its lobby, which hear from it no more.
    for (int i = 0; i < kCopies; ++i)
    {
        ASSERT_TRUE(SelectItem(i, 0, 1)) << Log(i); // Multiplayer
        ASSERT_TRUE(Press(i, "Return", "Screen shown on layer 2")) << Log(i);
    }
    ASSERT_NO_FATAL_FAILURE(Host());
    ASSERT_NO_FATAL_FAILURE(joinBoth());
    from = logEnds();
    ASSERT_EQ(kill(mCopies[0].mPid, SIGKILL), 0);
    waitpid(mCopies[0].mPid, nullptr, 0);
    mCopies[0].mPid = -1;
    ASSERT_NO_FATAL_FAILURE(toldOnce("The connection to the session was lost.", from));
}

} // namespace
