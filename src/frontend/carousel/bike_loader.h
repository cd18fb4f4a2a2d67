#pragma once
// The pickers' background loading of bikes. A thread of its own reads an item's data every 10 ms at
// most, one item at a time; the main thread then builds the item's models (graphics objects are made
// there only), one a frame, and releases the items the carousel no longer wants. The lock guards only the
// slot states and queues, never a read or a build, so the menus never wait for a read.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

enum class eBikeSlot : uint8_t
{
    Empty,
    Reading, ///< The thread reads it
    Read,    ///< Waiting for the main thread's build
    Loaded,
    Failed, ///< Its data could not be read or built; not tried again until the items change
};

struct sBikeLoaderOps
{
    /// Loader thread: reads what the item needs. False: it cannot be read (the op reports why).
    std::function<bool(int32_t item)> mRead;
    /// Main thread, once after each successful read: builds the item when wanted is set, and lets go of
    /// what was read either way. False: the build failed.
    std::function<bool(int32_t item, bool wanted)> mBuild;
    /// Main thread: the item's models go.
    std::function<void(int32_t item)> mRelease;
};

class cBikeLoader
{
public:
    explicit cBikeLoader(sBikeLoaderOps ops);
    /// Stops the thread and releases every item.
    ~cBikeLoader();
    cBikeLoader(const cBikeLoader&) = delete;
    cBikeLoader& operator=(const cBikeLoader&) = delete;

    /// Starts the thread (once).
    void Start();
    /// Ends the thread after any read in progress; nothing is released.
    void Stop();

    /// Main thread. Releases every item and sets how many there are; waits for a read in progress.
    void SetItems(int32_t count);
    /// Main thread. The items to load, first things first (the queue is replaced), and the items to let go
    /// of; an item in both stays. Indices outside the items are ignored.
    void Request(const std::vector<int32_t>& load, const std::vector<int32_t>& unload);
    /// Main thread, once a frame: builds at most one read item, then releases the unwanted ones.
    void ProcessMain();
    /// Main thread: every item goes, and the queues are emptied.
    void ReleaseAll();

    /// One step of the thread's work: reads the first queued item not yet loaded, unless a read waits
    /// for its build. Public so that a test can step without the thread.
    void Step();

    eBikeSlot State(int32_t item) const;
    bool IsLoaded(int32_t item) const { return State(item) == eBikeSlot::Loaded; }
    /// A queued item is neither loaded nor given up on.
    bool HasPendingLoads() const;
    int32_t Count() const;

private:
    sBikeLoaderOps mOps;
    mutable std::mutex mLock;
    std::condition_variable mReadDone;
    std::vector<eBikeSlot> mSlots;
    std::vector<int32_t> mLoadQueue;
    std::vector<int32_t> mUnloadQueue;
    std::thread mThread;
    bool mStop = false;

    void Run();
    bool Queued(int32_t item) const;
};
