#pragma once

// korvan-matchmaker itself on 127.0.0.1, started by the test and ended by it (or after its time limit).

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace NetTest
{
class cServerProgram
{
public:
    cServerProgram(const char* secret, uint16_t port, int seconds = 30)
    {
        const std::string portOption = "--port=" + std::to_string(port);
        const std::string secondsOption = "--seconds=" + std::to_string(seconds);
        mPid = fork();
        if (mPid == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setenv("KORVAN_MATCH_SECRET", secret, 1);
            const std::string program = std::string(KORVAN_BINARY_DIR) + "/bin/korvan-matchmaker";
            execl(program.c_str(), program.c_str(), "--address=127.0.0.1", portOption.c_str(), secondsOption.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~cServerProgram() { Stop(); }
    cServerProgram(const cServerProgram&) = delete;
    cServerProgram& operator=(const cServerProgram&) = delete;
    void Stop()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
};
} // namespace NetTest
