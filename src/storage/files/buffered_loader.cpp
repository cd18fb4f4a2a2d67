#include "storage/files/buffered_loader.h"

#include <algorithm>
#include <cstring>
#include <new>

bool sVesBuffer::Allocate(uint32_t capacity, uint32_t alignment)
{
    mRaw.reset();
    mData = nullptr;
    mCapacity = 0;
    mLength = 0;
    if (capacity == 0)
        return true;
    if (alignment == 0)
        alignment = 1;
    mRaw.reset(new (std::nothrow) uint8_t[capacity + alignment - 1]);
    if (!mRaw)
        return false;
    const uintptr_t address = reinterpret_cast<uintptr_t>(mRaw.get());
    mData = mRaw.get() + (alignment - address % alignment) % alignment;
    mCapacity = capacity;
    return true;
}

void sVesBuffer::Borrow(const uint8_t* data, uint32_t size)
{
    mRaw.reset();
    mData = const_cast<uint8_t*>(data); // Loaders never write into a buffer they serve
    mCapacity = size;
    mLength = size;
}

void BufferedLoader::ResetPositions()
{
    mReadPosition = 0;
    mRemaining = 0;
    mEndPosition = 0;
    if (mCurrent)
        mCurrent->mLength = 0;
}

uint8_t BufferedLoader::ReadU8()
{
    if (!mCurrent || (mReadPosition >= mCurrent->mLength && !Fill()))
        return 0;
    return mCurrent->mData[mReadPosition++];
}

uint16_t BufferedLoader::ReadU16()
{
    if (mCurrent && mCurrent->mLength - mReadPosition >= 2)
    {
        const uint8_t* p = mCurrent->mData + mReadPosition;
        mReadPosition += 2;
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    return VesLoader::ReadU16();
}

uint32_t BufferedLoader::ReadU32()
{
    if (mCurrent && mCurrent->mLength - mReadPosition >= 4)
    {
        const uint8_t* p = mCurrent->mData + mReadPosition;
        mReadPosition += 4;
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
    }
    return VesLoader::ReadU32();
}

uint32_t BufferedLoader::Read(void* buffer, uint32_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count)
    {
        if (!mCurrent || (mReadPosition >= mCurrent->mLength && !Fill()))
            break;
        const uint32_t n = std::min(count - done, mCurrent->mLength - mReadPosition);
        std::memcpy(out + done, mCurrent->mData + mReadPosition, n);
        mReadPosition += n;
        done += n;
    }
    return done;
}

const uint8_t* BufferedLoader::BufferPointer()
{
    return mCurrent ? mCurrent->mData + mReadPosition : nullptr;
}

int32_t BufferedLoader::BufferAvailable()
{
    return mCurrent ? static_cast<int32_t>(mCurrent->mLength - mReadPosition) : 0;
}

void BufferedLoader::Skip(int64_t count, bool relative)
{
    Seek(count, relative);
}

uint32_t BufferedLoader::Tell()
{
    return mEndPosition + mReadPosition - BufferLength();
}

uint32_t BufferedLoader::Remaining()
{
    return mRemaining + BufferLength() - mReadPosition;
}

bool BufferedLoader::Seek(int64_t offset, bool relative)
{
    if (!mCurrent)
        return false;
    const int64_t start = static_cast<int64_t>(mEndPosition) - mCurrent->mLength;
    const int64_t end = static_cast<int64_t>(mEndPosition) + mRemaining;
    int64_t target = relative ? offset + start + mReadPosition : offset;
    if (target < 0)
    {
        SetError(VesError::INVALID_ARGUMENT, "seek");
        return false;
    }
    if (target >= end)
    {
        if (target > end)
            SetError(VesError::END_OF_FILE, "seek");
        DropReadAhead();
        mCurrent->mLength = 0;
        mEndPosition = static_cast<uint32_t>(end);
        mRemaining = 0;
        mReadPosition = 0;
        return target == end;
    }
    if (target >= mEndPosition && target < static_cast<int64_t>(mEndPosition) + mCurrent->mCapacity)
    {
        if (!Fill())
            return false;
        mReadPosition = static_cast<uint32_t>(target - (static_cast<int64_t>(mEndPosition) - mCurrent->mLength));
        return true;
    }
    if (target >= start && target < mEndPosition)
    {
        mReadPosition = static_cast<uint32_t>(target - start);
        return true;
    }
    if (!CanSeek())
    {
        const int64_t ahead = target - Tell();
        if (ahead < 0)
        {
            SetError(VesError::INVALID_ARGUMENT, "seek"); // Such streams only move forward
            return false;
        }
        return VesLoader::Seek(ahead, true);
    }
    const uint32_t capacity = mCurrent->mCapacity;
    const uint32_t aligned = static_cast<uint32_t>(target / capacity * capacity);
    mRemaining = static_cast<uint32_t>(end - aligned);
    mEndPosition = aligned;
    mCurrent->mLength = 0;
    mReadPosition = 0;
    if (!SeekRawAndStart(aligned) || !Fill())
        return false;
    mReadPosition = static_cast<uint32_t>(target - aligned);
    return true;
}

