#include "fx/particles/particle_watchdog.h"

#include "core/debug_output.h"
#include "core/thread/performance_timer.h"

#include <thread>

namespace
{
constexpr double kPatienceSeconds = 4.0 / 60.0;
} // namespace

bool WaitForParticles(const std::atomic<bool>& done, const sCounterSource& counter)
{
    const int64_t start = counter.mRead();
    const double frequency = double(counter.mFrequency > 0 ? counter.mFrequency : 1);
    while (!done.load(std::memory_order_acquire))
    {
        if (double(counter.mRead() - start) / frequency > kPatienceSeconds)
        {
            DebugPrintf("****************************************\n"
                        "BREAKING PARTICLE DEADLOCK\n"
                        "****************************************\n");
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}
