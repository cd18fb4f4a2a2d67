#pragma once
// The game in a child process with a real window, walked through its menus by keys and the software pad.
#include "../e2e/in_process_game.h"
#include "../e2e/window_keys.h"
#include "../e2e/window_program.h"

namespace KorvanTest
{

class cMenuWindowTest : public cWindowTest<cInProcessGameTest>
{
protected:
    /// Waits for the game's window and title, accepts the title and waits for the sign-on to come in;
    /// the window's id, or "" when any of them never came (the log then says why).
    std::string EnterSignOn(const sRunning& running)
    {
        if (running.mPid <= 0)
            return "";
        const std::string window = AwaitWindow(running.mPid);
        if (window.empty() || !AwaitLog(running.mStderr, "Title shown", 0, 120) ||
            !PressKeyAwaiting(window, "Return", running.mStderr, "Entered the menus") ||
            !AwaitLog(running.mStderr, "Screen shown on layer 2", 0, 60))
            return "";
        return window;
    }
    /// Presses the pad's start until the race pauses: while the starting grid shows, start skips it.
    bool PauseByPad(const sRunning& running)
    {
        for (int attempt = 0; attempt < 40; ++attempt)
        {
            const size_t before = ReadFile(running.mStderr).size();
            Send("press start");
            if (AwaitLog(running.mStderr, "Race paused", before, 3))
                return true;
        }
        return false;
    }
};

} // namespace KorvanTest
