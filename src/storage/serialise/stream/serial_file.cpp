#include "storage/serialise/stream/serial_file.h"

#include "core/str.h"

namespace Pemm
{
namespace
{
constexpr int32_t kFileError = 1;
}

cMemoryFile::cMemoryFile(eFileMode mode, const char* name, std::vector<uint8_t> bytes)
    : mMode(mode), mName(name ? name : ""), mBytes(std::move(bytes))
{
}

cMemoryFile::cMemoryFile(eFileMode mode, const char* name, const std::string& text)
    : cMemoryFile(mode, name, std::vector<uint8_t>(text.begin(), text.end()))
{
}

uint32_t cMemoryFile::Read(void* buffer, uint32_t count)
{
    if (mMode == eFileMode::Write || mClosed)
    {
        mError = kFileError;
        return 0;
    }
    const uint32_t available = static_cast<uint32_t>(mBytes.size()) - mPosition;
    const uint32_t n = count < available ? count : available;
    if (n)
        MemCopy(buffer, mBytes.data() + mPosition, n);
    mPosition += n;
    return n;
}

bool cMemoryFile::Write(const void* data, uint32_t count)
{
    if (mMode == eFileMode::Read || mClosed || mFailWrites)
    {
        mError = kFileError;
        return false;
    }
    if (mPosition == 0 && mMode == eFileMode::ReadWrite)
        mBytes.clear(); // writing back a file that was read replaces it
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (mPosition + count > mBytes.size())
        mBytes.resize(mPosition + count);
    if (count)
        MemCopy(mBytes.data() + mPosition, bytes, count);
    mPosition += count;
    return true;
}

bool cMemoryFile::Rewind()
{
    mPosition = 0;
    return !mClosed;
}

cVesReadFile::cVesReadFile(const char* path) : mName(path ? path : "")
{
    if (mLoader.Open(path))
        mSize = mLoader.Remaining();
}

uint32_t cVesReadFile::Read(void* buffer, uint32_t count)
{
    const uint32_t n = mLoader.Read(buffer, count);
    if (n < count)
        mFailed = true;
    return n;
}

bool cVesReadFile::Write(const void*, uint32_t)
{
    mFailed = true;
    return false;
}

bool cVesReadFile::Rewind()
{
    return mLoader.Seek(0, false);
}

int32_t cVesReadFile::Error() const
{
    if (mFailed || (!mClosed && !mLoader.IsOpen()))
        return kFileError;
    return mLoader.Error() == VesError::OK ? 0 : kFileError;
}

void cVesReadFile::Close()
{
    mLoader.Close();
    mClosed = true;
}

cVesWriteFile::cVesWriteFile(const char* path) : mName(path ? path : "")
{
    mSaver.Open(path);
}

uint32_t cVesWriteFile::Read(void*, uint32_t)
{
    mFailed = true;
    return 0;
}

bool cVesWriteFile::Write(const void* data, uint32_t count)
{
    if (!mSaver.Write(data, count))
    {
        mFailed = true;
        return false;
    }
    mWritten += count;
    return true;
}

bool cVesWriteFile::Rewind()
{
    return mWritten == 0;
}

int32_t cVesWriteFile::Error() const
{
    if (mFailed || (!mClosed && !mSaver.IsOpen()))
        return kFileError;
    return mSaver.Error() == VesError::OK ? 0 : kFileError;
}

void cVesWriteFile::Close()
{
    if (mClosed)
        return;
    // A folder mount puts the new file in place here, so this is where a save finally succeeds.
    if (!mSaver.Close() || mSaver.Error() != VesError::OK)
        mFailed = true;
    mClosed = true;
}
} // namespace Pemm
