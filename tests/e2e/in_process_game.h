#pragma once
// The game run from this test program in a child process, so that the test can reach inside it: the child
// takes commands, one a line, from a pipe on a thread of its own. "plug" plugs another software pad in and
// says so once the game has opened it ("plug same": one of the same model as the last one plugged);
// "unplug" pulls a pad out and "replug" plugs it back in; a command for a pad goes to the first one plugged, or to the
// Nth (from 0) when it starts with "pad N ". "press BUTTON" presses one of its buttons (named as in the pad's layout)
// until the game has it, "hold BUTTON MS" holds it down for MS milliseconds, as a rider holds the throttle, "axis AXIS
// VALUE" sets one of its sticks or triggers (named as in the pad's layout, -32768..32767) until the next such line,
// "quit" closes the game as closing its window does, "rumbled" says how many motor requests the pad has had, "shot"
// asks for a screenshot of the next picture; any other line goes to the test's own handler.
#include "../platform/virtual_pad.h"
#include "game/render/screenshot.h"
#include "pc/start_up.h"
#include "race_program.h"

#include <SDL.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>
#include <vector>

namespace KorvanTest
{

/// Runs in the child, on the command thread.
using GameCommandHandler = void (*)(const char* line);

inline void ServeGameCommands(int fd, GameCommandHandler handler)
{
    FILE* in = fdopen(fd, "r");
    std::vector<std::unique_ptr<cVirtualPad>> pads;
    std::vector<uint16_t> products;
    char whole[256];
    while (in && std::fgets(whole, sizeof whole, in))
    {
        whole[std::strcspn(whole, "\n")] = '\0';
        const char* line = whole;
        size_t chosen = 0;
        if (int n = 0, used = 0; std::sscanf(line, "pad %d %n", &n, &used) == 1 && used > 0 && n >= 0)
        {
            chosen = size_t(n);
            line += used;
        }
        cVirtualPad* pad = chosen < pads.size() ? pads[chosen].get() : nullptr;
        if (std::strcmp(line, "plug") == 0 || std::strcmp(line, "plug same") == 0)
        {
            // Each pad its own product unless asked, so that the system and the game never take two for one
            // device by chance.
            if (line[4] == '\0' || products.empty())
                products.push_back(uint16_t(0x0b0c + products.size()));
            else
                products.push_back(products.back());
            pads.push_back(std::make_unique<cVirtualPad>(products.back()));
            if (pads.back()->AwaitOpened())
                std::fprintf(stderr, "The software pad is open in the game\n");
        }
        else if (std::strcmp(line, "unplug") == 0 && pad)
            pad->Unplug();
        else if (std::strcmp(line, "replug") == 0 && pad)
        {
            pad->Plug();
            if (pad->AwaitOpened())
                std::fprintf(stderr, "The software pad is open in the game\n");
        }
        else if (std::strcmp(line, "quit") == 0)
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        else if (std::strcmp(line, "shot") == 0)
            RequestScreenshot();
        else if (std::strcmp(line, "rumbled") == 0 && pad)
            std::fprintf(stderr, "The software pad has had %d rumble requests\n", pad->mRumbleCount.load());
        else if (std::strncmp(line, "hold ", 5) == 0 && pad)
        {
            char name[64] = {};
            int holdMs = 0;
            std::sscanf(line + 5, "%63s %d", name, &holdMs);
            const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name);
            pad->SetButton(button, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(holdMs, 1, 10000)));
            pad->SetButton(button, false);
        }
        else if (std::strncmp(line, "axis ", 5) == 0 && pad)
        {
            char name[64] = {};
            int value = 0;
            std::sscanf(line + 5, "%63s %d", name, &value);
            pad->SetAxis(SDL_GameControllerGetAxisFromString(name), int16_t(std::clamp(value, -32768, 32767)));
        }
        else if (std::strncmp(line, "press ", 6) == 0 && pad)
        {
            // Held until the game's events hold the press, then let go: it counts once, whatever the
            // machine's speed, and never long enough to repeat.
            char name[64] = {};
            std::sscanf(line + 6, "%63s", name);
            if (!pad->Tap(SDL_GameControllerGetButtonFromString(name)))
                std::fprintf(stderr, "The pad's %s press was not seen\n", name);
        }
        else if (handler)
            handler(line);
    }
}

