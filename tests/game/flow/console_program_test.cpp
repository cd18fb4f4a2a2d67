// The debug console of the running game, reached by real TCP clients.

#include "../../console_client.h"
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

const std::string kProgram = std::string(KORVAN_BINARY_DIR) + "/bin/korvan";

class ConsoleProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kProgram)) << "build the korvan program first";
        mRoot = fs::temp_directory_path() / ("korvan_console_" + std::to_string(getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "pcdata");
        fs::create_directories(mRoot / "home");
        std::ofstream(mRoot / "pcdata" / "default.global_regs");
        // The renderer opens every legacy shader at start-up and ends the program when one is missing.
        fs::copy_file(fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "legacyshader.ark",
                      mRoot / "pcdata" / "legacyshader.ark");
        // The sound reads its event files at start-up and reports each one that is missing.
        fs::copy(fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "sounds", mRoot / "pcdata" / "sounds",
                 fs::copy_options::recursive);
    }
    void TearDown() override
    {
        if (mPid > 0 && kill(mPid, 0) == 0)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        fs::remove_all(mRoot);
    }

    void Start(const std::vector<std::string>& settings)
    {
        std::vector<std::string> args = {kProgram, "--data=" + (mRoot / "pcdata").string(), "--home=" + Home(),
                                         "--headless"};
        args.insert(args.end(), settings.begin(), settings.end());
        mPid = fork();
        if (mPid == 0)
        {
            const int err = open((mRoot / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(kProgram.c_str(), argv.data());
            _exit(127);
        }
    }

    int Wait(int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end)
        {
            if (waitpid(mPid, &status, WNOHANG) == mPid)
            {
                mPid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    std::string Home() const { return (mRoot / "home").string(); }
    static std::string ReadFile(const fs::path& path)
    {
        std::stringstream s;
        s << std::ifstream(path).rdbuf();
        return s.str();
    }

    fs::path mRoot;
    pid_t mPid = -1;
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
