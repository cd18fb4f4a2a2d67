#pragma once
// A queue of reads and writes on a file system, served in the background by its own thread. Each
// file has at most one request outstanding; the owner collects its result by file.

#include "storage/store/file_system.h"

#include "core/thread/mutex.h"
#include "core/thread/thread.h"

#include <deque>
#include <memory>

namespace Store
{

class cFile;
class cAsyncPluginFS;

class cAsyncPluginThread : public Thread::cThread
{
public:
    static constexpr uint32_t kStackSize = 0x3000;
    static constexpr int kPriority = 2;

    explicit cAsyncPluginThread(cAsyncPluginFS& owner);
    ~cAsyncPluginThread() override;

protected:
    int Run() override;

private:
    cAsyncPluginFS& mOwner;
};

class cAsyncPluginFS
{
public:
    /// capacity: how many requests may be outstanding, queued and done together.
    cAsyncPluginFS(cFileSystem& target, uint32_t capacity);
    virtual ~cAsyncPluginFS();
    cAsyncPluginFS(const cAsyncPluginFS&) = delete;
    cAsyncPluginFS& operator=(const cAsyncPluginFS&) = delete;

    /// False when the service thread did not start.
    bool IsRunning() const { return mRunning; }

    /// False (with the error kTooManyAsyncOps) when capacity requests are outstanding already or the
    /// service thread is not running.
    bool QueueRead(cFile& file, void* buffer, int64_t count);
    virtual bool QueueWrite(cFile& file, const void* data, int64_t count);
    /// The result of the file's finished request; with wait, polls until it is there.
    virtual bool Collect(cFile& file, int64_t& result, bool wait);

    int32_t LastError() const { return mLastError; }

private:
    friend class cAsyncPluginThread;
    enum class eKind : uint8_t
    {
        Read,
        Write,
    };
    struct sRequest
    {
        eKind mKind;
        cFile* mFile;
        void* mBuffer;
        const void* mData;
        int64_t mCount;
        int64_t mResult;
    };

    bool Queue(const sRequest& request);
    /// The service loop's step: serves every pending request.
    void ServePending();
    bool FindDone(cFile& file, int64_t* result);
    bool InFlight(cFile& file);

    cFileSystem& mTarget;
    uint32_t mCapacity;
    uint32_t mOutstanding = 0; ///< Queued, being served or done, not yet collected
    std::deque<sRequest> mPending;
    std::deque<sRequest> mDone;
    cFile* mServing = nullptr;
    Thread::cMutex mLock;
    std::unique_ptr<cAsyncPluginThread> mThread;
    bool mRunning = false;
    int32_t mLastError = 0;
};

} // namespace Store
