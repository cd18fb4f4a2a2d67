#pragma once
// An open file of the Store layer. Every operation is carried out by the file system that opened it.
// A file keeps its first error: once one is latched, transfers fail at once until TakeError.

#include "core/string_base.h"

#include <cstdint>
#include <memory>

namespace Store
{

class cFileSystem;

enum : int32_t
{
    kModeClosed = 0,
    kModeRead = 1,
    kModeWrite = 2,
};

enum : int32_t
{
    kTerminate = -3, ///< Terminator mode: one more byte, holding zero, after the data
};

/// What ReadAll is to read; the count used is written back.
struct sReadAllRequest
{
    int64_t mCount = -1;     ///< -1: the whole file; larger than the file: cut to it
    int32_t mLowEnd = 0;     ///< Non-zero: from the heap's low end
    int32_t mAlignment = -1; ///< -1: the file system's
    int32_t mTerminator = 0; ///< kTerminate or anything else
};

/// Bytes handed out by ReadAll. Reads copy from the cursor and advance it.
struct sFileBuffer
{
    std::unique_ptr<uint8_t[]> mAllocation;
    uint8_t* mData = nullptr;
    int64_t mSize = 0; ///< Including the terminator when one was asked for
    int64_t mCursor = 0;

    int64_t Read(void* out, int64_t count);
};

enum class eTransfer : uint8_t
{
    Idle,
    Read,
    ReadAll,
    Write,
};

class cFile
{
public:
    cFile(const char* name, cFileSystem* fileSystem, int32_t mode, int32_t openArgument);
    virtual ~cFile();
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    virtual int64_t Read(void* buffer, int64_t count);
    virtual std::unique_ptr<sFileBuffer> ReadAll(sReadAllRequest& request);
    virtual int64_t Write(const void* data, int64_t count);
    /// origin 0 start, 1 current position, 2 as the file system takes it.
    virtual int64_t Seek(int32_t offsetLow, int32_t offsetHigh, int32_t origin);
    virtual int64_t Tell();
    virtual int64_t Size();
    /// Ends the file; a file of the file-access adapter is destroyed by it. Returns a Store code.
    virtual int32_t Close();
    virtual bool ReadAsync(void* buffer, int64_t count);
    virtual bool WaitRead(int64_t& count, bool wait);
    virtual bool ReadAllAsync(sReadAllRequest& request);
    virtual bool FinishReadAll(std::unique_ptr<sFileBuffer>& out, bool wait);
    virtual bool WriteAsync(const void* data, int64_t count);
    virtual bool WaitWrite(int64_t& count, bool wait);

    /// The kept error; re-arms the latch (the code stays).
    int32_t TakeError();
    int32_t Error() const { return mError; }
    bool LatchArmed() const { return mArmed; }

    const char* Name() const { return mName.CStr(); }
    cFileSystem* FileSystem() const { return mFileSystem; }
    int32_t Mode() const { return mMode; }
    int32_t OpenArgument() const { return mOpenArgument; }
    eTransfer Transfer() const { return mTransfer; }

protected:
    /// Copies the file system's last error into the file while the latch is armed.
    void Latch();
    /// Takes an error from elsewhere through the same latch.
    void LatchError(int32_t error);
    void SetTransfer(eTransfer transfer) { mTransfer = transfer; }
    /// The buffer for a whole-file read of count bytes (steps shared by ReadAll and ReadAllAsync).
    std::unique_ptr<sFileBuffer> PrepareReadAll(sReadAllRequest& request, int64_t& count);
    void SetMode(int32_t mode) { mMode = mode; }

    Core::cFixedString<128> mName;
    cFileSystem* mFileSystem;
    int32_t mMode;
    int32_t mOpenArgument;
    int32_t mError = 0;
    bool mArmed = true;
    eTransfer mTransfer = eTransfer::Idle;
    std::unique_ptr<sFileBuffer> mPendingBuffer;
    int64_t mPendingCount = 0;
    sReadAllRequest mPendingRequest;
};

} // namespace Store
