#pragma once
// The cut scenes' own memory: one block taken from the system when a track with scenes loads and handed back
// in one piece with the race, so that building and dropping the scenes never breaks up the game heap. What
// the scenes build of their own (the bikes' path followers, the people and props with their models, render
// environments and walks) is made in it; a scene whose objects do not fit is left out, the race goes on.
#include "core/heap/heap_arena.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

class cCutSceneArena
{
public:
    /// A practice's two garage scenes take the most, about 150 KB (89 people and props each, under 1 KB
    /// apiece with 64-bit pointers); the rest is room to spare. The model files, skeletons and textures
    /// are the loaders' and stay outside.
    static constexpr size_t kBytes = size_t(256) << 10;

    /// Null when the system refuses the block.
    static std::unique_ptr<cCutSceneArena> Create(size_t bytes = kBytes);
    ~cCutSceneArena();
    cCutSceneArena(const cCutSceneArena&) = delete;
    cCutSceneArena& operator=(const cCutSceneArena&) = delete;

    /// Null when the block is full.
    void* Alloc(size_t size, size_t alignment);
    void Free(void* block);

    size_t Bytes() const { return mBytes; }
    size_t UsedBytes() const;
    /// The most that was in use at once since the block was taken.
    size_t PeakBytes() const { return mPeak; }
    /// An allocation failed since the last call: what was being built does not fit.
    bool TakeFailure();

private:
    cCutSceneArena(void* block, size_t bytes);

    void* mBlock;
    size_t mBytes;
    size_t mPeak = 0;
    bool mFailed = false;
    Drom::cHeapArena mArena;
};

/// Frees an object made by CutSceneArenaNew in the arena it came from.
template <class T>
struct sCutSceneArenaDelete
{
    cCutSceneArena* mArena = nullptr;
    void operator()(T* object) const
    {
        object->~T();
        mArena->Free(object);
    }
};
template <class T>
using tCutSceneArenaPtr = std::unique_ptr<T, sCutSceneArenaDelete<T>>;

/// An object in the arena; null when it is full (the failure is kept for TakeFailure).
template <class T, class... Args>
tCutSceneArenaPtr<T> CutSceneArenaNew(cCutSceneArena& arena, Args&&... args)
{
    void* block = arena.Alloc(sizeof(T), alignof(T));
    if (!block)
        return tCutSceneArenaPtr<T>(nullptr, {&arena});
    return tCutSceneArenaPtr<T>(new (block) T(std::forward<Args>(args)...), {&arena});
}
