#pragma once
// Opting in to the game heap.
//
// A class whose objects belong to a game state derives from DeclareNewable: its new and delete (single,
// array and over-aligned forms) then go to the current heap interface, which is the game heap unless a
// program installs another. The objects of a race are allocated while the race's level is pushed and their
// memory goes when it is popped, so their owner must destroy them first (a release callback does).
// Everything else keeps the system heap: the global operator new is never replaced.
//
//     class cRaceCamera : public DeclareNewable { ... };
//
// When the heap is exhausted the process ends with the fatal-error banner and exit code 1; when the
// current heap refuses a request otherwise (an invalid direction), new gives null.

#include <cstddef>
#include <new>

/// The body of the opt-in operators: makes sure the game heap exists, tags the request and allocates from
/// the current heap interface (through the heap-getter hook). Null when there is no heap.
void* GameHeapAlloc(std::size_t size);
/// The same with the caller's source position as the diagnostic tag.
void* GameHeapAllocTagged(std::size_t size, const char* file, int line);
/// Frees a block of GameHeapAlloc; null is ignored.
void GameHeapFree(void* block);
/// GameHeapAlloc inside PushAllocDirection(direction) / PopAllocDirection().
void* GameHeapAllocDirected(std::size_t size, int direction);
/// GameHeapAlloc inside PushAlignment(alignment) / PopAlignment().
void* AlignedNew(std::size_t size, std::size_t alignment);

class DeclareNewable
{
public:
    static void* operator new(std::size_t size) noexcept { return GameHeapAlloc(size); }
    static void* operator new[](std::size_t size) noexcept { return GameHeapAlloc(size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) noexcept
    {
        return AlignedNew(size, static_cast<std::size_t>(alignment));
    }
    static void* operator new[](std::size_t size, std::align_val_t alignment) noexcept
    {
        return AlignedNew(size, static_cast<std::size_t>(alignment));
    }
    static void* operator new(std::size_t size, const char* file, int line) noexcept
    {
        return GameHeapAllocTagged(size, file, line);
    }
    /// Placement stays available to the classes that opt in.
    static void* operator new(std::size_t, void* where) noexcept { return where; }

    static void operator delete(void* block) noexcept { GameHeapFree(block); }
    static void operator delete[](void* block) noexcept { GameHeapFree(block); }
    static void operator delete(void* block, std::align_val_t) noexcept { GameHeapFree(block); }
    static void operator delete[](void* block, std::align_val_t) noexcept { GameHeapFree(block); }
    static void operator delete(void* block, const char*, int) noexcept { GameHeapFree(block); }
    static void operator delete(void*, void*) noexcept {}
};
