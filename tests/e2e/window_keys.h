#pragma once
// Real key events for the program's window on the private display. The game reads the keyboard once per
// game step and keeps a key that went down and up between two steps as pressed for the next one, so a press
// is short: a menu repeats a key held for about half a second, and a busy machine that runs steps late would
// take a longer press for two. Keys held for a whole ride are pressed again while it lasts, since the window
// system may drop a held key when the window's focus settles after it appears.
#include "../pc/private_display.h"

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace KorvanTest
{

/// The first visible window of the process, or "" when none shows within the wait (by default about two
/// minutes: a sanitized game beside other tests can take most of a minute to open its window).
inline std::string AwaitWindow(pid_t pid, int tries = 2400)
{
    std::string window;
    for (int i = 0; i < tries && window.empty(); ++i)
    {
        window = ShellOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return window.substr(0, window.find('\n'));
}

/// Presses and releases a key, then leaves the menus time to move.
inline void PressKey(const std::string& window, const char* key)
{
    RunShell("xdotool keydown --window " + window + " " + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    RunShell("xdotool keyup --window " + window + " " + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
}

/// Presses a key and waits until the program's log (its stderr) shows the text after what it held before
/// the press. A press that a slow step missed is made again, at most three times; false when the text never
/// came.
inline bool PressKeyAwaiting(const std::string& window, const char* key, const std::filesystem::path& log,
                             const std::string& text)
{
    const auto read = [&log] {
        std::stringstream out;
        out << std::ifstream(log).rdbuf();
        return out.str();
    };
    const size_t before = read().size();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        PressKey(window, key);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            const std::string output = read();
            if (output.size() > before && output.find(text, before) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return false;
}

/// Holds the keys (a space-separated list) until the process ends or the seconds pass; then releases them.
/// The window is looked up again each time, since the program may open its window again at start-up.
inline void HoldKeysWhileRunning(const std::string& keys, pid_t pid, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string window;
    while (std::chrono::steady_clock::now() < end)
    {
        siginfo_t info{};
        // Looks without reaping, so that the caller still collects the exit status.
        if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            break;
        if (const std::string shown = AwaitWindow(pid, 1); !shown.empty())
            window = shown;
        if (!window.empty())
            RunShell("xdotool keydown --window " + window + " " + keys + " 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (!window.empty())
        RunShell("xdotool keyup --window " + window + " " + keys + " 2>/dev/null");
    // A key sent while the window had the focus went down on the display's own keyboard, and the display
    // outlives the program: it is let go there too, or the next program on the display would start with it
    // held and never see it pressed.
    RunShell("xdotool keyup " + keys + " 2>/dev/null");
}

} // namespace KorvanTest
