#pragma once

namespace Platform
{

/// A lock held for the life of the object and released by the system when the process ends, however it
/// ends. Two processes that name the same file exclude each other.
class cInstanceLock
{
public:
    enum class eResult : unsigned char
    {
        Acquired,
        HeldElsewhere,
        Failed, ///< The lock file could not be opened
    };

    cInstanceLock() = default;
    ~cInstanceLock();
    cInstanceLock(const cInstanceLock&) = delete;
    cInstanceLock& operator=(const cInstanceLock&) = delete;

    eResult Acquire(const char* path);
    void Release();
    bool IsHeld() const { return mFile >= 0; }

private:
    int mFile = -1;
};

} // namespace Platform
