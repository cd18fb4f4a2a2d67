#include "tweak/debug_console.h"
#include "tweak/settings_file.h"
#include "tweak/tweak.h"

#include "test_mount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using Platform::cSocket;

// A real TCP client of the console, driven in the same thread: every wait polls the console.
class cClient
{
public:
    cClient(TweakVar::cDebugConsole& console) : mConsole(console)
    {
        mSocket.Open(cSocket::eKind::Stream);
        mSocket.Connect({Platform::sSocketAddress::kLoopback, static_cast<uint16_t>(console.Port())});
        mSocket.SetBlocking(false);
    }

    void Send(std::string_view bytes)
    {
        EXPECT_EQ(mSocket.SendAll(bytes.data(), bytes.size(), 2000), cSocket::eIo::Done);
    }

    // Everything received until the text ends with the prompt (or the connection closes).
    std::string WaitForPrompt()
    {
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline)
        {
            mConsole.Poll();
            char buffer[4096];
            size_t received = 0;
            cSocket::eIo result = mSocket.Receive(buffer, sizeof buffer, received);
            if (result == cSocket::eIo::Closed)
            {
                mClosed = true;
                break;
            }
            text.append(buffer, received);
            if (text.size() >= 5 && text.ends_with(":\x1b[0m "))
                break;
            if (result == cSocket::eIo::WouldBlock)
                mSocket.WaitReadable(2);
        }
        return text;
    }

    std::string Line(std::string_view line)
    {
        Send(std::string(line) + "\r\n");
        return WaitForPrompt();
    }

    bool mClosed = false;
    cSocket mSocket;

private:
    TweakVar::cDebugConsole& mConsole;
};

// The answer without colours, carriage returns and the prompt.
std::string Plain(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\x1b')
        {
            while (i < text.size() && text[i] != 'm')
                ++i;
            continue;
        }
        if (text[i] != '\r')
            out += text[i];
    }
    size_t prompt = out.rfind("\n");
    return prompt == std::string::npos ? out : out.substr(0, prompt);
}

struct sConsoleFixture : ::testing::Test
{
    void SetUp() override
    {
        mHome = TestExeFolder();
        mConsole.SetFolder("exe|");
        ASSERT_TRUE(mConsole.Start("127.0.0.1", 0));
        ASSERT_NE(mConsole.Port(), 0);
    }
    void TearDown() override
    {
        for (const char* name : {"korvan.cfg", "mycfg.txt", "memory.txt"})
            std::filesystem::remove(mHome / name);
    }

    std::filesystem::path mHome;
    TweakVar::cDebugConsole mConsole;
    FloatTweakVariable mMinZoom{1.0f, "consoleprobe/heli/minzoom", 0.0f, 10.0f};
    FloatTweakVariable mMaxZoom{5.0f, "consoleprobe/heli/maxzoom", 0.0f, 10.0f};
    IntTweakVariable mFov{60, "consoleprobe/fov", 10, 120};
    IntTweakVariable mTuning{1, "/bike/physics/gears", 0, 10};
};

TEST_F(sConsoleFixture, GreetingListingAndDirectories)
{
    cClient client(mConsole);
    std::string greeting = client.WaitForPrompt();
    EXPECT_NE(greeting.find("Korvan - PC (build #1, final)"), std::string::npos);
    EXPECT_TRUE(greeting.ends_with("\x1b[1;30m/:\x1b[0m "));

    EXPECT_EQ(client.Line("CD ConsoleProbe").find("no such"), std::string::npos);
    std::string listing = Plain(client.Line("ls"));
    EXPECT_NE(listing.find("fov = 60\n"), std::string::npos);
    EXPECT_EQ(listing.find("heli/\n"), listing.rfind("heli/\n")); // each subdirectory once
    EXPECT_NE(listing.find("heli/\n"), std::string::npos);
    EXPECT_EQ(listing.find("minzoom"), std::string::npos);

    std::string range = Plain(client.Line("range heli"));
    EXPECT_NE(range.find("minzoom = 1.0" + std::string(32 - 7 - 3, ' ') + " ( 0.0,10.0 )"), std::string::npos);

    EXPECT_NE(Plain(client.Line("cd /nowhere")).find("/nowhere: no such directory"), std::string::npos);
    EXPECT_TRUE(client.Line("cd heli").ends_with("/ConsoleProbe/heli:\x1b[0m "));
    std::string up = client.Line("cd ..");
    EXPECT_TRUE(up.ends_with("/ConsoleProbe:\x1b[0m ")) << up;
    EXPECT_TRUE(client.Line("cd ../..").ends_with("\x1b[1;30m/:\x1b[0m "));
    // Variables whose names begin with "/" stand in the tree as if they did not: listed, entered, set.
    EXPECT_NE(Plain(client.Line("ls")).find("bike/"), std::string::npos);
    EXPECT_EQ(Plain(client.Line("cd /bike")).find("no such"), std::string::npos);
    EXPECT_NE(Plain(client.Line("ls")).find("physics/\n"), std::string::npos);
    EXPECT_EQ(Plain(client.Line("cd physics")).find("no such"), std::string::npos);
    EXPECT_NE(Plain(client.Line("ls")).find("gears = 1\n"), std::string::npos);
    EXPECT_NE(Plain(client.Line("gears = 4")).find("gears = 4"), std::string::npos);
    EXPECT_EQ(mTuning.Value(), 4);
    client.Line("cd /");
    EXPECT_NE(Plain(client.Line("bike/physics/gears = 6")).find("= 6"), std::string::npos);
    EXPECT_EQ(mTuning.Value(), 6);
}

