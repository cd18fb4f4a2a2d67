#pragma once

// A display server of the test's own, so that tests running side by side do not take each other's
// keyboard focus. DISPLAY points at it while it lives.

#include <string>

namespace KorvanTest
{

class cPrivateDisplay
{
public:
    cPrivateDisplay();
    ~cPrivateDisplay();
    cPrivateDisplay(const cPrivateDisplay&) = delete;
    cPrivateDisplay& operator=(const cPrivateDisplay&) = delete;

    bool IsRunning() const { return mPid > 0; }
    const std::string& Name() const { return mName; }

private:
    int mPid = -1;
    std::string mName;
    std::string mOldDisplay;
    bool mHadDisplay = false;
};

/// Runs a command line through the shell with DISPLAY set; returns its exit code.
int RunShell(const std::string& command);

/// Runs a command line and returns what it printed (trailing line break removed).
std::string ShellOutput(const std::string& command);

} // namespace KorvanTest
