#pragma once
// The real program as the end-to-end tests run it: a direct start into a race, a home folder of each
// run's own, the exit code and what it wrote on stderr.
#include "../gl_driver_preload.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace KorvanTest
{

namespace fs = std::filesystem;

const std::string kProgram = std::string(KORVAN_BINARY_DIR) + "/bin/korvan";
const fs::path kData = fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";

// A direct start into a race: the phases that wait for a screen are off.
const std::vector<std::string> kDirectStart = {
    "main/start_mode=game",
    "game/mode=quick_race",
    "game/numlaps=1",
    "game/phase/scenery=off",
    "game/phase/prerace_cutscene=off",
    "game/phase/starting_grid=off",
    "game/phase/spin_camera=off",
    "gamedata/bike/0/type=ai",
    "gamedata/bike/1/type=ai",
};

struct sResult
{
    int mExit = -1; ///< -1: still running at the deadline (then killed)
    std::string mStderr;
};

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The first whole-number field of that name in a --report file's text; -1 when there is none.
inline int ReportField(const std::string& report, const char* name)
{
    std::smatch match;
    const std::regex field(std::string("\"") + name + "\": (-?\\d+)");
    return std::regex_search(report, match, field) ? std::stoi(match[1]) : -1;
}

class cRaceProgramTest : public ::testing::Test
{
protected:
    struct sRunning
    {
        pid_t mPid = -1;
        fs::path mStderr;
    };

    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kProgram)) << "build the korvan program first";
        ASSERT_TRUE(fs::exists(kData / "default.global_regs")) << "build the game data first";
        mRoot = fs::temp_directory_path() / ("korvan_e2e_" + std::to_string(getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }

    /// Starts the program with the options and words; its home folder is new unless one is given.
    sRunning Start(std::vector<std::string> args, const fs::path& data = kData, fs::path home = {})
    {
        if (home.empty())
            home = mRoot / ("home" + std::to_string(mRuns++));
        fs::create_directories(home);
        sRunning running;
        running.mStderr = home / "stderr.txt";
        args.insert(args.begin(), {"--home=" + home.string(), "--data=" + data.string()});
        running.mPid = fork();
        if (running.mPid == 0)
        {
            // The game goes with the test, whatever ends the test (a time limit too).
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = open(running.mStderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            if (const std::string preload = GlDriverPreload(); !preload.empty())
                setenv("LD_PRELOAD", preload.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(kProgram.c_str(), argv.data());
            _exit(127);
        }
        return running;
    }

    /// Waits for the program's end; one still running at the deadline is killed.
    static sResult Finish(const sRunning& running, int seconds)
    {
        sResult result;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end)
        {
            if (waitpid(running.mPid, &status, WNOHANG) == running.mPid)
            {
                result.mExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (result.mExit == -1)
        {
            kill(running.mPid, SIGKILL);
            waitpid(running.mPid, nullptr, 0);
        }
        result.mStderr = ReadFile(running.mStderr);
        return result;
    }

    /// A run without a window, as fast as it goes.
    sResult Run(std::vector<std::string> args, const fs::path& data = kData, int seconds = 120, fs::path home = {})
    {
        args.insert(args.begin(), "--headless");
        return Finish(Start(std::move(args), data, std::move(home)), seconds);
    }

    static std::vector<std::string> With(std::vector<std::string> args)
    {
        args.insert(args.begin(), kDirectStart.begin(), kDirectStart.end());
        return args;
    }

    // The game data may not yet hold every file a race reads (the program then names the file and
    // exits 1): such a run says nothing about the race itself.
    static std::string MissingRaceFile(const sResult& result)
    {
        std::smatch match;
        if (result.mExit == 1 && std::regex_search(result.mStderr, match, std::regex("Read error \\d+: ([^\\n]+)")))
            return match[1];
        return "";
    }

    fs::path mRoot;
    int mRuns = 0;
};

} // namespace KorvanTest
