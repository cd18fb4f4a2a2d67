// The debug console of the running game, reached by real TCP clients.

#include "../../console_client.h"
#include "../../program_fixture.h"
#include "../../shut_down_log.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using KorvanTest::cConsoleClient;
using KorvanTest::FreePort;

class ConsoleProgramTest : public cProgramTest
{
protected:
    ConsoleProgramTest() : cProgramTest("korvan_console_") {}
    void Start(std::vector<std::string> settings)
    {
        settings.insert(settings.begin(), "--headless");
        cProgramTest::Start(settings);
    }
};

TEST_F(ConsoleProgramTest, ThreeClientsListReadSetAndSaveTheRunningGameThenKillEndsIt)
{
    const int port = FreePort();
    Start({"telnet=true", "console/port=" + std::to_string(port), "console/address=127.0.0.1"});
    cConsoleClient a, b, c;
    ASSERT_TRUE(a.Connect(port, 20)) << ReadFile(mRoot / "stderr");
    ASSERT_TRUE(b.Connect(port, 5));
    ASSERT_TRUE(c.Connect(port, 5));

    EXPECT_NE(a.Line("ls game/phase").find("\nstarting_lights = true"), std::string::npos);
    EXPECT_NE(b.Line("game/numlaps = 7").find("game/numlaps = 7"), std::string::npos);
    EXPECT_NE(c.Line("ls game").find("\nnumlaps = 7\n"), std::string::npos) << "one table for all";
    EXPECT_NE(a.Line("game/numlaps = 99").find("game/numlaps = 50"), std::string::npos) << "the range holds";

    // The game runs while the clients talk: with the game halted, "run/step" counts down one per step.
    b.Line("run/go = false");
    b.Line("run/step = 30");
    std::string steps;
    for (int i = 0; i < 100 && steps.find("\nstep = 0\n") == std::string::npos; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        steps = c.Line("ls run");
    }
    EXPECT_NE(steps.find("\nstep = 0\n"), std::string::npos) << steps;

    EXPECT_NE(c.Line("saveall everything.cfg").find("Saving all settings to everything.cfg"), std::string::npos);
    const std::string saved = ReadFile(mRoot / "home" / "everything.cfg");
    EXPECT_NE(saved.find("game/numlaps = 50"), std::string::npos);
    EXPECT_NE(saved.find("gamedata/bike/7/pos = 7"), std::string::npos);
    EXPECT_NE(a.Line("save").find("Saving modified settings to korvan.cfg"), std::string::npos);
    EXPECT_NE(ReadFile(mRoot / "home" / "korvan.cfg").find("game/numlaps = 50"), std::string::npos);
    EXPECT_NE(a.Line("save ../outside.cfg").find("not a plain file name"), std::string::npos) << "only plain names";
    EXPECT_FALSE(fs::exists(mRoot / "outside.cfg"));

    const std::string memory = b.Line("mem");
    EXPECT_NE(memory.find("Total free memory:"), std::string::npos) << memory;
    EXPECT_EQ(memory.find("Total physical memory:\t0k"), std::string::npos) << memory;

    a.Send("kill");
    EXPECT_EQ(Wait(20), 0) << ReadFile(mRoot / "stderr");
    EXPECT_TRUE(EndsWithShutDownLines(ReadFile(mRoot / "home" / "korvan.log")))
        << ReadFile(mRoot / "home" / "korvan.log") << "the normal shut-down ran";
}

TEST_F(ConsoleProgramTest, NoConsoleUnlessSwitchedOn)
{
    const int port = FreePort();
    Start({"console/port=" + std::to_string(port), "console/address=127.0.0.1"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cConsoleClient client;
    EXPECT_FALSE(client.Connect(port, 2));
    kill(mPid, SIGTERM);
    EXPECT_EQ(Wait(10), 0);
}

} // namespace
