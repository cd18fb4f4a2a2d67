#include "core/heap/newable.h"

#include "core/heap/kv_heap_interface.h"

namespace
{

cHeapInterface* TaggedHeap(const char* file, int line)
{
    GetGameHeap();
    cHeapInterface* heap = GetHeapGetter()();
    if (heap != nullptr)
    {
        heap->SetFile(file);
        heap->SetLine(line);
    }
    return heap;
}

} // namespace

void* GameHeapAlloc(std::size_t size)
{
    return GameHeapAllocTagged(size, "UNKNOWN_FILE", -1);
}

void* GameHeapAllocTagged(std::size_t size, const char* file, int line)
{
    cHeapInterface* heap = TaggedHeap(file, line);
    return heap != nullptr ? heap->Alloc(size) : nullptr;
}

void GameHeapFree(void* block)
{
    if (block == nullptr)
        return;
    if (cHeapInterface* heap = TaggedHeap("UNKNOWN_FILE", -1))
        heap->Free(block);
}

void* GameHeapAllocDirected(std::size_t size, int direction)
{
    cHeapInterface* heap = TaggedHeap("UNKNOWN_FILE", -1);
    if (heap == nullptr)
        return nullptr;
    heap->PushAllocDirection(direction);
    void* block = heap->Alloc(size);
    heap->PopAllocDirection();
    return block;
}

void* AlignedNew(std::size_t size, std::size_t alignment)
{
    cHeapInterface* heap = TaggedHeap("UNKNOWN_FILE", -1);
    if (heap == nullptr)
        return nullptr;
    heap->PushAlignment(alignment);
    void* block = heap->Alloc(size);
    heap->PopAlignment();
    return block;
}
