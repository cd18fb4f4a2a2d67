#pragma once
// The open file that a serialiser and an XML document work on: a byte stream with a mode, a name and
// an error state. Implementations sit over the file library's loaders and savers, over memory, and
// over nothing (a file that swallows what is written).

#include "storage/files/handles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pemm
{
enum class eFileMode : uint8_t
{
    Read = 1,
    Write = 2,
    ReadWrite = 3,
};

class cSerialFile
{
public:
    virtual ~cSerialFile() = default;

    virtual eFileMode Mode() const = 0;
    /// For messages; the empty text when the file has no name.
    virtual const char* Name() const = 0;
    /// Bytes in the file (for reading).
    virtual uint32_t Size() = 0;
    /// Copies up to count bytes from the position; returns how many arrived.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    /// False when not every byte was written (the error is then set).
    virtual bool Write(const void* data, uint32_t count) = 0;
    /// Moves the position to the start. False when the file cannot go back.
    virtual bool Rewind() = 0;
    /// 0 while no operation failed.
    virtual int32_t Error() const = 0;
    virtual void Close() = 0;
    /// Alignment wanted for read buffers.
    virtual uint32_t Alignment() const { return 16; }
};

/// A file in memory: reading serves the bytes given, writing collects them (both in mode 3).
class cMemoryFile : public cSerialFile
{
public:
    cMemoryFile(eFileMode mode, const char* name, std::vector<uint8_t> bytes = {});
    cMemoryFile(eFileMode mode, const char* name, const std::string& text);

    eFileMode Mode() const override { return mMode; }
    const char* Name() const override { return mName.c_str(); }
    uint32_t Size() override { return static_cast<uint32_t>(mBytes.size()); }
    uint32_t Read(void* buffer, uint32_t count) override;
    bool Write(const void* data, uint32_t count) override;
    bool Rewind() override;
    int32_t Error() const override { return mError; }
    void Close() override { mClosed = true; }

    /// Makes every later write fail, as a full disk would.
    void FailWrites() { mFailWrites = true; }
    bool IsClosed() const { return mClosed; }
    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    std::string Text() const { return std::string(mBytes.begin(), mBytes.end()); }

private:
    eFileMode mMode;
    std::string mName;
    std::vector<uint8_t> mBytes;
    uint32_t mPosition = 0;
    int32_t mError = 0;
    bool mClosed = false;
    bool mFailWrites = false;
};

/// A file open for writing that keeps nothing; for serialisers that only walk objects.
class cNullFile : public cSerialFile
{
public:
    explicit cNullFile(const char* name) : mName(name) {}

    eFileMode Mode() const override { return eFileMode::Write; }
    const char* Name() const override { return mName.c_str(); }
    uint32_t Size() override { return 0; }
    uint32_t Read(void*, uint32_t) override { return 0; }
    bool Write(const void*, uint32_t) override { return true; }
    bool Rewind() override { return true; }
    int32_t Error() const override { return 0; }
    void Close() override {}

private:
    std::string mName;
};

/// A file of the file library opened for reading through its mount.
class cVesReadFile : public cSerialFile
{
public:
    /// Opens the path; IsOpen tells whether that worked.
    explicit cVesReadFile(const char* path);

    bool IsOpen() const { return mLoader.IsOpen(); }
    eFileMode Mode() const override { return eFileMode::Read; }
    const char* Name() const override { return mName.c_str(); }
    uint32_t Size() override { return mSize; }
    uint32_t Read(void* buffer, uint32_t count) override;
    bool Write(const void*, uint32_t) override;
    bool Rewind() override;
    int32_t Error() const override;
    void Close() override;

private:
    Loader mLoader;
    std::string mName;
    uint32_t mSize = 0;
    bool mFailed = false;
    bool mClosed = false;
};

/// A file of the file library opened for writing through its mount. A folder mount writes beside the
/// old file and replaces it only when the file is closed without an error.
class cVesWriteFile : public cSerialFile
{
public:
    explicit cVesWriteFile(const char* path);

    bool IsOpen() const { return mSaver.IsOpen(); }
    eFileMode Mode() const override { return eFileMode::Write; }
    const char* Name() const override { return mName.c_str(); }
    uint32_t Size() override { return mWritten; }
    uint32_t Read(void*, uint32_t) override;
    bool Write(const void* data, uint32_t count) override;
    /// Only at the start: a saver cannot go back.
    bool Rewind() override;
    int32_t Error() const override;
    void Close() override;

private:
    Saver mSaver;
    std::string mName;
    uint32_t mWritten = 0;
    bool mFailed = false;
    bool mClosed = false;
};
} // namespace Pemm
