#pragma once
// A test that runs the real program against a small data folder of its own: the legacy shaders and the sound
// events that the program opens at start-up, copied from the built game data, beside an empty home folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class cProgramTest : public testing::Test
{
protected:
    explicit cProgramTest(const char* name)
        : mRoot(std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid())))
    {
    }

    static const std::string& Program()
    {
        static const std::string program = std::string(KORVAN_BINARY_DIR) + "/bin/korvan";
        return program;
    }

    void SetUp() override
    {
        namespace fs = std::filesystem;
        ASSERT_TRUE(fs::exists(Program())) << "build the korvan program first";
        const fs::path built = fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "pcdata");
        fs::create_directories(mRoot / "home");
        // The data folder is known by its register file, which must be whole.
        fs::copy_file(built / "default.global_regs", mRoot / "pcdata" / "default.global_regs");
        // The music and video folders are known by a file each.
        fs::create_directories(mRoot / "pcdata" / "music");
        fs::create_directories(mRoot / "pcdata" / "video");
        std::ofstream(mRoot / "pcdata" / "music" / "frontend.ogg");
        std::ofstream(mRoot / "pcdata" / "video" / "quellon.vid");
        // The renderer opens every legacy shader at start-up and ends the program when one is missing.
        fs::copy_file(built / "legacyshader.ark", mRoot / "pcdata" / "legacyshader.ark");
        // The sound reads its event files at start-up and reports each one that is missing.
        fs::copy(built / "sounds", mRoot / "pcdata" / "sounds", fs::copy_options::recursive);
    }
    void TearDown() override
    {
        if (mPid > 0 && kill(mPid, 0) == 0)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        std::filesystem::remove_all(mRoot);
    }

    /// Starts the program on the test's folders; its standard error goes to a file. environment: NAME=value
    /// words set for the program only.
    void Start(const std::vector<std::string>& words, const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> args = {Program(), "--data=" + (mRoot / "pcdata").string(), "--home=" + Home()};
        args.insert(args.end(), words.begin(), words.end());
        mPid = fork();
        if (mPid == 0)
        {
            for (const std::string& setting : environment)
                putenv(const_cast<char*>(setting.c_str()));
            const int err = open((mRoot / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(Program().c_str(), argv.data());
            _exit(127);
        }
    }

    /// The exit code, 128 + the signal for a signal, -1 when it is still running after `seconds`.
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
    std::string Stderr() const { return ReadFile(mRoot / "stderr"); }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::stringstream s;
        s << std::ifstream(path).rdbuf();
        return s.str();
    }

    std::filesystem::path mRoot;
    pid_t mPid = -1;
};
