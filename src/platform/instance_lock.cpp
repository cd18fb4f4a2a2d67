#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace Platform
{

cInstanceLock::~cInstanceLock()
{
    Release();
}

cInstanceLock::eResult cInstanceLock::Acquire(const char* path)
{
    Release();
    // Close-on-exec, so a program that the game starts does not keep the lock alive.
    const int file = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
        return eResult::Failed;
    int result;
    do
        result = flock(file, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        const bool busy = errno == EWOULDBLOCK;
        close(file);
        return busy ? eResult::HeldElsewhere : eResult::Failed;
    }
    mFile = file;
    return eResult::Acquired;
}

void cInstanceLock::Release()
{
    if (mFile < 0)
        return;
    // The file stays: removing it would let a third process lock a new file while a second still waits on
    // the old one.
    flock(mFile, LOCK_UN);
    close(mFile);
    mFile = -1;
}

} // namespace Platform
