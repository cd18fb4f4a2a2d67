#include "storage/store/store_file.h"

#include "storage/store/file_system.h"

#include <cstring>
#include <new>

namespace Store
{

int64_t sFileBuffer::Read(void* out, int64_t count)
{
    const int64_t n = count < mSize - mCursor ? count : mSize - mCursor;
    if (n <= 0)
        return 0;
    std::memcpy(out, mData + mCursor, static_cast<size_t>(n));
    mCursor += n;
    return n;
}

cFile::cFile(const char* name, cFileSystem* fileSystem, int32_t mode, int32_t openArgument)
    : mName(name), mFileSystem(fileSystem), mMode(mode), mOpenArgument(openArgument)
{
}

cFile::~cFile() = default;

void cFile::Latch()
{
    if (mArmed && mFileSystem)
        LatchError(mFileSystem->LastError());
}

void cFile::LatchError(int32_t error)
{
    if (!mArmed)
        return;
    mError = error;
    if (error != 0)
        mArmed = false;
}

int32_t cFile::TakeError()
{
    mArmed = true;
    return mError;
}

int64_t cFile::Read(void* buffer, int64_t count)
{
    if (!mArmed || !mFileSystem)
        return -1;
    const int64_t result = mFileSystem->FileRead(*this, buffer, count);
    Latch();
    return result;
}

int64_t cFile::Write(const void* data, int64_t count)
{
    if (!mArmed || !mFileSystem)
        return -1;
    const int64_t result = mFileSystem->FileWrite(*this, data, count);
    Latch();
    return result;
}

int64_t cFile::Seek(int32_t offsetLow, int32_t offsetHigh, int32_t origin)
{
    if (!mArmed || !mFileSystem)
        return -1;
    const int64_t result = mFileSystem->FileSeek(*this, offsetLow, offsetHigh, origin);
    Latch();
    return result;
}

int64_t cFile::Tell()
{
    if (!mArmed || !mFileSystem)
        return -1;
    const int64_t result = mFileSystem->FileTell(*this);
    Latch();
    return result;
}

int64_t cFile::Size()
{
    if (!mArmed || !mFileSystem)
        return -1;
    const int64_t result = mFileSystem->FileSize(*this);
    Latch();
    return result;
}

int32_t cFile::Close()
{
    const bool armed = mArmed;
    const int32_t kept = mError;
    mMode = kModeClosed;
    if (!mFileSystem)
        return armed ? 0 : kept;
    cFileSystem* fileSystem = mFileSystem;
    // The file system may destroy this object: nothing of it is touched afterwards.
    const int32_t code = fileSystem->FileClose(*this);
    return armed ? code : kept;
}

std::unique_ptr<sFileBuffer> cFile::PrepareReadAll(sReadAllRequest& request, int64_t& count)
{
    const int64_t size = Size();
    if (size < 0)
        return nullptr;
    if (request.mCount < 0 || request.mCount > size)
        request.mCount = size;
    count = request.mCount;
    const int64_t fsAlignment = mFileSystem ? mFileSystem->Alignment() : 16;
    int64_t alignment = request.mAlignment > 0 ? request.mAlignment : fsAlignment;
    if (alignment < 1)
        alignment = 1;
    const bool terminate = request.mTerminator == kTerminate;
    auto buffer = std::make_unique<sFileBuffer>();
    const int64_t bytes = count + (terminate ? 1 : 0);
    buffer->mAllocation.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes + alignment)]);
    if (!buffer->mAllocation)
        return nullptr;
    const uintptr_t address = reinterpret_cast<uintptr_t>(buffer->mAllocation.get());
    buffer->mData = buffer->mAllocation.get() + (alignment - address % alignment) % alignment;
    buffer->mSize = bytes;
    return buffer;
}

std::unique_ptr<sFileBuffer> cFile::ReadAll(sReadAllRequest& request)
{
    int64_t count = 0;
    std::unique_ptr<sFileBuffer> buffer = PrepareReadAll(request, count);
    if (!buffer || Read(buffer->mData, count) != count)
        return nullptr;
    if (request.mTerminator == kTerminate)
        buffer->mData[count] = 0;
    return buffer;
}

bool cFile::ReadAsync(void* buffer, int64_t count)
{
    if (!mArmed || !mFileSystem)
        return false;
    const bool started = mFileSystem->FileReadAsync(*this, buffer, count);
    Latch();
    if (started)
        mTransfer = eTransfer::Read;
    return started;
}

bool cFile::WaitRead(int64_t& count, bool wait)
{
    if (!mFileSystem)
        return false;
    const bool finished = mFileSystem->FileWaitRead(*this, count, wait);
    Latch();
    if (finished)
        mTransfer = eTransfer::Idle;
    return finished;
}

bool cFile::ReadAllAsync(sReadAllRequest& request)
{
    if (!mArmed)
        return false;
    int64_t count = 0;
    std::unique_ptr<sFileBuffer> buffer = PrepareReadAll(request, count);
    if (!buffer || !ReadAsync(buffer->mData, count))
        return false;
    mPendingBuffer = std::move(buffer);
    mPendingCount = count;
    mPendingRequest = request;
    mTransfer = eTransfer::ReadAll;
    return true;
}

bool cFile::FinishReadAll(std::unique_ptr<sFileBuffer>& out, bool wait)
{
    int64_t count = 0;
    if (!WaitRead(count, wait))
    {
        mTransfer = eTransfer::ReadAll;
        return false;
    }
    out.reset();
    if (count == mPendingCount && mPendingBuffer)
    {
        if (mPendingRequest.mTerminator == kTerminate)
            mPendingBuffer->mData[count] = 0;
        out = std::move(mPendingBuffer);
    }
    mPendingBuffer.reset();
    mTransfer = eTransfer::Idle;
    return true;
}

bool cFile::WriteAsync(const void* data, int64_t count)
{
    if (!mArmed || !mFileSystem)
        return false;
    const bool started = mFileSystem->FileWriteAsync(*this, data, count);
    Latch();
    if (started)
        mTransfer = eTransfer::Write;
    return started;
}

bool cFile::WaitWrite(int64_t& count, bool wait)
{
    if (!mFileSystem)
        return false;
    const bool finished = mFileSystem->FileWaitWrite(*this, count, wait);
    Latch();
    if (finished)
        mTransfer = eTransfer::Idle;
    return finished;
}

} // namespace Store
