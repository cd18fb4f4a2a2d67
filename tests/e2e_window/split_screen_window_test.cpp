// Split screen in a real window: the first player on the keyboard's port, the others each on a software pad.
// Alone, the first player finds split screen closed; with the others signed on, the multiplayer menu's split
// screen hosts the session's game type on street bikes, every player picks a rider, and the lobby starts a
// race in one view per player, the computer riding every bike. Two players ride one lap to its results,
// which lead back to the lobby with the race's points; four players, slower to draw, leave the race from
// the pause menu. Leaving the lobby leaves no network mode current.
#include "menu_window_test.h"

#include <map>
#include <regex>

namespace
{

using namespace KorvanTest;

class SplitScreenWindowTest : public cMenuWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    std::string Log() const { return ReadFile(mRunning.mStderr); }
    bool Await(const std::string& text, size_t from, int seconds = 60) const
    {
        return AwaitLog(mRunning.mStderr, text, from, seconds);
    }

    /// Sends the command and waits for the text after it. A press that reached a screen still coming in is
    /// lost: the press is made again, but only after a wait long enough for a loaded machine's step.
    bool Act(const std::string& command, const std::string& text)
    {
        const size_t before = Log().size();
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            Send(command);
            if (Await(text, before, 20))
                return true;
        }
        return false;
    }
    /// The menus after the riders' picks take input from the player who acted last: the button is pressed
    /// on each pad in turn until one of them has the outcome, a press on any other being ignored.
    bool ActOnAnyPad(int pads, const char* button, const std::string& text)
    {
        const size_t before = Log().size();
        for (int attempt = 0; attempt < 2; ++attempt)
            for (int pad = pads - 1; pad >= 0; --pad)
            {
                Send(Pad(pad, button));
                if (Await(text, before, 15))
                    return true;
            }
        return false;
    }
    static std::string Pad(int pad, const char* button) { return "pad " + std::to_string(pad) + " press " + button; }
    static std::string Key(const char* key) { return std::string("key ") + key; }

    /// Moves the selection of the menu just shown (on `first` until a move is logged) to the item with the
    /// device's up and down commands. A press can reach a menu twice or not at all while its selection still
    /// slides, so the selection the log last told of is put right until it holds.
    bool Select(const std::string& up, const std::string& down, int first, int item)
    {
        const size_t from = Log().size();
        const std::regex moved("Menu selection moves to item (\\d+)");
        for (int attempt = 0; attempt < 12; ++attempt)
        {
            const std::string log = Log().substr(from);
            int now = first;
            for (auto it = std::sregex_iterator(log.begin(), log.end(), moved); it != std::sregex_iterator(); ++it)
                now = std::stoi((*it)[1]);
            if (now == item)
                return true;
            const size_t before = Log().size();
            Send(now < item ? down : up);
            Await("Menu selection moves to item", before, 3);
        }
        return false;
    }
    bool SelectByKeys(int first, int item) { return Select(Key("Up"), Key("Down"), first, item); }
    bool SelectByPad(int pad, int first, int item) { return Select(Pad(pad, "dpup"), Pad(pad, "dpdown"), first, item); }

    /// Waits for the screen that the last outcome opened to come in, so that it takes the next press.
    bool Settled(const char* after, const char* layer = "Screen shown on layer 2")
    {
        const size_t at = Log().rfind(after);
        return at != std::string::npos && Await(layer, at);
    }

    void Start()
    {
        // The two- and four-player races run side by side: each hosts its session on an address and ports
        // of its own.
        const bool four = GetParam() == 4;
        const std::string address = std::string("net/bind_address=127.0.0.") + (four ? "70" : "69");
        const std::string game = std::string("net/game_port=") + (four ? "41570" : "41566");
        const std::string broadcast = std::string("net/broadcast_port=") + (four ? "41571" : "41567");
        mRunning =
            StartInProcess({"--unattended", "--verbose", address, game, broadcast, "game/phase/scenery=off",
                            "game/phase/prerace_cutscene=off", "game/phase/spin_camera=off", "game/max_bikes_all=6",
                            "debug/override_num_laps=1", "vmode/width=640", "vmode/height=480",
                            "newfrontend/AIControlHuman/01: Let AI Control Human Players=on"},
                           &KeyInGame);
        ASSERT_GT(mRunning.mPid, 0);
        ASSERT_FALSE(AwaitWindow(mRunning.mPid).empty()) << Log();
        ASSERT_TRUE(Await("Title shown", 0, 120)) << Log();
    }

    /// From the title, the keyboard's player alone signs on as a new profile.
    void SignOnAlone()
    {
        ASSERT_TRUE(Act(Key("Return"), "Entered the menus")) << Log();
        ASSERT_TRUE(Await("Screen shown on layer 2", 0)) << Log();
        ASSERT_TRUE(Act(Key("Return"), "Sign-on: port 0 joined")) << Log();
        ASSERT_TRUE(Act(Key("Return"), "Screen shown on layer 4")) << Log(); // the name entry
        ASSERT_TRUE(Act(Key("Return"), "Sign-on: created the profile Rider")) << Log();
        ASSERT_TRUE(Await("Sign-on: the profile list holds 1", 0)) << Log();
        ASSERT_TRUE(Act(Key("Return"), "Main menu: 1 playing")) << Log();
        ASSERT_TRUE(Settled("Main menu: 1 playing")) << Log();
    }

    /// Alone, the multiplayer menu's selection stops short of split screen, its last item.
    void SplitScreenIsClosedToOnePlayer()
    {
        ASSERT_TRUE(SelectByKeys(0, 1)) << Log(); // Multiplayer
        ASSERT_TRUE(Act(Key("Return"), "Screen shown on layer 2")) << Log();
        ASSERT_TRUE(SelectByKeys(0, 3)) << Log();
        for (int press = 0; press < 3; ++press)
        {
            const size_t before = Log().size();
            Send(Key("Down"));
            EXPECT_FALSE(Await("Menu selection moves to item", before, 3)) << Log().substr(before);
        }
        // Back to the main menu, whose back asks; its second answer changes the players.
        ASSERT_TRUE(Act(Key("Escape"), "Main menu: 1 playing")) << Log();
        ASSERT_TRUE(Settled("Main menu: 1 playing")) << Log();
        ASSERT_TRUE(Act(Key("Escape"), "Screen shown on layer")) << Log(); // the question
        ASSERT_TRUE(SelectByKeys(0, 1)) << Log();
        ASSERT_TRUE(Act(Key("Return"), "Screen shown on layer 2")) << Log(); // the sign-on
    }

    /// The pads' players join: the first as the guest, the others each as a new profile, and then the
    /// keyboard's player goes on as before.
    void SignOnTheOthers(int players)
    {
        for (int pad = players - 2; pad >= 0; --pad)
        {
            const int port = pad + 1;
            ASSERT_TRUE(Act(Pad(pad, "a"), "Sign-on: port " + std::to_string(port) + " joined")) << Log();
            if (pad == 0)
                break;
            // Below the profiles: the guest, then the new profile.
            const size_t listed = Log().rfind("Sign-on: the profile list holds ");
            const int profiles = std::stoi(Log().substr(listed + 32));
            ASSERT_TRUE(SelectByPad(pad, 0, profiles + 1)) << Log();
            ASSERT_TRUE(Act(Pad(pad, "a"), "Screen shown on layer 4")) << Log(); // the name entry
            ASSERT_TRUE(Act(Pad(pad, "start"), "Sign-on: created the profile")) << Log();
            ASSERT_TRUE(Await("Sign-on: the profile list holds " + std::to_string(profiles + 1), listed)) << Log();
        }
        const size_t listed = Log().rfind("Sign-on: the profile list holds ");
        const int profiles = std::stoi(Log().substr(listed + 32));
        ASSERT_TRUE(SelectByPad(0, 0, profiles)) << Log(); // the guest
        for (int pad = 0; pad < players - 1; ++pad)
            ASSERT_TRUE(Act(Pad(pad, "a"), "Sign-on: port " + std::to_string(pad + 1) + " ready")) << Log();
        ASSERT_TRUE(Act(Key("Return"), "Main menu: " + std::to_string(players) + " playing")) << Log();
        ASSERT_TRUE(Settled("playing")) << Log();
    }

    sRunning mRunning;
};

