// Runs the real program, as a player or a test script would.

#include "../gl_driver_preload.h"
#include "../shut_down_log.h"
#include "private_display.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using KorvanTest::cPrivateDisplay;
namespace fs = std::filesystem;

const std::string kProgram = std::string(KORVAN_BINARY_DIR) + "/bin/korvan";

struct sRun
{
    pid_t mPid = -1;
    std::string mStderr;
};

class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kProgram)) << "build the korvan program first";
        ASSERT_TRUE(mDisplay.IsRunning());
        mRoot = fs::temp_directory_path() / ("korvan_program_" + std::to_string(getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "pcdata");
        // The data folder is known by its register file (which must be whole), its music and video folders
        // by a file each.
        fs::copy_file(fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "default.global_regs",
                      mRoot / "pcdata" / "default.global_regs");
        fs::create_directories(mRoot / "pcdata" / "music");
        fs::create_directories(mRoot / "pcdata" / "video");
        std::ofstream(mRoot / "pcdata" / "music" / "frontend.ogg");
        std::ofstream(mRoot / "pcdata" / "video" / "quellon.vid");
        // The renderer opens every legacy shader at start-up and ends the program when one is missing.
        fs::copy_file(fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "legacyshader.ark",
                      mRoot / "pcdata" / "legacyshader.ark");
        // The sound reads its event files at start-up and reports each one that is missing.
        fs::copy(fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata" / "sounds", mRoot / "pcdata" / "sounds",
                 fs::copy_options::recursive);
        mData = "--data=" + (mRoot / "pcdata").string();
    }
    void TearDown() override
    {
        for (pid_t pid : mStarted)
            if (kill(pid, 0) == 0)
            {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        fs::remove_all(mRoot);
    }

    std::string Home(const char* name) const
    {
        fs::create_directories(mRoot / name);
        return (mRoot / name).string();
    }

    pid_t Start(const std::vector<std::string>& args, const std::string& errFile)
    {
        const pid_t pid = fork();
        if (pid == 0)
        {
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            if (const std::string preload = KorvanTest::GlDriverPreload(); !preload.empty())
                setenv("LD_PRELOAD", preload.c_str(), 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(kProgram.c_str()));
            argv.push_back(const_cast<char*>(mData.c_str()));
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(kProgram.c_str(), argv.data());
            _exit(127);
        }
        mStarted.push_back(pid);
        return pid;
    }

    // The exit code, or -1 when it did not end within the time.
    static int Wait(pid_t pid, int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end)
        {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    // The window of a running copy, once it is shown.
    std::string WaitForWindow(pid_t pid)
    {
        // Up to 15 s: sanitizer builds on a busy machine start slowly.
        for (int i = 0; i < 300; ++i)
        {
            const std::string id =
                KorvanTest::ShellOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
            if (!id.empty())
                return id.substr(0, id.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }

    // True once a running copy has made its save folder: it is then past its start-up checks.
    static bool WaitForSaveFolder(const std::string& home)
    {
        for (int i = 0; i < 300; ++i)
        {
            if (fs::exists(home + "/save"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::stringstream s;
        s << std::ifstream(path).rdbuf();
        return s.str();
    }

    cPrivateDisplay mDisplay;
    fs::path mRoot;
    std::string mData;
    std::vector<pid_t> mStarted;
};

TEST_F(ProgramTest, ClosingTheWindowExitsWithTheShutDownLines)
{
    const std::string home = Home("home");
    const pid_t pid = Start({"--home=" + home}, home + "/stderr");
    const std::string window = WaitForWindow(pid);
    ASSERT_FALSE(window.empty());
    // Alt and F4 as the window's keys: the game saves its position and closes.
    ASSERT_EQ(KorvanTest::RunShell("xdotool windowfocus --sync " + window + " key alt+F4"), 0);
    EXPECT_EQ(Wait(pid, 10), 0) << ReadFile(home + "/stderr");
    const std::string log = ReadFile(home + "/korvan.log");
    EXPECT_TRUE(EndsWithShutDownLines(log)) << log;
    // The log begins with the system report, then the settings as the run started with them.
    EXPECT_EQ(log.rfind("Korvan (build #1, final)\n", 0), 0u) << log.substr(0, 200);
    const size_t data = log.find("Data path:  ");
    EXPECT_NE(data, std::string::npos);
    EXPECT_GT(log.find("vmode/width"), data);
    EXPECT_NE(ReadFile(home + "/korvan.values").find("window_x_pos = "), std::string::npos);
    EXPECT_NE(ReadFile(home + "/controls.cfg").find("\n1.accelerate_key = key:up\n"), std::string::npos)
        << "a first start writes the default controls for the launcher";
}

TEST_F(ProgramTest, SecondCopyWithTheSameHomeIsRefused)
{
    const std::string home = Home("home");
    const pid_t first = Start({"--home=" + home, "--unattended"}, home + "/first.err");
    ASSERT_FALSE(WaitForWindow(first).empty());
    // The box comes before the settings file is read, so only the command line sets its language.
    const pid_t second = Start({"--home=" + home, "--unattended", "language=10"}, home + "/second.err");
    EXPECT_EQ(Wait(second, 10), 1);
    EXPECT_EQ(ReadFile(home + "/second.err"), "Error: Korvan ya está en uso\n");
    EXPECT_EQ(kill(first, 0), 0) << "the first copy keeps running";

    const std::string other = Home("other");
    const pid_t beside = Start({"--home=" + other, "--unattended"}, other + "/err");
    EXPECT_FALSE(WaitForWindow(beside).empty()) << "a copy with another home runs beside it";
    EXPECT_EQ(kill(beside, SIGTERM), 0);
    EXPECT_EQ(Wait(beside, 10), 0);
}

TEST_F(ProgramTest, StartAfterAKilledCopyWorks)
{
    const std::string home = Home("home");
    const pid_t first = Start({"--home=" + home, "--headless"}, home + "/first.err");
    ASSERT_TRUE(WaitForSaveFolder(home)) << ReadFile(home + "/first.err");
    ASSERT_EQ(kill(first, SIGKILL), 0);
    Wait(first, 5);
    fs::remove_all(home + "/save");
    const pid_t second = Start({"--home=" + home, "--headless"}, home + "/second.err");
    ASSERT_TRUE(WaitForSaveFolder(home)) << ReadFile(home + "/second.err");
    kill(second, SIGTERM);
    EXPECT_EQ(Wait(second, 10), 0);
    EXPECT_TRUE(EndsWithShutDownLines(ReadFile(home + "/korvan.log"))) << ReadFile(home + "/korvan.log");
}

TEST_F(ProgramTest, MissingDataEndsWithCodeOne)
{
    const std::string home = Home("home");
    mData = "--data=" + (mRoot / "nothing").string();
    const pid_t pid = Start({"--home=" + home, "--headless"}, home + "/err");
    // The sanitized program on a loaded machine can take more than ten seconds to reach its error.
    EXPECT_EQ(Wait(pid, 30), 1);
    EXPECT_NE(ReadFile(home + "/err").find("Error: "), std::string::npos);
}

TEST_F(ProgramTest, UnknownDashOptionIsAnError)
{
    const std::string home = Home("home");
    const pid_t pid = Start({"--home=" + home, "--headless", "--frobnicate"}, home + "/err");
    EXPECT_EQ(Wait(pid, 10), 1);
    EXPECT_NE(ReadFile(home + "/err").find("unknown option --frobnicate"), std::string::npos);
}

} // namespace
