#pragma once
// The debug console: a telnet-style text console on a TCP port that lists, reads, sets and saves tweak
// variables and passes a few requests to the game. Everything runs on the caller's thread: Poll()
// accepts clients, reads what they sent and runs each complete line, so commands never race the game.
//
// Start-up, after korvan.cfg is loaded:   TweakVar::StartConsoleIfEnabled("exe|");
// Between frames:                         TweakVar::PollConsole();
#include "platform/socket/socket.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace TweakVar
{

/// The figures of the "mem" report: the game heap's free blocks and the system's memory.
struct sMemoryStatus
{
    uint64_t mTotalFree = 0;   ///< Bytes
    uint64_t mLargestFree = 0; ///< Bytes
    uint64_t mFreeBlocks = 0;
    uint64_t mTotalPhysical = 0; ///< Bytes
    uint64_t mFreePhysical = 0;  ///< Bytes
};

/// What the game offers the console. Hooks left empty make their commands report that they are not
/// available (kill without a hook exits the process with code 0).
struct sConsoleHooks
{
    std::function<void()> mScreenshot;            ///< "ss": write a PNG of the next picture into the home folder
    std::function<void()> mVideoMode;             ///< "vmode": reset the video mode
    std::function<void()> mKill;                  ///< "kill", "k": orderly exit with code 0
    std::function<void()> mBikeSetup;             ///< "setupbike"
    std::function<sMemoryStatus()> mMemoryStatus; ///< "mem"
};

class cDebugConsole
{
public:
    static constexpr int kConnections = 3;
    static constexpr size_t kLineBytes = 515;
    static constexpr size_t kNameChars = 79;

    cDebugConsole();
    ~cDebugConsole();

    /// Listens on address ("" or "*" for every address) and port (0: the system picks one).
    bool Start(std::string_view address, int port);
    void Stop();
    bool IsRunning() const { return mListener.IsOpen(); }
    int Port() const;

    /// Where "save", "saveall" and "mem" write: a file-library prefix such as "exe|" that a plain file
    /// name is appended to.
    void SetFolder(std::string folder) { mFolder = std::move(folder); }
    void SetHooks(sConsoleHooks hooks) { mHooks = std::move(hooks); }
    /// How long a client may send nothing before its connection is closed.
    void SetIdleTimeout(std::chrono::milliseconds timeout) { mIdleTimeout = timeout; }
    /// The text of the last "msg".
    const std::string& Message() const { return mMessage; }

    /// Accepts waiting clients, reads their bytes, runs complete lines and sends the answers.
    void Poll();

    /// The full path of path typed in directory; false when the result would exceed kNameChars.
    static bool ResolvePath(std::string_view directory, std::string_view path, std::string& out);

private:
    struct sConnection;
    struct sCommand;
    static const sCommand kCommands[];

    void Accept();
    void Read(sConnection& connection);
    void Flush(sConnection& connection);
    void EndLine(sConnection& connection);
    bool RunLine(sConnection& connection, std::string_view line);
    bool Assign(sConnection& connection, std::string_view line);
    void Print(sConnection& connection, std::string_view text);
    void Prompt(sConnection& connection);
    bool CheckFileName(sConnection& connection, std::string_view name, std::string& path);

    bool Help(sConnection& c, std::string_view argument);
    bool List(sConnection& c, std::string_view argument);
    bool ListRanges(sConnection& c, std::string_view argument);
    bool ChangeDirectory(sConnection& c, std::string_view argument);
    bool Save(sConnection& c, std::string_view argument);
    bool SaveAll(sConnection& c, std::string_view argument);
    bool Memory(sConnection& c, std::string_view argument);
    bool VideoMode(sConnection& c, std::string_view argument);
    bool Screenshot(sConnection& c, std::string_view argument);
    bool BikeSetup(sConnection& c, std::string_view argument);
    bool SendMessage(sConnection& c, std::string_view argument);
    bool Kill(sConnection& c, std::string_view argument);
    bool Quit(sConnection& c, std::string_view argument);
    bool ListWith(sConnection& c, std::string_view argument, bool ranges);
    bool SaveWith(sConnection& c, std::string_view argument, bool all);

    Platform::cSocket mListener;
    sConnection* mConnections;
    std::string mFolder = "exe|";
    std::string mMessage;
    sConsoleHooks mHooks;
    std::chrono::milliseconds mIdleTimeout = std::chrono::minutes(10);
};

/// The game's console, started when the setting "telnet" is true, on "console/address" and
/// "console/port", saving into folder (a file-library prefix). False when it is off or cannot listen.
bool StartConsoleIfEnabled(const std::string& folder = "exe|");
void PollConsole();
void StopConsole();
void SetConsoleHooks(sConsoleHooks hooks);
cDebugConsole& GameConsole();

} // namespace TweakVar
