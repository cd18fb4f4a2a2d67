// The pause menu in a real window, driven by a pad: the game runs in a child of this test, which plugs a
// software pad into it and presses its buttons when the test asks through a pipe.
#include "../platform/virtual_pad.h"
#include "pc/start_up.h"
#include "race_program.h"
#include "window_keys.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace
{

using namespace KorvanTest;

// One command a line on the pipe: "plug", "quit", or "press BUTTON" with a button name of the pad's layout.
void ServeCommands(int fd)
{
    FILE* in = fdopen(fd, "r");
    std::unique_ptr<cVirtualPad> pad;
    char line[64];
    while (in && std::fgets(line, sizeof line, in))
    {
        line[std::strcspn(line, "\n")] = '\0';
        if (std::strcmp(line, "plug") == 0)
            pad = std::make_unique<cVirtualPad>();
        else if (std::strcmp(line, "quit") == 0)
        {
            // The orderly way out, as closing the window does.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        else if (std::strncmp(line, "press ", 6) == 0 && pad)
        {
            const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(line + 6);
            pad->SetButton(button, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
            pad->SetButton(button, false);
        }
    }
}

class PadWindowTest : public cRaceProgramTest
{
protected:
    void SetUp() override
    {
        cRaceProgramTest::SetUp();
        ASSERT_TRUE(mDisplay.IsRunning());
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    void TearDown() override
    {
        if (mCommands >= 0)
            close(mCommands);
        cRaceProgramTest::TearDown();
    }

    /// The game in a child process, which takes pad commands from the returned pipe.
    sRunning StartWithPad(std::vector<std::string> args)
    {
        const fs::path home = mRoot / "home";
        fs::create_directories(home);
        sRunning running;
        running.mStderr = home / "stderr.txt";
        args.insert(args.begin(), {"korvan", "--home=" + home.string(), "--data=" + kData.string()});
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return running;
        running.mPid = fork();
        if (running.mPid == 0)
        {
            close(pipeFds[1]);
            const int fd = open(running.mStderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            std::thread(ServeCommands, pipeFds[0]).detach();
            std::vector<const char*> argv;
            for (const std::string& a : args)
                argv.push_back(a.c_str());
            argv.push_back(nullptr);
            _exit(RunGame(int(argv.size()) - 1, argv.data()));
        }
        close(pipeFds[0]);
        mCommands = pipeFds[1];
        return running;
    }

    void Send(const std::string& command)
    {
        const std::string line = command + "\n";
        ASSERT_EQ(write(mCommands, line.data(), line.size()), ssize_t(line.size()));
    }

    /// Presses a pad button and waits until the log shows text after what it held before; a press that a
    /// slow step missed is made again, at most three times.
    bool PressAwaiting(const char* button, const fs::path& log, const std::string& text)
    {
        const size_t before = ReadFile(log).size();
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            Send(std::string("press ") + button);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < end)
            {
                const std::string output = ReadFile(log);
                if (output.size() > before && output.find(text, before) != std::string::npos)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return false;
    }

    void Press(const char* button)
    {
        Send(std::string("press ") + button);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    }

    cPrivateDisplay mDisplay;
    int mCommands = -1;
};

TEST_F(PadWindowTest, ThePadsStartPausesAndItsButtonsRestartTheRace)
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    if (!SDL_VERSION_ATLEAST(2, 24, 0) ||
        SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) < SDL_VERSIONNUM(2, 24, 0))
        GTEST_SKIP() << "software pads need SDL 2.24";
    // The rider is on the pad's port: pad slot 0 serves port 1.
    const sRunning running = StartWithPad(
        {"--unattended", "--verbose", "--quit-at=100000", "main/start_mode=game", "game/mode=quick_race",
         "game/track=ashford", "game/numlaps=3", "game/phase/scenery=off", "game/phase/prerace_cutscene=off",
         "game/phase/starting_grid=off", "game/phase/spin_camera=off", "game/phase/starting_lights=off",
         "gamedata/bike/0/type=human", "gamedata/bike/0/player_number=1", "gamedata/bike/1/type=ai"});
    ASSERT_GT(running.mPid, 0);
    const std::string window = AwaitWindow(running.mPid);
    ASSERT_FALSE(window.empty()) << ReadFile(running.mStderr);
    Send("plug");
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // A press is held across a whole game step: on a busy machine a step takes a large part of a second.
    ASSERT_TRUE(PressAwaiting("start", running.mStderr, "Race paused")) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressAwaiting("b", running.mStderr, "Race runs on")) << ReadFile(running.mStderr);
    ASSERT_TRUE(PressAwaiting("start", running.mStderr, "Race paused")) << ReadFile(running.mStderr);
    Press("dpdown");                                                                                // Restart Race
    ASSERT_TRUE(PressAwaiting("a", running.mStderr, "Screen shown")) << ReadFile(running.mStderr);  // the question
    ASSERT_TRUE(PressAwaiting("a", running.mStderr, "Race restarts")) << ReadFile(running.mStderr); // yes
    Send("quit");

    const sResult result = Finish(running, 60);
    if (const std::string missing = MissingRaceFile(result); !missing.empty())
        GTEST_SKIP() << "the game data lacks " << missing;
    EXPECT_EQ(result.mExit, 0) << result.mStderr;
}

} // namespace
