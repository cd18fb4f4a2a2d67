#pragma once
// A named, re-entrant lock: the owning thread may lock again and must unlock as often.

#include <mutex>

namespace Thread
{

class cMutex
{
public:
    cMutex() = default;
    cMutex(const cMutex&) = delete;
    cMutex& operator=(const cMutex&) = delete;

    /// The label names the lock for the reader of the code only; it is not stored.
    void Init(const char* label);
    void Shutdown();
    bool IsInitialised() const { return mInitialised; }

    /// Tries to take the lock and, when that fails and `wait` is set, blocks until it has it. True only when
    /// the first try succeeded, so a waiting caller owns the lock whatever the result.
    bool Lock(bool wait = true);
    void Unlock();

private:
    std::recursive_mutex mMutex;
    bool mInitialised = false;
};

/// Holds a cMutex for the life of the scope.
class cScopedLock
{
public:
    explicit cScopedLock(cMutex& mutex) : mMutex(mutex) { mMutex.Lock(true); }
    ~cScopedLock() { mMutex.Unlock(); }
    cScopedLock(const cScopedLock&) = delete;
    cScopedLock& operator=(const cScopedLock&) = delete;

private:
    cMutex& mMutex;
};

} // namespace Thread