TEST_F(sConsoleFixture, AssignmentsAndPreviousVariable)
{
    cClient client(mConsole);
    client.WaitForPrompt();
    client.Line("cd /consoleprobe");
    EXPECT_NE(Plain(client.Line("heli/minzoom = 2.5")).find("heli/minzoom = 2.5"), std::string::npos);
    EXPECT_EQ(mMinZoom.Value(), 2.5f);
    EXPECT_TRUE(mMinZoom.IsMarkedForSave());
    client.Line("3");
    EXPECT_EQ(mMinZoom.Value(), 3.0f);
    client.Line("zoom"); // starts with a letter: a value for the previous variable
    EXPECT_EQ(mMinZoom.Value(), 0.0f);
    EXPECT_NE(Plain(client.Line("+3")).find("Unknown command"), std::string::npos);
    EXPECT_NE(Plain(client.Line("nothing = 1")).find("nothing: no such variable"), std::string::npos);
    EXPECT_NE(Plain(client.Line("HELP")).find("saveall          - save all variable settings"), std::string::npos);
    EXPECT_NE(Plain(client.Line("msg hello there")).find("Sent message 'hello there'"), std::string::npos);
    EXPECT_EQ(mConsole.Message(), "hello there");
}

TEST_F(sConsoleFixture, SaveWritesOnlyPlainNamesInHome)
{
    cClient client(mConsole);
    client.WaitForPrompt();
    client.Line("ConsoleProbe/fov = 90");
    EXPECT_NE(Plain(client.Line("save")).find("Saving modified settings to korvan.cfg"), std::string::npos);
    std::ifstream saved(mHome / "korvan.cfg");
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("consoleprobe/fov = 90\n"), std::string::npos);
    EXPECT_EQ(text.str().find("consoleprobe/heli/maxzoom"), std::string::npos);

    client.Line("saveall mycfg.txt");
    EXPECT_TRUE(std::filesystem::exists(mHome / "mycfg.txt"));
    for (const char* bad : {"../escape.cfg", "/tmp/x.cfg", "a|b", ".hidden", "korvan", "sub\\x", "korvangame.lock",
                            "KorvanLaunch.lock", "controls.cfg", "korvan.values", "korvan.log"})
        EXPECT_NE(Plain(client.Line(std::string("saveall ") + bad)).find("not a plain file name"), std::string::npos)
            << bad;
    EXPECT_FALSE(std::filesystem::exists(mHome.parent_path() / "escape.cfg"));
}

TEST_F(sConsoleFixture, ThreeClientsRubbishAndVanishing)
{
    cClient a(mConsole), b(mConsole), c(mConsole);
    a.WaitForPrompt();
    b.WaitForPrompt();
    c.WaitForPrompt();
    // Telnet negotiation bytes at the start of a line make no command.
    std::string negotiated = Plain(a.Line("\xff\xfb\x01ls"));
    EXPECT_EQ(negotiated.find("Unknown"), std::string::npos);
    EXPECT_NE(negotiated.find("consoleprobe/"), std::string::npos);
    // An over-long line is discarded with an error.
    EXPECT_NE(Plain(b.Line("ConsoleProbe/fov = 11" + std::string(600, 'x'))).find("Line too long"), std::string::npos);
    EXPECT_EQ(mFov.Value(), 60);
    {
        cClient vanishing(mConsole); // waits in the backlog: all three connections are taken
        vanishing.Send("ConsoleProbe/fov = 70\r\n");
    }
    a.mSocket.Close();
    EXPECT_NE(Plain(c.Line("ConsoleProbe/fov = 80")).find("ConsoleProbe/fov = 80"), std::string::npos);
    std::string rubbish;
    for (int i = 0; i < 2000; ++i)
        rubbish += static_cast<char>((i * 7919) & 0xFF);
    b.Send(rubbish);
    EXPECT_FALSE(c.Line("ls").empty());
    EXPECT_TRUE(c.Line("quit").empty() || c.mClosed);
    cClient d(mConsole);
    EXPECT_FALSE(d.WaitForPrompt().empty());
}

