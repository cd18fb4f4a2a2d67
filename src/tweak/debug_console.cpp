#include "tweak/debug_console.h"

#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"
#include "tweak/settings_file.h"
#include "tweak/string_tweak_variable.h"
#include "tweak/tweak_text.h"
#include "tweak/tweak_variable.h"

#include "core/debug_output.h"
#include "storage/files/folder/folder_factory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace TweakVar
{
namespace
{

constexpr const char* kYellow = "\x1b[1;33m";
constexpr const char* kGrey = "\x1b[1;30m";
constexpr const char* kGreen = "\x1b[0;32m";
constexpr const char* kRed = "\x1b[1;31m";
constexpr const char* kCyan = "\x1b[1;36m";
constexpr const char* kReset = "\x1b[0m";

/// Output waiting for a client that reads slowly; a client that lets more pile up is dropped.
constexpr size_t kMaxPendingOutput = 4u << 20;

BoolTweakVariable gTelnet(false, "telnet");
IntTweakVariable gConsolePort(23, "console/port", 0, 65535);
StringTweakVariable<80> gConsoleAddress("", "console/address");

// Where a variable stands in the console's tree: a name that begins with "/" stands where it would without it.
std::string_view TreeName(const TweakVariable* variable)
{
    std::string_view name = variable->Name();
    if (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    return name;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && ComparePaths(text.substr(0, prefix.size()), prefix) == 0;
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && TweakText::IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimEnd(std::string_view text)
{
    while (!text.empty() && TweakText::IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Red(std::string_view text)
{
    return std::string(kRed).append(text).append(kGreen).append("\n");
}

} // namespace

struct cDebugConsole::sConnection
{
    Platform::cSocket mSocket;
    std::string mDirectory;
    std::string mPrevious;
    char mLine[kLineBytes];
    size_t mLength = 0;
    bool mOverlong = false;
    bool mClosing = false;
    bool mTimedOut = false;
    std::string mOutput;
    std::chrono::steady_clock::time_point mLastHeard;
};

struct cDebugConsole::sCommand
{
    const char* mName;
    bool (cDebugConsole::*mHandler)(sConnection&, std::string_view);
    const char* mHelp;
};

const cDebugConsole::sCommand cDebugConsole::kCommands[] = {
    {"help", &cDebugConsole::Help, "display a list of commands"},
    {"ls", &cDebugConsole::List, "list variables and their values"},
    {"range", &cDebugConsole::ListRanges, "list variables, including ranges"},
    {"cd", &cDebugConsole::ChangeDirectory, "change the current directory"},
    {"save", &cDebugConsole::Save, "save modified variable settings (optional filename)"},
    {"saveall", &cDebugConsole::SaveAll, "save all variable settings (optional filename)"},
    {"mem", &cDebugConsole::Memory, "display memory usage (optional filename)"},
    {"vmode", &cDebugConsole::VideoMode, "reset the video mode"},
    {"ss", &cDebugConsole::Screenshot, "take a screenshot"},
    {"setupbike", &cDebugConsole::BikeSetup, "request bike setup from tweaked data"},
    {"msg", &cDebugConsole::SendMessage, "print a message to the screen"},
    {"kill", &cDebugConsole::Kill, "kill (instant abort) the game"},
    {"k", &cDebugConsole::Kill, "kill (instant abort) the game"},
    {"quit", &cDebugConsole::Quit, "close the telnet connection"},
    {"exit", &cDebugConsole::Quit, "close the telnet connection"},
    {"bye", &cDebugConsole::Quit, "close the telnet connection"},
    {"q", &cDebugConsole::Quit, "close the telnet connection"},
};

cDebugConsole::cDebugConsole() : mConnections(new sConnection[kConnections]) {}

cDebugConsole::~cDebugConsole()
{
    Stop();
    delete[] mConnections;
}

bool cDebugConsole::Start(std::string_view address, int port)
{
    Stop();
    Platform::sSocketAddress bind;
    if (!Platform::ParseSocketHost(address, bind.mHost) || port < 0 || port > 65535)
        return false;
    bind.mPort = static_cast<uint16_t>(port);
    if (!mListener.Open(Platform::cSocket::eKind::Stream) || !mListener.Bind(bind) || !mListener.Listen(3) ||
        !mListener.SetBlocking(false))
    {
        mListener.Close();
        return false;
    }
    return true;
}

void cDebugConsole::Stop()
{
    mListener.Close();
    for (int i = 0; i < kConnections; ++i)
        mConnections[i] = sConnection{};
}

int cDebugConsole::Port() const
{
    return mListener.IsOpen() ? mListener.LocalAddress().mPort : 0;
}

void cDebugConsole::Poll()
{
    if (!mListener.IsOpen())
        return;
    Accept();
    for (int i = 0; i < kConnections; ++i)
    {
        sConnection& c = mConnections[i];
        if (!c.mSocket.IsOpen())
            continue;
        if (!c.mClosing)
            Read(c);
        // A client that says nothing for long gives its slot up, so idle clients cannot hold them all.
        if (c.mSocket.IsOpen() && !c.mClosing && std::chrono::steady_clock::now() - c.mLastHeard > mIdleTimeout)
        {
            Print(c, Red("Idle too long, closing"));
            c.mClosing = true;
            c.mTimedOut = true;
        }
        Flush(c);
    }
}

void cDebugConsole::Accept()
{
    for (int i = 0; i < kConnections; ++i)
    {
        sConnection& c = mConnections[i];
        if (c.mSocket.IsOpen())
            continue;
        Platform::cSocket socket = mListener.Accept();
        if (!socket.IsOpen())
            return;
        socket.SetBlocking(false);
        c = sConnection{};
        c.mSocket = std::move(socket);
        c.mLastHeard = std::chrono::steady_clock::now();
        c.mDirectory.assign(1, '/');
        Print(c, std::string("\n") + kYellow + "Korvan - PC (build #1, final)" + kReset + "\n\n");
        Prompt(c);
    }
}

void cDebugConsole::Read(sConnection& c)
{
    char bytes[1024];
    // Lines run one at a time; a client sending without pause is read in bounded portions per poll.
    for (int portion = 0; portion < 64 && !c.mClosing; ++portion)
    {
        size_t received = 0;
        Platform::cSocket::eIo result = c.mSocket.Receive(bytes, sizeof bytes, received);
        if (result == Platform::cSocket::eIo::WouldBlock)
            return;
        if (result == Platform::cSocket::eIo::Closed || (result == Platform::cSocket::eIo::Done && received == 0))
        {
            // The client has finished sending: what it sent, a last line without its end included, is
            // answered before the connection ends.
            if (c.mLength > 0 || c.mOverlong)
                EndLine(c);
            c.mClosing = true;
            return;
        }
        if (result != Platform::cSocket::eIo::Done)
        {
            c = sConnection{};
            return;
        }
        c.mLastHeard = std::chrono::steady_clock::now();
        for (size_t i = 0; i < received && !c.mClosing; ++i)
        {
            unsigned char byte = static_cast<unsigned char>(bytes[i]);
            // Telnet negotiations (three bytes, the first 255) at the start of a line are dropped.
            if (c.mLength == 2 && c.mLine[0] == 3)
            {
                c.mLength = 0;
                continue;
            }
            if (byte == '\r' || byte == '\n')
            {
                EndLine(c);
                continue;
            }
            if (c.mLength + 1 >= kLineBytes)
            {
                c.mOverlong = true;
                continue;
            }
            c.mLine[c.mLength++] = static_cast<char>(byte >= 128 ? 3 : byte);
        }
    }
}

void cDebugConsole::EndLine(sConnection& c)
{
    if (c.mOverlong)
    {
        c.mOverlong = false;
        c.mLength = 0;
        Print(c, Red("Line too long, discarded"));
        Prompt(c);
        return;
    }
    if (c.mLength == 0)
        return;
    std::string line(c.mLine, c.mLength);
    c.mLength = 0;
    Print(c, kGreen);
    bool keep = RunLine(c, line);
    Print(c, kReset);
    if (keep)
        Prompt(c);
    else
        c.mClosing = true;
}

void cDebugConsole::Flush(sConnection& c)
{
    while (!c.mOutput.empty())
    {
        size_t sent = 0;
        Platform::cSocket::eIo result = c.mSocket.Send(c.mOutput.data(), c.mOutput.size(), sent);
        if (result == Platform::cSocket::eIo::WouldBlock)
            break;
        if (result != Platform::cSocket::eIo::Done)
        {
            c = sConnection{};
            return;
        }
        c.mOutput.erase(0, sent);
    }
    if (c.mOutput.size() > kMaxPendingOutput)
    {
        c = sConnection{};
        return;
    }
    if (c.mClosing && c.mOutput.empty())
    {
        // The client sees the end of the stream and closes; the connection is freed then, or on the
        // next read when the client has gone.
        c.mSocket.ShutdownSend();
        size_t received = 0;
        char byte;
        Platform::cSocket::eIo result = c.mSocket.Receive(&byte, 1, received);
        // A client timed out is not waited for: its slot is free at once.
        if (result != Platform::cSocket::eIo::WouldBlock || c.mTimedOut)
            c = sConnection{};
    }
}

void cDebugConsole::Print(sConnection& c, std::string_view text)
{
    for (char ch : text)
    {
        if (ch == '\n')
            c.mOutput += "\r\n";
        else
            c.mOutput += ch;
    }
}

void cDebugConsole::Prompt(sConnection& c)
{
    Print(c, std::string("\n") + kGrey + c.mDirectory + ":" + kReset + " ");
}

bool cDebugConsole::RunLine(sConnection& c, std::string_view line)
{
    for (const sCommand& command : kCommands)
    {
        std::string_view name = command.mName;
        if (!StartsWithNoCase(line, name))
            continue;
        if (line.size() > name.size() && !TweakText::IsBlank(line[name.size()]))
            continue;
        return (this->*command.mHandler)(c, SkipBlanks(line.substr(name.size())));
    }
    if (!Assign(c, line))
        Print(c, std::string(kRed) + "Unknown command. Type 'help' for a list of options. " + kGreen + "\n");
    return true;
}

bool cDebugConsole::Assign(sConnection& c, std::string_view line)
{
    std::string_view value;
    size_t equals = line.find('=');
    if (equals != std::string_view::npos)
    {
        std::string_view name = TrimEnd(line.substr(0, equals));
        if (name.size() > kNameChars)
        {
            Print(c, Red("Variable name too long"));
            return true;
        }
        c.mPrevious = name;
        value = SkipBlanks(line.substr(equals + 1));
    }
    else
    {
        char first = line.empty() ? 0 : line.front();
        bool valueLike = (first >= '0' && first <= '9') ||
                         (TweakText::LowerAscii(first) >= 'a' && TweakText::LowerAscii(first) <= 'z') || first == '-' ||
                         first == '.';
        if (c.mPrevious.empty() || !valueLike)
            return false;
        value = line;
    }
    std::string path;
    TweakVariable* variable = nullptr;
    if (ResolvePath(c.mDirectory, c.mPrevious, path))
    {
        std::string_view key = std::string_view(path).substr(1);
        uint32_t count = VariableCount();
        for (uint32_t i = 0; i < count && !variable; ++i)
            if (ComparePaths(key, TreeName(VariableAt(i))) == 0)
                variable = VariableAt(i);
    }
    if (!variable)
    {
        Print(c, Red(c.mPrevious + ": no such variable"));
        return true;
    }
    variable->SetFromText(std::string(value).c_str(), true);
    std::string text;
    variable->FormatValue(text);
    Print(c, c.mPrevious + " = " + text + "\n");
    return true;
}

bool cDebugConsole::ResolvePath(std::string_view directory, std::string_view path, std::string& out)
{
    if (path.empty())
        out = directory;
    else if (path.front() == '/')
        out = path;
    else
    {
        out = directory;
        out += '/';
        out += path;
    }
    if (out.size() > kNameChars)
        return false;
    for (size_t at; (at = out.find("//")) != std::string::npos;)
        out.erase(at, 1);
    for (size_t at; (at = out.find("/..")) != std::string::npos;)
    {
        size_t start = at == 0 ? 0 : out.rfind('/', at - 1);
        if (start == std::string::npos)
            start = 0;
        out.erase(start, at + 3 - start);
    }
    if (out.empty())
        out.assign(1, '/');
    return true;
}

bool cDebugConsole::Help(sConnection& c, std::string_view)
{
    char line[160];
    for (const sCommand& command : kCommands)
    {
        std::snprintf(line, sizeof line, "%-16s - %s\n", command.mName, command.mHelp);
        Print(c, line);
    }
    Print(c, "<var>=<value>    - set a variable\n");
    Print(c, "<value>          - change the previous variable\n");
    return true;
}

bool cDebugConsole::List(sConnection& c, std::string_view argument)
{
    return ListWith(c, argument, false);
}

bool cDebugConsole::ListRanges(sConnection& c, std::string_view argument)
{
    return ListWith(c, argument, true);
}

bool cDebugConsole::ListWith(sConnection& c, std::string_view argument, bool ranges)
{
    std::string directory;
    if (!ResolvePath(c.mDirectory, argument, directory))
    {
        Print(c, Red("Path too long"));
        return true;
    }
    std::string_view prefix = std::string_view(directory).substr(1);
    std::set<std::string, std::less<>> shown;
    std::string value;
    std::string range;
    uint32_t count = VariableCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        TweakVariable* variable = VariableAt(i);
        std::string_view name = TreeName(variable);
        if (!prefix.empty())
        {
            if (!StartsWithNoCase(name, prefix))
                continue;
            if (name.size() > prefix.size() && name[prefix.size()] != '/')
                continue;
        }
        std::string_view rest = name.substr(prefix.size());
        if (!rest.empty() && rest.front() == '/')
            rest.remove_prefix(1);
        size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
        {
            variable->FormatValue(value);
            std::string line(rest);
            line += " = ";
            if (ranges)
            {
                variable->FormatRange(range);
                line += value;
                size_t width = rest.size() < 32 ? 32 - rest.size() : 0;
                if (value.size() < width)
                    line.append(width - value.size(), ' ');
                line += " " + range;
            }
            else
                line += value;
            Print(c, line + "\n");
            continue;
        }
        std::string component(rest.substr(0, slash));
        if (shown.insert(component).second)
            Print(c, std::string(kCyan) + component + "/" + kGreen + "\n");
    }
    return true;
}

bool cDebugConsole::ChangeDirectory(sConnection& c, std::string_view argument)
{
    std::string directory;
    if (!ResolvePath(c.mDirectory, argument, directory))
    {
        Print(c, Red("Path too long"));
        return true;
    }
    bool exists = directory == "/";
    std::string prefix = directory.substr(1) + "/";
    uint32_t count = VariableCount();
    for (uint32_t i = 0; i < count && !exists; ++i)
        exists = StartsWithNoCase(TreeName(VariableAt(i)), prefix);
    if (exists)
        c.mDirectory = directory;
    else
        Print(c, Red(directory + ": no such directory"));
    return true;
}

// Only a plain name in the home folder: no separators, "..", "|" or leading dot, never a program and
// never a file the game keeps there itself (the instance locks, the controls, the stored values, the log).
bool cDebugConsole::CheckFileName(sConnection& c, std::string_view name, std::string& path)
{
    bool plain = !name.empty() && name.size() <= kNameChars && name.front() != '.' &&
                 name.find_first_of("/\\|:") == std::string_view::npos && name.find("..") == std::string_view::npos;
    for (char ch : name)
        plain = plain && static_cast<unsigned char>(ch) >= 32 && ch != 127;
    for (const char* own : {"korvan", "launcher", "korvan-datagen", "korvangame.lock", "korvanlaunch.lock",
                            "controls.cfg", "korvan.values", "korvan.log"})
        plain = plain && ComparePaths(name, own) != 0;
    path = mFolder + std::string(name);
    if (plain)
    {
        std::error_code error;
        auto status = std::filesystem::status(VesNativePath(path.c_str()), error);
        bool executable = !error && std::filesystem::is_regular_file(status) &&
                          (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
        plain = !executable && !std::filesystem::is_directory(status);
    }
    if (!plain)
        Print(c, Red(std::string(name) + ": not a plain file name in the game folder"));
    return plain;
}

bool cDebugConsole::Save(sConnection& c, std::string_view argument)
{
    return SaveWith(c, argument, false);
}

bool cDebugConsole::SaveAll(sConnection& c, std::string_view argument)
{
    return SaveWith(c, argument, true);
}

bool cDebugConsole::SaveWith(sConnection& c, std::string_view argument, bool all)
{
    std::string name = argument.empty() ? std::string("korvan.cfg") : std::string(TrimEnd(argument));
    std::string path;
    if (!CheckFileName(c, name, path))
        return true;
    Print(c, std::string(all ? "Saving all settings to " : "Saving modified settings to ") + name + "\n");
    if (!SaveSettingsFile(path, all))
        Print(c, Red(name + ": could not be written"));
    return true;
}

bool cDebugConsole::Memory(sConnection& c, std::string_view argument)
{
    if (!mHooks.mMemoryStatus)
    {
        Print(c, Red("No memory report in this build"));
        return true;
    }
    sMemoryStatus status = mHooks.mMemoryStatus();
    char line[160];
    std::string report;
    std::snprintf(line, sizeof line, "Total free memory:\t%llu (%lluk)\n",
                  static_cast<unsigned long long>(status.mTotalFree),
                  static_cast<unsigned long long>(status.mTotalFree / 1024));
    report += line;
    std::snprintf(line, sizeof line, "Largest free block:\t%llu (%lluk)\n",
                  static_cast<unsigned long long>(status.mLargestFree),
                  static_cast<unsigned long long>(status.mLargestFree / 1024));
    report += line;
    std::snprintf(line, sizeof line, "Number of blocks:\t%llu\n", static_cast<unsigned long long>(status.mFreeBlocks));
    report += line;
    std::snprintf(line, sizeof line, "\nTotal physical memory:\t%lluk\n",
                  static_cast<unsigned long long>(status.mTotalPhysical / 1024));
    report += line;
    std::snprintf(line, sizeof line, "Free physical memory:\t%lluk\n",
                  static_cast<unsigned long long>(status.mFreePhysical / 1024));
    report += line;
    if (argument.empty())
    {
        Print(c, report);
        return true;
    }
    std::string name(TrimEnd(argument));
    std::string path;
    if (!CheckFileName(c, name, path))
        return true;
    Print(c, "Saving memory data to " + name + "\n");
    if (!WriteWholeFile(path.c_str(), report))
        Print(c, Red(name + ": could not be written"));
    return true;
}

bool cDebugConsole::VideoMode(sConnection& c, std::string_view)
{
    Print(c, "Requesting new video mode\n");
    if (mHooks.mVideoMode)
        mHooks.mVideoMode();
    return true;
}

bool cDebugConsole::Screenshot(sConnection& c, std::string_view)
{
    if (!mHooks.mScreenshot)
    {
        Print(c, Red("No screenshots in this build"));
        return true;
    }
    Print(c, "Requesting screenshot\n");
    mHooks.mScreenshot();
    return true;
}

bool cDebugConsole::BikeSetup(sConnection& c, std::string_view)
{
    Print(c, "Requesting bike setup activation\n");
    if (mHooks.mBikeSetup)
        mHooks.mBikeSetup();
    return true;
}

bool cDebugConsole::SendMessage(sConnection& c, std::string_view argument)
{
    std::string text(argument);
    mMessage.assign(text, 0, TweakText::CutUtf8(text.data(), text.size(), kNameChars));
    Print(c, "Sent message '" + mMessage + "'\n");
    return true;
}

bool cDebugConsole::Kill(sConnection& c, std::string_view)
{
    Print(c, "Terminating with extreme prejudice...\n");
    Flush(c);
    if (mHooks.mKill)
        mHooks.mKill();
    else
        std::exit(0);
    return true;
}

bool cDebugConsole::Quit(sConnection&, std::string_view)
{
    return false;
}

cDebugConsole& GameConsole()
{
    static cDebugConsole* console = new cDebugConsole;
    return *console;
}

bool StartConsoleIfEnabled(const std::string& folder)
{
    if (!gTelnet.Value())
        return false;
    GameConsole().SetFolder(folder);
    bool started = GameConsole().Start(gConsoleAddress.Text(), gConsolePort.Value());
    if (!started)
        std::fprintf(stderr, "console: cannot listen on %s:%d\n",
                     *gConsoleAddress.Text() ? gConsoleAddress.Text() : "*", gConsolePort.Value());
    return started;
}

void PollConsole()
{
    GameConsole().Poll();
}

void StopConsole()
{
    GameConsole().Stop();
}

void SetConsoleHooks(sConsoleHooks hooks)
{
    GameConsole().SetHooks(std::move(hooks));
}

} // namespace TweakVar
