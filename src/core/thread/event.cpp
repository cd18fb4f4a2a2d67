#include "core/thread/event.h"

#include <chrono>

namespace Thread
{

void cEvent::Set()
{
    {
        std::lock_guard<std::mutex> hold(mMutex);
        mSet = true;
    }
    mChanged.notify_all();
}

void cEvent::Reset()
{
    std::lock_guard<std::mutex> hold(mMutex);
    mSet = false;
}

bool cEvent::IsSet() const
{
    std::lock_guard<std::mutex> hold(mMutex);
    return mSet;
}

void cEvent::Wait()
{
    std::unique_lock<std::mutex> hold(mMutex);
    mChanged.wait(hold, [this] { return mSet; });
}

bool cEvent::WaitFor(float seconds)
{
    if (seconds < 0.0f)
    {
        Wait();
        return true;
    }
    std::unique_lock<std::mutex> hold(mMutex);
    return mChanged.wait_for(hold, std::chrono::duration<float>(seconds), [this] { return mSet; });
}

} // namespace Thread