TEST_F(sConsoleFixture, AClientThatHalfClosesIsAnsweredAndIdleClientsGiveTheirSlotsUp)
{
    {
        cClient once(mConsole);
        once.WaitForPrompt();
        once.Send("ConsoleProbe/fov = 75\r\nls");
        once.mSocket.ShutdownSend();
        std::string answer = Plain(once.WaitForPrompt());
        EXPECT_NE(answer.find("ConsoleProbe/fov = 75"), std::string::npos);
        EXPECT_NE(answer.find("fov = 75\n"), std::string::npos) << "the last line, without its end, is run";
        once.WaitForPrompt();
        EXPECT_TRUE(once.mClosed);
    }
    mConsole.SetIdleTimeout(std::chrono::milliseconds(300));
    cClient a(mConsole), b(mConsole), c(mConsole);
    a.WaitForPrompt();
    b.WaitForPrompt();
    c.WaitForPrompt();
    cClient late(mConsole);
    std::string greeting = late.WaitForPrompt();
    EXPECT_NE(greeting.find("Korvan - PC"), std::string::npos) << "an idle client's slot is given to the next";
    EXPECT_NE(Plain(late.Line("ConsoleProbe/fov = 85")).find("ConsoleProbe/fov = 85"), std::string::npos);
    EXPECT_NE(Plain(a.WaitForPrompt()).find("Idle too long"), std::string::npos);
    EXPECT_TRUE(a.mClosed);
}

TEST_F(sConsoleFixture, HooksRunOnTheMainThread)
{
    int shots = 0;
    bool killed = false;
    TweakVar::sConsoleHooks hooks;
    hooks.mScreenshot = [&] { ++shots; };
    hooks.mKill = [&] { killed = true; };
    hooks.mMemoryStatus = [] { return TweakVar::sMemoryStatus{4096, 2048, 3, 8u << 20, 1u << 20}; };
    mConsole.SetHooks(hooks);
    cClient client(mConsole);
    client.WaitForPrompt();
    EXPECT_NE(Plain(client.Line("ss")).find("Requesting screenshot"), std::string::npos);
    EXPECT_EQ(shots, 1);
    EXPECT_NE(Plain(client.Line("mem"))
                  .find("Total free memory:\t4096 (4k)\nLargest free block:\t2048 (2k)\n"
                        "Number of blocks:\t3\n\nTotal physical memory:\t8192k\n"),
              std::string::npos);
    client.Line("mem memory.txt");
    EXPECT_TRUE(std::filesystem::exists(mHome / "memory.txt"));
    client.Line("k");
    EXPECT_TRUE(killed);
}

TEST_F(sConsoleFixture, KillWithoutHookExitsZero)
{
    // Run as a fork of this program, the child's exit left the later tests here unable to save a file:
    // the child runs as a program of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cClient client(mConsole);
            client.WaitForPrompt();
            client.Line("kill");
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ConsolePath, Resolve)
{
    struct
    {
        const char* directory;
        const char* path;
        const char* result;
    } cases[] = {{"/", "camera", "/camera"},        {"/camera", "heli", "/camera/heli"},
                 {"/camera/heli", "..", "/camera"}, {"/camera", "../..", "/"},
                 {"/a", "/b//c", "/b/c"},           {"/camera", "", "/camera"}};
    for (const auto& c : cases)
    {
        std::string out;
        ASSERT_TRUE(TweakVar::cDebugConsole::ResolvePath(c.directory, c.path, out));
        EXPECT_EQ(out, c.result) << c.directory << " " << c.path;
    }
    std::string out;
    EXPECT_FALSE(TweakVar::cDebugConsole::ResolvePath("/", std::string(100, 'a'), out));
}

} // namespace