// "key NAME" presses a key of the game's keyboard. The headless menus take a thousand steps a second and
// repeat a key held for 32 of them. The press and its release go into the event queue in one call, under
// the queue's lock: pushed one by one, the game's loop could drain the press, find the queue empty and run
// a whole frame of steps with the key down before it saw the release, long enough on a loaded machine for
// the key to repeat and the menu to take it twice. Taken in one drain, the input counts the pair as one
// press, however fast or slow the copy runs.
inline void KeyInGame(const char* line)
{
    // "text WORD" types the word, as the window system hands typed letters to the game.
    if (std::strncmp(line, "text ", 5) == 0)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", line + 5);
        if (SDL_PushEvent(&event) != 1)
            std::fprintf(stderr, "The text %s did not reach the game's events\n", line + 5);
        return;
    }
    if (std::strncmp(line, "key ", 4) != 0)
        return;
    const SDL_Scancode code = SDL_GetScancodeFromName(line + 4);
    if (code == SDL_SCANCODE_UNKNOWN)
    {
        std::fprintf(stderr, "No key is called %s\n", line + 4);
        return;
    }
    SDL_Event events[2]{};
    for (SDL_Event& event : events)
    {
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    }
    events[0].type = SDL_KEYDOWN;
    events[0].key.state = SDL_PRESSED;
    events[1].type = SDL_KEYUP;
    events[1].key.state = SDL_RELEASED;
    if (SDL_PeepEvents(events, 2, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 2)
        std::fprintf(stderr, "The key %s did not reach the game's events\n", line + 4);
}

/// Runs the game with the words (the program's name first) in a child process that goes with the test,
/// its stderr into the log, its commands served from a pipe; returns the pipe's writing end (-1 on failure).
inline int ForkGame(const std::vector<std::string>& args, const fs::path& log, GameCommandHandler handler, pid_t& pid)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    pid = fork();
    if (pid == 0)
    {
        // The game goes with the test, whatever ends the test.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(pipeFds[1]);
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        std::thread(ServeGameCommands, pipeFds[0], handler).detach();
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        _exit(RunGame(int(argv.size()) - 1, argv.data()));
    }
    close(pipeFds[0]);
    return pipeFds[1];
}

class cInProcessGameTest : public cRaceProgramTest
{
protected:
    void TearDown() override
    {
        if (mCommands >= 0)
            close(mCommands);
        cRaceProgramTest::TearDown();
    }

    /// The game in a child process with the options and words; its home folder is new.
    sRunning StartInProcess(std::vector<std::string> args, GameCommandHandler handler = nullptr)
    {
        const fs::path home = mRoot / ("home" + std::to_string(mRuns++));
        fs::create_directories(home);
        sRunning running;
        running.mStderr = home / "stderr.txt";
        mHome = home;
        args.insert(args.begin(), {"korvan", "--home=" + home.string(), "--data=" + mData.string()});
        const int commands = ForkGame(args, running.mStderr, handler, running.mPid);
        if (commands < 0)
            return running;
        if (mCommands >= 0)
            close(mCommands);
        mCommands = commands;
        return running;
    }

    void Send(const std::string& command)
    {
        const std::string line = command + "\n";
        ASSERT_EQ(write(mCommands, line.data(), line.size()), ssize_t(line.size()));
    }

    /// Waits until the log holds text after its first `from` bytes.
    static bool AwaitLog(const fs::path& log, const std::string& text, size_t from, int seconds = 20)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            const std::string output = ReadFile(log);
            if (output.size() > from && output.find(text, from) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    /// Sends the command and waits for its outcome in the log, which a slow machine may take long to reach.
    bool SendAwaiting(const std::string& command, const fs::path& log, const std::string& text)
    {
        const size_t before = ReadFile(log).size();
        Send(command);
        return AwaitLog(log, text, before, 120);
    }

    /// Presses the software pad's button (named as in its layout) and waits for the outcome in the log.
    bool PressPadAwaiting(const char* button, const fs::path& log, const std::string& text)
    {
        return SendAwaiting(std::string("press ") + button, log, text);
    }

    /// A screenshot of the window as it is, kept under the build folder's screen_pictures/ as name.
    void SavePicture(const fs::path& log, const std::string& name)
    {
        const size_t before = ReadFile(log).size();
        Send("shot");
        ASSERT_TRUE(AwaitLog(log, "Screenshot written to", before)) << ReadFile(log);
        std::smatch match;
        const std::string written = ReadFile(log).substr(before);
        ASSERT_TRUE(std::regex_search(written, match, std::regex("Screenshot written to ([^\\n]+)")));
        const fs::path pictures = fs::path(KORVAN_BINARY_DIR) / "screen_pictures";
        fs::create_directories(pictures);
        fs::copy_file(match[1].str(), pictures / name, fs::copy_options::overwrite_existing);
    }

    int mCommands = -1;
    fs::path mHome;
    fs::path mData = kData; ///< The data folder the next game started reads
};

} // namespace KorvanTest
