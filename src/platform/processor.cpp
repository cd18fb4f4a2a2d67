#include "platform/processor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define KORVAN_HAS_CPUID 1
#endif

namespace Platform
{

bool HasCpuId()
{
#ifdef KORVAN_HAS_CPUID
    return __get_cpuid_max(0, nullptr) != 0;
#else
    return false;
#endif
}

sCpuIdRegisters CpuId(uint32_t leaf, uint32_t subLeaf)
{
    sCpuIdRegisters r;
#ifdef KORVAN_HAS_CPUID
    __cpuid_count(leaf, subLeaf, r.mEax, r.mEbx, r.mEcx, r.mEdx);
#else
    (void)leaf;
    (void)subLeaf;
#endif
    return r;
}

uint64_t ReadTimeStampCounter()
{
#ifdef KORVAN_HAS_CPUID
    return __rdtsc();
#else
    return ReadHighResCounter();
#endif
}

bool GetAffinityMasks(uint64_t& processMask, uint64_t& systemMask)
{
    processMask = 0;
    systemMask = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return false;
    for (int i = 0; i < 64; ++i)
        if (CPU_ISSET(i, &set))
            processMask |= uint64_t(1) << i;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    const int count = online > 0 ? (online < 64 ? int(online) : 64) : 1;
    systemMask = count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    return true;
}

bool BindCurrentThread(uint64_t mask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < 64; ++i)
        if (mask & (uint64_t(1) << i))
            CPU_SET(i, &set);
    return sched_setaffinity(0, sizeof(set), &set) == 0;
}

void YieldThread()
{
    sched_yield();
}

uint64_t ReadHighResCounter()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

uint64_t HighResFrequency()
{
    return 1000000000u;
}

sSavedPriority RaisePriority()
{
    sSavedPriority saved;
    saved.mNice = getpriority(PRIO_PROCESS, 0);
    // Most users may not go below their current niceness; then the measurement simply runs as it is.
    saved.mRaised = setpriority(PRIO_PROCESS, 0, -20) == 0;
    return saved;
}

void RestorePriority(const sSavedPriority& saved)
{
    if (saved.mRaised)
        setpriority(PRIO_PROCESS, 0, saved.mNice);
}

float ReadProcessorClockMHz()
{
    if (FILE* file = std::fopen("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "r"))
    {
        long kHz = 0;
        const bool read = std::fscanf(file, "%ld", &kHz) == 1;
        std::fclose(file);
        if (read && kHz > 0)
            return float(kHz) / 1000.0f;
    }
    FILE* file = std::fopen("/proc/cpuinfo", "r");
    if (!file)
        return 0.0f;
    char line[256];
    float mhz = 0.0f;
    while (mhz <= 0.0f && std::fgets(line, sizeof(line), file))
        if (std::strncmp(line, "cpu MHz", 7) == 0)
            if (const char* colon = std::strchr(line, ':'))
                mhz = float(std::atof(colon + 1));
    std::fclose(file);
    return mhz > 0.0f ? mhz : 0.0f;
}

} // namespace Platform
