#include "storage/files/buffered_saver.h"

#include <algorithm>
#include <cstring>

bool BufferedSaver::WriteU8(uint8_t value)
{
    if (!mCurrent || mCurrent->mCapacity == 0)
        return false;
    if (mCurrent->mLength >= mCurrent->mCapacity && !Flush())
        return false;
    mCurrent->mData[mCurrent->mLength++] = value;
    return true;
}

bool BufferedSaver::Write(const void* data, uint32_t count)
{
    if (!mCurrent || mCurrent->mCapacity == 0)
        return false;
    const auto* in = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    while (done < count)
    {
        if (mCurrent->mLength >= mCurrent->mCapacity && !Flush())
            return false;
        const uint32_t n = std::min(count - done, mCurrent->mCapacity - mCurrent->mLength);
        std::memcpy(mCurrent->mData + mCurrent->mLength, in + done, n);
        mCurrent->mLength += n;
        done += n;
    }
    return true;
}

bool BufferedSaver::WriteZeros(uint32_t count)
{
    static const uint8_t kZeros[256] = {};
    while (count > 0)
    {
        const uint32_t n = std::min<uint32_t>(count, sizeof(kZeros));
        if (!Write(kZeros, n))
            return false;
        count -= n;
    }
    return true;
}

bool BufferedSaver::Close()
{
    if (!IsOpen())
        return false;
    FlushAll();
    CloseImpl();
    SetOpen(false);
    return Error() == VesError::OK;
}

SingleBufferedSaver::SingleBufferedSaver(uint32_t capacity)
{
    mBuffer.Allocate(capacity);
    mCurrent = &mBuffer;
}

bool SingleBufferedSaver::Open(const char* path)
{
    mBuffer.mLength = 0;
    return VesSaver::Open(path);
}

bool SingleBufferedSaver::Flush()
{
    if (Error() != VesError::OK)
    {
        mBuffer.mLength = 0;
        return false;
    }
    if (mBuffer.mLength == 0)
        return true;
    const bool written = WriteRaw(mBuffer.mData, mBuffer.mLength);
    mBuffer.mLength = 0;
    return written;
}
