#pragma once
// A manual-reset event: once set it stays set, releasing every waiter, until it is reset.

#include <condition_variable>
#include <mutex>

namespace Thread
{

class cEvent
{
public:
    explicit cEvent(bool initiallySet = false) : mSet(initiallySet) {}
    cEvent(const cEvent&) = delete;
    cEvent& operator=(const cEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    void Wait();
    /// False when the time ran out first. Seconds below 0 wait as long as it takes.
    bool WaitFor(float seconds);

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    bool mSet;
};

} // namespace Thread
