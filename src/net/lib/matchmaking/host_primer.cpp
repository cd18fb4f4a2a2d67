#include "net/lib/matchmaking/host_primer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/thread/thread.h"
#include "net/lib/net_system.h"
#include "platform/socket/socket.h"

namespace Net
{
namespace
{
constexpr int32_t kMaxResolved = 32;
/// Name look-ups need room: the thread gets 256 KB of stack.
constexpr uint32_t kStackBytes = 256 * 1024;

class cPrimerThread final : public Thread::cThread
{
public:
    cPrimerThread() : cThread("Net:PrimerThread", kStackBytes) { Start(); }
    ~cPrimerThread() override { StopAndJoin(); }

    ePrimed Prime(const std::string& name, uint32_t& ip)
    {
        {
            std::lock_guard<std::mutex> lock(mLock);
            for (const auto& [resolved, address] : mResolved)
                if (resolved == name)
                {
                    ip = address;
                    return ePrimed::Resolved;
                }
            for (const std::string& failed : mFailed)
                if (failed == name)
                    return ePrimed::Failed;
            bool waiting = false;
            for (const std::string& w : mWaiting)
                waiting = waiting || w == name;
            if (!waiting)
                mWaiting.push_back(name);
        }
        Wake();
        return ePrimed::Pending;
    }
    void Flush()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mResolved.clear();
        mFailed.clear();
        mWaiting.clear();
    }

private:
    int Run() override
    {
        while (!StopRequested())
        {
            std::string name;
            {
                std::lock_guard<std::mutex> lock(mLock);
                if (!mWaiting.empty())
                    name = mWaiting.front();
            }
            if (name.empty())
            {
                Sleep(-1.0f);
                continue;
            }
            // The look-up runs without the lock.
            uint32_t host = 0;
            const bool ok = Platform::ResolveHostName(name, host);
            std::lock_guard<std::mutex> lock(mLock);
            if (!mWaiting.empty() && mWaiting.front() == name)
                mWaiting.erase(mWaiting.begin());
            if (ok && static_cast<int32_t>(mResolved.size()) < kMaxResolved)
                mResolved.emplace_back(name, IpFromHost(host));
            else if (!ok)
                mFailed.push_back(name);
        }
        return 0;
    }

    std::mutex mLock;
    std::vector<std::pair<std::string, uint32_t>> mResolved;
    std::vector<std::string> mWaiting;
    std::vector<std::string> mFailed;
};

cPrimerThread& Primer()
{
    // Made at first use; it lives to the end of the process.
    static cPrimerThread primer;
    return primer;
}
} // namespace

ePrimed PrimeHost(const char* name, uint32_t& ip)
{
    if (!name || !*name)
        return ePrimed::Failed;
    return Primer().Prime(name, ip);
}

void FlushHostCache()
{
    Primer().Flush();
}
} // namespace Net
