#include "storage/store/file_adapters.h"

namespace Store
{

bool cFileAsyncITOSync::ReadAsync(void* buffer, int64_t count)
{
    if (!LatchArmed())
        return false;
    mBuffer = buffer;
    mCount = count;
    SetTransfer(eTransfer::Read);
    return true;
}

bool cFileAsyncITOSync::WaitRead(int64_t& count, bool)
{
    count = Read(mBuffer, mCount);
    SetTransfer(eTransfer::Idle);
    return true;
}

bool cFileAsyncITOSync::ReadAllAsync(sReadAllRequest& request)
{
    if (!LatchArmed())
        return false;
    mRequest = request;
    SetTransfer(eTransfer::ReadAll);
    return true;
}

bool cFileAsyncITOSync::FinishReadAll(std::unique_ptr<sFileBuffer>& out, bool)
{
    out = ReadAll(mRequest);
    SetTransfer(eTransfer::Idle);
    return true;
}

bool cFileAsyncITOSync::WriteAsync(const void* data, int64_t count)
{
    if (!LatchArmed())
        return false;
    mData = data;
    mCount = count;
    SetTransfer(eTransfer::Write);
    return true;
}

bool cFileAsyncITOSync::WaitWrite(int64_t& count, bool)
{
    count = Write(mData, mCount);
    SetTransfer(eTransfer::Idle);
    return true;
}

int64_t cFileSyncITOAsync::Read(void* buffer, int64_t count)
{
    int64_t done = -1;
    if (!ReadAsync(buffer, count) || !WaitRead(done, true))
        return -1;
    return done;
}

std::unique_ptr<sFileBuffer> cFileSyncITOAsync::ReadAll(sReadAllRequest& request)
{
    std::unique_ptr<sFileBuffer> out;
    if (!ReadAllAsync(request) || !FinishReadAll(out, true))
        return nullptr;
    return out;
}

int64_t cFileSyncITOAsync::Write(const void* data, int64_t count)
{
    int64_t done = -1;
    if (!WriteAsync(data, count) || !WaitWrite(done, true))
        return -1;
    return done;
}

int64_t cNullFile::Read(void*, int64_t)
{
    Clear();
    return 0;
}

int64_t cNullFile::Write(const void*, int64_t count)
{
    Clear();
    return count;
}

int64_t cNullFile::Seek(int32_t, int32_t, int32_t)
{
    Clear();
    return 0;
}

int64_t cNullFile::Tell()
{
    Clear();
    return 0;
}

int64_t cNullFile::Size()
{
    Clear();
    return 0;
}

int32_t cNullFile::Close()
{
    Clear();
    SetMode(kModeClosed);
    return 0;
}

cFSProxyFile::cFSProxyFile(cFile& inner, bool ownsItself)
    : cFile(inner.Name(), inner.FileSystem(), inner.Mode(), inner.OpenArgument()), mInner(inner),
      mOwnsItself(ownsItself)
{
}

template <class T>
T cFSProxyFile::Pass(T value)
{
    LatchError(mInner.TakeError());
    return value;
}

int64_t cFSProxyFile::Read(void* buffer, int64_t count)
{
    return Pass(mInner.Read(buffer, count));
}
std::unique_ptr<sFileBuffer> cFSProxyFile::ReadAll(sReadAllRequest& request)
{
    return Pass(mInner.ReadAll(request));
}
int64_t cFSProxyFile::Write(const void* data, int64_t count)
{
    return Pass(mInner.Write(data, count));
}
int64_t cFSProxyFile::Seek(int32_t low, int32_t high, int32_t origin)
{
    return Pass(mInner.Seek(low, high, origin));
}
int64_t cFSProxyFile::Tell()
{
    return Pass(mInner.Tell());
}
int64_t cFSProxyFile::Size()
{
    return Pass(mInner.Size());
}

int32_t cFSProxyFile::Close()
{
    const int32_t code = mInner.Close();
    SetMode(kModeClosed);
    if (mOwnsItself)
        delete this;
    return code;
}

cFileAccessor::cFileAccessor(cFile& inner)
    : cFile(inner.Name(), inner.FileSystem(), inner.Mode(), inner.OpenArgument()), mInner(inner)
{
}

template <class Operation>
int64_t cFileAccessor::AtOwnPosition(Operation operation)
{
    mInner.TakeError();
    const int64_t saved = mInner.Tell();
    mInner.Seek(static_cast<int32_t>(mPosition), static_cast<int32_t>(mPosition >> 32), 0);
    const int64_t result = operation();
    const int64_t reached = mInner.Tell();
    if (reached >= 0)
        mPosition = reached;
    mInner.Seek(static_cast<int32_t>(saved), static_cast<int32_t>(saved >> 32), 0);
    LatchError(mInner.TakeError());
    return result;
}

int64_t cFileAccessor::Read(void* buffer, int64_t count)
{
    return AtOwnPosition([&] { return mInner.Read(buffer, count); });
}

int64_t cFileAccessor::Write(const void* data, int64_t count)
{
    return AtOwnPosition([&] { return mInner.Write(data, count); });
}

int64_t cFileAccessor::Seek(int32_t low, int32_t high, int32_t origin)
{
    return AtOwnPosition([&] { return mInner.Seek(low, high, origin); });
}

int64_t cFileAccessor::Tell()
{
    return mPosition;
}
int64_t cFileAccessor::Size()
{
    return AtOwnPosition([&] { return mInner.Size(); });
}

int32_t cFileAccessor::Close()
{
    const int32_t kept = TakeError();
    SetMode(kModeClosed);
    return kept;
}

} // namespace Store
