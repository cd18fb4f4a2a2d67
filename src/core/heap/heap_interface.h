#pragma once
// The abstract heap interface and the process's current heap.
//
// The global operator new is never replaced here: the graphics driver and the libraries allocate through it
// and must keep the system heap. Objects that belong to a game state opt in to the current heap through
// DeclareNewable (core/heap/newable.h); everything else uses the system heap.

#include <cstddef>
#include <cstdint>

class cHeapInterface
{
public:
    static constexpr int kAllocHigh = 0; ///< Allocation direction: blocks from the high end
    static constexpr int kAllocLow = 1;  ///< Allocation direction: blocks from the low end

    /// With `makeCurrent` set, the heap becomes the current heap interface.
    explicit cHeapInterface(bool makeCurrent);
    /// Clears the current heap interface when it is this one.
    virtual ~cHeapInterface();
    cHeapInterface(const cHeapInterface&) = delete;
    cHeapInterface& operator=(const cHeapInterface&) = delete;

    virtual void PushHeapLevel() = 0;
    virtual void PopHeapLevel() = 0;
    virtual int GetAllocDirection() = 0;
    /// The pushes below take the heap lock and the matching pops release it, so a thread that changes the
    /// direction, alignment or arena holds the heap against other threads until it restores it.
    virtual void PushAllocDirection(int direction) = 0;
    virtual void PopAllocDirection() = 0;
    /// Pushes the direction opposite to the current one and returns it.
    virtual int PushOppositeDirection() = 0;
    virtual size_t GetFreeBytes() = 0;
    virtual size_t GetUsedBytes() = 0;
    virtual int ReservedQuery() = 0;
    virtual size_t GetAlignment() = 0;
    virtual void PushAlignment(size_t alignment) = 0;
    virtual void PopAlignment() = 0;
    /// A block or null; the memory is not cleared.
    virtual void* Alloc(size_t size) = 0;
    /// Null `block` allocates; size 0 frees and gives null; otherwise moves the block to one of `size`
    /// bytes, keeping as much of its content as fits.
    virtual void* Realloc(void* block, size_t size) = 0;
    virtual void Free(void* block) = 0;
    /// An option word the heap keeps for its callers without reading it; returns the previous word.
    virtual uint32_t SetFlags(uint32_t flags) = 0;
    virtual uint32_t GetFlags() = 0;
    /// Source position of the next request, for diagnostics only.
    virtual void SetFile(const char* file) = 0;
    virtual void SetLine(int line) = 0;
    virtual void SetName(const char* name) = 0;
    virtual const char* GetName() = 0;
    virtual bool HasLiveBlocks() = 0;
    virtual void Checkpoint() = 0;
};

/// The current heap interface, or null when there is none.
cHeapInterface* GetCurrentHeapInterface();

/// The hook through which the opt-in allocation operators find their heap; it defaults to
/// GetCurrentHeapInterface. Returns the previous hook.
using HeapGetter = cHeapInterface* (*)();
HeapGetter SetHeapGetter(HeapGetter getter);
HeapGetter GetHeapGetter();
