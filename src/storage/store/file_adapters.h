#pragma once
// Files that provide one family of transfers in terms of the other, and the files built on them.

#include "storage/store/store_file.h"

namespace Store
{

/// Started-then-awaited transfers done as deferred blocking ones: the start remembers the request,
/// the wait performs it.
class cFileAsyncITOSync : public cFile
{
public:
    using cFile::cFile;
    bool ReadAsync(void* buffer, int64_t count) override;
    bool WaitRead(int64_t& count, bool wait) override;
    bool ReadAllAsync(sReadAllRequest& request) override;
    bool FinishReadAll(std::unique_ptr<sFileBuffer>& out, bool wait) override;
    bool WriteAsync(const void* data, int64_t count) override;
    bool WaitWrite(int64_t& count, bool wait) override;

private:
    void* mBuffer = nullptr;
    const void* mData = nullptr;
    int64_t mCount = 0;
    sReadAllRequest mRequest;
};

/// Blocking transfers as a start followed by a wait.
class cFileSyncITOAsync : public cFile
{
public:
    using cFile::cFile;
    int64_t Read(void* buffer, int64_t count) override;
    std::unique_ptr<sFileBuffer> ReadAll(sReadAllRequest& request) override;
    int64_t Write(const void* data, int64_t count) override;
};

/// A file that holds nothing: reads give 0 bytes, writes take everything.
class cNullFile : public cFileAsyncITOSync
{
public:
    cNullFile(const char* name, int32_t mode) : cFileAsyncITOSync(name, nullptr, mode, 0) {}
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* data, int64_t count) override;
    int64_t Seek(int32_t offsetLow, int32_t offsetHigh, int32_t origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    int32_t Close() override;

private:
    void Clear() { LatchError(0); }
};

/// Forwards every operation to another open file, passing its errors through this file's latch.
class cFSProxyFile : public cFile
{
public:
    /// ownsItself: Close also destroys the proxy.
    cFSProxyFile(cFile& inner, bool ownsItself);
    int64_t Read(void* buffer, int64_t count) override;
    std::unique_ptr<sFileBuffer> ReadAll(sReadAllRequest& request) override;
    int64_t Write(const void* data, int64_t count) override;
    int64_t Seek(int32_t offsetLow, int32_t offsetHigh, int32_t origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    int32_t Close() override;

private:
    template <class T>
    T Pass(T value);

    cFile& mInner;
    bool mOwnsItself;
};

/// A position of its own over another open file: each operation moves the inner file there, works,
/// remembers where it ended and moves the inner file back.
class cFileAccessor : public cFile
{
public:
    explicit cFileAccessor(cFile& inner);
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* data, int64_t count) override;
    int64_t Seek(int32_t offsetLow, int32_t offsetHigh, int32_t origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    int32_t Close() override;

private:
    template <class Operation>
    int64_t AtOwnPosition(Operation operation);

    cFile& mInner;
    int64_t mPosition = 0;
};

} // namespace Store