TEST_P(SplitScreenWindowTest, PlayersRaceTheSessionsGameTypeInOneViewEach)
{
    if (!SoftwarePadsWork())
        GTEST_SKIP() << "software pads need SDL 2.24";
    const int players = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int pad = 0; pad < players - 1; ++pad)
        ASSERT_TRUE(SendAwaiting("plug", mRunning.mStderr, "The software pad is open in the game")) << Log();
    ASSERT_NO_FATAL_FAILURE(SignOnAlone());
    ASSERT_NO_FATAL_FAILURE(SplitScreenIsClosedToOnePlayer());
    ASSERT_NO_FATAL_FAILURE(SignOnTheOthers(players));

    // The main menu opens on multiplayer for several players; split screen is its last item.
    ASSERT_TRUE(Act(Pad(0, "a"), "Screen shown on layer 2")) << Log();
    ASSERT_TRUE(SelectByPad(0, 0, 4)) << Log();
    ASSERT_TRUE(Act(Pad(0, "a"), "Network mode 3 is current")) << Log();
    ASSERT_TRUE(Settled("Network mode 3 is current", "Screen shown on layer 4")) << Log(); // the bike class
    // Street bikes: their courses are the shortest.
    ASSERT_TRUE(SelectByPad(0, 0, 1)) << Log();
    ASSERT_TRUE(Act(Pad(0, "a"), "Hosting: bike class 1")) << Log();
    ASSERT_TRUE(Settled("Hosting: bike class 1", "Screen shown on layer")) << Log();
    ASSERT_TRUE(Act(Pad(0, "a"), "Hosting: game type 0")) << Log();
    // Each player picks his own rider in sign-on order: the keyboard's first, then the pads'.
    ASSERT_TRUE(Settled("Hosting: game type 0", "Screen shown on layer")) << Log();
    ASSERT_TRUE(Act(Key("Return"), "Hosting: player 0 rides")) << Log();
    for (int pad = 0; pad < players - 1; ++pad)
    {
        const std::string picked = "Hosting: player " + std::to_string(pad) + " rides";
        ASSERT_TRUE(Settled(picked.c_str(), "Screen shown on layer")) << Log();
        ASSERT_TRUE(Act(Pad(pad, "a"), "Hosting: player " + std::to_string(pad + 1) + " rides")) << Log();
    }
    const std::string lobby = "Lobby: " + std::to_string(players) + " players";
    const std::string lastPick = "Hosting: player " + std::to_string(players - 1) + " rides";
    ASSERT_TRUE(Settled(lastPick.c_str(), "Screen shown on layer")) << Log(); // the track
    const std::string lobbyShown = "Lobby shown with " + std::to_string(players) + " players";
    ASSERT_TRUE(ActOnAnyPad(players - 1, "a", lobby)) << Log();
    ASSERT_TRUE(Await(lobbyShown, Log().rfind(lobby))) << Log();
    const std::string suffix = std::to_string(players) + "_players.png";
    ASSERT_NO_FATAL_FAILURE(SavePicture(mRunning.mStderr, "split_screen_lobby_" + suffix));

    const size_t start = Log().size();
    ASSERT_TRUE(ActOnAnyPad(players - 1, "a", "Starting the session's race 1")) << Log();
    // The race is on once the pad's start pauses it, which a loaded machine takes minutes to reach; it runs
    // on for the picture of every view.
    bool onTheWay = false;
    for (int attempt = 0; attempt < 80 && !onTheWay; ++attempt)
    {
        Send(Pad(0, "start"));
        onTheWay = Await("Race paused", start, 3);
    }
    ASSERT_TRUE(onTheWay) << Log();
    ASSERT_TRUE(Act(Pad(0, "start"), "Race runs on")) << Log();
    // A few seconds on, for a picture of the bikes under way.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ASSERT_NO_FATAL_FAILURE(SavePicture(mRunning.mStderr, "split_screen_race_" + suffix));
    const size_t ranOn = Log().rfind("Race runs on at frame ");
    ASSERT_TRUE(PauseByPad(mRunning)) << Log();
    const size_t paused = Log().rfind("Race paused at frame ");
    EXPECT_GT(std::stoi(Log().substr(paused + 21)), std::stoi(Log().substr(ranOn + 22))) << "the race never ran";
    ASSERT_TRUE(Settled("Race paused")) << Log();
    if (players > 2)
    {
        ASSERT_TRUE(SelectByPad(0, 0, 2)) << Log();                      // Quit Race
        ASSERT_TRUE(Act(Pad(0, "a"), "Screen shown on layer")) << Log(); // the question
        const size_t left = Log().size();
        ASSERT_TRUE(Act(Pad(0, "a"), "Entered the menus")) << Log();
        ASSERT_TRUE(Await(lobbyShown, left)) << Log();
        ASSERT_TRUE(ActOnAnyPad(players - 1, "b", "Screen shown on layer")) << Log(); // the question
        ASSERT_TRUE(ActOnAnyPad(players - 1, "a", "No network mode is current")) << Log();
        Send("quit");
        EXPECT_EQ(Finish(mRunning, 60).mExit, 0);
        return;
    }
    ASSERT_TRUE(Act(Pad(0, "start"), "Race runs on")) << Log();

    // The lap is ridden to its end, the results come in and lead back to the lobby.
    ASSERT_TRUE(Await("Race results shown", start, 240)) << Log();
    const size_t shown = Log().find("Race results shown", start);
    ASSERT_TRUE(Await("Screen shown on layer", shown)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_NO_FATAL_FAILURE(SavePicture(mRunning.mStderr, "split_screen_results_" + suffix));
    // The results take the press of any player: the keyboard's, then each pad's in turn.
    for (int press = 0; press < 10 && Log().find("Entered the menus", shown) == std::string::npos; ++press)
    {
        Send(press % players == 0 ? Key("Return") : Pad(press % players - 1, "a"));
        Await("Entered the menus", shown, 5);
    }
    // A first race on new profiles may leave best-time notices over the lobby: each is answered once.
    size_t answered = shown;
    for (int wait = 0; wait < 6 && !Await(lobbyShown, shown, 10); ++wait)
        if (const size_t notice = Log().find("Notice: ", answered); notice != std::string::npos)
        {
            Send(Key("Return"));
            answered = notice + 1;
        }
    ASSERT_TRUE(Await(lobbyShown, shown)) << Log();
    // The session's table took the race's results: the lobby's rows give the players points.
    const std::string rows = Log().substr(shown);
    const std::regex row("Lobby row (\\d+): \\d*   [^ ]+   (\\d+)   ");
    std::map<int, int> points;
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it)
        points[std::stoi((*it)[1])] = std::stoi((*it)[2]);
    EXPECT_EQ(int(points.size()), players) << rows;
    int total = 0;
    for (const auto& [index, value] : points)
        total += value;
    EXPECT_GT(total, 0) << rows;
    ASSERT_NO_FATAL_FAILURE(SavePicture(mRunning.mStderr, "split_screen_lobby_after_" + suffix));

    // Leaving the lobby ends the session and the mode.
    ASSERT_TRUE(ActOnAnyPad(players - 1, "b", "Screen shown on layer")) << Log(); // the question
    ASSERT_TRUE(ActOnAnyPad(players - 1, "a", "No network mode is current")) << Log();
    Send("quit");
    const sResult result = Finish(mRunning, 60);
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

INSTANTIATE_TEST_SUITE_P(TwoAndFour, SplitScreenWindowTest, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Players";
                         });

} // namespace
