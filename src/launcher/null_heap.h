#pragma once

#include "core/heap/heap_interface.h"

/// The launcher has no game heap: the shared code's requests for one go to the system heap, and nothing
/// of the heap's bookkeeping (levels, directions, alignment) has any effect.
class cNullHeapInterface final : public cHeapInterface
{
public:
    cNullHeapInterface() : cHeapInterface(true) {}

    void PushHeapLevel() override {}
    void PopHeapLevel() override {}
    int GetAllocDirection() override { return kAllocLow; }
    void PushAllocDirection(int) override {}
    void PopAllocDirection() override {}
    int PushOppositeDirection() override { return 0; }
    size_t GetFreeBytes() override { return 0; }
    size_t GetUsedBytes() override { return 0; }
    int ReservedQuery() override { return 0; }
    size_t GetAlignment() override { return 0; }
    void PushAlignment(size_t) override {}
    void PopAlignment() override {}
    void* Alloc(size_t size) override;
    /// Always fails: nothing in the launcher moves blocks.
    void* Realloc(void*, size_t) override { return nullptr; }
    void Free(void* block) override;
    uint32_t SetFlags(uint32_t) override { return 0; }
    uint32_t GetFlags() override { return 0; }
    void SetFile(const char*) override {}
    void SetLine(int) override {}
    void SetName(const char*) override {}
    const char* GetName() override { return ""; }
    bool HasLiveBlocks() override { return false; }
    void Checkpoint() override {}
};

/// Makes the process's one null heap interface current, on the first call.
void InstallNullHeapInterface();
