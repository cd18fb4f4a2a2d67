#pragma once

// A child process commanded one line at a time through a pipe, answering one line for each. Between
// commands the child steps by the time that passed; it ends by itself when its parent goes or after two
// minutes.

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace NetTest
{
class cPipedChild
{
public:
    /// Runs serve(in, out) in the child; what it returns is the child's exit code.
    explicit cPipedChild(const std::function<int(int, int)>& serve)
    {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0)
            return;
        mPid = fork();
        if (mPid == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(down[1]);
            close(up[0]);
            _exit(serve(down[0], up[1]));
        }
        close(down[0]);
        close(up[1]);
        mOut = down[1];
        mIn = up[0];
    }
    ~cPipedChild()
    {
        if (mPid <= 0)
            return;
        Ask("quit", 1000);
        close(mOut);
        close(mIn);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(mPid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitpid(mPid, &status, WNOHANG) == 0)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, &status, 0);
        }
    }
    cPipedChild(const cPipedChild&) = delete;
    cPipedChild& operator=(const cPipedChild&) = delete;

    /// Sends a command and returns its answer, or "" after timeoutMs.
    std::string Ask(const std::string& command, int timeoutMs = 5000)
    {
        const std::string line = command + "\n";
        if (write(mOut, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "";
        std::string answer;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            pollfd p{mIn, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char c;
            if (read(mIn, &c, 1) != 1)
                return "";
            if (c == '\n')
                return answer;
            answer += c;
        }
        return "";
    }
    /// Asks until the answer holds expected, at most timeoutMs.
    bool AwaitAnswer(const std::string& command, const std::string& expected, int timeoutMs = 20000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            mLast = Ask(command);
            if (mLast.find(expected) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }
    const std::string& Last() const { return mLast; }

    /// The child's side: answers each line read from in with answer(line) on out, and calls step(seconds)
    /// at least every 25 ms of time passed (at most a second at once), until "quit" or two minutes.
    static int ServeLines(int in, int out, const std::function<std::string(const std::string&)>& answer,
                          const std::function<void(float)>& step)
    {
        auto last = std::chrono::steady_clock::now();
        const auto end = last + std::chrono::seconds(120);
        std::string line;
        while (std::chrono::steady_clock::now() < end)
        {
            pollfd p{in, POLLIN, 0};
            if (poll(&p, 1, 5) > 0)
            {
                char c;
                if (read(in, &c, 1) != 1)
                    return 0;
                if (c != '\n')
                {
                    line += c;
                    continue;
                }
                const std::string reply = answer(line) + "\n";
                if (write(out, reply.data(), reply.size()) < 0 || line == "quit")
                    return 0;
                line.clear();
            }
            const auto now = std::chrono::steady_clock::now();
            const float seconds = std::chrono::duration<float>(now - last).count();
            if (seconds >= 0.025f)
            {
                step(seconds > 1.0f ? 1.0f : seconds);
                last = now;
            }
        }
        return 0;
    }

private:
    pid_t mPid = -1;
    int mOut = -1;
    int mIn = -1;
    std::string mLast;
};
} // namespace NetTest
