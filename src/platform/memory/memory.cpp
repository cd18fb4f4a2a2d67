#include "platform/memory/memory.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(KORVAN_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace Platform
{

namespace
{

// MemAvailable counts the page cache that can be dropped; sysinfo's free figure does not, and on a busy
// machine it is far below what a program can really get.
bool ReadAvailableFromProcfs(uint64_t& bytes)
{
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr)
        return false;
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof(line), file) != nullptr)
    {
        unsigned long long kib = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1)
        {
            bytes = static_cast<uint64_t>(kib) * 1024u;
            found = true;
            break;
        }
    }
    std::fclose(file);
    return found;
}

} // namespace

sMemoryStatus GetMemoryStatus()
{
    sMemoryStatus status;
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return status;
    const uint64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
    status.mTotalPhysical = static_cast<uint64_t>(info.totalram) * unit;
    status.mFreePhysical = static_cast<uint64_t>(info.freeram) * unit;
    uint64_t available = 0;
    if (ReadAvailableFromProcfs(available) && available <= status.mTotalPhysical)
        status.mFreePhysical = available;
    const uint64_t totalSwap = static_cast<uint64_t>(info.totalswap) * unit;
    const uint64_t freeSwap = static_cast<uint64_t>(info.freeswap) * unit;
    status.mTotalVirtual = status.mTotalPhysical + totalSwap;
    status.mFreeVirtual = status.mFreePhysical + freeSwap;
    return status;
}

size_t GetPageSize()
{
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : 4096u;
}

void* ReserveMemory(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
#if defined(KORVAN_ASAN)
    // Objects in the block may hold the only pointers to system-heap memory: the leak checker must look here.
    __lsan_register_root_region(block, bytes);
#endif
    return block;
}

void ReleaseMemory(void* block, size_t bytes)
{
    if (block == nullptr || bytes == 0)
        return;
#if defined(KORVAN_ASAN)
    __lsan_unregister_root_region(block, bytes);
#endif
    munmap(block, bytes);
}

bool ProtectMemory(void* start, size_t bytes, eAccess access)
{
    int flags = PROT_NONE;
    if (access == eAccess::Read)
        flags = PROT_READ;
    else if (access == eAccess::ReadWrite)
        flags = PROT_READ | PROT_WRITE;
    return mprotect(start, bytes, flags) == 0;
}

#if defined(KORVAN_ASAN)

bool IsPoisoningChecked()
{
    return true;
}

void PoisonMemory(const void* start, size_t bytes)
{
    if (bytes != 0)
        ASAN_POISON_MEMORY_REGION(start, bytes);
}

void UnpoisonMemory(const void* start, size_t bytes)
{
    if (bytes != 0)
        ASAN_UNPOISON_MEMORY_REGION(start, bytes);
}

#else

bool IsPoisoningChecked()
{
    return false;
}

void PoisonMemory(const void*, size_t) {}

void UnpoisonMemory(const void*, size_t) {}

#endif

} // namespace Platform
