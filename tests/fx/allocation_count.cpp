#include "allocation_count.h"

#include "core/heap/heap_interface.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace
{
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gCount{0};
HeapGetter gGameHeap = nullptr;

void Note()
{
    if (gCounting.load(std::memory_order_relaxed))
        gCount.fetch_add(1, std::memory_order_relaxed);
}

// Every allocation and release of the game heap asks the getter for the heap first.
cHeapInterface* CountingGameHeap()
{
    Note();
    return gGameHeap();
}
} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
bool AllocationCount::Available()
{
    return false;
}
#else
bool AllocationCount::Available()
{
    return true;
}

extern "C"
{
    void* __libc_malloc(size_t size);
    void* __libc_calloc(size_t count, size_t size);
    void* __libc_realloc(void* block, size_t size);
    void* __libc_memalign(size_t alignment, size_t size);

    void* malloc(size_t size)
    {
        Note();
        return __libc_malloc(size);
    }
    void* calloc(size_t count, size_t size)
    {
        Note();
        return __libc_calloc(count, size);
    }
    void* realloc(void* block, size_t size)
    {
        Note();
        return __libc_realloc(block, size);
    }
    void* memalign(size_t alignment, size_t size)
    {
        Note();
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(size_t alignment, size_t size)
    {
        Note();
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** block, size_t alignment, size_t size)
    {
        Note();
        *block = __libc_memalign(alignment, size);
        return *block != nullptr || size == 0 ? 0 : ENOMEM;
    }
}
#endif

void AllocationCount::Start()
{
    gGameHeap = SetHeapGetter(&CountingGameHeap);
    if (gGameHeap == &CountingGameHeap)
        gGameHeap = GetCurrentHeapInterface;
    gCount.store(0);
    gCounting.store(true);
}

int64_t AllocationCount::Stop()
{
    gCounting.store(false);
    SetHeapGetter(gGameHeap);
    return gCount.load();
}