SingleBufferedLoader::SingleBufferedLoader(uint32_t capacity)
{
    mBuffer.Allocate(capacity);
    mCurrent = &mBuffer;
}

bool SingleBufferedLoader::Open(const char* path)
{
    if (IsOpen())
        Close();
    ResetPositions();
    return VesLoader::Open(path);
}

bool SingleBufferedLoader::Fill()
{
    VesCallFillHook();
    if (Error() != VesError::OK)
        return false;
    const uint32_t n = std::min(mBuffer.mCapacity, mRemaining);
    if (n < 1)
    {
        SetError(VesError::END_OF_FILE, "read");
        return false;
    }
    if (!ReadRaw(mBuffer.mData, n))
        return false;
    mBuffer.mLength = n;
    mEndPosition += n;
    mRemaining -= n;
    mReadPosition = 0;
    return true;
}

DoubleBufferedLoader::DoubleBufferedLoader(uint32_t capacity)
{
    mBuffers[0].Allocate(capacity);
    mBuffers[1].Allocate(capacity);
    mCurrent = &mBuffers[0];
}

bool DoubleBufferedLoader::StartRead()
{
    if (Error() != VesError::OK)
        return false;
    sVesBuffer& other = Other();
    const uint32_t n = std::min(other.mCapacity, mRemaining);
    other.mLength = n;
    if (n < 1)
    {
        mPending = false;
        return true;
    }
    mPending = ReadRaw(other.mData, n);
    return mPending;
}

bool DoubleBufferedLoader::Open(const char* path)
{
    if (IsOpen())
        Close();
    mBuffers[0].mLength = 0;
    mBuffers[1].mLength = 0;
    mPending = false;
    mCurrent = &mBuffers[0];
    ResetPositions();
    if (!VesLoader::Open(path))
        return false;
    StartRead();
    return true;
}

bool DoubleBufferedLoader::Close()
{
    if (mPending)
        DiscardRaw();
    mPending = false;
    return VesLoader::Close();
}

bool DoubleBufferedLoader::Fill()
{
    VesCallFillHook();
    if (Error() != VesError::OK)
        return false;
    if (!mPending)
    {
        SetError(VesError::END_OF_FILE, "read");
        return false;
    }
    mPending = false;
    if (!WaitRaw())
        return false;
    mCurrent = &Other();
    mEndPosition += mCurrent->mLength;
    mRemaining -= mCurrent->mLength;
    mReadPosition = 0;
    StartRead();
    return true;
}

void DoubleBufferedLoader::DropReadAhead()
{
    if (mPending)
        DiscardRaw();
    mPending = false;
}

bool DoubleBufferedLoader::SeekRawAndStart(uint32_t position)
{
    if (mPending)
        DiscardRaw();
    mPending = false;
    if (!SeekRaw(position))
        return false;
    // The current buffer is empty now, so the chunk at the new position goes into the other one.
    return StartRead();
}

void MemoryBackedLoader::ServeMemory(const uint8_t* data, uint32_t size)
{
    mWhole.Borrow(data, size);
    mCurrent = &mWhole;
    mReadPosition = 0;
    mRemaining = 0;
    mEndPosition = size;
}

bool MemoryBackedLoader::Fill()
{
    VesCallFillHook();
    if (Error() == VesError::OK)
        SetError(VesError::END_OF_FILE, "read");
    return false;
}

bool MemoryBackedLoader::Seek(int64_t offset, bool relative)
{
    const int64_t size = mCurrent ? mCurrent->mLength : 0;
    const int64_t target = relative ? mReadPosition + offset : offset;
    if (target < 0)
    {
        SetError(VesError::INVALID_ARGUMENT, "seek");
        return false;
    }
    if (target > size)
    {
        SetError(VesError::END_OF_FILE, "seek");
        mReadPosition = static_cast<uint32_t>(size);
        return false;
    }
    mReadPosition = static_cast<uint32_t>(target);
    return true;
}

VesMemoryLoader::VesMemoryLoader(const uint8_t* data, uint32_t size, std::shared_ptr<const void> owner)
    : mData(data), mSize(size), mOwner(std::move(owner))
{
}
