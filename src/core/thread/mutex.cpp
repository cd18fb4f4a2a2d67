#include "core/thread/mutex.h"

namespace Thread
{

void cMutex::Init(const char*)
{
    mInitialised = true;
}

void cMutex::Shutdown()
{
    mInitialised = false;
}

bool cMutex::Lock(bool wait)
{
    if (mMutex.try_lock())
        return true;
    if (wait)
        mMutex.lock();
    return false;
}

void cMutex::Unlock()
{
    mMutex.unlock();
}

} // namespace Thread
